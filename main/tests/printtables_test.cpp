// The frame of the data-table listings: the table found by the item's
// caption, its title block with addresses, the body lines of its kind, the
// optional word dump and the one closing rule, and the page title.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <algorithm>

#include "model/TPLCMem.h"
#include "platform/Gbk.h"
#include "platform/StringTable.h"
#include "support/RecordedReport.h"
#include "tables/core/TTableInfs.h"

namespace {

using Lines = std::vector<AnsiString>;
using Listing = bool (TTvReportEx::*)(TPrintListItem*, TStringList*, bool);

// kAt opens and closes a listing and kRule underlines its title block; with the word dump, kRule
// also frames the dump's heading.
const AnsiString kAt = Utf8ToGbk(
                     "@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@"),
                 kRule = Utf8ToGbk(
                     "================================================================================");

// The report reaches its memory image and tables through plain pointers set in SetUp, and a page
// is started there, so a test can call a listing directly without going through the driver.
class PrintTables : public ::testing::Test {
 protected:
  void SetUp() override {
    mem.Init(64, 0x400);
    r.report.Image = &mem;
    r.report.Tables = &tables;
    r.OpenPrinted();
    r.report.StartPage();
  }
  // Returns null when NewTable refuses the table, which is why callers assert on the result. With
  // no words the record data stays as NewTable made it.
  TTableInf* Add(uint32_t type, const AnsiString& name, const AnsiString& ref,
                 const std::vector<uint16_t>& words) {
    TTableInf* t = tables.NewTable(tfNoDialog, type, name, ref);
    if (t && !words.empty()) StoreRecordWords(t->Data, words);
    return t;
  }
  // Builds a fresh item for each call, so no option carries over from one listing to the next.
  // Options 1 asks for the word dump after the body, and result takes the listing's own return
  // value.
  Lines Run(Listing listing, uint16_t code, const AnsiString& caption, uint16_t options = 0,
            bool* result = nullptr) {
    TPrintListItem item;
    item.Kind = 2;
    item.Code = code;
    item.Caption = caption;
    item.Options = options;
    item.LineSpacing = 140;
    return r.Listed(listing, item, result);
  }

  TPLCMem mem;
  TTableInfs tables;
  // Declared after mem and tables, so it is destroyed before them and its report never outlives
  // what its pointers refer to.
  RecordedReport r{PageDevice(2480, 3508, 300), 20};
};

TEST_F(PrintTables, TitleBlockBodyAndOneClosingRule) {
  // The low byte of a word comes first: 0x4241 gives "A" then "B", and 0x0A0D gives CR LF, so the
  // body is the single line "AB". Two words from R1000 make R1001 the end address.
  TTableInf* text = Add(ttASCII, "msg", "R1000", {0x4241, 0x0A0D});
  ASSERT_NE(text, nullptr);
  const AnsiString dynamicTitle =
      Format(Utf8ToGbk("%s - [%s]  起始位置:%-6s 终止位置:%-6s 配置长度:%-8s").c_str(),
             Utf8ToGbk("文字表格").c_str(), "msg", "R1000", "R1001", Utf8ToGbk("动态配置").c_str());
  EXPECT_EQ(text->GetTitle(true), dynamicTitle);
  bool ok = false;
  EXPECT_EQ(Run(&TTvReportEx::ListTextTable, 0x2000, "msg", 0, &ok),
            (Lines{kAt, dynamicTitle, kRule, "AB", kAt}));
  EXPECT_TRUE(ok);
  EXPECT_TRUE(r.PrintedTitle(text->GetTitle(false)));

  // With the data values the word dump brings the closing rule.
  EXPECT_EQ(Run(&TTvReportEx::ListTextTable, 0x2000, "msg", 1),
            (Lines{kAt, dynamicTitle, kRule, "AB", kRule, Utf8ToGbk("编号         资料"), kRule,
                   "R1000       [4241H]        16961", "R1001       [0A0DH]         2573", kAt}));

  // No word: an empty end address; a fixed size prints as a number.
  TTableInf* empty = Add(ttASCII, "empty", "R1000", {});
  // The fixed size takes the place of the dynamic-length text in the last title field, although
  // the table still holds no words.
  empty->SetFixedSize(12);
  const AnsiString emptyTitle =
      Format(Utf8ToGbk("%s - [%s]  起始位置:%-6s 终止位置:%-6s 配置长度:%-8s").c_str(),
             Utf8ToGbk("文字表格").c_str(), "empty", "R1000", "", "12");
  EXPECT_EQ(Run(&TTvReportEx::ListTextTable, 0x2000, "empty", 1), (Lines{kAt, emptyTitle, kRule, kAt}));

  // A start that does not parse: the word dump refuses and the listing closes itself.
  text->Ref = "nothing";
  // Only the tail is compared: with no dump after "AB", the closing line must still come, and come
  // directly after the body.
  const Lines closed = Run(&TTvReportEx::ListTextTable, 0x2000, "msg", 1);
  ASSERT_GE(closed.size(), 2u);
  EXPECT_EQ(Lines(closed.end() - 2, closed.end()), (Lines{"AB", kAt}));
}

TEST_F(PrintTables, MissingTablesAndUnparsableRegisterStartsAddNothing) {
  TTableInf* reg = Add(ttUReg, "regs", "R1000", {1});
  ASSERT_NE(reg, nullptr);
  struct Case {
    Listing listing;
    const char* caption;
  };
  const Case cases[] = {
      {&TTvReportEx::ListTextTable, "none"},       {&TTvReportEx::ListLinkTable, "none"},
      {&TTvReportEx::ListModbusTable, "none"},     {&TTvReportEx::ListGeneralCommTable, "none"},
      {&TTvReportEx::ListServoParamTable, "none"}, {&TTvReportEx::ListServoCmdTable, "none"},
      {&TTvReportEx::ListMultiAxisTable, "none"},  {&TTvReportEx::ListRegisterTable, "none"},
  };
  // ok starts as true, so finding it false proves that the listing reported the failure. "left
  // over" as the only line means that neither frame nor title was added.
  for (const Case& c : cases) {
    bool ok = true;
    EXPECT_EQ(Run(c.listing, 0x2000, c.caption, 0, &ok), Lines{"left over"});
    EXPECT_FALSE(ok);
  }
  // The same table first lists in seven lines with a valid start, so the refusal below comes from
  // the changed Ref and not from a failed caption lookup.
  EXPECT_EQ(Run(&TTvReportEx::ListRegisterTable, 0x2006, "regs").size(), 7u);
  reg->Ref = "nothing";
  bool ok = true;
  EXPECT_EQ(Run(&TTvReportEx::ListRegisterTable, 0x2006, "regs", 0, &ok), Lines{"left over"});
  EXPECT_FALSE(ok);
  TPrintListItem item;
  item.Caption = "regs";
  EXPECT_FALSE(r.report.ListTextTable(&item, nullptr, true));
}

TEST_F(PrintTables, ServoParametersFollowTheProjectImage) {
  std::vector<uint16_t> params(24, 0);
  ASSERT_NE(Add(ttMotionP, "axis", "R2000", params), nullptr);
  // Three opening lines (frame, title, rule), eleven body lines and the closing line.
  EXPECT_EQ(Run(&TTvReportEx::ListServoParamTable, 0x2003, "axis").size(), 3u + 11u + 1u);
  // The body length depends on the image's OSVersion: at 0x3F0 it is one line shorter. Index 8 is
  // the sixth body line, as indexes 0 to 2 are the opening lines, and it holds 24 blanks.
  mem.OSVersion = 0x3F0;
  const Lines shortForm = Run(&TTvReportEx::ListServoParamTable, 0x2003, "axis");
  ASSERT_EQ(shortForm.size(), 3u + 10u + 1u);
  EXPECT_EQ(shortForm[8], AnsiString(24, ' '));
}

TEST_F(PrintTables, TheDriverListsEveryTableKindByItsCode) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  qputenv("QUILLON_PROGRAM_DIR", dir.path().toLocal8Bit());
  struct Job {
    uint16_t code;
    uint32_t type;
    const char* name;
  };
  const Job jobs[] = {
      {0x2000, ttASCII, "t0"},   {0x2001, ttLinkTable, "t1"}, {0x2002, ttHSLinkTable, "t2"},
      {0x2003, ttMotionP, "t3"}, {0x2004, ttMotionC, "t4"},   {0x2005, ttULink, "t5"},
      {0x2006, ttUReg, "t6"},    {0x2007, ttMBus, "t7"},      {0x2008, ttMotionM, "t8"},
  };
  // The tables stay empty, as only their page titles are checked. Jobs takes raw pointers while
  // Items keeps ownership, so Items must hold its entries until Execute is done.
  for (const Job& j : jobs) {
    ASSERT_NE(Add(j.type, j.name, "R100", {}), nullptr);
    r.report.AddItem(2, j.code, 0, 0, j.name);
    r.report.Jobs.push_back(r.report.Items.back().get());
  }
  r.report.Printer->Preview = false;
  ASSERT_TRUE(r.report.Execute());
  for (const Job& j : jobs) EXPECT_TRUE(r.PrintedTitle(tables.FindTable(j.name)->GetTitle(false))) << j.name;
  qunsetenv("QUILLON_PROGRAM_DIR");
}

}  // namespace
