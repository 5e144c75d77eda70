#pragma once
// The entry of the I/O configuration: one modal dialog per main-unit
// generation edits private copies of the caller's buffers.
#include "platform/AnsiString.h"
#include "tviocfg/IoConfigBlock.h"
#include "tviocfg/ModuleSlots.h"

// Shows the dialog of generation (2, 3, 4, 5, 10, 18, 19, 20) over block
// (IoConfigBlock), block2 (IoConfigBlock2) and regs (IoConfigRegs); modules
// is the project's expansion-module list, moduleNames the catalogue's
// renames (either may be null), title the caption of the later generations'
// dialogs when not empty. True when the user closed the dialog with OK, and
// only then are the buffers written back; true at once, showing nothing and
// changing nothing, for a generation no dialog serves; false, showing
// nothing, when a buffer the generation's dialog edits is null.
bool IOConfig(unsigned char generation, unsigned char* block, unsigned char* block2, unsigned short* regs,
              const IoModuleList* modules, const IoModuleNames* moduleNames, const AnsiString& title);
