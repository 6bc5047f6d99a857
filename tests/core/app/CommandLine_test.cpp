// The documents named on the command line: one path with blanks as typed, or
// the separate files a file manager passes.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "app/CommandLine.h"

namespace curvix {
namespace {

// Runs DocumentsToOpen on the words of a command line and compares the list it returns with the
// expected one. The file test is passed in as a function, so a fixed set of names stands in for
// the disk.
struct CommandLineCase {
  const char* Name;
  std::vector<std::string> Words;
  std::vector<std::string> Opened;
};

class CommandLineDocuments : public ::testing::TestWithParam<CommandLineCase> {};

TEST_P(CommandLineDocuments, OpenWhatTheWordsName) {
  // "My Graph.cvx", "My" and "Graph.cvx" all exist here, so the case with a bare blank shows that
  // the joined line is preferred to separate files. "a.cvx b.cvx" is not in the set, which is why
  // those two words open as two documents.
  const std::set<std::string> files{"a.cvx", "b.cvx", "My Graph.cvx", "My", "Graph.cvx"};
  const auto isFile = [&files](const std::string& p) { return files.count(p) != 0; };
  EXPECT_EQ(DocumentsToOpen(GetParam().Words, isFile), GetParam().Opened);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CommandLineDocuments,
    ::testing::Values(
        CommandLineCase{"NoWordsStartsEmpty", {}, {""}},
        CommandLineCase{"OneFile", {"a.cvx"}, {"a.cvx"}},
        CommandLineCase{"OneMissingFileIsStillTried", {"gone.cvx"}, {"gone.cvx"}},
        CommandLineCase{"APathWithABlankTypedBare", {"My", "Graph.cvx"}, {"My Graph.cvx"}},
        CommandLineCase{"TwoFilesFromAFileManager", {"a.cvx", "b.cvx"}, {"a.cvx", "b.cvx"}},
        CommandLineCase{"OneWordMissingKeepsTheWholeLine",
                        {"a.cvx", "gone.cvx"},
                        {"a.cvx gone.cvx"}}),
    [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
}  // namespace curvix
