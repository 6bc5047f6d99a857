// frmDocument: the window of one document. A thin shell over DocumentModel
// (graphs, samples, variables, view, appearance, file state), which it
// inherits so tool windows reach every member by its own name. It owns the
// persistent picture (a QImage the size of its client area), draws the model
// into it and shows it, and turns keys, mouse and resizing into the model's
// view operations.
#pragma once

#include <QImage>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <optional>

#include "LongRunProgress.h"

#include "view/DocumentModel.h"

namespace curvix {

class frmMain;

class frmDocument : public QWidget, public DocumentModel {
  Q_OBJECT

 public:
  explicit frmDocument(frmMain& main, QWidget* parent = nullptr);
  ~frmDocument() override;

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
  // Samples graph GraphIndex; a sampling that lasts shows its progress with a
  // Cancel button, which abandons it as the error box's Cancel would.
  bool GraphsEval(int32_t GraphIndex);
  // Takes down a sampling's progress box after a flow that sampled through the
  // model itself (opening a file samples every graph).
  void SamplingDone() { progress_.reset(); }
  // Resamples the graphs that use the variable and redraws once if any.
  void VariableChanged(int32_t VariableIndex);
  // The trace cross at sample Pos of graph Index, in the current draw mode.
  void GraphsTrace(int32_t Index, int64_t Pos);
  // Copy (13) or invert (6): how GraphsTrace and redraws paint.
  void SetDrawMode(int32_t mode) { drawMode_ = mode; }
  int32_t DrawMode() const { return drawMode_; }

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

  // The picture as shown: a redraw still waiting for input to settle is made
  // first.
  const QImage& Picture() {
    FlushRefresh();
    return picture_;
  }
  // Makes a redraw that input asked for and that has not run yet.
  void FlushRefresh();
  // Sets the window's caption (shown on its frame and in the Window menu).
  void SetCaption(const QString& caption);
  QString Caption() const;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void Draw(const std::function<void(Surface&)>& paint);
  void AfterViewChange(bool changed);
  // Keys and drag moves change the view at once but redraw later, once the
  // input that arrived meanwhile has been read: a redraw slower than the key
  // repeat or the mouse then combines their steps instead of replaying each.
  void AfterInput(bool changed);

  frmMain& main_;
  QImage picture_;
  std::optional<LongRunProgress> progress_;  // while a sampling runs
  int32_t drawMode_ = DrawCopyPen;
  bool stale_ = false;  // a redraw was skipped while minimised
  bool refreshPending_ = false;  // input changed the view; its redraw is queued
};

}  // namespace curvix
