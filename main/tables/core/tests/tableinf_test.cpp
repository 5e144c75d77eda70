/*
 * Checks what a single table reports about itself: the caption and panels it pushes into a view,
 * its print title, the word count of its record, and the register found at an offset from a start.
 * Add puts a table into a list without dialogs and fills its record with zero words. The tests
 * then set fields directly and convert the resulting GBK text to UTF-8 before comparing it.
 */
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "platform/Gbk.h"
#include "tables/core/TTableInf.h"
#include "tables/core/TTableInfs.h"
#include "tables/core/TableUI.h"

namespace {

// The caption and panels as an editor would show them, in UTF-8.
class ShownCaption : public TTableCaptionView {
 public:
  // A start value that no table produces, so a test can tell "never set" from "set to empty".
  std::string caption = "(untouched)";
  std::map<int, std::string> panels;
  void SetCaption(const AnsiString& text) override { caption = GbkToUtf8(text); }
  void SetPanelText(int panel, const AnsiString& text) override { panels[panel] = GbkToUtf8(text); }
};

TTableInf* Add(TTableInfs& list, uint32_t type, const char* name, const char* ref, int words) {
  TTableInf* t = list.NewTable(tfNoDialog, type, name, ref);
  // A negative count leaves Data as NewTable made it, while 0 still writes a byte count of zero.
  if (words >= 0) StoreRecordWords(t->Data, std::vector<uint16_t>(size_t(words), 0));
  return t;
}

TEST(TableInf, CaptionNamesKindAndTable) {
  TTableInfs list;
  ShownCaption hs;
  TTableInf* link = Add(list, ttHSLinkTable, "X1", "R100", 0);
  // The record holds no words here, so the length and the end register in the panels come from
  // DataLen: 100 + 10 - 1 = 109.
  link->DataLen = 10;
  link->ShowCaption(hs);
  EXPECT_EQ(hs.caption, "高速联机表格 - [X1]");
  EXPECT_EQ(hs.panels[0], "设定: 动态配置[3740]字组");
  EXPECT_EQ(hs.panels[1], "资料长度: 10 字组");
  EXPECT_EQ(hs.panels[2], "配置位置: R100-R109");
  EXPECT_EQ(hs.panels.count(3), 0u);  // only text tables show the caret

  ShownCaption servo;
  TTableInf* nameless = list.NewTable(tfTemporary, ttMotionP, "", "D10");
  nameless->SetFixedSize(24);
  nameless->ShowCaption(servo);
  EXPECT_EQ(servo.caption, "伺服参数表格");
  EXPECT_EQ(servo.panels[0], "设定: 24 字组");
  EXPECT_EQ(servo.panels[2], "");
  list.DeleteTable(nameless);

  ShownCaption unknown;
  // Two kind bits at once match no single kind, so the caption is left alone while the three
  // general panels are still written.
  link->Type = ttLinkTable | ttHSLinkTable;
  link->ShowCaption(unknown);
  EXPECT_EQ(unknown.caption, "(untouched)");
  EXPECT_EQ(unknown.panels.size(), 3u);
}

TEST(TableInf, TextTablesShowTheCaretByteOfItsRegister) {
  TTableInfs list;
  TTableInf* text = Add(list, ttASCII, "Msg", "R1000", 0);
  text->CaretChar = 'A';
  struct Case {
    uint16_t pos;
    const char* panel;
  };
  // CaretPos counts bytes: 5 / 2 = 2 gives R1002, and the odd remainder picks the high byte.
  for (const Case& c : {Case{5, "光标位置: R1002[H]:41H-00H"}, Case{4, "光标位置: R1002[L]:41H-00H"},
                        Case{0, "光标位置: R1000[L]:41H-00H"}}) {
    ShownCaption shown;
    text->CaretPos = c.pos;
    text->ShowCaption(shown);
    EXPECT_EQ(shown.panels[3], c.panel);
  }
}

TEST(TableInf, PrintTitleWithAndWithoutAddresses) {
  TTableInfs list;
  TTableInf* dyn = Add(list, ttUReg, "Regs", "D4070", 12);
  EXPECT_EQ(GbkToUtf8(dyn->GetTitle(false)), "缓存器表格 - [Regs]");
  // The end register of a D table printed as the system names it (D4081 is P1).
  EXPECT_EQ(GbkToUtf8(dyn->GetTitle(true)),
            "缓存器表格 - [Regs]  起始位置:D4070  终止位置:P1     配置长度:动态配置");

  // Address fields are padded to 7 characters and the length to 8, so a missing end register
  // leaves blanks and the columns stay in place.
  TTableInf* empty = Add(list, ttMotionC, "Cmd", "R10", 0);
  empty->SetFixedSize(30);
  EXPECT_EQ(GbkToUtf8(empty->GetTitle(true)),
            "伺服命令表格 - [Cmd]  起始位置:R10    终止位置:       配置长度:30      ");

  TTableInf* unknown = Add(list, 0x40000000, "U", "R0", -1);
  EXPECT_EQ(GbkToUtf8(unknown->GetTitle(false)), " - [U]");
}

TEST(TableInf, RecordWordsAreLowByteFirstBehindTheirByteCount) {
  TMemoryStream record;
  StoreRecordWords(record, {0x1234, 0xABCD});
  const std::vector<uint8_t> bytes(record.Memory(), record.Memory() + record.GetSize());
  EXPECT_EQ(bytes, (std::vector<uint8_t>{4, 0, 0, 0, 0x34, 0x12, 0xCD, 0xAB}));
  EXPECT_EQ(RecordWords(record), (std::vector<uint16_t>{0x1234, 0xABCD}));

  TTableInf t(nullptr);
  EXPECT_EQ(t.WordCount(), 0);  // an empty stream
  t.Data.WriteBuffer(bytes.data(), 3);
  EXPECT_EQ(t.WordCount(), 0);  // shorter than a byte count
  EXPECT_TRUE(RecordWords(t.Data).empty());
  // The count announces 4 bytes but only 3 have arrived; the half word is not counted.
  t.Data.WriteBuffer(bytes.data() + 3, 4);
  EXPECT_EQ(t.WordCount(), 1);  // (7 - 4) / 2
}

TEST(TableInf, ReferenceAtAnOffset) {
  EXPECT_EQ(TableRefAt("R100", 9), "R109");
  EXPECT_EQ(TableRefAt("R4160", 4), "V");
  EXPECT_EQ(TableRefAt("D10", 0), "D10");
  EXPECT_EQ(TableRefAt("R0", -1), "");
  EXPECT_EQ(TableRefAt("nope", 1), "");
  TTableInf t(nullptr);  // no owner: no ROR area
  t.SetRef("R5000");
  // The room runs up to R8071: 8072 - 5000 = 3072.
  EXPECT_EQ(t.MaxSize, 3072);
}

}  // namespace
