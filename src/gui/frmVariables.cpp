/*
 * Shows the active document's variables as list rows and runs the Add, Properties and Delete
 * commands on them. The commands change only the document's model; the handlers connected in
 * FollowLines then bring each change back as one inserted, rewritten or removed row. UpdateList
 * rebuilds the whole list instead, when another document becomes active or when a signal's index
 * does not fit the rows. Rows count from 0 and variables from 1, so row r stands for variable r +
 * 1 throughout.
 */
#include "frmVariables.h"

#include <QCoreApplication>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <cstdint>

#include "FocusReturn.h"
#include "WaitCursor.h"
#include "frmDocument.h"
#include "frmMain.h"
#include "frmVariableProperties.h"
#include "MessageBoxes.h"
#include "vars/clsVariable.h"

namespace curvix {
namespace {

// Texts of the core are Latin-1, one byte per character.
QString LineText(const clsVariable& variable) { return QString::fromLatin1(variable.DisplayName()); }

}  // namespace

frmVariables::frmVariables(frmMain& main)
    : ListToolWindow(main, ListWindow::Variables, "frmVariables", "lstVariables") {
  setWindowTitle(QStringLiteral("Variables"));
  // Whichever document becomes active, the list shows it.
  connect(&main_, &frmMain::activeDocumentChanged, this, &frmVariables::UpdateList);
  PlaceWindow();
  UpdateList();
}

frmVariables::~frmVariables() = default;

void frmVariables::UpdateList() {
  frmDocument* document = main_.ActiveDocument();
  Follow(document);
  lstVariables->clear();
  if (document == nullptr) {
    setWindowTitle(QStringLiteral("Variables"));
  } else {
    setWindowTitle(QStringLiteral("Variables - ") + document->Caption());
    for (int i = 1; i <= document->Model().Variables().Count(); ++i) {
      lstVariables->addItem(LineText(document->Model().Variables().Item(i)));
    }
    // Clearing the list dropped the selection; the first row takes it, so Properties and Delete
    // have a target.
    if (lstVariables->count() > 0) lstVariables->setCurrentRow(0);
  }
  UpdateButtons();
}

void frmVariables::UpdateButtons() {
  const bool open = main_.ActiveDocument() != nullptr;
  // There is no limit on the number of variables.
  cmdAdd->setEnabled(open);
  cmdProperties->setEnabled(open && lstVariables->count() > 0);
  // Copies the state just given to cmdProperties, so that line has to come first.
  cmdDelete->setEnabled(cmdProperties->isEnabled());
}

void frmVariables::cmdAdd_Click() {
  const FocusReturn back(*this, lstVariables);
  // A QPointer turns null when the document is destroyed, which can happen while the dialog or the
  // pending events run.
  QPointer<frmDocument> document = main_.ActiveDocument();
  if (document == nullptr) return;
  // The choice is kept outside the block because the dialog ends with it. The dialog holds a
  // reference to the document's variables, so it must be gone before the events processed below
  // can close that document.
  clsVariable chosen;
  bool changed = false;
  {
    const clsVariable added;  // empty name, value 0; not in the document until OK
    frmVariableProperties dialog(this, added, document->Model().Variables(), InUse(document));
    dialog.AddNewVariable = true;
    if (dialog.exec() == QDialog::Accepted) {
      chosen = dialog.Chosen();
      changed = dialog.Changed();
    }
  }
  QCoreApplication::processEvents();
  if (document == nullptr || !changed) return;  // closed while events were processed, or nothing typed
  WaitCursor wait;
  // Any graph that names the variable is sampled again with its value; the
  // line follows the document's signal.
  document->Model().AddVariable(chosen.Name, chosen.Value);
}

void frmVariables::cmdProperties_Click() {
  const FocusReturn back(*this, lstVariables);
  QPointer<frmDocument> document = main_.ActiveDocument();
  const int line = SelectedLine();
  // The row is checked against the model's count, not the list's, because it is the model that is
  // read with it.
  if (document == nullptr || line < 0 || line >= document->Model().Variables().Count()) return;
  const int index = line + 1;
  clsVariable chosen;
  bool changed = false;
  {
    frmVariableProperties dialog(this, document->Model().Variables().Item(index), document->Model().Variables(),
                                 InUse(document));
    dialog.AddNewVariable = false;
    if (dialog.exec() == QDialog::Accepted) {
      chosen = dialog.Chosen();
      changed = dialog.Changed();
    }
  }
  QCoreApplication::processEvents();
  // The count is tested again: variables may have gone while events ran, and index was taken
  // before the dialog opened.
  if (document == nullptr || index > document->Model().Variables().Count() || !changed) return;
  WaitCursor wait;
  document->Model().ChangeVariable(index, chosen.Name, chosen.Value);
}

void frmVariables::cmdDelete_Click() {
  const FocusReturn back(*this, lstVariables);
  frmDocument* document = main_.ActiveDocument();
  const int line = SelectedLine();
  if (document == nullptr || line < 0 || line >= document->Model().Variables().Count()) return;
  // The protection holds whatever the confirmation option says.
  if (document->Model().IsVariableInUse(document->Model().Variables().Item(line + 1).Name)) {
    MsgBox("Can't delete variable. Variable is in use.", MsgButtons::OKOnly, MsgIcon::Exclamation);
    return;
  }
  // With the option off, the && stops before the message box and the variable is deleted without a
  // question.
  if (main_.Options().ConfirmDelete &&
      MsgBox("Are you sure you want to delete this variable?", MsgButtons::YesNo, MsgIcon::Question) == MsgResult::No) {
    return;
  }
  WaitCursor wait;
  // No graph used the variable: nothing to resample or redraw.
  document->Model().DeleteVariable(line + 1);
}

// The returned function holds its own copy of the QPointer, so a call after the document is gone
// answers false instead of reaching a dead object.
std::function<bool(const std::string&)> frmVariables::InUse(const QPointer<frmDocument>& document) {
  return [document](const std::string& name) {
    return document != nullptr && document->Model().IsVariableInUse(name);
  };
}

void frmVariables::FollowLines(DocumentSignals& told) {
  DocumentSignals* s = &told;
  connect(s, &DocumentSignals::variableAdded, this, [this](int index, bool) {
    // With 3 rows, indexes 1 to 4 fit and 4 appends; anything else means list and model have
    // drifted apart, so all rows are rebuilt.
    if (!followed_ || index < 1 || index > lstVariables->count() + 1) return UpdateList();
    lstVariables->insertItem(index - 1, LineText(followed_->Model().Variables().Item(index)));
    lstVariables->setCurrentRow(index - 1);
    UpdateButtons();
  });
  connect(s, &DocumentSignals::variableChanged, this, [this](int index, bool) {
    // item() gives null for a row outside the list, and such a change is then ignored.
    QListWidgetItem* item = lstVariables->item(index - 1);
    if (!followed_ || item == nullptr || index > followed_->Model().Variables().Count()) return;
    item->setText(LineText(followed_->Model().Variables().Item(index)));
  });
  connect(s, &DocumentSignals::variableDeleted, this, [this](int index) {
    const int line = index - 1;
    if (line < 0 || line >= lstVariables->count()) return UpdateList();
    // takeItem hands the item over to the caller, so it must be deleted here.
    delete lstVariables->takeItem(line);
    // The row that moved up into the gap is selected, or the new last one: deleting row 2 of 3
    // selects row 1, and deleting the only row gives -1, no selection.
    lstVariables->setCurrentRow(line < lstVariables->count() ? line : line - 1);
    UpdateButtons();
  });
}

}  // namespace curvix
