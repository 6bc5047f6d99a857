/*
 * Lets the user pick a graph, searches it for extrema between the limits in the parameter boxes,
 * and lists or copies the lines found. The base class SearchToolDialog supplies the boxes, the
 * result list and the running of the search; this class adds the function list and the search
 * itself.
 */
#include "frmExtrema.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <optional>

#include "GraphSwatch.h"
#include "IntervalBoxes.h"
#include "WaitCursor.h"
#include "frmDocument.h"
#include "frmMain.h"
#include "tools/AnalyzeText.h"
#include "tools/Extrema.h"

namespace curvix {

frmExtrema::frmExtrema(frmMain& main)
    : SearchToolDialog(main, ToolWindow::Extrema, QStringLiteral("Find"), "cmdFind") {
  setObjectName(QStringLiteral("frmExtrema"));
  setWindowTitle(QStringLiteral("Extrema"));

  QHBoxLayout* function = nullptr;
  cboFunction = FunctionList(function);

  LayOut({function}, {cboFunction});

  cboFunction->setCurrentIndex(cboFunction->count() > 0 ? 0 : -1);
  // Called by hand because the signal is connected only further down; it puts the results and copy
  // buttons in their starting state.
  cboFunction_Click();
  cboFunction->setFocus();

  connect(cboFunction, &QComboBox::currentIndexChanged, this, &frmExtrema::cboFunction_Click);
}

// Another function: the lines found for the last one no longer apply.
void frmExtrema::cboFunction_Click() {
  ClearResults();
  UpdateCopyButtons();
}

void frmExtrema::cmdRun_Click() {
  frmDocument* doc = Main().ActiveDocument();
  const int item = cboFunction->currentIndex();
  // With no graphs the list index is -1, so there is nothing to search.
  if (doc == nullptr || item < 0 || item >= doc->Model().Graphs().Count()) return;

  IntervalTexts texts;
  const std::optional<IntervalCheck> check = fraParameters->CheckTexts(texts);
  if (!check) return;

  // List entries count from 0 and graphs from 1: entry 0 is Item(1).
  const clsGraph& graph = doc->Model().Graphs().Item(item + 1);
  QStringList lines;
  RunSearch(texts, QStringLiteral("Searching for extrema..."), NoExtremaLine, lines,
            [&](const RunProgress& progress, FixedDecimal* stoppedAt) {
              return FindExtrema(
                  graph.Expression, graph.MaxGap, check->Min, check->Max, check->Step,
                  [&](const Extremum& e) { AddLine(lines, ExtremumLine(e)); }, progress, stoppedAt);
            });
}

void frmExtrema::cmdCopy_Click() {
  WaitCursor wait;
  PutOnClipboard(ToolCopyText({"Function: " + Utf8(cboFunction->currentText())}, fraParameters->Texts(),
                              "Extrema:", ResultLines()));
}

}  // namespace curvix
