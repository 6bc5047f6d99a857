#include <unistd.h>

#include <iostream>

#include "Cli.h"
#include "DescriptorOutput.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  // Standard output through a buffer that keeps the reason of a failed write.
  curvix::cli::DescriptorBuffer buffer(STDOUT_FILENO);
  std::ostream out(&buffer);
  return curvix::cli::RunCli(args, out, std::cerr);
}
