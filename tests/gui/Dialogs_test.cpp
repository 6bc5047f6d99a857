// The Options dialog, the About box and bringing an open document forward.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>

#include "GuiTestApp.h"
#include "ScriptedPlatform.h"
#include "app/AppSettings.h"
#include "frmAbout.h"
#include "frmDocument.h"
#include "frmMain.h"
#include "frmOptions.h"

using namespace curvix;

namespace {

// googletest builds a new fixture for each test, so the boxes and shell targets the scripted
// platform records never carry over from one test to the next.
class DialogsTest : public ::testing::Test {
 protected:
  void SetUp() override { testsupport::EnsureWidgetApp(); }
  testsupport::ScriptedPlatform platform;
};

// The name has to be the object name of a button in w, not its caption: findChild returns null for
// a name it doesn't find, and the callers click the result directly.
QPushButton* Button(QWidget& w, const char* name) {
  return w.findChild<QPushButton*>(QString::fromLatin1(name));
}

TEST_F(DialogsTest, OptionsMirrorThePreferencesAndOKCopiesThemBack) {
  AppOptions options;
  // One option is set against its default, so a dialog that showed the defaults instead of the
  // options it was given would fail the checks below.
  options.ConfirmDelete = false;
  {
    frmOptions dialog(options, nullptr);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Options"));
    EXPECT_TRUE(dialog.chkAutoMaximize->isChecked());
    EXPECT_TRUE(dialog.chkSaveDialogsPos->isChecked());
    EXPECT_FALSE(dialog.chkConfirmDelete->isChecked());
    EXPECT_EQ(dialog.chkAutoMaximize->text(), QStringLiteral("&Auto maximize windows"));
    EXPECT_EQ(dialog.chkSaveDialogsPos->text(), QStringLiteral("Save &dialogs positions"));
    EXPECT_EQ(dialog.chkConfirmDelete->text(), QStringLiteral("Confirm delete"));

    // Defaults, then Cancel: nothing changes.
    dialog.chkAutoMaximize->setChecked(false);
    // Two boxes are off at this point for different reasons: one was just unticked, the other was
    // loaded that way from options. Both must come on, which reloading options could not achieve.
    Button(dialog, "cmdDefaults")->click();
    EXPECT_TRUE(dialog.chkAutoMaximize->isChecked());
    EXPECT_TRUE(dialog.chkConfirmDelete->isChecked());
    Button(dialog, "cmdCancel")->click();
  }
  // The dialog had this box ticked when Cancel was clicked, so the ticks are only a working copy
  // until OK writes them.
  EXPECT_FALSE(options.ConfirmDelete);
  EXPECT_TRUE(options.AutoMaximize);

  // The options still hold AutoMaximize on and ConfirmDelete off. Flipping both makes OK carry one
  // change in each direction, while the box left alone must keep its value.
  frmOptions dialog(options, nullptr);
  dialog.chkAutoMaximize->setChecked(false);
  dialog.chkConfirmDelete->setChecked(true);
  Button(dialog, "cmdOK")->click();
  EXPECT_FALSE(options.AutoMaximize);
  EXPECT_TRUE(options.SaveWindowsPos);
  EXPECT_TRUE(options.ConfirmDelete);
}

// The graphs' look: off at first and after Defaults, copied back on OK, each
// box to its own option.
TEST_F(DialogsTest, TheGraphsLookStartsOffAndOKKeepsTheChoice) {
  // Each row ties a check box to the option it should control. The option is read through a
  // function because two of the three lie inside View, where a pointer to a member of AppOptions
  // would not reach them.
  struct Box {
    QCheckBox* frmOptions::*Check;
    const char* Text;
    bool (*Option)(const AppOptions&);
  } boxes[] = {
      {&frmOptions::chkDistinctColors, "Distinct &colours for new graphs",
       [](const AppOptions& o) { return o.DistinctColors; }},
      {&frmOptions::chkSmoothCurves, "&Smooth curves",
       [](const AppOptions& o) { return o.View.SmoothCurves; }},
      {&frmOptions::chkBreakAtPoles, "&Break lines at poles",
       [](const AppOptions& o) { return o.View.BreakAtPoles; }},
  };
  for (const Box& box : boxes) {
    // Fresh options for every row, so the only option that can be on after OK is the one belonging
    // to this row's box.
    AppOptions options;
    {
      frmOptions dialog(options, nullptr);
      EXPECT_FALSE((dialog.*box.Check)->isChecked()) << box.Text;
      EXPECT_EQ((dialog.*box.Check)->text(), QString::fromLatin1(box.Text));
      (dialog.*box.Check)->setChecked(true);
      Button(dialog, "cmdOK")->click();
    }
    // Both references point into the same array, so the addresses are equal only for the row that
    // was ticked. For the smooth curves row the expected values are false, true, false.
    for (const Box& other : boxes) EXPECT_EQ(other.Option(options), &other == &box) << other.Text;
    // A second dialog on the same options shows that the saved choice is loaded again, and that
    // Defaults followed by OK clears it.
    frmOptions dialog(options, nullptr);
    EXPECT_TRUE((dialog.*box.Check)->isChecked()) << box.Text;
    Button(dialog, "cmdDefaults")->click();
    EXPECT_FALSE((dialog.*box.Check)->isChecked()) << box.Text;
    Button(dialog, "cmdOK")->click();
    EXPECT_FALSE(box.Option(options)) << box.Text;
  }
}

// Runs dialog.exec() with script acting on it from inside its event loop. A
// dialog still open two seconds later is closed with the result -1 and the
// test fails, so a dialog that ignores its keys fails instead of hanging.
int ExecWith(QDialog& dialog, const std::function<void(QDialog&)>& script) {
  bool stillOpen = false;
  // The timer is queued before exec() and fires once its event loop runs. Capturing by reference
  // works because exec() does not return until the dialog has closed.
  QTimer::singleShot(0, &dialog, [&] { script(dialog); });
  // As a local, the guard is destroyed on return, so its timeout can't reach a dialog that closed
  // in time. The result -1 is neither Rejected (0) nor Accepted (1), so the caller's comparison
  // fails as well.
  QTimer guard;
  guard.setSingleShot(true);
  QObject::connect(&guard, &QTimer::timeout, &dialog, [&] {
    stillOpen = true;
    dialog.done(-1);
  });
  guard.start(2000);
  const int result = dialog.exec();
  // EXPECT and not ASSERT, since a fatal assertion returns without a value and can't be used in a
  // function returning int.
  EXPECT_FALSE(stillOpen) << "the dialog did not close";
  return result;
}

TEST_F(DialogsTest, OptionsEnterIsOKAndEscIsCancel) {
  AppOptions options;
  {
    frmOptions dialog(options, nullptr);
    EXPECT_EQ(ExecWith(dialog,
                       [&](QDialog& d) {
                         // The script goes through the captured dialog because d is a plain
                         // QDialog without the check boxes. Both runs untick the same box, so only
                         // the key decides whether the option changes.
                         dialog.chkConfirmDelete->setChecked(false);
                         QTest::keyClick(&d, Qt::Key_Escape);
                       }),
              QDialog::Rejected);
  }
  EXPECT_TRUE(options.ConfirmDelete);
  {
    frmOptions dialog(options, nullptr);
    EXPECT_EQ(ExecWith(dialog,
                       [&](QDialog& d) {
                         dialog.chkConfirmDelete->setChecked(false);
                         QTest::keyClick(&d, Qt::Key_Return);
                       }),
              QDialog::Accepted);
  }
  EXPECT_FALSE(options.ConfirmDelete);
}

TEST_F(DialogsTest, AboutBoxTitleAndMailTarget) {
  frmAbout about(nullptr);
  EXPECT_EQ(about.windowTitle(), QStringLiteral("About Curvix"));
  EXPECT_TRUE(about.lblTitle->text().startsWith(QStringLiteral("Curvix ")));
  EXPECT_EQ(about.lblTitle->font().pointSizeF(), 20.25);
  EXPECT_TRUE(about.lblTitle->font().bold());
  // The mail link: name and address with blanks and angle brackets escaped,
  // the title as the subject.
  EXPECT_EQ(about.MailTarget(),
            QStringLiteral("mailto:The%20Curvix%20developers%20%3ccurvix@example.org%3e?subject=") +
                about.lblTitle->text());
}

TEST_F(DialogsTest, AboutLinksOpenOnALeftClickOnTheLinkOnly) {
  frmAbout about(nullptr);
  // The pressed state is read from the label's style sheet, so it depends on the word "red"
  // appearing there.
  const auto red = [](QLabel* l) { return l->styleSheet().contains(QStringLiteral("red")); };
  struct Case {
    const char* What;
    QLabel* Link;
    Qt::MouseButton Button;
    bool ReleaseOff;  // released away from the link
    bool Opens;
  };
  const Case cases[] = {
      {"left click on the web link", about.lblURL, Qt::LeftButton, false, true},
      {"left click on the mail link", about.lblEmail, Qt::LeftButton, false, true},
      {"right click on the web link", about.lblURL, Qt::RightButton, false, false},
      {"right click on the mail link", about.lblEmail, Qt::RightButton, false, false},
      {"middle click on the web link", about.lblURL, Qt::MiddleButton, false, false},
      {"left press on the web link, released away", about.lblURL, Qt::LeftButton, true, false},
      {"left press on the mail link, released away", about.lblEmail, Qt::LeftButton, true, false},
  };
  for (const Case& c : cases) {
    platform.ShellTargets.clear();
    QTest::mousePress(c.Link, c.Button);
    // Only the left button presses a link: it turns red until released.
    EXPECT_EQ(red(c.Link), c.Button == Qt::LeftButton) << c.What;
    // The position is in the link's own coordinates, so 20 pixels beyond its width and height lies
    // outside it, though the release is still sent to the link.
    const QPoint at = c.ReleaseOff ? QPoint(c.Link->width() + 20, c.Link->height() + 20)
                                   : c.Link->rect().center();
    QTest::mouseRelease(c.Link, c.Button, Qt::NoModifier, at);
    EXPECT_FALSE(red(c.Link)) << c.What;
    // Comparing the whole list catches a wrong target, a link opened twice and one opened when it
    // should not be.
    const std::vector<QString> opened =
        c.Opens ? std::vector<QString>{c.Link == about.lblURL ? about.WebTarget() : about.MailTarget()}
                : std::vector<QString>{};
    EXPECT_EQ(platform.ShellTargets, opened) << c.What;
  }
}

TEST_F(DialogsTest, AboutBoxClosesWithEscAndEnter) {
  for (Qt::Key key : {Qt::Key_Escape, Qt::Key_Return}) {
    frmAbout box(nullptr);
    const int result = ExecWith(box, [key](QDialog& d) { QTest::keyClick(&d, key); });
    // OK is both the default and the cancel button.
    EXPECT_EQ(result, key == Qt::Key_Return ? QDialog::Accepted : QDialog::Rejected) << key;
  }
  EXPECT_TRUE(platform.ShellTargets.empty());
}

TEST_F(DialogsTest, ActivateOpenDocumentFindsEveryMatchIgnoringCase) {
  MemorySettingsStore store;
  // Stored before the main window is built on this store, so the setting is already there when
  // Startup runs.
  store.SaveSetting("Options", "ShowWelcome", "False");
  frmMain main(store);
  main.Startup(QString());
  main.NewFile();
  main.NewFile();
  const auto docs = main.Documents();
  ASSERT_EQ(docs.size(), 3);
  // The first and third names differ only in letter case. The second matches neither, and is made
  // active below so that a successful search has to change the active window.
  docs[0]->Model().SetFileName("/data/Parabola.cvx");
  docs[1]->Model().SetFileName("/data/other.cvx");
  docs[2]->Model().SetFileName("/DATA/parabola.CVX");
  auto* first = qobject_cast<QMdiSubWindow*>(docs[0]->parentWidget());
  first->showMinimized();
  main.ActivateDocument(docs[1]);

  EXPECT_FALSE(main.ActivateOpenDocument(QStringLiteral("/data/missing.cvx")));
  EXPECT_EQ(main.ActiveDocument(), docs[1]);

  // The search doesn't stop at the first match: the first document is brought back from its
  // minimised state, yet the third ends up active.
  EXPECT_TRUE(main.ActivateOpenDocument(QStringLiteral("/data/parabola.cvx")));
  EXPECT_FALSE(first->isMinimized());
  EXPECT_EQ(main.ActiveDocument(), docs[2]);  // the last one looked at

  // A single match comes back maximised while AutoMaximize is on.
  docs[2]->Model().SetFileName("/data/third.cvx");
  // With the third document renamed, the first is the only match left.
  first->showMinimized();
  EXPECT_TRUE(main.ActivateOpenDocument(QStringLiteral("/data/parabola.cvx")));
  EXPECT_TRUE(first->isMaximized());
  EXPECT_EQ(main.ActiveDocument(), docs[0]);

  // Changed on the running main window, so the option must be read at each call. The window was
  // maximised a moment ago and must still come back at normal size.
  main.Options().AutoMaximize = false;
  first->showMinimized();
  EXPECT_TRUE(main.ActivateOpenDocument(QStringLiteral("/Data/Parabola.cvx")));
  EXPECT_FALSE(first->isMinimized());
  EXPECT_FALSE(first->isMaximized());
}

}  // namespace
