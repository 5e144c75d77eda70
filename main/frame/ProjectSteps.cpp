// Steps of the main form that belong to other parts of the main window
// (the PLC status dialog, the family conversion). Until those parts are in place, each
// does the least its callers rely on.
#include "frame/TQuillon.h"

// No conversion yet: the program stays in its family.
bool TQuillon::ConvertLayoutFamily(uint16_t, uint16_t) { return false; }

void TQuillon::ActionPLSStatusExecute() {}
