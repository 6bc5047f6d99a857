// frmIntegrate: the Integrate tool window (modal). The definite integral of
// one graph of the active document over [Min, Max] by the trapezoidal rule,
// or of its absolute value (the area between the curve and the x axis). The
// boxes' texts and the check box are kept in section "Integrate" each time
// an integration runs.
#pragma once

#include "ToolDialog.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

namespace curvix {

class IntervalBoxes;

class frmIntegrate : public ToolDialog {
  Q_OBJECT

 public:
  explicit frmIntegrate(frmMain& main);

 private:
  void cboFunction_Click();
  void cmdIntegrate_Click();

  QComboBox* cboFunction = nullptr;
  IntervalBoxes* fraParameters = nullptr;
  QCheckBox* chkAbsValue = nullptr;
  QLineEdit* txtResult = nullptr;
  QPushButton* cmdIntegrate = nullptr;
  QPushButton* cmdClose = nullptr;
};

}  // namespace curvix
