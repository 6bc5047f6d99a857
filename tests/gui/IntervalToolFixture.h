// What the Analyze and Integrate window tests share: Document1 with graphs of
// the test's choosing in a main window over a recording settings store, the
// tool shown without its own event loop so a test can drive it, its
// Parameters frame by name, and a hand on the progress box's Cancel while a
// long run is under way.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>

#include "GraphsFixture.h"

namespace curvix::testsupport {

// What a run looked like while its progress box was up.
struct DuringRun {
  bool BoxShown = false;
  QString BoxTitle;
  bool HourglassShown = false;
};

// Presses Cancel in the progress box as soon as it shows; look() sees the
// tool at that moment. A run that never shows the box is left alone.
class CancelWhenProgressShows {
 public:
  explicit CancelWhenProgressShows(std::function<void()> look = {}) : look_(std::move(look)) {
    timer_.setInterval(10);
    QObject::connect(&timer_, &QTimer::timeout, [this] { Poll(); });
    timer_.start();
  }
  CancelWhenProgressShows(const CancelWhenProgressShows&) = delete;
  CancelWhenProgressShows& operator=(const CancelWhenProgressShows&) = delete;

  DuringRun Seen;

 private:
  void Poll() {
    for (QWidget* w : QApplication::topLevelWidgets()) {
      auto* box = qobject_cast<QProgressDialog*>(w);
      if (box == nullptr || !box->isVisible()) continue;
      timer_.stop();
      Seen.BoxShown = true;
      Seen.BoxTitle = box->windowTitle();
      const QCursor* cursor = QGuiApplication::overrideCursor();
      Seen.HourglassShown = cursor != nullptr && cursor->shape() == Qt::WaitCursor;
      if (look_) look_();
      for (QPushButton* button : box->findChildren<QPushButton*>()) {
        if (button->text() == "Cancel") button->click();
      }
      return;
    }
  }

  std::function<void()> look_;
  QTimer timer_;
};

template <typename Tool>
class IntervalToolFixture : public GraphsFixture {
 protected:
  // Document1 holding the functions, each compiled and sampled.
  frmDocument& DocumentWith(std::initializer_list<std::string> functions) {
    frmDocument& doc = NewDocument();
    for (const std::string& f : functions) AddGraph(doc, f);
    return doc;
  }

  // The tool over the active document, shown but not run modally.
  Tool& Open() {
    tool = std::make_unique<Tool>(*main);
    tool->show();
    return *tool;
  }

  QLineEdit& Box(int i) { return Child<QLineEdit>(*tool, ("txtGraph" + std::to_string(i)).c_str()); }
  QRadioButton& Option(const char* name) { return Child<QRadioButton>(*tool, name); }
  QPushButton& Button(const char* name) { return Child<QPushButton>(*tool, name); }
  QComboBox& Functions() { return Child<QComboBox>(*tool, "cboFunction"); }

  // Types the interval: Min, Max and the precision, the precision mode chosen.
  void SetPrecision(const QString& min, const QString& max, const QString& precision) {
    Box(0).setText(min);
    Box(1).setText(max);
    Option("optPrecision").click();
    Box(2).setText(precision);
  }
  // Min, Max and the number of steps, the steps mode chosen.
  void SetSteps(const QString& min, const QString& max, const QString& steps) {
    Box(0).setText(min);
    Box(1).setText(max);
    Option("optSteps").click();
    Box(3).setText(steps);
  }

  // The settings the tool wrote in its section.
  std::vector<SettingWrite> WritesTo(const std::string& section) const {
    std::vector<SettingWrite> w;
    for (const SettingWrite& s : store.Writes) {
      if (s.Section == section) w.push_back(s);
    }
    return w;
  }

  // The name of the control that has (or gets, once the window is active)
  // the focus, and whether its whole text is selected.
  QString FocusName() const {
    const QWidget* f = tool->focusWidget();
    return f != nullptr ? f->objectName() : QString();
  }
  QString FocusText() const {
    const auto* box = qobject_cast<const QLineEdit*>(tool->focusWidget());
    return box != nullptr ? box->text() : QString();
  }
  bool WholeTextSelected() const {
    const auto* box = qobject_cast<const QLineEdit*>(tool->focusWidget());
    return box != nullptr && !box->text().isEmpty() && box->selectedText() == box->text();
  }

  // The colour a box is painted with, inside its frame, right of any text.
  static QColor Background(QLineEdit& box) {
    const QImage picture = box.grab().toImage();
    return picture.pixelColor(picture.width() - 6, picture.height() / 2);
  }
  static QColor ButtonFace() { return QApplication::palette().color(QPalette::Button); }
  static QColor WindowBackground() { return QApplication::palette().color(QPalette::Base); }

  std::unique_ptr<Tool> tool;
};

}  // namespace curvix::testsupport
