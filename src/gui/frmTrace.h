// frmTrace: the Trace tool window (modal). Walks along the stored samples of
// one graph of the active document: the scroll bar picks a sample, the boxes
// show its x and y, and a cross on the document marks it. The document draws
// in invert mode from the window's load to its close, so drawing the cross a
// second time at the same sample removes it and restores the picture exactly.
// Evaluates nothing: it reads what the last sampling stored, and the slope
// from the graph's derivative at the sample's x. With Tangent checked the
// tangent there is part of the marker: drawn, removed and put back with the
// cross, always together.
#pragma once

#include <QPointer>
#include <cstdint>

#include "ToolDialog.h"
#include "number/FixedDecimal.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QScrollBar;

namespace curvix {

class frmDocument;

class frmTrace : public ToolDialog {
  Q_OBJECT

 public:
  explicit frmTrace(frmMain& main);
  ~frmTrace() override;

  QComboBox* cboFunction = nullptr;
  QScrollBar* hsbTrace = nullptr;
  QLineEdit* txtEval[2] = {};  // x and y of the sample
  // The derivative at the sample's x; "Undefined" where there is none, empty
  // where the sample failed.
  QLineEdit* txtSlope = nullptr;
  // Draws the tangent with the cross; kept in the settings.
  QCheckBox* chkTangent = nullptr;
  // Out of sight below the window; Esc reaches it through its cancel role.
  QPushButton* cmdClose = nullptr;

  // The sample whose cross is on the document; 0 when there is none.
  int32_t MarkerPosition() const { return MarkerPos; }

 protected:
  // Every way of closing: the cross goes, the document draws in copy mode
  // again, then the window's place is kept.
  void done(int result) override;
  // The arrow keys step the scroll bar, as on a horizontal bar they should.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void LoadForm();
  // A function chosen in the list (index from 0): start again at sample 1.
  void cboFunction_Click(int index);
  // The scroll bar moved (also while its thumb is dragged).
  void hsbTrace_Change(int value);
  // Draws the cross at MarkerPos again: removes it, or puts it back on a
  // picture drawn anew.
  void EraseMarker();
  // The cross at sample pos, and the tangent with it while tangentShown_:
  // drawn in invert mode, the same call removes them again.
  void DrawMarker(int32_t pos);
  // The tangent turned on or off: added to or removed from the marker on the
  // document, the choice kept.
  void chkTangent_Toggled(bool on);
  void ShowSlope();
  void EndTrace();
  // The document changed under the window (a variable's value, a graph):
  // the list names the graphs as they are now, and the values and the
  // cross follow the graph's new samples at the same position.
  void FollowDocument();
  void ShowGraphNames();
  void FollowSamples();

  // The document traced: the active one at the window's load. Held so that
  // the cross is always removed from the picture it was drawn on.
  QPointer<frmDocument> document_;
  int32_t TraceGraph = 0;  // 1-based; 0 before the first selection
  int32_t MarkerPos = 0;   // sample of the cross on the document; 0 = none
  int32_t TracePos = 0;
  FixedDecimal TraceX;
  FixedDecimal TraceY;
  int32_t TraceStat = 0;
  // Whether the marker on the document includes the tangent. Changes only
  // while the tangent is drawn on (or removed from) the marker there, so a
  // marker is always removed as it was drawn.
  bool tangentShown_ = false;
  bool ended_ = false;
};

}  // namespace curvix
