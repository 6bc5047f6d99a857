/*
 * Builds the dialog that edits a document's appearance and carries the values between a
 * DocumentAppearance and the controls. The constructor makes the controls and fills them through
 * ShowValues; ControlValues goes the other way when OK is pressed. Colours are read back from
 * colors_, while the check boxes and lists hold their own state. chosen_ starts as the appearance
 * passed in and is replaced only on OK, so after Cancel it still holds the original values.
 */
#include "frmDocumentProperties.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "ColorButton.h"
#include "PainterSurface.h"
#include "Platform.h"
#include "platform/RuntimeFailure.h"

namespace curvix {
namespace {

// The list index is the line style value 0..3.
QComboBox* StyleList(const char* name, QWidget* parent) {
  auto* list = new QComboBox(parent);
  list->setObjectName(QString::fromLatin1(name));
  // The order matters: ControlValues stores the index itself as the style, so moving an entry
  // would give existing values another look.
  list->addItems({QStringLiteral("Solid"), QStringLiteral("Dash"), QStringLiteral("Dot"),
                  QStringLiteral("Dash-Dot")});
  return list;
}

// "1" to "6": the list index is the width minus 1.
QComboBox* WidthList(const char* name, QWidget* parent) {
  auto* list = new QComboBox(parent);
  list->setObjectName(QString::fromLatin1(name));
  for (int i = 1; i <= 6; ++i) list->addItem(QString::number(i));
  return list;
}

QCheckBox* CheckBox(const char* name, const QString& caption, QWidget* parent) {
  auto* box = new QCheckBox(caption, parent);
  box->setObjectName(QString::fromLatin1(name));
  return box;
}

QGroupBox* Frame(const char* name, const QString& caption, QWidget* parent) {
  auto* frame = new QGroupBox(caption, parent);
  frame->setObjectName(QString::fromLatin1(name));
  return frame;
}

// The buddy takes the focus when the caption's & shortcut is pressed, as with "&Width:". A caption
// without & has no shortcut.
QLabel* Label(const QString& caption, QWidget* buddy, QWidget* parent) {
  auto* label = new QLabel(caption, parent);
  label->setBuddy(buddy);
  return label;
}

// A document file may hold a style or width outside the lists; the nearest
// entry is shown, and OK then writes that entry.
int StyleIndex(int32_t style) { return std::clamp(style, 0, 3); }
// Clamping comes before the subtraction, so the result is an existing entry, never -1 (no
// selection). Width 3 gives index 2, 9 becomes 6 and gives index 5, and 0 gives index 0.
int WidthIndex(int32_t width) { return std::clamp(width, 1, 6) - 1; }

}  // namespace

frmDocumentProperties::frmDocumentProperties(const DocumentAppearance& current, QWidget* owner)
    : QDialog(owner), chosen_(current) {
  setObjectName(QStringLiteral("frmDocumentProperties"));
  setWindowTitle(QStringLiteral("Document Properties"));
  // Only these hint bits are cleared; the other flags the dialog already has stay set.
  setWindowFlags(windowFlags() & ~(Qt::WindowMinMaxButtonsHint | Qt::WindowContextHelpButtonHint));

  // The colour buttons are made before the frames because the labels and grids below refer to them
  // by ColorIndex. Adding one to a frame's grid makes that frame its parent. The lambda copies i,
  // as the loop variable is gone by the time of a click.
  for (int i = 0; i < 4; ++i) {
    cmdColor[i] = new ColorButton(this);
    cmdColor[i]->setObjectName(QStringLiteral("cmdColor%1").arg(i));
    // A push button in a dialog is auto-default unless told otherwise, and would take over Enter
    // while it has the focus. Turned off here and for Cancel and Defaults, so that Enter in those
    // places still means OK.
    cmdColor[i]->setAutoDefault(false);
    cmdColor[i]->setFixedSize(81, 17);  // 1215 × 255 twips
    connect(cmdColor[i], &QPushButton::clicked, this, [this, i] { cmdColor_Click(i); });
  }

  // The check box stands where the frame's title would be.
  auto* fraAxes = Frame("fraAxes", QString(), this);
  chkAxes = CheckBox("chkAxes", QStringLiteral("&Axes"), fraAxes);
  cboAxesStyle = StyleList("cboAxesStyle", fraAxes);
  cboAxesWidth = WidthList("cboAxesWidth", fraAxes);
  auto* axes = new QGridLayout(fraAxes);
  axes->addWidget(chkAxes, 0, 0, 1, 2);
  axes->addWidget(Label(QStringLiteral("Color:"), cmdColor[AxesColor], fraAxes), 1, 0);
  axes->addWidget(cmdColor[AxesColor], 1, 1);
  axes->addWidget(Label(QStringLiteral("Style:"), cboAxesStyle, fraAxes), 2, 0);
  axes->addWidget(cboAxesStyle, 2, 1);
  axes->addWidget(Label(QStringLiteral("&Width:"), cboAxesWidth, fraAxes), 3, 0);
  axes->addWidget(cboAxesWidth, 3, 1);

  auto* fraGrid = Frame("fraGrid", QString(), this);
  chkGrid = CheckBox("chkGrid", QStringLiteral("&Grid"), fraGrid);
  cboGridStyle = StyleList("cboGridStyle", fraGrid);
  cboGridWidth = WidthList("cboGridWidth", fraGrid);
  auto* grid = new QGridLayout(fraGrid);
  grid->addWidget(chkGrid, 0, 0, 1, 2);
  grid->addWidget(Label(QStringLiteral("Color:"), cmdColor[GridColor], fraGrid), 1, 0);
  grid->addWidget(cmdColor[GridColor], 1, 1);
  grid->addWidget(Label(QStringLiteral("Style:"), cboGridStyle, fraGrid), 2, 0);
  grid->addWidget(cboGridStyle, 2, 1);
  grid->addWidget(Label(QStringLiteral("&Width:"), cboGridWidth, fraGrid), 3, 0);
  grid->addWidget(cboGridWidth, 3, 1);

  auto* fraValues = Frame("fraValues", QString(), this);
  chkValues = CheckBox("chkValues", QStringLiteral("&Values"), fraValues);
  auto* values = new QGridLayout(fraValues);
  values->addWidget(chkValues, 0, 0, 1, 2);
  values->addWidget(Label(QStringLiteral("Color:"), cmdColor[ValuesColor], fraValues), 1, 0);
  values->addWidget(cmdColor[ValuesColor], 1, 1);
  // The empty row below takes the spare height, so the controls stay at the top although the Axes
  // frame beside them is taller. The Background frame does the same beside Grid.
  values->setRowStretch(2, 1);

  auto* fraBackground = Frame("fraBackground", QStringLiteral("&Background"), this);
  auto* background = new QGridLayout(fraBackground);
  background->addWidget(Label(QStringLiteral("Color:"), cmdColor[BackgroundColor], fraBackground), 0, 0);
  background->addWidget(cmdColor[BackgroundColor], 0, 1);
  background->setRowStretch(1, 1);

  cmdOK = new QPushButton(QStringLiteral("OK"), this);
  cmdOK->setObjectName(QStringLiteral("cmdOK"));
  cmdOK->setDefault(true);
  cmdCancel = new QPushButton(QStringLiteral("Cancel"), this);
  cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
  cmdCancel->setAutoDefault(false);
  cmdDefaults = new QPushButton(QStringLiteral("Defaults"), this);
  cmdDefaults->setObjectName(QStringLiteral("cmdDefaults"));
  cmdDefaults->setAutoDefault(false);

  auto* frames = new QGridLayout;
  frames->addWidget(fraAxes, 0, 0);
  frames->addWidget(fraValues, 0, 1);
  frames->addWidget(fraGrid, 1, 0);
  frames->addWidget(fraBackground, 1, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(cmdOK);
  buttons->addWidget(cmdCancel);
  buttons->addWidget(cmdDefaults);
  auto* form = new QVBoxLayout(this);
  form->addLayout(frames);
  form->addLayout(buttons);
  // The layout fixes the window at its preferred size, so the user cannot resize it.
  form->setSizeConstraint(QLayout::SetFixedSize);

  QWidget* order[] = {chkAxes, cmdColor[AxesColor], cboAxesStyle, cboAxesWidth,
                      chkGrid, cmdColor[GridColor], cboGridStyle, cboGridWidth,
                      chkValues, cmdColor[ValuesColor], cmdColor[BackgroundColor],
                      cmdOK, cmdCancel, cmdDefaults};
  // Each call links one neighbouring pair, so the whole chain follows the array. This runs after
  // the layouts are in place, when the controls already have their final parents. A new control
  // needs an entry in the array to get its place in the chain.
  for (size_t i = 1; i < std::size(order); ++i) setTabOrder(order[i - 1], order[i]);

  connect(cmdOK, &QPushButton::clicked, this, &frmDocumentProperties::cmdOK_Click);
  connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(cmdDefaults, &QPushButton::clicked, this, &frmDocumentProperties::cmdDefaults_Click);

  // Needs every control to exist, so it comes after all of them are made.
  ShowValues(current);
}

frmDocumentProperties::~frmDocumentProperties() = default;

// The one place that changes a colour: the stored number and the button's look are set together,
// so ButtonColor and the screen agree. An index outside 0 to 3 throws std::out_of_range from at().
void frmDocumentProperties::SetButtonColor(int index, int32_t color) {
  colors_.at(static_cast<size_t>(index)) = color;
  cmdColor.at(static_cast<size_t>(index))->SetColor(ToQColor(color));
}

// Fills the controls only and leaves chosen_ alone. The constructor and Defaults both use it, so a
// setting added to the dialog needs a line here and its counterpart in ControlValues.
void frmDocumentProperties::ShowValues(const DocumentAppearance& v) {
  SetButtonColor(BackgroundColor, v.BackgroundColor);
  SetButtonColor(AxesColor, v.AxesColor);
  SetButtonColor(GridColor, v.GridColor);
  SetButtonColor(ValuesColor, v.ValuesColor);
  chkAxes->setChecked(v.AxesVisible);
  chkGrid->setChecked(v.GridVisible);
  chkValues->setChecked(v.ValuesVisible);
  cboAxesStyle->setCurrentIndex(StyleIndex(v.AxesStyle));
  cboAxesWidth->setCurrentIndex(WidthIndex(v.AxesWidth));
  cboGridStyle->setCurrentIndex(StyleIndex(v.GridStyle));
  cboGridWidth->setCurrentIndex(WidthIndex(v.GridWidth));
}

// The inverse of ShowValues: a style is the list index, a width the index plus 1, so index 2 is
// read back as width 3.
DocumentAppearance frmDocumentProperties::ControlValues() const {
  // What the dialog does not show (the legend) stays as the document has it.
  DocumentAppearance v = chosen_;
  v.BackgroundColor = colors_[BackgroundColor];
  v.AxesVisible = chkAxes->isChecked();
  v.AxesColor = colors_[AxesColor];
  v.AxesStyle = cboAxesStyle->currentIndex();
  v.AxesWidth = cboAxesWidth->currentIndex() + 1;
  v.GridVisible = chkGrid->isChecked();
  v.GridColor = colors_[GridColor];
  v.GridStyle = cboGridStyle->currentIndex();
  v.GridWidth = cboGridWidth->currentIndex() + 1;
  v.ValuesVisible = chkValues->isChecked();
  v.ValuesColor = colors_[ValuesColor];
  return v;
}

// ChooseColor starts from the button's present colour and gives an empty result when nothing was
// chosen; colors_ is then left as it is. A new colour reaches the document's appearance only
// through OK.
void frmDocumentProperties::cmdColor_Click(int index) {
  try {
    if (const auto chosen = CurrentPlatform().ChooseColor(this, ButtonColor(index))) {
      SetButtonColor(index, *chosen);
    }
  } catch (const RuntimeFailure&) {
    // A colour dialog that fails leaves the colour as it was, like Cancel.
  }
}

// Replaces whatever was edited so far in the controls. Cancel still drops the defaults, because
// chosen_ is not written here.
void frmDocumentProperties::cmdDefaults_Click() { ShowValues(DefaultDocumentAppearance()); }

// chosen_ is written before accept() because accept() ends the modal dialog, after which the
// caller reads Chosen().
void frmDocumentProperties::cmdOK_Click() {
  chosen_ = ControlValues();
  accept();
}

}  // namespace curvix
