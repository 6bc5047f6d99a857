#include "frmEval.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "GraphSwatch.h"
#include "frmDocument.h"
#include "MessageBoxes.h"
#include "frmMain.h"
#include "tools/EvaluateTool.h"
#include "tools/ToolSettings.h"

namespace curvix {
namespace {

// Function texts and numbers are the core's one-byte texts.
QString FromText(const std::string& text) { return QString::fromLatin1(text); }
std::string ToText(const QString& text) { return text.toLatin1().toStdString(); }

}  // namespace

frmEval::frmEval(frmMain& main)
    : ToolDialog(main, ToolWindow::Evaluate),
      // One command state per opening, over the document active now: the
      // window is modal, so that document stays the active one until it
      // closes, and the typed text compiled against its variables never meets
      // another document's.
      tool_(std::make_unique<EvaluateTool>(main.ActiveDocument() != nullptr ? &main.ActiveDocument()->Model() : nullptr)) {
  setObjectName(QStringLiteral("frmEval"));
  setWindowTitle(QStringLiteral("Evaluate"));

  cboFunction = new QComboBox(this);
  cboFunction->setObjectName(QStringLiteral("cboFunction"));
  // The combo's own line edit is made here so that a slot of the window runs
  // before and after the combo's reaction to Enter (returnPressed, then
  // editingFinished) or to the focus leaving (editingFinished).
  auto* edit = new QLineEdit(cboFunction);
  connect(edit, &QLineEdit::returnPressed, this, [this] { textFinishing_ = true; });
  connect(edit, &QLineEdit::editingFinished, this, [this] { textFinishing_ = true; });
  cboFunction->setLineEdit(edit);  // editable from now on
  connect(edit, &QLineEdit::editingFinished, this, [this] { textFinishing_ = false; });
  // What is typed is what is evaluated: no completion, nothing added to the
  // list.
  cboFunction->setCompleter(nullptr);
  cboFunction->setInsertPolicy(QComboBox::NoInsert);
  cboFunction->setMinimumContentsLength(32);
  cboFunction->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);

  auto* fraValues = new QGroupBox(QStringLiteral("Values"), this);
  fraValues->setObjectName(QStringLiteral("fraValues"));
  const int digit = fontMetrics().horizontalAdvance(QLatin1Char('0'));
  for (int i = 0; i < 2; ++i) {
    txtEval[i] = new QLineEdit(fraValues);
    txtEval[i]->setObjectName(QStringLiteral("txtEval%1").arg(i));
    txtEval[i]->setMaxLength(32);
    txtEval[i]->setMinimumWidth(digit * 12 + 12);
    SelectAllOnFocus(txtEval[i]);
  }
  txtEval[1]->setReadOnly(true);
  ShowButtonFace(txtEval[1], true);
  auto* values = new QGridLayout(fraValues);
  auto* lblX = BuddyLabel(QStringLiteral("&X:"), txtEval[0], fraValues);
  lblX->setObjectName(QStringLiteral("lblX"));
  auto* lblY = BuddyLabel(QStringLiteral("&Y:"), txtEval[1], fraValues);
  lblY->setObjectName(QStringLiteral("lblY"));
  values->addWidget(lblX, 0, 0);
  values->addWidget(txtEval[0], 0, 1);
  values->addWidget(lblY, 0, 2);
  values->addWidget(txtEval[1], 0, 3);
  values->setColumnStretch(1, 1);
  values->setColumnStretch(3, 1);

  cmdEval = new QPushButton(QStringLiteral("Evaluate"), this);
  cmdEval->setObjectName(QStringLiteral("cmdEval"));
  cmdEval->setDefault(true);
  cmdClose = new QPushButton(QStringLiteral("Close"), this);
  cmdClose->setObjectName(QStringLiteral("cmdClose"));
  cmdClose->setAutoDefault(false);

  auto* lblFunction = BuddyLabel(QStringLiteral("&Function:"), cboFunction, this);
  lblFunction->setObjectName(QStringLiteral("lblFunction"));
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(cmdEval);
  buttons->addWidget(cmdClose);
  auto* form = new QVBoxLayout(this);
  form->addWidget(lblFunction);
  form->addWidget(cboFunction);
  form->addWidget(fraValues);
  form->addLayout(buttons);
  form->setSizeConstraint(QLayout::SetFixedSize);

  QWidget* order[] = {cboFunction, txtEval[0], txtEval[1], cmdEval, cmdClose};
  for (size_t i = 1; i < std::size(order); ++i) setTabOrder(order[i - 1], order[i]);

  connect(cmdEval, &QPushButton::clicked, this, &frmEval::cmdEval_Click);
  connect(cmdClose, &QPushButton::clicked, this, &QDialog::reject);
  connect(cboFunction, &QComboBox::activated, this, &frmEval::cboFunction_Activated);
  connect(edit, &QLineEdit::textEdited, this, &frmEval::cboFunction_TextEdited);

  LoadForm();
}

frmEval::~frmEval() {
  // The children go after this part of the window: a combo losing the focus
  // then must not reach back into it.
  if (QLineEdit* edit = cboFunction->lineEdit()) edit->disconnect(this);
}

void frmEval::LoadForm() {
  const EvaluateTexts texts = LoadEvaluateTexts(Main().Settings());
  if (const frmDocument* document = Main().ActiveDocument()) {
    for (int32_t i = 1; i <= document->Model().Graphs().Count(); ++i) {
      cboFunction->addItem(GraphSwatch(document->Model().Graphs().Item(i).Color), FromText(document->Model().Graphs().Item(i).Expression.Expression));
    }
  }
  // The stored text is typed text, even when it equals an entry of the list.
  cboFunction->setCurrentIndex(-1);
  cboFunction->setEditText(QString::fromUtf8(texts.Function));
  txtEval[0]->setText(QString::fromUtf8(texts.X));
}

void frmEval::ClearListChoice() {
  QLineEdit* edit = cboFunction->lineEdit();
  const QString text = edit->text();
  const int caret = edit->cursorPosition();
  cboFunction->setCurrentIndex(-1);  // this empties the text
  cboFunction->setEditText(text);
  edit->setCursorPosition(caret);
}

void frmEval::cboFunction_TextEdited() {
  if (cboFunction->currentIndex() != -1) ClearListChoice();
}

void frmEval::cboFunction_Activated(int) {
  // Enter or leaving the combo makes it pick the entry that equals the typed
  // text; the text stays typed text. The default button then evaluates it.
  if (textFinishing_) {
    ClearListChoice();
    return;
  }
  cmdEval_Click();
}

void frmEval::cmdEval_Click() {
  const EvaluateInput input{ToText(cboFunction->currentText()), cboFunction->currentIndex(),
                            ToText(txtEval[0]->text())};
  const EvaluateResult result = tool_->Run(input, Main().Settings());
  if (result.Error) ShowUserError(*result.Error);

  const QString function = FromText(result.Function);
  if (cboFunction->currentText() != function) cboFunction->setEditText(function);
  txtEval[0]->setText(FromText(result.X));
  if (result.Y) txtEval[1]->setText(FromText(*result.Y));

  if (result.Outcome == EvaluateOutcome::FunctionRejected) {
    cboFunction->setFocus();
    return;
  }
  // Ready for the next x: typing replaces the old one.
  txtEval[0]->setFocus();
  txtEval[0]->selectAll();
}

}  // namespace curvix
