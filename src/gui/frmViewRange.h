// frmViewRange: View > View Range. The x range the active document shows
// (From, To) and the y value at its centre, typed; the boxes open on what the
// window shows now. OK checks them in order (CheckViewRange) and closes only
// when all passed; the caller then shows the range.
#pragma once

#include <QDialog>

#include <array>

#include "view/ViewRange.h"

class QLineEdit;
class QPushButton;

namespace curvix {

class frmViewRange : public QDialog {
  Q_OBJECT

 public:
  // shown: the boxes' first texts; areaWidth, areaHeight: the document's
  // client area, in twips, that the range must fit.
  frmViewRange(QWidget* owner, const ViewRangeTexts& shown, double areaWidth, double areaHeight);

  // After OK: the range chosen.
  const ViewRange& Chosen() const { return chosen_; }

  void cmdOK_Click();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  double areaWidth_, areaHeight_;
  ViewRange chosen_{};
  // 0 From, 1 To, 2 Center y.
  std::array<QLineEdit*, 3> txtRange{};
  QPushButton* cmdOK = nullptr;
  QPushButton* cmdCancel = nullptr;
};

}  // namespace curvix
