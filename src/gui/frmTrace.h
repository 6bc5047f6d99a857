// frmTrace: the Trace tool window (modal).
#pragma once

#include "ToolDialog.h"

namespace curvix {

class frmTrace : public ToolDialog {
  Q_OBJECT

 public:
  explicit frmTrace(frmMain& main);
};

}  // namespace curvix
