// Undo and redo: each step is taken back or made again through the same
// operations the user's change went through, so resampling, the changed mark
// and the listeners follow as they did then.
#include "view/DocumentModel.h"

namespace curvix {
namespace {

// No new steps while one is taken back or made again, whatever happens.
struct Replaying {
  explicit Replaying(bool& flag) : flag_(flag) { flag_ = true; }
  ~Replaying() { flag_ = false; }
  Replaying(const Replaying&) = delete;
  Replaying& operator=(const Replaying&) = delete;
  bool& flag_;
};

}  // namespace

void DocumentModel::Record(EditStep step) {
  if (replaying_) return;
  // A slider's run that is still going becomes its step first, so the steps
  // stay in the order they happened.
  if (liveIndex_ != 0) EndLiveVariable();
  history_.Push(std::move(step));
  Tell([](DocumentListener& l) { l.HistoryChanged(); });
}

bool DocumentModel::Replay(const EditStep& step, bool undo) {
  using Kind = EditStep::Kind;
  switch (step.What) {
    case Kind::AddGraph:
      if (undo) {
        DeleteGraph(step.Index);
        return true;
      }
      return InsertGraph(step.Index, step.After);
    case Kind::ChangeGraph:
      return ChangeGraph(step.Index, undo ? step.Before : step.After);
    case Kind::ShowGraph:
      SetGraphVisible(step.Index, undo ? step.WasVisible : step.Visible);
      return true;
    case Kind::DeleteGraph:
      if (undo) return InsertGraph(step.Index, step.Before);
      DeleteGraph(step.Index);
      return true;
    case Kind::AddVariable:
      if (undo) {
        DeleteVariable(step.Index);
      } else {
        InsertVariable(step.Index, step.Name, step.Value);
      }
      return true;
    case Kind::ChangeVariable:
      return undo ? ChangeVariable(step.Index, step.OldName, step.OldValue)
                  : ChangeVariable(step.Index, step.Name, step.Value);
    case Kind::DeleteVariable:
      if (undo) {
        InsertVariable(step.Index, step.OldName, step.OldValue, step.OldSlider);
      } else {
        DeleteVariable(step.Index);
      }
      return true;
    case Kind::VariableSlider:
      SetVariableSlider(step.Index, undo ? step.OldSlider : step.Slider);
      return true;
    case Kind::Appearance:
      SetAppearance(undo ? step.OldAppearance : step.NewAppearance);
      return true;
  }
  return false;
}

bool DocumentModel::Undo() { return Step(true); }
bool DocumentModel::Redo() { return Step(false); }

bool DocumentModel::Step(bool undo) {
  EndLiveVariable();  // a run still going is the step to undo
  if (undo ? !history_.CanUndo() : !history_.CanRedo()) return false;
  bool done = false;
  {
    const Replaying replaying(replaying_);
    done = Replay(undo ? history_.UndoStep() : history_.RedoStep(), undo);
  }
  if (!done) return false;
  if (undo) {
    history_.Undone();
  } else {
    history_.Redone();
  }
  SetFileChanged(!history_.IsClean());
  Tell([](DocumentListener& l) { l.HistoryChanged(); });
  return true;
}

}  // namespace curvix
