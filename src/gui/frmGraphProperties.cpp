/*
 * Builds the dialog that edits one graph's function, range, look and derivative, and checks the
 * input before accepting it. The controls are made in the constructor but filled by LoadForm at
 * the first show. OK works on a copy of values_: texts are checked first, then the control states
 * are added, then the derivative is checked, and Apply, if set, has the last word. Only when all
 * of that succeeds does the copy become values_ and the dialog close; otherwise it stays open on
 * what was typed.
 */
#include "frmGraphProperties.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "ColorButton.h"
#include "PainterSurface.h"
#include "Platform.h"
#include "app/AppSettings.h"
#include "expr/modEval.h"
#include "frmDocument.h"
#include "frmMain.h"
#include "MessageBoxes.h"
#include "platform/RuntimeFailure.h"
#include "view/GraphProperties.h"
#include "view/clsGraph.h"

namespace curvix {
namespace {

// Texts of the core are Latin-1, one byte per character.
QString FromText(const std::string& text) { return QString::fromLatin1(text); }
// One character becomes one byte; a character outside Latin-1 has no byte of its own and does not
// survive the conversion.
std::string ToText(const QString& text) { return text.toLatin1().toStdString(); }

// The buddy takes the focus when the caption's & shortcut is pressed, which is how the text boxes
// and lists are reached from the keyboard.
QLabel* BuddyLabel(const QString& caption, QWidget* buddy, QWidget* parent) {
  auto* label = new QLabel(caption, parent);
  label->setBuddy(buddy);
  return label;
}

// "1" to "6": a width or size is the item index + 1.
QComboBox* SizeList(const char* name, QWidget* parent) {
  auto* list = new QComboBox(parent);
  list->setObjectName(QString::fromLatin1(name));
  for (int i = 1; i <= 6; ++i) list->addItem(QString::number(i));
  return list;
}

// Keeps a size outside the list from giving an index without an entry: 4 gives index 3, 0 gives
// index 0 and 10 gives index 5. OK then stores the size shown, so 10 would come back as 6.
int SizeIndex(int32_t size) { return std::clamp(size, 1, 6) - 1; }

}  // namespace

// Sets up the controls without any of the graph's values. LoadForm reads AddNewGraph at the first
// show, so a caller has to set it before showing the dialog for the title to be right.
frmGraphProperties::frmGraphProperties(QWidget* owner, frmMain& main, const GraphProperties& current,
                                       const clsVariablesCollection& variables)
    : QDialog(owner), main_(main), values_(current), variables_(variables) {
  setObjectName(QStringLiteral("frmGraphProperties"));
  setWindowTitle(QStringLiteral("Graph Properties"));

  cboFunction = new QComboBox(this);
  cboFunction->setObjectName(QStringLiteral("cboFunction"));
  // Must come before setCompleter: the combo gets its line edit here, and the completer belongs to
  // that edit.
  cboFunction->setEditable(true);
  // What the user types is what is used: no completion may turn a typed x^2
  // into a recent x^2/4. The drop-down list still offers the recent texts.
  cboFunction->setCompleter(nullptr);
  // Enter in the box would otherwise add the typed text to the list.
  cboFunction->setInsertPolicy(QComboBox::NoInsert);
  cboFunction->setMinimumContentsLength(32);
  cboFunction->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);

  // The index is the box's meaning throughout this class: 0 Min, 1 Max, 2 Precision, 3 Max gap, 4
  // Description. LoadForm and cmdOK_Click rely on the same numbers.
  constexpr int maxLength[5] = {8, 8, 8, 3, 255};
  for (int i = 0; i < 5; ++i) {
    txtGraph[i] = new QLineEdit(this);
    txtGraph[i]->setObjectName(QStringLiteral("txtGraph%1").arg(i));
    txtGraph[i]->setMaxLength(maxLength[i]);
    // Sends the box's events through eventFilter, which selects the text when the focus arrives.
    txtGraph[i]->installEventFilter(this);
  }

  auto* fraProperties = new QGroupBox(QStringLiteral("Properties"), this);
  fraProperties->setObjectName(QStringLiteral("fraProperties"));
  auto* properties = new QGridLayout(fraProperties);
  const char* numberCaptions[4] = {"Mi&n:", "Ma&x:", "&Precision:", "Max &gap:"};
  for (int i = 0; i < 4; ++i) {
    // Two label and box pairs per row. For i = 3 the row is 3 / 2 = 1, the label goes in column 2
    // and the box in column 3.
    properties->addWidget(BuddyLabel(QString::fromLatin1(numberCaptions[i]), txtGraph[i], fraProperties),
                          i / 2, (i % 2) * 2);
    properties->addWidget(txtGraph[i], i / 2, (i % 2) * 2 + 1);
  }

  auto* fraAppearance = new QGroupBox(QStringLiteral("Appearance"), this);
  fraAppearance->setObjectName(QStringLiteral("fraAppearance"));
  auto* appearance = new QGridLayout(fraAppearance);
  chkDrawLines = new QCheckBox(QStringLiteral("&Lines"), fraAppearance);
  chkDrawLines->setObjectName(QStringLiteral("chkDrawLines"));
  cboLinesWidth = SizeList("cboLinesWidth", fraAppearance);
  chkDrawPoints = new QCheckBox(QStringLiteral("Poin&ts"), fraAppearance);
  chkDrawPoints->setObjectName(QStringLiteral("chkDrawPoints"));
  cboPointsSize = SizeList("cboPointsSize", fraAppearance);
  // SetGraphColor casts this member to ColorButton without a check, so it must be made as one. The
  // same holds for cmdDerivativeColor and SetDerivativeColor.
  cmdGraphColor = new ColorButton(fraAppearance);
  cmdGraphColor->setObjectName(QStringLiteral("cmdGraphColor"));
  cmdGraphColor->setAutoDefault(false);
  cmdGraphColor->setFixedSize(48, 22);
  chkVisible = new QCheckBox(QStringLiteral("&Visible"), fraAppearance);
  chkVisible->setObjectName(QStringLiteral("chkVisible"));
  appearance->addWidget(chkDrawLines, 0, 0);
  appearance->addWidget(BuddyLabel(QStringLiteral("&Width:"), cboLinesWidth, fraAppearance), 0, 1);
  appearance->addWidget(cboLinesWidth, 0, 2);
  appearance->addWidget(BuddyLabel(QStringLiteral("&Color:"), cmdGraphColor, fraAppearance), 0, 3);
  appearance->addWidget(cmdGraphColor, 0, 4);
  appearance->addWidget(chkDrawPoints, 1, 0);
  appearance->addWidget(BuddyLabel(QStringLiteral("&Size:"), cboPointsSize, fraAppearance), 1, 1);
  appearance->addWidget(cboPointsSize, 1, 2);
  appearance->addWidget(chkVisible, 1, 3, 1, 2);

  // The derivative drawn beside the curve, and its look.
  auto* fraDerivative = new QGroupBox(QStringLiteral("Derivative"), this);
  fraDerivative->setObjectName(QStringLiteral("fraDerivative"));
  auto* derivative = new QHBoxLayout(fraDerivative);
  cboDerivative = new QComboBox(fraDerivative);
  cboDerivative->setObjectName(QStringLiteral("cboDerivative"));
  // The index is stored directly as the graph's Derivative, so the order of the entries must stay
  // none, first, second.
  cboDerivative->addItems({QStringLiteral("None"), QStringLiteral("First (f')"), QStringLiteral("Second (f'')")});
  cboDerivativeStyle = new QComboBox(fraDerivative);
  cboDerivativeStyle->setObjectName(QStringLiteral("cboDerivativeStyle"));
  // Item i is DrawStyle i.
  cboDerivativeStyle->addItems(
      {QStringLiteral("Solid"), QStringLiteral("Dash"), QStringLiteral("Dot"), QStringLiteral("Dash-dot")});
  cmdDerivativeColor = new ColorButton(fraDerivative);
  cmdDerivativeColor->setObjectName(QStringLiteral("cmdDerivativeColor"));
  cmdDerivativeColor->setAutoDefault(false);
  cmdDerivativeColor->setFixedSize(48, 22);
  derivative->addWidget(BuddyLabel(QStringLiteral("D&erivative:"), cboDerivative, fraDerivative));
  derivative->addWidget(cboDerivative);
  derivative->addSpacing(12);
  derivative->addWidget(BuddyLabel(QStringLiteral("St&yle:"), cboDerivativeStyle, fraDerivative));
  derivative->addWidget(cboDerivativeStyle);
  derivative->addSpacing(12);
  derivative->addWidget(BuddyLabel(QStringLiteral("Colo&r:"), cmdDerivativeColor, fraDerivative));
  derivative->addWidget(cmdDerivativeColor);
  derivative->addStretch(1);

  cmdOK = new QPushButton(QStringLiteral("OK"), this);
  cmdOK->setObjectName(QStringLiteral("cmdOK"));
  cmdOK->setDefault(true);
  cmdCancel = new QPushButton(QStringLiteral("Cancel"), this);
  cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
  cmdCancel->setAutoDefault(false);

  auto* function = new QHBoxLayout;
  function->addWidget(BuddyLabel(QStringLiteral("&Function:"), cboFunction, this));
  function->addWidget(cboFunction, 1);
  auto* description = new QHBoxLayout;
  description->addWidget(BuddyLabel(QStringLiteral("&Description:"), txtGraph[4], this));
  description->addWidget(txtGraph[4], 1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(cmdOK);
  buttons->addWidget(cmdCancel);
  auto* frames = new QHBoxLayout;
  frames->addWidget(fraProperties);
  frames->addWidget(fraAppearance);

  auto* form = new QVBoxLayout(this);
  form->addLayout(function);
  form->addLayout(frames);
  form->addWidget(fraDerivative);
  form->addLayout(description);
  form->addLayout(buttons);
  form->setSizeConstraint(QLayout::SetFixedSize);

  // The tab order follows the form from top to bottom.
  QWidget* order[] = {cboFunction, txtGraph[0], txtGraph[1], txtGraph[2], txtGraph[3],
                      chkDrawLines, cboLinesWidth, cmdGraphColor, chkDrawPoints, cboPointsSize,
                      chkVisible, cboDerivative, cboDerivativeStyle, cmdDerivativeColor, txtGraph[4],
                      cmdOK, cmdCancel};
  // Each call links two neighbours, so the array gives the whole chain. It runs after the layouts
  // have put the controls into their frames.
  for (size_t i = 1; i < std::size(order); ++i) setTabOrder(order[i - 1], order[i]);

  connect(cmdOK, &QPushButton::clicked, this, &frmGraphProperties::cmdOK_Click);
  connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(cmdGraphColor, &QPushButton::clicked, this, &frmGraphProperties::cmdGraphColor_Click);
  connect(cmdDerivativeColor, &QPushButton::clicked, this, &frmGraphProperties::cmdDerivativeColor_Click);
  // Follows later changes only. LoadForm calls the same method itself for the starting state.
  connect(cboDerivative, &QComboBox::currentIndexChanged, this, [this] { EnableDerivativeLook(); });
}

frmGraphProperties::~frmGraphProperties() = default;

// A dialog can be shown more than once, for instance after being hidden. loaded_ limits the
// filling to the first time, so a later show neither repeats the recent functions in the list nor
// overwrites what was typed. The filling comes before the base call, so the controls are ready
// when the dialog appears.
void frmGraphProperties::showEvent(QShowEvent* event) {
  if (!loaded_) {
    loaded_ = true;
    LoadForm();
  }
  QDialog::showEvent(event);
}

// Copies values_ into the controls. recentList_ is kept as well, because SaveRecentFunctions needs
// it when OK is pressed.
void frmGraphProperties::LoadForm() {
  recentList_ = LoadRecentFunctions(main_.Settings());
  for (const std::string& text : recentList_) cboFunction->addItem(FromText(text));

  setWindowTitle(AddNewGraph ? QStringLiteral("Add Graph") : QStringLiteral("Graph Properties"));
  const GraphProperties& g = values_;
  // Adding the first item to an empty combo selects it, so the choice is cleared. The graph's own
  // text has to follow, since clearing the choice also empties the edit text.
  cboFunction->setCurrentIndex(-1);
  cboFunction->setEditText(FromText(g.Function));
  txtGraph[0]->setText(FromText(FormatFixed(g.Min)));
  txtGraph[1]->setText(FromText(FormatFixed(g.Max)));
  txtGraph[2]->setText(FromText(FormatFixed(g.Precision)));
  txtGraph[3]->setText(FromText(FormatLong(g.MaxGap)));
  chkDrawLines->setChecked(g.DrawLines);
  chkDrawPoints->setChecked(g.DrawPoints);
  chkVisible->setChecked(g.Visible);
  cboLinesWidth->setCurrentIndex(SizeIndex(g.LinesWidth));
  cboPointsSize->setCurrentIndex(SizeIndex(g.PointsSize));
  // The graph's colour goes in before the derivative's, because a derivative without its own
  // colour is drawn on its button in the graph's.
  SetGraphColor(g.Color);
  txtGraph[4]->setText(FromText(g.Description));
  // Values outside the lists are brought to the nearest entry, as for the sizes. For style, with
  // four entries, 7 becomes 3 and -1 becomes 0.
  cboDerivative->setCurrentIndex(std::clamp(g.Derivative, NoDerivative, HighestDerivative));
  cboDerivativeStyle->setCurrentIndex(std::clamp(g.DerivativeStyle, 0, cboDerivativeStyle->count() - 1));
  SetDerivativeColor(g.DerivativeColor);
  // Setting the list to the entry it already shows sends no change signal, so a graph without a
  // derivative would otherwise leave the style and colour controls enabled.
  EnableDerivativeLook();
}

// Only switches the controls on or off. Their values stay, so choosing None and then a derivative
// again brings back the same style and colour, and OK stores them even while they are disabled.
void frmGraphProperties::EnableDerivativeLook() {
  const bool chosen = cboDerivative->currentIndex() > NoDerivative;
  cboDerivativeStyle->setEnabled(chosen);
  cmdDerivativeColor->setEnabled(chosen);
}

// Selects the whole text of a box as it gets the focus, so typing replaces it. The event is then
// passed on to the base class and not swallowed, because the box still has to handle the focus
// itself.
bool frmGraphProperties::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::FocusIn) {
    for (QLineEdit* box : txtGraph) {
      if (watched == box) box->selectAll();
    }
  }
  return QDialog::eventFilter(watched, event);
}

// Stores the number that OK reads and recolours the button. The derivative's setter is then called
// with its unchanged value, just to repaint its button.
void frmGraphProperties::SetGraphColor(int32_t color) {
  graphColor_ = color;
  static_cast<ColorButton*>(cmdGraphColor)->SetColor(ToQColor(color));
  // A derivative without a colour of its own shows the graph's.
  if (cmdDerivativeColor != nullptr) SetDerivativeColor(derivativeColor_);
}

void frmGraphProperties::cmdGraphColor_Click() {
  try {
    if (const auto chosen = CurrentPlatform().ChooseColor(this, graphColor_)) SetGraphColor(*chosen);
  } catch (const RuntimeFailure&) {
    // A colour dialog that fails leaves the colour as it was, like Cancel.
  }
}

// An empty value means that the derivative follows the graph's colour. It is stored as empty, not
// replaced by the present colour, so that later changes of the graph's colour still carry over.
void frmGraphProperties::SetDerivativeColor(std::optional<int32_t> color) {
  derivativeColor_ = color;
  static_cast<ColorButton*>(cmdDerivativeColor)->SetColor(ToQColor(DerivativeColor()));
}

// The colour dialog starts from the colour shown, which may be the graph's. ChosenDerivativeColor
// compares the choice with graphColor_ before it is stored, so the result can be empty again.
void frmGraphProperties::cmdDerivativeColor_Click() {
  try {
    if (const auto chosen = CurrentPlatform().ChooseColor(this, DerivativeColor())) {
      SetDerivativeColor(ChosenDerivativeColor(*chosen, graphColor_));
    }
  } catch (const RuntimeFailure&) {
    // As for the graph's colour: unchanged.
  }
}

// The member has the same name as the free function and hides it, so the call needs the curvix::
// prefix; without it the name would refer to this method.
void frmGraphProperties::SaveRecentFunctions(const std::string& newText) {
  curvix::SaveRecentFunctions(main_.Settings(), newText, recentList_);
}

// Each refusal returns before values_ is written and before accept(), so the user can correct the
// input and press OK again.
void frmGraphProperties::cmdOK_Click() {
  const std::string function = NormalizeExpression(ToText(cboFunction->currentText()));
  // The normalized text goes back into the box, so what the user sees is what is checked, even
  // when the check then refuses it.
  cboFunction->setEditText(FromText(function));

  const GraphPropertiesTexts texts{function,
                                   ToText(txtGraph[0]->text()),
                                   ToText(txtGraph[1]->text()),
                                   ToText(txtGraph[2]->text()),
                                   ToText(txtGraph[3]->text()),
                                   ToText(txtGraph[4]->text())};
  // A copy, which CheckGraphProperties is handed to fill. Starting from values_ keeps whatever the
  // dialog has no control for.
  GraphProperties values = values_;
  GraphPropertiesCheck check;
  try {
    // Gets the earlier function text besides the new texts, and a callback through which it can
    // save the function to the recent list. That saving can therefore happen although a later step
    // keeps the dialog open.
    check = CheckGraphProperties(texts, values_.Function, variables_,
                                 [this](const std::string& text) { SaveRecentFunctions(text); }, values);
  } catch (const RuntimeFailure& failure) {
    // A runtime failure during the check is reported and leaves the dialog open, with values_
    // unchanged.
    ShowError(failure, MsgButtons::OKOnly);
    return;
  }

  // The message comes first and the focus moves after it. What stops OK at this point is
  // check.Focus: None lets the code go on to the control states.
  if (check.Error) ShowUserError(*check.Error);
  QLineEdit* box = nullptr;
  // The two combos only get the focus and return at once. The text boxes share the code below,
  // which also selects the text so that typing replaces it.
  switch (check.Focus) {
    case GraphPropertiesBox::None: break;
    case GraphPropertiesBox::Function: cboFunction->setFocus(); return;
    case GraphPropertiesBox::Derivative: cboDerivative->setFocus(); return;
    case GraphPropertiesBox::Min: box = txtGraph[0]; break;
    case GraphPropertiesBox::Max: box = txtGraph[1]; break;
    case GraphPropertiesBox::Precision: box = txtGraph[2]; break;
    case GraphPropertiesBox::MaxGap: box = txtGraph[3]; break;
    case GraphPropertiesBox::Description: box = txtGraph[4]; break;
  }
  if (box != nullptr) {
    box->setFocus();
    box->selectAll();
    return;
  }

  // These controls offer only valid choices, so they are read without a check. Widths and sizes
  // are the index plus 1: the first entry, index 0, is stored as 1.
  values.DrawLines = chkDrawLines->isChecked();
  values.DrawPoints = chkDrawPoints->isChecked();
  values.LinesWidth = cboLinesWidth->currentIndex() + 1;
  values.PointsSize = cboPointsSize->currentIndex() + 1;
  values.Visible = chkVisible->isChecked();
  values.Color = graphColor_;
  values.Derivative = cboDerivative->currentIndex();
  values.DerivativeStyle = cboDerivativeStyle->currentIndex();
  // A colour chosen for the derivative that is now the graph's own follows it.
  values.DerivativeColor = derivativeColor_ ? ChosenDerivativeColor(*derivativeColor_, graphColor_) : std::nullopt;
  // Last: a derivative too long to draw is refused before anything changes.
  if (const GraphPropertiesCheck derivative = CheckGraphDerivative(values, variables_); derivative.Error) {
    // The look of the graph is already in the local copy by now, but values_ and the graph have
    // not been touched, so returning here leaves nothing to undo.
    ShowUserError(*derivative.Error);
    cboDerivative->setFocus();
    return;
  }
  // Applied now, so that a sampling the user abandons can leave the dialog
  // open on what was typed, with the graph, its samples, the picture and the
  // document as they were.
  if (Apply && !Apply(values)) return;
  // Reached only when Apply is not set or has returned true. values_ is updated before accept()
  // closes the dialog, so it holds the accepted values by then.
  values_ = values;
  accept();
}

}  // namespace curvix
