// curvix-cli run in-process: its exit status and what it printed where.
#pragma once

#include <sstream>
#include <string>
#include <vector>

#include "Cli.h"

namespace curvix::testsupport {

struct CliRun {
  int Code;
  std::string Out;
  std::string Err;
};

inline CliRun RunTool(const std::vector<std::string>& args) {
  std::ostringstream out, err;
  const int code = cli::RunCli(args, out, err);
  return {code, out.str(), err.str()};
}

}  // namespace curvix::testsupport
