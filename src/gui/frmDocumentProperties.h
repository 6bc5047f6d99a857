// frmDocumentProperties: the Document Properties dialog. Edits the eleven
// appearance settings of one document (background; axes, grid and value
// labels with their colours, line styles and widths) in its controls. OK
// closes it with Chosen() holding what the controls show; the caller applies
// that to the document, which writes only the settings that differ (then the
// document is marked changed and redrawn once). Cancel and Defaults change
// nothing.
//
// Opened modally by the main window on the active document's appearance;
// the controls are filled when the dialog is made.
#pragma once

#include <QDialog>

#include <array>
#include <cstdint>

#include "view/DocumentProperties.h"

class QCheckBox;
class QComboBox;
class QPushButton;

namespace curvix {

class ColorButton;

class frmDocumentProperties : public QDialog {
  Q_OBJECT

 public:
  // The colour buttons, by their index.
  enum ColorIndex { BackgroundColor = 0, AxesColor = 1, GridColor = 2, ValuesColor = 3 };

  frmDocumentProperties(const DocumentAppearance& current, QWidget* owner);
  ~frmDocumentProperties() override;

  // Keeps what the controls show, then closes.
  void cmdOK_Click();
  // After OK: the appearance the user chose.
  const DocumentAppearance& Chosen() const { return chosen_; }
  // Puts the default appearance into the controls only.
  void cmdDefaults_Click();
  // Opens the colour dialog on the button's colour; Cancel there keeps it.
  void cmdColor_Click(int index);

  // The colour button i shows (0x00BBGGRR).
  int32_t ButtonColor(int index) const { return colors_.at(static_cast<size_t>(index)); }

 private:
  void ShowValues(const DocumentAppearance& values);
  DocumentAppearance ControlValues() const;
  void SetButtonColor(int index, int32_t color);

  DocumentAppearance chosen_;
  std::array<int32_t, 4> colors_{};

  std::array<ColorButton*, 4> cmdColor{};
  QCheckBox* chkAxes = nullptr;
  QCheckBox* chkGrid = nullptr;
  QCheckBox* chkValues = nullptr;
  QComboBox* cboAxesStyle = nullptr;
  QComboBox* cboAxesWidth = nullptr;
  QComboBox* cboGridStyle = nullptr;
  QComboBox* cboGridWidth = nullptr;
  QPushButton* cmdOK = nullptr;
  QPushButton* cmdCancel = nullptr;
  QPushButton* cmdDefaults = nullptr;
};

}  // namespace curvix
