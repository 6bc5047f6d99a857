// frmGraphProperties: the Graph Properties dialog. Edits one graph of the
// active document (its function text, range, step, gap limit, appearance and
// description), checks the input in a fixed order on OK, writes only what
// changed, and reports the work that follows through the Graphs window's
// flags. Keeps the 25 most recent function texts in the settings store.
//
// Opened modally by the Graphs window, which sets CurrentGraph and
// AddNewGraph first; the controls are filled when the dialog is shown.
#pragma once

#include <QDialog>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

namespace curvix {

class clsGraph;
class clsVariablesCollection;
class frmGraphs;
class frmMain;

class frmGraphProperties : public QDialog {
  Q_OBJECT

 public:
  // owner: the Graphs window, which receives the result flags.
  frmGraphProperties(frmGraphs& owner, frmMain& main);
  ~frmGraphProperties() override;

  // Set by the caller before the dialog is shown.
  clsGraph* CurrentGraph = nullptr;
  bool AddNewGraph = false;

  // Checks and applies; the dialog closes only when every check passed.
  void cmdOK_Click();
  // Opens the colour dialog on the button's colour.
  void cmdGraphColor_Click();

  // The colour the colour button shows (0x00BBGGRR).
  int32_t GraphColor() const { return graphColor_; }

 protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void LoadForm();
  void SaveRecentFunctions(const std::string& newText);
  void SetGraphColor(int32_t color);
  clsVariablesCollection& DocumentVariables() const;

  frmGraphs& owner_;
  frmMain& main_;
  bool loaded_ = false;
  int32_t graphColor_ = 0;
  std::vector<std::string> recentList_;  // the combo's list as read at opening

  QComboBox* cboFunction = nullptr;
  // 0 Min, 1 Max, 2 Precision, 3 Max gap, 4 Description.
  std::array<QLineEdit*, 5> txtGraph{};
  QCheckBox* chkDrawLines = nullptr;
  QComboBox* cboLinesWidth = nullptr;
  QCheckBox* chkDrawPoints = nullptr;
  QComboBox* cboPointsSize = nullptr;
  QPushButton* cmdGraphColor = nullptr;
  QCheckBox* chkVisible = nullptr;
  QPushButton* cmdOK = nullptr;
  QPushButton* cmdCancel = nullptr;
};

}  // namespace curvix
