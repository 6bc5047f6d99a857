/*
 * Gives a list and its three buttons their layout, keyboard handling, placement and link to a
 * document, and leaves the commands and the lines to derived classes. Clicks, keys and double
 * clicks all end in the same cmd..._Click methods. Lengths are held in twips and turned into
 * pixels at the window's own DPI, and resizeEvent turns them back to lay the controls out again.
 * Follow ties the window to one document at a time, and closeEvent writes the rectangle that
 * PlaceWindow reads.
 */
#include "ListToolWindow.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QListWidget>
#include <QPushButton>
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "ToolDialog.h"
#include "frmDocument.h"
#include "frmMain.h"

namespace curvix {
namespace {

// The layout of the design, in twips.
constexpr int ListLeft = 120;
constexpr int ListTop = 120;
constexpr int ListWidth = 3855;
constexpr int ListHeight = 2145;
constexpr int ButtonLeft = 4080;
constexpr int ButtonWidth = 1095;
constexpr int ButtonHeight = 375;
constexpr int AddTop = 120;
constexpr int PropertiesTop = 600;
constexpr int DeleteTop = 1080;

// Resizing: the buttons keep this distance from the right edge, the list its
// margin; below these sizes the layout stays as it is.
constexpr int ButtonsFromRight = 1215;
constexpr int Margin = 240;
constexpr int SmallestButtonLeft = 1500;
constexpr int SmallestHeight = 1575;

// An inch has 1440 twips, so 96 DPI gives 15 and 144 DPI gives 10. A DPI of zero or less falls
// back to 15 instead of dividing by it.
double TwipsPerPixel(double dpi) { return dpi > 0 ? 1440.0 / dpi : 15.0; }

int32_t WholeTwips(double twips) { return static_cast<int32_t>(std::lround(twips)); }

}  // namespace

ListToolWindow::ListToolWindow(frmMain& main, ListWindow kind, const char* windowName,
                               const char* listName)
    : QWidget(&main, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                         Qt::WindowCloseButtonHint),
      main_(main),
      kind_(kind) {
  setObjectName(QString::fromLatin1(windowName));
  setAttribute(Qt::WA_DeleteOnClose);

  list_ = new QListWidget(this);
  list_->setObjectName(QString::fromLatin1(listName));
  list_->setSelectionMode(QAbstractItemView::SingleSelection);
  cmdAdd = new QPushButton(QStringLiteral("&Add"), this);
  cmdAdd->setObjectName(QStringLiteral("cmdAdd"));
  cmdProperties = new QPushButton(QStringLiteral("&Properties"), this);
  cmdProperties->setObjectName(QStringLiteral("cmdProperties"));
  cmdDelete = new QPushButton(QStringLiteral("&Delete"), this);
  cmdDelete->setObjectName(QStringLiteral("cmdDelete"));
  // The buttons start disabled. The keys and the double click test the same state, so enabling a
  // button also opens its shortcut.
  for (QPushButton* b : {cmdAdd, cmdProperties, cmdDelete}) {
    b->setAutoDefault(false);
    b->setEnabled(false);
  }

  SetTwipsGeometry(list_, ListLeft, ListTop, ListWidth, ListHeight);
  SetTwipsGeometry(cmdAdd, ButtonLeft, AddTop, ButtonWidth, ButtonHeight);
  SetTwipsGeometry(cmdProperties, ButtonLeft, PropertiesTop, ButtonWidth, ButtonHeight);
  SetTwipsGeometry(cmdDelete, ButtonLeft, DeleteTop, ButtonWidth, ButtonHeight);

  connect(cmdAdd, &QPushButton::clicked, this, [this] { cmdAdd_Click(); });
  connect(cmdProperties, &QPushButton::clicked, this, [this] { cmdProperties_Click(); });
  connect(cmdDelete, &QPushButton::clicked, this, [this] { cmdDelete_Click(); });
  // A double click on a line edits it.
  connect(list_, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem*) {
    if (cmdProperties->isEnabled()) cmdProperties_Click();
  });
  // The filter sees the list's key presses before the list does.
  list_->installEventFilter(this);

  resize(PixelsX(DesignWidthTwips), PixelsY(DesignHeightTwips));
}

int ListToolWindow::SelectedLine() const {
  const QList<QListWidgetItem*> selected = list_->selectedItems();
  return selected.isEmpty() ? -1 : list_->row(selected.front());
}

double ListToolWindow::TwipsPerPixelX() const { return TwipsPerPixel(logicalDpiX()); }
double ListToolWindow::TwipsPerPixelY() const { return TwipsPerPixel(logicalDpiY()); }

int ListToolWindow::PixelsX(double twips) const {
  return static_cast<int>(std::lround(twips / TwipsPerPixelX()));
}

int ListToolWindow::PixelsY(double twips) const {
  return static_cast<int>(std::lround(twips / TwipsPerPixelY()));
}

void ListToolWindow::SetTwipsGeometry(QWidget* control, int left, int top, int width, int height) {
  control->setGeometry(PixelsX(left), PixelsY(top), PixelsX(width), PixelsY(height));
}

void ListToolWindow::PlaceWindow() {
  const ScreenMetrics metrics = ScreenMetricsOf(main_);
  const TwipSize size{DesignWidthTwips, DesignHeightTwips};
  // The placement is the client area's rectangle in screen pixels, the same
  // rectangle that closing writes back.
  if (main_.Options().SaveWindowsPos) {
    // Right and bottom lie just past the last pixel, so the differences are the width and height.
    // An empty or inverted rectangle still gives a window of at least one pixel.
    const RectL r = LoadListWindowPlacement(main_.Settings(), kind_, metrics, size).rcNormalPosition;
    setWindowState(Qt::WindowNoState);
    setGeometry(r.left, r.top, std::max(1, r.right - r.left), std::max(1, r.bottom - r.top));
  } else {
    // Only the position comes from here, in twips and cut down to whole pixels; the size stays as
    // the constructor set it.
    const TwipPoint p = CenteredListWindowPosition(kind_, metrics, size);
    setGeometry(static_cast<int>(p.Left / metrics.TwipsPerPixelX),
                static_cast<int>(p.Top / metrics.TwipsPerPixelY), width(), height());
  }
}

bool ListToolWindow::eventFilter(QObject* watched, QEvent* event) {
  if (watched == list_ && event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<QKeyEvent*>(event);
    // Enter on the numeric keypad carries KeypadModifier, so that one is allowed. With Ctrl, Shift
    // or Alt held, the key goes on to the list.
    if (key->modifiers() & ~Qt::KeypadModifier) return QWidget::eventFilter(watched, event);
    switch (key->key()) {
      case Qt::Key_Return:
      case Qt::Key_Enter:
        if (cmdProperties->isEnabled()) cmdProperties_Click();
        // The key is swallowed even when the button is disabled, so the list never acts on it.
        return true;
      case Qt::Key_Delete:
        if (cmdDelete->isEnabled()) cmdDelete_Click();
        return true;
      default: break;
    }
  }
  return QWidget::eventFilter(watched, event);
}

void ListToolWindow::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  const int32_t innerWidth = WholeTwips(width() * TwipsPerPixelX());
  const int32_t innerHeight = WholeTwips(height() * TwipsPerPixelY());
  // At 96 DPI the design width of 353 pixels is 5295 twips: the buttons go to 4080 and the list
  // becomes 3840 wide, 256 pixels. Width and height are tested separately, so one can still follow
  // the window when the other is too small.
  const int32_t w = innerWidth - ButtonsFromRight;
  if (w > SmallestButtonLeft) {
    list_->resize(PixelsX(w - Margin), list_->height());
    for (QPushButton* b : {cmdAdd, cmdProperties, cmdDelete}) b->move(PixelsX(w), b->y());
  }
  if (innerHeight > SmallestHeight) list_->resize(list_->width(), PixelsY(innerHeight - Margin));
  // Pending events are handled before this returns, so other handlers can run in the middle of a
  // resize.
  QCoreApplication::processEvents();
}

void ListToolWindow::Follow(frmDocument* document) {
  // Following the same document twice would otherwise connect everything twice.
  if (document == followed_) return;
  if (followed_) {
    // This removes only connections that have this window as receiver, so FollowLines has to
    // connect with it as the receiver too.
    disconnect(&followed_->Signals(), nullptr, this, nullptr);
    disconnect(followed_, nullptr, this, nullptr);
  }
  followed_ = document;
  if (document == nullptr) return;
  // A file read into it, or a new name: the caption and the lines anew.
  connect(&document->Signals(), &DocumentSignals::contentReplaced, this, [this] { UpdateList(); });
  connect(document, &frmDocument::captionChanged, this, [this] { UpdateList(); });
  FollowLines(document->Signals());
}

void ListToolWindow::closeEvent(QCloseEvent* event) {
  if (main_.Options().SaveWindowsPos) {
    // The normal geometry is the unmaximized one. QRect's right() is left + width - 1, so the sums
    // are used: left 100 and width 353 store 453, not 452.
    const QRect r = normalGeometry();
    SaveListWindowRect(main_.Settings(), kind_,
                       RectL{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()});
  }
  // Deletion on close is deferred, so the object outlives this call for a while and Loaded must
  // already say false.
  loaded_ = false;
  main_.activateWindow();
  event->accept();
}

}  // namespace curvix
