// The program's QApplication. Every event is delivered under one last guard:
// an allocation that fails inside any command (a huge sampling, a compile, a
// file) reaches the error box as "Out of memory" instead of ending the
// program and every unsaved document with it.
#pragma once

#include <QApplication>
#include <functional>

namespace curvix {

// Runs deliver; a std::bad_alloc escaping it is shown as "Out of memory"
// (OK alone) and the event counts as not handled.
bool DeliverGuarded(const std::function<bool()>& deliver);

class CurvixApplication final : public QApplication {
 public:
  CurvixApplication(int& argc, char** argv) : QApplication(argc, argv) {}
  bool notify(QObject* receiver, QEvent* event) override;
};

}  // namespace curvix
