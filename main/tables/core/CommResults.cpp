/*
 * Turns the result registers of a communication instruction into display rows. RefreshCommResults
 * sizes its buffer from the kind's entry in kKinds, reads that many registers through the link and
 * hands them to CommResultRows, which splits the first two words into bytes and looks up their
 * texts. Reading and decoding take their limits from the same entry, so a change to a kind belongs
 * in that table.
 */
#include "tables/core/CommResults.h"

#include <iterator>

#include "platform/StringTable.h"
#include "tables/core/TTableInf.h"

namespace {

constexpr int kResultCaption = 6100, kSequenceCaption = 6101, kStationCaption = 6102, kCommandCaption = 6103;

struct KindRow {
  CommKind kind;
  int words;      // result registers read
  int firstText;  // text id of result code 0
  int lastCode;   // the highest code with a text id
  bool details;   // sequence, station and command rows
};
// clang-format off
constexpr KindRow kKinds[] = {
  {CommKind::Link,          8, 6110, 11, true},
  {CommKind::HighSpeedLink, 8, 6130,  5, false},
  {CommKind::Modbus,        7, 6150, 11, true},
  {CommKind::General,       7, 6200, 11, false},
};
// clang-format on

struct CommandText {
  // Codes are looked up per protocol, since different codes share a text: 0x44 and Modbus code 1
  // both show text 6191.
  bool modbus;
  uint8_t code;
  int text;
};
// clang-format off
constexpr CommandText kCommandTexts[] = {
  {false, 0x40, 6190}, {false, 0x44, 6191}, {false, 0x45, 6192}, {false, 0x46, 6193}, {false, 0x47, 6194},
  {true,  1,    6191}, {true,  3,    6193}, {true,  15,   6192}, {true,  16,   6194},
};
// clang-format on

const KindRow& RowOf(CommKind kind) {
  for (const KindRow& row : kKinds)
    if (row.kind == kind) return row;
  // A kind without an entry is handled as Link, with 8 words and all detail rows.
  return kKinds[0];
}

AnsiString Hex(int byte) { return Format("%02xH", byte); }

AnsiString CommandDescription(bool modbus, uint8_t code) {
  for (const CommandText& c : kCommandTexts)
    if (c.modbus == modbus && c.code == code) return LoadStr(c.text);
  return "";
}

}  // namespace

int CommResultWords(CommKind kind) { return RowOf(kind).words; }

std::vector<MotionMonitorRow> CommResultRows(CommKind kind, const uint16_t* w) {
  const KindRow& k = RowOf(kind);
  const int code = w[0] >> 8;
  std::vector<MotionMonitorRow> rows;
  // A code above lastCode would run into text ids outside the kind's range, so it shows only its
  // hex value. For Link, w[0] = 0x0305 gives code 3 with text 6113, and sequence 05H in the next
  // row.
  rows.push_back({LoadStr(kResultCaption), Hex(code), code <= k.lastCode ? LoadStr(k.firstText + code) : ""});
  if (!k.details) return rows;
  rows.push_back({LoadStr(kSequenceCaption), Hex(w[0] & 0xFF), ""});
  rows.push_back({LoadStr(kStationCaption), Hex(w[1] >> 8), ""});
  rows.push_back({LoadStr(kCommandCaption), Hex(w[1] & 0xFF),
                  CommandDescription(kind == CommKind::Modbus, w[1] & 0xFF)});
  return rows;
}

bool RefreshCommResults(const TTableInf& table, TMotionMonitorLink& link, CommKind kind,
                        std::vector<MotionMonitorRow>& rows) {
  if (!link.Connected() || table.MonitorRef.empty()) return false;
  std::vector<uint16_t> words(size_t(CommResultWords(kind)));
  // The read goes into a local buffer, so a failure can't leave half-updated rows.
  if (!link.ReadRegisters(table.MonitorRef, int(words.size()), words.data())) return false;
  rows = CommResultRows(kind, words.data());
  return true;
}
