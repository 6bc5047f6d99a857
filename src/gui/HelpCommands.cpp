// Help > Help Topics: the help file's contents in the help window.
#include "MessageBoxes.h"
#include "Platform.h"
#include "frmMain.h"

namespace curvix {

void frmMain::ShowHelpTopics() {
  if (!CurrentPlatform().ShowHelp(this, helpFile_)) {
    MsgBox("Error displaying help. HtmlHelp function failed.", MsgButtons::OKOnly, MsgIcon::Critical);
  }
}

}  // namespace curvix
