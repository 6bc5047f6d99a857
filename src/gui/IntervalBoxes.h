// IntervalBoxes: the "Parameters" frame that Analyze and Integrate share. Min
// and Max, then the two modes: a precision (the step itself) or a number of
// steps, each an option button beside its box. The box of the selected mode
// is enabled on the normal background; the other one is disabled and shows
// the button face. Every box selects its whole text when it gets the focus.
#pragma once

#include <QGroupBox>
#include <optional>
#include <vector>

#include "tools/IntervalParameters.h"

class QGridLayout;
class QLineEdit;
class QRadioButton;

namespace curvix {

class IntervalBoxes : public QGroupBox {
  Q_OBJECT

 public:
  explicit IntervalBoxes(QWidget* parent);

  // The boxes' texts as typed (UTF-8) and the selected mode.
  IntervalTexts Texts() const;
  // Puts the texts into the boxes, without any check, and selects the mode.
  void SetTexts(const IntervalTexts& texts);
  // The focus to the box, its whole text selected (after a failed check).
  void FocusBox(IntervalBox box);
  // The checks of a run over the boxes' texts: the boxes show each rewrite
  // as the checks make it, before any later warning or error box. A
  // failed check has shown its warning and gets its box focused; a text that
  // is no number goes to the error box. The passed check, or nothing; texts
  // receives the boxes' texts as checked.
  std::optional<IntervalCheck> CheckTexts(IntervalTexts& texts);
  // A row under the boxes, across the frame.
  void AddRow(QWidget* widget);
  // The frame's controls in tab order (a row added comes last).
  std::vector<QWidget*> TabOrder() const;

  // Min, Max, Precision, Steps.
  QLineEdit* txtGraph[4] = {};
  QRadioButton* optPrecision = nullptr;
  QRadioButton* optSteps = nullptr;

 private:
  void ShowMode();

  QGridLayout* grid_ = nullptr;
  std::vector<QWidget*> rows_;
};

}  // namespace curvix
