/*
 * Runs a dock panel with one row per variable of the active document, where a slider, its keys or
 * a timed animation change the value. Changes are grouped in runs: BeginLiveVariable opens one,
 * ApplyPending feeds it values through LiveVariable, and EndRun closes it, so that a whole drag or
 * animation is one undo step. Moves only leave the newest value in pending_, which is applied
 * about once a frame. The model's signals come back through Follow, which refreshes or rebuilds
 * the rows. Stop and EndRun must come before the document or the rows change, since both work on
 * the current ones.
 */
#include "frmSliders.h"

#include <QComboBox>
#include <QDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QShortcut>
#include <QStyle>
#include <QSlider>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

#include "MessageBoxes.h"
#include "frmDocument.h"
#include "frmMain.h"
#include "number/NumberText.h"
#include "view/DocumentModel.h"

namespace curvix {
namespace {

// Text passes to and from the number code as Latin-1; ToText also drops the spaces typed around an
// entry.
QString FromText(const std::string& text) { return QString::fromLatin1(text); }
std::string ToText(const QString& text) { return text.trimmed().toLatin1().toStdString(); }

// A step every this many ms at most: about one a frame of a 60 Hz screen.
constexpr qint64 FrameMs = 16;
// Key steps that stop for this long end their run (one undo step).
constexpr int KeyRunEndsAfterMs = 600;

// The range of one variable's slider: Min, Max and Step, or the default
// around the value.
class frmSliderRange : public QDialog {
 public:
  // The boxes start with the range the slider has now, be it a chosen one or the default around
  // the value.
  frmSliderRange(QWidget* owner, const QString& name, const SliderRange& shown) : QDialog(owner) {
    setObjectName(QStringLiteral("frmSliderRange"));
    setWindowTitle(QStringLiteral("Slider Range - ") + name);
    const char* captions[3] = {"M&in:", "M&ax:", "&Step:"};
    const FixedDecimal values[3] = {shown.Min, shown.Max, shown.Step};
    auto* boxes = new QGridLayout;
    // The index ties caption, value, grid row and box together: 0 is Min, 1 is Max, 2 is Step.
    // Check relies on the same order.
    for (int i = 0; i < 3; ++i) {
      box_[i] = new QLineEdit(FromText(FormatFixed(values[i])), this);
      box_[i]->setObjectName(QStringLiteral("txtRange%1").arg(i));
      box_[i]->setMaxLength(20);
      auto* label = new QLabel(QString::fromLatin1(captions[i]), this);
      label->setBuddy(box_[i]);
      boxes->addWidget(label, i, 0);
      boxes->addWidget(box_[i], i, 1);
    }
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("cmdOK"));
    ok->setDefault(true);
    auto* around = new QPushButton(QStringLiteral("&Default"), this);
    around->setObjectName(QStringLiteral("cmdDefault"));
    // Dialog buttons are auto-default unless told otherwise and would take Enter while focused;
    // with this off, Enter stays with OK.
    around->setAutoDefault(false);
    around->setToolTip(QStringLiteral("Forget the range: the slider runs around the value"));
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("cmdCancel"));
    cancel->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(around);
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* form = new QVBoxLayout(this);
    form->addLayout(boxes);
    form->addLayout(buttons);
    form->setSizeConstraint(QLayout::SetFixedSize);
    connect(ok, &QPushButton::clicked, this, [this] { Check(); });
    // Default closes the dialog as accepted, like OK, but with no range; Cancel differs by its
    // result code.
    connect(around, &QPushButton::clicked, this, [this] {
      chosen_.reset();
      accept();
    });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  }

  // After OK: the range, or none (Default).
  const std::optional<SliderRange>& Chosen() const { return chosen_; }

 private:
  // Reads the three boxes and closes the dialog only when they make a valid range. Otherwise the
  // box at fault gets the focus with its text selected, and the dialog stays open; a message
  // appears only if the check supplies one.
  void Check() {
    SliderRange range;
    const SliderRangeCheck check =
        CheckSliderRange({ToText(box_[0]->text()), ToText(box_[1]->text()), ToText(box_[2]->text())}, range);
    if (check.Focus != SliderRangeBox::None) {
      if (check.Error) ShowUserError(*check.Error);
      QLineEdit* box = box_[check.Focus == SliderRangeBox::Min ? 0 : check.Focus == SliderRangeBox::Max ? 1 : 2];
      box->setFocus();
      box->selectAll();
      return;
    }
    chosen_ = range;
    accept();
  }

  QLineEdit* box_[3] = {};
  // Empty before OK as well as after Default, so it means something only once the dialog was
  // accepted.
  std::optional<SliderRange> chosen_;
};

}  // namespace

frmSliders::frmSliders(frmMain& main) : QDockWidget(&main), main_(main) {
  setObjectName(QStringLiteral("frmSliders"));
  setWindowTitle(QStringLiteral("Sliders"));
  auto* body = new QWidget(this);
  auto* layout = new QVBoxLayout(body);
  auto* options = new QHBoxLayout;
  speed_ = new QComboBox(body);
  speed_->setObjectName(QStringLiteral("cboSpeed"));
  // The rate is kept as the item's data, so code reads the number and not the caption. Index 3,
  // chosen below, is 10 steps/s.
  for (int steps : {1, 2, 5, 10, 25, 50}) speed_->addItem(QStringLiteral("%1 steps/s").arg(steps), steps);
  speed_->setCurrentIndex(3);
  speed_->setToolTip(QStringLiteral("How fast Play moves the value"));
  mode_ = new QComboBox(body);
  mode_->setObjectName(QStringLiteral("cboMode"));
  mode_->addItem(QStringLiteral("Back and forth"));
  mode_->addItem(QStringLiteral("Round"));
  mode_->setToolTip(QStringLiteral("At Max, Play turns back, or starts again from Min"));
  options->addWidget(new QLabel(QStringLiteral("Play:"), body));
  options->addWidget(speed_);
  options->addWidget(mode_);
  options->addStretch(1);
  layout->addLayout(options);
  rowsArea_ = new QWidget(body);
  grid_ = new QGridLayout(rowsArea_);
  grid_->setColumnStretch(1, 1);
  auto* scroll = new QScrollArea(body);
  scroll->setWidget(rowsArea_);
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll_ = scroll;
  layout->addWidget(scroll, 1);
  none_ = new QLabel(QStringLiteral("No variables: add one in View > Variables."), body);
  none_->setObjectName(QStringLiteral("lblNoVariables"));
  none_->setWordWrap(true);
  layout->addWidget(none_);
  setWidget(body);

  idle_.setSingleShot(true);
  connect(&idle_, &QTimer::timeout, this, &frmSliders::EndRun);
  connect(&animation_, &QTimer::timeout, this, &frmSliders::Tick);
  // The rate becomes a timer interval in ms: 25 steps/s gives 40. The max keeps an item without
  // data from dividing by zero.
  connect(speed_, &QComboBox::currentIndexChanged, this, [this] {
    animation_.setInterval(1000 / std::max(1, speed_->currentData().toInt()));
  });
  // The first choice was made before the signal was connected, so its interval is set by hand: 100
  // ms for 10 steps/s.
  animation_.setInterval(1000 / speed_->currentData().toInt());
  // Esc anywhere in the main window stops an animation.
  auto* esc = new QShortcut(QKeySequence(Qt::Key_Escape), &main_);
  esc->setContext(Qt::WindowShortcut);
  // Play enables the shortcut and Stop disables it, so that Esc is not taken from the rest of the
  // window before an animation has run.
  esc->setEnabled(false);
  connect(esc, &QShortcut::activated, this, &frmSliders::Stop);
  escape_ = esc;
  lastApply_.start();
  // A closed panel runs nothing.
  connect(this, &QDockWidget::visibilityChanged, this, [this](bool visible) {
    // The signal also says false when the panel is tabbed behind another dock; asking isVisible()
    // too lets an animation go on there.
    if (!visible && !isVisible()) Stop();
  });
  connect(&main_, &frmMain::activeDocumentChanged, this, &frmSliders::Follow);
  // The signal tells only of later changes, so the document already active is picked up here.
  Follow(main_.ActiveDocument());
}

// The shortcut is a child of the main window, not of the panel, and would otherwise outlive it.
// The test covers a main window that has already deleted it.
frmSliders::~frmSliders() {
  if (escape_ != nullptr) delete escape_.data();
}

// The scroll area hides how wide its rows are, so their width is added up here with room for a
// scroll bar and both side margins; the wider of this and the body's own hint wins.
int frmSliders::PreferredWidth() const {
  const int rows = rowsArea_->sizeHint().width() + style()->pixelMetric(QStyle::PM_ScrollBarExtent);
  return std::max(widget()->sizeHint().width(), rows + 2 * widget()->layout()->contentsMargins().left());
}

// Null while no document is followed, so callers test it first.
DocumentModel* frmSliders::Model() const { return document_ ? &document_->Model() : nullptr; }

// Moves the panel to another document, or to none. Stop and EndRun come before document_ changes
// because Model() reads it: a waiting value and an open run belong to the old document. The
// default ranges are kept by variable name and would be wrong for a variable of the same name
// elsewhere.
void frmSliders::Follow(frmDocument* document) {
  if (document == document_ && document != nullptr) return;
  Stop();
  EndRun();
  if (document_) disconnect(&document_->Signals(), nullptr, this, nullptr);
  document_ = document;
  defaultRanges_.clear();
  if (document != nullptr) {
    DocumentSignals* told = &document->Signals();
    connect(told, &DocumentSignals::variableAdded, this, [this] { Rebuild(); });
    connect(told, &DocumentSignals::variableDeleted, this, [this] {
      Stop();
      Rebuild();
    });
    connect(told, &DocumentSignals::contentReplaced, this, [this] {
      Stop();
      Rebuild();
    });
    connect(told, &DocumentSignals::variableChanged, this, [this](int index, bool) {
      if (!applying_) Refresh(index);
    });
    // Any step recorded by something else ends the run the model kept: an
    // animation stops with it.
    connect(told, &DocumentSignals::historyChanged, this, [this] {
      // No live variable in the model while liveRow_ is still set means the run was closed from
      // outside. EndRun clears liveRow_ before it closes a run, so its own step does not pass this
      // test. The waiting value is dropped, not applied, as its run is gone.
      if (Model() != nullptr && Model()->LiveVariableIndex() == 0 && liveRow_) {
        animation_.stop();
        animated_.reset();
        liveRow_.reset();
        pending_.reset();
        Rebuild();
      }
    });
  }
  Rebuild();
}

SliderRange frmSliders::RangeAround(const clsVariable& v) {
  // A default range stays while the value lies in it, so moving the slider
  // (or undoing a move) never shifts the ground under it.
  const auto kept = defaultRanges_.find(v.Name);
  // Both ends count as inside: a kept range of 0 to 10 stays for the value 10 and is replaced for
  // 10.5.
  if (kept != defaultRanges_.end() && !(v.Value < kept->second.Min) && !(kept->second.Max < v.Value)) {
    return kept->second;
  }
  const SliderRange range = DefaultSliderRange(v.Value);
  defaultRanges_[v.Name] = range;
  return range;
}

// Makes all rows anew from the model. Row numbers change their meaning here, so whatever holds one
// must not count on it afterwards.
void frmSliders::Rebuild() {
  while (QLayoutItem* item = grid_->takeAt(0)) {
    // Deleted later, not at once, because a rebuild can be set off by a click on one of these very
    // widgets. The layout item does not own its widget and is deleted separately.
    if (QWidget* w = item->widget()) w->deleteLater();
    delete item;
  }
  rows_.clear();
  const DocumentModel* model = Model();
  const int count = model != nullptr ? model->Variables().Count() : 0;
  none_->setVisible(count == 0);
  none_->setText(model != nullptr ? QStringLiteral("No variables: add one in View > Variables.")
                                  : QStringLiteral("No document."));
  for (int i = 1; i <= count; ++i) {
    const clsVariable& v = model->Variables().Item(i);
    Row row;
    // Variables count from 1 and rows from 0: variable 3 sits in rows_[2].
    row.Variable = i;
    row.Range = v.Slider ? *v.Slider : RangeAround(v);
    const size_t at = rows_.size();
    row.Name = new QLabel(FromText(v.Name), rowsArea_);
    row.Slider = new QSlider(Qt::Horizontal, rowsArea_);
    row.Slider->setObjectName(QStringLiteral("sld_%1").arg(FromText(v.Name)));
    // The slider moves in whole positions from 0 to Positions(), and the range converts them to
    // values. A page is a tenth of them but at least one: 50 positions give 5, 4 give 1.
    row.Slider->setRange(0, static_cast<int>(row.Range.Positions()));
    row.Slider->setPageStep(std::max(1, static_cast<int>(row.Range.Positions() / 10)));
    row.Slider->setValue(static_cast<int>(row.Range.PositionOf(v.Value)));
    row.Slider->setMinimumWidth(120);
    row.Slider->setToolTip(QStringLiteral("%1 to %2 by %3")
                               .arg(FromText(FormatFixed(row.Range.Min)), FromText(FormatFixed(row.Range.Max)),
                                    FromText(FormatFixed(row.Range.Step))));
    row.Value = new QLabel(FromText(FormatFixed(v.Value)), rowsArea_);
    // Room for a long number is reserved, so the slider does not change its width as the digits
    // change.
    row.Value->setMinimumWidth(row.Value->fontMetrics().horizontalAdvance(QStringLiteral("-00000.0000")));
    row.RangeButton = new QToolButton(rowsArea_);
    row.RangeButton->setText(QStringLiteral("..."));
    row.RangeButton->setToolTip(QStringLiteral("Range: the values the slider runs over"));
    row.Play = new QToolButton(rowsArea_);
    row.Play->setIcon(style()->standardIcon(QStyle::SP_MediaPlay));
    row.Play->setCheckable(true);
    row.Play->setToolTip(QStringLiteral("Play: run the value through its range (Esc stops)"));
    grid_->addWidget(row.Name, static_cast<int>(at), 0);
    grid_->addWidget(row.Slider, static_cast<int>(at), 1);
    grid_->addWidget(row.Value, static_cast<int>(at), 2);
    grid_->addWidget(row.RangeButton, static_cast<int>(at), 3);
    grid_->addWidget(row.Play, static_cast<int>(at), 4);
    // Connected after setValue above, so that filling in a row does not count as a move by the
    // user.
    connect(row.Slider, &QSlider::valueChanged, this, [this, at](int position) { SliderMoved(at, position); });
    // A drag opens its run at the press, before the first move arrives. A run that keys have
    // already opened on this row is carried on.
    connect(row.Slider, &QSlider::sliderPressed, this, [this, at] {
      Stop();
      if (liveRow_ != at) {
        EndRun();
        if (DocumentModel* m = Model()) m->BeginLiveVariable(rows_[at].Variable);
        liveRow_ = at;
      }
    });
    connect(row.Slider, &QSlider::sliderReleased, this, &frmSliders::EndRun);
    connect(row.RangeButton, &QToolButton::clicked, this, [this, at] { EditRange(at); });
    // clicked comes from the user only; the setChecked calls in Play and Stop do not emit it and
    // so cannot call back into here.
    connect(row.Play, &QToolButton::clicked, this, [this, at](bool on) {
      if (on) {
        Play(at);
      } else {
        Stop();
      }
    });
    rows_.push_back(row);
  }
  // The empty row below the last one takes the spare height and keeps the sliders together at the
  // top.
  grid_->setRowStretch(count, 1);
}

// Brings one row up to date after a change that did not come from this panel's own step; an index
// without a variable rebuilds everything.
void frmSliders::Refresh(int index) {
  const DocumentModel* model = Model();
  if (model == nullptr || index < 1 || index > model->Variables().Count()) return Rebuild();
  const clsVariable& v = model->Variables().Item(index);
  for (Row& row : rows_) {
    if (row.Variable != index) continue;
    const SliderRange range = v.Slider ? *v.Slider : row.Range;
    // A range chosen anew, a rename, or a value beyond a default range: the
    // row is made again.
    if (range != row.Range || row.Name->text() != FromText(v.Name) ||
        (!v.Slider && (v.Value < range.Min || range.Max < v.Value))) {
      return Rebuild();
    }
    // With signals on, the new position would return as SliderMoved and open a run for a change
    // the user did not make here.
    row.Slider->blockSignals(true);
    row.Slider->setValue(static_cast<int>(row.Range.PositionOf(v.Value)));
    row.Slider->blockSignals(false);
    row.Value->setText(FromText(FormatFixed(v.Value)));
  }
}

// Handles a move by drag, key or groove click. It shows the value at once but leaves the model to
// ApplyPending, so a slow redraw does not hold up the slider.
void frmSliders::SliderMoved(size_t at, int position) {
  DocumentModel* model = Model();
  if (model == nullptr || at >= rows_.size()) return;
  Row& row = rows_[at];
  // The hand on a slider stops an animation.
  if (animated_) Stop();
  // A key step has no press before it, so its run is opened here; so is a new one when the model
  // no longer holds this variable live.
  if (liveRow_ != at || model->LiveVariableIndex() != row.Variable) {
    EndRun();
    model->BeginLiveVariable(row.Variable);
    liveRow_ = at;
  }
  // Only the newest value is kept: several moves within one frame make one step.
  pending_ = row.Range.ValueAt(position);
  row.Value->setText(FromText(FormatFixed(*pending_)));
  // Keys and clicks on the groove have no release: their run ends once they
  // stop coming.
  if (!row.Slider->isSliderDown()) idle_.start(KeyRunEndsAfterMs);
  if (!applyQueued_) {
    applyQueued_ = true;
    // The wait is what is left of the frame: 11 ms if the last step began 5 ms ago, none after 40
    // ms. applyQueued_ keeps a second shot from being queued meanwhile.
    const qint64 wait = std::max<qint64>(0, FrameMs - lastApply_.elapsed());
    QTimer::singleShot(static_cast<int>(wait), this, &frmSliders::ApplyPending);
  }
}

// Reached from the queued shot, from Tick and from EndRun. A shot whose value EndRun has already
// applied finds pending_ empty and does nothing.
void frmSliders::ApplyPending() {
  applyQueued_ = false;
  DocumentModel* model = Model();
  if (!pending_ || model == nullptr) return;
  const FixedDecimal value = *pending_;
  // Emptied before the model is called, so nothing that LiveVariable sets off can apply the same
  // value twice.
  pending_.reset();
  // A frame counts from the start of a step: a step longer than a frame is
  // followed at once by the next.
  lastApply_.restart();
  // While this is set, variableChanged does not refresh the row, which shows the value already.
  applying_ = true;
  if (model->LiveVariable(value)) ++applied_;
  applying_ = false;
}

// Closes the run after applying the last waiting value, so the final move is not lost. It may be
// called with no run open.
void frmSliders::EndRun() {
  idle_.stop();
  if (pending_) ApplyPending();
  // Ours: the step it records is not an edit from elsewhere.
  liveRow_.reset();
  if (DocumentModel* model = Model()) model->EndLiveVariable();
}

// Starts from the slider's present position, upwards, with the first step one interval later.
// EndRun is needed besides Stop, which returns early when nothing is animated and would leave a
// key run open.
void frmSliders::Play(size_t at) {
  if (at >= rows_.size() || Model() == nullptr) return;
  Stop();
  EndRun();
  Model()->BeginLiveVariable(rows_[at].Variable);
  liveRow_ = at;
  animated_ = at;
  direction_ = 1;
  rows_[at].Play->setChecked(true);
  rows_[at].Play->setIcon(style()->standardIcon(QStyle::SP_MediaStop));
  if (escape_) escape_->setEnabled(true);
  animation_.start();
}

// Does nothing unless an animation runs, so it can be called freely. Ending the run last makes the
// whole animation one undo step.
void frmSliders::Stop() {
  if (!animated_) return;
  animation_.stop();
  if (*animated_ < rows_.size()) {
    rows_[*animated_].Play->setChecked(false);
    rows_[*animated_].Play->setIcon(style()->standardIcon(QStyle::SP_MediaPlay));
  }
  animated_.reset();
  if (escape_) escape_->setEnabled(false);
  EndRun();
}

// A rate from the list is selected there. Another one, such as 4, goes to the timer alone as 250
// ms, and the list keeps showing its old choice.
void frmSliders::SetStepsPerSecond(int steps) {
  const int i = speed_->findData(steps);
  if (i >= 0) {
    speed_->setCurrentIndex(i);
  } else {
    animation_.setInterval(1000 / std::max(1, steps));
  }
}

void frmSliders::SetBackAndForth(bool bounce) { mode_->setCurrentIndex(bounce ? 0 : 1); }

// Moves the animated slider by one position and applies the value without the frame wait. With
// positions 0 to 10, the step after 10 is 9 when bouncing and 0 when going round; on the way down,
// the step after 0 is 1. The max and min keep a slider with a single position at 0.
void frmSliders::Tick() {
  if (!animated_ || *animated_ >= rows_.size()) return Stop();
  Row& row = rows_[*animated_];
  const int top = static_cast<int>(row.Range.Positions());
  int k = row.Slider->value() + direction_;
  if (k > top) {
    if (mode_->currentIndex() == 0) {
      direction_ = -1;
      k = std::max(0, top - 1);
    } else {
      k = 0;
    }
  } else if (k < 0) {
    // Also reached in Round, when the mode was switched while the value was on its way down.
    direction_ = 1;
    k = std::min(top, 1);
  }
  // SliderMoved would take this for the user's hand and stop the animation, so signals are
  // blocked.
  row.Slider->blockSignals(true);
  row.Slider->setValue(k);
  row.Slider->blockSignals(false);
  pending_ = row.Range.ValueAt(k);
  row.Value->setText(FromText(FormatFixed(*pending_)));
  // A tick waits for the last one's redraw: ticks never queue up.
  ApplyPending();
}

void frmSliders::EditRange(size_t at) {
  DocumentModel* model = Model();
  if (model == nullptr || at >= rows_.size()) return;
  Stop();
  EndRun();
  // Copied because the dialog runs its own event loop, during which the rows may be rebuilt.
  const int32_t variable = rows_[at].Variable;
  frmSliderRange dialog(&main_, rows_[at].Name->text(), rows_[at].Range);
  // The active document may have changed while the dialog was open; the old model is then only
  // compared, not used.
  if (dialog.exec() != QDialog::Accepted || Model() != model) return;
  model->SetVariableSlider(variable, dialog.Chosen());
}

// Catches Esc that reaches the panel itself while an animation runs; other keys go on to the dock
// widget.
void frmSliders::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape && animated_) {
    Stop();
    return;
  }
  QDockWidget::keyPressEvent(event);
}

}  // namespace curvix
