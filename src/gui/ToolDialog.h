// The base of the four modal tool windows (Evaluate, Trace, Analyze,
// Integrate): a fixed dialog owned by the main window, without minimise and
// maximise buttons, that takes its place from section Top/Left (twips) while
// SaveWindowsPos is on, or centred on the screen, and writes that place back
// on every way of closing (Close, Esc, the window's close box).
#pragma once

#include <QDialog>
#include <QMargins>

#include "app/AppSettings.h"

class QLabel;
class QLineEdit;

namespace curvix {

class frmMain;

// The screen the widget is on (the primary one when it has none yet), in
// twips, with its twips per pixel.
ScreenMetrics ScreenMetricsOf(const QWidget& near);

// Selects the whole text of the box whenever it receives the focus, by
// keyboard or mouse.
void SelectAllOnFocus(QLineEdit* box);

// Shows the box on the button-face colour (a box the user cannot type in) or
// on the normal window background.
void ShowButtonFace(QLineEdit* box, bool buttonFace);

// A label whose access key moves the focus to buddy.
QLabel* BuddyLabel(const QString& caption, QWidget* buddy, QWidget* parent);

class ToolDialog : public QDialog {
  Q_OBJECT

 public:
  ToolDialog(frmMain& main, ToolWindow window);

  // Places the window (call once its layout is complete), then runs it
  // modally; the main window takes the focus back afterwards.
  int exec() override;

 protected:
  // Every way of closing comes through here exactly once.
  void done(int result) override;
  frmMain& Main() const { return main_; }

 private:
  void PlaceWindow();
  QMargins FrameMargins() const;

  frmMain& main_;
  ToolWindow window_;
  bool closed_ = false;
};

}  // namespace curvix
