#include "frmAnalyze.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <optional>
#include <string>
#include <vector>

#include "GraphSwatch.h"
#include "IntervalBoxes.h"
#include "WaitCursor.h"
#include "frmDocument.h"
#include "frmMain.h"
#include "number/NumberText.h"
#include "tools/AnalyzeNotes.h"
#include "tools/AnalyzeText.h"
#include "tools/ToolSettings.h"
#include "tools/ZeroSearch.h"

namespace curvix {

frmAnalyze::frmAnalyze(frmMain& main)
    : SearchToolDialog(main, ToolWindow::Analyze, QStringLiteral("Analyze"), "cmdAnalyze") {
  setObjectName(QStringLiteral("frmAnalyze"));
  setWindowTitle(QStringLiteral("Analyze"));

  QHBoxLayout* function = nullptr;
  cboFunction = FunctionList(function);

  // Under the boxes, as Integrate's check box, so the rest of the window
  // keeps its place and its keys.
  chkNotes = new QCheckBox(QStringLiteral("N&ote poles, jumps and touching roots"), fraParameters);
  chkNotes->setObjectName(QStringLiteral("chkNotes"));
  fraParameters->AddRow(chkNotes);

  LayOut({function}, {cboFunction});
  chkNotes->setChecked(LoadNotePoles(main.Settings()));

  cboFunction->setCurrentIndex(cboFunction->count() > 0 ? 0 : -1);
  cboFunction_Click();
  cboFunction->setFocus();

  connect(cboFunction, &QComboBox::currentIndexChanged, this, &frmAnalyze::cboFunction_Click);
  // A preference rather than a parameter of one run: kept as it is set.
  connect(chkNotes, &QCheckBox::toggled, this, [this](bool on) { SaveNotePoles(Main().Settings(), on); });
}

// Another function: the lines found for the last one no longer apply.
void frmAnalyze::cboFunction_Click() {
  ClearResults();
  UpdateCopyButtons();
}

void frmAnalyze::cmdRun_Click() {
  frmDocument* doc = Main().ActiveDocument();
  const int item = cboFunction->currentIndex();
  if (doc == nullptr || item < 0 || item >= doc->Model().Graphs().Count()) return;

  IntervalTexts texts;
  const std::optional<IntervalCheck> check = fraParameters->CheckTexts(texts);
  if (!check) return;

  const bool withNotes = chkNotes->isChecked();
  const clsGraph& graph = doc->Model().Graphs().Item(item + 1);
  QStringList zeroes;
  QStringList notes;
  const auto zero = [&](FixedDecimal z) { AddLine(zeroes, FormatFixed(z)); };
  RunSearch(
      texts, QStringLiteral("Searching for zeroes..."), "No zeroes found", zeroes,
      [&](const RunProgress& progress, FixedDecimal* stoppedAt) {
        if (!withNotes) {
          return FindZeroes(graph.Expression, graph.MaxGap, check->Min, check->Max, check->Step,
                            zero, progress, stoppedAt);
        }
        return FindZeroesWithNotes(
            graph.Expression, graph.MaxGap, check->Min, check->Max, check->Step, zero,
            [&](const ZeroNote& note) { AddLine(notes, ZeroNoteLine(note)); }, progress, stoppedAt);
      },
      [&](bool finished) {
        // The notes follow the zeroes after an empty line. Only a search that
        // went to its end may say there is nothing to note.
        if (!withNotes || (!finished && notes.isEmpty())) return;
        std::vector<std::string> noteLines;
        noteLines.reserve(static_cast<size_t>(notes.size()));
        for (const QString& n : notes) noteLines.push_back(n.toLatin1().toStdString());
        lstResults->addItem(QString());
        for (const std::string& line : NotesSection(noteLines)) {
          lstResults->addItem(QString::fromLatin1(line));
        }
      });
}

void frmAnalyze::cmdCopy_Click() {
  WaitCursor wait;
  PutOnClipboard(AnalyzeCopyText(Utf8(cboFunction->currentText()), fraParameters->Texts(), ResultLines()));
}

}  // namespace curvix
