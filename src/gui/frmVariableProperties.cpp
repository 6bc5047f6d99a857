#include "frmVariableProperties.h"

#include <QEvent>
#include <QFont>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "expr/modEval.h"
#include "frmDocument.h"
#include "frmMain.h"
#include "frmVariables.h"
#include "MessageBoxes.h"
#include "platform/RuntimeFailure.h"
#include "view/VariableProperties.h"
#include "vars/clsVariable.h"
#include "vars/clsVariablesCollection.h"

namespace curvix {
namespace {

// Texts of the core are Latin-1, one byte per character.
QString FromText(const std::string& text) { return QString::fromLatin1(text); }
std::string ToText(const QString& text) { return text.toLatin1().toStdString(); }

constexpr int NameMaxLength = 16;
constexpr int ValueMaxLength = 12;
// Pixels a title bar takes besides its caption: the window icon, the close
// box and whatever other buttons the window manager shows, and their gaps.
constexpr int TitleBarRoom = 120;

}  // namespace

frmVariableProperties::frmVariableProperties(QWidget* owner, const clsVariable& current,
                                             const clsVariablesCollection& variables,
                                             std::function<bool(const std::string&)> inUse)
    : QDialog(owner), chosen_(current), variables_(variables), inUse_(std::move(inUse)) {
  setObjectName(QStringLiteral("frmVariableProperties"));
  setWindowTitle(QStringLiteral("Variable Properties"));

  const char* captions[2] = {"&Name:", "&Value:"};
  const int maxLength[2] = {NameMaxLength, ValueMaxLength};
  auto* boxes = new QGridLayout;
  for (int i = 0; i < 2; ++i) {
    txtVariable[i] = new QLineEdit(this);
    txtVariable[i]->setObjectName(QStringLiteral("txtVariable%1").arg(i));
    txtVariable[i]->setMaxLength(maxLength[i]);
    txtVariable[i]->installEventFilter(this);
    auto* label = new QLabel(QString::fromLatin1(captions[i]), this);
    label->setBuddy(txtVariable[i]);
    boxes->addWidget(label, i, 0);
    boxes->addWidget(txtVariable[i], i, 1);
  }

  cmdOK = new QPushButton(QStringLiteral("OK"), this);
  cmdOK->setObjectName(QStringLiteral("cmdOK"));
  cmdOK->setDefault(true);
  cmdCancel = new QPushButton(QStringLiteral("Cancel"), this);
  cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
  cmdCancel->setAutoDefault(false);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(cmdOK);
  buttons->addWidget(cmdCancel);

  auto* form = new QVBoxLayout(this);
  form->addLayout(boxes);
  form->addLayout(buttons);
  form->setSizeConstraint(QLayout::SetFixedSize);
  // Wide enough for the whole caption in the title bar: the longer caption in
  // a bold title font, beside the window manager's icon and buttons.
  QFont titleFont = font();
  titleFont.setBold(true);
  form->addStrut(QFontMetrics(titleFont).horizontalAdvance(QStringLiteral("Variable Properties")) +
                 TitleBarRoom);

  setTabOrder(txtVariable[0], txtVariable[1]);
  setTabOrder(txtVariable[1], cmdOK);
  setTabOrder(cmdOK, cmdCancel);

  connect(cmdOK, &QPushButton::clicked, this, &frmVariableProperties::cmdOK_Click);
  connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
}

frmVariableProperties::~frmVariableProperties() = default;

void frmVariableProperties::showEvent(QShowEvent* event) {
  if (!loaded_) {
    loaded_ = true;
    LoadForm();
  }
  QDialog::showEvent(event);
}

void frmVariableProperties::LoadForm() {
  setWindowTitle(AddNewVariable ? QStringLiteral("Add Variable") : QStringLiteral("Variable Properties"));
  const QString name = FromText(chosen_.Name);
  const QString value = FromText(FormatFixed(chosen_.Value));
  // A file may bring a longer name or value than can be typed; the box shows
  // it whole, so OK does not cut it short behind the user's back.
  txtVariable[0]->setMaxLength(std::max(NameMaxLength, static_cast<int>(name.size())));
  txtVariable[1]->setMaxLength(std::max(ValueMaxLength, static_cast<int>(value.size())));
  txtVariable[0]->setText(name);
  txtVariable[1]->setText(value);
  if (!AddNewVariable) {
    txtVariable[1]->setFocus();
    txtVariable[1]->selectAll();
  }
}

bool frmVariableProperties::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::FocusIn) {
    for (QLineEdit* box : txtVariable) {
      if (watched == box) box->selectAll();
    }
  }
  return QDialog::eventFilter(watched, event);
}

void frmVariableProperties::cmdOK_Click() {
  // The name box shows the name as it is read before any check can warn.
  txtVariable[0]->setText(FromText(NormalizeExpression(ToText(txtVariable[0]->text()))));

  VariablePropertiesCheck check;
  try {
    check = CheckVariableProperties(
        ToText(txtVariable[0]->text()), ToText(txtVariable[1]->text()), chosen_, variables_,
        [this](const std::string& name) { return inUse_ && inUse_(name); });
  } catch (const RuntimeFailure& failure) {
    ShowError(failure, MsgButtons::OKOnly);
    return;
  }
  if (check.Error) ShowUserError(*check.Error);
  txtVariable[0]->setText(FromText(check.NameText));

  switch (check.Focus) {
    case VariablePropertiesBox::None: break;
    case VariablePropertiesBox::Name:
    case VariablePropertiesBox::Value: {
      QLineEdit* box = txtVariable[check.Focus == VariablePropertiesBox::Name ? 0 : 1];
      box->setFocus();
      box->selectAll();
      return;
    }
  }

  changed_ = ApplyVariableProperties(chosen_, check.NameText, check.Value);
  accept();
}

}  // namespace curvix
