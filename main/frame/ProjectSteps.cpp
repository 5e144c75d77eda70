// Steps of the main form that belong to other parts of the main window
// (the PLC status dialog). Until those parts are in place, each
// does the least its callers rely on.
#include "frame/TQuillon.h"

void TQuillon::ActionPLSStatusExecute() {}
