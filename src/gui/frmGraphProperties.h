// frmGraphProperties: the Graph Properties dialog. Edits the properties of
// one graph (its function text, range, step, gap limit, appearance and
// description) as values, checks the input in a fixed order on OK, and hands
// what the user chose to the caller's Apply while it is still open, so that a
// sampling the user abandons leaves it open on what was typed. Keeps the 25
// most recent function texts in the settings store.
//
// Opened modally by the Graphs window, which sets AddNewGraph and Apply
// first; the controls are filled when the dialog is shown.
#pragma once

#include <QDialog>

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "view/GraphProperties.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

namespace curvix {

class clsVariablesCollection;
class frmMain;

class frmGraphProperties : public QDialog {
  Q_OBJECT

 public:
  // current: the graph's properties; variables: the names a function may
  // use (the document's).
  frmGraphProperties(QWidget* owner, frmMain& main, const GraphProperties& current,
                     const clsVariablesCollection& variables);
  ~frmGraphProperties() override;

  // Set by the caller before the dialog is shown.
  bool AddNewGraph = false;
  // Called on OK once every check passed, with what the user chose; false
  // (the sampling it started was abandoned) keeps the dialog open.
  std::function<bool(const GraphProperties&)> Apply;
  // After OK: what the user chose.
  const GraphProperties& Chosen() const { return values_; }

  // Checks and applies; the dialog closes only when every check passed.
  void cmdOK_Click();
  // Opens the colour dialog on the button's colour.
  void cmdGraphColor_Click();
  // The same for the derivative's colour button.
  void cmdDerivativeColor_Click();

  // The colour the colour button shows (0x00BBGGRR).
  int32_t GraphColor() const { return graphColor_; }
  // The colour the derivative's button shows: the graph's until another is
  // chosen for it.
  int32_t DerivativeColor() const { return derivativeColor_.value_or(graphColor_); }

 protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void LoadForm();
  void SaveRecentFunctions(const std::string& newText);
  void SetGraphColor(int32_t color);
  void SetDerivativeColor(std::optional<int32_t> color);
  // The style and colour of a derivative are chosen only when there is one.
  void EnableDerivativeLook();

  frmMain& main_;
  GraphProperties values_;
  const clsVariablesCollection& variables_;
  bool loaded_ = false;
  int32_t graphColor_ = 0;
  std::optional<int32_t> derivativeColor_;  // none: the graph's colour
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
  QComboBox* cboDerivative = nullptr;
  QComboBox* cboDerivativeStyle = nullptr;
  QPushButton* cmdDerivativeColor = nullptr;
  QPushButton* cmdOK = nullptr;
  QPushButton* cmdCancel = nullptr;
};

}  // namespace curvix
