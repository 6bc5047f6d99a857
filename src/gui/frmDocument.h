// frmDocument: the window of one document. A thin shell over the
// DocumentModel it owns (graphs, samples, variables, view, appearance, file
// state, undo history): the other windows read the model through Model(),
// change it through its operations and follow its signals (Signals()). It
// redraws itself whenever the model says the picture changed, keeps its
// caption marked while the document has unsaved changes, and owns the
// persistent picture (a QImage the size of its client area), draws the model
// into it and shows it, and turns keys, the wheel, the mouse and resizing into
// the model's view operations.
//
// On a high-density screen the picture has the screen's device pixels (the
// client size times the pixel ratio), so lines and text are sharp; twips,
// ScaleWidth, the view and the mouse stay in the window's logical pixels, so
// the ratio changes nothing but the picture's sharpness.
#pragma once

#include <QImage>
#include <QPointer>
#include <QRubberBand>
#include <QWidget>
#include <QWindow>
#include <functional>
#include <optional>

#include "DocumentSignals.h"
#include "LongRunProgress.h"
#include "PrintRender.h"

#include "view/DocumentModel.h"

namespace curvix {

class frmMain;

class frmDocument : public QWidget {
  Q_OBJECT

 public:
  explicit frmDocument(frmMain& main, QWidget* parent = nullptr);
  ~frmDocument() override;

  DocumentModel& Model() { return model_; }
  const DocumentModel& Model() const { return model_; }
  // The model's notifications as signals.
  DocumentSignals& Signals() { return *signals_; }

  // The design client size, in twips.
  static constexpr int DesignWidthTwips = 4680;
  static constexpr int DesignHeightTwips = 3195;

  // The client area a document window opens with (the design size in
  // pixels): the sub window's frame is fitted round it, and Cascade and
  // Restore come back to it.
  QSize sizeHint() const override;

  double TwipsPerPixel() const;
  double ScaleWidth() const;   // client size in twips
  double ScaleHeight() const;
  bool IsMinimized() const;

  // Makes this the next untitled document: "Document" + count.
  void FileNew(int32_t newFileCount);
  // Redraws the picture from the stored samples and shows it, always painting
  // (the draw mode applies to the trace cross only). While minimised it draws
  // nothing and remembers that the picture is stale: restoring the window
  // redraws it. AfterRefresh, when set, runs after each redraw.
  void WindowRefresh();
  // The Trace tool sets this while it is open to put its cross back on a
  // picture that was drawn anew (the window was resized under it).
  std::function<void()> AfterRefresh;
  // A sampling that lasts shows its progress with a Cancel button, which
  // abandons it as the error box's Cancel would; the box goes when the
  // sampling ends. This takes it down after a flow that may have been cut
  // short (opening a file samples every graph).
  void SamplingDone() { progress_.reset(); }
  // The trace cross at sample Pos of graph Index, in the current draw mode.
  void GraphsTrace(int32_t Index, int64_t Pos);
  // The tangent at that sample (with the cross, in the current draw mode).
  void GraphsTangent(int32_t Index, int64_t Pos);
  // Copy or invert: how GraphsTrace and redraws paint.
  void SetDrawMode(curvix::DrawMode mode) { drawMode_ = mode; }
  curvix::DrawMode DrawMode() const { return drawMode_; }

  void MoveLeft();
  void MoveRight();
  void MoveUp();
  void MoveDown();
  void MoveCenter();
  void ZoomIn();
  void ZoomOut();
  void ZoomMax();
  void ZoomDefault();
  void ZoomMin();
  // View > View Range: asks for the x range and the y at the centre.
  void ShowViewRange();
  // View > Fit Graphs.
  void FitGraphs();
  // A Ctrl+left-drag's rubber band is out (Esc or a release ends it).
  bool BoxZooming() const { return band_ != nullptr && band_->isVisible(); }

  // The picture as shown, in device pixels (PictureRatio() to a logical
  // pixel): a redraw still waiting for input to settle is made first.
  const QImage& Picture() {
    FlushRefresh();
    return picture_;
  }
  // The picture at one pixel to a logical pixel, the size the client area
  // measures whatever the screen (what Copy hands on): Picture()
  // itself at a ratio of 1, else drawn anew, a trace cross included.
  QImage LogicalPicture();
  // The size of LogicalPicture(), without drawing it.
  QSize LogicalPictureSize() const;
  // The window's view for a printed page: LogicalPicture()'s view, drawn
  // afresh at any ratio, a trace cross included. Valid while the window is.
  PrintSource ViewPrintSource();
  // The device pixels to a logical one that the picture is drawn at.
  double PictureRatio() const { return pictureRatio_; }
  // Draws as on a screen of that pixel ratio from now on (0: the window's own
  // screen again), as when the window moves to another screen. For tests, on
  // platforms whose ratio cannot be set.
  void SetPictureRatio(double ratio);
  // Makes a redraw that input asked for and that has not run yet.
  void FlushRefresh();
  // Sets the window's caption (shown on its frame and in the Window menu);
  // while the document has unsaved changes the frame marks it as Qt marks a
  // modified window. Caption() is the caption alone.
  void SetCaption(const QString& caption);
  QString Caption() const { return caption_; }

 signals:
  // SetCaption gave the window another caption.
  void captionChanged();
  // What lies under the mouse: its world coordinates and, on a curve, that
  // graph's value ("" for none); both "" when the mouse left the window.
  void pointerRead(const QString& coordinates, const QString& curve);

 public:

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  bool event(QEvent* event) override;

 private:
  void Draw(const std::function<void(Surface&)>& paint);
  // Draws the view as a redraw does, trace cross included, into picture at
  // ratio device pixels to a logical one, leaving the window's own alone.
  void PaintView(QImage& picture, double ratio);
  // The ratio of the screen the window is on (or the one a test set).
  double ScreenRatio() const;
  // A blank picture for the client size at the screen's ratio.
  void NewScreenPicture();
  // Redraws at the screen's ratio when it is not the picture's.
  void FollowScreenRatio();
  // Follows the ratio of the screen the top-level window is on.
  void WatchScreen();
  void AfterViewChange(bool changed);
  // Follows the model: redraws when the picture changed, marks the caption.
  void ConnectModel();
  void ShowChangedMark();
  // Keys and drag moves change the view at once but redraw later, once the
  // input that arrived meanwhile has been read: a redraw slower than the key
  // repeat or the mouse then combines their steps instead of replaying each.
  void AfterInput(bool changed);
  // Reads the world point at the mouse's place (logical pixels) for the
  // status bar; again after the view or the graphs changed under it.
  void ReadPointerAt(QPointF at);
  void ReadPointerAgain();
  // Takes the rubber band down; zooms to it when the drag ended at `end`.
  void EndBoxZoom(std::optional<QPointF> end);

  // Wheel turns that have not yet made a whole notch (120 eighths of a
  // degree), kept per direction between events: touchpads send small steps.
  struct WheelRest {
    int mode = -1;  // what the last turn did: see wheelEvent
    int vertical = 0;
    int horizontal = 0;
  };

  frmMain& main_;
  DocumentModel model_;
  DocumentSignals* signals_;
  QString caption_;
  QImage picture_;  // device pixels
  double pictureRatio_ = 1.0;
  double ratioOverride_ = 0;  // 0: the screen's
  // While PaintView draws: its picture, at redirectRatio_.
  QImage* redirect_ = nullptr;
  double redirectRatio_ = 1.0;
  QPointer<QWindow> watchedWindow_;  // the top-level window whose screen we follow
  QMetaObject::Connection screenWatch_;
  std::optional<LongRunProgress> progress_;  // while a sampling runs
  curvix::DrawMode drawMode_ = curvix::DrawMode::CopyPen;
  bool stale_ = false;  // a redraw was skipped while minimised
  bool refreshPending_ = false;  // input changed the view; its redraw is queued
  WheelRest wheelRest_;
  QRubberBand* band_ = nullptr;  // the box zoom's, made at its first use
  QPointF bandStart_;
  std::optional<QPointF> pointer_;  // where the mouse is over the window
};

}  // namespace curvix
