#include "frmGraphs.h"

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

#include "ToolDialog.h"
#include "WaitCursor.h"
#include "app/AppSettings.h"
#include "frmDocument.h"
#include "frmGraphProperties.h"
#include "frmMain.h"
#include "platform/MessageService.h"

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
QString LineText(const clsGraph& graph) { return QString::fromLatin1(graph.DisplayName()); }

// A list line for the graph: its display name, checked while it is visible.
QListWidgetItem* NewLine(const clsGraph& graph) {
  auto* item = new QListWidgetItem(LineText(graph));
  item->setFlags(Qt::ItemIsUserCheckable | Qt::ItemIsEnabled | Qt::ItemIsSelectable);
  item->setCheckState(graph.Visible ? Qt::Checked : Qt::Unchecked);
  return item;
}

}  // namespace

frmGraphs::frmGraphs(frmMain& main)
    : QWidget(&main, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                         Qt::WindowCloseButtonHint),
      main_(main) {
  setObjectName(QStringLiteral("frmGraphs"));
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(QStringLiteral("Graphs"));

  lstFunctions = new QListWidget(this);
  lstFunctions->setObjectName(QStringLiteral("lstFunctions"));
  lstFunctions->setSelectionMode(QAbstractItemView::SingleSelection);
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

  SetTwipsGeometry(lstFunctions, ListLeft, ListTop, ListWidth, ListHeight);
  SetTwipsGeometry(cmdAdd, ButtonLeft, AddTop, ButtonWidth, ButtonHeight);
  SetTwipsGeometry(cmdProperties, ButtonLeft, PropertiesTop, ButtonWidth, ButtonHeight);
  SetTwipsGeometry(cmdDelete, ButtonLeft, DeleteTop, ButtonWidth, ButtonHeight);

  connect(cmdAdd, &QPushButton::clicked, this, &frmGraphs::cmdAdd_Click);
  connect(cmdProperties, &QPushButton::clicked, this, &frmGraphs::cmdProperties_Click);
  connect(cmdDelete, &QPushButton::clicked, this, &frmGraphs::cmdDelete_Click);
  connect(lstFunctions, &QListWidget::itemChanged, this, &frmGraphs::lstFunctions_ItemCheck);
  // A double click on a line edits its graph.
  connect(lstFunctions, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem*) {
    if (cmdProperties->isEnabled()) cmdProperties_Click();
  });
  lstFunctions->installEventFilter(this);

  main_.IsGraphsWindowLoaded = true;
  resize(PixelsX(DesignWidthTwips), PixelsY(DesignHeightTwips));
  PlaceWindow();
  UpdateList();
}

frmGraphs::~frmGraphs() = default;

double frmGraphs::TwipsPerPixelX() const { return TwipsPerPixel(logicalDpiX()); }
double frmGraphs::TwipsPerPixelY() const { return TwipsPerPixel(logicalDpiY()); }

int frmGraphs::PixelsX(double twips) const {
  return static_cast<int>(std::lround(twips / TwipsPerPixelX()));
}

int frmGraphs::PixelsY(double twips) const {
  return static_cast<int>(std::lround(twips / TwipsPerPixelY()));
}

void frmGraphs::SetTwipsGeometry(QWidget* control, int left, int top, int width, int height) {
  control->setGeometry(PixelsX(left), PixelsY(top), PixelsX(width), PixelsY(height));
}

void frmGraphs::PlaceWindow() {
  const ScreenMetrics metrics = ScreenMetricsOf(main_);
  const TwipSize size{DesignWidthTwips, DesignHeightTwips};
  // The placement is the client area's rectangle in screen pixels, the same
  // rectangle that closing writes back.
  if (main_.Options().SaveWindowsPos) {
    const RectL r =
        LoadListWindowPlacement(main_.Settings(), ListWindow::Graphs, metrics, size).rcNormalPosition;
    setWindowState(Qt::WindowNoState);
    setGeometry(r.left, r.top, std::max(1, r.right - r.left), std::max(1, r.bottom - r.top));
  } else {
    const TwipPoint p = CenteredListWindowPosition(ListWindow::Graphs, metrics, size);
    setGeometry(static_cast<int>(p.Left / metrics.TwipsPerPixelX),
                static_cast<int>(p.Top / metrics.TwipsPerPixelY), width(), height());
  }
}

void frmGraphs::UpdateList() {
  frmDocument* document = main_.ActiveDocument();
  lstFunctions->clear();
  if (document == nullptr) {
    setWindowTitle(QStringLiteral("Graphs"));
  } else {
    setWindowTitle(QStringLiteral("Graphs - ") + document->Caption());
    UpdatingList = true;
    for (int32_t i = 1; i <= document->Graphs.Count(); ++i) {
      lstFunctions->addItem(NewLine(document->Graphs.Item(i)));
    }
    UpdatingList = false;
    if (lstFunctions->count() > 0) lstFunctions->setCurrentRow(0);
  }
  UpdateButtons();
}

void frmGraphs::UpdateButtons() {
  if (main_.ActiveDocument() == nullptr) {
    cmdAdd->setEnabled(false);
    cmdProperties->setEnabled(false);
    cmdDelete->setEnabled(false);
  } else {
    const int lines = lstFunctions->count();
    cmdAdd->setEnabled(lines < DocumentModel::MaxGraphs);
    cmdProperties->setEnabled(lines > 0);
    cmdDelete->setEnabled(cmdProperties->isEnabled());
  }
  main_.UpdateGraphCmds();
}

bool frmGraphs::ApplyGraphChanges() {
  frmDocument* document = editedDocument_;
  if (document == nullptr || CurrentIndex < 1 || CurrentIndex > document->Graphs.Count()) return true;
  WaitCursor wait;
  clsGraph& graph = document->Graphs.Item(CurrentIndex);
  // The dialog compiled the same text successfully already.
  if (NeedsBuild) static_cast<void>(graph.Expression.Build());
  if (NeedsEval && !document->GraphsEval(CurrentIndex)) return false;
  if (NeedsRedraw) document->WindowRefresh();
  document->FileChanged = true;
  return true;
}

void frmGraphs::ShowGraphProperties(frmDocument& document, bool addNewGraph) {
  {
    frmGraphProperties dialog(*this, main_);
    dialog.CurrentGraph = &document.Graphs.Item(CurrentIndex);
    dialog.AddNewGraph = addNewGraph;
    PropsChanged = false;
    editedDocument_ = &document;
    dialog.exec();
    editedDocument_ = nullptr;
  }
  QCoreApplication::processEvents();
}

void frmGraphs::cmdAdd_Click() {
  QPointer<frmDocument> document = main_.ActiveDocument();
  if (document == nullptr || document->Graphs.Count() >= DocumentModel::MaxGraphs) return;
  document->GraphsAdd();
  CurrentIndex = document->Graphs.Count();
  // OK compiles, samples and redraws before the dialog closes.
  ShowGraphProperties(*document, true);
  if (document == nullptr) return;  // closed while events were processed
  WaitCursor wait;
  if (PropsChanged) {
    UpdatingList = true;
    lstFunctions->addItem(NewLine(document->Graphs.Item(CurrentIndex)));
    UpdatingList = false;
    lstFunctions->setCurrentRow(lstFunctions->count() - 1);
    UpdateButtons();
  } else {
    document->GraphsDel(CurrentIndex);
  }
}

void frmGraphs::cmdProperties_Click() {
  QPointer<frmDocument> document = main_.ActiveDocument();
  const int line = lstFunctions->currentRow();
  if (document == nullptr || line < 0 || line >= document->Graphs.Count()) return;
  CurrentIndex = line + 1;
  ShowGraphProperties(*document, false);
  if (document == nullptr || CurrentIndex > document->Graphs.Count()) return;
  WaitCursor wait;
  if (PropsChanged) {
    const clsGraph& graph = document->Graphs.Item(CurrentIndex);
    UpdatingList = true;
    if (QListWidgetItem* item = lstFunctions->item(line)) {
      item->setText(LineText(graph));
      item->setCheckState(graph.Visible ? Qt::Checked : Qt::Unchecked);
    }
    UpdatingList = false;
  }
}

void frmGraphs::cmdDelete_Click() {
  frmDocument* document = main_.ActiveDocument();
  const int line = lstFunctions->currentRow();
  if (document == nullptr || line < 0 || line >= document->Graphs.Count()) return;
  if (main_.Options().ConfirmDelete &&
      MsgBox("Are you sure you want to delete this graph?", vbYesNo, MsgIcon::Question) == vbNo) {
    return;
  }
  WaitCursor wait;
  document->GraphsDel(line + 1);
  delete lstFunctions->takeItem(line);
  lstFunctions->setCurrentRow(line < lstFunctions->count() ? line : line - 1);
  document->FileChanged = true;
  document->WindowRefresh();
  UpdateButtons();
}

void frmGraphs::lstFunctions_ItemCheck(QListWidgetItem* item) {
  if (UpdatingList || lstFunctions->count() == 0) return;
  QCoreApplication::processEvents();
  frmDocument* document = main_.ActiveDocument();
  const int line = lstFunctions->row(item);
  if (document == nullptr || line < 0 || line >= document->Graphs.Count()) return;
  document->Graphs.Item(line + 1).Visible = item->checkState() == Qt::Checked;
  document->FileChanged = true;
  document->WindowRefresh();
}

bool frmGraphs::eventFilter(QObject* watched, QEvent* event) {
  if (watched == lstFunctions && event->type() == QEvent::KeyPress) {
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

void frmGraphs::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  const int32_t innerWidth = WholeTwips(width() * TwipsPerPixelX());
  const int32_t innerHeight = WholeTwips(height() * TwipsPerPixelY());
  const int32_t w = innerWidth - ButtonsFromRight;
  if (w > SmallestButtonLeft) {
    lstFunctions->resize(PixelsX(w - Margin), lstFunctions->height());
    for (QPushButton* b : {cmdAdd, cmdProperties, cmdDelete}) b->move(PixelsX(w), b->y());
  }
  if (innerHeight > SmallestHeight) {
    lstFunctions->resize(lstFunctions->width(), PixelsY(innerHeight - Margin));
  }
  QCoreApplication::processEvents();
}

void frmGraphs::closeEvent(QCloseEvent* event) {
  if (main_.Options().SaveWindowsPos) {
    const QRect r = normalGeometry();
    SaveListWindowRect(main_.Settings(), ListWindow::Graphs,
                       RectL{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()});
  }
  main_.IsGraphsWindowLoaded = false;
  main_.activateWindow();
  event->accept();
}

}  // namespace curvix
