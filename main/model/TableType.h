#pragma once
// The nine kinds of data table, their codes and the bits of a table's flags
// word. A code's low 28 bits hold exactly one kind bit; the top four bits are
// a class marker that belongs to the code. A type mask (the OR of several
// codes) selects every kind whose bit it holds.
#include <cstdint>

#include "platform/AnsiString.h"

enum TTableType : uint32_t {
  ttASCII = 0x00000001,
  ttLinkTable = 0x20000002,
  ttHSLinkTable = 0x20000004,
  ttMotionP = 0x10000008,
  ttMotionC = 0x20000010,
  ttULink = 0x20000020,
  ttUReg = 0x00000040,
  ttMBus = 0xA0000080,
  ttMotionM = 0x20000100,
};

inline constexpr uint32_t kTableKindBits = 0x0FFFFFFF;

// True when the kind of type is one of those the mask selects.
constexpr bool TableTypeInMask(uint32_t type, uint32_t mask) { return (type & mask & kTableKindBits) != 0; }

// TTableInf::Flags.
inline constexpr uint16_t kHeaderModeMask = 0x00FF;  // header dialog: 0 new table, 1 existing
inline constexpr uint16_t tfNoDialog = 0x0400;       // NewTable adds the table without the dialog
inline constexpr uint16_t tfTemporary = 0x0800;      // NewTable makes a nameless table it doesn't add
inline constexpr uint16_t tfSourceValid = 0x1000;    // Source holds the authoritative content
inline constexpr uint16_t tfFromPLC = 0x2000;        // content comes from the PLC
inline constexpr uint16_t tfFromROR = 0x4000;        // content comes from the image's ROR area
inline constexpr uint16_t tfOnline = 0x8000;         // created while connected

inline constexpr uint16_t kNoOldKind = 0xFFFF;

struct TableKindRow {
  uint32_t code;
  int textId;        // string-table kind text
  uint16_t oldKind;  // kind and subkind in the old table record, kNoOldKind for none
  uint16_t oldSubKind;
  int picture;  // the kind's picture in the table lists (project tree pictures)
};

// The row of a table code, null for a code outside the nine kinds (a mask,
// 0, an unknown value).
const TableKindRow* FindTableKind(uint32_t code);
// The kind text of a code (string table), empty outside the nine kinds.
AnsiString TableKindText(uint32_t code);
// The code an old table record's kind and subkind stand for: the row of that
// kind and subkind, else the kind's row with subkind 0, else 0.
uint32_t TableTypeFromOldKind(uint16_t kind, uint16_t subKind);
