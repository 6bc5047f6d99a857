#include "view/DocumentProperties.h"

#include "view/DocumentModel.h"

namespace curvix {

DocumentAppearance ReadDocumentAppearance(const DocumentModel& d) { return d.Appearance(); }

DocumentAppearance DefaultDocumentAppearance() {
  // The struct's own values, which a new window takes too, so the dialog's
  // Defaults and a new window can never disagree.
  return DocumentAppearance{};
}

}  // namespace curvix
