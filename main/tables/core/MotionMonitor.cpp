/*
 * Turns the live state of a motion instruction into display rows. One block read fetches the seven
 * result words, of which the first two are shown, and a second read fetches the channel's error
 * code. Rows are collected in a local list and moved to the caller only at the end, so an early
 * return cannot leave a half-filled list.
 */
#include "tables/core/MotionMonitor.h"

#include "model/TableType.h"
#include "platform/StringTable.h"
#include "tables/core/TTableInf.h"

namespace {

constexpr int kResultWords = 7;
constexpr int kErrorRegister = 4060;
constexpr int kLastChannel = 3;
constexpr int kStepCaption = 6104;   // "目前工作或停留步数"
constexpr int kCountCaption = 6105;  // "总步数"
constexpr int kFlagCaption = 6106;   // "工作旗标"
constexpr int kErrorCaption = 6107;  // "错误码"
constexpr int kErrorTexts = 6800;    // + code
constexpr int kLastErrorCode = 41;

struct FlagRow {
  int bit;  // of the high byte of word 1
  int text;
};
// clang-format off
constexpr FlagRow kFlags[] = {
  {0, 6180}, {1, 6181}, {2, 6182}, {4, 6183}, {5, 6184}, {6, 6185},
};
// clang-format on

}  // namespace

bool CanMonitorMotionTable(const TTableInf& table, const TMotionMonitorLink& link) {
  return link.Connected() && !table.MonitorRef.empty() && (table.Flags & tfFromPLC);
}

bool RefreshMotionMonitor(TTableInf& table, TMotionMonitorLink& link, std::vector<MotionMonitorRow>& rows) {
  if (!link.Connected() || table.MonitorRef.empty()) return false;
  uint16_t w[kResultWords] = {};
  if (!link.ReadRegisters(table.MonitorRef, kResultWords, w)) return false;
  std::vector<MotionMonitorRow> built;
  built.push_back({LoadStr(kStepCaption), Format("%d", w[0]), ""});
  built.push_back({LoadStr(kCountCaption), Format("%d", w[1] & 0xFF), ""});
  // The low byte of word 1 is the count and the high byte the flags: 0x0503 gives count 3 and the
  // texts 6180 and 6182. Bits 3 and 7 have no row and are ignored.
  for (const FlagRow& flag : kFlags)
    if ((w[1] >> 8) & (1 << flag.bit)) built.push_back({LoadStr(kFlagCaption), "1", LoadStr(flag.text)});
  if (table.Channel > kLastChannel) table.Channel = 0;
  uint16_t code = 0;
  // A code above 41 still gets its row, with an empty description.
  if (link.ReadRegisters(Format("R%d", kErrorRegister + table.Channel), 1, &code))
    built.push_back({LoadStr(kErrorCaption), Format("%d", code),
                     code <= kLastErrorCode ? LoadStr(kErrorTexts + code) : AnsiString()});
  rows = std::move(built);
  return true;
}
