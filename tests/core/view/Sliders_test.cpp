// Variables moved by a slider or an animation: the range a slider runs over,
// its checks and default, and the live run: exactly the samples a typed value
// gives, only the graphs that use the variable resampled, the document
// changed and one undo step only when the run ends.
#include <gtest/gtest.h>

#include "StoreComparison.h"
#include "ViewTestSupport.h"
#include "vars/SliderRange.h"
#include "view/DocumentModel.h"

using namespace curvix;
using namespace curvix::testsupport;

namespace {

SliderRange Range(const char* min, const char* max, const char* step) { return {Fx(min), Fx(max), Fx(step)}; }

}  // namespace

TEST(SliderRange, ValuesArePlacesOfTheStepFromMin) {
  const SliderRange r = Range("-1", "2", "0.7");  // -1, -0.3, 0.4, 1.1, 1.8
  // The span of 3 holds four whole steps of 0.7 (2.8), so places run from 0 to 4 and there are
  // five values. Max itself, 2, is not one of them.
  EXPECT_EQ(r.Positions(), 4);
  EXPECT_EQ(r.ValueAt(0), Fx("-1"));
  EXPECT_EQ(r.ValueAt(3), Fx("1.1"));
  EXPECT_EQ(r.ValueAt(4), Fx("1.8"));
  EXPECT_EQ(r.ValueAt(9), Fx("1.8")) << "brought within the range";
  EXPECT_EQ(r.ValueAt(-2), Fx("-1"));
  // The nearest place wins and values outside are brought in. Halfway between -1 and -0.3 is
  // -0.65, which goes to the lower place; -0.6499 already goes to the upper. 2 lies 4.28 steps
  // from Min and lands on place 4.
  struct Case {
    const char* value;
    int64_t k;
  } cases[] = {{"-5", 0}, {"-1", 0}, {"-0.65", 0}, {"-0.6499", 1}, {"0.4", 2}, {"1.9", 4}, {"2", 4}, {"900", 4}};
  for (const Case& c : cases) EXPECT_EQ(r.PositionOf(Fx(c.value)), c.k) << c.value;
  // Exact at the finest step, far from zero.
  const SliderRange fine = Range("12345.6789", "12345.6799", "0.0001");
  EXPECT_EQ(fine.Positions(), 10);
  EXPECT_EQ(fine.ValueAt(7), Fx("12345.6796"));
}

TEST(SliderRange, ANewSliderRunsAroundTheValue) {
  // These ranges are symmetric about 0, up to the smallest power of ten that is at least 10 and at
  // least twice the value's magnitude, with a step of a hundredth of that. 5 doubles to 10 and
  // keeps 10; 5.0001 doubles to 10.0002 and needs 100. The sign plays no part.
  struct Case {
    const char *value, *min, *max, *step;
  } cases[] = {
      {"0", "-10", "10", "0.1"},       {"2.5", "-10", "10", "0.1"},  {"5", "-10", "10", "0.1"},
      {"5.0001", "-100", "100", "1"}, {"-7", "-100", "100", "1"},    {"50", "-100", "100", "1"},
      {"0.0003", "-10", "10", "0.1"}, {"123456", "-1000000", "1000000", "10000"},
  };
  for (const Case& c : cases) {
    const SliderRange r = DefaultSliderRange(Fx(c.value));
    EXPECT_EQ(r, Range(c.min, c.max, c.step)) << c.value;
    EXPECT_TRUE(r.Valid()) << c.value;
    EXPECT_LE(r.Min, Fx(c.value));
    EXPECT_GE(r.Max, Fx(c.value));
  }
  // The largest values a variable holds still get a range that holds them.
  const SliderRange huge = DefaultSliderRange(FixedDecimal::FromRaw(INT64_MAX));
  // The pattern above cannot hold here: the value is about 9.2 * 10^14, and the next power of ten,
  // 10^15, is 10^19 in raw units of 0.0001, more than 64 bits with a sign can count.
  EXPECT_TRUE(huge.Valid());
}

TEST(SliderRange, TheRangeDialogChecksEachBoxInTurn) {
  // Min and Max must be numbers before they are compared, and the step is judged against their
  // span. Limits are tested on both sides: a step equal to the span passes, 0.0001 more does not;
  // 100000 steps pass, 100001 do not. In the last case each bound fits in 64 bits, but their
  // difference, 1.8 * 10^19 raw units, does not.
  struct Case {
    const char *min, *max, *step;
    SliderRangeBox focus;
    const char* text;
  } cases[] = {
      {"-1", "1", "0.01", SliderRangeBox::None, ""},
      {"x", "1", "0.01", SliderRangeBox::Min, "Invalid Min value. Must be a number."},
      {"-1", "", "0.01", SliderRangeBox::Max, "Invalid Max value. Must be a number."},
      {"1", "1", "0.01", SliderRangeBox::Min, "Invalid Min or Max value. Max must be greater than Min."},
      {"2", "1", "0.01", SliderRangeBox::Min, "Invalid Min or Max value. Max must be greater than Min."},
      {"-1", "1", "0", SliderRangeBox::Step, "Invalid Step value. Must be greater than 0 and at most Max - Min."},
      {"-1", "1", "-0.1", SliderRangeBox::Step, "Invalid Step value. Must be greater than 0 and at most Max - Min."},
      {"-1", "1", "2.0001", SliderRangeBox::Step, "Invalid Step value. Must be greater than 0 and at most Max - Min."},
      {"-1", "1", "2", SliderRangeBox::None, ""},
      {"0", "10", "0.0001", SliderRangeBox::None, ""},  // 100,000 steps
      {"0", "10.0001", "0.0001", SliderRangeBox::Step, "Invalid Step value. A slider takes at most 100000 steps."},
      {"-900000000000000", "900000000000000", "1", SliderRangeBox::Min,
       "Invalid Min or Max value. Max must be greater than Min."},  // the span does not fit
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.min << " .. " << c.max << " by " << c.step);
    SliderRange r{};
    const SliderRangeCheck check = CheckSliderRange({c.min, c.max, c.step}, r);
    EXPECT_EQ(check.Focus, c.focus);
    if (c.focus == SliderRangeBox::None) {
      EXPECT_TRUE(r.Valid());
      EXPECT_EQ(r, Range(c.min, c.max, c.step));
    } else {
      // The error is there only on a refusal, so it must be tested before it is read.
      ASSERT_TRUE(check.Error);
      EXPECT_EQ(check.Error->Text, c.text);
    }
  }
}

namespace {

// a*sin(k*x)+b, k*x and 2*b, with a = 1, k = 2, b = 0.
struct Family {
  DocumentModel doc;
  Family() {
    doc.AppendVariable("a", Fx("1"));
    doc.AppendVariable("k", Fx("2"));
    doc.AppendVariable("b", Fx("0"));
    AddSampled(doc, "a*sin(k*x)+b", "-10", "10", "0.001");
    AddSampled(doc, "k*x", "-10", "10", "0.001");
    AddSampled(doc, "2*b", "-10", "10", "0.001");
    // Makes this state the saved one, so FileChanged in the tests tells only of what they do
    // themselves.
    doc.MarkSaved();
  }
};

}  // namespace

TEST(LiveVariable, AStepGivesTheSamplesATypedValueGives) {
  Family live, typed;
  live.doc.BeginLiveVariable(2);
  // Only the last value may count: anything left over from the three before it would show up as a
  // difference below.
  for (const char* k : {"2.1", "2.2", "2.3", "-0.7"}) ASSERT_TRUE(live.doc.LiveVariable(Fx(k)));
  ASSERT_TRUE(typed.doc.ChangeVariable(2, "k", Fx("-0.7")));
  // The run is still open here, so its samples must already be final without EndLiveVariable.
  EXPECT_EQ(FirstDifference(live.doc, typed.doc), std::nullopt);
  EXPECT_EQ(live.doc.Variables().Item(2).Value, Fx("-0.7"));
}

TEST(LiveVariable, OnlyTheGraphsThatUseItAreResampled) {
  Family f;
  const SampleStore* sine = f.doc.GraphValues(1);
  const SampleStore* line = f.doc.GraphValues(2);
  const SampleStore* twice = f.doc.GraphValues(3);
  const int64_t before = f.doc.SamplingCount();
  f.doc.BeginLiveVariable(3);  // b: graphs 1 and 3
  ASSERT_TRUE(f.doc.LiveVariable(Fx("0.5")));
  EXPECT_EQ(f.doc.SamplingCount(), before + 2);
  // The same store at the same address shows that the graph was left alone, not sampled again with
  // equal results.
  EXPECT_EQ(f.doc.GraphValues(2), line) << "k*x does not use b";
  EXPECT_NE(f.doc.GraphValues(1), nullptr);
  EXPECT_NE(f.doc.GraphValues(3), nullptr);
  // The addresses of resampled graphs prove nothing either way, as new samples may be written into
  // the old store. The sampling count and the traced value are tested instead.
  static_cast<void>(sine);
  static_cast<void>(twice);
  FixedDecimal x, y;
  int32_t status;
  // Sample 1 is the first one. Any sample would do, since 2*b is 1 at every x once b is 0.5.
  f.doc.GraphsTraceXY(3, 1, x, y, status);
  EXPECT_EQ(y, Fx("1"));
  // The same value again resamples nothing.
  EXPECT_FALSE(f.doc.LiveVariable(Fx("0.5")));
  EXPECT_EQ(f.doc.SamplingCount(), before + 2);
}

TEST(LiveVariable, ARunIsOneUndoStepAndMarksTheDocumentOnceItEnds) {
  Family f;
  ASSERT_FALSE(f.doc.History().CanUndo());
  f.doc.BeginLiveVariable(1);
  // Raw values count units of 0.0001, so this goes from 1.01 to 1.5 in fifty changes.
  for (int i = 1; i <= 50; ++i) f.doc.LiveVariable(FixedDecimal::FromRaw(10000 + i * 100));
  EXPECT_FALSE(f.doc.FileChanged()) << "not while the run goes on";
  EXPECT_FALSE(f.doc.History().CanUndo());
  EXPECT_TRUE(f.doc.EndLiveVariable());
  EXPECT_TRUE(f.doc.FileChanged());
  ASSERT_TRUE(f.doc.History().CanUndo());
  EXPECT_EQ(f.doc.History().UndoStep().Text, "Change Variable a");
  EXPECT_EQ(f.doc.Variables().Item(1).Value, Fx("1.5"));

  Family fresh;
  ASSERT_TRUE(f.doc.Undo());
  EXPECT_EQ(f.doc.Variables().Item(1).Value, Fx("1"));
  EXPECT_EQ(FirstDifference(f.doc, fresh.doc), std::nullopt);
  EXPECT_FALSE(f.doc.FileChanged()) << "back where it was saved";
  EXPECT_FALSE(f.doc.History().CanUndo());
  // Redo goes straight to the run's last value; the 49 before it were never recorded.
  ASSERT_TRUE(f.doc.Redo());
  EXPECT_EQ(f.doc.Variables().Item(1).Value, Fx("1.5"));

  // A run that ends where it began is no step at all.
  Family same;
  same.doc.BeginLiveVariable(1);
  same.doc.LiveVariable(Fx("3"));
  same.doc.LiveVariable(Fx("1"));
  EXPECT_FALSE(same.doc.EndLiveVariable());
  EXPECT_FALSE(same.doc.History().CanUndo());
  EXPECT_FALSE(same.doc.FileChanged());
}

TEST(LiveVariable, AnEditOrAnUndoDuringARunEndsItFirst) {
  Family f;
  f.doc.BeginLiveVariable(1);
  f.doc.LiveVariable(Fx("4"));
  // Another change: the run is recorded before it.
  ASSERT_GT(f.doc.AddVariable("c", Fx("1")), 0);
  // Index 0 means that no run is open; variables count from 1.
  EXPECT_EQ(f.doc.LiveVariableIndex(), 0);
  ASSERT_TRUE(f.doc.Undo());  // the new variable goes
  EXPECT_EQ(f.doc.Variables().Count(), 3);
  // The 4 stays because the run was recorded as its own step, beneath the one for c.
  EXPECT_EQ(f.doc.Variables().Item(1).Value, Fx("4"));
  ASSERT_TRUE(f.doc.Undo());  // then the run
  EXPECT_EQ(f.doc.Variables().Item(1).Value, Fx("1"));

  // Undo in the middle of a run takes back the run.
  Family g;
  g.doc.BeginLiveVariable(2);
  g.doc.LiveVariable(Fx("5"));
  // The open run has no step yet, so Undo has to end and record it before it can take it back.
  ASSERT_TRUE(g.doc.Undo());
  EXPECT_EQ(g.doc.Variables().Item(2).Value, Fx("2"));
  EXPECT_EQ(g.doc.LiveVariableIndex(), 0);
  EXPECT_FALSE(g.doc.LiveVariable(Fx("6"))) << "the run is over";
}

TEST(VariableSlider, ARangeIsAStepAndComesBackWithAnUndoneDelete) {
  Family f;
  const SliderRange r = Range("0", "5", "0.25");
  EXPECT_FALSE(f.doc.SetVariableSlider(1, Range("1", "0", "1"))) << "not a range a slider runs over";
  ASSERT_TRUE(f.doc.SetVariableSlider(1, r));
  EXPECT_EQ(f.doc.Variables().Item(1).Slider, r);
  EXPECT_TRUE(f.doc.FileChanged());
  EXPECT_EQ(f.doc.History().UndoStep().Text, "Change Slider a");
  EXPECT_FALSE(f.doc.SetVariableSlider(1, r)) << "the same range again";
  ASSERT_TRUE(f.doc.Undo());
  // A variable has no slider range until one is set, and undoing the first setting returns it to
  // none.
  EXPECT_FALSE(f.doc.Variables().Item(1).Slider);
  ASSERT_TRUE(f.doc.Redo());
  EXPECT_EQ(f.doc.Variables().Item(1).Slider, r);

  // The range must travel with the deleted variable, as Undo has nothing else to restore it from
  // at index 1.
  f.doc.DeleteVariable(1);
  ASSERT_TRUE(f.doc.Undo());
  EXPECT_EQ(f.doc.Variables().Item(1).Name, "a");
  EXPECT_EQ(f.doc.Variables().Item(1).Slider, r);
}
