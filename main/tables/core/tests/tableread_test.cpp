/*
 * Checks how a table's content is fetched from registers: how many words each kind takes, when a
 * read is refused, and what the table holds afterwards. Registers plays the PLC with one array for
 * R and one for D and logs the requests that ReadTableWords makes through the reader interface.
 * The rows of kReads cover the length rules kind by kind. The later tests cover request sizes,
 * adjusted fixed sizes, the read-only area and failing reads.
 */
#include "tables/core/TableRead.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tables/core/TTableInfs.h"
#include "tvutil/OperandRef.h"

namespace {

using Words = std::vector<uint16_t>;

// The PLC's R and D registers, read as the link or the image's ROR values
// would deliver them.
class Registers : public TTableWordReader {
 public:
  Words r = Words(8072, 0), d = Words(4096, 0);
  bool fail = false;
  std::vector<std::string> reads;

  bool ReadWords(const AnsiString& ref, int count, uint16_t* words) override {
    // Logged before anything can fail, so refused requests appear in the log too.
    reads.push_back(ref + "/" + std::to_string(count));
    unsigned char type = 0;
    uint32_t n = 0;
    if (fail || !StrToType(ref.c_str(), type, n)) return false;
    const Words& area = IsRType(type) ? r : d;
    if (!IsRType(type) && type != otD) return false;
    // at() throws past the end of the area, so a read that runs too far fails the test instead of
    // returning made-up words.
    for (int i = 0; i < count; ++i) words[i] = area.at(n + size_t(i));
    return true;
  }
};

// The first character goes into the low byte: Chars('A', 'B') is 0x4241.
uint16_t Chars(char low, char high) { return uint16_t(uint8_t(low) | uint8_t(high) << 8); }

// Serves twice: it is the content stored before each read, and as an expected result it means that
// the read must be refused.
const Words kUnchanged = {0xDEAD};

// Several kinds carry their length in their first words. A link table with 0x0302 has low byte 2
// and takes 2 x 7 + 1 = 15 words; a Modbus table with 0x0101 in its second word takes 1 x 7 + 3 =
// 10; a general one with 2 in its third word takes 2 + 3 = 5.
struct ReadCase {
  const char* name;
  uint32_t type;
  const char* ref;
  // 0 means no fixed size. Servo parameters take 24 words whatever stands here, and a register
  // table is cut to its room: from R3830, 100 becomes 3840 - 3830 = 10.
  uint16_t fixedSize;
  // A length that exceeds the room refuses the read. A link table at D4090 needs 8 words and has
  // 6, and 511 + 3 = 514 words do not fit between R3400 and R3839.
  Words registers;  // from the start register on
  Words stored;     // kUnchanged: Data keeps what it held
};

// clang-format off
const ReadCase kReads[] = {
  {"text ends at an empty word",  ttASCII, "R100", 0, {Chars('A', 'B'), 0x0000, Chars('C', 'D')},
                                  {Chars('A', 'B')}},
  {"text ends after END",         ttASCII, "R100", 0, {Chars('A', 'B'), Chars('E', 'N'), Chars('D', '?'), Chars('X', 'Y')},
                                  {Chars('A', 'B'), Chars('E', 'N'), Chars('D', '?')}},
  {"END across a word",           ttASCII, "R100", 0, {Chars('A', 'B'), Chars('C', 'E'), Chars('N', 'D'), Chars('X', 'Y')},
                                  {Chars('A', 'B'), Chars('C', 'E'), Chars('N', 'D')}},
  {"text ends with a last char",  ttASCII, "R100", 0, {Chars('A', 'B'), Chars('C', '\0'), Chars('X', 'Y')},
                                  {Chars('A', 'B'), Chars('C', '\0')}},
  {"text ends at 0xFFFF",         ttASCII, "R100", 0, {0xFFFF, Chars('A', 'B')}, {}},
  {"text fills its room",         ttASCII, "R3836", 0, {Chars('A', 'B'), Chars('C', 'D'), Chars('E', 'F'), Chars('G', 'H')},
                                  {Chars('A', 'B'), Chars('C', 'D'), Chars('E', 'F'), Chars('G', 'H')}},
  {"servo parameters: 24",        ttMotionP, "R0", 0, Words(30, 7), Words(24, 7)},
  {"servo parameters, fixed 10",  ttMotionP, "R0", 10, Words(30, 7), Words(24, 7)},
  {"servo parameters, no room",   ttMotionP, "R3820", 0, Words(20, 7), kUnchanged},
  {"link: low byte x 7 + 1",      ttLinkTable, "D0", 0, {0x0302, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16},
                                  {0x0302, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14}},
  {"link without room",           ttHSLinkTable, "D4090", 0, {0x0001}, kUnchanged},
  {"servo commands, 2",           ttMotionC, "R10", 0, {0xA55A, 0x0102}, Words{0xA55A, 0x0102, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
  {"servo commands, 0",           ttMotionC, "R10", 0, {0xA55A, 0x0000}, kUnchanged},
  {"servo commands, 251",         ttMotionC, "R10", 0, {0xA55A, 0x00FB}, kUnchanged},
  {"servo commands, wrong mark",  ttMotionC, "R10", 0, {0xA55C, 0x0001}, kUnchanged},
  {"multi-axis, 1",               ttMotionM, "R10", 0, {0xA55C, 0x0001}, Words{0xA55C, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
  {"multi-axis, servo mark",      ttMotionM, "R10", 0, {0xA55A, 0x0001}, kUnchanged},
  {"general: count + 3",          ttULink, "R0", 0, {0x0701, 0x1234, 2, 0x41, 0x42, 9}, {0x0701, 0x1234, 2, 0x41, 0x42}},
  {"general: mode 2",             ttULink, "R0", 0, {0x0002, 0, 2}, kUnchanged},
  {"general: 512 bytes",          ttULink, "R0", 0, {0x0000, 0, 512}, kUnchanged},
  {"general: 511 bytes, no room", ttULink, "R3400", 0, {0x0000, 0, 511}, kUnchanged},
  {"Modbus: low byte x 7 + 3",    ttMBus, "R0", 0, {0x0150, 0x0101, 0, 1, 2, 3, 4, 5, 6, 7, 8},
                                  {0x0150, 0x0101, 0, 1, 2, 3, 4, 5, 6, 7}},
  {"Modbus: no mark",             ttMBus, "R0", 0, {0x0051, 0x0101}, kUnchanged},
  {"fixed size cut to the room",  ttUReg, "R3830", 100, Words(10, 3), Words(10, 3)},
  {"unknown kind",                0, "R0", 0, {1, 2}, kUnchanged},
  {"no table register",           ttMotionP, "M0", 0, {}, kUnchanged},
};
// clang-format on

TEST(TableRead, EachKindReadsByItsRules) {
  for (const ReadCase& c : kReads) {
    SCOPED_TRACE(c.name);
    TTableInfs list;
    TTableInf* t = list.NewTable(tfNoDialog, c.type, "T", c.ref);
    t->SetFixedSize(c.fixedSize);
    StoreRecordWords(t->Data, kUnchanged);
    // Matches the one word stored above, so the length check at the end of the loop also holds for
    // refused reads.
    t->DataLen = 1;
    Registers plc;
    unsigned char type = 0;
    uint32_t start = 0;
    if (StrToType(c.ref, type, start)) {
      // The row's words are laid down at the register the table starts from; the registers around
      // them stay 0, which is also what ends a text.
      Words& area = type == otD ? plc.d : plc.r;
      std::copy(c.registers.begin(), c.registers.end(), area.begin() + start);
    }
    EXPECT_EQ(ReadTableWords(*t, plc), c.stored != kUnchanged);
    EXPECT_EQ(RecordWords(t->Data), c.stored);
    EXPECT_EQ(t->DataLen, RecordWords(t->Data).size()) << "the content's length follows what was read";
  }
}

TEST(TableRead, FixedSizesFollowTheRoom) {
  TTableInfs list;
  TTableInf* servo = list.NewTable(tfNoDialog, ttMotionP, "S", "R0");
  servo->SetFixedSize(10);
  TTableInf* regs = list.NewTable(tfNoDialog, ttUReg, "R", "R3830");
  regs->SetFixedSize(100);
  Registers plc;
  ReadTableWords(*servo, plc);
  ReadTableWords(*regs, plc);
  // The read writes the size it really used back into the table, upwards for servo parameters and
  // downwards for the register table.
  EXPECT_EQ(servo->FixedSize, 24);
  EXPECT_EQ(regs->FixedSize, 10);
  EXPECT_EQ(regs->MaxSize, 10);
  EXPECT_EQ(plc.reads, (std::vector<std::string>{"R0/24", "R3830/10"}));
}

TEST(TableRead, TextIsReadWordByWordAndRegisterTablesKeepTheirLength) {
  TTableInfs list;
  TTableInf* text = list.NewTable(tfNoDialog, ttASCII, "T", "R100");
  Registers plc;
  plc.r[100] = Chars('O', 'K');
  ReadTableWords(*text, plc);
  // The end of a text shows only in its words, so they are fetched singly. R101 is 0 and ends it,
  // and R102 is never asked for.
  EXPECT_EQ(plc.reads, (std::vector<std::string>{"R100/1", "R101/1"}));

  TTableInf* regs = list.NewTable(tfNoDialog, ttUReg, "U", "D7");
  // Without a fixed size, the three words already stored set the length: D7 to D9 are read, and
  // the 7 in D10 must not turn up.
  StoreRecordWords(regs->Data, {0, 0, 0});
  plc.d[7] = 5, plc.d[9] = 6, plc.d[10] = 7;
  EXPECT_TRUE(ReadTableWords(*regs, plc));
  EXPECT_EQ(RecordWords(regs->Data), (Words{5, 0, 6}));
}

TEST(TableRead, ReadOnlyRegistersEndWithTheAllocatedArea) {
  TTableInfs list;
  list.RORSize = 10;
  TTableInf* link = list.NewTable(tfNoDialog, ttLinkTable, "L", "R5000");
  Registers plc;
  plc.r[5000] = 0x0002;  // needs 15 words, the area has 10
  EXPECT_FALSE(ReadTableWords(*link, plc));
  // The table already exists, so the limit has to be taken from the list at the time of the read
  // and not from when the table was made.
  list.RORSize = 20;
  EXPECT_TRUE(ReadTableWords(*link, plc));
  EXPECT_EQ(link->WordCount(), 15);
}

TEST(TableRead, AFailedReadKeepsTheContent) {
  TTableInfs list;
  // These kinds fetch differently: word by word, as one block, and by a first word that gives the
  // length. Each way has to notice the failure.
  for (uint32_t type : {uint32_t(ttASCII), uint32_t(ttMotionP), uint32_t(ttLinkTable)}) {
    TTableInf* t = list.NewTable(tfNoDialog, type, "T", "R0");
    StoreRecordWords(t->Data, kUnchanged);
    Registers plc;
    // Not zero, so a read that ignored the failure would have something to store and would show
    // up.
    plc.r[0] = 0x4141;
    plc.fail = true;
    EXPECT_FALSE(ReadTableWords(*t, plc)) << type;
    EXPECT_EQ(RecordWords(t->Data), kUnchanged) << type;
    // Frees the name "T" for the next round; otherwise NewTable would pick another one.
    list.DeleteTable(t);
  }
}

}  // namespace
