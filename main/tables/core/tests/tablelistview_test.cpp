/*
 * Checks the texts shown for a list of tables: a row with start, end and configured length, and
 * the lines that a range check over the whole list produces. The fixture gives each test its own
 * empty list. Check passes the size of the allocated read-only area as an argument, and expected
 * Chinese texts are converted to GBK to match the results.
 */
#include "tables/core/TableListView.h"

#include <gtest/gtest.h>

#include "platform/Gbk.h"
#include "platform/StringTable.h"
#include "tables/core/TTableInfs.h"

namespace {

using Lines = std::vector<AnsiString>;

class TableListView : public testing::Test {
 protected:
  TTableInf* Add(const char* name, const char* ref, int words, uint16_t fixed = 0) {
    TTableInf* t = tables.NewTable(tfNoDialog, ttUReg, name, ref);
    StoreRecordWords(t->Data, std::vector<uint16_t>(size_t(words), 1));
    t->SetFixedSize(fixed);
    return t;
  }
  static AnsiString Overlap(const char* later, const char* earlier) {
    return Format(Utf8ToGbk("[%s]表格与[%s]表格位置配置有重复").c_str(), later, earlier);
  }
  Lines Check(uint16_t ror) { return TableRangeCheckLines(tables, ror); }
  TTableInfs tables;
};

TEST_F(TableListView, RowsShowStartEndAndConfiguredLength) {
  Add("b", "R100", 10, 20);
  TTableInf* empty = Add("A", "D5", 0);
  // Rows follow the list's name order, so "A" comes first although it was added second.
  EXPECT_EQ(TableListRowOf(*tables.Items(0)).name, "A");
  const TableListRow a = TableListRowOf(*empty);
  EXPECT_EQ(a.start, "D5");
  EXPECT_EQ(a.end, "") << "no words";
  EXPECT_EQ(a.length, Utf8ToGbk("动态配置"));
  // Now even the byte count is gone; the end must stay blank for this form of empty too.
  empty->Data.SetSize(0);
  EXPECT_EQ(TableListRowOf(*empty).end, "");
  const TableListRow b = TableListRowOf(*tables.Items(1));
  EXPECT_EQ(b.end, "R109");
  EXPECT_EQ(b.length, "20");
  Add("c", "R5000", 1);
  EXPECT_EQ(TableListRowOf(*tables.Items(2)).end, "R5000");
}

TEST_F(TableListView, EveryOverlappingPairNamesTheLaterTableFirst) {
  Add("a", "R100", 10);
  Add("b", "R105", 2);
  Add("c", "R109", 5);
  // b covers R105 to R106 and c starts at R109, so both meet a but not each other.
  EXPECT_EQ(Check(0), (Lines{Overlap("b", "a"), Overlap("c", "a")}));
}

TEST_F(TableListView, ReadOnlyTablesCrossingTheEndOfTheAllocatedArea) {
  // A table crosses when it starts inside the area and ends outside it. With ror 10 the area ends
  // at R5009, so two words from R5009 reach R5010 and cross.
  struct Case {
    const char* ref;
    int words;
    uint16_t ror;
    bool crosses;
  };
  // clang-format off
  const Case kCases[] = {
    {"R5000", 10, 10, false},
    {"R5000", 10, 9,  true},
    {"R5010", 10, 5,  false},  // starts beyond the area
    {"R5009", 2,  10, true},
    {"R5000", 10, 0,  false},  // no area
    {"R100",  10, 5,  false},
    {"R5000", 0,  5,  false},
  };
  // clang-format on
  for (const Case& c : kCases) {
    tables.Clear();
    Add("t", c.ref, c.words);
    const Lines want = c.crosses ? Lines{Utf8ToGbk("范围跨越ROR")} : Lines{Utf8ToGbk("范围检查正确!")};
    EXPECT_EQ(Check(c.ror), want) << c.ref << " " << c.words << " ror " << c.ror;
  }
}

TEST_F(TableListView, RorLinesComeBeforeOverlapsAndNoFindingsIsSaid) {
  EXPECT_EQ(Check(100), Lines{Utf8ToGbk("范围检查正确!")});
  Add("a", "R5095", 10);
  Add("b", "R5099", 1);
  Add("c", "R5098", 10);
  // The area ends at R5099. Table a ends at R5104 and c at R5107, which gives two crossing lines;
  // b fits exactly.
  EXPECT_EQ(Check(100), (Lines{Utf8ToGbk("范围跨越ROR"), Utf8ToGbk("范围跨越ROR"), Overlap("b", "a"),
                               Overlap("c", "a"), Overlap("c", "b")}));
}

}  // namespace
