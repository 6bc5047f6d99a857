// Analyze's notes: poles and jumps the zero search passed over, values that
// touch 0 between scan points, nothing for a plain zero; and the zeroes of
// the same run are FindZeroes's, whatever the function.
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "ToolFunction.h"
#include "tools/AnalyzeNotes.h"

namespace curvix {
namespace {

using testsupport::Fd;
using testsupport::ToolFunction;
using testsupport::ZeroLines;
using Lines = std::vector<std::string>;

struct NotesRun {
  Lines Zeroes, Notes;
};

NotesRun RunWithNotes(const std::string& function, const char* min, const char* max, const char* step,
                 int32_t gap = 75) {
  ToolFunction f(function);
  NotesRun run;
  FindZeroesWithNotes(
      f.Expr(), gap, Fd(min), Fd(max), Fd(step),
      [&](FixedDecimal z) { run.Zeroes.push_back(FormatFixed(z)); },
      [&](const ZeroNote& n) { run.Notes.push_back(ZeroNoteLine(n)); });
  return run;
}

struct NoteCase {
  const char* Name;
  const char* Function;
  const char* Min;
  const char* Max;
  const char* Step;
  int32_t Gap;
  Lines Zeroes;
  Lines Notes;
};

void PrintTo(const NoteCase& c, std::ostream* os) {
  *os << c.Function << " on [" << c.Min << ", " << c.Max << "] step " << c.Step << " gap "
      << c.Gap;
}

class AnalyzeNotesLists : public ::testing::TestWithParam<NoteCase> {};

TEST_P(AnalyzeNotesLists, ZeroesAndNotes) {
  const NoteCase& c = GetParam();
  const NotesRun run = RunWithNotes(c.Function, c.Min, c.Max, c.Step, c.Gap);
  EXPECT_EQ(run.Zeroes, c.Zeroes);
  EXPECT_EQ(run.Notes, c.Notes);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AnalyzeNotesLists,
    ::testing::Values(
        // Analyze's own parameters: 0 is a scan point where 1/x fails.
        NoteCase{"PoleAtAFailingScanPoint", "1/x", "-10", "10", "0.05", 75, {}, {"pole near x = 0"}},
        // Off the grid the bisection closes in on 0 and its last midpoint
        // fails.
        NoteCase{"PoleWhereTheBisectionFails", "1/x", "-1", "1", "0.3", 75, {}, {"pole near x = 0"}},
        // tan's poles jump by more than the gap; its zeroes stay zeroes.
        NoteCase{"PolesOfTangent", "tan(x)", "-4", "4", "0.05", 75,
                 {"-3.1416", "0", "3.1416"}, {"pole near x = -1.5708", "pole near x = 1.5708"}},
        NoteCase{"PoleOfEvenOrderChangesNoSign", "1/x^2", "-1", "1", "0.3", 75, {}, {}},
        // A step of int changes the sign at 1: a jump of 1 is the gap, and
        // the values keep their size on either side.
        NoteCase{"JumpOfAStep", "int(x)-0.5", "-1.5", "2.5", "0.3", 1, {}, {"jump near x = 1"}},
        NoteCase{"JumpOfSign", "sgn(x)", "-1", "1", "0.3", 2, {}, {"jump near x = 0"}},
        NoteCase{"JumpAcrossAFailingPoint", "sgn(x)+0*ln(abs(x))", "-1", "1", "0.05", 75, {},
                 {"jump near x = 0"}},
        // Below the gap a jump is bisected to a zero, as Analyze lists it.
        NoteCase{"JumpBelowTheGapIsAZero", "int(x)-0.5", "-1.5", "2.5", "0.3", 75,
                 {"1"}, {}},
        // x^2 touches 0 at 0, which is no scan point from -9.99.
        NoteCase{"TouchingRootBetweenScanPoints", "x^2", "-9.99", "10", "0.05", 75, {},
                 {"touches 0 near x = 0"}},
        NoteCase{"TouchingRootBelowTheAxis", "-(x-0.33)^2", "-10", "10", "0.05", 75, {},
                 {"touches 0 near x = 0.33"}},
        // On a scan point it is a zero of the list, not a note.
        NoteCase{"TouchingRootOnAScanPointIsAZero", "(x-0.3)^2", "-10", "10", "0.05", 75, {"0.3"},
                 {}},
        // Coming near 0 is not touching it.
        NoteCase{"NearMissNone", "x^2+0.001", "-9.99", "10", "0.05", 75, {}, {}},
        // A plain zero gives no note.
        NoteCase{"PlainZeroesNone", "sin(x)", "-4", "4", "0.05", 75, {"-3.1416", "0", "3.1416"}, {}},
        NoteCase{"AllTogetherInOrder", "x^2*(x-2)/(x+1)", "-3", "3", "0.07", 75, {"2"},
                 {"pole near x = -1", "touches 0 near x = 0"}}),
    [](const ::testing::TestParamInfo<NoteCase>& info) { return std::string(info.param.Name); });

TEST(NotesSection, HeadingThenTheNotesOrTheLineForNone) {
  EXPECT_EQ(NotesSection({}), (Lines{"Notes:", "No poles, jumps or touching roots found"}));
  EXPECT_EQ(NotesSection({"pole near x = 0", "touches 0 near x = 2"}),
            (Lines{"Notes:", "pole near x = 0", "touches 0 near x = 2"}));
}

// Turning the notes on changes nothing in the list of zeroes.
TEST(FindZeroesWithNotes, TheZeroesAreFindZeroesOwn) {
  const char* functions[] = {"sin(x)",   "cos(3*x)", "x^2-2",       "1/x",         "tan(x)",
                             "sqr(x)-1", "x^3-x",    "int(x)-0.5",  "abs(x)-1",    "ln(x)",
                             "0",        "sgn(x)",   "x-0.0001",    "sin(1/x)",    "fix(2*x)/2",
                             "x^2",      "(x-0.3)*(x-1.2)*(x-1.8)", "1/(x-0.5)-x", "cosec(x)"};
  struct Interval {
    const char *Min, *Max, *Step;
  };
  const Interval intervals[] = {{"-5", "5", "0.1"}, {"-3", "4", "1.3"}, {"-2", "2", "0.001"},
                                {"-7.5", "6.1", "2"}};
  for (const char* text : functions) {
    for (const Interval& iv : intervals) {
      for (int32_t gap : {1, 75}) {
        EXPECT_EQ(RunWithNotes(text, iv.Min, iv.Max, iv.Step, gap).Zeroes,
                  ZeroLines(text, iv.Min, iv.Max, iv.Step, gap))
            << text << " on [" << iv.Min << ", " << iv.Max << "] step " << iv.Step << " gap "
            << gap;
      }
    }
  }
}

TEST(FindZeroesWithNotes, CancelKeepsWhatWasFoundAndSaysWhereItStood) {
  ToolFunction f("tan(x)");
  Lines zeroes, notes;
  int reports = 0;
  FixedDecimal stop;
  const bool finished = FindZeroesWithNotes(
      f.Expr(), 75, Fd("0"), Fd("20"), Fd("0.0001"),
      [&](FixedDecimal z) { zeroes.push_back(FormatFixed(z)); },
      [&](const ZeroNote& n) { notes.push_back(ZeroNoteLine(n)); },
      [&](int64_t, int64_t) { return ++reports < 2; }, &stop);
  ASSERT_FALSE(finished);
  EXPECT_EQ(zeroes, (Lines{"0", "3.1416", "6.2832", "9.4248", "12.5664"}));
  EXPECT_EQ(notes, (Lines{"pole near x = 1.5708", "pole near x = 4.7124", "pole near x = 7.854",
                          "pole near x = 10.9956"}));
  EXPECT_GT(stop, Fd("12.5664"));
  EXPECT_LT(stop, Fd("14.1372"));
}

}  // namespace
}  // namespace curvix
