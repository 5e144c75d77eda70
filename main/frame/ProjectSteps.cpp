// Steps of the main form that belong to the project, link and modem parts
// of the main window. Until those parts are in place, each does the least
// the start-up and close paths rely on.
#include "frame/TQuillon.h"
#include "tvutil/RecentList.h"

// Opening a project file: no reader yet, so nothing opens.
bool TQuillon::LoadProject(const AnsiString&) { return false; }

void TQuillon::OpenProjectFromFile() {}

void TQuillon::GoOnlineWithProject() {}

void TQuillon::ReadProjectFromPLC(bool) {}

// No project can be open yet: nothing to save or empty, closing may go on.
bool TQuillon::CloseProject() { return true; }

void TQuillon::SetModified(bool flag, uint8_t) { Modified = flag; }

void TQuillon::RefreshRecentMenus() { RecentList.UpdatePopMenu(MMRecentFile, nullptr); }

// The modem line needs no set-up before its first use.
bool TQuillon::ModemInit() { return true; }

void TQuillon::ModemShutdown() {}
