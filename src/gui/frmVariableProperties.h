// frmVariableProperties: the Variable Properties dialog. Edits the name and
// value of one variable of the active document (or of a new one, not yet in
// the document), checks the input in a fixed order on OK, writes only what
// changed and reports through the Variables window's PropsChanged.
//
// Opened modally by the Variables window, which sets CurrentVariable,
// VariablesCollection and AddNewVariable first; the boxes are filled when the
// dialog is shown.
#pragma once

#include <QDialog>

#include <array>

class QLineEdit;
class QPushButton;

namespace curvix {

class clsVariable;
class clsVariablesCollection;
class frmMain;
class frmVariables;

class frmVariableProperties : public QDialog {
  Q_OBJECT

 public:
  // owner: the Variables window, which receives PropsChanged.
  frmVariableProperties(frmVariables& owner, frmMain& main);
  ~frmVariableProperties() override;

  // Set by the caller before the dialog is shown.
  clsVariable* CurrentVariable = nullptr;
  clsVariablesCollection* VariablesCollection = nullptr;
  bool AddNewVariable = false;

  // Checks and applies; the dialog closes only when every check passed.
  void cmdOK_Click();

 protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void LoadForm();

  frmVariables& owner_;
  frmMain& main_;
  bool loaded_ = false;

  // 0 Name, 1 Value.
  std::array<QLineEdit*, 2> txtVariable{};
  QPushButton* cmdOK = nullptr;
  QPushButton* cmdCancel = nullptr;
};

}  // namespace curvix
