// The texts of a status page's cells, the polled references and the
// commands an item takes, over a real PLC object whose element table is
// filled as the monitoring fills it.
#include "monitor/core/StatusCells.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "model/OperandHelpers.h"
#include "model/TTvPLC.h"
#include "monitor/core/TTvStatusPage.h"
#include "platform/Gbk.h"
#include "tvutil/OperandRef.h"

namespace {

// Each test gets its own PLC object and empty page. Tests write element values straight into the
// PLC's table through Cell, lay items on the page through Place, then compare the texts produced
// from the two.
class StatusCells : public testing::Test {
 protected:
  void SetUp() override {
    plc = std::make_unique<TTvPLC>();
    ModelHost host;
    host.link = plc.get();  // the PLC object is its own link, as in the program
    plc->SetHost(host);
    plc->ResetProgramState(16, 0x400);
  }
  // Connected to a controller of that CPU type code.
  void Connect(uint16_t cpuType) {
    plc->SetConnected(true);
    plc->SetCPUType(cpuType);
  }
  // Goes from the text to type and number and from there to a table index, so a test can name a
  // cell as the page does. For a timer or counter this is the value cell; the contact has an index
  // of its own. ASSERT needs a void function, so a bad reference is only reported here and the
  // function runs on.
  uint16_t& Cell(const char* ref) {
    unsigned char type = 0;
    uint32_t number = 0;
    uint16_t addr = 0;
    EXPECT_TRUE(StrToType(ref, type, number)) << ref;
    EXPECT_TRUE(TypeToElementAddr(addr, type, number)) << ref;
    return plc->ElementStatusTable.at(addr);
  }
  // Fills the reference columns 0, 3, 6 and 9 from row 1 down, four items to a row. With five
  // items on the page the next goes to column 3 * (5 % 4) = 3, row 1 + 5 / 4 = 2. The place
  // follows from Count, so each call finds a free cell.
  TTvStatusItem* Place(const char* ref, int format = 0) {
    TTvStatusItem* item = page.AddItem(ref, 3 * (page.Count() % 4), 1 + page.Count() / 4);
    EXPECT_NE(item, nullptr) << ref;
    if (item) item->Format = uint8_t(format);
    return item;
  }

  std::unique_ptr<TTvPLC> plc;
  TTvStatusPage page;
};

// One row gives the cells to set and the two texts expected from them. In the X and M rows 0x0001
// is the ON state and 0x0010 the disabled mark, so 0x0011 reads as disabled and ON. For a DD the
// high word is the second cell: 0x3FC0 over 0x0000 is the float 1.5, and 0x0001 over 0x0000 is
// 65536.
struct CellCase {
  const char* name;
  const char* ref;
  int format;
  uint16_t low, high;  // the element's cell and the next one
  const char* state;
  const char* value;
};

// clang-format off
const CellCase kCells[] = {
  {"X enabled, OFF",        "X3",    0, 0x0000, 0,      "致能",         "OFF"},
  {"X enabled, ON",         "X3",    0, 0x0001, 0,      "致能",         "ON"},
  {"X disabled, ON",        "X3",    0, 0x0011, 0,      "抑能",         "ON"},
  {"M disabled, OFF",       "M1399", 0, 0x0010, 0,      "抑能",         "OFF"},
  {"R decimal",             "R100",  0, 0xFFFE, 0,      "十进制",       "-2"},
  {"R binary",              "R100",  1, 0x0005, 0,      "二进制",       "0000000000000101B"},
  {"R hexadecimal",         "R100",  2, 0x00AB, 0,      "十六进制",     "00ABH"},
  {"R text",                "R100",  3, 0x4142, 0,      "字符串",       "'AB'"},
  {"R unsigned",            "R100",  4, 0xFFFE, 0,      "十进制(正数)", "65534"},
  {"R as a float is empty", "R100",  5, 0x1234, 0,      "浮点数",       ""},
  {"DD float",              "DD10",  5, 0x0000, 0x3FC0, "浮点数",       "1.5"},
  {"DD float, 8 digits",    "DD10",  5, 0x0FDB, 0x4049, "浮点数",       "3.1415927"},
  {"DD decimal",            "DD10",  0, 0x0000, 0x0001, "十进制",       "65536"},
};
// clang-format on

TEST_F(StatusCells, StateAndValueByKindAndFormat) {
  for (const CellCase& c : kCells) {
    SCOPED_TRACE(c.name);
    TTvStatusPage one;
    TTvStatusItem* item = one.AddItem(c.ref, 0, 1);
    ASSERT_NE(item, nullptr);
    item->Format = uint8_t(c.format);
    // The next element's cell directly follows, which is why one pointer serves both words of a
    // pair such as DD10.
    uint16_t* cells = &Cell(c.ref);
    cells[0] = c.low;
    cells[1] = c.high;
    // The cell text is GBK while the table above is written in UTF-8, hence the conversion before
    // comparing.
    EXPECT_EQ(GbkToUtf8(StateCellText(*item, *plc)), c.state);
    EXPECT_EQ(ValueCellText(*item, *plc), c.value);
    // The rows share one PLC object, so both cells go back to zero and nothing carries over into a
    // later row.
    cells[0] = cells[1] = 0;
  }
}

TEST_F(StatusCells, TimerAndCounterStatesFollowTheirContacts) {
  TTvStatusItem* t = Place("T5");
  TTvStatusItem* c = Place("C7");
  TTvStatusItem* c32 = Place("C210");
  // The values are nonzero while the contacts are still zero, so the OFF expected below shows that
  // the state does not come from the value.
  Cell("T5") = 1234;  // the value cell
  Cell("C210") = 7;
  for (TTvStatusItem* item : {t, c, c32}) EXPECT_EQ(StateCellText(*item, *plc), "OFF") << item->RefText;
  plc->ElementStatusTable[512 + 5] = 1;  // timer contacts from 512, counters from 768
  plc->ElementStatusTable[768 + 7] = 1;
  // C210 has its contact in the same run as C7, at 768 + 210 = 978, although its item type
  // differs.
  plc->ElementStatusTable[768 + 210] = 1;
  for (TTvStatusItem* item : {t, c, c32}) EXPECT_EQ(StateCellText(*item, *plc), "ON") << item->RefText;
  EXPECT_EQ(ValueCellText(*t, *plc), "1234");
  EXPECT_EQ(ValueCellText(*c32, *plc), "7");
}

TEST_F(StatusCells, ValueTextIsSignedDecimalWhateverTheFormat) {
  TTvStatusItem* r = Place("R7", 2);
  TTvStatusItem* y = Place("Y1");
  // 0xFFFF is -1 as a signed word. TakeValueText stores that in the item even though format 2
  // makes the value cell show FFFFH.
  Cell("R7") = 0xFFFF;
  Cell("Y1") = 1;
  TakeValueText(*r, *plc);
  TakeValueText(*y, *plc);
  EXPECT_EQ(r->ValueText, "-1");
  EXPECT_EQ(y->ValueText, "ON");
  EXPECT_EQ(ValueCellText(*r, *plc), "FFFFH");
}

TEST_F(StatusCells, CommentViewLooksUpTheFirstRegisterOfAPair) {
  ASSERT_TRUE(plc->SetDocText("D10", "Speed", false));
  ASSERT_TRUE(plc->SetDocText("R4", "Level", false));
  ASSERT_TRUE(plc->SetDocText("X0", "Start", false));
  struct Case {
    const char* ref;
    const char* shown;
  };
  // DD10 finds the comment stored for D10 and DR4 the one for R4. A reference without a comment,
  // such as DD12 or X1, is shown in brackets.
  const Case kCases[] = {{"DD10", "Speed"}, {"DD12", "[DD12]"}, {"DR4", "Level"},
                         {"D10", "Speed"},  {"X0", "Start"},    {"X1", "[X1]"}};
  for (const Case& c : kCases) {
    TTvStatusItem* item = Place(c.ref);
    EXPECT_EQ(ReferenceCellText(*item, true, *plc), c.shown) << c.ref;
    EXPECT_EQ(ReferenceCellText(*item, false, *plc), c.ref);
  }
}

TEST_F(StatusCells, PolledReferencesAreSortedAddressableAndUnique) {
  // R5 and X0 stand on the page twice, which the page allows, but each may be polled only once.
  for (const char* ref : {"R5", "X0", "D3", "R5", "M2", "DD10", "X0"}) Place(ref);
  TStringList refs;
  Connect(0x2FF);  // below 768 the protocol has no D registers
  AddPolledRefs(page, *plc, refs);
  std::vector<AnsiString> got;
  for (int i = 0; i < refs.Count(); ++i) got.push_back(refs[i]);
  EXPECT_EQ(got, (std::vector<AnsiString>{"M2", "R5", "X0"}));

  // From this type on D3 and DD10 are addressable as well, so they join the three references
  // already in the list.
  Connect(0x400);
  AddPolledRefs(page, *plc, refs);  // into the same list: each text once
  got.clear();
  for (int i = 0; i < refs.Count(); ++i) got.push_back(refs[i]);
  // The order is that of the texts, not of types or numbers: D3 comes before DD10 because '3'
  // sorts before 'D'.
  EXPECT_EQ(got, (std::vector<AnsiString>{"D3", "DD10", "M2", "R5", "X0"}));
}

TEST_F(StatusCells, FormatLettersChangeRegisterItemsOnly) {
  struct Case {
    unsigned char type;
    int b, d, h, u;
  };
  // The numbers are the item formats used in kCells: 1 binary, 0 decimal, 2 hexadecimal, 4
  // unsigned. -1 means the letter changes nothing for that type.
  const Case kCases[] = {
      {otR, 1, 0, 2, 4},      {otD, 1, 0, 2, 4},      {otWX, 1, 0, 2, 4},      {otDWS, 1, 0, 2, 4},
      {otDD, 1, 0, 2, 4},     {otF, 1, 0, 2, 4},      {otX, -1, -1, -1, -1},   {otM2, -1, -1, -1, -1},
      {otTV, -1, -1, -1, -1}, {otCV, -1, -1, -1, -1}, {otC32, -1, -1, -1, -1},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(int(c.type));
    EXPECT_EQ(FormatOfLetter(c.type, 'b'), c.b);
    EXPECT_EQ(FormatOfLetter(c.type, 'd'), c.d);
    EXPECT_EQ(FormatOfLetter(c.type, 'h'), c.h);
    EXPECT_EQ(FormatOfLetter(c.type, 'u'), c.u);
    EXPECT_EQ(FormatOfLetter(c.type, 'D'), -1);  // upper case is a command, not a format
  }
}

TEST_F(StatusCells, PopupChoicesByKind) {
  // Forcing is offered for X, S and M, and only while connected; the format choices do not depend
  // on the connection. The float format is limited to the register pairs DR, DD and DF. C210 gets
  // format choices here although the format letters give -1 for its type.
  struct Case {
    const char* ref;  // nullptr: no item
    bool connected;
    bool force, formats, floatFormat;
  };
  // clang-format off
  const Case kCases[] = {
    {"X0",   true,  true,  false, false},
    {"S9",   true,  true,  false, false},
    {"M0",   false, false, false, false},  // forcing needs a controller
    {"T3",   true,  false, false, false},
    {"C3",   true,  false, false, false},
    {"C210", true,  false, true,  false},
    {"R0",   true,  false, true,  false},
    {"WY8",  true,  false, true,  false},
    {"DR0",  false, false, true,  true},
    {"DD0",  false, false, true,  true},
    {"DF0",  false, false, true,  true},
    {nullptr, true, false, false, false},
  };
  // clang-format on
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.ref ? c.ref : "none");
    const PopupChoice p = PopupChoiceFor(c.ref ? Place(c.ref) : nullptr, c.connected);
    EXPECT_EQ(p.Force, c.force);
    EXPECT_EQ(p.Formats, c.formats);
    EXPECT_EQ(p.FloatFormat, c.floatFormat);
  }
}

}  // namespace
