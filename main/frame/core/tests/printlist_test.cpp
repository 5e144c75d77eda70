// The print list of a project: its order, its five kinds, the ladder a
// program's protection withholds and the table items by table type.
#include "frame/core/PrintList.h"

#include <gtest/gtest.h>

#include <string>

#include "model/TableType.h"
#include "platform/Gbk.h"
#include "platform/StringTable.h"

namespace {

// One line per item: "kind code param caption".
std::vector<std::string> Lines(const std::vector<PrintListEntry>& list) {
  std::vector<std::string> lines;
  char head[32];
  for (const PrintListEntry& e : list) {
    std::snprintf(head, sizeof head, "%d %04X %d ", e.kind, e.code, e.param);
    // The caption is added as it stands, in GBK bytes, so expected captions written in UTF-8 have
    // to go through Utf8ToGbk first.
    lines.push_back(head + e.caption);
  }
  return lines;
}

// The items of one kind.
std::vector<std::string> OfKind(const std::vector<PrintListEntry>& list, int kind) {
  std::vector<PrintListEntry> some;
  for (const PrintListEntry& e : list)
    if (e.kind == kind) some.push_back(e);
  return Lines(some);
}

// The two ladder flags keep their defaults, which let both units print.
PrintListSource TwoUnits() {
  PrintListSource s;
  s.mainUnits = {"MAIN"};
  s.subUnits = {"SUB1"};
  return s;
}

TEST(PrintList, ProjectWithoutTablesOrPagesOffersUnitsCommentsAndTheOtherListings) {
  const std::vector<PrintListEntry> list = PrintListOf(TwoUnits());
  EXPECT_EQ(OfKind(list, 0), (std::vector<std::string>{"0 0000 0 MAIN", "0 0001 0 SUB1"}));
  const std::vector<std::string> comments = OfKind(list, 1);
  // One heading, one item for each of the two units, and 14 more told apart by their param: five
  // beginning at 32, then nine from 64 to 72.
  ASSERT_EQ(comments.size(), 1u + 2u + 14u);
  EXPECT_EQ(comments[0], "1 1000 0 " + Utf8ToGbk("程序单元批注"));
  EXPECT_EQ(comments[1], "1 1001 0 MAIN");
  EXPECT_EQ(comments[2], "1 1001 0 SUB1");
  EXPECT_EQ(comments[3], "1 1002 32 " + Utf8ToGbk("输入接点"));
  EXPECT_EQ(comments[8], "1 1002 64 " + Utf8ToGbk("定时器"));
  EXPECT_EQ(comments[9], "1 1002 65 " + Utf8ToGbk("计数器")) << "the counters' caption skips ahead";
  EXPECT_EQ(comments[16], "1 1002 72 " + Utf8ToGbk("档案缓存器"));
  EXPECT_TRUE(OfKind(list, 2).empty());
  EXPECT_TRUE(OfKind(list, 3).empty());
  // Code 4003 stands for four listings, which only the param from 0 to 3 tells apart.
  EXPECT_EQ(OfKind(list, 4),
            (std::vector<std::string>{
                "4 4000 0 " + Utf8ToGbk("I/O组态"), "4 4001 0 " + Utf8ToGbk("内存配置"),
                "4 4002 0 " + Utf8ToGbk("只读缓存器"), "4 4003 0 " + Utf8ToGbk("接点变量[网络]"),
                "4 4003 1 " + Utf8ToGbk("接点变量[号码]"), "4 4003 2 " + Utf8ToGbk("功能指令[网络]"),
                "4 4003 3 " + Utf8ToGbk("功能指令[号码]")}));
  // The kinds follow each other in order.
  for (size_t i = 1; i < list.size(); ++i) EXPECT_LE(list[i - 1].kind, list[i].kind) << i;
}

TEST(PrintList, WithheldLadderLeavesEverythingElse) {
  PrintListSource s = TwoUnits();
  s.tables = {{"TEXT1", ttASCII}};
  s.statusPages = {"PAGE1"};
  // Taken before the flags are cleared, so that the later difference of 2 is exactly the ladder
  // items of MAIN and SUB1.
  const size_t whole = PrintListOf(s).size();
  s.mainLadder = s.subLadder = false;
  const std::vector<PrintListEntry> list = PrintListOf(s);
  EXPECT_TRUE(OfKind(list, 0).empty());
  EXPECT_EQ(list.size(), whole - 2);
  EXPECT_EQ(OfKind(list, 1).size(), 17u) << "the units' comments stay";
  EXPECT_EQ(OfKind(list, 2), std::vector<std::string>{"2 2000 0 TEXT1"});
  EXPECT_EQ(OfKind(list, 3), std::vector<std::string>{"3 3000 0 PAGE1"});
  // Each flag acts on its own: with only this one set, SUB1 comes back and MAIN stays out.
  s.subLadder = true;
  EXPECT_EQ(OfKind(PrintListOf(s), 0), std::vector<std::string>{"0 0001 0 SUB1"});
}

TEST(PrintList, WholeNetworkSelectionComesFirst) {
  PrintListSource s = TwoUnits();
  // The selection has code 0002 but is listed before 0000 and 0001, so the codes do not give the
  // order within this kind.
  s.selectedNets = true;
  EXPECT_EQ(OfKind(PrintListOf(s), 0), (std::vector<std::string>{"0 0002 0 " + Utf8ToGbk("选取阶梯图"),
                                                                 "0 0000 0 MAIN", "0 0001 0 SUB1"}));
  // Also when the program's ladder is withheld.
  s.mainLadder = s.subLadder = false;
  EXPECT_EQ(OfKind(PrintListOf(s), 0), std::vector<std::string>{"0 0002 0 " + Utf8ToGbk("选取阶梯图")});
}

TEST(PrintList, TablesGetTheCodeOfTheirTypeAndAnUnknownTypeNone) {
  // Only an exact type has a code. Two known types combined, ttASCII | ttUReg, give 0, and so do
  // type 0 and the unknown 0x200.
  const struct {
    uint32_t type;
    uint16_t code;
  } cases[] = {
      {ttASCII, 0x2000},       {ttLinkTable, 0x2001},
      {ttHSLinkTable, 0x2002}, {ttMotionP, 0x2003},
      {ttMotionC, 0x2004},     {ttULink, 0x2005},
      {ttUReg, 0x2006},        {ttMBus, 0x2007},
      {ttMotionM, 0x2008},     {0, 0},
      {ttASCII | ttUReg, 0},   {0x00000200, 0},
  };
  PrintListSource s;
  for (const auto& c : cases) {
    EXPECT_EQ(TablePrintCode(c.type), c.code) << std::hex << c.type;
    // The name is built before the table is added, so numbering starts at T0. The twelve cases
    // give T0 to T11, and T8 is the last that gets an item.
    s.tables.push_back({"T" + std::to_string(s.tables.size()), c.type});
  }
  const std::vector<std::string> tables = OfKind(PrintListOf(s), 2);
  ASSERT_EQ(tables.size(), 9u) << "one item per table of a known type";
  EXPECT_EQ(tables.front(), "2 2000 0 T0");
  EXPECT_EQ(tables.back(), "2 2008 0 T8");
}

TEST(PrintList, ProtectionDecidesWhichLadderPrints) {
  // In the new layout a program lock withholds both ladders, and a main or sub lock only its own.
  // In the earlier layout a program lock also withholds both, unless the mark is 0xA5, which lets
  // the main ladder print but not the sub one; 0xA4 does nothing.
  const struct {
    bool newLayout, program, main, sub;
    uint8_t mark;
    bool printsMain, printsSub;
  } cases[] = {
      {true, false, false, false, 0, true, true},      {true, true, false, false, 0, false, false},
      {true, false, true, false, 0, false, true},      {true, false, false, true, 0, true, false},
      {true, true, false, false, 0xA5, false, false},  // the mark is an earlier image's only
      {false, false, true, true, 0, true, true},       // earlier images have no unit passwords
      {false, true, false, false, 0, false, false},    {false, true, false, false, 0xA5, true, false},
      {false, true, false, false, 0xA4, false, false},
  };
  for (const auto& c : cases) {
    ProgramLocks locks;
    locks.newLayout = c.newLayout;
    locks.program = c.program;
    locks.main = c.main;
    locks.sub = c.sub;
    locks.mainPrintMark = c.mark;
    // Both start as false, so a true result can only come from PrintableLadder.
    bool main = false, sub = false;
    PrintableLadder(locks, main, sub);
    // The mark is cast to int because a uint8_t would be streamed as a character. The earlier
    // layout with a program lock and mark 0xA5 (165) shows as 0100165.
    EXPECT_EQ(main, c.printsMain) << c.newLayout << c.program << c.main << c.sub << int(c.mark);
    EXPECT_EQ(sub, c.printsSub) << c.newLayout << c.program << c.main << c.sub << int(c.mark);
  }
}

}  // namespace
