// The subcommands of curvix-cli. Each takes the arguments after its name.
#pragma once

#include <ostream>
#include <string>
#include <vector>

class QSize;

namespace curvix::cli {

struct Command {
  const char* Name;
  const char* Summary;
  const char* Usage;  // the text of COMMAND --help
  int (*Run)(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
  // The command reports a failed write of its output itself (sample names
  // what it could not write); for the others the tool reports it.
  bool ReportsWriteFailure = false;
};

int RunEval(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
int RunTree(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
int RunDerive(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
int RunSample(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
int RunPlot(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
int RunRender(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
int RunCheck(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
int RunConvert(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
int RunZeroes(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
int RunExtrema(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
int RunIntersect(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
int RunIntegrate(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

extern const char* const EvalUsage;
extern const char* const TreeUsage;
extern const char* const DeriveUsage;
extern const char* const SampleUsage;
extern const char* const PlotUsage;
extern const char* const RenderUsage;
extern const char* const CheckUsage;
extern const char* const ConvertUsage;
extern const char* const ZeroesUsage;
extern const char* const ExtremaUsage;
extern const char* const IntersectUsage;
extern const char* const IntegrateUsage;

// --size WxH in pixels, 1 to 16384 each; false after printing why.
bool ParseSize(const std::string& text, QSize& size, std::ostream& err);

}  // namespace curvix::cli
