#include "frmIntegrate.h"

#include "frmMain.h"

namespace curvix {

frmIntegrate::frmIntegrate(frmMain& main) : ToolDialog(main, ToolWindow::Integrate) {
  setObjectName(QStringLiteral("frmIntegrate"));
  setWindowTitle(QStringLiteral("Integrate"));
}

}  // namespace curvix
