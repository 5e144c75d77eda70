// Element states as texts, the monitored reference lists and the network marks.
#include <gtest/gtest.h>

#include "model/OperandHelpers.h"
#include "platform/Gbk.h"
#include "platform/StringTable.h"
#include "support/ModelFixture.h"
#include "tvutil/HexText.h"
#include "tvutil/OperandRef.h"

namespace {

using model_test::ModelFixture;

class ValuesTest : public ModelFixture {
 protected:
  // Gives the status table cell by reference, found through the model's own address mapping, so
  // tests can both plant and read values without repeating the table's layout.
  uint16_t& Cell(unsigned char type, uint32_t number) {
    uint16_t addr = 0;
    EXPECT_TRUE(TypeToElementAddr(addr, type, number));
    return plc->ElementStatusTable[addr];
  }
  // A text of "untouched" in a failure means the call reported success without writing anything;
  // "false" stands for a refused reference or format.
  AnsiString Status(unsigned char type, uint32_t number, int format = 0) {
    AnsiString text = "untouched";
    if (!plc->GetRefStatusText(text, type, number, format)) return "false";
    return text;
  }
  AnsiString Value(unsigned char type, uint32_t number, int format = 0) {
    AnsiString text = "untouched";
    if (!plc->GetRefValueText(text, type, number, format)) return "false";
    return text;
  }
};

TEST_F(ValuesTest, StatusColumn) {
  Cell(otX, 3) = 0x10;
  Cell(otTC, 5) = 1;
  Cell(otCC, 210) = 1;
  EXPECT_EQ(Status(otX, 3), Utf8ToGbk("抑能"));
  EXPECT_EQ(Status(otM2, 1950), Utf8ToGbk("致能"));
  // The cell set above belongs to the contact T5, yet the status is asked for the timer value.
  // Counter C210 is checked the same way, through its contact cell.
  EXPECT_EQ(Status(otTV, 5), Utf8ToGbk("ON")) << "a timer value shows its contact";
  EXPECT_EQ(Status(otTC, 6), Utf8ToGbk("OFF"));
  EXPECT_EQ(Status(otC32, 210), Utf8ToGbk("ON"));
  // A register's status is the name of its display format. The ids stand in the order of formats 0
  // to 5, so 6 and -1 below are the nearest numbers outside the range.
  const int names[] = {4037, 4038, 4039, 4040, 4060, 4065};
  for (int format = 0; format < 6; ++format) EXPECT_EQ(Status(otDR, 5000, format), LoadStr(names[format]));
  EXPECT_EQ(Status(otD, 5, 6), "false") << "no such format: nothing written";
  EXPECT_EQ(Status(otD, 5, -1), "false");
  EXPECT_EQ(Status(otConst, 5), "false");
  EXPECT_EQ(Status(otTW, 8), "false");
}

TEST_F(ValuesTest, ValuesOfBitsWordsAndGroups) {
  Cell(otY, 7) = 1;
  Cell(otTV, 4) = 1234;
  Cell(otCV, 9) = 0xFFFF;
  Cell(otR, 100) = 42;
  // A group read from X8 takes X8 as bit 0, so X8 and X10 set bits 0 and 2, which is 0x0005.
  Cell(otX, 8) = 1;
  Cell(otX, 10) = 1;
  EXPECT_EQ(Value(otY, 7), "ON");
  EXPECT_EQ(Value(otY, 6), "OFF");
  EXPECT_EQ(Value(otTC, 4), "1234") << "a timer contact shows its value";
  EXPECT_EQ(Value(otCC, 9, 4), "65535");
  EXPECT_EQ(Value(otR, 100), "42");
  char want[64] = {};
  WordToFmtStr(want, 0x0005, 2);
  EXPECT_EQ(Value(otWX, 8, 2), want) << "16 inputs from X8 packed";
  // A 32-bit counter: low word first.
  Cell(otC32, 201) = 0x0001;
  // A 32-bit counter fills two neighbouring cells. For C201 the high word lies at 15296 + 402 + 1
  // = 15699, and the pair reads 0x00020001.
  plc->ElementStatusTable[15296 + 2 * 201 + 1] = 0x0002;
  EXPECT_EQ(Value(otC32, 201), Value(otCC, 201)) << "a counter contact from C200 shows its 32-bit value";
  DWordToFmtStr(want, 0x00020001, 0);
  EXPECT_EQ(Value(otC32, 201), want);
  EXPECT_EQ(Value(otConst, 1), "false");
  EXPECT_EQ(Value(otTW, 0), "false");
}

TEST_F(ValuesTest, ReadOnlyRegistersComeFromTheImageAsFarAsItHoldsThem) {
  NewProject(0x400);
  TPLCMem& m = *plc->ProjectMem;
  const uint16_t head = m.GetRORHead();
  // The head is a byte address, so the word of R5001 lies two bytes further on.
  m.SetWord(head, 0x1111);
  m.SetWord(head + 2, 0x2222);
  Cell(otDR, 5000) = 0xAAAA;
  plc->ElementStatusTable[4096 + 5001] = 0xBBBB;
  char want[64] = {};
  // Each half of a double register picks its source by itself. With one allocated register only
  // R5000 lies in the image, so R5001 still comes from its status cell 4096 + 5001. Sizes 2 and 0
  // then move both halves to one side.
  m.SetRORSize(1);
  DWordToFmtStr(want, 0xBBBB1111, 2);
  EXPECT_EQ(Value(otDR, 5000, 2), want) << "low word from the image, high word from the status table";
  m.SetRORSize(2);
  DWordToFmtStr(want, 0x22221111, 2);
  EXPECT_EQ(Value(otDR, 5000, 2), want);
  m.SetRORSize(0);
  DWordToFmtStr(want, 0xBBBBAAAA, 2);
  EXPECT_EQ(Value(otDR, 5000, 2), want);
}

TEST_F(ValuesTest, MonitoredListsAreMerged) {
  TStringList page, editor;
  page.Add("X0");
  page.Add("R100");
  editor.Add("M5");
  EXPECT_TRUE(plc->AddMonitorList(&page));
  EXPECT_FALSE(plc->AddMonitorList(&page)) << "one registration";
  EXPECT_TRUE(plc->AddMonitorList(&editor));
  ASSERT_EQ(plc->MonitorRefs.Count(), 3);
  EXPECT_EQ(plc->MonitorRefs[2], "M5");
  // Only two restarts are expected for three calls, because the refused second registration of the
  // page must not disturb monitoring.
  EXPECT_EQ(host.linkCalls, (std::vector<std::string>{"monitor", "monitor"})) << "monitoring starts over";
  EXPECT_TRUE(plc->RemoveMonitorList(&page));
  // Removal goes by the list object and takes out just the references it contributed, leaving the
  // editor's.
  ASSERT_EQ(plc->MonitorRefs.Count(), 1);
  EXPECT_EQ(plc->MonitorRefs[0], "M5");
  EXPECT_FALSE(plc->RemoveMonitorList(&page));
}

TEST_F(ValuesTest, NetworksAreFoundByTheirMarks) {
  // The networks in the second brace group go to the subprogram, so the two searches must tell
  // sections apart as well as positions.
  BuildProject(0x400, {{0x4000, 0xC100}, {0x4001, 0xC101}}, {{0x4002, 0xC102}});
  Sub(0)->Nets[0]->FindMark = 7;
  Main(0)->Nets[1]->CheckMark = 3;
  TTvSection* section = nullptr;
  int index = -1;
  ASSERT_TRUE(plc->FindNetByFindMark(7, section, index));
  EXPECT_EQ(section, Sub(0));
  EXPECT_EQ(index, 0);
  ASSERT_TRUE(plc->FindNetByCheckMark(3, section, index));
  EXPECT_EQ(section, Main(0));
  EXPECT_EQ(index, 1);
  plc->ClearFindMarks();
  plc->ClearCheckMarks();
  // 0 is tried along with the old marks because a cleared mark is -1, and a search for 0 must not
  // match it.
  for (int16_t mark : {0, 3, 7}) {
    EXPECT_FALSE(plc->FindNetByFindMark(mark, section, index)) << mark;
    EXPECT_FALSE(plc->FindNetByCheckMark(mark, section, index)) << mark;
  }
  EXPECT_TRUE(plc->FindNetByFindMark(-1, section, index)) << "cleared marks are -1";
}

TEST_F(ValuesTest, StoredValueTextsFillTheirCells) {
  // The expected cells show how a value is split, low word first. 70000 is 0x11170, so the low
  // cell gets 0x1170 and the high one 1. As a float 1.5 is 0x3FC00000, which leaves the low cell 0
  // and puts 0x3FC0 in the high one.
  struct Case {
    const char* ref;
    const char* text;
    int format;
    bool ok;
    uint16_t low, high;  // the element's cell and the next one
  };
  // clang-format off
  const Case kCases[] = {
    {"M1999",  "ON",     0, true,  1,      0},
    {"M1999",  "OFF",    0, true,  0,      0},
    {"Y3",     "1",      0, true,  0,      0},  // a bit takes only "ON"
    {"R100",   "1234",   0, true,  1234,   0},
    {"R100",   "-2",     0, true,  0xFFFE, 0},
    {"D10",    "FFH",    2, true,  0x00FF, 0},
    {"DR200",  "70000",  0, true,  0x1170, 0x0001},
    {"DD20",   "1.5",    5, true,  0x0000, 0x3FC0},
    {"DD20",   "2",      5, true,  0x0000, 0x4000},  // an integer as a float
    {"DD20",   "1.5",    0, false, 0,      0},       // a float outside format 5
    {"R100",   "abc",    0, false, 0,      0},
    {"Q0",     "1",      0, false, 0,      0},       // no reference
    {"T3",     "5",      0, true,  5,      0},       // a contact keeps the number
  };
  // clang-format on
  for (const Case& c : kCases) {
    // Every row starts from an empty table, so a rejected text must leave both cells at 0 and a
    // 16-bit value must not spill into the next cell.
    std::fill(plc->ElementStatusTable.begin(), plc->ElementStatusTable.end(), 0);
    EXPECT_EQ(plc->SetValueFromText(c.ref, c.text, c.format), c.ok) << c.ref << " " << c.text;
    unsigned char type;
    uint32_t number;
    uint16_t addr;
    // A reference that can't be resolved, such as Q0, has no cell to look at, so only the return
    // value is checked for it.
    if (!StrToType(c.ref, type, number) || !TypeToElementAddr(addr, type, number)) continue;
    EXPECT_EQ(plc->ElementStatusTable[addr], c.low) << c.ref << " " << c.text;
    EXPECT_EQ(plc->ElementStatusTable[addr + 1u], c.high) << c.ref << " " << c.text;
  }
}

TEST_F(ValuesTest, StoredBlocksStayInsideTheTable) {
  const uint8_t data[] = {0x34, 0x12, 0x78, 0x56, 0x9A};
  // Five bytes fill R10 and R11 and the low byte of R12. The high byte of R12 is given no data, so
  // the check below masks it off.
  ASSERT_TRUE(plc->SetValueBlock("R10", data, 5));
  EXPECT_EQ(Cell(otR, 10), 0x1234) << "low byte first";
  EXPECT_EQ(Cell(otR, 11), 0x5678);
  EXPECT_EQ(Cell(otR, 12) & 0xFF, 0x9A);
  EXPECT_TRUE(plc->SetValueBlock("F8191", data, 2)) << "the table's last cell";
  EXPECT_EQ(Cell(otF, 8191), 0x1234);
  // F8191 has room for one word; the second word of these four bytes would land behind the table,
  // so the block is refused.
  EXPECT_FALSE(plc->SetValueBlock("F8191", data, 4)) << "past the table";
  EXPECT_FALSE(plc->SetValueBlock("R10", data, -1));
  EXPECT_FALSE(plc->SetValueBlock("R99999", data, 2));
}

TEST_F(ValuesTest, ReadOnlyRegistersBeyondTheAllocatedSize) {
  NewProject(0x400);
  TPLCMem& m = *plc->ProjectMem;
  m.SetRORSize(10);
  m.UpdateChecksums(false);
  const uint32_t head = m.GetRORHead();
  // R5000 lies within the ten allocated registers, so its data must not be reported.
  m.Image[head] = 0x22, m.Image[head + 1] = 0x11;  // R5000
  EXPECT_FALSE(plc->RORHasDataBeyondSize());
  // Blank registers hold 0xFF, so a zero byte counts as data. R8071 is word 3071 of the area (5000
  // + 3071), at byte offset 6142. The zero planted at offset 6144 must survive the clearing, which
  // shows where it stops.
  m.Image[head + 2 * 3071] = 0;  // R8071, the area's last word
  m.Image[head + 2 * 3072] = 0;  // the first byte after the area
  EXPECT_TRUE(plc->RORHasDataBeyondSize());
  plc->ClearUnusedROR();
  EXPECT_FALSE(plc->RORHasDataBeyondSize());
  EXPECT_EQ(m.Image[head + 2 * 3071], 0xFF);
  EXPECT_EQ(m.Image[head], 0x22) << "the allocated words stay";
  EXPECT_EQ(m.Image[head + 2 * 3072], 0) << "nothing past the area is touched";

  // The 0x500 family is not asked about, and the old layout has no such area.
  NewProject(0x500);
  plc->ProjectMem->Image[plc->ProjectMem->GetRORHead() + 600] = 0;
  EXPECT_FALSE(plc->RORHasDataBeyondSize());
  NewProject(0x3F0);
  EXPECT_FALSE(plc->RORHasDataBeyondSize());
}

}  // namespace
