#include "frmAnalyze.h"

#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStringList>
#include <QVBoxLayout>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "GraphSwatch.h"
#include "IntervalBoxes.h"
#include "LongRunProgress.h"
#include "WaitCursor.h"
#include "expr/modEval.h"
#include "frmDocument.h"
#include "frmMain.h"
#include "MessageBoxes.h"
#include "platform/RuntimeFailure.h"
#include "tools/AnalyzeText.h"
#include "tools/ToolSettings.h"
#include "tools/ZeroSearch.h"
#include "view/SampleBudget.h"

namespace curvix {
namespace {

std::string ToUtf8(const QString& text) { return text.toUtf8().toStdString(); }

RuntimeFailure OutOfMemory() { return RuntimeFailure(ErrOutOfMemory, "Out of memory"); }

}  // namespace

frmAnalyze::frmAnalyze(frmMain& main)
    : ToolDialog(main, ToolWindow::Analyze), budget_(main.SampleBudgetInUse()) {
  setObjectName(QStringLiteral("frmAnalyze"));
  setWindowTitle(QStringLiteral("Analyze"));

  cboFunction = new QComboBox(this);
  cboFunction->setObjectName(QStringLiteral("cboFunction"));
  // A long function text must not stretch the window past the screen.
  cboFunction->setMinimumContentsLength(24);
  cboFunction->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  auto* lblFunction = new QLabel(QStringLiteral("&Function:"), this);
  lblFunction->setBuddy(cboFunction);

  fraParameters = new IntervalBoxes(this);

  lstResults = new QListWidget(this);
  lstResults->setObjectName(QStringLiteral("lstResults"));
  lstResults->setSelectionMode(QAbstractItemView::ExtendedSelection);
  // Every line is one number: a list of many thousands lays out at once.
  lstResults->setUniformItemSizes(true);
  // Hidden while a search fills it, the list keeps its place: nothing else in
  // the window moves.
  QSizePolicy keepPlace = lstResults->sizePolicy();
  keepPlace.setRetainSizeWhenHidden(true);
  lstResults->setSizePolicy(keepPlace);

  cmdCopy = new QPushButton(QStringLiteral("&Copy"), this);
  cmdCopy->setObjectName(QStringLiteral("cmdCopy"));
  cmdCopy->setAutoDefault(false);
  cmdCopySel = new QPushButton(QStringLiteral("Copy s&el"), this);
  cmdCopySel->setObjectName(QStringLiteral("cmdCopySel"));
  cmdCopySel->setAutoDefault(false);
  cmdAnalyze = new QPushButton(QStringLiteral("Analyze"), this);
  cmdAnalyze->setObjectName(QStringLiteral("cmdAnalyze"));
  cmdAnalyze->setDefault(true);
  cmdClose = new QPushButton(QStringLiteral("Close"), this);
  cmdClose->setObjectName(QStringLiteral("cmdClose"));
  cmdClose->setAutoDefault(false);

  auto* function = new QHBoxLayout;
  function->addWidget(lblFunction);
  function->addWidget(cboFunction, 1);
  auto* copyButtons = new QVBoxLayout;
  copyButtons->addWidget(cmdCopy);
  copyButtons->addWidget(cmdCopySel);
  copyButtons->addStretch(1);
  auto* results = new QHBoxLayout;
  results->addWidget(lstResults, 1);
  results->addLayout(copyButtons);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(cmdAnalyze);
  buttons->addWidget(cmdClose);
  auto* form = new QVBoxLayout(this);
  form->addLayout(function);
  form->addWidget(fraParameters);
  form->addLayout(results, 1);
  form->addLayout(buttons);

  // The tab order follows the form from top to bottom.
  std::vector<QWidget*> order{cboFunction};
  for (QWidget* w : fraParameters->TabOrder()) order.push_back(w);
  order.insert(order.end(), {lstResults, cmdCopy, cmdCopySel, cmdAnalyze, cmdClose});
  for (size_t i = 1; i < order.size(); ++i) setTabOrder(order[i - 1], order[i]);

  // The stored texts as they were typed; they are checked only when used.
  fraParameters->SetTexts(LoadIntervalTexts(main.Settings(), ToolWindow::Analyze));

  if (const frmDocument* doc = main.ActiveDocument(); doc != nullptr) {
    for (int32_t i = 1; i <= doc->Model().Graphs().Count(); ++i) {
      cboFunction->addItem(GraphSwatch(doc->Model().Graphs().Item(i).Color), QString::fromLatin1(doc->Model().Graphs().Item(i).Expression.Expression));
    }
  }
  cboFunction->setCurrentIndex(cboFunction->count() > 0 ? 0 : -1);
  cboFunction_Click();
  cboFunction->setFocus();

  connect(cboFunction, &QComboBox::currentIndexChanged, this, &frmAnalyze::cboFunction_Click);
  connect(cmdAnalyze, &QPushButton::clicked, this, &frmAnalyze::cmdAnalyze_Click);
  connect(cmdCopy, &QPushButton::clicked, this, &frmAnalyze::cmdCopy_Click);
  connect(cmdCopySel, &QPushButton::clicked, this, &frmAnalyze::cmdCopySel_Click);
  connect(cmdClose, &QPushButton::clicked, this, &QDialog::reject);
}

frmAnalyze::~frmAnalyze() { budget_->Release(claimedBytes_); }

// Another function: the lines found for the last one no longer apply.
void frmAnalyze::cboFunction_Click() {
  ClearResults();
  UpdateCopyButtons();
}

void frmAnalyze::ClearResults() {
  lstResults->clear();
  budget_->Release(claimedBytes_);
  claimedBytes_ = 0;
}

void frmAnalyze::UpdateCopyButtons() {
  const bool any = lstResults->count() > 0;
  cmdCopy->setEnabled(any);
  cmdCopySel->setEnabled(any);
}

void frmAnalyze::cmdAnalyze_Click() {
  frmDocument* doc = Main().ActiveDocument();
  const int item = cboFunction->currentIndex();
  if (doc == nullptr || item < 0 || item >= doc->Model().Graphs().Count()) return;

  IntervalTexts texts;
  const std::optional<IntervalCheck> check = fraParameters->CheckTexts(texts);
  if (!check) return;

  std::optional<RuntimeFailure> failure;
  {
    WaitCursor wait;
    SaveIntervalTexts(Main().Settings(), ToolWindow::Analyze, texts);
    ClearResults();
    lstResults->hide();

    const clsGraph& graph = doc->Model().Graphs().Item(item + 1);
    QStringList lines;
    bool finished = false;
    FixedDecimal stoppedAt;
    LongRunProgress progress(this, QStringLiteral("Searching for zeroes..."));
    try {
      finished = FindZeroes(
          graph.Expression, graph.MaxGap, check->Min, check->Max, check->Step,
          [&](FixedDecimal zero) {
            if (lines.size() % LinesPerClaim == 0) {
              constexpr uint64_t bytes = uint64_t{LinesPerClaim} * BytesPerLine;
              if (!budget_->Claim(bytes)) throw OutOfMemory();
              claimedBytes_ += bytes;
            }
            lines.append(QString::fromLatin1(FormatFixed(zero)));
          },
          progress, &stoppedAt);
    } catch (const RuntimeFailure& f) {
      failure = f;
    } catch (const std::bad_alloc&) {
      failure = OutOfMemory();
    }
    // The lines found before an overflow or a Cancel stay. Only a search that
    // went to its end may say that there is no zero; a cancelled one says
    // where it stopped, so neither the list nor its copy passes for whole.
    lstResults->addItems(lines);
    if (!finished && !failure) {
      lstResults->addItem(QString::fromLatin1(AnalyzeCancelledLine(stoppedAt)));
    } else if (finished && lstResults->count() == 0) {
      lstResults->addItem(QStringLiteral("No zeroes found"));
    }
    lstResults->show();
    UpdateCopyButtons();
  }
  if (failure) ShowError(*failure);
}

void frmAnalyze::cmdCopy_Click() {
  WaitCursor wait;
  std::vector<std::string> results;
  results.reserve(static_cast<size_t>(lstResults->count()));
  for (int i = 0; i < lstResults->count(); ++i) results.push_back(ToUtf8(lstResults->item(i)->text()));
  const std::string text =
      AnalyzeCopyText(ToUtf8(cboFunction->currentText()), fraParameters->Texts(), results);
  QGuiApplication::clipboard()->setText(QString::fromUtf8(text));
}

void frmAnalyze::cmdCopySel_Click() {
  WaitCursor wait;
  std::vector<std::string> selected;
  for (int i = 0; i < lstResults->count(); ++i) {
    if (lstResults->item(i)->isSelected()) selected.push_back(ToUtf8(lstResults->item(i)->text()));
  }
  QGuiApplication::clipboard()->setText(QString::fromUtf8(JoinLines(selected)));
}

}  // namespace curvix
