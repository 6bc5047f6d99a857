#include "frmTrace.h"

#include "frmMain.h"

namespace curvix {

frmTrace::frmTrace(frmMain& main) : ToolDialog(main, ToolWindow::Trace) {
  setObjectName(QStringLiteral("frmTrace"));
  setWindowTitle(QStringLiteral("Trace"));
}

}  // namespace curvix
