#include "frmEval.h"

#include "frmMain.h"

namespace curvix {

frmEval::frmEval(frmMain& main) : ToolDialog(main, ToolWindow::Evaluate) {
  setObjectName(QStringLiteral("frmEval"));
  setWindowTitle(QStringLiteral("Evaluate"));
}

}  // namespace curvix
