#pragma once
// The expansion-module names the I/O configuration dialogs compare the
// project's modules against: 28 slots of default names, each replaced by the
// display name the module catalogue gives it.
#include <vector>

#include "platform/AnsiString.h"
#include "tviocfg/IoConfigBlock.h"

// One rename of the module catalogue (GBK texts).
struct IoModuleName {
  AnsiString DefaultName;  // the module's own name
  AnsiString DisplayName;  // the name it is shown under
};
using IoModuleNames = std::vector<IoModuleName>;

// The project's expansion modules, by name, in list order.
using IoModuleList = std::vector<AnsiString>;

// The default name of slot k (0-27).
const char* ModuleSlotDefault(int k);

// The 28 slots with their default names, then, record by record, the display
// name of each record whose name begins with a slot's default name put into
// the first such slot ("Vks-2LCH..." into 23 rather than 22); a later record
// wins. Display names are copied verbatim, cut to 15 bytes on a character
// boundary.
SYSAdTpDefInf2 BuildModuleSlots(const IoModuleNames& names);
