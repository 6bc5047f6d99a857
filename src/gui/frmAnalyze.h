// frmAnalyze: the Analyze tool window (modal).
#pragma once

#include "ToolDialog.h"

namespace curvix {

class frmAnalyze : public ToolDialog {
  Q_OBJECT

 public:
  explicit frmAnalyze(frmMain& main);
};

}  // namespace curvix
