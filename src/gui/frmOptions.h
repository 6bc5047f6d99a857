// frmOptions: the three preferences, and the graphs' look, copied back into
// the options on OK.
#pragma once

#include <QDialog>

#include "app/AppSettings.h"

class QCheckBox;

namespace curvix {

class frmOptions : public QDialog {
  Q_OBJECT

 public:
  frmOptions(AppOptions& options, QWidget* owner);

  QCheckBox* chkAutoMaximize = nullptr;
  QCheckBox* chkSaveDialogsPos = nullptr;
  QCheckBox* chkConfirmDelete = nullptr;
  QCheckBox* chkDistinctColors = nullptr;
  QCheckBox* chkSmoothCurves = nullptr;
  QCheckBox* chkBreakAtPoles = nullptr;

 private:
  AppOptions& options_;
};

}  // namespace curvix
