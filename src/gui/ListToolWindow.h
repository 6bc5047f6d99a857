// ListToolWindow: what the Graphs and Variables windows share. A modeless
// tool window over the main window with a list on the left and the Add,
// Properties and Delete buttons on the right; Enter on the list acts as
// Properties, Delete as Delete, a double click edits the line. Its place is
// kept in the settings under its kind when the option says so.
//
// Positions and sizes are designed in twips and converted through the
// window's logical DPI (15 twips per pixel at 96 DPI).
#pragma once

#include <QPointer>
#include <QWidget>

#include "app/AppSettings.h"

class QListWidget;
class QPushButton;

namespace curvix {

class DocumentSignals;
class frmDocument;
class frmMain;

class ListToolWindow : public QWidget {
  Q_OBJECT

 public:
  // The design client area, in twips.
  static constexpr int DesignWidthTwips = 5295;
  static constexpr int DesignHeightTwips = 2415;

  // The buttons' commands (also what clicking them does). Each gives the
  // focus back to the list once its dialogs and boxes have closed.
  virtual void cmdAdd_Click() = 0;
  virtual void cmdProperties_Click() = 0;
  virtual void cmdDelete_Click() = 0;

  double TwipsPerPixelX() const;
  double TwipsPerPixelY() const;

  // The line the user sees highlighted (from 0), or -1. A click on the empty
  // part of the list clears the highlight but leaves the current row behind;
  // Properties and Delete act on what is seen, never on that row.
  int SelectedLine() const;

  // Shown and not yet closed (it deletes itself once closed).
  bool Loaded() const { return loaded_; }

  // Rebuilds the caption and the list from the active document.
  virtual void UpdateList() = 0;

 protected:
  // Builds the list (named listName), the buttons, and sizes the window; the
  // window places itself with PlaceWindow once it is ready.
  ListToolWindow(frmMain& main, ListWindow kind, const char* windowName, const char* listName);

  // Follows the signals of the active document (none when null): a file
  // read into it or a new caption rebuild the list, and FollowLines connects
  // what the lines show.
  void Follow(frmDocument* document);
  virtual void FollowLines(DocumentSignals& told) = 0;
  QPointer<frmDocument> followed_;  // whose signals the lines follow

  // Where the settings put the window, or centred over the main window.
  void PlaceWindow();

  void resizeEvent(QResizeEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

  frmMain& main_;
  QListWidget* list_ = nullptr;
  QPushButton* cmdAdd = nullptr;
  QPushButton* cmdProperties = nullptr;
  QPushButton* cmdDelete = nullptr;

 private:
  void SetTwipsGeometry(QWidget* control, int left, int top, int width, int height);
  int PixelsX(double twips) const;
  int PixelsY(double twips) const;

  ListWindow kind_;
  bool loaded_ = true;
};

}  // namespace curvix
