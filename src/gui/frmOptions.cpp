#include "frmOptions.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace curvix {

frmOptions::frmOptions(AppOptions& options, QWidget* owner) : QDialog(owner), options_(options) {
  setWindowTitle(QStringLiteral("Options"));
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                 Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

  auto* frame = new QGroupBox(QStringLiteral("Preferences"), this);
  chkAutoMaximize = new QCheckBox(QStringLiteral("&Auto maximize windows"), frame);
  chkAutoMaximize->setObjectName(QStringLiteral("chkAutoMaximize"));
  chkSaveDialogsPos = new QCheckBox(QStringLiteral("Save &dialogs positions"), frame);
  chkSaveDialogsPos->setObjectName(QStringLiteral("chkSaveDialogsPos"));
  chkConfirmDelete = new QCheckBox(QStringLiteral("Confirm delete"), frame);
  chkConfirmDelete->setObjectName(QStringLiteral("chkConfirmDelete"));
  auto* boxes = new QVBoxLayout(frame);
  boxes->addWidget(chkAutoMaximize);
  boxes->addWidget(chkSaveDialogsPos);
  boxes->addWidget(chkConfirmDelete);

  chkAutoMaximize->setChecked(options_.AutoMaximize);
  chkSaveDialogsPos->setChecked(options_.SaveWindowsPos);
  chkConfirmDelete->setChecked(options_.ConfirmDelete);

  auto* ok = new QPushButton(QStringLiteral("OK"), this);
  ok->setObjectName(QStringLiteral("cmdOK"));
  ok->setDefault(true);
  auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
  cancel->setObjectName(QStringLiteral("cmdCancel"));
  auto* defaults = new QPushButton(QStringLiteral("Defaults"), this);
  defaults->setObjectName(QStringLiteral("cmdDefaults"));
  connect(ok, &QPushButton::clicked, this, [this] {
    options_.AutoMaximize = chkAutoMaximize->isChecked();
    options_.SaveWindowsPos = chkSaveDialogsPos->isChecked();
    options_.ConfirmDelete = chkConfirmDelete->isChecked();
    accept();
  });
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(defaults, &QPushButton::clicked, this, [this] {
    // The boxes only: the preferences change with OK.
    chkAutoMaximize->setChecked(true);
    chkSaveDialogsPos->setChecked(true);
    chkConfirmDelete->setChecked(true);
  });

  auto* buttons = new QHBoxLayout;
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  buttons->addWidget(defaults);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(frame);
  layout->addLayout(buttons);
  layout->setSizeConstraint(QLayout::SetFixedSize);
}

}  // namespace curvix
