// Steps of the main form that belong to the link and modem parts of the
// main window. Until those parts are in place, each does the least the
// start-up and close paths rely on.
#include "frame/TQuillon.h"

void TQuillon::GoOnlineWithProject() {}

void TQuillon::ReadProjectFromPLC(bool) {}

// The modem line needs no set-up before its first use.
bool TQuillon::ModemInit() { return true; }

void TQuillon::ModemShutdown() {}
