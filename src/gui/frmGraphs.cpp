/*
 * Keeps one list line per graph of the active document and turns the user's clicks into changes of
 * its model. The list counts lines from 0 and the model counts graphs from 1, so each handler
 * converts between the two. The commands do not touch the lines: they change the model, directly
 * or through the Apply they give the dialog, and the signals connected in FollowLines bring the
 * change back to the list. UpdateList rebuilds the lines, also when a signal's index does not fit
 * them. UpdatingList marks the program's own edits of lines, so that they are not taken for clicks
 * on a check box.
 */
#include "frmGraphs.h"

#include <QCoreApplication>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>

#include "GraphSwatch.h"
#include "FocusReturn.h"
#include "WaitCursor.h"
#include "frmDocument.h"
#include "frmGraphProperties.h"
#include "view/GraphPalette.h"
#include "view/GraphProperties.h"
#include "frmMain.h"
#include "MessageBoxes.h"

namespace curvix {
namespace {

// Texts of the core are Latin-1, one byte per character. A graph without
// samples is marked.
QString LineText(const frmDocument& document, int32_t index) {
  return QString::fromLatin1(document.Model().GraphsListName(index));
}

// A list line for graph index: its name, checked while it is visible.
QListWidgetItem* NewLine(const frmDocument& document, int32_t index) {
  // Made without a parent list, so setting the flags and the check state raises no itemChanged.
  // The list owns the item once the caller has inserted it.
  auto* item = new QListWidgetItem(GraphSwatch(document.Model().Graphs().Item(index).Color),
                                   LineText(document, index));
  item->setFlags(Qt::ItemIsUserCheckable | Qt::ItemIsEnabled | Qt::ItemIsSelectable);
  item->setCheckState(document.Model().Graphs().Item(index).Visible ? Qt::Checked : Qt::Unchecked);
  return item;
}

}  // namespace

frmGraphs::frmGraphs(frmMain& main)
    : ListToolWindow(main, ListWindow::Graphs, "frmGraphs", "lstFunctions") {
  setWindowTitle(QStringLiteral("Graphs"));
  // itemChanged comes for a new text or icon as well as for a check mark, which is why code that
  // rewrites a line raises UpdatingList first.
  connect(lstFunctions, &QListWidget::itemChanged, this, &frmGraphs::lstFunctions_ItemCheck);
  // Whichever document becomes active, the list shows it.
  connect(&main_, &frmMain::activeDocumentChanged, this, &frmGraphs::UpdateList);
  PlaceWindow();
  // The signal tells only of later changes, so the document that is already active is listed here.
  UpdateList();
}

frmGraphs::~frmGraphs() = default;

void frmGraphs::FollowLines(DocumentSignals& told) {
  DocumentSignals* s = &told;
  connect(s, &DocumentSignals::graphAdded, this, &frmGraphs::GraphAdded);
  // The signal's second argument is dropped: the line is rewritten in the same way whatever it
  // says.
  connect(s, &DocumentSignals::graphChanged, this, [this](int index, bool) { GraphChanged(index); });
  connect(s, &DocumentSignals::graphDeleted, this, &frmGraphs::GraphDeleted);
  connect(s, &DocumentSignals::samplesChanged, this, &frmGraphs::UpdateLineTexts);
  const auto resampled = [this](int, bool any) {
    // A graph may have been left without samples, or sampled again.
    if (any) UpdateLineTexts();
  };
  connect(s, &DocumentSignals::variableAdded, this, resampled);
  connect(s, &DocumentSignals::variableChanged, this, resampled);
}

void frmGraphs::UpdateList() {
  frmDocument* document = main_.ActiveDocument();
  Follow(document);
  lstFunctions->clear();
  if (document == nullptr) {
    setWindowTitle(QStringLiteral("Graphs"));
  } else {
    setWindowTitle(QStringLiteral("Graphs - ") + document->Caption());
    UpdatingList = true;
    for (int32_t i = 1; i <= document->Model().Graphs().Count(); ++i) {
      lstFunctions->addItem(NewLine(*document, i));
    }
    UpdatingList = false;
    // Clearing the list lost the selection, so a rebuild starts again on the first line.
    if (lstFunctions->count() > 0) lstFunctions->setCurrentRow(0);
  }
  UpdateButtons();
}

void frmGraphs::UpdateLineTexts() {
  frmDocument* document = main_.ActiveDocument();
  if (document == nullptr) return;
  UpdatingList = true;
  for (int32_t i = 1; i <= document->Model().Graphs().Count() && i <= lstFunctions->count(); ++i) {
    lstFunctions->item(i - 1)->setText(LineText(*document, i));
  }
  UpdatingList = false;
}

void frmGraphs::GraphAdded(int index) {
  // An index one past the last line appends: with 3 lines, 4 is accepted and 5 forces a rebuild.
  if (!followed_ || index < 1 || index > lstFunctions->count() + 1) return UpdateList();
  UpdatingList = true;
  lstFunctions->insertItem(index - 1, NewLine(*followed_, index));
  UpdatingList = false;
  lstFunctions->setCurrentRow(index - 1);
  UpdateButtons();
}

void frmGraphs::GraphChanged(int index) {
  if (!followed_) return;
  // item() gives null for a row outside the list, so an index of 0 or one too high ends at the
  // next test.
  QListWidgetItem* item = lstFunctions->item(index - 1);
  if (item == nullptr || index > followed_->Model().Graphs().Count()) return;
  // Without the flag, setText would run the check-box handler while the line still has its old
  // check mark, and that old state would be written back to the model.
  UpdatingList = true;
  item->setText(LineText(*followed_, index));
  item->setIcon(GraphSwatch(followed_->Model().Graphs().Item(index).Color));
  item->setCheckState(followed_->Model().Graphs().Item(index).Visible ? Qt::Checked : Qt::Unchecked);
  UpdatingList = false;
}

void frmGraphs::GraphDeleted(int index) {
  const int line = index - 1;
  if (line < 0 || line >= lstFunctions->count()) return UpdateList();
  // takeItem hands the item over to the caller, so it has to be deleted here.
  delete lstFunctions->takeItem(line);
  // The selection stays on the same row, now the next graph, or moves up when the last line went:
  // deleting row 2 of 3 selects row 1. Deleting the only line gives -1, no selection.
  lstFunctions->setCurrentRow(line < lstFunctions->count() ? line : line - 1);
  UpdateButtons();
}

// Counts the lines of the list, not the model's graphs, so it has to run after a line was inserted
// or removed.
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

void frmGraphs::cmdAdd_Click() {
  const FocusReturn back(*this, lstFunctions);
  // The dialog runs its own event loop, in which the document can be closed. The QPointer, copied
  // into Apply, then turns null.
  QPointer<frmDocument> document = main_.ActiveDocument();
  if (document == nullptr || document->Model().Graphs().Count() >= DocumentModel::MaxGraphs) return;
  {
    GraphProperties fresh = DocumentModel::NewGraphProperties();
    if (main_.Options().DistinctColors) fresh.Color = DistinctGraphColor(document->Model().Graphs());
    frmGraphProperties dialog(this, main_, fresh, document->Model().Variables());
    dialog.AddNewGraph = true;
    // OK adds, samples and redraws before the dialog closes; the line
    // follows the document's signal.
    dialog.Apply = [document](const GraphProperties& values) {
      if (document == nullptr) return true;  // closed meanwhile: nothing to add to
      WaitCursor wait;
      return document->Model().AddGraph(values);
    };
    dialog.exec();
  }
  // The inner block has already destroyed the dialog when the waiting events are handled.
  QCoreApplication::processEvents();
}

void frmGraphs::cmdProperties_Click() {
  const FocusReturn back(*this, lstFunctions);
  QPointer<frmDocument> document = main_.ActiveDocument();
  const int line = SelectedLine();
  if (document == nullptr || line < 0 || line >= document->Model().Graphs().Count()) return;
  const int32_t index = line + 1;
  {
    frmGraphProperties dialog(this, main_, ReadGraphProperties(document->Model().Graphs().Item(index)),
                              document->Model().Variables());
    // A graph without samples is sampled on OK, also when nothing changed;
    // its line loses its mark through the document's signal.
    dialog.Apply = [document, index](const GraphProperties& values) {
      // Tested again on OK, since the graphs may have become fewer while the dialog was open.
      // Returning true lets it close with nothing changed.
      if (document == nullptr || index > document->Model().Graphs().Count()) return true;
      WaitCursor wait;
      return document->Model().ChangeGraph(index, values);
    };
    dialog.exec();
  }
  QCoreApplication::processEvents();
}

void frmGraphs::cmdDelete_Click() {
  const FocusReturn back(*this, lstFunctions);
  frmDocument* document = main_.ActiveDocument();
  const int line = SelectedLine();
  if (document == nullptr || line < 0 || line >= document->Model().Graphs().Count()) return;
  if (main_.Options().ConfirmDelete &&
      MsgBox("Are you sure you want to delete this graph?", MsgButtons::YesNo, MsgIcon::Question) == MsgResult::No) {
    return;
  }
  WaitCursor wait;
  document->Model().DeleteGraph(line + 1);
  // The deleted graph's samples gave their memory back: graphs that were
  // refused for want of it are tried again.
  main_.SampleWaitingGraphs();
}

void frmGraphs::lstFunctions_ItemCheck(QListWidgetItem* item) {
  if (UpdatingList || lstFunctions->count() == 0) return;
  QCoreApplication::processEvents();
  frmDocument* document = main_.ActiveDocument();
  const int line = lstFunctions->row(item);
  if (document == nullptr || line < 0 || line >= document->Model().Graphs().Count()) return;
  document->Model().SetGraphVisible(line + 1, item->checkState() == Qt::Checked);
}

}  // namespace curvix
