// frmGraphs: the Graphs window. A modeless tool window over the main window
// that lists the active document's graphs, one line each with a check box for
// its visibility, and adds, edits and deletes graphs through the Graph
// Properties dialog. It holds no document: it asks the main window for the
// active one whenever it acts, and its lines follow that document's signals
// (a graph added, changed, deleted, sampled again), whoever made the change.
#pragma once

#include <QPointer>

#include <cstdint>

#include "ListToolWindow.h"

class QListWidgetItem;

namespace curvix {

class frmDocument;
class frmMain;

class frmGraphs : public ListToolWindow {
  Q_OBJECT

 public:
  // Loads the window: marks it loaded in the main window, places it and fills
  // the list. It deletes itself when closed.
  explicit frmGraphs(frmMain& main);
  ~frmGraphs() override;

  // Rebuilds the caption and the list from the active document.
  void UpdateList() override;
  // Rewrites the lines' texts from the active document, keeping the
  // selection: a graph was sampled, or left without samples, elsewhere.
  void UpdateLineTexts();

  // The buttons' commands (also what clicking them does).
  void cmdAdd_Click() override;
  void cmdProperties_Click() override;
  void cmdDelete_Click() override;

 private:
  void UpdateButtons();
  void lstFunctions_ItemCheck(QListWidgetItem* item);
  void FollowLines(DocumentSignals& told) override;
  void GraphAdded(int index);
  void GraphChanged(int index);
  void GraphDeleted(int index);

  QListWidget* const lstFunctions = list_;

  bool UpdatingList = false;  // check-box changes are ignored meanwhile
};

}  // namespace curvix
