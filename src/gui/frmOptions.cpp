/*
 * Shows the application options as six check boxes in two groups and writes them back when the
 * user agrees. The constructor does all the work: it builds the boxes, loads them from the
 * caller's AppOptions, then wires three buttons. Until OK is pressed the options keep their old
 * values, so Cancel has nothing to undo and Defaults can be tried freely. The dialog only changes
 * the record; it neither saves it nor redraws a document.
 */
#include "frmOptions.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace curvix {

// The options are held by reference, not copied, so the caller's record must outlive the dialog.
frmOptions::frmOptions(AppOptions& options, QWidget* owner) : QDialog(owner), options_(options) {
  setWindowTitle(QStringLiteral("Options"));
  // setWindowFlags replaces the whole set, and CustomizeWindowHint drops the default title bar
  // hints, so the title and the close button have to be asked for by name.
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

  // Choices beyond the standard look; each starts off.
  auto* look = new QGroupBox(QStringLiteral("Graphs"), this);
  chkDistinctColors = new QCheckBox(QStringLiteral("Distinct &colours for new graphs"), look);
  chkDistinctColors->setObjectName(QStringLiteral("chkDistinctColors"));
  chkDistinctColors->setToolTip(
      QStringLiteral("A new graph takes the first of ten colours that no graph of the document has"));
  chkSmoothCurves = new QCheckBox(QStringLiteral("&Smooth curves"), look);
  chkSmoothCurves->setObjectName(QStringLiteral("chkSmoothCurves"));
  chkSmoothCurves->setToolTip(
      QStringLiteral("Curves and points are drawn antialiased; grid, axes and labels stay crisp"));
  chkBreakAtPoles = new QCheckBox(QStringLiteral("&Break lines at poles"), look);
  chkBreakAtPoles->setObjectName(QStringLiteral("chkBreakAtPoles"));
  chkBreakAtPoles->setToolTip(QStringLiteral(
      "No line joins the two sides of a pole, such as tan(x) at x = pi/2, whatever Max gap says"));
  auto* lookBoxes = new QVBoxLayout(look);
  lookBoxes->addWidget(chkDistinctColors);
  lookBoxes->addWidget(chkSmoothCurves);
  lookBoxes->addWidget(chkBreakAtPoles);

  // The boxes must be loaded before the dialog is shown, because OK writes back all six, touched
  // or not. Two of the look settings live in the nested View record, which the main window hands
  // out as its view options.
  chkAutoMaximize->setChecked(options_.AutoMaximize);
  chkDistinctColors->setChecked(options_.DistinctColors);
  chkSmoothCurves->setChecked(options_.View.SmoothCurves);
  chkBreakAtPoles->setChecked(options_.View.BreakAtPoles);
  chkSaveDialogsPos->setChecked(options_.SaveWindowsPos);
  chkConfirmDelete->setChecked(options_.ConfirmDelete);

  auto* ok = new QPushButton(QStringLiteral("OK"), this);
  ok->setObjectName(QStringLiteral("cmdOK"));
  ok->setDefault(true);
  auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
  cancel->setObjectName(QStringLiteral("cmdCancel"));
  auto* defaults = new QPushButton(QStringLiteral("Defaults"), this);
  defaults->setObjectName(QStringLiteral("cmdDefaults"));
  // The record is filled before accept(), so a caller that waits for the dialog finds the new
  // values as soon as it returns. A new preference needs a line here, one in the loading above and
  // one under Defaults.
  connect(ok, &QPushButton::clicked, this, [this] {
    options_.AutoMaximize = chkAutoMaximize->isChecked();
    options_.SaveWindowsPos = chkSaveDialogsPos->isChecked();
    options_.ConfirmDelete = chkConfirmDelete->isChecked();
    options_.DistinctColors = chkDistinctColors->isChecked();
    options_.View.SmoothCurves = chkSmoothCurves->isChecked();
    options_.View.BreakAtPoles = chkBreakAtPoles->isChecked();
    accept();
  });
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(defaults, &QPushButton::clicked, this, [this] {
    // The boxes only: the preferences change with OK.
    chkAutoMaximize->setChecked(true);
    chkSaveDialogsPos->setChecked(true);
    chkConfirmDelete->setChecked(true);
    // The look choices go back to off, the state they start in.
    chkDistinctColors->setChecked(false);
    chkSmoothCurves->setChecked(false);
    chkBreakAtPoles->setChecked(false);
  });

  auto* buttons = new QHBoxLayout;
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  buttons->addWidget(defaults);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(frame);
  layout->addWidget(look);
  layout->addLayout(buttons);
  // The dialog takes the size its layout asks for and cannot be resized by hand.
  layout->setSizeConstraint(QLayout::SetFixedSize);
}

}  // namespace curvix
