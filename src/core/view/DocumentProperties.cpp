#include "view/DocumentProperties.h"

#include "view/DocumentModel.h"

namespace curvix {
namespace {

// Writes value into field when they differ; remembers that something changed.
template <typename T>
void WriteIfDifferent(T& field, const T& value, bool& written) {
  if (field == value) return;
  field = value;
  written = true;
}

}  // namespace

DocumentAppearance ReadDocumentAppearance(const DocumentModel& d) {
  DocumentAppearance a;
  a.BackgroundColor = d.plngBackgroundColor;
  a.AxesVisible = d.pblnAxesVisible;
  a.AxesColor = d.plngAxesColor;
  a.AxesStyle = d.plngAxesStyle;
  a.AxesWidth = d.plngAxesWidth;
  a.GridVisible = d.pblnGridVisible;
  a.GridColor = d.plngGridColor;
  a.GridStyle = d.plngGridStyle;
  a.GridWidth = d.plngGridWidth;
  a.ValuesVisible = d.pblnValuesVisible;
  a.ValuesColor = d.plngValuesColor;
  return a;
}

DocumentAppearance DefaultDocumentAppearance() {
  // Taken from the document itself, so the dialog's Defaults and a new
  // window can never disagree.
  DocumentModel fresh;
  fresh.SetAppearanceDefaults();
  return ReadDocumentAppearance(fresh);
}

bool ApplyDocumentAppearance(DocumentModel& d, const DocumentAppearance& v) {
  bool written = false;
  WriteIfDifferent(d.plngBackgroundColor, v.BackgroundColor, written);
  WriteIfDifferent(d.pblnAxesVisible, v.AxesVisible, written);
  WriteIfDifferent(d.plngAxesColor, v.AxesColor, written);
  WriteIfDifferent(d.plngAxesStyle, v.AxesStyle, written);
  WriteIfDifferent(d.plngAxesWidth, v.AxesWidth, written);
  WriteIfDifferent(d.pblnGridVisible, v.GridVisible, written);
  WriteIfDifferent(d.plngGridColor, v.GridColor, written);
  WriteIfDifferent(d.plngGridStyle, v.GridStyle, written);
  WriteIfDifferent(d.plngGridWidth, v.GridWidth, written);
  WriteIfDifferent(d.pblnValuesVisible, v.ValuesVisible, written);
  WriteIfDifferent(d.plngValuesColor, v.ValuesColor, written);
  return written;
}

}  // namespace curvix
