// The Document Properties dialog opened from View > Properties...: filled from
// the active document, the colour buttons and the colour dialog, and what OK,
// Cancel and Defaults do to the document (only OK writes, and only what
// differs; a write marks the document and redraws it once).
#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QTimer>
#include <functional>
#include <memory>

#include "GuiTestApp.h"
#include "RecordingSettingsStore.h"
#include "ScriptedPlatform.h"
#include "frmDocument.h"
#include "frmDocumentProperties.h"
#include "frmMain.h"
#include "view/DocumentProperties.h"

using namespace curvix;
using namespace curvix::testsupport;

namespace {

// Searches all descendants by object name and type. A wrong name, or a control of another class,
// finds nothing, and the throw then names what was missing instead of dereferencing null.
template <typename W>
W& Child(const QWidget& parent, const char* name) {
  W* w = parent.findChild<W*>(QString::fromLatin1(name));
  if (w == nullptr) throw std::logic_error(std::string("no control ") + name);
  return *w;
}

// click() runs the button's handlers before it returns, so a script can check their effect on its
// next line.
void Click(frmDocumentProperties& d, const char* name) { Child<QPushButton>(d, name).click(); }

// Paints the button into an image and reads its centre, so a test sees the colour on the screen
// rather than the value stored. Halving the image's own size keeps this right at any device pixel
// ratio.
QColor MiddleOf(QWidget& button) {
  const QImage face = button.grab().toImage();
  return face.pixelColor(face.width() / 2, face.height() / 2);
}

class DocumentPropertiesDialog : public testing::Test {
 protected:
  DocumentPropertiesDialog() {
    EnsureWidgetApp();
    main = std::make_unique<frmMain>(store);
    main->NewFile();
    doc = main->ActiveDocument();
  }

  // Runs View > Properties... with the script acting on the modal dialog from
  // inside its event loop; a dialog the script leaves open is cancelled, so a
  // test never hangs.
  void Properties(const std::function<void(frmDocumentProperties&)>& script) {
    // Set from inside the dialog's event loop. Without the check at the end, a dialog that never
    // opened would skip the script's expectations and the test would still pass.
    bool ran = false;
    QTimer timer;
    timer.setInterval(0);
    QObject::connect(&timer, &QTimer::timeout, [&] {
      auto* dialog = qobject_cast<frmDocumentProperties*>(QApplication::activeModalWidget());
      // The timer fires on every pass of the event loop, so it simply tries again until the dialog
      // is the active modal widget.
      if (dialog == nullptr) return;
      // Stopped before the script runs, so that a nested event loop inside the script cannot start
      // it a second time.
      timer.stop();
      ran = true;
      script(*dialog);
      if (dialog->isVisible()) dialog->reject();
    });
    timer.start();
    QAction* item = main->Action(QStringLiteral("mnuView_DocumentProperties"));
    // Triggering a disabled action does nothing, so this tells a disabled menu item from a dialog
    // that failed to open.
    ASSERT_TRUE(item->isEnabled());
    item->trigger();
    ASSERT_TRUE(ran) << "the dialog did not open";
  }

  // The document as a file would bring it: these settings, nothing unsaved.
  void Appearance(const std::function<void(DocumentAppearance&)>& change) {
    DocumentAppearance look = doc->Model().Appearance();
    change(look);
    doc->Model().SetAppearance(look);
    // Cleared after the write, so that a mark found later can only come from what the test did
    // next.
    doc->Model().SetFileChanged(false);
  }

  // The order matters: members are destroyed in reverse, so the main window goes before the store
  // it was given and before the scripted platform.
  RecordingSettingsStore store;
  ScriptedPlatform platform;
  std::unique_ptr<frmMain> main;
  frmDocument* doc = nullptr;
};

}  // namespace

TEST_F(DocumentPropertiesDialog, TheMenuItemIsOnExactlyWhileADocumentIsOpen) {
  QAction* item = main->Action(QStringLiteral("mnuView_DocumentProperties"));
  EXPECT_TRUE(item->isEnabled());
  doc->Model().SetFileChanged(false);
  main->ActiveDocument()->parentWidget()->close();
  // processEvents() does not deliver deferred deletions posted at this level, so they are sent by
  // hand; otherwise the closed window could still exist when the active document is asked for.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QApplication::processEvents();
  ASSERT_EQ(main->ActiveDocument(), nullptr);
  EXPECT_FALSE(item->isEnabled());
}

TEST_F(DocumentPropertiesDialog, ShowsTheDocumentsSettings) {
  Appearance([](DocumentAppearance& a) {
    a.BackgroundColor = 0xFF0000;  // pure blue
    a.AxesVisible = false;
    a.AxesStyle = 3;
    a.AxesWidth = 5;
    a.GridVisible = true;
    a.GridStyle = 1;
    a.GridWidth = 2;
    a.ValuesVisible = false;
    a.ValuesColor = 0x00FF00;
  });
  Properties([](frmDocumentProperties& d) {
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Document Properties"));
    // Colours are packed as 0x00BBGGRR, so 0xFF0000 must appear as QColor(0, 0, 255). This check
    // would catch swapped red and blue; the green of button 3 reads the same either way.
    EXPECT_EQ(MiddleOf(Child<QPushButton>(d, "cmdColor0")), QColor(0, 0, 255));
    EXPECT_EQ(MiddleOf(Child<QPushButton>(d, "cmdColor3")), QColor(0, 255, 0));
    EXPECT_FALSE(Child<QCheckBox>(d, "chkAxes").isChecked());
    EXPECT_TRUE(Child<QCheckBox>(d, "chkGrid").isChecked());
    EXPECT_FALSE(Child<QCheckBox>(d, "chkValues").isChecked());
    EXPECT_EQ(Child<QComboBox>(d, "cboAxesStyle").currentText(), QStringLiteral("Dash-Dot"));
    EXPECT_EQ(Child<QComboBox>(d, "cboAxesWidth").currentText(), QStringLiteral("5"));
    EXPECT_EQ(Child<QComboBox>(d, "cboGridStyle").currentText(), QStringLiteral("Dash"));
    EXPECT_EQ(Child<QComboBox>(d, "cboGridWidth").currentText(), QStringLiteral("2"));
  });
}

TEST_F(DocumentPropertiesDialog, OKWithoutAChangeWritesNothingAndDoesNotRedraw) {
  const DocumentAppearance before = doc->Model().Appearance();
  const int64_t draws = doc->Model().DrawCount();
  Properties([](frmDocumentProperties& d) { Click(d, "cmdOK"); });
  EXPECT_EQ(doc->Model().Appearance(), before);
  // Relies on NewFile() leaving the document unmarked, as this test does not clear the mark
  // itself.
  EXPECT_FALSE(doc->Model().FileChanged());
  EXPECT_EQ(doc->Model().DrawCount(), draws);
}

TEST_F(DocumentPropertiesDialog, OneChangedWidthIsWrittenMarksAndRedrawsOnce) {
  DocumentAppearance expected = doc->Model().Appearance();
  // Only this field differs from the current settings, so comparing the whole appearance also
  // shows that OK left the others alone.
  expected.GridWidth = 3;
  const int64_t draws = doc->Model().DrawCount();
  Properties([](frmDocumentProperties& d) {
    // The index counts from zero and the widths from 1, so index 2 is width 3.
    Child<QComboBox>(d, "cboGridWidth").setCurrentIndex(2);
    Click(d, "cmdOK");
  });
  EXPECT_EQ(doc->Model().Appearance(), expected);
  EXPECT_TRUE(doc->Model().FileChanged());
  EXPECT_EQ(doc->Model().DrawCount(), draws + 1);
}

TEST_F(DocumentPropertiesDialog, DefaultsSetTheControlsAndCancelLeavesTheDocument) {
  Appearance([](DocumentAppearance& a) {
    // These four values differ from the defaults checked below, so a control that Defaults skipped
    // would show: for example, axes width 4 has to become 1.
    a.BackgroundColor = 0x000000;
    a.GridVisible = false;
    a.GridStyle = 0;
    a.AxesWidth = 4;
  });
  const DocumentAppearance before = doc->Model().Appearance();
  // Read after the setup, so that only redraws caused by the dialog count.
  const int64_t draws = doc->Model().DrawCount();
  Properties([](frmDocumentProperties& d) {
    Click(d, "cmdDefaults");
    EXPECT_EQ(d.ButtonColor(0), 0xFFFFFF);
    EXPECT_EQ(d.ButtonColor(2), 0xDFDFDF);
    EXPECT_TRUE(Child<QCheckBox>(d, "chkGrid").isChecked());
    EXPECT_EQ(Child<QComboBox>(d, "cboGridStyle").currentText(), QStringLiteral("Dot"));
    EXPECT_EQ(Child<QComboBox>(d, "cboAxesWidth").currentText(), QStringLiteral("1"));
    Click(d, "cmdCancel");
  });
  EXPECT_EQ(doc->Model().Appearance(), before);
  EXPECT_FALSE(doc->Model().FileChanged());
  EXPECT_EQ(doc->Model().DrawCount(), draws);
}

TEST_F(DocumentPropertiesDialog, DefaultsThenOKWritesTheDefaultAppearance) {
  Appearance([](DocumentAppearance& a) {
    a.BackgroundColor = 0x000000;
    a.ValuesVisible = false;
  });
  Properties([](frmDocumentProperties& d) {
    Click(d, "cmdDefaults");
    Click(d, "cmdOK");
  });
  EXPECT_EQ(doc->Model().Appearance(), DefaultDocumentAppearance());
  EXPECT_TRUE(doc->Model().FileChanged());
}

TEST_F(DocumentPropertiesDialog, TheColourDialogStartsFromTheButtonsColourAndCancelKeepsIt) {
  Appearance([](DocumentAppearance& a) {
    a.AxesColor = 0x0000FF;
  });
  Properties([](frmDocumentProperties& d) {
    Click(d, "cmdColor1");  // no answer: the colour dialog is cancelled
    EXPECT_EQ(d.ButtonColor(1), 0x0000FF);
    EXPECT_EQ(MiddleOf(Child<QPushButton>(d, "cmdColor1")), QColor(255, 0, 0));
    Click(d, "cmdOK");
  });
  // Exactly one request, holding the colour the button had when it was clicked.
  EXPECT_EQ(platform.ColorRequests, std::vector<int32_t>{0x0000FF});
  EXPECT_EQ(doc->Model().AxesColor(), 0x0000FF);
  // The colour is the same as before, so OK finds no difference to write, although the colour
  // dialog was opened.
  EXPECT_FALSE(doc->Model().FileChanged());
}

TEST_F(DocumentPropertiesDialog, AChosenColourIsShownAndWrittenOnOK) {
  platform.ColorAnswers = {0x00FF00};
  QColor shown;
  Properties([&](frmDocumentProperties& d) {
    Click(d, "cmdColor2");
    // Read while the dialog is still open and before OK, so it shows that the button changes at
    // once and not only on writing.
    shown = MiddleOf(Child<QPushButton>(d, "cmdColor2"));
    Click(d, "cmdOK");
  });
  // The dialog starts from the new document's grid colour, 0xDFDFDF, not from the answer waiting
  // in the script.
  EXPECT_EQ(platform.ColorRequests, std::vector<int32_t>{0xDFDFDF});
  EXPECT_EQ(shown, QColor(0, 255, 0));
  EXPECT_EQ(doc->Model().GridColor(), 0x00FF00);
  EXPECT_EQ(doc->Model().BackgroundColor(), 0xFFFFFF) << "the other buttons keep theirs";
  EXPECT_TRUE(doc->Model().FileChanged());
}
