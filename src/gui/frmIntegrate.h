// frmIntegrate: the Integrate tool window (modal).
#pragma once

#include "ToolDialog.h"

namespace curvix {

class frmIntegrate : public ToolDialog {
  Q_OBJECT

 public:
  explicit frmIntegrate(frmMain& main);
};

}  // namespace curvix
