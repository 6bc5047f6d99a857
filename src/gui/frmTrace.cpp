#include "frmTrace.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QVBoxLayout>
#include <optional>

#include "GraphSwatch.h"
#include "expr/modEval.h"
#include "frmDocument.h"
#include "frmMain.h"
#include "number/FixedFormat.h"
#include "tools/ToolSettings.h"
#include "view/Surface.h"

namespace curvix {
namespace {

QString FromText(const std::string& text) { return QString::fromLatin1(text); }

// The width at which box shows text without scrolling: the text, the frame
// and the margins the style puts around it.
int BoxWidthFor(const QLineEdit& box, const QString& text) {
  QStyleOptionFrame option;
  option.initFrom(&box);
  option.rect = box.rect();
  option.lineWidth = box.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, &box);
  option.midLineWidth = 0;
  option.state |= QStyle::State_Sunken;
  option.features = QStyleOptionFrame::None;
  const QMargins margins = box.textMargins();
  const int textWidth = box.fontMetrics().horizontalAdvance(text) + margins.left() + margins.right();
  // QLineEdit's own inner margin, two pixels a side, plus its frame.
  const QSize size = box.style()->sizeFromContents(QStyle::CT_LineEdit, &option,
                                                   QSize(textWidth + 4, box.sizeHint().height()), &box);
  return size.width() + 2;
}

}  // namespace

frmTrace::frmTrace(frmMain& main)
    : ToolDialog(main, ToolWindow::Trace), document_(main.ActiveDocument()) {
  setObjectName(QStringLiteral("frmTrace"));
  setWindowTitle(QStringLiteral("Trace"));

  cboFunction = new QComboBox(this);
  cboFunction->setObjectName(QStringLiteral("cboFunction"));
  // A long function text must not stretch the window; the list shows it whole.
  cboFunction->setMinimumContentsLength(32);
  cboFunction->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);

  hsbTrace = new QScrollBar(Qt::Horizontal, this);
  hsbTrace->setObjectName(QStringLiteral("hsbTrace"));
  hsbTrace->setRange(1, 100);
  hsbTrace->setSingleStep(1);
  hsbTrace->setPageStep(50);
  hsbTrace->setValue(1);
  // The cross follows a dragged thumb, and the arrow keys move it too.
  hsbTrace->setTracking(true);
  hsbTrace->setFocusPolicy(Qt::StrongFocus);
  hsbTrace->installEventFilter(this);

  auto* fraValues = new QGroupBox(QStringLiteral("Values"), this);
  fraValues->setObjectName(QStringLiteral("fraValues"));
  // Every value shows and copies whole: the boxes hold and show the longest
  // number text there is, "-922337203685477.5808". A shorter limit would cut
  // -9999999999999.8766 to -9999999999999.8, a plainly wrong number.
  const QString longest(static_cast<qsizetype>(FixedTextMax), QLatin1Char('8'));
  for (int i = 0; i < 2; ++i) {
    txtEval[i] = new QLineEdit(fraValues);
    txtEval[i]->setObjectName(QStringLiteral("txtEval%1").arg(i));
    txtEval[i]->setMaxLength(static_cast<int>(FixedTextMax));
    txtEval[i]->setReadOnly(true);
    txtEval[i]->setMinimumWidth(BoxWidthFor(*txtEval[i], longest));
    ShowButtonFace(txtEval[i], true);
    SelectAllOnFocus(txtEval[i]);
  }
  txtSlope = new QLineEdit(fraValues);
  txtSlope->setObjectName(QStringLiteral("txtSlope"));
  txtSlope->setMaxLength(static_cast<int>(FixedTextMax));
  txtSlope->setReadOnly(true);
  txtSlope->setMinimumWidth(BoxWidthFor(*txtSlope, longest));
  ShowButtonFace(txtSlope, true);
  SelectAllOnFocus(txtSlope);
  chkTangent = new QCheckBox(QStringLiteral("&Tangent"), fraValues);
  chkTangent->setObjectName(QStringLiteral("chkTangent"));
  chkTangent->setChecked(LoadTraceTangent(main.Settings()));
  tangentShown_ = chkTangent->isChecked();
  auto* values = new QGridLayout(fraValues);
  auto* lblX = BuddyLabel(QStringLiteral("&X:"), txtEval[0], fraValues);
  lblX->setObjectName(QStringLiteral("lblX"));
  auto* lblY = BuddyLabel(QStringLiteral("&Y:"), txtEval[1], fraValues);
  lblY->setObjectName(QStringLiteral("lblY"));
  values->addWidget(lblX, 0, 0);
  values->addWidget(txtEval[0], 0, 1);
  values->addWidget(lblY, 0, 2);
  values->addWidget(txtEval[1], 0, 3);
  // The slope under x, the tangent's box under y: X and Y stay where they were.
  auto* lblSlope = BuddyLabel(QStringLiteral("&Slope:"), txtSlope, fraValues);
  lblSlope->setObjectName(QStringLiteral("lblSlope"));
  values->addWidget(lblSlope, 1, 0);
  values->addWidget(txtSlope, 1, 1);
  values->addWidget(chkTangent, 1, 2, 1, 2);
  values->setColumnStretch(1, 1);
  values->setColumnStretch(3, 1);

  // Never shown: the window has no visible button, Esc and the close box
  // close it.
  cmdClose = new QPushButton(QStringLiteral("Close"), this);
  cmdClose->setObjectName(QStringLiteral("cmdClose"));
  cmdClose->setAutoDefault(false);
  cmdClose->hide();

  auto* lblFunction = BuddyLabel(QStringLiteral("&Function:"), cboFunction, this);
  lblFunction->setObjectName(QStringLiteral("lblFunction"));
  auto* form = new QVBoxLayout(this);
  form->addWidget(lblFunction);
  form->addWidget(cboFunction);
  form->addWidget(hsbTrace);
  form->addWidget(fraValues);
  form->setSizeConstraint(QLayout::SetFixedSize);

  QWidget* order[] = {cboFunction, hsbTrace, txtEval[0], txtEval[1], txtSlope, chkTangent};
  for (size_t i = 1; i < std::size(order); ++i) setTabOrder(order[i - 1], order[i]);

  connect(cmdClose, &QPushButton::clicked, this, &QDialog::reject);
  connect(cboFunction, &QComboBox::activated, this, &frmTrace::cboFunction_Click);
  connect(hsbTrace, &QScrollBar::valueChanged, this, &frmTrace::hsbTrace_Change);
  connect(chkTangent, &QCheckBox::toggled, this, &frmTrace::chkTangent_Toggled);

  LoadForm();
}

frmTrace::~frmTrace() {
  // A window destroyed without closing (its owner went first) leaves the
  // document as closing would.
  EndTrace();
}

void frmTrace::LoadForm() {
  if (document_ == nullptr) return;
  for (int32_t i = 1; i <= document_->Model().Graphs().Count(); ++i) {
    cboFunction->addItem(GraphSwatch(document_->Model().Graphs().Item(i).Color), FromText(document_->Model().Graphs().Item(i).Expression.Expression));
  }
  FollowDocument();
  document_->SetDrawMode(DrawMode::Invert);
  // A redraw while the tool is open (the window manager resized the
  // document) paints a clean picture: the cross goes back on it.
  document_->AfterRefresh = [this] { EraseMarker(); };
  TraceGraph = 0;
  if (cboFunction->count() > 0) {
    cboFunction->setCurrentIndex(0);
    cboFunction_Click(0);
  }
}

void frmTrace::FollowDocument() {
  DocumentSignals* s = &document_->Signals();
  // Connected after the document's own redraw, which puts the cross back on
  // the new picture first.
  const auto resampled = [this](int, bool any) {
    if (any) FollowSamples();
  };
  connect(s, &DocumentSignals::variableAdded, this, resampled);
  connect(s, &DocumentSignals::variableChanged, this, resampled);
  connect(s, &DocumentSignals::samplesChanged, this, &frmTrace::FollowSamples);
  connect(s, &DocumentSignals::graphChanged, this, [this](int, bool) {
    ShowGraphNames();
    FollowSamples();
  });
}

void frmTrace::ShowGraphNames() {
  if (document_ == nullptr) return;
  const DocumentModel& model = document_->Model();
  for (int32_t i = 1; i <= model.Graphs().Count() && i <= cboFunction->count(); ++i) {
    cboFunction->setItemText(i - 1, FromText(model.Graphs().Item(i).Expression.Expression));
  }
}

void frmTrace::FollowSamples() {
  if (document_ == nullptr || TraceGraph == 0 || TraceGraph > document_->Model().Graphs().Count()) return;
  const bool sampled = document_->Model().GraphsSampled(TraceGraph);
  {
    const QSignalBlocker quiet(hsbTrace);
    const int32_t count = document_->Model().Graphs().Item(TraceGraph).ValuesCount;
    hsbTrace->setRange(1, count > 1 ? count : 1);
  }
  hsbTrace->setEnabled(sampled);
  if (!sampled) {
    MarkerPos = 0;  // the picture was drawn anew without its curve
    txtEval[0]->clear();
    txtEval[1]->setText(QStringLiteral("Not sampled"));
    txtSlope->clear();
    return;
  }
  hsbTrace_Change(hsbTrace->value());
}

void frmTrace::cboFunction_Click(int index) {
  EraseMarker();
  TraceGraph = index + 1;
  MarkerPos = 0;
  // The position change runs once, at sample 1, also when the bar was there
  // already; a narrower range must not run it on the way.
  {
    const QSignalBlocker quiet(hsbTrace);
    const int32_t count = document_ != nullptr ? document_->Model().Graphs().Item(TraceGraph).ValuesCount : 0;
    hsbTrace->setRange(1, count > 1 ? count : 1);
    hsbTrace->setValue(1);
  }
  // A graph without samples has nothing to walk along: the values say so.
  const bool sampled = document_ != nullptr && document_->Model().GraphsSampled(TraceGraph);
  hsbTrace->setEnabled(sampled);
  if (!sampled) {
    txtEval[0]->clear();
    txtEval[1]->setText(QStringLiteral("Not sampled"));
    txtSlope->clear();
    return;
  }
  hsbTrace_Change(hsbTrace->value());
}

void frmTrace::hsbTrace_Change(int value) {
  if (document_ == nullptr || TraceGraph == 0 || !document_->Model().GraphsSampled(TraceGraph)) return;
  TracePos = value;
  document_->Model().GraphsTraceXY(TraceGraph, TracePos, TraceX, TraceY, TraceStat);
  txtEval[0]->setText(FromText(FormatFixed(TraceX)));
  if (TraceStat == 1) {
    txtEval[1]->setText(QStringLiteral("Error"));
    if (MarkerPos != 0) {
      DrawMarker(MarkerPos);
      MarkerPos = 0;
    }
  } else {
    txtEval[1]->setText(FromText(FormatFixed(TraceY)));
    if (MarkerPos != 0) DrawMarker(MarkerPos);
    DrawMarker(TracePos);
    MarkerPos = TracePos;
  }
  ShowSlope();
  // The values follow a dragged thumb.
  txtEval[0]->repaint();
  txtEval[1]->repaint();
  txtSlope->repaint();
}

void frmTrace::ShowSlope() {
  if (TraceStat == 1) {
    txtSlope->clear();  // no point, no slope: Y says "Error"
    return;
  }
  const std::optional<FixedDecimal> slope = document_->Model().GraphsSlope(TraceGraph, TracePos);
  txtSlope->setText(slope ? FromText(FormatFixed(*slope)) : QStringLiteral("Undefined"));
}

void frmTrace::EraseMarker() {
  if (document_ != nullptr && TraceGraph != 0 && MarkerPos != 0) DrawMarker(MarkerPos);
}

void frmTrace::DrawMarker(int32_t pos) {
  document_->GraphsTrace(TraceGraph, pos);
  if (tangentShown_) document_->GraphsTangent(TraceGraph, pos);
}

void frmTrace::chkTangent_Toggled(bool on) {
  if (on != tangentShown_ && document_ != nullptr && TraceGraph != 0 && MarkerPos != 0) {
    document_->GraphsTangent(TraceGraph, MarkerPos);
  }
  tangentShown_ = on;
  SaveTraceTangent(Main().Settings(), on);
}

void frmTrace::EndTrace() {
  if (ended_) return;
  ended_ = true;
  if (document_ == nullptr) return;
  EraseMarker();
  MarkerPos = 0;
  document_->SetDrawMode(DrawMode::CopyPen);
  document_->AfterRefresh = nullptr;
}

bool frmTrace::eventFilter(QObject* watched, QEvent* event) {
  // Qt's bar steps with Up and Down only; Left and Right are the keys a
  // horizontal bar is moved with.
  if (watched == hsbTrace && event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->modifiers() == Qt::NoModifier || key->modifiers() == Qt::KeypadModifier) {
      if (key->key() == Qt::Key_Left) {
        hsbTrace->triggerAction(QAbstractSlider::SliderSingleStepSub);
        return true;
      }
      if (key->key() == Qt::Key_Right) {
        hsbTrace->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        return true;
      }
    }
  }
  return ToolDialog::eventFilter(watched, event);
}

void frmTrace::done(int result) {
  EndTrace();
  ToolDialog::done(result);
}

}  // namespace curvix
