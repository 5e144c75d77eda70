#include "runs/BoxRules.h"

#include <iterator>

#include "runs/BoxRuleData.h"

namespace quillcore {

namespace {

// clang-format off
// by family: changes the flow, every effect followed
constexpr FamilyTraits kTraits[] = {
  {false, false},  // Plain
  {false, false},  // Move
  {false, false},  // ContactTimer
  {false, false},  // RegisterTimer
  {false, false},  // Counter
  {false, false},  // UpDownCounter
  {false, false},  // ShiftRegister
  {false, false},  // PointerClear
  {false, false},  // Search
  {false, false},  // Gray
  {false, false},  // ZoneWrite
  {false, false},  // BlockCompare
  {false, false},  // TenKey
  {false, false},  // Ramp
  {false, false},  // Crc16
  {false, false},  // SetReset (the bit form is followed whole; its register form is not)
  {false, true},   // Toggle
  {false, true},   // Difu
  {false, true},   // Difd
  {true,  true},   // End
  {true,  true},   // EndOfCode
  {true,  true},   // MasterControl
  {true,  true},   // Skip
  {true,  true},   // BlockEnd
  {true,  true},   // Jump
  {true,  true},   // Return
  {false, false},  // NoOp
  {true,  false},  // StepInit
  {true,  false},  // Step
  {true,  true},   // StepFrom
  {true,  false},  // StepTo
  {true,  true},   // StepEnd
  {false, false},  // Float (its compare contacts are followed whole)
  {false, false},  // Unknown
  {true,  false},  // Abort
};
// clang-format on
static_assert(std::size(kTraits) == size_t(BoxFamily::Count));

}  // namespace

const BoxRule& RuleOf(uint8_t code) { return rule_data::kBoxRules[code]; }

FamilyTraits TraitsOf(BoxFamily f) { return kTraits[size_t(f)]; }

unsigned TopInputBit(uint8_t code) {
  if (code >= 0x70) return 0;
  if (code >= 0x40) return 1;
  if (code >= 0x28) return 3;
  return 2;
}

}  // namespace quillcore
