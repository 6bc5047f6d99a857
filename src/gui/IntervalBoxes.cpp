/*
 * Builds the frame's four text boxes and two option buttons, and moves their state to and from an
 * IntervalTexts value. The index into txtGraph ties the parts together: 0 to 3 stand for Min, Max,
 * Precision and Steps in the layout, the copying, the focus and the tab order. A check reads the
 * boxes, lets the checking code rewrite the texts, writes them back and then either focuses the
 * box at fault or returns the result.
 */
#include "IntervalBoxes.h"

#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

#include "ToolDialog.h"
#include "MessageBoxes.h"
#include "platform/RuntimeFailure.h"

namespace curvix {
namespace {

QString FromUtf8(const std::string& text) { return QString::fromUtf8(text); }
std::string ToUtf8(const QString& text) { return text.toUtf8().toStdString(); }

}  // namespace

IntervalBoxes::IntervalBoxes(QWidget* parent) : QGroupBox(QStringLiteral("Parameters"), parent) {
  setObjectName(QStringLiteral("fraParameters"));

  // Room for the longest text each box takes, and a little more.
  constexpr int maxLength[4] = {8, 8, 8, 5};
  const int digit = fontMetrics().horizontalAdvance(QLatin1Char('0'));
  for (int i = 0; i < 4; ++i) {
    txtGraph[i] = new QLineEdit(this);
    txtGraph[i]->setObjectName(QStringLiteral("txtGraph%1").arg(i));
    txtGraph[i]->setMaxLength(maxLength[i]);
    txtGraph[i]->setFixedWidth(digit * 10 + 12);
    SelectAllOnFocus(txtGraph[i]);
  }
  optPrecision = new QRadioButton(QStringLiteral("&Precision:"), this);
  optPrecision->setObjectName(QStringLiteral("optPrecision"));
  optSteps = new QRadioButton(QStringLiteral("&Steps:"), this);
  optSteps->setObjectName(QStringLiteral("optSteps"));
  optPrecision->setChecked(true);

  auto* lblMin = new QLabel(QStringLiteral("Mi&n:"), this);
  // The buddy makes the label's Alt+N shortcut move the focus to the box.
  lblMin->setBuddy(txtGraph[0]);
  auto* lblMax = new QLabel(QStringLiteral("Ma&x:"), this);
  lblMax->setBuddy(txtGraph[1]);

  // Min and Max on the left, the two modes on the right, each box on the row
  // of its option.
  grid_ = new QGridLayout(this);
  grid_->addWidget(lblMin, 0, 0);
  grid_->addWidget(txtGraph[0], 0, 1);
  grid_->addWidget(lblMax, 1, 0);
  grid_->addWidget(txtGraph[1], 1, 1);
  grid_->setColumnMinimumWidth(2, 16);
  grid_->addWidget(optPrecision, 0, 3);
  grid_->addWidget(txtGraph[2], 0, 4);
  grid_->addWidget(optSteps, 1, 3);
  grid_->addWidget(txtGraph[3], 1, 4);
  grid_->setColumnStretch(2, 1);

  // One connection serves both buttons: they share a parent and exclude each other, so choosing
  // Steps also toggles Precision. Precision was checked before this connection existed, hence the
  // direct call that follows.
  connect(optPrecision, &QRadioButton::toggled, this, &IntervalBoxes::ShowMode);
  ShowMode();
}

IntervalTexts IntervalBoxes::Texts() const {
  IntervalTexts texts;
  texts.Min = ToUtf8(txtGraph[0]->text());
  texts.Max = ToUtf8(txtGraph[1]->text());
  texts.Precision = ToUtf8(txtGraph[2]->text());
  texts.Steps = ToUtf8(txtGraph[3]->text());
  texts.PrecisionMode = optPrecision->isChecked();
  return texts;
}

void IntervalBoxes::SetTexts(const IntervalTexts& texts) {
  // The order must match the indices of txtGraph, as the loop pairs them by position.
  const std::string* sources[4] = {&texts.Min, &texts.Max, &texts.Precision, &texts.Steps};
  for (int i = 0; i < 4; ++i) {
    // setText would put the caret at the end and lose the undo history of
    // a text that did not change.
    const QString text = FromUtf8(*sources[i]);
    if (txtGraph[i]->text() != text) txtGraph[i]->setText(text);
  }
  (texts.PrecisionMode ? optPrecision : optSteps)->setChecked(true);
}

std::optional<IntervalCheck> IntervalBoxes::CheckTexts(IntervalTexts& texts) {
  texts = Texts();
  IntervalCheck check;
  try {
    check = CheckIntervalParameters(texts, [this](const IntervalTexts& shown) { SetTexts(shown); });
  } catch (const RuntimeFailure& failure) {
    // The texts may have been rewritten before the failure, so the boxes are brought in line
    // before the error box appears.
    SetTexts(texts);
    ShowError(failure);
    return std::nullopt;
  }
  // An error is shown whether or not the check passed; Passed alone decides if the caller gets a
  // result.
  if (check.Error) ShowUserError(*check.Error);
  SetTexts(texts);
  if (!check.Passed) {
    FocusBox(check.Focus);
    return std::nullopt;
  }
  return check;
}

void IntervalBoxes::FocusBox(IntervalBox box) {
  QLineEdit* target = nullptr;
  switch (box) {
    case IntervalBox::Min: target = txtGraph[0]; break;
    case IntervalBox::Max: target = txtGraph[1]; break;
    case IntervalBox::Precision: target = txtGraph[2]; break;
    case IntervalBox::Steps: target = txtGraph[3]; break;
    case IntervalBox::None: return;
  }
  target->setFocus(Qt::OtherFocusReason);
  // Selects explicitly, because a box that already has the focus gets no new focus event to do it.
  target->selectAll();
}

void IntervalBoxes::AddRow(QWidget* widget) {
  // The row count is taken before the widget goes in, so it names the first free row: 2 for the
  // first added widget, which then spans the five columns 0 to 4.
  grid_->addWidget(widget, grid_->rowCount(), 0, 1, grid_->columnCount());
  rows_.push_back(widget);
}

std::vector<QWidget*> IntervalBoxes::TabOrder() const {
  // Each option comes just before its own box, so Tab goes from the choice to its value.
  std::vector<QWidget*> order{txtGraph[0], txtGraph[1], optPrecision, txtGraph[2], optSteps, txtGraph[3]};
  order.insert(order.end(), rows_.begin(), rows_.end());
  return order;
}

// Reads the mode from optPrecision alone; exactly one of the two boxes ends up enabled, and the
// other gets the button face.
void IntervalBoxes::ShowMode() {
  const bool precision = optPrecision->isChecked();
  txtGraph[2]->setEnabled(precision);
  txtGraph[3]->setEnabled(!precision);
  ShowButtonFace(txtGraph[2], !precision);
  ShowButtonFace(txtGraph[3], precision);
}

}  // namespace curvix
