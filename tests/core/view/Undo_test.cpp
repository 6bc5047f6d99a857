// Undo and redo: every kind of step taken back gives the document it replaced,
// byte for byte as it saves and sample for sample, and made again gives the
// one after it; the changed mark follows the saved position; a cancelled undo
// changes nothing; the listeners are told once per operation.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "RecordedQuestions.h"
#include "ViewTestSupport.h"
#include "file/DocumentFile.h"
#include "view/DocumentModel.h"
#include "view/EditHistory.h"
#include "view/SampleBudget.h"

using namespace curvix;
using namespace curvix::testsupport;

namespace {

// Saving marks the document saved where it stands: the saved position moves.
std::string Saved(DocumentModel& doc) {
  std::ostringstream out(std::ios::binary);
  FileSave(doc, out);
  return out.str();
}

// Every graph's samples (x, y, status as raw numbers), or a lone "none" for a
// graph that holds none.
using Samples = std::vector<std::vector<int64_t>>;
Samples SamplesOf(const DocumentModel& doc) {
  Samples all;
  for (int32_t i = 1; i <= doc.Graphs().Count(); ++i) {
    std::vector<int64_t> g;
    if (const SampleStore* s = doc.GraphValues(i)) {
      for (int64_t j = 1; j <= s->Filled(); ++j) {
        g.push_back(s->X(j).Raw());
        g.push_back(s->Y(j).Raw());
        g.push_back(s->EvStat(j));
      }
    } else {
      g.push_back(-1);
    }
    all.push_back(std::move(g));
  }
  return all;
}

// What the windows are told, content and file state apart from the history.
struct RecordingListener : DocumentListener {
  void GraphAdded(int32_t i) override { Told.push_back("GraphAdded " + std::to_string(i)); }
  void GraphChanged(int32_t i, bool picture) override {
    Told.push_back("GraphChanged " + std::to_string(i) + (picture ? " picture" : " text"));
  }
  void GraphDeleted(int32_t i) override { Told.push_back("GraphDeleted " + std::to_string(i)); }
  void SamplesChanged() override { Told.push_back("SamplesChanged"); }
  void VariableAdded(int32_t i, bool resampled) override {
    Told.push_back("VariableAdded " + std::to_string(i) + (resampled ? " resampled" : ""));
  }
  void VariableChanged(int32_t i, bool resampled) override {
    Told.push_back("VariableChanged " + std::to_string(i) + (resampled ? " resampled" : ""));
  }
  void VariableDeleted(int32_t i) override { Told.push_back("VariableDeleted " + std::to_string(i)); }
  void AppearanceChanged() override { Told.push_back("AppearanceChanged"); }
  void ViewChanged() override { Told.push_back("ViewChanged"); }
  void ContentReplaced() override { Told.push_back("ContentReplaced"); }
  void HistoryChanged() override { ++HistoryTold; }
  void Clear() {
    Told.clear();
    HistoryTold = 0;
  }
  std::vector<std::string> Told;
  int HistoryTold = 0;
};

// Variables b = 3 (used by no graph) and a = 2; graphs x, a*x (uses a) and
// sin(x), sampled, saved.
void Build(DocumentModel& doc) {
  doc.SetDocumentDefaults(4680, 3195);
  doc.SetSamplingThreads(1);
  doc.AppendVariable("b", Fx("3"));
  doc.AppendVariable("a", Fx("2"));
  for (const char* f : {"x", "a*x", "sin(x)"}) {
    Append(doc, GraphOf(f, "-10", "10", "0.05"));
    ASSERT_TRUE(doc.GraphsEval(doc.Graphs().Count())) << f;
  }
  doc.MarkSaved();
}

void Recolor(DocumentModel& doc, int32_t i, int32_t color) {
  Edit(doc, i, [color](GraphProperties& p) { p.Color = color; });
}

struct StepCase {
  const char* Name;
  std::function<void(DocumentModel&)> Setup;  // done and saved before "before"
  std::function<void(DocumentModel&)> Change;
  std::string Text;
  bool Resamples;  // undoing it samples again
  std::vector<std::string> ToldOnUndo;
  std::vector<std::string> ToldOnRedo;
};

std::ostream& operator<<(std::ostream& os, const StepCase& c) { return os << c.Name; }

class UndoStep : public ::testing::TestWithParam<StepCase> {};

TEST_P(UndoStep, UndoGivesTheDocumentBeforeAndRedoTheOneAfter) {
  const StepCase& c = GetParam();
  DocumentModel doc;
  Build(doc);
  if (c.Setup) {
    c.Setup(doc);
    doc.MarkSaved();
  }
  const std::string before = Saved(doc);
  const Samples samplesBefore = SamplesOf(doc);

  c.Change(doc);
  EXPECT_TRUE(doc.FileChanged());
  ASSERT_TRUE(doc.CanUndo());
  EXPECT_FALSE(doc.CanRedo());
  EXPECT_EQ(doc.UndoText(), c.Text);
  // Undone once to where it was saved, the mark goes.
  ASSERT_TRUE(doc.Undo());
  EXPECT_FALSE(doc.FileChanged());
  ASSERT_TRUE(doc.Redo());
  EXPECT_TRUE(doc.FileChanged());

  const std::string after = Saved(doc);  // saved with the change now
  const Samples samplesAfter = SamplesOf(doc);
  ASSERT_NE(after, before) << "the change shows in the file";

  RecordingListener told;
  doc.AddListener(&told);
  const int64_t sampled = doc.SamplingCount();
  ASSERT_TRUE(doc.Undo());
  EXPECT_TRUE(doc.FileChanged()) << "away from the saved position";
  EXPECT_EQ(told.Told, c.ToldOnUndo);
  EXPECT_EQ(told.HistoryTold, 1);
  EXPECT_EQ(doc.SamplingCount() > sampled, c.Resamples);
  EXPECT_EQ(Saved(doc), before);
  EXPECT_EQ(SamplesOf(doc), samplesBefore);
  ASSERT_TRUE(doc.CanRedo());
  EXPECT_EQ(doc.RedoText(), c.Text);

  told.Clear();
  ASSERT_TRUE(doc.Redo());
  EXPECT_TRUE(doc.FileChanged());
  EXPECT_EQ(told.Told, c.ToldOnRedo);
  EXPECT_EQ(told.HistoryTold, 1);
  EXPECT_EQ(Saved(doc), after);
  EXPECT_EQ(SamplesOf(doc), samplesAfter);
  EXPECT_FALSE(doc.CanRedo());
  EXPECT_EQ(doc.UndoText(), c.Text);
  doc.RemoveListener(&told);
}

const StepCase StepCases[] = {
    {"AddGraph", nullptr, [](DocumentModel& d) { ASSERT_TRUE(d.AddGraph(GraphOf("x^2", "-5", "5", "0.1"))); },
     "Add Graph x^2", false, {"GraphDeleted 4"}, {"GraphAdded 4"}},
    {"ChangeGraphRange", nullptr,
     [](DocumentModel& d) { Edit(d, 3, [](GraphProperties& p) { p.Max = Fx("4"); }); },
     "Change Graph sin(x)", true, {"GraphChanged 3 picture"}, {"GraphChanged 3 picture"}},
    {"ChangeGraphFunction", nullptr,
     [](DocumentModel& d) { Edit(d, 1, [](GraphProperties& p) { p.Function = "cos(x)"; }); },
     "Change Graph x", true, {"GraphChanged 1 picture"}, {"GraphChanged 1 picture"}},
    {"ChangeGraphColor", nullptr, [](DocumentModel& d) { Recolor(d, 3, 0x00FF00); },
     "Change Graph sin(x)", false, {"GraphChanged 3 picture"}, {"GraphChanged 3 picture"}},
    {"ChangeGraphDescription", nullptr,
     [](DocumentModel& d) { Edit(d, 3, [](GraphProperties& p) { p.Description = "wave"; }); },
     "Change Graph sin(x)", false, {"GraphChanged 3 text"}, {"GraphChanged 3 text"}},
    {"HideGraph", nullptr, [](DocumentModel& d) { d.SetGraphVisible(2, false); }, "Hide Graph a*x", false,
     {"GraphChanged 2 picture"}, {"GraphChanged 2 picture"}},
    {"ShowGraph", [](DocumentModel& d) { d.SetGraphVisible(2, false); },
     [](DocumentModel& d) { d.SetGraphVisible(2, true); }, "Show Graph a*x", false,
     {"GraphChanged 2 picture"}, {"GraphChanged 2 picture"}},
    {"DeleteMiddleGraph", nullptr, [](DocumentModel& d) { d.DeleteGraph(2); }, "Delete Graph a*x", true,
     {"GraphAdded 2"}, {"GraphDeleted 2"}},
    {"AddVariable", nullptr, [](DocumentModel& d) { d.AddVariable("c", Fx("5")); }, "Add Variable c", false,
     {"VariableDeleted 3"}, {"VariableAdded 3"}},
    {"ChangeUsedVariable", nullptr, [](DocumentModel& d) { ASSERT_TRUE(d.ChangeVariable(2, "a", Fx("-1.5"))); },
     "Change Variable a", true, {"VariableChanged 2 resampled"}, {"VariableChanged 2 resampled"}},
    {"RenameVariable", nullptr, [](DocumentModel& d) { ASSERT_TRUE(d.ChangeVariable(1, "k", Fx("3"))); },
     "Rename Variable b", false, {"VariableChanged 1"}, {"VariableChanged 1"}},
    {"DeleteFirstVariable", nullptr, [](DocumentModel& d) { d.DeleteVariable(1); }, "Delete Variable b", false,
     {"VariableAdded 1"}, {"VariableDeleted 1"}},
    {"Appearance",
     nullptr,
     [](DocumentModel& d) {
       DocumentAppearance a = d.Appearance();
       a.BackgroundColor = 0;
       a.GridVisible = false;
       ASSERT_TRUE(d.SetAppearance(a));
     },
     "Change Document Properties", false, {"AppearanceChanged"}, {"AppearanceChanged"}},
};

INSTANTIATE_TEST_SUITE_P(EveryKind, UndoStep, ::testing::ValuesIn(StepCases),
                         [](const ::testing::TestParamInfo<StepCase>& info) { return info.param.Name; });

// A click on a box that already showed its graph is a step (the document is
// marked as before); taking it back leaves the graph shown.
TEST(Undo, ShowingAShownGraphIsUndoneToShown) {
  DocumentModel doc;
  Build(doc);
  const std::string before = Saved(doc);
  doc.SetGraphVisible(1, true);
  EXPECT_TRUE(doc.FileChanged());
  EXPECT_EQ(doc.UndoText(), "Show Graph x");
  ASSERT_TRUE(doc.Undo());
  EXPECT_EQ(Saved(doc), before);
  EXPECT_TRUE(doc.Graphs().Item(1).Visible);
  EXPECT_FALSE(doc.FileChanged());
}

TEST(Undo, SavedPositionSetsAndClearsTheMarkAndSurvivesSave) {
  DocumentModel doc;
  Build(doc);
  Recolor(doc, 1, 0x01);
  Recolor(doc, 1, 0x02);
  doc.MarkSaved();  // saved with both changes
  EXPECT_FALSE(doc.FileChanged());
  ASSERT_TRUE(doc.CanUndo()) << "the history survives Save";

  ASSERT_TRUE(doc.Undo());
  EXPECT_EQ(doc.Graphs().Item(1).Color, 0x01);
  EXPECT_TRUE(doc.FileChanged()) << "undone past the saved position";
  ASSERT_TRUE(doc.Undo());
  EXPECT_EQ(doc.Graphs().Item(1).Color, 0xFF0000);
  EXPECT_TRUE(doc.FileChanged());
  EXPECT_FALSE(doc.CanUndo());
  ASSERT_TRUE(doc.Redo());
  ASSERT_TRUE(doc.Redo());
  EXPECT_FALSE(doc.FileChanged()) << "redone to the saved position";
  EXPECT_FALSE(doc.Redo());
}

TEST(Undo, ANewStepDropsTheRedoStepsAndTheSavedPositionAmongThem) {
  DocumentModel doc;
  Build(doc);
  Recolor(doc, 1, 0x01);
  Recolor(doc, 2, 0x02);
  doc.MarkSaved();
  ASSERT_TRUE(doc.Undo());
  doc.DeleteGraph(3);
  EXPECT_FALSE(doc.CanRedo());
  EXPECT_EQ(doc.RedoText(), "");
  EXPECT_EQ(doc.UndoText(), "Delete Graph sin(x)");

  // Back at one step: where the saved file was once, but that file holds the
  // dropped change.
  ASSERT_TRUE(doc.Undo());
  EXPECT_EQ(doc.UndoText(), "Change Graph x");
  EXPECT_TRUE(doc.FileChanged());
  ASSERT_TRUE(doc.Undo());
  EXPECT_TRUE(doc.FileChanged());
  ASSERT_TRUE(doc.Redo());
  EXPECT_TRUE(doc.FileChanged());
  // Two steps again, as when it was saved, but the second is the deletion.
  ASSERT_TRUE(doc.Redo());
  EXPECT_EQ(doc.Graphs().Count(), 2);
  EXPECT_TRUE(doc.FileChanged());
}

TEST(Undo, AHundredAndFiftyStepsCanAllBeUndone) {
  DocumentModel doc;
  Build(doc);
  std::vector<std::string> bytes{Saved(doc)};
  for (int k = 1; k <= 150; ++k) {
    if (k % 3 == 0) {
      ASSERT_TRUE(doc.ChangeVariable(1, "b", FixedDecimal::FromLong(100 + k)));
    } else {
      Recolor(doc, 1 + k % 3, k);
    }
    bytes.push_back(Saved(doc));
  }
  for (int k = 150; k > 0; --k) {
    ASSERT_TRUE(doc.Undo()) << k;
    ASSERT_EQ(Saved(doc), bytes[static_cast<size_t>(k - 1)]) << "undone to step " << k - 1;
  }
  EXPECT_FALSE(doc.CanUndo());
  for (int k = 1; k <= 150; ++k) ASSERT_TRUE(doc.Redo()) << k;
  EXPECT_EQ(Saved(doc), bytes.back());
}

// A graph of 1,000,001 samples whose range was narrowed: undoing the change
// samples the whole range again, and the user cancels that.
TEST(Undo, CancelledWhileSamplingChangesNothing) {
  DocumentModel doc;
  Build(doc);
  Append(doc, GraphOf("x", "-50", "50", "0.0001"));
  ASSERT_TRUE(doc.GraphsEval(4));
  ASSERT_EQ(doc.Graphs().Item(4).ValuesCount, 1'000'001);
  Edit(doc, 4, [](GraphProperties& p) { p.Max = Fx("40"); });
  ASSERT_EQ(doc.Graphs().Item(4).ValuesCount, 900'001);
  const Samples samplesAfter = SamplesOf(doc);
  const std::string after = Saved(doc);
  Recolor(doc, 1, 0x01);
  doc.MarkSaved();  // saved with the colour: undoing it puts the mark on

  int reports = 0;
  doc.Progress = [&reports](int64_t, int64_t) { return ++reports < 3; };
  RecordingListener told;
  doc.AddListener(&told);
  ASSERT_TRUE(doc.Undo());  // the colour: nothing to sample
  told.Clear();
  EXPECT_FALSE(doc.Undo());
  EXPECT_EQ(reports, 3);
  EXPECT_TRUE(doc.FileChanged()) << "the changed colour is still undone";
  EXPECT_TRUE(doc.CanUndo());
  EXPECT_EQ(doc.UndoText(), "Change Graph x");
  EXPECT_EQ(doc.RedoText(), "Change Graph x");
  EXPECT_EQ(told.HistoryTold, 0);
  EXPECT_EQ(told.Told, std::vector<std::string>{});
  EXPECT_EQ(SamplesOf(doc), samplesAfter);
  EXPECT_EQ(Saved(doc), after);

  doc.Progress = nullptr;
  ASSERT_TRUE(doc.Undo());
  EXPECT_EQ(doc.Graphs().Item(4).ValuesCount, 1'000'001);
  doc.RemoveListener(&told);
}

// The deleted graph comes back only with samples: when memory is refused,
// the graph stays deleted and the step stays to be undone.
TEST(Undo, RefusedForMemoryChangesNothing) {
  DocumentModel doc;
  Build(doc);
  doc.DeleteGraph(2);
  Recolor(doc, 1, 0x01);
  ASSERT_TRUE(doc.Undo());  // the mark is on, the deletion next to undo
  doc.SetSampleBudget(std::make_shared<SampleBudget>(SampleStore::BytesFor(421) / 2));
  RecordedQuestions boxes;
  boxes.Attach(doc);
  boxes.Answers = {MsgResult::Cancel};

  const Samples samplesAfter = SamplesOf(doc);
  EXPECT_FALSE(doc.Undo());
  EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"Out of memory"});
  EXPECT_EQ(doc.Graphs().Count(), 2);
  EXPECT_TRUE(doc.FileChanged());
  EXPECT_EQ(doc.UndoText(), "Delete Graph a*x");
  EXPECT_EQ(doc.RedoText(), "Change Graph x");
  EXPECT_EQ(SamplesOf(doc), samplesAfter);
}

TEST(Undo, MovingTheViewIsNoStepAndNoChange) {
  DocumentModel doc;
  Build(doc);
  Recolor(doc, 1, 0x01);
  doc.MarkSaved();
  EXPECT_TRUE(doc.MoveLeft());
  EXPECT_TRUE(doc.ZoomIn());
  EXPECT_FALSE(doc.FileChanged());
  EXPECT_EQ(doc.UndoText(), "Change Graph x");
  EXPECT_FALSE(doc.CanRedo());
}

EditStep Step(const std::string& text) {
  EditStep s;
  s.Text = text;
  return s;
}

TEST(EditHistory, TrimmingTheOldestStepsKeepsTheSavedPosition) {
  EditHistory h;
  h.SetLimit(3);
  h.Push(Step("1"));
  h.Push(Step("2"));
  h.Push(Step("3"));
  h.SetClean();  // after 3
  h.Push(Step("4"));
  h.Push(Step("5"));
  EXPECT_EQ(h.Count(), 3u);
  EXPECT_EQ(h.UndoStep().Text, "5");
  h.Undone();
  EXPECT_FALSE(h.IsClean());
  h.Undone();
  EXPECT_TRUE(h.IsClean()) << "after step 3, as saved";
  EXPECT_EQ(h.RedoStep().Text, "4");
  h.Undone();
  EXPECT_FALSE(h.CanUndo()) << "steps 1 and 2 were dropped";
  EXPECT_FALSE(h.IsClean());
}

TEST(EditHistory, ASavedPositionTrimmedAwayIsNeverReachedAgain) {
  EditHistory h;
  h.SetLimit(2);
  h.SetClean();  // before any step
  h.Push(Step("1"));
  h.Push(Step("2"));
  h.Push(Step("3"));
  h.Undone();
  h.Undone();
  EXPECT_FALSE(h.CanUndo());
  EXPECT_FALSE(h.IsClean()) << "the saved position was before step 1";
}

}  // namespace

namespace {

// A variable's change is undone only with every graph that uses it sampled
// anew: Cancel in the second graph's sampling leaves the value, the first
// graph's samples and the history as they were.
TEST(Undo, AVariableChangeCancelledWhileSamplingChangesNothing) {
  DocumentModel doc;
  doc.SetSamplingThreads(1);
  doc.AppendVariable("a", Fx("2"));
  AddSampled(doc, "a*x", "-50", "50", "0.0001");
  AddSampled(doc, "a+x", "-50", "50", "0.0001");
  ASSERT_TRUE(doc.ChangeVariable(1, "a", Fx("3")));
  const Samples samplesAfter = SamplesOf(doc);
  const std::string after = Saved(doc);

  // The first graph's sampling runs through; the second's is cancelled.
  const int64_t samplings = doc.SamplingCount();
  doc.Progress = [&doc, samplings](int64_t, int64_t) { return doc.SamplingCount() < samplings + 2; };
  EXPECT_FALSE(doc.Undo());
  EXPECT_EQ(doc.SamplingCount(), samplings + 2) << "both graphs were being sampled";
  EXPECT_EQ(FormatFixed(doc.Variables().Item(1).Value), "3");
  EXPECT_EQ(doc.UndoText(), "Change Variable a");
  EXPECT_FALSE(doc.CanRedo());
  EXPECT_EQ(SamplesOf(doc), samplesAfter);
  EXPECT_EQ(Saved(doc), after);

  doc.Progress = nullptr;
  ASSERT_TRUE(doc.Undo());
  EXPECT_EQ(FormatFixed(doc.Variables().Item(1).Value), "2");
  EXPECT_NE(SamplesOf(doc), samplesAfter);
}

}  // namespace
