/*
 * Adds marks to a register use table for the registers held by data tables and by the
 * configuration areas. MarkTableRegisters gets a table's first cell from RegisterUseCell and its
 * length from TableRegisterCount, which for some kinds has to read the table's source record.
 * MarkConfigAreas takes its lengths from the words of the configuration record. Bits are only
 * added, so earlier marks stay, and the engine's use bits must already be in the table when
 * MarkConfigAreas looks for them.
 */
#include "frame/core/TableUseMarks.h"

#include <algorithm>

#include "model/TPLCMem.h"
#include "tables/core/RecordFields.h"
#include "tables/core/TTableInf.h"
#include "tables/core/TTableInfs.h"
#include "tables/core/ULinkTable.h"
#include "tvmnode/MemoryNode.h"
#include "tvutil/OperandRef.h"
#include "tvutil/RefCodes.h"

namespace {

// R8071 falls on cell 12167, so the D registers follow directly after the R registers.
constexpr size_t kRCell0 = 4096, kDCell0 = 12168;
constexpr int kMaxGeneralBytes = 4096;
constexpr size_t kGeneralHead = 3;  // words before a general table's bytes
constexpr uint8_t kEntryKindBase = 21;

// The size in registers of an entry of the second configuration area, by
// its kind code less 21.
// clang-format off
constexpr uint8_t kEntrySizes[] = {6, 6, 16, 16, 2, 4, 4};
// clang-format on

uint16_t WordAt(const IOConfigRegRecord& r, size_t i) { return i < r.Words.size() ? r.Words[i] : 0; }

// The source's first record read with read(node); 0 when it holds less.
template <class Read>
size_t FromSource(const TTableInf& table, Read&& read) {
  TMemoryNode node;
  if (!LoadRecordNode(node, table.Source)) return 0;
  // A read past the end of the record throws; it is turned into a length of 0, and the table still
  // gets its first register marked.
  try {
    return read(node);
  } catch (const EReadError&) {
    return 0;
  }
}

size_t GeneralTableCount(TMemoryNode& node) {
  // These three reads only move the node on to the string that holds the message.
  node.ReadWord();
  node.ReadAnsiString();
  node.ReadAnsiString();
  std::vector<uint8_t> bytes;
  const int count = ULinkMessageBytes(node.ReadAnsiString(), bytes, kMaxGeneralBytes);
  // Each byte takes a register of its own: 10 bytes give 13 registers with the head.
  return count > 0 ? size_t(count) + kGeneralHead : 0;
}

// Sets bits in cells [first, first + count) that lie inside use.
void Mark(std::vector<uint32_t>& use, size_t first, size_t count, uint32_t bits) {
  for (size_t i = first; i < first + count && i < use.size(); ++i) use[i] |= bits;
}

// A configuration cell: the area's bit, and the by-code bit when the cell
// carries one of the engine's use bits given.
void MarkConfig(uint32_t& cell, uint32_t bit, uint32_t engineBits) {
  cell |= bit;
  if (cell & engineBits) cell |= kUseConfigByCode;
}

bool ConfigCell(uint16_t rref, size_t& cell) {
  char text[32] = {};
  // Goes through the printed reference so that configuration registers use the same cell numbering
  // as tables.
  return RRefToStr(text, rref) && RegisterUseCell(text, cell);
}

}  // namespace

bool RegisterUseCell(const AnsiString& ref, size_t& cell) {
  unsigned char type = 0;
  uint32_t number = 0;
  if (!StrToType(ref.c_str(), type, number)) return false;
  // Relies on the R types lying together in the element type enum.
  if (type >= otR && type <= otR5000) {
    cell = kRCell0 + number;
    return true;
  }
  if (type == otD) {
    cell = kDCell0 + number;
    return true;
  }
  return false;
}

size_t TableRegisterCount(const TTableInf& table) {
  switch (table.Type) {
    case ttASCII:
      // Two characters share a register and an odd one takes a whole one: 5 characters need 3.
      return FromSource(table, [](TMemoryNode& n) { return (n.ReadAnsiString().size() + 1) / 2; });
    case ttUReg:
      return FromSource(table, [](TMemoryNode& n) { return size_t(n.ReadWord()); });
    case ttULink:
      return FromSource(table, GeneralTableCount);
    case ttLinkTable:
    case ttHSLinkTable:
    case ttMotionP:
    case ttMotionC:
    case ttMotionM:
    case ttMBus:
      return size_t(table.WordCount());
    default:
      return 0;
  }
}

void MarkTableRegisters(std::vector<uint32_t>& use, const TTableInfs& tables) {
  for (int i = 0; i < tables.Count(); ++i) {
    const TTableInf& table = *tables.Items(i);
    size_t first = 0;
    if (!RegisterUseCell(table.Ref, first)) continue;
    Mark(use, first, 1, kUseTableFirst);
    const size_t q = TableRegisterCount(table);
    // The test also keeps q - 1 from wrapping to a huge count when the length is 0.
    if (q > 1) Mark(use, first + 1, q - 1, kUseTableFurther);
  }
}

bool MarkConfigAreas(std::vector<uint32_t>& use, const IOConfigRegRecord& record) {
  // The number of entries, which sets the length of all three areas. A record too short to hold it
  // gives 0.
  const size_t n = WordAt(record, 1);
  size_t cell = 0;
  if (record.Ref >= 0 && ConfigCell(uint16_t(record.Ref), cell)) {
    Mark(use, cell, 1, kUseConfigFirst);
    // The first area is four words and then one for each entry: with n = 2 it covers 6 cells.
    Mark(use, cell + 1, n + 3, kUseConfigFurther);
  }
  if (ConfigCell(WordAt(record, 2), cell) && cell < use.size()) {
    size_t length = 0;
    for (size_t e = 0; e < n; ++e) {
      // The subtraction wraps in a byte, so a code below 21 becomes large and fails the size test
      // like one above 27. Codes 21 and 23 together add 6 + 16 = 22 registers.
      const uint8_t kind = uint8_t((WordAt(record, 4 + e) & 0xFF) - kEntryKindBase);
      if (kind < std::size(kEntrySizes)) length += kEntrySizes[kind];
    }
    MarkConfig(use[cell], kUseConfigFirst, kUseEngineWord);
    for (size_t i = cell + 1; i < cell + length && i < use.size(); ++i)
      MarkConfig(use[i], kUseConfigFurther, kUseEngineWord);
  }
  if (ConfigCell(WordAt(record, 3), cell)) {
    const uint32_t engine = kUseEngineWord | kUseEngineDWord;
    // The bound is inclusive, so the area has 4n + 4 registers, 12 for two entries.
    for (size_t i = cell; i <= cell + 4 * n + 3; ++i) {
      // Cells marked before this point keep their marks. The first two areas are cut at the end of
      // use without being reported.
      if (i >= use.size()) return false;
      MarkConfig(use[i], i == cell ? kUseConfigFirst : kUseConfigFurther, engine);
    }
  }
  return true;
}
