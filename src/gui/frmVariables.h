// frmVariables: the Variables window. A modeless tool window over the main
// window that lists the active document's variables, one "name = value" line
// each, and adds, edits and deletes them through the Variable Properties
// dialog. It holds no document: it asks the main window for the active one
// whenever it acts.
#pragma once

#include "ListToolWindow.h"

namespace curvix {

class frmDocument;
class frmMain;

class frmVariables : public ListToolWindow {
  Q_OBJECT

 public:
  // Loads the window: marks it loaded in the main window, places it and fills
  // the list. It deletes itself when closed.
  explicit frmVariables(frmMain& main);
  ~frmVariables() override;

  // Written by the Variable Properties dialog: its OK changed the name or
  // the value.
  bool PropsChanged = false;

  // Rebuilds the caption and the list from the active document.
  void UpdateList();

  // The buttons' commands (also what clicking them does).
  void cmdAdd_Click() override;
  void cmdProperties_Click() override;
  void cmdDelete_Click() override;

 protected:
  void Unloaded() override;

 private:
  void UpdateButtons();

  QListWidget* const lstVariables = list_;
};

}  // namespace curvix
