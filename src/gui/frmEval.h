// frmEval: the Evaluate tool window (modal). y = f(x) at one x, for a function
// typed into the combo or for one of the active document's graphs chosen from
// its list. The command itself is EvaluateTool's; the window reads its boxes,
// runs it, and shows what it says. "Function" and "X" come from the settings
// store at opening and go back after every evaluation that gave a Y.
#pragma once

#include <memory>

#include "ToolDialog.h"

class QComboBox;
class QLineEdit;
class QPushButton;

namespace curvix {

class EvaluateTool;

class frmEval : public ToolDialog {
  Q_OBJECT

 public:
  explicit frmEval(frmMain& main);
  ~frmEval() override;

  QComboBox* cboFunction = nullptr;
  QLineEdit* txtEval[2] = {};  // x, then the result
  QPushButton* cmdEval = nullptr;
  QPushButton* cmdClose = nullptr;

  // The command's state for this opening (how often typed text was compiled).
  const EvaluateTool& Tool() const { return *tool_; }

 private:
  void LoadForm();
  void cmdEval_Click();
  void cboFunction_Activated(int index);
  // Typing in the combo's text makes it typed text again, not a list choice.
  void cboFunction_TextEdited();
  // The combo's list index back to none, its text and caret kept.
  void ClearListChoice();

  std::unique_ptr<EvaluateTool> tool_;
  // Set while the combo's text reports its editing finished (Enter, or the
  // focus leaving): the combo then selects an entry equal to the text on its
  // own, which is not the user's choice of it.
  bool textFinishing_ = false;
};

}  // namespace curvix
