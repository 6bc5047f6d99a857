#include "ToolDialog.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <vector>

#include "FocusReturn.h"
#include "frmMain.h"

namespace curvix {
namespace {

double TwipsPerPixel(double dpi) { return dpi > 0 ? 1440.0 / dpi : 15.0; }

// A mouse press after the focus arrives would put the caret where it was
// pressed: the selection is made once that press has been handled.
class SelectAllFilter : public QObject {
 public:
  using QObject::QObject;
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::FocusIn) {
      auto* box = static_cast<QLineEdit*>(watched);
      box->selectAll();
      QTimer::singleShot(0, box, [box] {
        if (box->hasFocus()) box->selectAll();
      });
    }
    return false;
  }
};

}  // namespace

ScreenMetrics ScreenMetricsOf(const QWidget& near) {
  const QScreen* screen = near.screen() != nullptr ? near.screen() : QGuiApplication::primaryScreen();
  ScreenMetrics metrics;
  if (screen != nullptr) {
    metrics.TwipsPerPixelX = TwipsPerPixel(screen->logicalDotsPerInchX());
    metrics.TwipsPerPixelY = TwipsPerPixel(screen->logicalDotsPerInchY());
    metrics.WidthTwips = screen->geometry().width() * metrics.TwipsPerPixelX;
    metrics.HeightTwips = screen->geometry().height() * metrics.TwipsPerPixelY;
  }
  return metrics;
}

void SelectAllOnFocus(QLineEdit* box) { box->installEventFilter(new SelectAllFilter(box)); }

void ShowButtonFace(QLineEdit* box, bool buttonFace) {
  QPalette palette = QApplication::palette(box);
  if (buttonFace) {
    const QColor face = palette.color(QPalette::Active, QPalette::Button);
    for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
      palette.setColor(group, QPalette::Base, face);
    }
  }
  box->setPalette(palette);
}

QLabel* BuddyLabel(const QString& caption, QWidget* buddy, QWidget* parent) {
  auto* label = new QLabel(caption, parent);
  label->setBuddy(buddy);
  return label;
}

ToolDialog::ToolDialog(frmMain& main, ToolWindow window)
    // Only a title and a close box: without CustomizeWindowHint the window
    // manager adds its minimise and maximise buttons.
    : QDialog(&main, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                         Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      main_(main),
      window_(window) {
  setModal(true);
}

int ToolDialog::exec() {
  PlaceWindow();
  const int result = QDialog::exec();
  TakeFocusBack(main_);
  return result;
}

// The frame the window manager puts round a window. The dialog's own is not
// known before it is shown (on X11 not before the window manager has framed
// it, and making the window early would make move() place its client area
// instead of its frame): the main window's, framed the same way, stands in.
QMargins ToolDialog::FrameMargins() const {
  const QRect inner = main_.geometry();
  const QRect outer = main_.frameGeometry();
  return {inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
          outer.bottom() - inner.bottom()};
}

void ToolDialog::PlaceWindow() {
  adjustSize();
  setFixedSize(size());
  // Top and Left are the frame's corner, as the window manager places it, so
  // the window is centred by its frame: its title bar and borders included.
  const QSize frame = size().grownBy(FrameMargins());
  const ScreenMetrics metrics = ScreenMetricsOf(main_);
  const TwipSize size{frame.width() * metrics.TwipsPerPixelX, frame.height() * metrics.TwipsPerPixelY};
  const ToolWindowPosition p = main_.Options().SaveWindowsPos
                                   ? LoadToolWindowPosition(main_.Settings(), window_, metrics, size)
                                   : CenteredToolWindowPosition(metrics, size);
  // A place saved on a screen that is gone is brought back within reach.
  const auto left = static_cast<int32_t>(std::clamp(std::lround(p.Left / metrics.TwipsPerPixelX), -100000L, 100000L));
  const auto top = static_cast<int32_t>(std::clamp(std::lround(p.Top / metrics.TwipsPerPixelY), -100000L, 100000L));
  std::vector<RectL> areas;
  for (const QScreen* screen : QGuiApplication::screens()) {
    const QRect a = screen->availableGeometry();
    areas.push_back({a.left(), a.top(), a.left() + a.width(), a.top() + a.height()});
  }
  const RectL r = KeepWithinReach({left, top, left + frame.width(), top + frame.height()}, areas);
  move(r.left, r.top);
}

void ToolDialog::done(int result) {
  if (!closed_) {
    closed_ = true;
    if (main_.Options().SaveWindowsPos) {
      const ScreenMetrics metrics = ScreenMetricsOf(*this);
      const QPoint corner = pos();
      SaveToolWindowPosition(main_.Settings(), window_,
                             {static_cast<float>(std::lround(corner.y() * metrics.TwipsPerPixelY)),
                              static_cast<float>(std::lround(corner.x() * metrics.TwipsPerPixelX))});
    }
  }
  QDialog::done(result);
}

}  // namespace curvix
