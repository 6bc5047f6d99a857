// The progress of a long run: a sampling, a zero search, an integration.
// Nothing shows for the first half second; a run that lasts longer gets a
// modal "Curvix" box with its bar and Cancel. Pass an object as the run's
// progress function (copies share the one box); it returns false once Cancel
// was pressed. The box goes when the last copy does.
#pragma once

#include <QString>
#include <cstdint>
#include <memory>

class QWidget;

namespace curvix {

class LongRunProgress {
 public:
  LongRunProgress(QWidget* owner, const QString& label);

  bool operator()(int64_t done, int64_t total) const;
  bool Cancelled() const;

  // How long a run may last before the box shows, in milliseconds (tests
  // set 0 to see the box of any run).
  static inline int ShowAfterMs = 500;

 private:
  struct State;
  std::shared_ptr<State> state_;
};

}  // namespace curvix
