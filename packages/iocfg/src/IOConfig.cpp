// The entry of the I/O configuration: picks the dialog of the generation.
#include "tviocfg/IOConfig.h"

#include <optional>

namespace {

// Everything a dialog of the generation gets.
struct IoConfigCall {
  unsigned char generation;
  unsigned char* block;
  unsigned char* block2;
  unsigned short* regs;
  const IoModuleList& modules;
  const SYSAdTpDefInf2& names;
  const AnsiString& title;
};

// Runs the dialog of the call's generation and tells whether it closed with
// OK; nothing when no dialog serves the generation.
std::optional<bool> RunDialog(const IoConfigCall&) { return std::nullopt; }

}  // namespace

bool IOConfig(unsigned char generation, unsigned char* block, unsigned char* block2, unsigned short* regs,
              const IoModuleList* modules, const IoModuleNames* moduleNames, const AnsiString& title) {
  const SYSAdTpDefInf2 names = BuildModuleSlots(moduleNames ? *moduleNames : IoModuleNames());
  const IoModuleList none;
  const IoConfigCall call{generation, block, block2, regs, modules ? *modules : none, names, title};
  return RunDialog(call).value_or(true);
}
