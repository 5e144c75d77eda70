// Steps of the main form that belong to other parts of the main window
// (the modem line, the family conversion). Until those parts are in place, each
// does the least its callers rely on.
#include "frame/TQuillon.h"

// The modem line needs no set-up before its first use.
bool TQuillon::ModemInit() { return true; }

void TQuillon::ModemShutdown() {}

// No conversion yet: the program stays in its family.
bool TQuillon::ConvertLayoutFamily(uint16_t, uint16_t) { return false; }
