/*
 * Builds a form listing the active document's graphs beside the interval boxes, and integrates the
 * chosen graph when the button is pressed. The constructor restores the stored settings and fills
 * the list in the document's graph order, which the click handler relies on to turn a list row
 * back into a graph. A run checks the boxes, stores the inputs, integrates under a progress
 * display and writes the outcome as text into the read-only result box.
 */
#include "frmIntegrate.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <new>
#include <optional>
#include <vector>

#include "GraphSwatch.h"
#include "IntervalBoxes.h"
#include "LongRunProgress.h"
#include "WaitCursor.h"
#include "frmDocument.h"
#include "frmMain.h"
#include "MessageBoxes.h"
#include "platform/RuntimeFailure.h"
#include "tools/Integration.h"
#include "tools/ToolSettings.h"

namespace curvix {

frmIntegrate::frmIntegrate(frmMain& main) : ToolDialog(main, ToolWindow::Integrate) {
  setObjectName(QStringLiteral("frmIntegrate"));
  setWindowTitle(QStringLiteral("Integrate"));

  cboFunction = new QComboBox(this);
  cboFunction->setObjectName(QStringLiteral("cboFunction"));
  // A long function text must not stretch the window past the screen.
  cboFunction->setMinimumContentsLength(24);
  cboFunction->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  auto* lblFunction = new QLabel(QStringLiteral("&Function:"), this);
  // The buddy makes Alt+F move the focus to the list, since a label cannot take it.
  lblFunction->setBuddy(cboFunction);

  fraParameters = new IntervalBoxes(this);
  chkAbsValue = new QCheckBox(QStringLiteral("By &absolute value (square)"), fraParameters);
  chkAbsValue->setObjectName(QStringLiteral("chkAbsValue"));
  fraParameters->AddRow(chkAbsValue);

  txtResult = new QLineEdit(this);
  txtResult->setObjectName(QStringLiteral("txtResult"));
  txtResult->setReadOnly(true);
  ShowButtonFace(txtResult, true);
  SelectAllOnFocus(txtResult);
  auto* lblResult = new QLabel(QStringLiteral("&Result:"), this);
  lblResult->setBuddy(txtResult);

  cmdIntegrate = new QPushButton(QStringLiteral("Integrate"), this);
  cmdIntegrate->setObjectName(QStringLiteral("cmdIntegrate"));
  cmdIntegrate->setDefault(true);
  cmdClose = new QPushButton(QStringLiteral("Close"), this);
  cmdClose->setObjectName(QStringLiteral("cmdClose"));
  // Without auto-default, Enter still runs Integrate while the focus is on Close.
  cmdClose->setAutoDefault(false);

  auto* function = new QHBoxLayout;
  function->addWidget(lblFunction);
  function->addWidget(cboFunction, 1);
  auto* result = new QHBoxLayout;
  result->addWidget(lblResult);
  result->addWidget(txtResult, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(cmdIntegrate);
  buttons->addWidget(cmdClose);
  auto* form = new QVBoxLayout(this);
  form->addLayout(function);
  form->addWidget(fraParameters);
  form->addLayout(result);
  form->addLayout(buttons);

  // The tab order follows the form from top to bottom.
  std::vector<QWidget*> order{cboFunction};
  for (QWidget* w : fraParameters->TabOrder()) order.push_back(w);
  order.insert(order.end(), {txtResult, cmdIntegrate, cmdClose});
  // Each call links one pair, so the chain must be built from front to back: for A, B, C it links
  // A to B, then B to C.
  for (size_t i = 1; i < order.size(); ++i) setTabOrder(order[i - 1], order[i]);

  // The stored texts as they were typed; they are checked only when used.
  fraParameters->SetTexts(LoadIntervalTexts(main.Settings(), ToolWindow::Integrate));
  chkAbsValue->setChecked(LoadByAbsValue(main.Settings()));

  if (const frmDocument* doc = main.ActiveDocument(); doc != nullptr) {
    // Graphs count from 1 and list rows from 0, so graph 1 lands in row 0.
    for (int32_t i = 1; i <= doc->Model().Graphs().Count(); ++i) {
      cboFunction->addItem(GraphSwatch(doc->Model().Graphs().Item(i).Color), QString::fromLatin1(doc->Model().Graphs().Item(i).Expression.Expression));
    }
  }
  cboFunction->setCurrentIndex(cboFunction->count() > 0 ? 0 : -1);
  // The signal is connected only further down, so filling the list does not reach this slot and it
  // is called once by hand.
  cboFunction_Click();
  cboFunction->setFocus();

  connect(cboFunction, &QComboBox::currentIndexChanged, this, &frmIntegrate::cboFunction_Click);
  connect(cmdIntegrate, &QPushButton::clicked, this, &frmIntegrate::cmdIntegrate_Click);
  connect(cmdClose, &QPushButton::clicked, this, &QDialog::reject);
}

// A result belongs to its function; editing a parameter leaves it shown.
void frmIntegrate::cboFunction_Click() { txtResult->clear(); }

void frmIntegrate::cmdIntegrate_Click() {
  frmDocument* doc = Main().ActiveDocument();
  const int item = cboFunction->currentIndex();
  // An empty list gives row -1 and stops here; with three graphs, rows 0 to 2 pass.
  if (doc == nullptr || item < 0 || item >= doc->Model().Graphs().Count()) return;

  IntervalTexts texts;
  const std::optional<IntervalCheck> check = fraParameters->CheckTexts(texts);
  if (!check) return;

  // Declared outside the block so that the error is shown after the wait cursor and the progress
  // display have been destroyed.
  std::optional<RuntimeFailure> failure;
  {
    WaitCursor wait;
    const bool absolute = chkAbsValue->isChecked();
    // Stored before the integration starts, so a cancelled or failed run keeps the inputs too.
    SaveIntervalTexts(Main().Settings(), ToolWindow::Integrate, texts);
    SaveByAbsValue(Main().Settings(), absolute);

    const clsGraph& graph = doc->Model().Graphs().Item(item + 1);
    LongRunProgress progress(this, QStringLiteral("Integrating..."));
    // Exceptions must not leave a slot and pass through Qt's event loop, so both kinds are caught
    // here and kept for later.
    try {
      const Integral integral =
          IntegrateGraph(graph.Expression, check->Min, check->Max, check->Step, absolute, progress);
      // A cancelled run has no result: the box keeps the one it showed.
      if (integral.Result != Integral::Outcome::Cancelled) {
        txtResult->setText(QString::fromLatin1(IntegralText(integral)));
      }
    } catch (const RuntimeFailure& f) {
      failure = f;
    } catch (const std::bad_alloc&) {
      // Turned into a RuntimeFailure so that running out of memory takes the same path to
      // ShowError.
      failure = RuntimeFailure(ErrOutOfMemory, "Out of memory");
    }
  }
  if (failure) ShowError(*failure);
}

}  // namespace curvix
