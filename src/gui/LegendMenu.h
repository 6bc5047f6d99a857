// View > Legend and View > Legend Corner: the active document's legend, shown
// or hidden and put in a corner, each choice one step of its undo history.
// The checks follow the active document and its changes (an undo included);
// without a document both items are off.
#pragma once

#include <QObject>
#include <QPointer>
#include <array>

#include "view/DocumentAppearance.h"

class QAction;
class QMenu;

namespace curvix {

class frmDocument;
class frmMain;

class LegendMenu final : public QObject {
  Q_OBJECT

 public:
  // Adds the items at the end of the menu, which is the main window's View menu.
  LegendMenu(QMenu* view, frmMain* main);

 private:
  void Follow(frmDocument* document);
  // The checks as the followed document has them.
  void ShowState();
  // A corner chosen shows the legend there.
  void Choose(bool visible, LegendCorner corner);

  QAction* legend_ = nullptr;
  QMenu* corners_ = nullptr;
  std::array<QAction*, 4> cornerItems_{};  // in LegendCorner's order
  QPointer<frmDocument> document_;
};

}  // namespace curvix
