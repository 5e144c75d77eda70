/*
 * Turns tables into display texts: one row per table, and the findings of a range check made in
 * two passes, first each table against the read-only area, then the tables against each other.
 */
#include "tables/core/TableListView.h"

#include "model/TPLCMem.h"
#include "platform/StringTable.h"
#include "tables/core/TTableInfs.h"
#include "tvutil/OperandRef.h"

namespace {

constexpr int kDynamic = 4024;      // "动态配置"
constexpr int kCheckPassed = 4026;  // "范围检查正确!"
constexpr int kOverlap = 4028;      // "[%s]表格与[%s]表格位置配置有重复"
constexpr int kCrossesRor = 4415;   // "范围跨越ROR"

}  // namespace

TableListRow TableListRowOf(const TTableInf& table) {
  const int words = table.WordCount();
  // The end is the last word, not the one after it: 10 words from R100 end at R109.
  return {table.Name, table.Ref, words > 0 ? TableRefAt(table.Ref, words - 1) : AnsiString(),
          table.FixedSize != 0 ? std::to_string(table.FixedSize) : LoadStr(kDynamic)};
}

std::vector<AnsiString> TableRangeCheckLines(const TTableInfs& tables, uint16_t rorSize) {
  std::vector<AnsiString> lines;
  for (int i = 0; i < tables.Count(); ++i) {
    const TTableInf& t = *tables.Items(i);
    unsigned char type = 0;
    uint32_t number = 0;
    if (StrToType(t.Ref.c_str(), type, number) && type == otR5000 &&
        CrossesRorLimit(number, uint32_t(t.WordCount()), rorSize))
      lines.push_back(LoadStr(kCrossesRor));
  }
  // j stays below i, so each pair is tested once and no table against itself.
  for (int i = 1; i < tables.Count(); ++i)
    for (int j = 0; j < i; ++j)
      if (TablesOverlap(*tables.Items(i), *tables.Items(j)))
        lines.push_back(
            Format(LoadStr(kOverlap).c_str(), tables.Items(i)->Name.c_str(), tables.Items(j)->Name.c_str()));
  if (lines.empty()) lines.push_back(LoadStr(kCheckPassed));
  return lines;
}
