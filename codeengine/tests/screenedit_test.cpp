// Screen edits of node rows: widening and narrowing, rows, columns and cells. Each
// table gives a network (as the decoder draws it from code, sometimes changed first),
// the edit, its result and the rows after it; every edit that is done must leave rows
// the compiler takes, and a refused one must leave the caller's rows as they were.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "frame/TranslationErrors.h"
#include "quillcore/Quillcore18.h"
#include "support/EditRows.h"

// The case tables below are laid out by hand, one case a line.
// clang-format off
namespace quillcore {
namespace {

using test::AddEmptyRow;
using test::Cells;
using test::ClearCells;
using test::Compile;
using test::DecodeNet;
using test::Net;
using test::E;
using test::L;
using test::Picture;

constexpr uint16_t kOrgX0 = 0x4000, kOutY0 = 0xC100, kOutY1 = 0xC101;

// Ten contacts in series before a coil: the contact in column 9, the coil in 10.
const std::vector<uint16_t> kTen = {kOrgX0, 0x8001, 0x8002, 0x8003, 0x8004, 0x8005, 0x8006, 0x8007, 0x8008, 0x8009, kOutY0};
const std::vector<uint16_t> kCoil = {kOrgX0, kOutY0};
const std::vector<uint16_t> kTwoCoils = {kOrgX0, kOutY0, kOutY1};
const std::vector<uint16_t> kParallel = {kOrgX0, 0xA001, kOutY0};
const std::vector<uint16_t> kOrLd = {kOrgX0, 0x8001, 0x6002, 0x8003, 0xE422, kOutY0};
const std::vector<uint16_t> kWide = {kOrgX0, 0x8FF5, kOutY0};
const std::vector<uint16_t> kBox = {kOrgX0, 0xF496, 0x0000, 0x6FFC, kOutY0};      // (+1) R0 with a coil
const std::vector<uint16_t> kWideBox = {kOrgX0, 0x8FF2, 0xF496, 0x0000, 0x6FFC, kOutY0};
const std::vector<uint16_t> kAdd = {kOrgX0, 0x6001, 0xFC62, 0x0000, 0x0001, 0x0002};  // (+): three rows, two inputs
const std::vector<uint16_t> kCounter = {kOrgX0, 0x6001, 0xF940, 0x0005, 1424};
const std::vector<uint16_t> kStepTr = {0xFC84, 1064, 0xC424, 0x8000, kOutY0, 0x6424, 0x8001, kOutY1,
                                       0xFC87, 1064, 0x6428, 0x8002, 0xFC86, 1065};
const std::vector<uint16_t> kStackedTo = {0xFC84, 1064, 0x9FE9, 0xFC87, 1064, 0x6428, 0x8000, 0xFC86, 1065, 0xFC86, 1066};
const std::vector<uint16_t> kStackedFrom = {0xFC87, 1065, 0x6429, 0xFC87, 1066, 0x642A, 0x8000, 0xFC86, 1067};
const std::vector<uint16_t> kCompare = {0xF47F, 0x0015, 5, 6, kOutY0};  // a compare box in columns 0-2

std::vector<uint16_t> Series(int contacts) {
  std::vector<uint16_t> w{kOrgX0};
  for (int i = 1; i < contacts; ++i) w.push_back(uint16_t(0x8000 + i));
  w.push_back(kOutY0);
  return w;
}

// Sixteen contacts in parallel: a network of sixteen rows.
std::vector<uint16_t> SixteenRows() {
  std::vector<uint16_t> w{kOrgX0};
  for (int i = 1; i < 16; ++i) w.push_back(uint16_t(0xA000 + i));
  w.push_back(kOutY0);
  return w;
}

void SetKind(Net& n, int r, int c, uint8_t kind) {
  n.rows[r].cells[c].kind = kind;
  n.rows[r].cells[c].slotA = kind == nkContact ? 5 : 0;
}


struct EditCase {
  const char* name;
  std::vector<uint16_t> words;
  void (*prepare)(Net&);
  int a, b;  // the export's row and column arguments, as it takes them
  int32_t result;
  std::vector<std::string> after;  // the rows written back
  int32_t compiles = 0;             // what the compiler answers for them
  void (*check)(const Net&) = nullptr;
};

using Edit = int32_t (*)(Net&, int a, int b);

// Runs one table: rowsAdded is how many rows a done edit writes back beyond the count.
void RunEdits(const std::vector<EditCase>& cases, Edit edit, int rowsAdded) {
  for (const EditCase& t : cases) {
    SCOPED_TRACE(t.name);
    SetLadSysPara(0, 0x04, 0x400, 0);
    Net n = DecodeNet(t.words);
    if (t.prepare != nullptr) t.prepare(n);
    const Net before = n;
    ASSERT_EQ(edit(n, t.a, t.b), t.result);
    if (t.result != 0) {
      EXPECT_EQ(std::memcmp(n.rows, before.rows, sizeof n.rows), 0) << "a refused edit changed the rows";
      continue;
    }
    n.count += rowsAdded;
    for (int r = n.count; r < kMaxRows; ++r)
      EXPECT_EQ(std::memcmp(&n.rows[r], &before.rows[r], sizeof(NetNodeRow)), 0) << "row " << r << " written";
    EXPECT_EQ(Picture(n), t.after);
    EXPECT_EQ(Compile(n).error, t.compiles);
    if (t.check != nullptr) t.check(n);
  }
}


TEST(ScreenEdits, Widen) {
  const std::vector<EditCase> cases = {
    {"AlreadyWide", kWide, nullptr, 0, 0, 1, {}},
    {"ContactAtNineCoilAtTen", kTen, nullptr, 0, 0, 0, {Cells('C', 10) + L(11) + " O"}},
    {"LinksStayAtTheirColumn", kTwoCoils, nullptr, 0, 0, 0, {" C,-" + L(19) + " O", " .'-" + L(19) + " O"}},
    {"RowWithoutOutput", kParallel, nullptr, 0, 0, 0, {" C,-" + L(19) + " O", " C'." + E(20)}},
    {"EmptyColumnTenStaysEmpty", kCoil, [](Net& n) { for (int c = 5; c <= 10; ++c) SetKind(n, 0, c, nkEmpty); },
     0, 0, 0, {" C" + L(4) + E(17)}},
    {"BoxWithCoil", kBox, nullptr, 0, 0, 0, {" C" + L(17) + " B B B O"}},
    {"CounterRows", kCounter, nullptr, 0, 0, 0, {" C" + L(17) + " T T T .", " C" + L(17) + " T T T ."}},
    {"StepNetwork", kStepTr, nullptr, 0, 0, 0,
     {" T;T C" + L(18) + " O", " .!. C" + L(18) + " O", " .:- C" + L(15) + " T T . ."}},
  };
  RunEdits(cases, [](Net& n, int, int) { return GetLadScrnExp(n.rows, n.count); }, 0);
}

// A link pair moved to column 15 of both rows of a wide parallel network.
void LinkAtFifteen(Net& n) {
  n.rows[0].cells[1].links = n.rows[1].cells[1].links = 0;
  n.rows[0].cells[15].links = lkDown;
  n.rows[1].cells[15].links = lkUp;
  for (int c = 1; c < 15; ++c) SetKind(n, 1, c, nkLine);
}

TEST(ScreenEdits, Narrow) {
  const std::vector<EditCase> cases = {
    {"AlreadyNarrow", kCoil, nullptr, 0, 0, 1, {}},
    {"WideLine", kWide, nullptr, 0, 0, 0, {" C" + L(9) + " O"}},
    {"WideBox", kWideBox, nullptr, 0, 0, 0, {" C" + L(6) + " B B B O"}},
    {"WidenedStepNetwork", kStepTr, [](Net& n) { GetLadScrnExp(n.rows, n.count); }, 0, 0, 0,
     {" T;T C" + L(7) + " O", " .!. C" + L(7) + " O", " .:- C" + L(4) + " T T . ."}},
    // A contact in column 15 slides left into the lines before it.
    {"ContactSlidesLeft", kWide, [](Net& n) { SetKind(n, 0, 15, nkContact); }, 0, 0, 0, {" C C" + L(8) + " O"}},
    // Ten contacts leave no line for the one in column 15.
    {"ContactCannotSlide", Series(10), [](Net& n) {
       GetLadScrnExp(n.rows, n.count);
       SetKind(n, 0, 15, nkContact);
     }, 0, 0, 1, {}},
    {"ElevenContacts", Series(11), nullptr, 0, 0, 1, {}},
    {"LinkBeyondColumnTen", kParallel, [](Net& n) {
       GetLadScrnExp(n.rows, n.count);
       LinkAtFifteen(n);
     }, 0, 0, 1, {}},
    // A gap before the box in the dropped columns: closing it would feed the box.
    {"GapBeforeBox", kWideBox, [](Net& n) { SetKind(n, 0, 12, nkEmpty); }, 0, 0, 1, {}},
    // The line where the step line meets its row carries the step number: the contact
    // beside it stays, while the one in column 15 slides left.
    {"StepMergeLineTakesNoContact", kStepTr, [](Net& n) {
       GetLadScrnExp(n.rows, n.count);
       SetKind(n, 0, 15, nkContact);
     }, 0, 0, 0, {" T;T C C" + L(6) + " O", " .!. C" + L(7) + " O", " .:- C" + L(4) + " T T . ."}},
  };
  RunEdits(cases, [](Net& n, int, int) { return GetLadScrnCmpr(n.rows, n.count); }, 0);
}

TEST(ScreenEdits, WidenThenNarrowGivesTheRowsBack) {
  for (const std::vector<uint16_t>& words : {kTen, kTwoCoils, kParallel, kOrLd, kBox, kAdd, kCounter, kStepTr, kStackedTo}) {
    SetLadSysPara(0, 0x04, 0x400, 0);
    const Net drawn = DecodeNet(words);
    Net n = drawn;
    ASSERT_EQ(GetLadScrnExp(n.rows, n.count), 0);
    ASSERT_EQ(Compile(n).error, 0);
    ASSERT_EQ(GetLadScrnCmpr(n.rows, n.count), 0);
    EXPECT_EQ(Picture(n), Picture(drawn));
    EXPECT_EQ(Compile(n).words, Compile(drawn).words);
  }
}

void ExpectFlags(const Net& n, std::vector<uint8_t> masked) {
  for (int r = 0; r < n.count; ++r) EXPECT_EQ(n.rows[r].rowFlags & (rfFirst | rfLast | rfWide), masked[size_t(r)]) << "row " << r;
}

TEST(ScreenEdits, InsertRow) {
  const std::vector<EditCase> cases = {
    // The new row opens below the box, which keeps its three rows.
    {"InsideThreeRowBox", kAdd, nullptr, 2, 0, 0,
     {" C" + L(6) + " B B B .", " C" + L(6) + " B B B .", E(7) + " B B B .", E(11)}},
    {"BesideSecondInput", kAdd, nullptr, 1, 0, 0,
     {" C" + L(6) + " B B B .", E(7) + " B B B .", " C" + L(6) + " B B B .", E(11)}},
    {"VerticalLineRunsThrough", kTwoCoils, nullptr, 1, 0, 0,
     {" C,-" + L(8) + " O", " .|." + E(9), " .'-" + L(8) + " O"}},
    {"AtRowZeroOfWideNetwork", kWide, nullptr, 0, 0, 0, {E(22), " C" + L(20) + " O"}, 0,
     [](const Net& n) { ExpectFlags(n, {rfFirst | rfWide, rfLast | rfWide}); }},
    {"BelowTheLastRow", kCoil, nullptr, 1, 0, 0, {" C" + L(9) + " O", E(11)}},
    {"SixteenRowsAlready", SixteenRows(), nullptr, 3, 0, 1, {}},
    {"InsideFromStack", kStackedFrom, nullptr, 1, 0, 1, {}},
    {"InsideToStack", kStackedTo, nullptr, 2, 0, 1, {}},
    // Above a TO stack: the new row carries the step rail on but no join.
    {"AboveToStack", kStackedTo, nullptr, 1, 0, 0,
     {" T;T" + E(9), " .!." + E(9), " .:- C" + L(4) + "=T T . .", E(7) + "~T T . ."}},
    {"RowOutOfRange", kCoil, nullptr, 2, 0, 1, {}},
    // The counter's reset chain would be pushed below the box, cut off from it.
    {"BesideCounterReset", kCounter, nullptr, 1, 0, 1, {}},
  };
  RunEdits(cases, [](Net& n, int row, int) { return GetLadRowExp(n.rows, n.count, row); }, 1);
}

TEST(ScreenEdits, DeleteRow) {
  const std::vector<EditCase> cases = {
    {"LineOnlyRow", kParallel, [](Net& n) { SetKind(n, 1, 0, nkLine); }, 1, 0, 1, {}},
    {"ElementRow", kParallel, nullptr, 1, 0, 1, {}},
    {"EmptyLastRow", kCoil, AddEmptyRow, 1, 0, 0, {" C" + L(9) + " O"}, 0,
     [](const Net& n) { ExpectFlags(n, {rfFirst | rfLast}); }},
    {"EmptyFirstRow", kCoil, [](Net& n) { GetLadRowExp(n.rows, n.count, 0); ++n.count; }, 0, 0, 0,
     {" C" + L(9) + " O"}, 0, [](const Net& n) { ExpectFlags(n, {rfFirst | rfLast}); }},
    // The row a vertical line only passes goes, and the line joins the rows again.
    {"PassedByALine", kTwoCoils, [](Net& n) { GetLadRowExp(n.rows, n.count, 1); ++n.count; }, 1, 0, 0,
     {" C,-" + L(8) + " O", " .'-" + L(8) + " O"}},
    // A row inside a box whose left part is empty goes; the box keeps its rows.
    {"InsideBox", kAdd, AddEmptyRow, 2, 0, 0, {" C" + L(6) + " B B B .", " C" + L(6) + " B B B .", E(7) + " B B B ."}},
    {"InsideBoxWithoutRowBelow", kAdd, nullptr, 2, 0, 1, {}},
    {"BoxRowWithInput", kAdd, AddEmptyRow, 1, 0, 1, {}},
    {"FirstRowOfBox", kAdd, AddEmptyRow, 0, 0, 1, {}},
    {"RowOutOfRange", kCoil, nullptr, 1, 0, 1, {}},
  };
  RunEdits(cases, [](Net& n, int row, int) { return GetLadRowCmpr(n.rows, n.count, row); }, -1);
}

TEST(ScreenEdits, InsertColumn) {
  const std::vector<EditCase> cases = {
    {"AtColumnZero", kCoil, nullptr, 0, 0, 0, {" - C" + L(8) + " O"}},
    {"BeforeABox", kBox, nullptr, 0, 3, 0, {" C" + L(6) + " B B B O"}},
    {"AtTwentyOfWide", kWide, nullptr, 0, 20, 1, {}},
    {"AtNineOfNarrow", kCoil, nullptr, 0, 9, 1, {}},
    // Column 9 holds a contact: the network is widened first.
    {"WidensFirst", kTen, nullptr, 0, 3, 0, {Cells('C', 3) + " -" + Cells('C', 7) + L(10) + " O"}},
    {"BoxNeedsWidening", kBox, nullptr, 0, 6, 0, {" C" + L(17) + " B B B O"}},
    {"StepNetworkFront", kStepTr, nullptr, 0, 1, 1, {}},
    {"InsideCompareBox", kCompare, nullptr, 0, 1, 1, {}},
    {"ParallelRows", kParallel, nullptr, 0, 0, 0, {" - C,-" + L(7) + " O", " - C'." + E(8)}},
  };
  RunEdits(cases, [](Net& n, int, int column) { return GetLadColExp(n.rows, n.count, column); }, 0);
}

TEST(ScreenEdits, DeleteColumn) {
  const std::vector<EditCase> cases = {
    {"Lines", kCoil, nullptr, 0, 3, 0, {" C" + L(9) + " O"}},
    {"ContactInColumn", kOrLd, nullptr, 0, 1, 1, {}},
    {"BeforeTheCoilsLinks", kTwoCoils, nullptr, 0, 5, 0, {" C,-" + L(8) + " O", " .'-" + L(8) + " O"}},
    // The column and the next both carry a vertical link in an empty cell.
    {"TwoLinksInEmptyCell", kParallel, [](Net& n) {
       n.rows[0].cells[2].links |= lkDown;
       n.rows[1].cells[2].links |= lkUp;
       SetKind(n, 0, 1, nkEmpty);
     }, 0, 1, 1, {}},
    {"BoxColumn", kBox, nullptr, 0, 8, 1, {}},
    {"OutputColumn", kCoil, nullptr, 0, 10, 1, {}},
  };
  RunEdits(cases, [](Net& n, int, int column) { return GetLadColCmpr(n.rows, n.count, column); }, 0);
}

TEST(ScreenEdits, InsertCell) {
  const std::vector<EditCase> cases = {
    {"OneRow", kCoil, nullptr, 0, 0, 0, {" . C" + L(8) + " O"}},
    // The other row closes the new column again.
    {"LowerRow", kParallel, nullptr, 1, 0, 0, {" C -,-" + L(7) + " O", " . C'." + E(8)}},
    // No column fits (a contact in column 20): the row's cells move into its line.
    {"IntoTheRowsLine", Series(21), [](Net& n) { SetKind(n, 0, 15, nkLine); }, 0, 5, 0,
     {Cells('C', 5) + " ." + Cells('C', 15) + " O"}},
    {"NoLineLeft", Series(21), nullptr, 0, 5, 1, {}},
    {"OnABox", kBox, [](Net& n) { GetLadScrnExp(n.rows, n.count); SetKind(n, 0, 20, nkContact); }, 0, 18, 1, {}},
  };
  RunEdits(cases, [](Net& n, int row, int column) { return GetLadInsCont(n.rows, n.count, row, column); }, 0);
}

TEST(ScreenEdits, DeleteCell) {
  const std::vector<EditCase> cases = {
    {"BoxCell", kBox, nullptr, 0, 8, 1, {}},
    {"ContactOfSeries", kTen, nullptr, 0, 3, 0, {Cells('C', 9) + " - O"}},
    {"OnlyContact", kCoil, nullptr, 0, 0, 0, {L(10) + " O"}},
    {"ALine", kTwoCoils, nullptr, 0, 5, 0, {" C,-" + L(8) + " O", " .'-" + L(8) + " O"}},
    // The row closes up to the vertical link; the lower row keeps its contact there.
    {"BeforeALink", kOrLd, nullptr, 0, 0, 0, {" C -,-" + L(7) + " O", " C C'." + E(8)}},
    {"RowWithError", kCoil, [](Net& n) { n.rows[0].rowFlags |= rfError; }, 0, 3, 1, {}},
    // The output column holds a coil or nothing: a deleted coil leaves it empty.
    {"CoilAtTheOutput", kCoil, nullptr, 0, 10, 0, {" C" + L(9) + " ."}},
    // Columns right of a narrow network's output are none of its cells.
    {"BeyondANarrowRow", kCoil, nullptr, 0, 15, 1, {}},
  };
  RunEdits(cases, [](Net& n, int row, int column) { return GetLadDelCont(n.rows, n.count, row, column); }, 0);
}

}  // namespace
}  // namespace quillcore
// clang-format on
