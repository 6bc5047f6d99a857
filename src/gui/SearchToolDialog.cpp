/*
 * Builds the window shared by the tools that list result lines, and runs their searches. The
 * constructor makes the widgets, LayOut places them once the derived tool has its own rows, and
 * each run then goes through RunSearch. The search callback collects lines with AddLine in a
 * string list, and they reach the list widget only when the search has ended. Memory for them is
 * claimed in blocks from the main window's budget; claimedBytes_ records what must be given back
 * by ClearResults or the destructor.
 */
#include "SearchToolDialog.h"

#include <QBoxLayout>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QGuiApplication>
#include <QListWidget>
#include <QPushButton>
#include <new>
#include <optional>

#include "GraphSwatch.h"
#include "IntervalBoxes.h"
#include "frmDocument.h"
#include "LongRunProgress.h"
#include "MessageBoxes.h"
#include "WaitCursor.h"
#include "frmMain.h"
#include "platform/RuntimeFailure.h"
#include "tools/AnalyzeText.h"
#include "tools/ToolSettings.h"
#include "view/SampleBudget.h"

namespace curvix {
namespace {

// A refused budget claim and a failed allocation both end in this error, so the user sees one
// message for either.
RuntimeFailure OutOfMemory() { return RuntimeFailure(ErrOutOfMemory, "Out of memory"); }

}  // namespace

SearchToolDialog::SearchToolDialog(frmMain& main, ToolWindow window, const QString& runCaption,
                                   const char* runName)
    : ToolDialog(main, window), window_(window), budget_(main.SampleBudgetInUse()) {
  fraParameters = new IntervalBoxes(this);

  lstResults = new QListWidget(this);
  lstResults->setObjectName(QStringLiteral("lstResults"));
  lstResults->setSelectionMode(QAbstractItemView::ExtendedSelection);
  // Every line is short: a list of many thousands lays out at once.
  lstResults->setUniformItemSizes(true);
  // Hidden while a search fills it, the list keeps its place: nothing else in
  // the window moves.
  QSizePolicy keepPlace = lstResults->sizePolicy();
  keepPlace.setRetainSizeWhenHidden(true);
  lstResults->setSizePolicy(keepPlace);

  cmdCopy = new QPushButton(QStringLiteral("&Copy"), this);
  cmdCopy->setObjectName(QStringLiteral("cmdCopy"));
  // A push button in a dialog is auto-default unless told otherwise and would take Enter while it
  // has the focus. Switched off here and on the other side buttons, Enter stays with the run
  // button.
  cmdCopy->setAutoDefault(false);
  cmdCopySel = new QPushButton(QStringLiteral("Copy s&el"), this);
  cmdCopySel->setObjectName(QStringLiteral("cmdCopySel"));
  cmdCopySel->setAutoDefault(false);
  cmdRun = new QPushButton(runCaption, this);
  cmdRun->setObjectName(QString::fromLatin1(runName));
  cmdRun->setDefault(true);
  cmdClose = new QPushButton(QStringLiteral("Close"), this);
  cmdClose->setObjectName(QStringLiteral("cmdClose"));
  cmdClose->setAutoDefault(false);

  // The pure virtual handlers are called only at a click, when the derived object is complete, so
  // its overrides run.
  connect(cmdRun, &QPushButton::clicked, this, [this] { cmdRun_Click(); });
  connect(cmdCopy, &QPushButton::clicked, this, [this] { cmdCopy_Click(); });
  connect(cmdCopySel, &QPushButton::clicked, this, &SearchToolDialog::cmdCopySel_Click);
  // reject() ends in ToolDialog::done, which stores the window's position, so Close and Esc take
  // the same path.
  connect(cmdClose, &QPushButton::clicked, this, &QDialog::reject);
}

// Gives back what the last run still holds. The shared pointer keeps the budget alive for this
// call.
SearchToolDialog::~SearchToolDialog() { budget_->Release(claimedBytes_); }

void SearchToolDialog::LayOut(const std::vector<QBoxLayout*>& rows,
                              const std::vector<QWidget*>& topOrder) {
  auto* copyButtons = new QVBoxLayout;
  copyButtons->addWidget(cmdCopy);
  copyButtons->addWidget(cmdCopySel);
  copyButtons->addStretch(1);
  auto* results = new QHBoxLayout;
  results->addWidget(lstResults, 1);
  results->addLayout(copyButtons);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(cmdRun);
  buttons->addWidget(cmdClose);
  // Passing this installs the layout on the dialog. A widget takes only one top-level layout, so
  // LayOut is to be called once.
  auto* form = new QVBoxLayout(this);
  for (QBoxLayout* row : rows) form->addLayout(row);
  form->addWidget(fraParameters);
  form->addLayout(results, 1);
  form->addLayout(buttons);

  // The tab order follows the form from top to bottom.
  std::vector<QWidget*> order = topOrder;
  for (QWidget* w : fraParameters->TabOrder()) order.push_back(w);
  order.insert(order.end(), {lstResults, cmdCopy, cmdCopySel, cmdRun, cmdClose});
  // Links each control to the one before it: for a, b, c the calls are (a, b) and (b, c).
  for (size_t i = 1; i < order.size(); ++i) setTabOrder(order[i - 1], order[i]);

  // The stored texts as they were typed; they are checked only when used.
  fraParameters->SetTexts(LoadIntervalTexts(Main().Settings(), window_));
}

std::string SearchToolDialog::Utf8(const QString& text) { return text.toUtf8().toStdString(); }

void SearchToolDialog::ClearResults() {
  lstResults->clear();
  budget_->Release(claimedBytes_);
  // Zeroed straight after the release, or the destructor would release the same bytes again. With
  // both line counts at 0, the next AddLine starts with a new claim.
  claimedBytes_ = 0;
  claimedLines_ = 0;
  usedLines_ = 0;
}

void SearchToolDialog::UpdateCopyButtons() {
  // The line saying that nothing was found, or where a search was cancelled, counts as well, so it
  // can be copied.
  const bool any = lstResults->count() > 0;
  cmdCopy->setEnabled(any);
  cmdCopySel->setEnabled(any);
}

void SearchToolDialog::AddLine(QStringList& lines, const std::string& line) {
  if (usedLines_ == claimedLines_) {
    constexpr uint64_t bytes = uint64_t{LinesPerClaim} * BytesPerLine;
    // Throws before any counter changes or the line is added, so the counts still match the lines
    // collected so far.
    if (!budget_->Claim(bytes)) throw OutOfMemory();
    claimedBytes_ += bytes;
    claimedLines_ += LinesPerClaim;
  }
  ++usedLines_;
  lines.append(QString::fromLatin1(line));
}

void SearchToolDialog::RunSearch(const IntervalTexts& texts, const QString& progressText,
                                 const char* noneLine, QStringList& found, const Search& search,
                                 const std::function<void(bool finished)>& after) {
  // Declared outside the inner block so that the error is shown after the hourglass and the
  // progress box are gone and the list is visible again.
  std::optional<RuntimeFailure> failure;
  {
    WaitCursor wait;
    SaveIntervalTexts(Main().Settings(), window_, texts);
    // Returns the previous run's claim before the new search asks for memory.
    ClearResults();
    lstResults->hide();

    bool finished = false;
    FixedDecimal stoppedAt;
    LongRunProgress progress(this, progressText);
    try {
      finished = search(progress, &stoppedAt);
    } catch (const RuntimeFailure& f) {
      failure = f;
    } catch (const std::bad_alloc&) {
      failure = OutOfMemory();
    }
    // The lines found before an overflow or a Cancel stay. Only a search that
    // went to its end may say that there is nothing; a cancelled one says
    // where it stopped, so neither the list nor its copy passes for whole.
    lstResults->addItems(found);
    // A failure also leaves finished false, so it is ruled out here; otherwise an overflow would
    // be reported as a cancelled search.
    if (!finished && !failure) {
      lstResults->addItem(QString::fromLatin1(AnalyzeCancelledLine(stoppedAt)));
    } else if (finished && lstResults->count() == 0) {
      lstResults->addItem(QString::fromLatin1(noneLine));
    }
    // Called after a failure too, with finished false, and while the list is still hidden.
    if (after) after(finished);
    lstResults->show();
    UpdateCopyButtons();
  }
  if (failure) ShowError(*failure);
}

std::vector<std::string> SearchToolDialog::ResultLines() const {
  std::vector<std::string> lines;
  lines.reserve(static_cast<size_t>(lstResults->count()));
  for (int i = 0; i < lstResults->count(); ++i) lines.push_back(Utf8(lstResults->item(i)->text()));
  return lines;
}

void SearchToolDialog::PutOnClipboard(const std::string& text) {
  QGuiApplication::clipboard()->setText(QString::fromUtf8(text));
}

void SearchToolDialog::cmdCopySel_Click() {
  WaitCursor wait;
  std::vector<std::string> selected;
  for (int i = 0; i < lstResults->count(); ++i) {
    // Walking the rows keeps the copied lines in list order, whatever order they were selected in.
    if (lstResults->item(i)->isSelected()) selected.push_back(Utf8(lstResults->item(i)->text()));
  }
  PutOnClipboard(JoinLines(selected));
}

QComboBox* SearchToolDialog::FunctionList(QHBoxLayout*& row) {
  auto* combo = new QComboBox(this);
  combo->setObjectName(QStringLiteral("cboFunction"));
  // A long function text must not stretch the window past the screen.
  combo->setMinimumContentsLength(24);
  combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  auto* label = new QLabel(QStringLiteral("&Function:"), this);
  label->setBuddy(combo);
  // Handed back without a parent; LayOut gives it to the form through addLayout.
  row = new QHBoxLayout;
  row->addWidget(label);
  row->addWidget(combo, 1);
  // Without an active document the drop-down stays empty.
  if (const frmDocument* doc = Main().ActiveDocument(); doc != nullptr) {
    // Graphs count from 1 and drop-down entries from 0, so entry 0 stands for graph 1.
    for (int32_t i = 1; i <= doc->Model().Graphs().Count(); ++i) {
      const clsGraph& graph = doc->Model().Graphs().Item(i);
      combo->addItem(GraphSwatch(graph.Color), QString::fromLatin1(graph.Expression.Expression));
    }
  }
  return combo;
}

}  // namespace curvix
