// View > Legend and View > Legend Corner: each choice shows, hides or moves
// the active document's legend on its picture as one undo step, and the
// checks follow whichever document is active. Document Properties leaves the
// legend as it was.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QTimer>

#include "GraphsFixture.h"
#include "frmDocumentProperties.h"

using namespace curvix;
using namespace curvix::testsupport;

namespace {

// Drives the legend commands through the main window's menu actions and checks three results
// together: the document model, the menu's checks and the pixels of the drawn picture. The helpers
// find actions by name, switch the active document and measure the legend's outline in one half of
// the picture. The tests read menu state straight after a trigger, an undo or a switch of
// documents, so the checks must already be up to date by then.
class LegendMenuTest : public GraphsFixture {
 protected:
  QAction& Item(const char* name) {
    QAction* a = main->Action(QString::fromLatin1(name));
    if (a == nullptr) throw std::logic_error(std::string("no menu item ") + name);
    return *a;
  }
  QAction& Legend() { return Item("mnuView_Legend"); }
  void Activate(frmDocument& d) {
    // The subwindow is the document's parent widget, and the area activates subwindows, not their
    // contents. Events are then processed so that queued work from the switch is done before a
    // test reads the checks.
    main->findChild<QMdiArea*>(QStringLiteral("mdiArea"))
        ->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(d.parentWidget()));
    QApplication::processEvents();
  }
  // The longest run of the axes' black along the picture's ninth row (the
  // legend's top edge, 8 pixels down) in its left or right half.
  static int OutlineRun(frmDocument& d, bool right) {
    const QImage& picture = d.Picture();
    // The offset is scaled by the device pixel ratio because pixel() counts device pixels: row 8
    // at ratio 1, row 12 at 1.5.
    const int y = static_cast<int>(std::lround(8 * picture.devicePixelRatio()));
    int best = 0, run = 0;
    // A width of 401 gives columns 0 to 199 on the left and 200 to 400 on the right, so no column
    // counts twice.
    for (int x = right ? picture.width() / 2 : 0; x < (right ? picture.width() : picture.width() / 2); ++x) {
      // The mask drops alpha. Any other colour resets the run, so black, black, white, black gives
      // 2, and scattered black pixels don't add up to an outline.
      run = (picture.pixel(x, y) & 0xFFFFFF) == 0 ? run + 1 : 0;
      best = std::max(best, run);
    }
    return best;
  }
};

TEST_F(LegendMenuTest, TogglesTheActiveDocumentsLegendAsOneUndoStep) {
  EXPECT_FALSE(Legend().isEnabled()) << "no document";
  frmDocument& doc = NewDocument();
  AddGraph(doc, "sin(x)");
  // Marking the graph as saved makes this the state that undo must return to for FileChanged to be
  // false again.
  doc.Model().MarkSaved();
  doc.WindowRefresh();
  ASSERT_TRUE(Legend().isEnabled());
  EXPECT_TRUE(Legend().isCheckable());
  EXPECT_FALSE(Legend().isChecked());
  EXPECT_TRUE(Item("mnuView_LegendTopRight").isChecked());
  EXPECT_LT(OutlineRun(doc, true), 20);

  Legend().trigger();
  EXPECT_TRUE(Legend().isChecked());
  EXPECT_TRUE(doc.Model().LegendVisible());
  EXPECT_TRUE(doc.Model().FileChanged());
  EXPECT_TRUE(doc.isWindowModified());
  EXPECT_EQ(Item("mnuEdit_Undo").text(), "&Undo Show Legend");
  EXPECT_GT(OutlineRun(doc, true), 20) << "the box at the top right";
  EXPECT_LT(OutlineRun(doc, false), 20);

  Item("mnuEdit_Undo").trigger();
  EXPECT_FALSE(Legend().isChecked());
  EXPECT_FALSE(doc.Model().LegendVisible());
  EXPECT_FALSE(doc.Model().FileChanged()) << "back where it was saved";
  EXPECT_FALSE(doc.Model().CanUndo()) << "one step";
  EXPECT_LT(OutlineRun(doc, true), 20);

  Item("mnuEdit_Redo").trigger();
  EXPECT_TRUE(Legend().isChecked());
  Legend().trigger();
  EXPECT_FALSE(doc.Model().LegendVisible());
  EXPECT_EQ(Item("mnuEdit_Undo").text(), "&Undo Hide Legend");
}

TEST_F(LegendMenuTest, ACornerShowsTheLegendThereAndTheChecksFollowTheActiveDocument) {
  frmDocument& first = NewDocument();
  AddGraph(first, "x");
  frmDocument& second = NewDocument();
  AddGraph(second, "x");
  ASSERT_EQ(main->ActiveDocument(), &second);

  Item("mnuView_LegendTopLeft").trigger();
  EXPECT_TRUE(second.Model().LegendVisible());
  EXPECT_EQ(second.Model().LegendPlace(), LegendCorner::TopLeft);
  EXPECT_TRUE(Legend().isChecked());
  EXPECT_TRUE(Item("mnuView_LegendTopLeft").isChecked());
  EXPECT_FALSE(Item("mnuView_LegendTopRight").isChecked()) << "one corner at a time";
  EXPECT_GT(OutlineRun(second, false), 20);
  EXPECT_FALSE(first.Model().LegendVisible()) << "per document";

  Activate(first);
  EXPECT_FALSE(Legend().isChecked());
  EXPECT_TRUE(Item("mnuView_LegendTopRight").isChecked());
  Activate(second);
  EXPECT_TRUE(Legend().isChecked());
  EXPECT_TRUE(Item("mnuView_LegendTopLeft").isChecked());

  // A change made elsewhere (an undo through the model) shows in the checks.
  second.Model().Undo();
  EXPECT_FALSE(Legend().isChecked());
  EXPECT_TRUE(Item("mnuView_LegendTopRight").isChecked());

  // The corner menu stands right after Properties... in the View menu.
  const QList<QAction*> view = main->ViewMenu()->actions();
  // A missing entry gives -1, which can't equal another index plus one, so an absent legend item
  // fails the comparisons below.
  const auto at = [&view](const char* name) {
    for (int i = 0; i < view.size(); ++i) {
      if (view[i]->objectName() == QLatin1String(name)) return i;
    }
    return -1;
  };
  EXPECT_EQ(at("mnuView_Legend"), at("mnuView_DocumentProperties") + 1);
  EXPECT_EQ(at("mnuView_LegendCorner"), at("mnuView_Legend") + 1);
}

TEST_F(LegendMenuTest, DocumentPropertiesKeepTheLegendEvenWithDefaults) {
  frmDocument& doc = NewDocument();
  doc.Model().SetLegend(true, LegendCorner::BottomLeft);
  bool ran = false;
  QTimer timer;
  // The trigger below blocks in the dialog's own event loop, so this timer must be running first;
  // it polls until the dialog is the active modal widget.
  timer.setInterval(0);
  QObject::connect(&timer, &QTimer::timeout, [&] {
    auto* dialog = qobject_cast<frmDocumentProperties*>(QApplication::activeModalWidget());
    if (dialog == nullptr) return;
    timer.stop();
    ran = true;
    dialog->findChild<QPushButton*>(QStringLiteral("cmdDefaults"))->click();
    dialog->findChild<QPushButton*>(QStringLiteral("cmdOK"))->click();
    // A dialog still open after OK would keep the trigger from returning.
    if (dialog->isVisible()) dialog->reject();
  });
  timer.start();
  DocumentAppearance look = doc.Model().Appearance();
  look.BackgroundColor = 0x00FFFF;
  doc.Model().SetAppearance(look);  // so the defaults change something
  Item("mnuView_DocumentProperties").trigger();
  ASSERT_TRUE(ran);
  // White shows that the defaults were really applied; otherwise the legend checks would pass even
  // if the dialog had done nothing.
  EXPECT_EQ(doc.Model().BackgroundColor(), 0xFFFFFF);
  EXPECT_TRUE(doc.Model().LegendVisible());
  EXPECT_EQ(doc.Model().LegendPlace(), LegendCorner::BottomLeft);
  EXPECT_TRUE(Legend().isChecked());
}

}  // namespace
