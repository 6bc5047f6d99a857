// DocumentProperties: what the Document Properties dialog does with the
// document's eleven appearance settings, apart from the widgets. The dialog
// edits a copy; OK writes back only the settings that differ, so that an OK
// without a change leaves the document unmarked and undrawn.
#pragma once

#include <cstdint>

namespace curvix {

class DocumentModel;

// The appearance settings as values. Colours are 0x00BBGGRR, styles 0..3
// (solid, dash, dot, dash-dot), widths 1..6 pixels.
struct DocumentAppearance {
  int32_t BackgroundColor = 0xFFFFFF;
  bool AxesVisible = true;
  int32_t AxesColor = 0;
  int32_t AxesStyle = 0;
  int32_t AxesWidth = 1;
  bool GridVisible = true;
  int32_t GridColor = 0xDFDFDF;
  int32_t GridStyle = 2;
  int32_t GridWidth = 1;
  bool ValuesVisible = true;
  int32_t ValuesColor = 0;

  bool operator==(const DocumentAppearance&) const = default;
};

// The document's current settings, to fill the dialog.
DocumentAppearance ReadDocumentAppearance(const DocumentModel& document);

// The appearance of a new document, which Defaults puts into the controls.
DocumentAppearance DefaultDocumentAppearance();

// Writes into the document each setting that differs from its current value,
// in the order background colour, axes (visible, colour, style, width), grid
// (visible, colour, style, width), values (visible, colour). Returns true when
// anything was written; marking the document changed and redrawing it is left
// to the caller, which does both exactly then.
bool ApplyDocumentAppearance(DocumentModel& document, const DocumentAppearance& values);

}  // namespace curvix
