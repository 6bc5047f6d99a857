// frmVariables: the Variables window. A modeless tool window over the main
// window that lists the active document's variables, one "name = value" line
// each, and adds, edits and deletes them through the Variable Properties
// dialog. It holds no document: it asks the main window for the active one
// whenever it acts, and its lines follow that document's signals.
#pragma once

#include <QPointer>
#include <functional>
#include <string>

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

  // Rebuilds the caption and the list from the active document.
  void UpdateList() override;

  // The buttons' commands (also what clicking them does).
  void cmdAdd_Click() override;
  void cmdProperties_Click() override;
  void cmdDelete_Click() override;

 private:
  void UpdateButtons();
  void FollowLines(DocumentSignals& told) override;
  // Whether a graph of the document uses a name.
  static std::function<bool(const std::string&)> InUse(const QPointer<frmDocument>& document);

  QListWidget* const lstVariables = list_;
};

}  // namespace curvix
