// frmIntersections: the Intersections tool window (modal). Lists where two
// functions meet on [Min, Max]. Each of the two is a graph of the active
// document chosen from its list, or a function typed into the box, compiled
// against the document's variables (a text typed exactly as a graph's
// function is that graph). A pole or a jump of either function is no meeting
// point: a change of sign of their difference by gap or more is passed over,
// gap being the smaller of the two functions' Max gaps, a typed function's
// that of a new graph. Boxes, checks, messages, Copy and Copy sel are
// Analyze's; the boxes' texts are kept in section "Intersections" each time a
// search runs.
#pragma once

#include <cstdint>

#include "SearchToolDialog.h"
#include "expr/clsExpression.h"

class QComboBox;

namespace curvix {

class frmDocument;

class frmIntersections : public SearchToolDialog {
  Q_OBJECT

 public:
  explicit frmIntersections(frmMain& main);
  ~frmIntersections() override;

 private:
  void cmdRun_Click() override;
  void cmdCopy_Click() override;
  // Typing in a box makes its text typed text again, not a list choice.
  void cboFunction_TextEdited(int i);
  // The function of box i and its gap: the graph chosen, or the typed text
  // compiled into typed_[i]. Null when the text was refused: the warning was
  // shown and the box has the focus, the fault selected.
  const clsExpression* ReadFunction(int i, const frmDocument& doc, int32_t& gap);

  QComboBox* cboFunction[2] = {};
  clsExpression typed_[2];
};

}  // namespace curvix
