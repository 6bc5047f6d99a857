// Document windows in the main window's frame, as the user sees them: the
// client area they open with, what Restore and Cascade bring back, what a new
// window does to a maximised one, and the picture after a minimised window
// comes back.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMdiSubWindow>

#include "GuiTestApp.h"
#include "ScriptedPlatform.h"
#include "app/AppSettings.h"
#include "frmDocument.h"
#include "frmMain.h"

#include <ostream>

inline void PrintTo(const QSize& s, std::ostream* os) { *os << s.width() << " x " << s.height(); }

using namespace curvix;

namespace {

// 4680 x 3195 twips at 15 twips per pixel.
const QSize DesignClient(312, 213);

class DocumentWindows : public ::testing::Test {
 protected:
  void SetUp() override {
    testsupport::EnsureWidgetApp();
    store.SaveSetting("Options", "ShowWelcome", "False");
  }

  std::unique_ptr<frmMain> Start(bool autoMaximize) {
    store.SaveSetting("Options", "AutoMaximize", autoMaximize ? "True" : "False");
    auto main = std::make_unique<frmMain>(store);
    main->Startup(QString());
    QApplication::processEvents();
    return main;
  }

  static QMdiSubWindow* Frame(frmDocument* d) { return qobject_cast<QMdiSubWindow*>(d->parentWidget()); }

  static void Trigger(frmMain& main, const char* item) {
    main.Action(QString::fromLatin1(item))->trigger();
    QApplication::processEvents();
  }

  testsupport::ScriptedPlatform platform;
  MemorySettingsStore store;
};

TEST_F(DocumentWindows, NewCascadeAndRestoreGiveTheDesignClientArea) {
  auto main = Start(false);
  frmDocument* first = main->ActiveDocument();
  ASSERT_NE(first, nullptr);
  ASSERT_DOUBLE_EQ(first->TwipsPerPixel(), 15.0);
  EXPECT_EQ(first->size(), DesignClient);
  EXPECT_FALSE(Frame(first)->isMaximized());

  Trigger(*main, "mnuFile_New");
  frmDocument* second = main->ActiveDocument();
  ASSERT_NE(second, first);
  EXPECT_EQ(second->size(), DesignClient);

  // Cascade restores a maximised window and gives every one the design size.
  Frame(first)->showMaximized();
  QApplication::processEvents();
  Trigger(*main, "mnuWindow_Cascade");
  for (frmDocument* d : main->Documents()) {
    EXPECT_FALSE(Frame(d)->isMaximized());
    EXPECT_EQ(d->size(), DesignClient) << d->Model().FileName();
  }
  // The cascade steps down and right: the windows do not cover each other.
  EXPECT_NE(Frame(first)->pos(), Frame(second)->pos());
}

TEST_F(DocumentWindows, ANewWindowIsNormalBesideAMaximisedOne) {
  auto main = Start(false);
  frmDocument* first = main->ActiveDocument();
  Frame(first)->showMaximized();
  QApplication::processEvents();
  const QSize maximised = first->size();
  ASSERT_GT(maximised.width(), DesignClient.width());

  Trigger(*main, "mnuFile_New");
  frmDocument* second = main->ActiveDocument();
  ASSERT_NE(second, first);
  EXPECT_FALSE(Frame(second)->isMaximized());
  EXPECT_EQ(second->size(), DesignClient);
  // The maximised window stays as it was.
  EXPECT_TRUE(Frame(first)->isMaximized());
  EXPECT_EQ(first->size(), maximised);
}

TEST_F(DocumentWindows, RestoringAMaximisedDocumentGivesTheDesignClientArea) {
  auto main = Start(true);
  frmDocument* first = main->ActiveDocument();
  ASSERT_TRUE(Frame(first)->isMaximized());
  Trigger(*main, "mnuFile_New");
  frmDocument* second = main->ActiveDocument();
  ASSERT_NE(second, first);
  ASSERT_TRUE(Frame(second)->isMaximized());
  EXPECT_GT(second->width(), DesignClient.width());
  // The area restored the first window when the second took over.
  EXPECT_FALSE(Frame(first)->isMaximized());
  EXPECT_EQ(first->size(), DesignClient);

  Frame(second)->showNormal();
  QApplication::processEvents();
  EXPECT_EQ(second->size(), DesignClient);
}

TEST_F(DocumentWindows, ARestoredDocumentShowsWhatChangedWhileMinimised) {
  auto main = Start(false);
  frmDocument* doc = main->ActiveDocument();
  QMdiSubWindow* frame = Frame(doc);
  auto redPixels = [doc] {
    int n = 0;
    const QImage& picture = doc->Picture();
    for (int y = 0; y < picture.height(); ++y) {
      for (int x = 0; x < picture.width(); ++x) n += picture.pixelColor(x, y) == QColor(255, 0, 0);
    }
    return n;
  };
  ASSERT_EQ(redPixels(), 0);

  frame->showMinimized();
  QApplication::processEvents();
  // The Graphs window's Add: compiled, sampled, and the window told to
  // redraw (which a minimised window skips).
  GraphProperties red = DocumentModel::NewGraphProperties();
  red.Function = "0";
  red.Color = 0x0000FF;  // red
  red.LinesWidth = 3;
  ASSERT_TRUE(doc->Model().AddGraph(red));

  frame->showNormal();
  QApplication::processEvents();
  EXPECT_EQ(doc->size(), DesignClient);
  EXPECT_GT(redPixels(), 0);
}

}  // namespace
