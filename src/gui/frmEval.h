// frmEval: the Evaluate tool window (modal).
#pragma once

#include "ToolDialog.h"

namespace curvix {

class frmEval : public ToolDialog {
  Q_OBJECT

 public:
  explicit frmEval(frmMain& main);
};

}  // namespace curvix
