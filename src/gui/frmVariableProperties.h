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
#include <functional>
#include <string>

#include "vars/clsVariable.h"

class QLineEdit;
class QPushButton;

namespace curvix {

class clsVariablesCollection;
class frmMain;

class frmVariableProperties : public QDialog {
  Q_OBJECT

 public:
  // current: the variable edited (a new one: empty name, value 0);
  // variables: the document's, which a new name must not repeat; inUse: whether
  // a graph of the document uses a name (a used variable keeps its name).
  frmVariableProperties(QWidget* owner, const clsVariable& current, const clsVariablesCollection& variables,
                        std::function<bool(const std::string&)> inUse);
  ~frmVariableProperties() override;

  // Set by the caller before the dialog is shown.
  bool AddNewVariable = false;

  // After OK: the name and value chosen, and whether they differ from the
  // variable's.
  const clsVariable& Chosen() const { return chosen_; }
  bool Changed() const { return changed_; }

  // Checks and applies; the dialog closes only when every check passed.
  void cmdOK_Click();

 protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void LoadForm();

  clsVariable chosen_;
  const clsVariablesCollection& variables_;
  std::function<bool(const std::string&)> inUse_;
  bool changed_ = false;
  bool loaded_ = false;

  // 0 Name, 1 Value.
  std::array<QLineEdit*, 2> txtVariable{};
  QPushButton* cmdOK = nullptr;
  QPushButton* cmdCancel = nullptr;
};

}  // namespace curvix
