/*
 * Maps table codes to their texts, pictures and old record kinds through one constant table. The
 * lookups scan it in row order, and a compile-time check guards the property the type masks depend
 * on, that no two kinds share a bit.
 */
#include "model/TableType.h"

#include <bit>
#include <iterator>

#include "platform/StringTable.h"

namespace {

// clang-format off
constexpr TableKindRow kKinds[] = {
  // code           text  old kind    subkind picture
  {ttASCII,       7000, 0,          0,      50},
  {ttLinkTable,   7001, 1,          0,      51},
  {ttHSLinkTable, 7002, 1,          1,      54},
  {ttMotionP,     7003, 2,          0,      52},
  {ttMotionC,     7004, 3,          0,      53},
  {ttULink,       7005, kNoOldKind, 0,      60},
  {ttUReg,        7006, kNoOldKind, 0,      61},
  {ttMBus,        7007, kNoOldKind, 0,      62},
  {ttMotionM,     7008, 3,          1,      53},  // shared with servo commands
};
// clang-format on

consteval bool OneKindBitEach() {
  uint32_t seen = 0;
  for (const TableKindRow& row : kKinds) {
    // The class marker is masked off first: 0xA0000080 leaves 0x80.
    const uint32_t bits = row.code & kTableKindBits;
    if (std::popcount(bits) != 1 || (seen & bits)) return false;
    seen |= bits;
  }
  return true;
}
// A new row needs the count raised here and a kind bit of its own, or the build stops.
static_assert(std::size(kKinds) == 9 && OneKindBitEach());

}  // namespace

const TableKindRow* FindTableKind(uint32_t code) {
  for (const TableKindRow& row : kKinds)
    if (row.code == code) return &row;
  return nullptr;
}

AnsiString TableKindText(uint32_t code) {
  const TableKindRow* row = FindTableKind(code);
  return row ? LoadStr(row->textId) : AnsiString();
}

// Kind 3 with subkind 1 gives ttMotionM; kind 1 with an unlisted subkind 5 falls back to
// ttLinkTable.
uint32_t TableTypeFromOldKind(uint16_t kind, uint16_t subKind) {
  const TableKindRow* fallback = nullptr;
  for (const TableKindRow& row : kKinds) {
    if (row.oldKind != kind) continue;
    if (row.oldSubKind == subKind) return row.code;
    if (row.oldSubKind == 0) fallback = &row;
  }
  return fallback ? fallback->code : 0;
}
