// The program's real message box (QtPlatform) with texts that name a path:
// the program's message stays the first line, and a path of any length still
// gives a box that fits on the screen, its ends in sight.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QScreen>
#include <QTimer>

#include <string>

#include "GuiTestApp.h"
#include "QtPlatform.h"

using namespace curvix;

namespace {

struct ShownBox {
  QString Text;
  Qt::TextFormat Format;
  QSize Size;
};

// Shows request in the real box and takes what it showed before closing it.
ShownBox Show(const MessageRequest& request) {
  ShownBox shown;
  QTimer::singleShot(0, [&shown] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    ASSERT_NE(box, nullptr);
    box->adjustSize();
    shown.Text = box->text();
    shown.Format = box->textFormat();
    shown.Size = box->frameGeometry().size();
    box->button(QMessageBox::Ok) != nullptr ? box->button(QMessageBox::Ok)->click() : box->reject();
  });
  QtPlatform platform;
  platform.ShowMessage(request);
  return shown;
}

TEST(QtPlatformBoxes, APathOfAnyLengthIsCutInTheMiddleAndTheBoxFitsTheScreen) {
  testsupport::EnsureWidgetApp();
  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  std::string path;
  while (path.size() < 100000) path += "/deeper and deeper";
  path += "/Parabola.cvx";
  const std::string text = "File not found: " + path + "\nNo such file or directory";
  const ShownBox box = Show(MessageRequest{text, MsgButtons::OKOnly, MsgIcon::Critical});
  const QStringList lines = box.Text.split(QLatin1Char('\n'));
  ASSERT_EQ(lines.size(), 2);
  EXPECT_TRUE(lines[0].startsWith(QStringLiteral("File not found: /deeper and deeper/"))) << lines[0].left(80).toStdString();
  EXPECT_TRUE(lines[0].endsWith(QStringLiteral("/Parabola.cvx"))) << lines[0].right(80).toStdString();
  EXPECT_TRUE(lines[0].contains(QChar(0x2026)));
  EXPECT_EQ(lines[1], QStringLiteral("No such file or directory"));
  EXPECT_LE(box.Size.width(), screen.width());
  EXPECT_LE(box.Size.height(), screen.height());

  // A short path, and a "<" in it, show as they are: letters, not markup.
  const std::string shortText = "Path/File access error\n/tmp/<b>x</b>.cvx\nPermission denied";
  const ShownBox plain = Show(MessageRequest{shortText, MsgButtons::OKOnly, MsgIcon::Critical});
  EXPECT_EQ(plain.Text, QString::fromStdString(shortText));
  EXPECT_EQ(plain.Format, Qt::PlainText);
}

}  // namespace
