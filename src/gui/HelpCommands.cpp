// Help > Help Topics.
#include "frmMain.h"

namespace curvix {

void frmMain::ShowHelpTopics() {}

}  // namespace curvix
