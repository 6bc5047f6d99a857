// The progress box of long runs: silent for a short run, then a modal box
// whose Cancel ends the run, and gone with the run.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QProgressDialog>
#include <QPushButton>
#include <QTimer>

#include "GuiTestApp.h"
#include "LongRunProgress.h"

namespace curvix {
namespace {

QProgressDialog* VisibleBox() {
  for (QWidget* w : QApplication::topLevelWidgets()) {
    auto* box = qobject_cast<QProgressDialog*>(w);
    if (box != nullptr && box->isVisible()) return box;
  }
  return nullptr;
}

TEST(LongRunProgress, AShortRunShowsNothingALongOneABoxWhoseCancelEndsIt) {
  testsupport::EnsureWidgetApp();
  QWidget owner;
  owner.show();
  {
    LongRunProgress progress(&owner, QStringLiteral("Searching for zeroes..."));
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < LongRunProgress::ShowAfterMs - 100) {
      ASSERT_TRUE(progress(clock.elapsed(), 1000000));
      ASSERT_EQ(VisibleBox(), nullptr) << "shown after " << clock.elapsed() << " ms";
    }

    // The user presses Cancel as soon as the box is there.
    QString label, title;
    QTimer user;
    user.setInterval(10);
    QObject::connect(&user, &QTimer::timeout, [&] {
      if (QProgressDialog* box = VisibleBox()) {
        label = box->labelText();
        title = box->windowTitle();
        for (QPushButton* b : box->findChildren<QPushButton*>()) {
          if (b->text() == QStringLiteral("Cancel")) b->click();
        }
      }
    });
    user.start();
    bool going = true;
    // The run moves slowly: no step of the bar for the whole wait, so Cancel
    // must be answered between steps.
    while (going && clock.elapsed() < 10000) going = progress(1, 1000000000000);
    EXPECT_FALSE(going) << "Cancel did not end the run";
    EXPECT_LT(clock.elapsed(), 5000);
    EXPECT_EQ(label, QStringLiteral("Searching for zeroes..."));
    EXPECT_EQ(title, QStringLiteral("Curvix"));
    EXPECT_TRUE(progress.Cancelled());
    EXPECT_FALSE(progress(2, 1000000000000)) << "a cancelled run stays cancelled";
  }
  QApplication::processEvents();
  EXPECT_EQ(VisibleBox(), nullptr) << "the box outlived its run";
}

}  // namespace
}  // namespace curvix
