// frmVariables: the Variables window. A modeless tool window over the main
// window that lists the active document's variables, one "name = value" line
// each, and adds, edits and deletes them through the Variable Properties
// dialog. It holds no document: it asks the main window for the active one
// whenever it acts.
//
// Positions and sizes are designed in twips and converted through the
// window's logical DPI (15 twips per pixel at 96 DPI).
#pragma once

#include <QWidget>

class QListWidget;
class QPushButton;

namespace curvix {

class frmDocument;
class frmMain;

class frmVariables : public QWidget {
  Q_OBJECT

 public:
  // The design client area, in twips.
  static constexpr int DesignWidthTwips = 5295;
  static constexpr int DesignHeightTwips = 2415;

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
  // Enter acts as Properties, Delete as Delete.
  bool eventFilter(QObject* watched, QEvent* event) override;
  void PlaceWindow();
  void SetTwipsGeometry(QWidget* control, int left, int top, int width, int height);
  int PixelsX(double twips) const;
  int PixelsY(double twips) const;

  frmMain& main_;
  QListWidget* lstVariables = nullptr;
  QPushButton* cmdAdd = nullptr;
  QPushButton* cmdProperties = nullptr;
  QPushButton* cmdDelete = nullptr;
};

}  // namespace curvix
