// frmGraphs: the Graphs window. A modeless tool window over the main window
// that lists the active document's graphs, one line each with a check box for
// its visibility, and adds, edits and deletes graphs through the Graph
// Properties dialog. It holds no document: it asks the main window for the
// active one whenever it acts.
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

  // Written by the Graph Properties dialog after OK, read after it closes.
  bool PropsChanged = false;
  bool NeedsBuild = false;
  bool NeedsEval = false;
  bool NeedsRedraw = false;

  // Rebuilds the caption and the list from the active document.
  void UpdateList();
  // Rewrites the lines' texts from the active document, keeping the
  // selection: a graph was sampled, or left without samples, elsewhere.
  void UpdateLineTexts();

  // Whether the graph handed to the dialog holds no samples: OK samples it
  // then, also when nothing was changed.
  bool EditedGraphUnsampled() const;

  // Called by the Graph Properties dialog once OK has written its changes and
  // set the flags, while the dialog is still open: compiles, resamples and
  // redraws what the flags ask for (a graph without samples is sampled
  // whatever they say) and marks the document changed when PropsChanged. False when
  // the sampling was abandoned (Cancel in its progress or in the "Out of
  // memory" box): nothing was redrawn or marked, and the dialog puts the graph
  // back and stays open.
  bool ApplyGraphChanges();

  // The buttons' commands (also what clicking them does).
  void cmdAdd_Click() override;
  void cmdProperties_Click() override;
  void cmdDelete_Click() override;

 protected:
  void Unloaded() override;

 private:
  void UpdateButtons();
  // Runs the dialog on graph CurrentIndex of the document; PropsChanged and
  // the other flags tell what it changed.
  void ShowGraphProperties(frmDocument& document, bool addNewGraph);
  void lstFunctions_ItemCheck(QListWidgetItem* item);

  QListWidget* const lstFunctions = list_;

  QPointer<frmDocument> editedDocument_;  // the document of the open dialog
  int32_t CurrentIndex = 0;   // 1-based graph handed to the dialog
  bool UpdatingList = false;  // check-box changes are ignored meanwhile
};

}  // namespace curvix
