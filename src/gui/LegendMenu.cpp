/*
 * Keeps the legend entries of a menu in step with one document at a time. The constructor builds
 * them and then calls Follow itself, since the main window's signal tells only of later changes.
 * Follow moves the connections to the new document, and ShowState copies the model's legend into
 * the checks. Choose goes the other way, from a click into the model.
 */
#include "LegendMenu.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>

#include "DocumentSignals.h"
#include "frmDocument.h"
#include "frmMain.h"

namespace curvix {

LegendMenu::LegendMenu(QMenu* view, frmMain* main) : QObject(main) {
  legend_ = view->addAction(QStringLiteral("L&egend"));
  legend_->setObjectName(QStringLiteral("mnuView_Legend"));
  legend_->setCheckable(true);
  // Qt emits triggered for a user's click but not for setChecked, so ShowState can set the checks
  // without running Choose again.
  connect(legend_, &QAction::triggered, this, [this](bool on) {
    if (document_) Choose(on, document_->Model().LegendPlace());
  });

  corners_ = view->addMenu(QStringLiteral("Legend &Corner"));
  corners_->setObjectName(QStringLiteral("mnuView_LegendCornerMenu"));
  corners_->menuAction()->setObjectName(QStringLiteral("mnuView_LegendCorner"));
  auto* group = new QActionGroup(this);
  group->setExclusive(true);
  const struct {
    LegendCorner corner;
    const char* name;
    const char* caption;
  } items[] = {{LegendCorner::TopLeft, "mnuView_LegendTopLeft", "Top &Left"},
               {LegendCorner::TopRight, "mnuView_LegendTopRight", "Top &Right"},
               {LegendCorner::BottomLeft, "mnuView_LegendBottomLeft", "Bottom L&eft"},
               {LegendCorner::BottomRight, "mnuView_LegendBottomRight", "Bottom Ri&ght"}};
  for (const auto& item : items) {
    QAction* a = corners_->addAction(QString::fromLatin1(item.caption));
    a->setObjectName(QString::fromLatin1(item.name));
    a->setCheckable(true);
    group->addAction(a);
    // Filed by the enum's value, which must stay within 0 to 3.
    cornerItems_[static_cast<size_t>(item.corner)] = a;
    const LegendCorner corner = item.corner;
    connect(a, &QAction::triggered, this, [this, corner] { Choose(true, corner); });
  }
  connect(main, &frmMain::activeDocumentChanged, this, &LegendMenu::Follow);
  Follow(main->ActiveDocument());
}

void LegendMenu::Follow(frmDocument* document) {
  // Drops the old document's connections, so that returning to it later does not double them. The
  // pointer is null once that document is destroyed.
  if (document_) disconnect(&document_->Signals(), nullptr, this, nullptr);
  document_ = document;
  if (document != nullptr) {
    connect(&document->Signals(), &DocumentSignals::appearanceChanged, this, &LegendMenu::ShowState);
    connect(&document->Signals(), &DocumentSignals::contentReplaced, this, &LegendMenu::ShowState);
  }
  ShowState();
}

void LegendMenu::ShowState() {
  const bool on = document_ != nullptr;
  legend_->setEnabled(on);
  corners_->setEnabled(on);
  corners_->menuAction()->setEnabled(on);
  legend_->setChecked(on && document_->Model().LegendVisible());
  // The exclusive group keeps one corner checked, so TopRight stands in while there is no
  // document.
  const LegendCorner corner = on ? document_->Model().LegendPlace() : LegendCorner::TopRight;
  cornerItems_[static_cast<size_t>(corner)]->setChecked(true);
}

void LegendMenu::Choose(bool visible, LegendCorner corner) {
  if (!document_) return;
  // The document redraws and marks itself; the checks follow its signal.
  document_->Model().SetLegend(visible, corner);
  ShowState();
}

}  // namespace curvix
