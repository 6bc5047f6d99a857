// frmExtrema: the Extrema tool window (modal). Lists the local maxima and
// minima of one graph of the active document inside [Min, Max] and copies
// them, with or without the parameters, to the clipboard as text; built as
// Analyze is, with the same boxes, checks and messages. The boxes' texts are
// kept in section "Extrema" each time a search runs.
#pragma once

#include "SearchToolDialog.h"

class QComboBox;

namespace curvix {

class frmExtrema : public SearchToolDialog {
  Q_OBJECT

 public:
  explicit frmExtrema(frmMain& main);

 private:
  void cboFunction_Click();
  void cmdRun_Click() override;
  void cmdCopy_Click() override;

  QComboBox* cboFunction = nullptr;
};

}  // namespace curvix
