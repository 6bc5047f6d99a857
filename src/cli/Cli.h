// curvix-cli: the program's core from the command line. RunCli is the whole
// tool; main() only hands it the arguments and the standard streams, so tests
// run it in-process.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace curvix::cli {

// Exit codes.
enum : int {
  ExitOk = 0,
  ExitRejected = 1,  // a function, variable or document the program would refuse
  ExitBadValue = 2,  // a number argument that is not a number text or out of range
  ExitUsage = 64,    // unknown command or option, missing argument
};

int RunCli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace curvix::cli
