#include "frmGraphs.h"

#include <QCoreApplication>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>

#include "FocusReturn.h"
#include "WaitCursor.h"
#include "frmDocument.h"
#include "frmGraphProperties.h"
#include "frmMain.h"
#include "MessageBoxes.h"

namespace curvix {
namespace {

// Texts of the core are Latin-1, one byte per character. A graph without
// samples is marked.
QString LineText(const frmDocument& document, int32_t index) {
  return QString::fromLatin1(document.GraphsListName(index));
}

// A list line for graph index: its name, checked while it is visible.
QListWidgetItem* NewLine(const frmDocument& document, int32_t index) {
  auto* item = new QListWidgetItem(LineText(document, index));
  item->setFlags(Qt::ItemIsUserCheckable | Qt::ItemIsEnabled | Qt::ItemIsSelectable);
  item->setCheckState(document.Graphs.Item(index).Visible ? Qt::Checked : Qt::Unchecked);
  return item;
}

}  // namespace

frmGraphs::frmGraphs(frmMain& main)
    : ListToolWindow(main, ListWindow::Graphs, "frmGraphs", "lstFunctions") {
  setWindowTitle(QStringLiteral("Graphs"));
  connect(lstFunctions, &QListWidget::itemChanged, this, &frmGraphs::lstFunctions_ItemCheck);
  main_.IsGraphsWindowLoaded = true;
  PlaceWindow();
  UpdateList();
}

frmGraphs::~frmGraphs() = default;

void frmGraphs::Unloaded() { main_.IsGraphsWindowLoaded = false; }

void frmGraphs::UpdateList() {
  frmDocument* document = main_.ActiveDocument();
  lstFunctions->clear();
  if (document == nullptr) {
    setWindowTitle(QStringLiteral("Graphs"));
  } else {
    setWindowTitle(QStringLiteral("Graphs - ") + document->Caption());
    UpdatingList = true;
    for (int32_t i = 1; i <= document->Graphs.Count(); ++i) {
      lstFunctions->addItem(NewLine(*document, i));
    }
    UpdatingList = false;
    if (lstFunctions->count() > 0) lstFunctions->setCurrentRow(0);
  }
  UpdateButtons();
}

void frmGraphs::UpdateLineTexts() {
  frmDocument* document = main_.ActiveDocument();
  if (document == nullptr) return;
  UpdatingList = true;
  for (int32_t i = 1; i <= document->Graphs.Count() && i <= lstFunctions->count(); ++i) {
    lstFunctions->item(i - 1)->setText(LineText(*document, i));
  }
  UpdatingList = false;
}

bool frmGraphs::EditedGraphUnsampled() const {
  const frmDocument* document = editedDocument_;
  return document != nullptr && CurrentIndex >= 1 && CurrentIndex <= document->Graphs.Count() &&
         !document->GraphsSampled(CurrentIndex);
}

void frmGraphs::UpdateButtons() {
  if (main_.ActiveDocument() == nullptr) {
    cmdAdd->setEnabled(false);
    cmdProperties->setEnabled(false);
    cmdDelete->setEnabled(false);
  } else {
    const int lines = lstFunctions->count();
    cmdAdd->setEnabled(lines < DocumentModel::MaxGraphs);
    cmdProperties->setEnabled(lines > 0);
    cmdDelete->setEnabled(cmdProperties->isEnabled());
  }
  main_.UpdateGraphCmds();
}

bool frmGraphs::ApplyGraphChanges() {
  frmDocument* document = editedDocument_;
  if (document == nullptr || CurrentIndex < 1 || CurrentIndex > document->Graphs.Count()) return true;
  WaitCursor wait;
  clsGraph& graph = document->Graphs.Item(CurrentIndex);
  // The dialog compiled the same text successfully already.
  if (NeedsBuild) static_cast<void>(graph.Expression.Build());
  // A graph left without samples (memory was short, or its sampling was
  // cancelled) is sampled again on OK even when nothing changed.
  const bool sample = NeedsEval || !document->GraphsSampled(CurrentIndex);
  if (sample && !document->GraphsEval(CurrentIndex)) return false;
  if (NeedsRedraw || sample) document->WindowRefresh();
  if (PropsChanged) document->FileChanged = true;
  return true;
}

void frmGraphs::ShowGraphProperties(frmDocument& document, bool addNewGraph) {
  {
    frmGraphProperties dialog(*this, main_);
    dialog.CurrentGraph = &document.Graphs.Item(CurrentIndex);
    dialog.AddNewGraph = addNewGraph;
    PropsChanged = false;
    editedDocument_ = &document;
    dialog.exec();
    editedDocument_ = nullptr;
  }
  QCoreApplication::processEvents();
}

void frmGraphs::cmdAdd_Click() {
  const FocusReturn back(*this, lstFunctions);
  QPointer<frmDocument> document = main_.ActiveDocument();
  if (document == nullptr || document->Graphs.Count() >= DocumentModel::MaxGraphs) return;
  document->GraphsAdd();
  CurrentIndex = document->Graphs.Count();
  // OK compiles, samples and redraws before the dialog closes.
  ShowGraphProperties(*document, true);
  if (document == nullptr) return;  // closed while events were processed
  WaitCursor wait;
  if (PropsChanged) {
    UpdatingList = true;
    lstFunctions->addItem(NewLine(*document, CurrentIndex));
    UpdatingList = false;
    lstFunctions->setCurrentRow(lstFunctions->count() - 1);
    UpdateButtons();
  } else {
    document->GraphsDel(CurrentIndex);
  }
}

void frmGraphs::cmdProperties_Click() {
  const FocusReturn back(*this, lstFunctions);
  QPointer<frmDocument> document = main_.ActiveDocument();
  const int line = SelectedLine();
  if (document == nullptr || line < 0 || line >= document->Graphs.Count()) return;
  CurrentIndex = line + 1;
  ShowGraphProperties(*document, false);
  if (document == nullptr || CurrentIndex > document->Graphs.Count()) return;
  WaitCursor wait;
  // Also when nothing changed: OK may have sampled a graph that had no
  // samples, and its mark goes.
  const clsGraph& graph = document->Graphs.Item(CurrentIndex);
  UpdatingList = true;
  if (QListWidgetItem* item = lstFunctions->item(line)) {
    item->setText(LineText(*document, CurrentIndex));
    item->setCheckState(graph.Visible ? Qt::Checked : Qt::Unchecked);
  }
  UpdatingList = false;
}

void frmGraphs::cmdDelete_Click() {
  const FocusReturn back(*this, lstFunctions);
  frmDocument* document = main_.ActiveDocument();
  const int line = SelectedLine();
  if (document == nullptr || line < 0 || line >= document->Graphs.Count()) return;
  if (main_.Options().ConfirmDelete &&
      MsgBox("Are you sure you want to delete this graph?", MsgButtons::YesNo, MsgIcon::Question) == MsgResult::No) {
    return;
  }
  WaitCursor wait;
  document->GraphsDel(line + 1);
  delete lstFunctions->takeItem(line);
  lstFunctions->setCurrentRow(line < lstFunctions->count() ? line : line - 1);
  document->FileChanged = true;
  document->WindowRefresh();
  UpdateButtons();
  // The deleted graph's samples gave their memory back: graphs that were
  // refused for want of it are tried again.
  main_.SampleWaitingGraphs();
}

void frmGraphs::lstFunctions_ItemCheck(QListWidgetItem* item) {
  if (UpdatingList || lstFunctions->count() == 0) return;
  QCoreApplication::processEvents();
  frmDocument* document = main_.ActiveDocument();
  const int line = lstFunctions->row(item);
  if (document == nullptr || line < 0 || line >= document->Graphs.Count()) return;
  document->Graphs.Item(line + 1).Visible = item->checkState() == Qt::Checked;
  document->FileChanged = true;
  document->WindowRefresh();
}

}  // namespace curvix
