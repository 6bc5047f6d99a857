#include "frmAnalyze.h"

#include "frmMain.h"

namespace curvix {

frmAnalyze::frmAnalyze(frmMain& main) : ToolDialog(main, ToolWindow::Analyze) {
  setObjectName(QStringLiteral("frmAnalyze"));
  setWindowTitle(QStringLiteral("Analyze"));
}

}  // namespace curvix
