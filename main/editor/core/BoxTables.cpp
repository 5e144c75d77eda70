/*
 * Works out from a function box's operand words which data table the box opens, and with what
 * reference, position and parameter. BoxTableAt collects the words around the box's first cell,
 * lets the instruction number and any mode word choose the table type, and hands the chosen words
 * to Make, which turns them into register texts. The caller's table is complete only when the
 * result is Table; otherwise it may be untouched or partly filled.
 */
#include "editor/core/BoxTables.h"

#include "editor/core/LadderRows.h"
#include "model/TableType.h"
#include "quillcore/NodeRow.h"
#include "tvutil/RefCodes.h"

namespace {

// Numbers of the instructions that work on a data table.
enum : uint8_t {
  kFunASCWR = 94,
  kFunLINK2 = 96,
  kFunLINK1 = 97,
  kFunHSPSO = 140,
  kFunMHSPO = 147,
  kFunMBUS = 150,
  kFunCLINK = 151,
};

struct TSlots {
  uint16_t A = 0, B = 0, C = 0, D = 0;
  bool HasD = false;
};

bool RegisterText(uint16_t word, AnsiString& text) {
  char buf[32] = {};
  if (!RRefToStr(buf, word)) return false;
  text = buf;
  return true;
}

// Reference from one slot, position from another (none: empty).
TBoxTableKind Make(TBoxTable& t, uint32_t type, uint16_t ref, const uint16_t* position, uint16_t parameter) {
  // Reset first, so a table the caller uses again keeps no text from an earlier box.
  t = {};
  t.Type = type;
  t.Parameter = parameter;
  if (!RegisterText(ref, t.Ref)) return TBoxTableKind::None;
  if (position != nullptr && !RegisterText(*position, t.Position)) return TBoxTableKind::None;
  return TBoxTableKind::Table;
}

// The link table kind a mode word selects: 0 link, 1 and 2 user link, 3
// high-speed link (when allowed); anything else none.
uint32_t LinkTypeOf(uint16_t mode, bool highSpeed) {
  switch (mode) {
    case 0:
      return ttLinkTable;
    case 1:
    case 2:
      return ttULink;
    case 3:
      return highSpeed ? uint32_t(ttHSLinkTable) : 0u;
    default:
      return 0;
  }
}

}  // namespace

TBoxTableKind BoxTableAt(const TTvNet& net, int row, int column, TBoxTable& table) {
  // The operands stand one column right of the origin, so an origin in the last column is refused
  // before anything is read there.
  if (row < 0 || column < 0 || row >= int(net.RowCount) || row >= int(net.Rows.size()) ||
      column + 1 >= quillcore::kColumns)
    return TBoxTableKind::None;
  const quillcore::NodeCell& origin = net.Rows[size_t(row)].cells[column];
  if (!IsInstructionCell(origin) || IsBasicCell(origin)) return TBoxTableKind::None;
  const auto& rows = net.Rows;
  TSlots s;
  s.A = uint16_t(rows[size_t(row)].cells[column + 1].slotA);
  // Words of rows past the end of the network stay 0; for D, HasD tells a missing row from a word
  // that is really 0.
  if (row + 1 < int(net.RowCount)) {
    s.B = uint16_t(rows[size_t(row) + 1].cells[column + 1].slotB);
    s.C = uint16_t(rows[size_t(row) + 1].cells[column + 1].slotA);
  }
  if (row + 2 < int(net.RowCount)) {
    s.D = uint16_t(rows[size_t(row) + 2].cells[column + 1].slotB);
    s.HasD = true;
  }
  switch (origin.kind) {
    case kFunASCWR:
      return s.A == 0 ? Make(table, ttASCII, s.B, nullptr, 0) : TBoxTableKind::None;
    case kFunMPARA:
      return Make(table, ttMotionP, s.B, nullptr, 0);
    case kFunLINK2:
    case kFunLINK1: {
      // Mode 3 opens a table for LINK2 but none for LINK1.
      const uint32_t type = LinkTypeOf(s.A, origin.kind == kFunLINK2);
      return type != 0 ? Make(table, type, s.B, &s.C, 0) : TBoxTableKind::None;
    }
    case kFunHSPSO:
      return Make(table, ttMotionC, s.B, &s.C, s.A);
    case kFunMHSPO:
      return Make(table, ttMotionM, s.B, &s.C, s.A);
    case kFunMBUS:
      return Make(table, ttMBus, s.B, &s.C, 0);
    case kFunCLINK: {
      if (!s.HasD) return TBoxTableKind::None;
      // Here A is the port and B the mode, so reference and position move on to C and D. A = 1
      // with B = 3 gives PortOnly and leaves table untouched; A = 2 with B = 3 goes on to the
      // high-speed table.
      if (s.B == 3 && s.A != 2) return TBoxTableKind::PortOnly;
      const uint32_t type = LinkTypeOf(s.B, true);
      return type != 0 ? Make(table, type, s.C, &s.D, 0) : TBoxTableKind::None;
    }
    default:
      return TBoxTableKind::None;
  }
}
