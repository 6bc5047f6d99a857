#include "frmIntersections.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <algorithm>
#include <cctype>
#include <optional>
#include <string>

#include "GraphSwatch.h"
#include "IntervalBoxes.h"
#include "MessageBoxes.h"
#include "WaitCursor.h"
#include "expr/modEval.h"
#include "frmDocument.h"
#include "frmMain.h"
#include "tools/AnalyzeText.h"
#include "tools/Intersections.h"
#include "view/DocumentModel.h"

namespace curvix {
namespace {

// Function texts are the core's one-byte texts.
QString FromText(const std::string& text) { return QString::fromLatin1(text); }
std::string ToText(const QString& text) { return text.toLatin1().toStdString(); }

// The fault the compiler names at position: the whole name or number that
// starts there, else the one character.
int FaultLength(const std::string& text, size_t position) {
  if (position >= text.size()) return 0;
  size_t end = position;
  const auto word = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '.'; };
  while (end < text.size() && word(text[end])) ++end;
  return static_cast<int>(std::max<size_t>(end - position, 1));
}

}  // namespace

frmIntersections::frmIntersections(frmMain& main)
    : SearchToolDialog(main, ToolWindow::Intersections, QStringLiteral("Find"), "cmdFind") {
  setObjectName(QStringLiteral("frmIntersections"));
  setWindowTitle(QStringLiteral("Intersections"));

  auto* functions = new QGridLayout;
  const frmDocument* doc = main.ActiveDocument();
  for (int i = 0; i < 2; ++i) {
    QComboBox* combo = cboFunction[i] = new QComboBox(this);
    combo->setObjectName(QStringLiteral("cboFunction%1").arg(i));
    combo->setEditable(true);
    // What is typed is what is searched: no completion, nothing added to the
    // list.
    combo->setCompleter(nullptr);
    combo->setInsertPolicy(QComboBox::NoInsert);
    // A long function text must not stretch the window past the screen.
    combo->setMinimumContentsLength(24);
    combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    if (doc != nullptr) {
      for (int32_t g = 1; g <= doc->Model().Graphs().Count(); ++g) {
        const clsGraph& graph = doc->Model().Graphs().Item(g);
        combo->addItem(GraphSwatch(graph.Color), FromText(graph.Expression.Expression));
      }
    }
    // The first two graphs; with one graph the second box waits for a typed
    // function.
    combo->setCurrentIndex(i < combo->count() ? i : -1);
    if (combo->currentIndex() < 0) combo->setEditText(QString());
    auto* label = BuddyLabel(QStringLiteral("Function &%1:").arg(i + 1), combo, this);
    label->setObjectName(QStringLiteral("lblFunction%1").arg(i));
    functions->addWidget(label, i, 0);
    functions->addWidget(combo, i, 1);
  }
  functions->setColumnStretch(1, 1);
  auto* top = new QHBoxLayout;
  top->addLayout(functions, 1);
  LayOut({top}, {cboFunction[0], cboFunction[1]});
  ClearResults();
  UpdateCopyButtons();
  cboFunction[0]->setFocus();

  for (int i = 0; i < 2; ++i) {
    // Another function: the lines found for the last pair no longer apply.
    connect(cboFunction[i], &QComboBox::currentIndexChanged, this, [this] {
      ClearResults();
      UpdateCopyButtons();
    });
    connect(cboFunction[i]->lineEdit(), &QLineEdit::textEdited, this, [this, i] { cboFunction_TextEdited(i); });
  }
}

frmIntersections::~frmIntersections() {
  // The children go after this part of the window: a box losing the focus
  // then must not reach back into it.
  for (QComboBox* combo : cboFunction) combo->disconnect(this);
}

void frmIntersections::cboFunction_TextEdited(int i) {
  QComboBox* combo = cboFunction[i];
  if (combo->currentIndex() != -1) {
    QLineEdit* edit = combo->lineEdit();
    const QString text = edit->text();
    const int caret = edit->cursorPosition();
    combo->setCurrentIndex(-1);  // this empties the text
    combo->setEditText(text);
    edit->setCursorPosition(caret);
  }
  ClearResults();
  UpdateCopyButtons();
}

const clsExpression* frmIntersections::ReadFunction(int i, const frmDocument& doc, int32_t& gap) {
  QComboBox* combo = cboFunction[i];
  const int item = combo->currentIndex();
  if (item >= 0 && item < doc.Model().Graphs().Count() && combo->currentText() == combo->itemText(item)) {
    const clsGraph& graph = doc.Model().Graphs().Item(item + 1);
    gap = graph.MaxGap;
    return &graph.Expression;
  }

  const std::string text = NormalizeExpression(ToText(combo->currentText()));
  std::optional<UserError> refused;
  if (text.empty()) {
    refused = InputWarning("Illegal Function value. Expression expected.");
  } else {
    refused = ValidateFunction(text, doc.Model().Variables());
  }
  if (refused) {
    ShowUserError(*refused);
    // The box shows the text that was checked, the fault selected in it.
    if (combo->currentText() != FromText(text)) combo->setEditText(FromText(text));
    combo->setFocus();
    if (refused->Position) {
      combo->lineEdit()->setSelection(static_cast<int>(*refused->Position), FaultLength(text, *refused->Position));
    } else {
      combo->lineEdit()->selectAll();
    }
    return nullptr;
  }
  clsExpression& compiled = typed_[i];
  compiled = clsExpression();
  compiled.Expression = text;
  compiled.Variables = &doc.Model().Variables();
  compiled.Build();
  gap = DocumentModel::NewGraphProperties().MaxGap;
  return &compiled;
}

void frmIntersections::cmdRun_Click() {
  frmDocument* doc = Main().ActiveDocument();
  if (doc == nullptr) return;

  // The form from top to bottom: the two functions, then the boxes.
  int32_t gaps[2] = {};
  const clsExpression* f = ReadFunction(0, *doc, gaps[0]);
  if (f == nullptr) return;
  const clsExpression* g = ReadFunction(1, *doc, gaps[1]);
  if (g == nullptr) return;
  IntervalTexts texts;
  const std::optional<IntervalCheck> check = fraParameters->CheckTexts(texts);
  if (!check) return;

  const int32_t gap = std::min(gaps[0], gaps[1]);
  QStringList lines;
  RunSearch(texts, QStringLiteral("Searching for intersections..."), NoIntersectionsLine, lines,
            [&](const RunProgress& progress, FixedDecimal* stoppedAt) {
              return FindIntersections(
                  *f, *g, gap, check->Min, check->Max, check->Step,
                  [&](const Intersection& meet) { AddLine(lines, IntersectionLine(meet)); }, progress,
                  stoppedAt);
            });
}

void frmIntersections::cmdCopy_Click() {
  WaitCursor wait;
  PutOnClipboard(ToolCopyText({"Function 1: " + Utf8(cboFunction[0]->currentText()),
                               "Function 2: " + Utf8(cboFunction[1]->currentText())},
                              fraParameters->Texts(), "Intersections:", ResultLines()));
}

}  // namespace curvix
