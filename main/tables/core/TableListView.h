#pragma once
// What the table list dialog shows of the project's tables: one row per table
// with its register range and configured length, and the lines of its range
// check.
#include <cstdint>
#include <vector>

#include "platform/AnsiString.h"

class TTableInf;
class TTableInfs;

// The texts of a table's row: name, start, end (empty while Data holds no
// words) and the configured length ("动态配置" for a dynamic table).
struct TableListRow {
  AnsiString name, start, end, length;
};
TableListRow TableListRowOf(const TTableInf& table);

// The range check's lines in list order: "范围跨越ROR" for each read-only
// register table that crosses the end of the allocated area (rorSize words
// from R5000, as CrossesRorLimit decides), then one line per overlapping pair
// naming the later table first; "范围检查正确!" when there is nothing to report.
std::vector<AnsiString> TableRangeCheckLines(const TTableInfs& tables, uint16_t rorSize);
