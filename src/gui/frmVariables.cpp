#include "frmVariables.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "ToolDialog.h"
#include "WaitCursor.h"
#include "app/AppSettings.h"
#include "frmDocument.h"
#include "frmMain.h"
#include "frmVariableProperties.h"
#include "platform/MessageService.h"
#include "vars/clsVariable.h"

namespace curvix {
namespace {

// The layout of the design, in twips.
constexpr int ListLeft = 120;
constexpr int ListTop = 120;
constexpr int ListWidth = 3855;
constexpr int ListHeight = 2145;
constexpr int ButtonLeft = 4080;
constexpr int ButtonWidth = 1095;
constexpr int ButtonHeight = 375;
constexpr int AddTop = 120;
constexpr int PropertiesTop = 600;
constexpr int DeleteTop = 1080;

// Resizing: the buttons keep this distance from the right edge, the list its
// margin; below these sizes the layout stays as it is.
constexpr int ButtonsFromRight = 1215;
constexpr int Margin = 240;
constexpr int SmallestButtonLeft = 1500;
constexpr int SmallestHeight = 1575;

double TwipsPerPixel(double dpi) { return dpi > 0 ? 1440.0 / dpi : 15.0; }

int32_t WholeTwips(double twips) { return static_cast<int32_t>(std::lround(twips)); }

// Texts of the core are Latin-1, one byte per character.
QString LineText(const clsVariable& variable) { return QString::fromLatin1(variable.DisplayName()); }

}  // namespace

frmVariables::frmVariables(frmMain& main)
    : QWidget(&main, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                         Qt::WindowCloseButtonHint),
      main_(main) {
  setObjectName(QStringLiteral("frmVariables"));
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(QStringLiteral("Variables"));

  lstVariables = new QListWidget(this);
  lstVariables->setObjectName(QStringLiteral("lstVariables"));
  lstVariables->setSelectionMode(QAbstractItemView::SingleSelection);
  cmdAdd = new QPushButton(QStringLiteral("&Add"), this);
  cmdAdd->setObjectName(QStringLiteral("cmdAdd"));
  cmdProperties = new QPushButton(QStringLiteral("&Properties"), this);
  cmdProperties->setObjectName(QStringLiteral("cmdProperties"));
  cmdDelete = new QPushButton(QStringLiteral("&Delete"), this);
  cmdDelete->setObjectName(QStringLiteral("cmdDelete"));
  for (QPushButton* b : {cmdAdd, cmdProperties, cmdDelete}) {
    b->setAutoDefault(false);
    b->setEnabled(false);
  }

  SetTwipsGeometry(lstVariables, ListLeft, ListTop, ListWidth, ListHeight);
  SetTwipsGeometry(cmdAdd, ButtonLeft, AddTop, ButtonWidth, ButtonHeight);
  SetTwipsGeometry(cmdProperties, ButtonLeft, PropertiesTop, ButtonWidth, ButtonHeight);
  SetTwipsGeometry(cmdDelete, ButtonLeft, DeleteTop, ButtonWidth, ButtonHeight);

  connect(cmdAdd, &QPushButton::clicked, this, &frmVariables::cmdAdd_Click);
  connect(cmdProperties, &QPushButton::clicked, this, &frmVariables::cmdProperties_Click);
  connect(cmdDelete, &QPushButton::clicked, this, &frmVariables::cmdDelete_Click);
  // A double click on a line edits its variable.
  connect(lstVariables, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem*) {
    if (cmdProperties->isEnabled()) cmdProperties_Click();
  });
  lstVariables->installEventFilter(this);

  main_.IsVariablesWindowLoaded = true;
  resize(PixelsX(DesignWidthTwips), PixelsY(DesignHeightTwips));
  PlaceWindow();
  UpdateList();
}

frmVariables::~frmVariables() = default;

double frmVariables::TwipsPerPixelX() const { return TwipsPerPixel(logicalDpiX()); }
double frmVariables::TwipsPerPixelY() const { return TwipsPerPixel(logicalDpiY()); }

int frmVariables::PixelsX(double twips) const {
  return static_cast<int>(std::lround(twips / TwipsPerPixelX()));
}

int frmVariables::PixelsY(double twips) const {
  return static_cast<int>(std::lround(twips / TwipsPerPixelY()));
}

void frmVariables::SetTwipsGeometry(QWidget* control, int left, int top, int width, int height) {
  control->setGeometry(PixelsX(left), PixelsY(top), PixelsX(width), PixelsY(height));
}

void frmVariables::PlaceWindow() {
  const ScreenMetrics metrics = ScreenMetricsOf(main_);
  const TwipSize size{DesignWidthTwips, DesignHeightTwips};
  // The placement is the client area's rectangle in screen pixels, the same
  // rectangle that closing writes back.
  if (main_.Options().SaveWindowsPos) {
    const RectL r =
        LoadListWindowPlacement(main_.Settings(), ListWindow::Variables, metrics, size).rcNormalPosition;
    setWindowState(Qt::WindowNoState);
    setGeometry(r.left, r.top, std::max(1, r.right - r.left), std::max(1, r.bottom - r.top));
  } else {
    const TwipPoint p = CenteredListWindowPosition(ListWindow::Variables, metrics, size);
    setGeometry(static_cast<int>(p.Left / metrics.TwipsPerPixelX),
                static_cast<int>(p.Top / metrics.TwipsPerPixelY), width(), height());
  }
}

void frmVariables::UpdateList() {
  frmDocument* document = main_.ActiveDocument();
  lstVariables->clear();
  if (document == nullptr) {
    setWindowTitle(QStringLiteral("Variables"));
  } else {
    setWindowTitle(QStringLiteral("Variables - ") + document->Caption());
    for (int i = 1; i <= document->Variables.Count(); ++i) {
      lstVariables->addItem(LineText(document->Variables.Item(i)));
    }
    if (lstVariables->count() > 0) lstVariables->setCurrentRow(0);
  }
  UpdateButtons();
}

void frmVariables::UpdateButtons() {
  const bool open = main_.ActiveDocument() != nullptr;
  // There is no limit on the number of variables.
  cmdAdd->setEnabled(open);
  cmdProperties->setEnabled(open && lstVariables->count() > 0);
  cmdDelete->setEnabled(cmdProperties->isEnabled());
}

void frmVariables::cmdAdd_Click() {
  QPointer<frmDocument> document = main_.ActiveDocument();
  if (document == nullptr) return;
  clsVariable added;  // empty name, value 0; not in the document until OK
  {
    frmVariableProperties dialog(*this, main_);
    dialog.CurrentVariable = &added;
    dialog.VariablesCollection = &document->Variables;
    dialog.AddNewVariable = true;
    PropsChanged = false;
    dialog.exec();
  }
  QCoreApplication::processEvents();
  if (document == nullptr) return;  // closed while events were processed
  WaitCursor wait;
  if (!PropsChanged) return;
  const clsVariable& v = document->Variables.Add(added.Name, added.Value);
  lstVariables->addItem(LineText(v));
  lstVariables->setCurrentRow(lstVariables->count() - 1);
  // Any graph that names the variable is sampled again with its value.
  document->VariableChanged(document->Variables.Count());
  document->FileChanged = true;
  UpdateButtons();
}

void frmVariables::cmdProperties_Click() {
  QPointer<frmDocument> document = main_.ActiveDocument();
  const int line = lstVariables->currentRow();
  if (document == nullptr || line < 0 || line >= document->Variables.Count()) return;
  const int index = line + 1;
  {
    frmVariableProperties dialog(*this, main_);
    dialog.CurrentVariable = &document->Variables.Item(index);
    dialog.VariablesCollection = &document->Variables;
    dialog.AddNewVariable = false;
    PropsChanged = false;
    dialog.exec();
  }
  QCoreApplication::processEvents();
  if (document == nullptr || index > document->Variables.Count()) return;
  WaitCursor wait;
  if (!PropsChanged) return;
  if (QListWidgetItem* item = lstVariables->item(line)) {
    item->setText(LineText(document->Variables.Item(index)));
  }
  document->VariableChanged(index);
  document->FileChanged = true;
}

void frmVariables::cmdDelete_Click() {
  frmDocument* document = main_.ActiveDocument();
  const int line = lstVariables->currentRow();
  if (document == nullptr || line < 0 || line >= document->Variables.Count()) return;
  // The protection holds whatever the confirmation option says.
  if (document->IsVariableInUse(document->Variables.Item(line + 1).Name)) {
    MsgBox("Can't delete variable. Variable is in use.", vbOKOnly, MsgIcon::Exclamation);
    return;
  }
  if (main_.Options().ConfirmDelete &&
      MsgBox("Are you sure you want to delete this variable?", vbYesNo, MsgIcon::Question) == vbNo) {
    return;
  }
  WaitCursor wait;
  document->Variables.Remove(line + 1);
  delete lstVariables->takeItem(line);
  lstVariables->setCurrentRow(line < lstVariables->count() ? line : line - 1);
  // No graph used the variable: nothing to resample or redraw.
  document->FileChanged = true;
  UpdateButtons();
}

bool frmVariables::eventFilter(QObject* watched, QEvent* event) {
  if (watched == lstVariables && event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->modifiers() & ~Qt::KeypadModifier) return QWidget::eventFilter(watched, event);
    switch (key->key()) {
      case Qt::Key_Return:
      case Qt::Key_Enter:
        if (cmdProperties->isEnabled()) cmdProperties_Click();
        return true;
      case Qt::Key_Delete:
        if (cmdDelete->isEnabled()) cmdDelete_Click();
        return true;
      default: break;
    }
  }
  return QWidget::eventFilter(watched, event);
}

void frmVariables::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  const int32_t innerWidth = WholeTwips(width() * TwipsPerPixelX());
  const int32_t innerHeight = WholeTwips(height() * TwipsPerPixelY());
  const int32_t w = innerWidth - ButtonsFromRight;
  if (w > SmallestButtonLeft) {
    lstVariables->resize(PixelsX(w - Margin), lstVariables->height());
    for (QPushButton* b : {cmdAdd, cmdProperties, cmdDelete}) b->move(PixelsX(w), b->y());
  }
  if (innerHeight > SmallestHeight) {
    lstVariables->resize(lstVariables->width(), PixelsY(innerHeight - Margin));
  }
  QCoreApplication::processEvents();
}

void frmVariables::closeEvent(QCloseEvent* event) {
  if (main_.Options().SaveWindowsPos) {
    const QRect r = normalGeometry();
    SaveListWindowRect(main_.Settings(), ListWindow::Variables,
                       RectL{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()});
  }
  main_.IsVariablesWindowLoaded = false;
  main_.activateWindow();
  event->accept();
}

}  // namespace curvix
