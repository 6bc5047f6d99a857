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
  main_.IsVariablesWindowLoaded = true;
  PlaceWindow();
  UpdateList();
}

frmVariables::~frmVariables() = default;

void frmVariables::Unloaded() { main_.IsVariablesWindowLoaded = false; }

void frmVariables::UpdateList() {
  frmDocument* document = main_.ActiveDocument();
  lstVariables->clear();
  if (document == nullptr) {
    setWindowTitle(QStringLiteral("Variables"));
  } else {
    setWindowTitle(QStringLiteral("Variables - ") + document->Caption());
    for (int i = 1; i <= document->Variables.Count(); ++i) {
      lstVariables->addItem(LineText(document->Variables.Item(i)));
    }
    if (lstVariables->count() > 0) lstVariables->setCurrentRow(0);
  }
  UpdateButtons();
}

void frmVariables::UpdateButtons() {
  const bool open = main_.ActiveDocument() != nullptr;
  // There is no limit on the number of variables.
  cmdAdd->setEnabled(open);
  cmdProperties->setEnabled(open && lstVariables->count() > 0);
  cmdDelete->setEnabled(cmdProperties->isEnabled());
}

void frmVariables::cmdAdd_Click() {
  const FocusReturn back(*this, lstVariables);
  QPointer<frmDocument> document = main_.ActiveDocument();
  if (document == nullptr) return;
  clsVariable added;  // empty name, value 0; not in the document until OK
  {
    frmVariableProperties dialog(*this, main_);
    dialog.CurrentVariable = &added;
    dialog.VariablesCollection = &document->Variables;
    dialog.AddNewVariable = true;
    PropsChanged = false;
    dialog.exec();
  }
  QCoreApplication::processEvents();
  if (document == nullptr) return;  // closed while events were processed
  WaitCursor wait;
  if (!PropsChanged) return;
  const clsVariable& v = document->Variables.Add(added.Name, added.Value);
  lstVariables->addItem(LineText(v));
  lstVariables->setCurrentRow(lstVariables->count() - 1);
  // Any graph that names the variable is sampled again with its value.
  document->VariableChanged(document->Variables.Count());
  document->FileChanged = true;
  UpdateButtons();
}

void frmVariables::cmdProperties_Click() {
  const FocusReturn back(*this, lstVariables);
  QPointer<frmDocument> document = main_.ActiveDocument();
  const int line = SelectedLine();
  if (document == nullptr || line < 0 || line >= document->Variables.Count()) return;
  const int index = line + 1;
  {
    frmVariableProperties dialog(*this, main_);
    dialog.CurrentVariable = &document->Variables.Item(index);
    dialog.VariablesCollection = &document->Variables;
    dialog.AddNewVariable = false;
    PropsChanged = false;
    dialog.exec();
  }
  QCoreApplication::processEvents();
  if (document == nullptr || index > document->Variables.Count()) return;
  WaitCursor wait;
  if (!PropsChanged) return;
  if (QListWidgetItem* item = lstVariables->item(line)) {
    item->setText(LineText(document->Variables.Item(index)));
  }
  document->VariableChanged(index);
  document->FileChanged = true;
}

void frmVariables::cmdDelete_Click() {
  const FocusReturn back(*this, lstVariables);
  frmDocument* document = main_.ActiveDocument();
  const int line = SelectedLine();
  if (document == nullptr || line < 0 || line >= document->Variables.Count()) return;
  // The protection holds whatever the confirmation option says.
  if (document->IsVariableInUse(document->Variables.Item(line + 1).Name)) {
    MsgBox("Can't delete variable. Variable is in use.", MsgButtons::OKOnly, MsgIcon::Exclamation);
    return;
  }
  if (main_.Options().ConfirmDelete &&
      MsgBox("Are you sure you want to delete this variable?", MsgButtons::YesNo, MsgIcon::Question) == MsgResult::No) {
    return;
  }
  WaitCursor wait;
  document->Variables.Remove(line + 1);
  delete lstVariables->takeItem(line);
  lstVariables->setCurrentRow(line < lstVariables->count() ? line : line - 1);
  // No graph used the variable: nothing to resample or redraw.
  document->FileChanged = true;
  UpdateButtons();
}

}  // namespace curvix
