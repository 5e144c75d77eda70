// The main form's command that shows the communication-trace window.
#include "frame/TQuillon.h"
#include "link/TFormDebugLink.h"

void TQuillon::ActionDebugLinkExecute() {
  if (!FormDebugLink) return;
  FormDebugLink->show();
  FormDebugLink->raise();
  FormDebugLink->activateWindow();
}
