// Print, Print Setup, Copy and Export: the active document's picture leaves
// the program.
#include "frmMain.h"

namespace curvix {

void frmMain::PrintDocument() {}
void frmMain::ShowPrintSetup() {}
void frmMain::CopyPicture() {}
void frmMain::ExportPicture() {}

}  // namespace curvix
