// SearchToolDialog: what Analyze, Extrema and Intersections share. A modal
// tool window with its function row(s) on top, the "Parameters" frame, a list
// of result lines with Copy and Copy sel beside it, and the run button
// (default, Enter) and Close (Esc) at the bottom. A run checks the boxes,
// keeps their texts in the tool's section, and fills the list while it is
// hidden, under the hourglass and, when it lasts, a progress box with Cancel.
// The lines are claimed from the main window's memory budget, so a function
// that meets the axis everywhere cannot fill the machine.
#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ToolDialog.h"
#include "number/FixedDecimal.h"
#include "tools/RunProgress.h"

class QBoxLayout;
class QListWidget;
class QPushButton;

class QComboBox;
class QHBoxLayout;

namespace curvix {

class IntervalBoxes;
class SampleBudget;
struct IntervalTexts;

class SearchToolDialog : public ToolDialog {
  Q_OBJECT

 public:
  ~SearchToolDialog() override;

  // The memory one result line is counted with (the item, its text and the
  // list's bookkeeping), claimed LinesPerClaim lines at a time.
  static constexpr uint64_t BytesPerLine = 256;
  static constexpr int LinesPerClaim = 4096;

 protected:
  // runCaption and runName: the run button's text and object name.
  SearchToolDialog(frmMain& main, ToolWindow window, const QString& runCaption, const char* runName);

  // Puts the rows on top (each a layout), then the frame, the list and the
  // buttons, and orders the tab stops from top to bottom: topOrder, the
  // frame's controls, the list, Copy, Copy sel, the run button, Close. The
  // stored texts go into the boxes.
  void LayOut(const std::vector<QBoxLayout*>& rows, const std::vector<QWidget*>& topOrder);
  // "&Function:" and a drop-down of the active document's graphs (each with
  // its colour), as a row for LayOut.
  QComboBox* FunctionList(QHBoxLayout*& row);

  // A run's line: claims memory for it first (throws "Out of memory" when the
  // budget is spent).
  void AddLine(QStringList& lines, const std::string& line);

  // What a search reports, and how it ended.
  using Search = std::function<bool(const RunProgress& progress, FixedDecimal* stoppedAt)>;
  // The common part of a run, once the boxes were checked: the hourglass,
  // the checked texts kept in the tool's section, the list cleared and hidden, the search (which adds its
  // lines to found through AddLine) with its progress box, then the lines
  // found; a search the user cancelled ends with the line saying where, one
  // that finished without a line gets noneLine. after (optional) adds lines
  // behind them, told whether the search finished. A failure shows in the
  // error box once the list is back.
  void RunSearch(const IntervalTexts& texts, const QString& progressText, const char* noneLine,
                 QStringList& found, const Search& search,
                 const std::function<void(bool finished)>& after = {});

  // The result lines as the list shows them (UTF-8).
  std::vector<std::string> ResultLines() const;
  static std::string Utf8(const QString& text);
  void PutOnClipboard(const std::string& text);
  void ClearResults();
  void UpdateCopyButtons();

  virtual void cmdRun_Click() = 0;
  virtual void cmdCopy_Click() = 0;
  void cmdCopySel_Click();

  IntervalBoxes* fraParameters = nullptr;
  QListWidget* lstResults = nullptr;
  QPushButton* cmdCopy = nullptr;
  QPushButton* cmdCopySel = nullptr;
  QPushButton* cmdRun = nullptr;
  QPushButton* cmdClose = nullptr;

 private:
  ToolWindow window_;
  std::shared_ptr<SampleBudget> budget_;
  uint64_t claimedBytes_ = 0;  // taken from budget_ for the lines in the list
  int64_t claimedLines_ = 0;   // lines that memory is claimed for
  int64_t usedLines_ = 0;      // lines added since the list was cleared
};

}  // namespace curvix
