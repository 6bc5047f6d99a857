// frmGraphs: the Graphs window. A modeless tool window over the main window
// that lists the active document's graphs, one line each with a check box for
// its visibility, and adds, edits and deletes graphs through the Graph
// Properties dialog. It holds no document: it asks the main window for the
// active one whenever it acts.
//
// Positions and sizes are designed in twips and converted through the
// window's logical DPI (15 twips per pixel at 96 DPI).
#pragma once

#include <QPointer>
#include <QWidget>

#include <cstdint>

class QListWidget;
class QListWidgetItem;
class QPushButton;

namespace curvix {

class frmDocument;
class frmMain;

class frmGraphs : public QWidget {
  Q_OBJECT

 public:
  // The design client area, in twips.
  static constexpr int DesignWidthTwips = 5295;
  static constexpr int DesignHeightTwips = 2415;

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

  // Called by the Graph Properties dialog once OK has written its changes and
  // set the flags, while the dialog is still open: compiles, resamples and
  // redraws what the flags ask for and marks the document changed. False when
  // the sampling was abandoned (Cancel in its progress or in the "Out of
  // memory" box): nothing was redrawn or marked, and the dialog puts the graph
  // back and stays open.
  bool ApplyGraphChanges();

  // The buttons' commands (also what clicking them does).
  void cmdAdd_Click();
  void cmdProperties_Click();
  void cmdDelete_Click();

  double TwipsPerPixelX() const;
  double TwipsPerPixelY() const;

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void UpdateButtons();
  // Runs the dialog on graph CurrentIndex of the document; PropsChanged and
  // the other flags tell what it changed.
  void ShowGraphProperties(frmDocument& document, bool addNewGraph);
  void lstFunctions_ItemCheck(QListWidgetItem* item);
  // Enter acts as Properties, Delete as Delete.
  bool eventFilter(QObject* watched, QEvent* event) override;
  void PlaceWindow();
  void SetTwipsGeometry(QWidget* control, int left, int top, int width, int height);
  int PixelsX(double twips) const;
  int PixelsY(double twips) const;

  frmMain& main_;
  QListWidget* lstFunctions = nullptr;
  QPushButton* cmdAdd = nullptr;
  QPushButton* cmdProperties = nullptr;
  QPushButton* cmdDelete = nullptr;

  QPointer<frmDocument> editedDocument_;  // the document of the open dialog
  int32_t CurrentIndex = 0;   // 1-based graph handed to the dialog
  bool UpdatingList = false;  // check-box changes are ignored meanwhile
};

}  // namespace curvix
