// DocumentProperties: what the Document Properties dialog does with the
// document's eleven appearance settings, apart from the widgets. The dialog
// edits a copy; OK writes back only the settings that differ, so that an OK
// without a change leaves the document unmarked and undrawn.
#pragma once

#include <cstdint>

#include "view/DocumentAppearance.h"

namespace curvix {

class DocumentModel;

// The document's current settings, to fill the dialog.
DocumentAppearance ReadDocumentAppearance(const DocumentModel& document);

// The appearance of a new document, which Defaults puts into the controls.
DocumentAppearance DefaultDocumentAppearance();

}  // namespace curvix
