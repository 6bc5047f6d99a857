/*
 * Builds a fixed-size dialog of three text boxes and turns their texts into a checked range.
 * Captions, first texts and boxes share one order, which cmdOK_Click relies on when it picks a box
 * by index. CheckViewRange judges the texts and is handed chosen_ for the result, so Chosen is to
 * be read only after the dialog was accepted.
 */
#include "frmViewRange.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "MessageBoxes.h"

namespace curvix {
namespace {

// Texts of the core are Latin-1, one byte per character.
QString FromText(const std::string& text) { return QString::fromLatin1(text); }
// A typed character outside Latin-1 does not survive this: Qt drops it or puts a question mark.
std::string ToText(const QString& text) { return text.toLatin1().toStdString(); }

constexpr int NumberMaxLength = 16;

}  // namespace

frmViewRange::frmViewRange(QWidget* owner, const ViewRangeTexts& shown, double areaWidth,
                           double areaHeight)
    : QDialog(owner), areaWidth_(areaWidth), areaHeight_(areaHeight) {
  setObjectName(QStringLiteral("frmViewRange"));
  setWindowTitle(QStringLiteral("View Range"));

  const char* captions[3] = {"&From x:", "&To x:", "&Center y:"};
  const std::string* texts[3] = {&shown.From, &shown.To, &shown.CenterY};
  auto* boxes = new QGridLayout;
  for (int i = 0; i < 3; ++i) {
    txtRange[i] = new QLineEdit(this);
    txtRange[i]->setObjectName(QStringLiteral("txtRange%1").arg(i));
    // The limit also cuts texts set by code, so a longer first text would open shortened.
    txtRange[i]->setMaxLength(NumberMaxLength);
    txtRange[i]->setText(FromText(*texts[i]));
    txtRange[i]->installEventFilter(this);
    auto* label = new QLabel(QString::fromLatin1(captions[i]), this);
    // The buddy makes the caption's & letter a shortcut to the box.
    label->setBuddy(txtRange[i]);
    boxes->addWidget(label, i, 0);
    boxes->addWidget(txtRange[i], i, 1);
  }

  cmdOK = new QPushButton(QStringLiteral("OK"), this);
  cmdOK->setObjectName(QStringLiteral("cmdOK"));
  cmdOK->setDefault(true);
  cmdCancel = new QPushButton(QStringLiteral("Cancel"), this);
  cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
  // Without this, Cancel would become the default button on taking the focus, and Enter would no
  // longer mean OK.
  cmdCancel->setAutoDefault(false);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(cmdOK);
  buttons->addWidget(cmdCancel);

  auto* form = new QVBoxLayout(this);
  form->addLayout(boxes);
  form->addLayout(buttons);
  form->setSizeConstraint(QLayout::SetFixedSize);

  setTabOrder(txtRange[0], txtRange[1]);
  setTabOrder(txtRange[1], txtRange[2]);
  setTabOrder(txtRange[2], cmdOK);
  setTabOrder(cmdOK, cmdCancel);
  txtRange[0]->setFocus();

  connect(cmdOK, &QPushButton::clicked, this, &frmViewRange::cmdOK_Click);
  connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
}

bool frmViewRange::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::FocusIn) {
    for (QLineEdit* box : txtRange) {
      // Selected on entry, so typing replaces the old number; the event still goes on to the box.
      if (watched == box) box->selectAll();
    }
  }
  return QDialog::eventFilter(watched, event);
}

void frmViewRange::cmdOK_Click() {
  const ViewRangeTexts texts{ToText(txtRange[0]->text().trimmed()), ToText(txtRange[1]->text().trimmed()),
                             ToText(txtRange[2]->text().trimmed())};
  const ViewRangeCheck check = CheckViewRange(texts, areaWidth_, areaHeight_, chosen_);
  if (check.Focus != ViewRangeBox::None) {
    // A box can be refused without a message; then only the focus moves.
    if (check.Error) ShowUserError(*check.Error);
    QLineEdit* box = txtRange[check.Focus == ViewRangeBox::From ? 0 : check.Focus == ViewRangeBox::To ? 1 : 2];
    box->setFocus();
    // Needed besides the event filter: a box that already has the focus, as when Enter was pressed
    // in it, gets no FocusIn.
    box->selectAll();
    return;
  }
  accept();
}

}  // namespace curvix
