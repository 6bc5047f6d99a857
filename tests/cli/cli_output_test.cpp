// curvix-cli's own output: every command checks that what it printed was
// written, and many --var options cost no more than their number.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "Cli.h"
#include "CliRun.h"
#include "DescriptorOutput.h"

using curvix::testsupport::CliRun;
using curvix::testsupport::RunTool;

namespace {

// Runs the installed program through the shell; its stderr and exit status.
struct ShellRun {
  int Code = -1;
  std::string Err;
};

std::string Quoted(const std::string& word) {
  std::string q = "'";
  for (char c : word) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

// redirect: what follows the command in the shell, e.g. ">/dev/full".
ShellRun RunProgram(const std::vector<std::string>& args, const std::string& redirect,
                    const std::string& before = "") {
  std::string command = before + "exec " + Quoted(CURVIX_CLI_PROGRAM);
  for (const std::string& a : args) command += " " + Quoted(a);
  // stderr to the pipe, stdout where the test says.
  command = "{ " + command + " 2>&1 " + redirect + "; }";
  ShellRun run;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return run;
  char chunk[4096];
  size_t got;
  while ((got = fread(chunk, 1, sizeof chunk, pipe)) > 0) run.Err.append(chunk, got);
  const int status = pclose(pipe);
  run.Code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

bool HasFullDevice() {
  const int fd = open("/dev/full", O_WRONLY);
  if (fd < 0) return false;
  close(fd);
  return true;
}

struct FullCase {
  const char* Name;
  std::vector<std::string> Args;
  const char* Err;  // what stderr says
};

void PrintTo(const FullCase& c, std::ostream* os) { *os << c.Name; }

class CliFullDevice : public ::testing::TestWithParam<FullCase> {};

// With its output on a device that is always full, each command says so and
// fails, whatever it would have printed; sample keeps its own wording.
TEST_P(CliFullDevice, ALostWriteIsExitOneWithTheSystemsReason) {
  if (!HasFullDevice()) GTEST_SKIP() << "no /dev/full here";
  const FullCase& c = GetParam();
  const ShellRun run = RunProgram(c.Args, ">/dev/full");
  EXPECT_EQ(run.Code, 1);
  EXPECT_EQ(run.Err, std::string(c.Err) + std::strerror(ENOSPC) + "\n");

  // The same output to a device that takes it: exit 0, nothing on stderr.
  const ShellRun fine = RunProgram(c.Args, ">/dev/null");
  EXPECT_EQ(fine.Code, 0);
  EXPECT_EQ(fine.Err, "");
}

INSTANTIATE_TEST_SUITE_P(
    Commands, CliFullDevice,
    ::testing::Values(
        FullCase{"Eval", {"eval", "x", "1", "2", "3"}, "curvix-cli: write error: "},
        FullCase{"Tree", {"tree", "sin(x)+1"}, "curvix-cli: write error: "},
        FullCase{"Zeroes", {"zeroes", "sin(x)", "--min", "-4", "--max", "4", "--precision", "0.05"},
                 "curvix-cli: write error: "},
        FullCase{"NoZeroes", {"zeroes", "x^2+1", "--min", "-4", "--max", "4", "--steps", "8"},
                 "curvix-cli: write error: "},
        FullCase{"Integrate", {"integrate", "x", "--min", "0", "--max", "1", "--steps", "10"},
                 "curvix-cli: write error: "},
        FullCase{"Help", {"--help"}, "curvix-cli: write error: "},
        FullCase{"CommandHelp", {"render", "--help"}, "curvix-cli: write error: "},
        FullCase{"Sample", {"sample", "x", "--min", "0", "--max", "1", "--step", "0.5"},
                 "curvix-cli: cannot write the samples: "}),
    [](const auto& info) { return std::string(info.param.Name); });

// A closed standard output loses the output as a full disk does.
TEST(CliLostOutput, AClosedOutputIsAFailedWriteToo) {
  const ShellRun run = RunProgram({"eval", "x", "1"}, ">&-");
  EXPECT_EQ(run.Code, 1);
  EXPECT_EQ(run.Err, std::string("curvix-cli: write error: ") + std::strerror(EBADF) + "\n");
}

// The buffer writes what it is given, in order, through one write or many,
// and keeps the reason of the first write that failed.
TEST(CliLostOutput, DescriptorBufferWritesEverythingAndKeepsTheReason) {
  char name[] = "/tmp/curvix_cli_output_XXXXXX";
  const int fd = mkstemp(name);
  ASSERT_GE(fd, 0);
  unlink(name);
  std::string expected;
  {
    curvix::cli::DescriptorBuffer buffer(fd);
    std::ostream out(&buffer);
    for (int i = 0; i < 3000; ++i) {
      const std::string line = std::to_string(i) + "\n";
      out << line;
      expected += line;
    }
    const std::string block(100000, 'b');  // larger than the buffer
    out << block;
    expected += block;
    ASSERT_TRUE(out.flush());
    EXPECT_EQ(buffer.Error(), 0);
    EXPECT_EQ(curvix::cli::WriteFailureReason(out), "");
  }
  std::string read;
  char chunk[65536];
  ssize_t got;
  while ((got = pread(fd, chunk, sizeof chunk, static_cast<off_t>(read.size()))) > 0) {
    read.append(chunk, static_cast<size_t>(got));
  }
  close(fd);
  EXPECT_TRUE(read == expected) << read.size() << " bytes of " << expected.size();

  if (!HasFullDevice()) return;
  const int device = open("/dev/full", O_WRONLY);
  curvix::cli::DescriptorBuffer full(device);
  std::ostream out(&full);
  out << "lost\n";
  EXPECT_FALSE(out.flush());
  EXPECT_EQ(full.Error(), ENOSPC);
  EXPECT_EQ(curvix::cli::WriteFailureReason(out), std::strerror(ENOSPC));
  // In-process, as a test hands the tool a stream: the same report.
  std::ostringstream err;
  curvix::cli::DescriptorBuffer again(device);
  std::ostream fresh(&again);
  EXPECT_EQ(curvix::cli::RunCli({"eval", "x", "1"}, fresh, err), 1);
  EXPECT_EQ(err.str(), std::string("curvix-cli: write error: ") + std::strerror(ENOSPC) + "\n");
  close(device);
}

// Twenty thousand --var options are all defined and read; a repeated name is
// still refused, however far apart the two are.
TEST(CliManyVariables, TwentyThousandVariablesAreDefinedAndARepeatIsRefused) {
  std::vector<std::string> args{"eval"};
  for (int i = 1; i <= 20000; ++i) {
    args.push_back("--var");
    args.push_back("v" + std::to_string(i) + "=" + std::to_string(i));
  }
  args.push_back("v1+v9999+v20000*x");
  args.push_back("2");
  CliRun r = RunTool(args);
  EXPECT_EQ(r.Code, 0) << r.Err;
  EXPECT_EQ(r.Out, "50000\n");

  std::vector<std::string> repeated = args;
  repeated.insert(repeated.end() - 2, {"--var", "V 1=5"});  // normalised to v1
  CliRun twice = RunTool(repeated);
  EXPECT_EQ(twice.Code, 1);
  EXPECT_EQ(twice.Out, "");
  EXPECT_EQ(twice.Err, "Variable already defined.\n");
}

}  // namespace
