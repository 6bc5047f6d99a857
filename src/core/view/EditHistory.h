// The steps a document can undo and redo. Each step holds the properties a
// change wrote and those it replaced, never samples, so even a long history
// takes little memory; undoing a step that resampled samples again.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>

#include "number/FixedDecimal.h"
#include "view/DocumentAppearance.h"
#include "view/GraphProperties.h"
#include "vars/SliderRange.h"

namespace curvix {

struct EditStep {
  enum class Kind {
    AddGraph,        // graph Index added with After
    ChangeGraph,     // graph Index from Before to After
    ShowGraph,       // graph Index shown (Visible) or hidden; it was WasVisible
    DeleteGraph,     // graph Index, which had Before, deleted
    AddVariable,     // variable Index added as Name/Value
    ChangeVariable,  // variable Index from OldName/OldValue to Name/Value
    DeleteVariable,  // variable Index, which was OldName/OldValue, deleted
    Appearance,      // from OldAppearance to NewAppearance
    VariableSlider,  // variable Index's slider range from OldSlider to Slider
  };
  Kind What = Kind::ChangeGraph;
  int32_t Index = 0;
  // What Edit > Undo and Redo name it: "Delete Graph sin(x)" (document
  // text, Latin-1).
  std::string Text;
  GraphProperties Before;
  GraphProperties After;
  bool Visible = false;
  // A click on a box that showed the graph already is a step too: undone,
  // the graph stays as it was.
  bool WasVisible = false;
  std::string OldName;
  FixedDecimal OldValue;
  std::string Name;
  FixedDecimal Value;
  // A deleted variable's slider range comes back with it.
  std::optional<SliderRange> OldSlider;
  std::optional<SliderRange> Slider;
  DocumentAppearance OldAppearance;
  DocumentAppearance NewAppearance;
};

class EditHistory {
 public:
  // Steps kept; the oldest go first beyond this.
  static constexpr size_t DefaultLimit = 1000;

  bool CanUndo() const { return next_ > 0; }
  bool CanRedo() const { return next_ < steps_.size(); }
  // The step Undo would take back, Redo would make again; only while CanUndo
  // or CanRedo.
  const EditStep& UndoStep() const { return steps_[next_ - 1]; }
  const EditStep& RedoStep() const { return steps_[next_]; }

  // A new step: the steps that were undone are dropped.
  void Push(EditStep step);
  // Moves past a step once it was undone or redone.
  void Undone() {
    if (CanUndo()) --next_;
  }
  void Redone() {
    if (CanRedo()) ++next_;
  }

  // The document was saved (or read) here.
  void SetClean() { clean_ = static_cast<ptrdiff_t>(next_); }
  // Whether the document stands where it was saved.
  bool IsClean() const { return clean_ == static_cast<ptrdiff_t>(next_); }
  void Clear();

  size_t Count() const { return steps_.size(); }
  void SetLimit(size_t limit);
  size_t Limit() const { return limit_; }

 private:
  void Trim();
  // A deque: the oldest step goes from the front without moving the rest.
  std::deque<EditStep> steps_;
  size_t next_ = 0;  // steps before it are done
  // The position the saved file matches; -1 when no position does any more.
  ptrdiff_t clean_ = 0;
  size_t limit_ = DefaultLimit;
};

}  // namespace curvix
