// frmAnalyze: the Analyze tool window (modal). Lists the zeroes of one graph
// of the active document on [Min, Max] and copies them, with or without the
// parameters, to the clipboard as text. With "Note poles, jumps and touching
// roots" checked, a section of notes on what the search passed over follows
// the zeroes. The boxes' texts and the check box are kept in section
// "Analyze" each time a search runs.
#pragma once

#include "SearchToolDialog.h"

class QCheckBox;
class QComboBox;

namespace curvix {

class frmAnalyze : public SearchToolDialog {
  Q_OBJECT

 public:
  explicit frmAnalyze(frmMain& main);

 private:
  void cboFunction_Click();
  void cmdRun_Click() override;
  void cmdCopy_Click() override;

  QComboBox* cboFunction = nullptr;
  QCheckBox* chkNotes = nullptr;
};

}  // namespace curvix
