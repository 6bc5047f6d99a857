// frmAnalyze: the Analyze tool window (modal). Lists the zeroes of one graph
// of the active document on [Min, Max] and copies them, with or without the
// parameters, to the clipboard as text. The boxes' texts are kept in section
// "Analyze" each time a search runs.
#pragma once

#include <cstdint>
#include <memory>

#include "ToolDialog.h"

class QComboBox;
class QListWidget;
class QPushButton;

namespace curvix {

class IntervalBoxes;
class SampleBudget;

class frmAnalyze : public ToolDialog {
  Q_OBJECT

 public:
  explicit frmAnalyze(frmMain& main);
  ~frmAnalyze() override;

  // The memory one result line is counted with (the item, its text and the
  // list's bookkeeping): the lines are claimed from the main window's memory
  // budget, so a function that is 0 everywhere cannot fill the machine.
  static constexpr uint64_t BytesPerLine = 256;
  static constexpr int LinesPerClaim = 4096;

 private:
  void cboFunction_Click();
  void cmdAnalyze_Click();
  void cmdCopy_Click();
  void cmdCopySel_Click();
  void UpdateCopyButtons();
  void ClearResults();

  std::shared_ptr<SampleBudget> budget_;
  uint64_t claimedBytes_ = 0;  // taken from budget_ for the lines in the list

  QComboBox* cboFunction = nullptr;
  IntervalBoxes* fraParameters = nullptr;
  QListWidget* lstResults = nullptr;
  QPushButton* cmdCopy = nullptr;
  QPushButton* cmdCopySel = nullptr;
  QPushButton* cmdAnalyze = nullptr;
  QPushButton* cmdClose = nullptr;
};

}  // namespace curvix
