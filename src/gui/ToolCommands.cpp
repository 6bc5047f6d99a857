// The Tools menu's tools. Each runs modally over the active document;
// the main window takes the focus back when it closes.
#include "frmAnalyze.h"
#include "frmDocument.h"
#include "frmEval.h"
#include "frmExtrema.h"
#include "frmIntegrate.h"
#include "frmIntersections.h"
#include "frmMain.h"
#include "frmTrace.h"

namespace curvix {

void frmMain::ShowEvaluate() {
  frmEval tool(*this);
  tool.exec();
}

// The menu keeps these off without a graph; a shortcut or a script may still
// call them, so they check again.
void frmMain::ShowTrace() {
  if (!graphCmdsOn_) return;
  frmTrace tool(*this);
  tool.exec();
}

void frmMain::ShowAnalyze() {
  if (!graphCmdsOn_) return;
  frmAnalyze tool(*this);
  tool.exec();
}

void frmMain::ShowExtrema() {
  if (!graphCmdsOn_) return;
  frmExtrema tool(*this);
  tool.exec();
}

void frmMain::ShowIntersections() {
  if (!graphCmdsOn_) return;
  frmIntersections tool(*this);
  tool.exec();
}

void frmMain::ShowIntegrate() {
  if (!graphCmdsOn_) return;
  frmIntegrate tool(*this);
  tool.exec();
}

}  // namespace curvix
