// Use marks of the registers that data tables and the configuration areas
// occupy.
#include "frame/core/TableUseMarks.h"

#include <gtest/gtest.h>

#include "model/TPLCMem.h"
#include "tables/core/RecordFields.h"
#include "tables/core/TTableInf.h"
#include "tables/core/TTableInfs.h"
#include "tvmnode/MemoryNode.h"
#include "tvutil/RefCodes.h"

namespace {

// One cell per register, with the D registers last: D4095 is cell 12168 + 4095 = 16263, the final
// one.
constexpr size_t kCells = 16264;
constexpr size_t R(size_t n) { return 4096 + n; }
constexpr size_t D(size_t n) { return 12168 + n; }

// The cells of use from first on, count of them.
std::vector<uint32_t> Cells(const std::vector<uint32_t>& use, size_t first, size_t count) {
  // Iterator steps aren't checked, so first + count must not pass the end of use.
  return std::vector<uint32_t>(use.begin() + std::ptrdiff_t(first),
                               use.begin() + std::ptrdiff_t(first + count));
}

class TableUseMarks : public testing::Test {
 protected:
  // Takes the name from the count, T0, T1 and so on, which keeps the names in a list distinct.
  TTableInf& Add(uint32_t type, const char* ref) {
    return *tables.NewTable(tfNoDialog, type, "T" + std::to_string(tables.Count()), ref);
  }
  // Writes the content through a memory node into the table's Source, the stream these tests
  // expect most kinds to be sized by.
  static void SetSource(TTableInf& t, const std::function<void(TMemoryNode&)>& fill) {
    TMemoryNode node;
    fill(node);
    node.PutData(&t.Source, true);
  }
  TTableInfs tables;
  // Needs the parentheses: in braces the two numbers would be the elements of a vector of two.
  std::vector<uint32_t> use = std::vector<uint32_t>(kCells, 0);
};

constexpr uint32_t F = kUseTableFirst, M = kUseTableFurther;

// The tables lie apart, and the slices checked reach one cell past each, so a length that is one
// too long shows as a mark where 0 is expected.
TEST_F(TableUseMarks, EachKindIsSizedByItsContent) {
  SetSource(Add(ttASCII, "R100"), [](TMemoryNode& n) { n.WriteAnsiString("ABCDE"); });
  SetSource(Add(ttUReg, "D10"), [](TMemoryNode& n) { WriteWordLE(*n.Stream, 2); });
  StoreRecordWords(Add(ttLinkTable, "R5000").Data, {1, 2, 3});
  SetSource(Add(ttULink, "R200"), [](TMemoryNode& n) {
    WriteWordLE(*n.Stream, 0);
    n.WriteAnsiString("1");
    n.WriteAnsiString("2");
    n.WriteAnsiString("65,'AB'");  // three bytes: q = 3 + 3
  });
  Add(ttUReg, "M100");   // no register: not marked
  Add(ttASCII, "R300");  // no content: its first register only
  MarkTableRegisters(use, tables);
  EXPECT_EQ(Cells(use, R(99), 5), (std::vector<uint32_t>{0, F, M, M, 0})) << "5 characters: 3 registers";
  EXPECT_EQ(Cells(use, D(10), 3), (std::vector<uint32_t>{F, M, 0}));
  EXPECT_EQ(Cells(use, R(5000), 4), (std::vector<uint32_t>{F, M, M, 0}));
  EXPECT_EQ(Cells(use, R(200), 7), (std::vector<uint32_t>{F, M, M, M, M, M, 0}));
  EXPECT_EQ(Cells(use, R(300), 2), (std::vector<uint32_t>{F, 0}));
  // Counts over the whole table, which catches stray marks outside the slices compared above.
  size_t marked = 0;
  for (uint32_t c : use) marked += c != 0;
  EXPECT_EQ(marked, 3u + 2 + 3 + 6 + 1) << "the M table marks nothing";
}

// A general communication message as the editor keeps it: any line breaks.
TEST_F(TableUseMarks, GeneralMessagesCountTheBytesOfEveryLine) {
  struct Case {
    const char* message;
    size_t registers;  // three head words, then one per byte
  };
  // Line breaks part the values as commas do, and an empty line adds nothing. "65,\r\n'AB'\r\n66"
  // holds 1 + 2 + 1 bytes, so 3 + 4 = 7 registers. An unclosed quote makes the count 0.
  const Case cases[] = {
      {"65,66", 5},   {"65,\r\n'AB'\r\n66", 7}, {"65\n66\n67,68", 7},
      {"1\r2\r3", 6}, {"65,\n\n66", 5},         {"65\n'open", 0},  // malformed: the first register only
  };
  for (const Case& c : cases) {
    TTableInfs one;
    TTableInf& t = *one.NewTable(tfNoDialog, ttULink, "G", "R200");
    SetSource(t, [&c](TMemoryNode& n) {
      WriteWordLE(*n.Stream, 0);
      n.WriteAnsiString("1");
      n.WriteAnsiString("2");
      n.WriteAnsiString(c.message);
    });
    EXPECT_EQ(TableRegisterCount(t), c.registers) << c.message;
    std::vector<uint32_t> marks(kCells, 0);
    MarkTableRegisters(marks, one);
    // A count of 0 still marks the first register, so at least one cell is expected. The 0
    // appended below shows that the marks stop there: 5 registers give F, M, M, M, M, 0.
    std::vector<uint32_t> want(std::max<size_t>(c.registers, 1), M);
    want[0] = F;
    want.push_back(0);
    EXPECT_EQ(Cells(marks, R(200), want.size()), want) << c.message;
  }
}

TEST_F(TableUseMarks, TablesNearTheTopStayInsideTheUseTable) {
  StoreRecordWords(Add(ttLinkTable, "D4094").Data, std::vector<uint16_t>(10, 1));
  MarkTableRegisters(use, tables);
  // Ten words start at D4094, but only two cells are left, so the marks are cut at D4095 instead
  // of growing or overrunning the table.
  EXPECT_EQ(Cells(use, D(4094), 2), (std::vector<uint32_t>{F, M}));
  EXPECT_EQ(use.size(), kCells);
}

// Turns a reference such as "R2000" into the coded word that configuration records hold. A text
// that fails to parse is reported, and the test goes on with what was left in ref.
uint16_t RRef(const char* text) {
  unsigned short ref = 0;
  EXPECT_TRUE(StrToRRef(text, ref)) << text;
  return ref;
}

constexpr uint32_t CF = kUseConfigFirst, CM = kUseConfigFurther, BC = kUseConfigByCode;

TEST_F(TableUseMarks, ConfigurationAreasMarkTheirLengths) {
  IOConfigRegRecord r;
  r.Ref = int16_t(RRef("R1000"));
  // n = 2 entries, area 2 at R2000, area 3 at D100, entry kinds 21 (6) and 25 (2).
  r.Words = {0, 2, RRef("R2000"), RRef("D100"), 0x0115, 0x0019};
  // Set before the marking, because it looks at the marks already there: an area's cell that the
  // engine uses gains kUseConfigByCode and keeps its engine bit. R2003 does so as the fourth cell
  // of area 2, while R2008 lies just past its 8 cells and stays as it was.
  use[R(2000)] = kUseEngineWord;
  use[R(2003)] = kUseEngineWord;
  use[D(105)] = kUseEngineDWord;
  use[R(2008)] = kUseEngineWord;  // past area 2
  ASSERT_TRUE(MarkConfigAreas(use, r));
  EXPECT_EQ(Cells(use, R(1000), 7), (std::vector<uint32_t>{CF, CM, CM, CM, CM, CM, 0}));
  const uint32_t W = kUseEngineWord;
  EXPECT_EQ(Cells(use, R(2000), 9),
            (std::vector<uint32_t>{CF | BC | W, CM, CM, CM | BC | W, CM, CM, CM, CM, W}));
  std::vector<uint32_t> area3(12, CM);
  area3[0] = CF;
  area3[5] |= BC | kUseEngineDWord;
  area3.push_back(0);
  EXPECT_EQ(Cells(use, D(100), 13), area3);
}

TEST_F(TableUseMarks, ConfigurationRecordsWithoutRegistersOrPastTheTop) {
  IOConfigRegRecord none;
  // -1 is 0xFFFF as a word, the same value that stands for no reference in the area words below.
  none.Ref = -1;
  none.Words = {0, 1, 0xFFFF, 0xFFFF, 21};
  const std::vector<uint32_t> before = use;
  EXPECT_TRUE(MarkConfigAreas(use, none));
  EXPECT_EQ(use, before) << "no valid reference: nothing marked";

  IOConfigRegRecord top;
  top.Words = {0, 1, 0xFFFF, RRef("D4090"), 21};
  EXPECT_FALSE(MarkConfigAreas(use, top)) << "area 3 would pass D4095";
  // Despite the false result, the cells that fit are marked: D4090 leaves six, and the last of
  // them carries the mark.
  EXPECT_EQ(use.back(), CM);
  EXPECT_EQ(use.size(), kCells);
}

}  // namespace
