#include "frmDocument.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScopeGuard>
#include <QWheelEvent>
#include <QWindow>
#include <algorithm>
#include <cmath>

#include "ImageOutput.h"
#include "PainterSurface.h"
#include "PathText.h"
#include "frmMain.h"
#include "MessageBoxes.h"
#include "frmViewRange.h"
#include "view/PointerReading.h"

namespace curvix {
namespace {

// The platform's key codes for the keys the view reacts to.
int32_t KeyCodeOf(const QKeyEvent& e) {
  const bool keypad = e.modifiers().testFlag(Qt::KeypadModifier);
  switch (e.key()) {
    case Qt::Key_Left: return 37;
    case Qt::Key_Up: return 38;
    case Qt::Key_Right: return 39;
    case Qt::Key_Down: return 40;
    case Qt::Key_Insert: return 45;
    default: break;
  }
  if (keypad && e.key() >= Qt::Key_0 && e.key() <= Qt::Key_9) return 96 + (e.key() - Qt::Key_0);
  return 0;
}

// The character typed, for the zoom keys.
int32_t KeyAsciiOf(const QKeyEvent& e) {
  if (e.key() == Qt::Key_Return || e.key() == Qt::Key_Enter) return 13;
  const QString text = e.text();
  if (text.size() == 1 && text[0].unicode() < 128) return text[0].unicode();
  return 0;
}

// The device pixels of a picture for a client area of the given logical size.
QSize DevicePixels(QSize logical, double ratio) {
  if (ratio == 1.0) return logical;
  return {static_cast<int>(std::lround(logical.width() * ratio)),
          static_cast<int>(std::lround(logical.height() * ratio))};
}

// Ratios beyond any screen's are taken as the nearest sane one: the picture's
// memory grows with the square of the ratio.
double SaneRatio(double ratio) { return ratio > 0 ? std::clamp(ratio, 0.25, 8.0) : 1.0; }

// One notch of a mouse wheel, in the eighths of a degree Qt reports.
constexpr int WheelNotch = 120;

// Adds a turn to what is left of the last ones in its direction and takes out
// the whole notches, signed; a turn the other way starts afresh.
int64_t TakeNotches(int& rest, int64_t delta) {
  if ((rest > 0 && delta < 0) || (rest < 0 && delta > 0)) rest = 0;
  const int64_t sum = rest + delta;
  const int64_t notches = sum / WheelNotch;
  rest = static_cast<int>(sum - notches * WheelNotch);
  return notches;
}

}  // namespace

frmDocument::frmDocument(frmMain& main, QWidget* parent)
    : QWidget(parent), main_(main), model_(&main.ViewOptionsInUse()), signals_(new DocumentSignals(this)) {
  model_.SetSampleBudget(main.SampleBudgetInUse());
  model_.AddListener(signals_);
  setAttribute(Qt::WA_OpaquePaintEvent);
  setFocusPolicy(Qt::StrongFocus);
  setMouseTracking(true);  // the status bar follows the mouse
  setFont(DocumentFont());
  setWindowTitle(QStringLiteral("New Document"));
  resize(sizeHint());
  NewScreenPicture();
  model_.Progress = [this](int64_t done, int64_t total) {
    if (!progress_) progress_.emplace(window(), QStringLiteral("Sampling the graph..."));
    return (*progress_)(done, total);
  };
  model_.SamplingEnded = [this] { progress_.reset(); };
  model_.RetrySampling = [](const RuntimeFailure& failure) {
    return ShowError(failure, MsgButtons::RetryCancel) == MsgResult::Retry;
  };
  ConnectModel();
}

frmDocument::~frmDocument() { model_.RemoveListener(signals_); }

void frmDocument::ConnectModel() {
  DocumentSignals* s = signals_;
  const auto redraw = [this] { WindowRefresh(); };
  const auto redrawIf = [this](int, bool changed) {
    if (changed) WindowRefresh();
  };
  connect(s, &DocumentSignals::graphAdded, this, redraw);
  connect(s, &DocumentSignals::graphChanged, this, redrawIf);
  connect(s, &DocumentSignals::graphDeleted, this, redraw);
  connect(s, &DocumentSignals::samplesChanged, this, redraw);
  connect(s, &DocumentSignals::variableAdded, this, redrawIf);
  connect(s, &DocumentSignals::variableChanged, this, redrawIf);
  connect(s, &DocumentSignals::appearanceChanged, this, redraw);
  connect(s, &DocumentSignals::fileStateChanged, this, &frmDocument::ShowChangedMark);
}

QSize frmDocument::sizeHint() const {
  const double tpp = TwipsPerPixel();
  return {static_cast<int>(std::lround(DesignWidthTwips / tpp)),
          static_cast<int>(std::lround(DesignHeightTwips / tpp))};
}

double frmDocument::TwipsPerPixel() const {
  const int dpi = logicalDpiX();
  return dpi > 0 ? 1440.0 / dpi : 15.0;
}

double frmDocument::ScaleWidth() const { return width() * TwipsPerPixel(); }
double frmDocument::ScaleHeight() const { return height() * TwipsPerPixel(); }

bool frmDocument::IsMinimized() const {
  const QWidget* frame = parentWidget();
  return frame != nullptr ? frame->isMinimized() : isMinimized();
}

void frmDocument::SetCaption(const QString& caption) {
  caption_ = caption;
  ShowChangedMark();
  emit captionChanged();
}

void frmDocument::ShowChangedMark() {
  // An unchanged document's title is its caption alone, exactly; a changed
  // one carries Qt's placeholder, which the frame shows as "*".
  const bool changed = model_.FileChanged();
  const QString title = changed ? caption_ + QStringLiteral("[*]") : caption_;
  setWindowTitle(title);
  setWindowModified(changed);
  if (QWidget* frame = parentWidget()) {
    frame->setWindowTitle(title);
    frame->setWindowModified(changed);
  }
}

void frmDocument::FileNew(int32_t newFileCount) {
  model_.SetFileName("Document" + std::to_string(newFileCount));
  SetCaption(DisplayPath(model_.FileName()));
  model_.SetResizeEnabled(true);
  WindowRefresh();
}

void frmDocument::Draw(const std::function<void(Surface&)>& paint) {
  if (redirect_ != nullptr) {
    QPainter painter(redirect_);
    PainterSurface surface(painter, redirect_->size(), TwipsPerPixel(), redirectRatio_);
    surface.SetDrawMode(drawMode_);
    paint(surface);
    return;
  }
  if (!size().isEmpty() && (pictureRatio_ != ScreenRatio() ||
                            picture_.size() != DevicePixels(size(), pictureRatio_))) {
    NewScreenPicture();
  }
  if (picture_.isNull()) return;
  {
    QPainter painter(&picture_);
    PainterSurface surface(painter, picture_.size(), TwipsPerPixel(), pictureRatio_);
    surface.SetDrawMode(drawMode_);
    paint(surface);
  }
  update();
}

double frmDocument::ScreenRatio() const {
  return SaneRatio(ratioOverride_ > 0 ? ratioOverride_ : devicePixelRatio());
}

void frmDocument::NewScreenPicture() {
  const double ratio = ScreenRatio();
  picture_ = NewPicture(DevicePixels(size(), ratio));
  pictureRatio_ = ratio;
}

void frmDocument::FollowScreenRatio() {
  if (ScreenRatio() == pictureRatio_) return;
  if (IsMinimized()) {
    stale_ = true;  // drawn at the new ratio when it is restored
    return;
  }
  WindowRefresh();
}

void frmDocument::SetPictureRatio(double ratio) {
  ratioOverride_ = ratio > 0 ? SaneRatio(ratio) : 0;
  FollowScreenRatio();
}

void frmDocument::WatchScreen() {
  QWindow* handle = window()->windowHandle();
  if (handle == nullptr || handle == watchedWindow_) return;
  disconnect(screenWatch_);
  watchedWindow_ = handle;
  screenWatch_ = connect(handle, &QWindow::screenChanged, this, [this] { FollowScreenRatio(); });
}

QImage frmDocument::LogicalPicture() {
  FlushRefresh();
  if (pictureRatio_ == 1.0 || size().isEmpty()) return picture_;
  QImage picture = NewPicture(size());
  PaintView(picture, 1.0);
  return picture;
}

void frmDocument::PaintView(QImage& picture, double ratio) {
  redirect_ = &picture;
  redirectRatio_ = ratio;
  const auto back = qScopeGuard([this] { redirect_ = nullptr; });
  // As a redraw makes it, with what the trace tool puts back on a redrawn
  // picture.
  Draw([this](Surface& s) {
    s.SetDrawMode(DrawMode::CopyPen);
    model_.Draw(s);
  });
  if (AfterRefresh) AfterRefresh();
}

PrintSource frmDocument::ViewPrintSource() {
  FlushRefresh();
  PrintSource source;
  source.Logical = LogicalPictureSize();
  source.TwipsPerPixel = TwipsPerPixel();
  source.Paint = [this](QImage& picture, double ratio) { PaintView(picture, ratio); };
  return source;
}

QSize frmDocument::LogicalPictureSize() const {
  return pictureRatio_ == 1.0 || size().isEmpty() ? picture_.size() : size();
}

void frmDocument::WindowRefresh() {
  refreshPending_ = false;
  if (IsMinimized()) {
    stale_ = true;
    return;
  }
  stale_ = false;
  // A redraw starts from a cleared picture: inverting it would turn the
  // background, the grid and the curves into their negatives.
  Draw([this](Surface& s) {
    s.SetDrawMode(DrawMode::CopyPen);
    model_.Draw(s);
  });
  if (AfterRefresh) AfterRefresh();
  ReadPointerAgain();
}

void frmDocument::GraphsTrace(int32_t Index, int64_t Pos) {
  Draw([&](Surface& s) { model_.GraphsTrace(s, Index, Pos); });
}

void frmDocument::GraphsTangent(int32_t Index, int64_t Pos) {
  Draw([&](Surface& s) { model_.GraphsTangent(s, Index, Pos); });
}

void frmDocument::AfterViewChange(bool changed) {
  if (changed) WindowRefresh();
}

void frmDocument::AfterInput(bool changed) {
  if (!changed || refreshPending_) return;
  refreshPending_ = true;
  // Queued behind the input already waiting; dropped if the window goes first.
  QMetaObject::invokeMethod(this, &frmDocument::FlushRefresh, Qt::QueuedConnection);
}

void frmDocument::FlushRefresh() {
  if (refreshPending_) WindowRefresh();
}

void frmDocument::MoveLeft() { AfterViewChange(model_.MoveLeft()); }
void frmDocument::MoveRight() { AfterViewChange(model_.MoveRight()); }
void frmDocument::MoveUp() { AfterViewChange(model_.MoveUp()); }
void frmDocument::MoveDown() { AfterViewChange(model_.MoveDown()); }
void frmDocument::MoveCenter() {
  AfterViewChange(model_.MoveCenter(ScaleWidth(), ScaleHeight()));
}
void frmDocument::ZoomIn() { AfterViewChange(model_.ZoomIn()); }
void frmDocument::ZoomOut() { AfterViewChange(model_.ZoomOut()); }
void frmDocument::ZoomMax() { AfterViewChange(model_.ZoomMax()); }
void frmDocument::ZoomDefault() { AfterViewChange(model_.ZoomDefault()); }
void frmDocument::ZoomMin() { AfterViewChange(model_.ZoomMin()); }

void frmDocument::ShowViewRange() {
  frmViewRange dialog(window(), CurrentViewRange(model_), model_.LastScaleWidth(),
                      model_.LastScaleHeight());
  if (dialog.exec() != QDialog::Accepted) return;
  AfterViewChange(model_.ShowRange(dialog.Chosen()));
}

void frmDocument::FitGraphs() { AfterViewChange(model_.FitGraphs()); }

void frmDocument::ReadPointerAt(QPointF at) {
  pointer_ = at;
  const double tpp = TwipsPerPixel();
  const PointerReading reading = ReadPointer(model_, at.x() * tpp, at.y() * tpp, PointerReach * tpp / 15, tpp);
  emit pointerRead(QString::fromLatin1(CoordinatesText(reading)),
                   QString::fromLatin1(CurveText(model_, reading)));
}

void frmDocument::ReadPointerAgain() {
  if (pointer_ && underMouse()) ReadPointerAt(*pointer_);
}

void frmDocument::leaveEvent(QEvent* event) {
  pointer_.reset();
  emit pointerRead(QString(), QString());
  QWidget::leaveEvent(event);
}

void frmDocument::EndBoxZoom(std::optional<QPointF> end) {
  if (!BoxZooming()) return;
  band_->hide();
  unsetCursor();
  if (!end) return;
  // The box between the points pressed and released.
  const double tpp = TwipsPerPixel();
  AfterViewChange(model_.ZoomToBox(bandStart_.x() * tpp, bandStart_.y() * tpp, end->x() * tpp,
                                   end->y() * tpp));
}

void frmDocument::paintEvent(QPaintEvent*) {
  FlushRefresh();  // never show a picture the view has moved away from
  // The screen's ratio may have changed without a word (some platforms send
  // none when the window moves to another screen): the repaint that follows
  // brings the picture to it.
  FollowScreenRatio();
  QPainter painter(this);
  if (pictureRatio_ == 1.0) {
    painter.drawImage(0, 0, picture_);
  } else {
    // Device pixel for device pixel on a screen of the picture's ratio.
    painter.drawImage(QRectF(QPointF(0, 0), QSizeF(picture_.size()) / pictureRatio_), picture_);
  }
}

void frmDocument::resizeEvent(QResizeEvent*) {
  if (!size().isEmpty()) NewScreenPicture();
  if (IsMinimized()) {
    stale_ = true;
    return;
  }
  if (model_.Resize(ScaleWidth(), ScaleHeight())) WindowRefresh();
}

bool frmDocument::event(QEvent* event) {
#if QT_VERSION >= QT_VERSION_CHECK(6, 6, 0)
  if (event->type() == QEvent::DevicePixelRatioChange) FollowScreenRatio();
#endif
  return QWidget::event(event);
}

void frmDocument::showEvent(QShowEvent*) {
  WatchScreen();
  // A minimised sub window hides its document; restoring shows it again,
  // often at the size it had, so no resize comes to draw what changed.
  if (stale_ && !IsMinimized()) WindowRefresh();
}

void frmDocument::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape && BoxZooming()) {
    EndBoxZoom(std::nullopt);
    return;
  }
  const int32_t code = KeyCodeOf(*event);
  bool handled = false;
  if (code != 0) {
    AfterInput(model_.KeyDown(code, ScaleWidth(), ScaleHeight()));
    handled = true;
  }
  // Keypad digits type a digit too; only the key itself moves the view.
  const int32_t ascii = code == 0 ? KeyAsciiOf(*event) : 0;
  if (ascii == 13 || ascii == 42 || ascii == 43 || ascii == 45 || ascii == 47) {
    AfterInput(model_.KeyPress(ascii));
    handled = true;
  }
  if (!handled) QWidget::keyPressEvent(event);
}

void frmDocument::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  if ((event->modifiers() & ~Qt::KeypadModifier) == Qt::ControlModifier) {
    // Ctrl: a rubber band for the box to zoom to.
    if (band_ == nullptr) band_ = new QRubberBand(QRubberBand::Rectangle, this);
    bandStart_ = event->position();
    band_->setGeometry(QRect(bandStart_.toPoint(), QSize()));
    band_->show();
    setCursor(Qt::CrossCursor);
    return;
  }
  const double tpp = TwipsPerPixel();
  model_.DragStart(event->position().x() * tpp, event->position().y() * tpp);
  setCursor(Qt::SizeAllCursor);
}

void frmDocument::mouseMoveEvent(QMouseEvent* event) {
  if (BoxZooming()) {
    band_->setGeometry(QRect(bandStart_.toPoint(), event->position().toPoint()).normalized());
  } else if (model_.Dragging()) {
    const double tpp = TwipsPerPixel();
    AfterInput(model_.DragMove(event->position().x() * tpp, event->position().y() * tpp));
  }
  ReadPointerAt(event->position());
}

void frmDocument::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) {
    if (BoxZooming()) {
      EndBoxZoom(event->position());
    } else if (model_.Dragging()) {
      unsetCursor();
      model_.DragEnd();
    }
    return;
  }
  if (event->button() == Qt::RightButton) {
    EndBoxZoom(std::nullopt);
    // The menu acts on the active document: make this one active first.
    if (main_.ActiveDocument() != this) {
      main_.ActivateDocument(this);
      setFocus();
      QCoreApplication::processEvents();
    }
    main_.ViewMenu()->popup(event->globalPosition().toPoint());
  }
}

// The wheel moves the view as the arrow keys do, one step a notch: up and
// down, or with Shift left and right (forward is up, or left); with Ctrl it
// zooms by WheelZoomFactor a notch (forward zooms in), keeping the point
// under the mouse where it is, past the zoom keys' limits; a touchpad's small
// turns zoom by their share of a notch. A tilted wheel or a sideways
// swipe pans left and right too, and some platforms report Shift's turns that
// way. Other modifiers leave the view alone.
void frmDocument::wheelEvent(QWheelEvent* event) {
  enum { Pan = 0, PanSideways = 1, Zoom = 2 };
  const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
  int mode;
  if (modifiers == Qt::NoModifier) {
    mode = Pan;
  } else if (modifiers == Qt::ShiftModifier) {
    mode = PanSideways;
  } else if (modifiers == Qt::ControlModifier) {
    mode = Zoom;
  } else {
    event->ignore();
    return;
  }
  if (mode != wheelRest_.mode) wheelRest_ = WheelRest{mode, 0, 0};
  const QPoint delta = event->angleDelta();
  int64_t vertical = 0, horizontal = 0;
  if (mode == Zoom) {
    const double tpp = TwipsPerPixel();
    const QPointF at = event->position();
    AfterInput(model_.WheelZoom(at.x() * tpp, at.y() * tpp, delta.y() / double{WheelNotch}));
    ReadPointerAt(at);
    event->accept();
    return;
  }
  if (mode == PanSideways) {
    // Whichever way the platform reports it, Shift's turn pans sideways.
    horizontal = TakeNotches(wheelRest_.horizontal, int64_t{delta.x()} + delta.y());
  } else {
    vertical = TakeNotches(wheelRest_.vertical, delta.y());
    horizontal = TakeNotches(wheelRest_.horizontal, delta.x());
  }
  // Each notch is one step of the view; once a step changes nothing (the
  // scale at its limit, the origin at the end of its range), neither would
  // the rest, so a huge turn costs no more than the view can move.
  auto repeat = [this](int64_t times, bool (DocumentModel::*step)()) {
    for (int64_t k = 0; k < times; ++k) {
      const bool changed = (model_.*step)();
      AfterInput(changed);
      if (!changed) break;
    }
  };
  repeat(vertical, &DocumentModel::MoveUp);
  repeat(-vertical, &DocumentModel::MoveDown);
  repeat(horizontal, &DocumentModel::MoveLeft);
  repeat(-horizontal, &DocumentModel::MoveRight);
  event->accept();
}

void frmDocument::closeEvent(QCloseEvent* event) {
  if (!model_.FileChanged()) {
    event->accept();
    return;
  }
  const MsgResult answer =
      MsgBox("Save chages to " + model_.FileName() + "?", MsgButtons::YesNoCancel, MsgIcon::Question);
  if (answer == MsgResult::Cancel) {
    main_.CloseStopped();
    event->ignore();
    return;
  }
  // Yes saves this document, even when another one is active; the window
  // then closes whether or not the save was completed.
  if (answer == MsgResult::Yes) main_.SaveDocument(*this);
  event->accept();
}

}  // namespace curvix
