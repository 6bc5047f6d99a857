// The Evaluate command without its window: what the boxes show afterwards,
// the messages it gives, what it saves, and how often it compiles typed text,
// with a document and without one.
#include "tools/EvaluateTool.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "GermanLocale.h"
#include "RecordingSettingsStore.h"
#include "view/DocumentModel.h"

using namespace curvix;
using testsupport::RecordingSettingsStore;
using testsupport::SettingWrite;

namespace {

// Each test sets up a document, if it needs one, then builds an `EvaluateTool` on it and sends
// input through the fixture's `Run` or `Typed`. `Run` gives the tool the recording store and keeps
// the message of a failed run, so a test can check the result, the messages and the saved settings
// side by side. The tables of `x` texts and of refused functions run through parameterised suites,
// whose test names come from each row's `name`. Results of one tool build on each other, because
// it can reuse its last compiled text.
template <typename T>
std::string NameOf(const testing::TestParamInfo<T>& info) {
  return info.param.name;
}

// gtest builds a new fixture for each test, so messages, saved settings and graphs do not carry
// over from one test to the next. Within a test they add up over the runs.
class EvaluateToolTest : public testing::Test {
 protected:
  // A compiled graph, as a document holds it after a file was read.
  const clsGraph& AddGraph(const std::string& function) {
    GraphProperties p = DocumentModel::NewGraphProperties();
    p.Function = function;
    const int32_t index = document.AppendGraph(p);
    // A true result from `GraphsBuild` means the expression did not compile. Throwing stops the
    // test here, so a mistyped test function is not taken for a fault of the tool.
    if (document.GraphsBuild(index)) throw std::logic_error("bad test function " + function);
    return document.Graphs().Item(index);
  }

  // Runs the command; what it tells the user is kept, as the window's boxes.
  EvaluateResult Run(EvaluateTool& tool, const EvaluateInput& input) {
    EvaluateResult r = tool.Run(input, store);
    if (r.Error) told.push_back(r.Error->Request());
    return r;
  }
  EvaluateResult Typed(EvaluateTool& tool, const std::string& function, const std::string& x) {
    // The index -1 marks typed text; 0 and up choose a graph of the document's list.
    return Run(tool, {function, -1, x});
  }
  std::string LastTold() const { return told.empty() ? std::string() : told.back().Text; }

  // A successful run writes the function first and `x` second. Tests compare the whole vector, so
  // an extra, missing or swapped write fails them.
  std::vector<SettingWrite> Saved(const std::string& function, const std::string& x) const {
    return {{"Evaluate", "Function", function}, {"Evaluate", "X", x}};
  }

  std::vector<MessageRequest> told;
  RecordingSettingsStore store;
  DocumentModel document;
};

// ------------------------------------------------------------------ the x box --

struct XRow {
  const char* name;
  std::string x;
  std::string shownX;  // the box afterwards, which is also y for f(x) = x
};

class EvaluateXText : public EvaluateToolTest, public testing::WithParamInterface<XRow> {};

// With f(x) = x the Y box must match the rewritten X box: 1.23456 typed gives 1.2346 in both, and
// 1.2346 is also what is saved.
TEST_P(EvaluateXText, EvaluatesTheValueItShowsAndSavesIt) {
  const XRow& row = GetParam();
  EvaluateTool tool(&document);
  const EvaluateResult r = Typed(tool, "x", row.x);
  EXPECT_EQ(r.Outcome, EvaluateOutcome::Evaluated);
  EXPECT_EQ(r.X, row.shownX);
  EXPECT_EQ(r.Y, row.shownX);
  EXPECT_TRUE(told.empty());
  EXPECT_EQ(store.Writes, Saved("x", row.shownX));
}

INSTANTIATE_TEST_SUITE_P(Rows, EvaluateXText,
                         testing::Values(XRow{"EmptyIsZero", "", "0"},
                                         XRow{"FiveDecimalsRoundToFour", "1.23456", "1.2346"},
                                         XRow{"LeadingPointGetsAZero", ".5", "0.5"},
                                         XRow{"TrailingZerosDropped", "2.5000", "2.5"},
                                         XRow{"NegativeKept", "-3.25", "-3.25"}),
                         NameOf<XRow>);

struct BadXRow {
  const char* name;
  std::string x;
  std::string description;
};

class EvaluateBadXText : public EvaluateToolTest, public testing::WithParamInterface<BadXRow> {};

TEST_P(EvaluateBadXText, ShowsTheErrorBoxClearsYAndSavesNothing) {
  const BadXRow& row = GetParam();
  EvaluateTool tool(&document);
  const EvaluateResult r = Typed(tool, "x", row.x);
  EXPECT_EQ(r.Outcome, EvaluateOutcome::Failed);
  EXPECT_EQ(r.X, row.x);  // left as typed, for the user to correct
  // An empty string clears the Y box. It differs from a Y without a value, which leaves the box
  // alone.
  EXPECT_EQ(r.Y, std::string());
  // ASSERT ends the test if no message came, so `told[0]` is not read from an empty vector.
  ASSERT_EQ(told.size(), 1u);
  EXPECT_EQ(told[0].Text, row.description);
  EXPECT_EQ(told[0].Icon, MsgIcon::Critical);
  EXPECT_EQ(told[0].Buttons, MsgButtons::OKOnly);
  EXPECT_EQ(told[0].Title, "Curvix");
  EXPECT_TRUE(store.Writes.empty());
}

// Unlike function text, the number may not have a blank in front. The last row has 17 digits,
// while the number type ends just above 922 * 10^12.
INSTANTIATE_TEST_SUITE_P(Rows, EvaluateBadXText,
                         testing::Values(BadXRow{"Letters", "abc", "Type mismatch"},
                                         BadXRow{"BlankBeforeTheNumber", " 5", "Type mismatch"},
                                         BadXRow{"EndsInThePoint", "5.", "Type mismatch"},
                                         BadXRow{"CommaAsPoint", "1,5", "Type mismatch"},
                                         BadXRow{"BeyondTheRange", "99999999999999999",
                                                 "Overflow"}),
                         NameOf<BadXRow>);

TEST_F(EvaluateToolTest, ReadsAndWritesThePointUnderAGermanLocale) {
  testsupport::GermanLocale german;
  // Without the locale the point would be the normal separator and the test would pass without
  // checking anything, so it is skipped.
  if (!german.Active()) GTEST_SKIP() << "no German locale installed";
  EvaluateTool tool(&document);
  const EvaluateResult r = Typed(tool, "x/4", ".5");
  EXPECT_EQ(r.X, "0.5");
  EXPECT_EQ(r.Y, "0.125");
}

// ------------------------------------------------------------ typed functions --

TEST_F(EvaluateToolTest, TypedTextIsNormalisedAndLeftSo) {
  // Normalising drops the blanks and lowers the case. At 1.5708 the sine is so close to 1 that
  // four decimals show it as 1.
  EvaluateTool tool(&document);
  const EvaluateResult r = Typed(tool, " SIN( X ) ", "1.5708");
  EXPECT_EQ(r.Outcome, EvaluateOutcome::Evaluated);
  EXPECT_EQ(r.Function, "sin(x)");
  EXPECT_EQ(r.Y, "1");
  EXPECT_EQ(store.Writes, Saved("sin(x)", "1.5708"));
}

// Dividing by zero is a result, not a failed command: the outcome is `Evaluated`, the Y box reads
// "Error", no message appears and both settings are saved.
TEST_F(EvaluateToolTest, AFailedEvaluationShowsErrorAndIsSaved) {
  EvaluateTool tool(&document);
  const EvaluateResult r = Typed(tool, "1/x", "0");
  EXPECT_EQ(r.Outcome, EvaluateOutcome::Evaluated);
  EXPECT_EQ(r.Y, "Error");
  EXPECT_TRUE(told.empty());
  EXPECT_EQ(store.Writes, Saved("1/x", "0"));
}

struct RejectRow {
  const char* name;
  std::string function;
  std::string warning;
};

class EvaluateRejectedFunction : public EvaluateToolTest,
                                 public testing::WithParamInterface<RejectRow> {};

// With a document and without one alike: the text's own fault is a warning,
// Y stays as it was, nothing is saved; x has been read and rewritten.
TEST_P(EvaluateRejectedFunction, WarnsKeepsYAndSavesNothing) {
  const RejectRow& row = GetParam();
  // The cast gives both list elements the type `DocumentModel*`; a bare `nullptr` has a type of
  // its own and the list would not compile.
  for (DocumentModel* doc : {&document, static_cast<DocumentModel*>(nullptr)}) {
    SCOPED_TRACE(doc != nullptr ? "with a document" : "without a document");
    // `told` belongs to the fixture, so without clearing it the second pass would count two
    // messages.
    told.clear();
    EvaluateTool tool(doc);
    const EvaluateResult r = Typed(tool, row.function, ".25");
    EXPECT_EQ(r.Outcome, EvaluateOutcome::FunctionRejected);
    EXPECT_FALSE(r.Y.has_value());
    EXPECT_EQ(r.X, "0.25");
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0].Text, row.warning);
    EXPECT_EQ(told[0].Icon, MsgIcon::Exclamation);
    EXPECT_EQ(tool.CompileCount(), 0);
  }
  // The store is not cleared between the passes, so this one check covers both.
  EXPECT_TRUE(store.Writes.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Rows, EvaluateRejectedFunction,
    testing::Values(RejectRow{"Empty", "", "Illegal Function value. Expression expected."},
                    RejectRow{"OnlyBlanks", "   ", "Illegal Function value. Expression expected."},
                    RejectRow{"ParenthesisNotClosed", "sin(x",
                              "Illegal Function value. Check parentheses."},
                    RejectRow{"OperandMissing", "x+", "Expression expected: +"}),
    NameOf<RejectRow>);

// With a document open an unknown name is a fault in the text and only warns; without a document
// the same text gives `Failed`.
TEST_F(EvaluateToolTest, AnUnknownNameInADocumentIsAWarning) {
  EvaluateTool tool(&document);
  const EvaluateResult r = Typed(tool, "a*x", "3");
  EXPECT_EQ(r.Outcome, EvaluateOutcome::FunctionRejected);
  EXPECT_EQ(LastTold(), "Unknown identifier: a");
  EXPECT_TRUE(store.Writes.empty());
}

TEST_F(EvaluateToolTest, TypedTextUsesTheDocumentsVariables) {
  document.AppendVariable("a", FixedDecimal::FromLong(2));
  EvaluateTool tool(&document);
  EXPECT_EQ(Typed(tool, "a*x", "3").Y, "6");
}

// Only the text decides about compiling: the second run has a new `x` and yields 16 from the tree
// already built. The count rises to 2 when the text becomes x^3.
TEST_F(EvaluateToolTest, TheSameTextIsCompiledOnce) {
  EvaluateTool tool(&document);
  EXPECT_EQ(Typed(tool, "x^2", "3").Y, "9");
  EXPECT_EQ(Typed(tool, "X ^ 2", "4").Y, "16");  // the same text once normalised
  EXPECT_EQ(tool.CompileCount(), 1);
  EXPECT_EQ(Typed(tool, "x^3", "2").Y, "8");
  EXPECT_EQ(tool.CompileCount(), 2);
}

// The compiled copy has lost its outer parentheses, so the typed "(x+1)" does not match it and the
// second run compiles again.
TEST_F(EvaluateToolTest, TextInOuterParenthesesIsCompiledEachTime) {
  EvaluateTool tool(&document);
  EXPECT_EQ(Typed(tool, "(x+1)", "1").Y, "2");
  EXPECT_EQ(Typed(tool, "(x+1)", "2").Y, "3");
  EXPECT_EQ(tool.CompileCount(), 2);
  // What was typed stays in the box; only the compiled copy lost them.
  EXPECT_EQ(store.Writes.back(), (SettingWrite{"Evaluate", "X", "2"}));
  // Each run ends with a Function and an X write, so the second to last entry is the function of
  // the latest run.
  EXPECT_EQ(store.Writes[store.Writes.size() - 2], (SettingWrite{"Evaluate", "Function", "(x+1)"}));
}

// ------------------------------------------------------------------ the list --

TEST_F(EvaluateToolTest, AListChoiceEvaluatesThatGraphWithoutCompiling) {
  AddGraph("x^2");
  AddGraph("1/x");
  EvaluateTool tool(&document);
  EvaluateResult r = Run(tool, {"x^2", 0, "3"});
  EXPECT_EQ(r.Outcome, EvaluateOutcome::Evaluated);
  EXPECT_EQ(r.Y, "9");
  r = Run(tool, {"1/x", 1, "0"});
  EXPECT_EQ(r.Y, "Error");
  // `AddGraph` has already built both graphs, so choosing them adds nothing to the tool's own
  // count.
  EXPECT_EQ(tool.CompileCount(), 0);
  EXPECT_TRUE(told.empty());
  EXPECT_EQ(store.Writes.back(), (SettingWrite{"Evaluate", "X", "0"}));
  EXPECT_EQ(store.Writes[store.Writes.size() - 2], (SettingWrite{"Evaluate", "Function", "1/x"}));
}

// Compiling "whatever" would give an unknown identifier; the answer 2 can only come from x+1 at 1.
TEST_F(EvaluateToolTest, AListChoiceTakesTheGraphsExpressionNotTheText) {
  AddGraph("x+1");
  EvaluateTool tool(&document);
  // The combo shows the entry's text; the graph's compiled tree is what runs.
  EXPECT_EQ(Run(tool, {"whatever", 0, "1"}).Y, "2");
}

// --------------------------------------------------------------- no document --

TEST_F(EvaluateToolTest, WithoutADocumentAFunctionOfXWorks) {
  // The name pi is known without a document, unlike a variable.
  EvaluateTool tool(nullptr);
  EXPECT_EQ(Typed(tool, "x^2", "3").Y, "9");
  EXPECT_EQ(Typed(tool, "pi*x", "1").Y, "3.1416");
  EXPECT_EQ(store.Writes.back(), (SettingWrite{"Evaluate", "X", "1"}));
}

TEST_F(EvaluateToolTest, WithoutADocumentAVariableIsAFailureThatSaysWhy) {
  EvaluateTool tool(nullptr);
  const EvaluateResult r = Typed(tool, "A*x", "3");
  EXPECT_EQ(r.Outcome, EvaluateOutcome::Failed);
  // The function box is normalised even though the run fails, and Y is cleared rather than kept.
  EXPECT_EQ(r.Function, "a*x");
  EXPECT_EQ(r.Y, std::string());
  ASSERT_EQ(told.size(), 1u);
  EXPECT_EQ(told[0].Text,
            "Unknown identifier: a. Variables belong to a document, and no document is open.");
  EXPECT_EQ(told[0].Icon, MsgIcon::Critical);
  EXPECT_TRUE(store.Writes.empty());
  EXPECT_EQ(tool.CompileCount(), 0);
}

// An index into the list has no graph to refer to here, so even the valid text "x" is not
// evaluated in its place.
TEST_F(EvaluateToolTest, WithoutADocumentAListChoiceIsRefused) {
  EvaluateTool tool(nullptr);
  const EvaluateResult r = Run(tool, {"x", 0, "1"});
  EXPECT_EQ(r.Outcome, EvaluateOutcome::Failed);
  EXPECT_EQ(told.size(), 1u);
  EXPECT_TRUE(store.Writes.empty());
}

}  // namespace
