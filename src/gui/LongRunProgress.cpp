#include "LongRunProgress.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QProgressDialog>
#include <algorithm>

namespace curvix {

struct LongRunProgress::State {
  QPointer<QWidget> Owner;
  QString Label;
  QPointer<QProgressDialog> Dialog;
  QElapsedTimer Started;
  QElapsedTimer SinceEvents;
  bool Cancelled = false;
  ~State() { delete Dialog.data(); }
};

LongRunProgress::LongRunProgress(QWidget* owner, const QString& label)
    : state_(std::make_shared<State>()) {
  state_->Owner = owner;
  state_->Label = label;
}

bool LongRunProgress::operator()(int64_t done, int64_t total) const {
  State& s = *state_;
  if (s.Cancelled) return false;
  if (!s.Started.isValid()) {
    s.Started.start();
    s.SinceEvents.start();
  }
  // Shown by hand, not by the box's own guess: a run of 10^12 points moves
  // the bar one step in a thousand only after half a minute.
  if (!s.Dialog) {
    if (s.Started.elapsed() < ShowAfterMs) return true;
    s.Dialog = new QProgressDialog(s.Label, QStringLiteral("Cancel"), 0, 1000, s.Owner);
    s.Dialog->setWindowTitle(QStringLiteral("Curvix"));
    s.Dialog->setWindowModality(Qt::ApplicationModal);
    s.Dialog->setAutoClose(false);
    s.Dialog->setAutoReset(false);
    s.Dialog->setMinimumDuration(0);
    s.Dialog->show();
  }
  const double part = total > 0 ? static_cast<double>(done) / static_cast<double>(total) : 0.0;
  s.Dialog->setValue(static_cast<int>(std::clamp(part, 0.0, 1.0) * 1000));
  // Cancel must answer between the bar's steps too.
  if (s.SinceEvents.elapsed() >= 50) {
    QCoreApplication::processEvents();
    s.SinceEvents.restart();
  }
  s.Cancelled = s.Dialog == nullptr || s.Dialog->wasCanceled();
  return !s.Cancelled;
}

bool LongRunProgress::Cancelled() const { return state_->Cancelled; }

}  // namespace curvix
