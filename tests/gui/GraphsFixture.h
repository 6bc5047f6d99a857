// What the Graphs window and Graph Properties tests share: a main window over
// a recording settings store with a scripted platform, one untitled document,
// the Graphs window opened from the main window, and a way to act on the
// modal Graph Properties dialog from inside its own event loop.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "GuiTestApp.h"
#include "RecordingSettingsStore.h"
#include "ScriptedPlatform.h"
#include "expr/modEval.h"
#include "frmDocument.h"
#include "frmGraphProperties.h"
#include "frmGraphs.h"
#include "frmMain.h"
#include "view/GraphProperties.h"

namespace curvix::testsupport {

template <typename W>
W& Child(const QWidget& parent, const char* name) {
  W* w = parent.findChild<W*>(QString::fromLatin1(name));
  if (w == nullptr) throw std::logic_error(std::string("no control ") + name);
  return *w;
}

// The commands a list window gives to its highlighted line, each as the user
// gives it: its two buttons and the two keys on the list.
struct LineCommand {
  const char* name;
  std::function<void(QWidget& window, QListWidget& list)> act;
};

inline std::vector<LineCommand> LineCommands() {
  return {
      {"Properties button", [](QWidget& w, QListWidget&) { Child<QPushButton>(w, "cmdProperties").click(); }},
      {"Delete button", [](QWidget& w, QListWidget&) { Child<QPushButton>(w, "cmdDelete").click(); }},
      {"Delete key", [](QWidget&, QListWidget& list) { QTest::keyClick(&list, Qt::Key_Delete); }},
      {"Enter key", [](QWidget&, QListWidget& list) { QTest::keyClick(&list, Qt::Key_Return); }},
  };
}

// Acts on the Graph Properties dialog once it is shown modally, from inside
// its event loop. A dialog the script leaves open is cancelled, so a test
// never hangs; the guard stops waiting when it goes out of scope.
class DialogScript {
 public:
  explicit DialogScript(std::function<void(frmGraphProperties&)> script) : script_(std::move(script)) {
    timer_.setInterval(0);
    QObject::connect(&timer_, &QTimer::timeout, [this] { Poll(); });
    timer_.start();
  }
  ~DialogScript() { timer_.stop(); }
  DialogScript(const DialogScript&) = delete;
  DialogScript& operator=(const DialogScript&) = delete;

  bool Ran = false;
  bool LeftOpen = false;  // the script did not close the dialog
  QString Caption;

 private:
  void Poll() {
    auto* dialog = qobject_cast<frmGraphProperties*>(QApplication::activeModalWidget());
    if (dialog == nullptr) return;
    timer_.stop();
    Ran = true;
    Caption = dialog->windowTitle();
    script_(*dialog);
    if (dialog->isVisible()) {
      LeftOpen = true;
      dialog->reject();
    }
  }

  std::function<void(frmGraphProperties&)> script_;
  QTimer timer_;
};

// The dialog's boxes; a field left empty keeps what the dialog shows.
struct GraphInput {
  std::optional<QString> Function = std::nullopt;
  std::optional<QString> Min = std::nullopt;
  std::optional<QString> Max = std::nullopt;
  std::optional<QString> Precision = std::nullopt;
  std::optional<QString> MaxGap = std::nullopt;
  std::optional<QString> Description = std::nullopt;
};

inline void Fill(frmGraphProperties& d, const GraphInput& in) {
  if (in.Function) Child<QComboBox>(d, "cboFunction").setEditText(*in.Function);
  const std::optional<QString>* boxes[] = {&in.Min, &in.Max, &in.Precision, &in.MaxGap, &in.Description};
  for (int i = 0; i < 5; ++i) {
    if (*boxes[i]) {
      Child<QLineEdit>(d, ("txtGraph" + std::to_string(i)).c_str()).setText(**boxes[i]);
    }
  }
}

inline void ClickOK(frmGraphProperties& d) { Child<QPushButton>(d, "cmdOK").click(); }
inline void ClickCancel(frmGraphProperties& d) { Child<QPushButton>(d, "cmdCancel").click(); }

class GraphsFixture : public testing::Test {
 protected:
  GraphsFixture() {
    EnsureWidgetApp();
    main = std::make_unique<frmMain>(store);
  }

  // Document1, made active.
  frmDocument& NewDocument() {
    main->NewFile();
    frmDocument* d = main->ActiveDocument();
    if (d == nullptr) throw std::logic_error("no active document after NewFile");
    return *d;
  }

  frmGraphs& OpenGraphs() {
    main->ShowGraphsWindow();
    frmGraphs* g = main->findChild<frmGraphs*>();
    if (g == nullptr) throw std::logic_error("the Graphs window did not open");
    return *g;
  }

  // A compiled and sampled graph added to the document behind the window's back
  // (as a file would bring it); call UpdateList afterwards. Adjust sets the
  // properties other than the function before it is appended.
  static const clsGraph& AddGraph(frmDocument& doc, const std::string& function,
                                  const std::function<void(GraphProperties&)>& adjust = {}) {
    GraphProperties p = DocumentModel::NewGraphProperties();
    p.Function = function;
    if (adjust) adjust(p);
    DocumentModel& model = doc.Model();
    const int32_t index = model.AppendGraph(p);
    if (index == 0 || model.GraphsBuild(index)) throw std::logic_error("bad test function " + function);
    model.GraphsEval(index);
    return model.Graphs().Item(index);
  }

  // Stands in for the window manager, which activates the main window once a
  // modal box or dialog closes (openbox does, whoever opened it).
  void MainTakesActivation() {
    main->activateWindow();
    static_cast<void>(QTest::qWaitFor([this] { return QApplication::activeWindow() == main.get(); }, 2000));
  }
  void MainTakesActivationWhenClosed(QDialog& dialog) {
    QObject::connect(&dialog, &QDialog::finished, main.get(), [this] { main->activateWindow(); });
  }

  // The window is active and the keys go to focus.
  static bool ActiveWithFocusOn(QWidget& window, QWidget& focus) {
    static_cast<void>(QTest::qWaitFor([&] { return QApplication::activeWindow() == &window; }, 2000));
    return QApplication::activeWindow() == &window && QApplication::focusWidget() == &focus;
  }
  static bool MakeActive(QWidget& window) {
    window.activateWindow();
    return QTest::qWaitForWindowActive(&window, 2000);
  }

  // A click on the empty part of a list, below its last line: the highlight
  // goes, the row that was current stays current behind it.
  static void ClickBelowTheLines(QListWidget& list) {
    const QRect last = list.visualItemRect(list.item(list.count() - 1));
    const QPoint below(list.viewport()->width() / 2, list.viewport()->height() - 4);
    if (below.y() <= last.bottom()) throw std::logic_error("no empty part below the lines");
    QTest::mouseClick(list.viewport(), Qt::LeftButton, Qt::NoModifier, below);
  }

  QListWidget& List(frmGraphs& g) { return Child<QListWidget>(g, "lstFunctions"); }
  QPushButton& Button(frmGraphs& g, const char* name) { return Child<QPushButton>(g, name); }

  RecordingSettingsStore store;
  ScriptedPlatform platform;
  std::unique_ptr<frmMain> main;
};

}  // namespace curvix::testsupport
