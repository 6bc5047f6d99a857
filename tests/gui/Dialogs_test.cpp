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

#include "GuiTestApp.h"
#include "ScriptedPlatform.h"
#include "app/AppSettings.h"
#include "frmAbout.h"
#include "frmDocument.h"
#include "frmMain.h"
#include "frmOptions.h"

using namespace curvix;

namespace {

class DialogsTest : public ::testing::Test {
 protected:
  void SetUp() override { testsupport::EnsureWidgetApp(); }
  testsupport::ScriptedPlatform platform;
};

QPushButton* Button(QWidget& w, const char* name) {
  return w.findChild<QPushButton*>(QString::fromLatin1(name));
}

TEST_F(DialogsTest, OptionsMirrorThePreferencesAndOKCopiesThemBack) {
  AppOptions options;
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
    Button(dialog, "cmdDefaults")->click();
    EXPECT_TRUE(dialog.chkAutoMaximize->isChecked());
    EXPECT_TRUE(dialog.chkConfirmDelete->isChecked());
    Button(dialog, "cmdCancel")->click();
  }
  EXPECT_FALSE(options.ConfirmDelete);
  EXPECT_TRUE(options.AutoMaximize);

  frmOptions dialog(options, nullptr);
  dialog.chkAutoMaximize->setChecked(false);
  dialog.chkConfirmDelete->setChecked(true);
  Button(dialog, "cmdOK")->click();
  EXPECT_FALSE(options.AutoMaximize);
  EXPECT_TRUE(options.SaveWindowsPos);
  EXPECT_TRUE(options.ConfirmDelete);
}

TEST_F(DialogsTest, AboutBoxTitleLinksAndKeys) {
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

  // Pressing a link turns it red, releasing it blue again and opens it.
  QTest::mousePress(about.lblURL, Qt::LeftButton);
  EXPECT_TRUE(about.lblURL->styleSheet().contains(QStringLiteral("red")));
  QTest::mouseRelease(about.lblURL, Qt::LeftButton);
  EXPECT_TRUE(about.lblURL->styleSheet().contains(QStringLiteral("blue")));
  QTest::mouseClick(about.lblEmail, Qt::LeftButton);
  ASSERT_EQ(platform.ShellTargets.size(), 2u);
  EXPECT_EQ(platform.ShellTargets[0], about.WebTarget());
  EXPECT_EQ(platform.ShellTargets[1], about.MailTarget());

  // Esc and Enter both close it.
  for (Qt::Key key : {Qt::Key_Escape, Qt::Key_Return}) {
    frmAbout box(nullptr);
    QTimer::singleShot(0, [&box, key] { QTest::keyClick(&box, key); });
    box.exec();
    EXPECT_FALSE(box.isVisible());
  }
}

TEST_F(DialogsTest, ActivateOpenDocumentFindsEveryMatchIgnoringCase) {
  MemorySettingsStore store;
  store.SaveSetting("Options", "ShowWelcome", "False");
  frmMain main(store);
  main.Startup(QString());
  main.NewFile();
  main.NewFile();
  const auto docs = main.Documents();
  ASSERT_EQ(docs.size(), 3);
  docs[0]->FileName = "/data/Parabola.cvx";
  docs[1]->FileName = "/data/other.cvx";
  docs[2]->FileName = "/DATA/parabola.CVX";
  auto* first = qobject_cast<QMdiSubWindow*>(docs[0]->parentWidget());
  first->showMinimized();
  main.ActivateDocument(docs[1]);

  EXPECT_FALSE(main.ActivateOpenDocument(QStringLiteral("/data/missing.cvx")));
  EXPECT_EQ(main.ActiveDocument(), docs[1]);

  EXPECT_TRUE(main.ActivateOpenDocument(QStringLiteral("/data/parabola.cvx")));
  EXPECT_FALSE(first->isMinimized());
  EXPECT_EQ(main.ActiveDocument(), docs[2]);  // the last one looked at

  // A single match comes back maximised while AutoMaximize is on.
  docs[2]->FileName = "/data/third.cvx";
  first->showMinimized();
  EXPECT_TRUE(main.ActivateOpenDocument(QStringLiteral("/data/parabola.cvx")));
  EXPECT_TRUE(first->isMaximized());
  EXPECT_EQ(main.ActiveDocument(), docs[0]);

  main.Options().AutoMaximize = false;
  first->showMinimized();
  EXPECT_TRUE(main.ActivateOpenDocument(QStringLiteral("/Data/Parabola.cvx")));
  EXPECT_FALSE(first->isMinimized());
  EXPECT_FALSE(first->isMaximized());
}

}  // namespace
