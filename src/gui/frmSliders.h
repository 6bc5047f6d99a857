// frmSliders: View > Sliders. A panel docked beside the documents (so the
// curves stay in sight while a hand is on a slider; it can float, too) with
// one row per variable of the active document: its name, a slider over the
// variable's range, the value, a Range... button and a Play button.
//
// Dragging a slider, or its arrow and Page keys, runs the variable live
// (DocumentModel::LiveVariable): each value resamples the graphs that use it
// and the document redraws. Values that come while a step is being worked
// out are combined: only the latest is applied next, at most one step a
// frame, so the curves follow the hand instead of a queue. A drag, a burst
// of keys or an animation is one undo step, recorded when it ends.
#pragma once

#include <QDockWidget>
#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "number/FixedDecimal.h"
#include "vars/SliderRange.h"

class QComboBox;
class QGridLayout;
class QLabel;
class QShortcut;
class QSlider;
class QToolButton;

namespace curvix {

class DocumentModel;
class clsVariable;
class frmDocument;
class frmMain;

class frmSliders : public QDockWidget {
  Q_OBJECT

 public:
  explicit frmSliders(frmMain& main);
  ~frmSliders() override;

  // Wide enough for whole rows and the Play choices.
  int PreferredWidth() const;

  // One row's widgets, for the window and for tests.
  struct Row {
    int32_t Variable = 0;  // 1-based
    SliderRange Range;
    QLabel* Name = nullptr;
    QSlider* Slider = nullptr;
    QLabel* Value = nullptr;
    QToolButton* RangeButton = nullptr;
    QToolButton* Play = nullptr;
  };
  const std::vector<Row>& Rows() const { return rows_; }

  // Runs variable `row` (0-based) from its value through its range: up to
  // Max and back down (or round from Min again) at the chosen speed.
  void Play(size_t row);
  // Stops an animation; its run becomes one undo step.
  void Stop();
  bool Animating() const { return animated_.has_value(); }
  // The panel's choices for animations.
  void SetStepsPerSecond(int steps);
  void SetBackAndForth(bool bounce);
  // Applies the value waiting from the slider now (tests; the panel does it
  // on its own once the event loop is free).
  void ApplyPending();
  // How many values were applied (each a resampling and a redraw).
  int64_t Applied() const { return applied_; }

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  DocumentModel* Model() const;
  void Follow(frmDocument* document);
  // Rebuilds the rows from the document's variables.
  void Rebuild();
  // Shows the value of each row again (a change from elsewhere).
  void Refresh(int index);
  void SliderMoved(size_t row, int position);
  void EndRun();
  void Tick();
  void EditRange(size_t row);
  // The range of a variable's slider when the user chose none.
  SliderRange RangeAround(const clsVariable& variable);

  frmMain& main_;
  QPointer<frmDocument> document_;
  QWidget* rowsArea_ = nullptr;
  QWidget* scroll_ = nullptr;
  QGridLayout* grid_ = nullptr;
  QLabel* none_ = nullptr;
  QComboBox* speed_ = nullptr;
  QComboBox* mode_ = nullptr;
  std::vector<Row> rows_;
  std::map<std::string, SliderRange> defaultRanges_;  // by variable name
  // The run going on: which row, the value waiting to be applied.
  std::optional<size_t> liveRow_;
  std::optional<FixedDecimal> pending_;
  bool applyQueued_ = false;
  bool applying_ = false;  // our own changes come back as the model's signals
  QElapsedTimer lastApply_;
  QTimer idle_;  // ends a run of key steps once they stop
  QTimer animation_;
  std::optional<size_t> animated_;
  int direction_ = 1;
  int64_t applied_ = 0;
  QPointer<QShortcut> escape_;  // Esc in the main window, while animating
};

}  // namespace curvix
