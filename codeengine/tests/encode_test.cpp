// Ladder to code: drawings compile to the expected words, and decoding those words
// gives the same drawing back.
#include <gtest/gtest.h>

#include <cstring>
#include <utility>
#include <vector>

#include "compile/Compiler.h"
#include "frame/EngineParams.h"
#include "frame/TranslationErrors.h"
#include "instr/DecodedInstr.h"
#include "ladder/NodeGrid.h"
#include "quillcore/Quillcore18.h"
#include "support/CodeWords.h"
#include "support/RungGenerator.h"

namespace quillcore {
namespace {

using test::Code;
using test::RungGenerator;
using test::WordAt;

struct Rows {
  NetNodeRow rows[kMaxRows] = {};
  int32_t count = 0;
};

Rows DecodeWords(const std::vector<uint16_t>& words) {
  Rows r;
  std::vector<uint16_t> code = Code(words);
  const int32_t error = CodeTranNode(code.data(), int32_t(code.size()), r.rows, &r.count);
  EXPECT_EQ(error, 0);
  return r;
}

std::vector<uint16_t> Encode(Rows& r, int32_t* error) {
  std::vector<uint16_t> code(202, 0xFFFF);
  int32_t words = -1;
  *error = NodeTranCode(r.rows, r.count, code.data(), &words);
  std::vector<uint16_t> out;
  for (int i = 0; i < words; ++i) out.push_back(WordAt(code, size_t(i)));
  return out;
}

// Same cells, operands and links (the encoder refreshes the row heads).
void ExpectSameCells(const Rows& a, const Rows& b) {
  ASSERT_EQ(a.count, b.count);
  for (int r = 0; r < a.count; ++r) {
    EXPECT_EQ(a.rows[r].rowFlags & rfWide, b.rows[r].rowFlags & rfWide) << "row " << r;
    for (int c = 0; c < kColumns; ++c)
      EXPECT_EQ(std::memcmp(&a.rows[r].cells[c], &b.rows[r].cells[c], sizeof(NodeCell)), 0)
          << "row " << r << " column " << c;
  }
}

struct RoundTrip {
  const char* name;
  std::vector<uint16_t> words;
};

constexpr uint16_t kOrgX0 = 0x4000, kOutY0 = 0xC100, kOutY1 = 0xC101;

// clang-format off
const RoundTrip kRoundTrips[] = {
  {"ContactCoil",        {kOrgX0, kOutY0}},
  {"Parallel",           {kOrgX0, 0xA001, kOutY0}},
  {"ThreeParallel",      {kOrgX0, 0xA001, 0xA002, kOutY0}},
  {"AndLdBlock",         {kOrgX0, 0x6001, 0xA002, 0xE200, kOutY0}},
  {"TwoParallelPairs",   {kOrgX0, 0xA001, 0x6002, 0xA003, 0xE200, kOutY0}},
  {"OrLdWithRow",        {kOrgX0, 0x8001, 0x6002, 0x8003, 0xE422, kOutY0}},
  {"NestedTr",           {kOrgX0, 0xC400, 0x8001, 0x6002, 0xA003, 0xE200, 0x6400, 0x8004, 0xE443, kOutY0}},
  {"TwoCoils",           {kOrgX0, kOutY0, kOutY1}},
  {"CoilThenBranch",     {kOrgX0, 0x8001, kOutY0, 0x8003, kOutY1}},
  {"TrFanOut",           {kOrgX0, 0x8001, 0xC400, 0x8002, kOutY0, 0x6400, 0x8003, kOutY1}},
  {"TrFanOutThree",      {kOrgX0, 0x8001, 0xC400, 0x8002, kOutY0, 0x6400, 0x8003, kOutY1, 0x6400, 0x8004, 0xC102}},
  {"WideRow",            {kOrgX0, 0x8FF5, kOutY0}},
  {"Step",               {0xFC84, 1064, 0x9FE9, 0xFC87, 1064, 0x6428, 0x8000, 0xFC86, 1065}},
  // step networks whose STP row holds an action
  {"StepWithCoil",       {0xFC84, 1064, kOutY0, 0xFC87, 1064, 0x6428, 0x8000, 0xFC86, 1065}},
  {"StepWithTimer",      {0xFC84, 1064, 0xFD81, 0x0064, 0x039A, 0x6FFC, kOutY0, 0xFC87, 1064, 0x6428, 0x8000, 0xFC86, 1065}},
  {"StepWithTwoRowBox",  {0xFC84, 1064, 0xF4AC, 5, 0, 0xFC87, 1064, 0x6428, 0x8000, 0xFC86, 1065}},
  {"StackedFrom",        {0xFC87, 1065, 0x6429, 0xFC87, 1066, 0x642A, 0x8000, 0xFC86, 1067}},
  {"StackedTo",          {0xFC84, 1064, 0x9FE9, 0xFC87, 1064, 0x6428, 0x8000, 0xFC86, 1065, 0xFC86, 1066}},
  {"Counter",            {kOrgX0, 0x6001, 0xF940, 0x0005, 1424}},
  {"BoxWithCoil",        {kOrgX0, 0xF496, 0x0000, 0x6FFC, kOutY0}},
  {"Timer",              {kOrgX0, 0xFD81, 0x0064, 0x039A}},
  {"TimerWithCoil",      {kOrgX0, 0xFD81, 0x0064, 0x039A, 0x6FFC, kOutY0}},
  {"NotAndEdges",        {0x4010, 0xE000, 0x8001, 0xE000, 0x9002, 0xD100}},
  {"SetCoil",            {kOrgX0, 0x1105}},
  // SHFL: two inputs, two outputs; its first word is the count N, a constant
  {"TwoInputsTwoOutputs", {kOrgX0, 0x6001, 0xF550, 0x0010, 0x0003, 0x6FFC, kOutY0, 0x6FFD, kOutY1}},
  {"SecondOutputOnly",   {kOrgX0, 0x6001, 0xF550, 0x0010, 0x0003, 0x6FFD, kOutY1}},
  // compare boxes in their ORG, AND, LD (with an OR) and OR forms
  {"CompareOrg",         {0xF47F, 0x0015, 5, 6, kOutY0}},
  {"CompareAnd",         {kOrgX0, 0xF47F, 0x0021, 5, 6, kOutY0}},
  {"CompareLdBlock",     {kOrgX0, 0xF47F, 0x001B, 5, 6, 0xA001, 0xE200, kOutY0}},
  {"CompareOr",          {kOrgX0, 0xF47F, 0x0027, 5, 6, kOutY0}},
  // a chain on the rail beside a two-row box, placed there by a layout record
  {"ChainBesideBox",     {kOrgX0, 0xF4AC, 5, 0, 0xEE01, 0x4001, 0x9FE7}},
  // actions in rows below the STP hang from a TR point on the step line (TR 36)
  {"StepLineTr",         {0xFC84, 1064, 0xC424, 0x8000, kOutY0, 0x6424, 0x8001, kOutY1, 0xFC87, 1064, 0x6428, 0x8002, 0xFC86, 1065}},
  {"StepLineTrCoil",     {0xFC84, 1064, 0xC424, kOutY0, 0x6424, 0x8001, kOutY1, 0xFC87, 1064, 0x6428, 0x8002, 0xFC86, 1065}},
  {"StepLineTrTwo",      {0xFC84, 1064, 0xC424, 0x8000, kOutY0, 0x6424, 0x8001, kOutY1, 0x6424, 0x8003, 0xC102,
                          0xFC87, 1064, 0x6428, 0x8002, 0xFC86, 1065}},
  // a step line that runs past rows holding nothing to the FROM chain: the layout record
  // after the FROM carries it down (past one row, two rows, a box's second row, and below
  // a chain hanging from the line; lines after the FROM stay before the TO, as they do
  // right after a FROM)
  {"StepLinePastEmptyRow",  {0xFC84, 1064, kOutY0, 0xFC87, 1064, 0x6428, 0xEE81, 0x8000, 0xFC86, 1065}},
  {"StepLinePastTwoRows",   {0xFC84, 1064, kOutY0, 0xFC87, 1064, 0x6428, 0xEE82, 0x8000, 0xFC86, 1065}},
  {"StepLinePastBoxRow",    {0xFC84, 1064, 0xF4AC, 5, 0, 0xFC87, 1064, 0x6428, 0xEE81, 0x8000, 0xFC86, 1065}},
  {"StepLineTrPastEmptyRow", {0xFC84, 1064, 0xC424, 0x8000, kOutY0, 0x6424, 0x8001, kOutY1,
                              0xFC87, 1064, 0x6428, 0xEE81, 0x8002, 0xFC86, 1065}},
  {"StepLinePastRowThenLines", {0xFC84, 1064, kOutY0, 0xFC87, 1064, 0x6428, 0xEE81, 0x8FE6, 0xFC86, 1065}},
  // a TR branch drawn below an empty row: the layout record runs its line on down
  {"TrBranchLower",      {kOrgX0, 0xC400, 0x8001, kOutY0, 0x6400, 0xEE81, 0x8002, kOutY1}},
  {"TrBranchLowerAnd",   {kOrgX0, 0x8003, 0xC400, 0x8001, kOutY0, 0x6400, 0xEE81, 0x8002, kOutY1}},
  {"TrThirdBranchLower", {kOrgX0, 0x8003, 0xC400, 0x8001, kOutY0, 0x6400, 0x8004, kOutY1, 0x6400, 0xEE81, 0x8002, 0xC102}},
  {"TrBranchLowerCoil",  {kOrgX0, 0xC400, kOutY0, 0x6400, 0xEE81, 0x8002, kOutY1}},
  // SHFL's second input fed from the row below a parallel pair, routed up at column 6
  {"InputRoutedUp",      {kOrgX0, 0xA003, 0x8FE7, 0x6001, 0xF550, 0x0010, 0x0003, 0x6FFC, kOutY0}},
  {"InputRoutedUpPair",  {kOrgX0, 0xA003, 0x8FE7, 0x6001, 0xA004, 0xF550, 0x0010, 0x0003, 0x6FFC, kOutY0}},
  // a TR branch beside a two-row box: a layout record takes the cursor back to row 0
  {"TrBranchBesideBox",  {kOrgX0, 0xC400, 0x8001, 0xF4AC, 5, 0, 0xEE02, 0x6400, 0x8002, 0x9FE6}},
  // a SET coil right after the layout record of its branch keeps the record (its rows)
  {"SetCoilBelowEmptyRow", {kOrgX0, 0x8001, 0x8002, 0x8003, 0x8004, 0x8005, 0x8006, 0x8007, 0x8008, 0xC400, kOutY0,
                            0x6400, 0xEE81, 0x1106}},
  {"BoxThenParallel",    {kOrgX0, 0xA001, 0xF496, 0x0000, 0x6FFC, kOutY0}},
  // branches of open cells: a vertical link whose lower branch holds nothing yet
  {"OpenBranch",         {kOrgX0, 0xBFE2, kOutY0}},
  {"OpenBranchLonger",   {kOrgX0, 0xBFE4, kOutY0}},
  {"OpenBranchFromLink", {kOrgX0, 0xBFE2, 0x6001, 0xBFE2, 0xE200, kOutY0}},
};
// clang-format on

TEST(LadderToCode, RoundTrips) {
  for (const RoundTrip& t : kRoundTrips) {
    SCOPED_TRACE(t.name);
    SetLadSysPara(0, 0x04, 0x400, 0);
    Rows drawn = DecodeWords(t.words);
    ASSERT_GT(drawn.count, 0);
    Rows edited = drawn;
    int32_t error = -1;
    const std::vector<uint16_t> words = Encode(edited, &error);
    ASSERT_EQ(error, 0);
    EXPECT_EQ(words, t.words);
    Rows again = DecodeWords(words);
    ExpectSameCells(drawn, again);
  }
}

// The step line below an STP whose second cell starts it is completed before compiling.
TEST(LadderToCode, StepLineIsCompleted) {
  const std::vector<uint16_t> words = {0xFC84, 1064, 0x9FE9, 0xFC87, 1064, 0x6428, 0x8000, 0xFC86, 1065};
  SetLadSysPara(0, 0x04, 0x400, 0);
  Rows r = DecodeWords(words);
  ASSERT_EQ(r.count, 2);
  r.rows[1].cells[1].links &= uint8_t(~lkStepUp);
  r.rows[1].cells[1].kind = nkEmpty;
  int32_t error = -1;
  EXPECT_EQ(Encode(r, &error), words);
  EXPECT_EQ(error, 0);
  EXPECT_TRUE(r.rows[1].cells[1].links & lkStepUp);
  EXPECT_EQ(r.rows[1].cells[1].kind, nkLine);
}

// A program whose step line runs past an empty row to the FROM chain takes an edit of
// that chain: the compiled code keeps the line's length, and draws the edited rows.
TEST(LadderToCode, StepLinePastAnEmptyRowTakesAnEdit) {
  SetLadSysPara(0, 0x04, 0x400, 0);
  Rows r = DecodeWords({0xFC84, 1064, kOutY0, 0xFC87, 1064, 0x6428, 0xEE81, 0x8000, 0xFC86, 1065});
  ASSERT_EQ(r.count, 3);
  ASSERT_EQ(r.rows[2].cells[2].slotA, 0);
  r.rows[2].cells[2].slotA = 5;  // X0 becomes X5
  Rows edited = r;
  int32_t error = -1;
  const std::vector<uint16_t> words = Encode(edited, &error);
  ASSERT_EQ(error, 0);
  EXPECT_EQ(words, (std::vector<uint16_t>{0xFC84, 1064, kOutY0, 0xFC87, 1064, 0x6428, 0xEE81, 0x8005, 0xFC86,
                                          1065}));
  ExpectSameCells(DecodeWords(words), r);
}

// A vertical link put down before its lower branch, as the editor leaves it: the link's
// foot stands in a row of empty cells. The network compiles to an OR of open cells (the
// branch carries nothing yet), which decodes to the same rows, and the rows come back
// with the link.
struct LinkFirst {
  const char* name;
  std::vector<uint16_t> words;             // the network before the link
  int emptyRow, emptyColumn;               // a cell emptied first (-1: none)
  bool addRow;                             // the link reaches a new empty row below
  std::vector<std::pair<int, int>> links;  // (row, column) of each link's upper cell
  std::vector<uint16_t> expected;
};

// clang-format off
const LinkFirst kLinkFirst[] = {
  // LD X0, OR X1, OUT Y0 with X1 taken away: only the link's foot remains in row 1
  {"ParallelContactRemoved", {kOrgX0, 0xA001, kOutY0}, 1, 0, false, {},       {kOrgX0, 0xBFE2, kOutY0}},
  {"LinkAtColumnOne",        {kOrgX0, kOutY0},        -1, 0, true,  {{0, 1}}, {kOrgX0, 0xBFE2, kOutY0}},
  {"LinkAtColumnThree",      {kOrgX0, kOutY0},        -1, 0, true,  {{0, 3}}, {kOrgX0, 0xBFE4, kOutY0}},
  {"LinkBeforeCoilColumn",   {kOrgX0, kOutY0},        -1, 0, true,  {{0, 9}}, {kOrgX0, 0xBFEA, kOutY0}},
  // X0 then X1: links at columns 1 and 2, the parallel contact not placed yet
  {"TwoLinks",               {kOrgX0, 0x8001, kOutY0}, -1, 0, true, {{0, 1}, {0, 2}},
                             {kOrgX0, 0xBFE2, 0x6001, 0xBFE2, 0xE200, kOutY0}},
  // a second link right of an OR: its branch hangs from the OR's line
  {"LinkRightOfParallel",    {kOrgX0, 0xA001, kOutY0}, -1, 0, false, {{0, 4}},
                             {kOrgX0, 0xA001, 0x6FE4, 0xBFE4, 0xE200, kOutY0}},
};
// clang-format on

TEST(LadderToCode, LinkPutDownBeforeItsBranch) {
  for (const LinkFirst& t : kLinkFirst) {
    SCOPED_TRACE(t.name);
    SetLadSysPara(0, 0x04, 0x400, 0);
    Rows drawn = DecodeWords(t.words);
    if (t.emptyRow >= 0) drawn.rows[t.emptyRow].cells[t.emptyColumn] = NodeCell{};
    if (t.addRow) drawn.rows[drawn.count++] = NetNodeRow{};
    for (const auto& [row, column] : t.links) {
      drawn.rows[row].cells[column].links |= lkDown;
      drawn.rows[row + 1].cells[column].links |= lkUp;
    }
    Rows edited = drawn;
    int32_t error = -1;
    const std::vector<uint16_t> words = Encode(edited, &error);
    ASSERT_EQ(error, 0);
    EXPECT_EQ(words, t.expected);
    ExpectSameCells(edited, drawn);
    ExpectSameCells(DecodeWords(words), drawn);
  }
}

// Branches of one TR point after an output of lines only: an LD TR goes only where the
// power before it is still the point's, after that output or after the coils of a branch
// without contacts. After a branch's contact, or after the output coil of a box (which
// holds the box's result), the next branch keeps its LD TR.
TEST(LadderToCode, ABranchAfterAContactOrABoxOutputKeepsItsLdTr) {
  struct Case {
    const char* name;
    std::vector<uint16_t> drawn, compiled;
  };
  const Case kCases[] = {
      {"CoilsOnly",
       {0x4000, 0xC400, 0xC100, 0x6400, 0xC101, 0x6400, 0x8004, 0xC102},
       {0x4000, 0xC100, 0xC101, 0x8004, 0xC102}},
      {"AfterAContact",
       {0x4000, 0xC400, 0xC100, 0x6400, 0x8003, 0xC101, 0x6400, 0x8004, 0xC102},
       {0x4000, 0xC400, 0xC100, 0x8003, 0xC101, 0x6400, 0x8004, 0xC102}},
      {"AfterABoxOutput",
       {0x4000, 0xC400, 0xC100, 0x6400, 0xF496, 0x0A00, 0x6FFC, 0xC101, 0x6400, 0x8004, 0xC102},
       {0x4000, 0xC400, 0xC100, 0xF496, 0x0A00, 0x6FFC, 0xC101, 0x6400, 0x8004, 0xC102}},
  };
  SetLadSysPara(0, 0x04, 0x400, 0);
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    Rows drawn = DecodeWords(c.drawn);
    const Rows before = drawn;
    int32_t error = -1;
    const std::vector<uint16_t> words = Encode(drawn, &error);
    ASSERT_EQ(error, 0);
    EXPECT_EQ(test::Hex(words), test::Hex(c.compiled));
    ExpectSameCells(before, DecodeWords(words));
  }
}

TEST(LadderToCode, TwoNetworksCarryNumbersAndAddresses) {
  SetLadSysPara(0, 0x04, 0x400, 0);
  Rows a = DecodeWords({kOrgX0, kOutY0});
  Rows b = DecodeWords({0x4001, kOutY1});
  Rows both;
  both.rows[0] = a.rows[0];
  both.rows[1] = b.rows[0];
  both.count = 2;
  both.rows[0].netNumber = 5;
  both.rows[0].startWord = 100;
  int32_t error = -1;
  const std::vector<uint16_t> words = Encode(both, &error);
  ASSERT_EQ(error, 0);
  EXPECT_EQ(words, (std::vector<uint16_t>{kOrgX0, kOutY0, 0x4001, kOutY1}));
  EXPECT_EQ(both.rows[0].netNumber, 5);
  EXPECT_EQ(both.rows[0].startWord, 100);
  EXPECT_EQ(both.rows[1].netNumber, 6);
  EXPECT_EQ(both.rows[1].startWord, 102);
  EXPECT_EQ(both.rows[0].rowFlags, 0x1A);
  EXPECT_EQ(both.rows[1].rowFlags, 0x1A);
}

// Each text definition writes the text of its own row, and its row keeps the text
// flags the decoder gave it.
TEST(LadderToCode, TextDefinitionsKeepTheirTextAndFlags) {
  SetLadSysPara(0, 0x04, 0x400, 0);
  const std::vector<uint16_t> block = {0xF07F, 0x042D, 0x424C, 0x4F43, 0x4B53, 0x3A41};  // "BLOCKS:A"
  const std::vector<uint16_t> section = {0xF07F, 0x032D, 0x5345, 0x4354, 0x3A42};        // "SECT:B"
  Rows a = DecodeWords(block);
  Rows b = DecodeWords(section);
  ASSERT_EQ(a.count, 1);
  ASSERT_EQ(b.count, 1);
  EXPECT_EQ(a.rows[0].textFlags & 0xF0, tfText | tfBlockStart);
  Rows both;
  both.rows[0] = a.rows[0];
  both.rows[1] = b.rows[0];
  both.count = 2;
  int32_t error = -1;
  std::vector<uint16_t> expected = block;
  expected.insert(expected.end(), section.begin(), section.end());
  EXPECT_EQ(Encode(both, &error), expected);
  ASSERT_EQ(error, 0);
  EXPECT_EQ(both.rows[0].textFlags, a.rows[0].textFlags);
  EXPECT_EQ(both.rows[1].textFlags, b.rows[0].textFlags);
  EXPECT_EQ(both.rows[1].textFlags & 0xF0, tfText | tfSection);
}

// An omitted last operand of PLSO (box row 3, slot B) is written, so it reads back omitted.
TEST(LadderToCode, PlsoKeepsAnOmittedLastOperand) {
  SetLadSysPara(0, 0x04, 0x400, 0);
  DecodedInstr plso{};
  plso.cls = icFunction;
  plso.kind = 81;
  const uint16_t ops[6] = {1, 100, 0x0A00, 256, 257, 0x0A02};
  for (int k = 0; k < 6; ++k) plso.operands[k] = ops[k];
  plso.constFlags = 0x02;
  uint16_t out[kMaxInstrWords];
  std::vector<uint16_t> words = {kOrgX0, 0x6001, 0x6002};  // its three inputs
  const int n = EmitInstruction(plso, {}, out);
  words.insert(words.end(), out, out + n);
  Rows drawn = DecodeWords(words);
  ASSERT_GE(drawn.count, 4);
  NodeCell& last = drawn.rows[3].cells[8];
  ASSERT_TRUE(last.attrs & saBPresent);
  last.attrs = uint8_t((last.attrs & ~saBConst) | saBOmitted);
  last.slotB = 0;
  Rows edited = drawn;
  int32_t error = -1;
  const std::vector<uint16_t> again = Encode(edited, &error);
  ASSERT_EQ(error, 0);
  ExpectSameCells(drawn, DecodeWords(again));
}

TEST(LadderToCode, FailureWritesNothingBack) {
  SetLadSysPara(0, 0x04, 0x400, 0);
  Rows r = DecodeWords({kOrgX0, kOutY0, kOutY1});
  r.rows[1].cells[1].links &= uint8_t(~lkUp);  // the vertical link loses its lower half
  const Rows before = r;
  std::vector<uint16_t> code(202, 0x1234);
  int32_t words = -1;
  EXPECT_EQ(NodeTranCode(r.rows, r.count, code.data(), &words), teLinks);
  EXPECT_EQ(words, 0);
  EXPECT_EQ(std::memcmp(r.rows, before.rows, sizeof r.rows), 0);
  for (uint16_t w : code) EXPECT_EQ(w, 0x1234);
}

TEST(LadderToCode, CodeSizeLimitBelowOs400) {
  SetLadSysPara(0, 0x03, 0, 0);  // OS 0x300: at most 64 words
  // Three rows of contacts joined before one coil stay within 64 words; a fourth does not.
  auto rung = [](int rows) {
    std::vector<uint16_t> w{kOrgX0};
    for (int i = 0; i < 19; ++i) w.push_back(uint16_t(0x8001 + i));
    for (int r = 1; r < rows; ++r) {
      w.push_back(uint16_t(0x6000 + 20 * r));
      for (int i = 1; i < 20; ++i) w.push_back(uint16_t(0x8000 + 20 * r + i));
      w.push_back(uint16_t(0xE400 | (r << 5) | 20));
    }
    w.push_back(kOutY0);
    return w;
  };
  Rows three = DecodeWords(rung(3));
  int32_t error = -1;
  EXPECT_EQ(Encode(three, &error).size(), 64u);
  EXPECT_EQ(error, 0);
  Rows four = DecodeWords(rung(4));
  const Rows before = four;
  Encode(four, &error);
  EXPECT_EQ(error, teCodeLength);
  EXPECT_EQ(std::memcmp(four.rows, before.rows, sizeof four.rows), 0);
}

}  // namespace
}  // namespace quillcore

namespace quillcore {
namespace {

// A coil with a vertical link at its own column: the decoder drew outputs that branch in
// the coil column, where a lower coil shares its row with another path; such drawings do
// not say which path feeds the coil, and are left out of the round trip.
bool OutputsBranchInCoilColumn(const Rows& r) {
  for (int row = 0; row < r.count; ++row)
    for (const NodeCell& c : r.rows[row].cells)
      if (!IsBox(c) && (c.kind == nkCoil || c.kind == nkCoilNot) && HasVerticalLink(c)) return true;
  return false;
}

TEST(LadderToCode, GeneratedRungsSurviveTheRoundTrip) {
  RungGenerator gen(2024);
  int checked = 0, refused = 0;
  for (int i = 0; i < 400; ++i) {
    SetLadSysPara(0, 0x04, 0x400, 0);
    const std::vector<uint16_t> words = gen.Rung();
    Rows drawn;
    std::vector<uint16_t> code = Code(words);
    if (CodeTranNode(code.data(), int32_t(code.size()), drawn.rows, &drawn.count) != 0) continue;
    if (OutputsBranchInCoilColumn(drawn)) continue;
    testing::Message words_text;
    for (uint16_t w : words) words_text << std::hex << w << " ";
    SCOPED_TRACE(words_text);
    ++checked;
    Rows edited = drawn;
    int32_t error = -1;
    const std::vector<uint16_t> again = Encode(edited, &error);
    // Some drawings the decoder makes are refused by the drawing checks by design: a box
    // left in the narrow box column of a network that widened later (112), an output that
    // branches down from a box's first cell (111), paths the walk cannot follow (110).
    if (error == teLinks || error == teBoxLinks || error == teBoxPlace) {
      ++refused;
      continue;
    }
    ASSERT_EQ(error, 0);
    Rows redrawn;
    std::vector<uint16_t> code2 = Code(again);
    ASSERT_EQ(CodeTranNode(code2.data(), int32_t(code2.size()), redrawn.rows, &redrawn.count), 0);
    ExpectSameCells(drawn, redrawn);
  }
  EXPECT_GT(checked, 200);
  EXPECT_LT(refused * 20, checked) << refused << " of " << checked << " refused";
}

}  // namespace
}  // namespace quillcore

namespace quillcore {
namespace {

struct DrawingFault {
  const char* name;
  std::vector<uint16_t> words;  // the drawing comes from decoding these
  void (*spoil)(NetNodeRow* rows);
  int error;
};

// ORG X0, (+1) R0 with its output to a coil: the box stands in columns 7-9.
const std::vector<uint16_t> kBoxRung = {0x4000, 0xF496, 0x0000, 0x6FFC, 0xC100};

// ORG X0, a compare box in its AND form (cells 1-3), OUT Y0.
const std::vector<uint16_t> kCompareAnd = {0x4000, 0xF47F, 0x0021, 5, 6, 0xC100};

// ORG X0, MC 0: the MC box stands in columns 7-9 of row 0.
const std::vector<uint16_t> kMcRung = {0x4000, 0xFC88, 0x0000};

// Rows 0 and 1 of ORG X0, OUT Y0, OUT Y1, with the MC box in place of the coil of row 0:
// what row 1 then shows in its box and coil columns comes after the MC.
void McAboveSecondRow(NetNodeRow* r) {
  const Rows mc = DecodeWords(kMcRung);
  for (int c = 7; c < kNarrowColumns; ++c) r[0].cells[c] = mc.rows[0].cells[c];
  r[0].rowFlags |= uint8_t(mc.rows[0].rowFlags & (rfBox | rfBoxEnd));
}

// Puts the box that `words` draw in columns 7-9 of row 0 into row 1, without a coil.
void BoxInSecondRow(NetNodeRow* r, const std::vector<uint16_t>& words) {
  const Rows box = DecodeWords(words);
  for (int c = 7; c <= 9; ++c) r[1].cells[c] = box.rows[0].cells[c];
  r[1].cells[10] = NodeCell{};
  r[1].rowFlags |= uint8_t(box.rows[0].rowFlags & (rfBox | rfBoxEnd));
}

// STP S0, the transition FROM S0, X0, TO S1; and two stacked FROMs before X0 and TO.
const std::vector<uint16_t> kStepNet = {0xFC84, 1064, 0x9FE9, 0xFC87, 1064, 0x6428, 0x8000, 0xFC86, 1065};
const std::vector<uint16_t> kFromStack = {0xFC87, 1065, 0x6429, 0xFC87, 1066, 0x642A, 0x8000, 0xFC86, 1067};

// clang-format off
const DrawingFault kFaults[] = {
  {"LinkWithoutLowerHalf", {0x4000, 0xC100, 0xC101},
   [](NetNodeRow* r) { r[1].cells[1].links = 0; }, teLinks},
  {"UpLinkInFirstRow", {0x4000, 0xC100},
   [](NetNodeRow* r) { r[0].cells[3].links |= lkUp; }, teBoxLinks},
  {"PowerFlowInColumnZero", {0x4000, 0xC100},
   [](NetNodeRow* r) { r[0].cells[0].kind = nkFlowUp; }, teColumnZero},
  {"BoxOutOfPlace", kBoxRung,
   [](NetNodeRow* r) {
     for (int c = 7; c <= 9; ++c) r[0].cells[c - 2] = r[0].cells[c];
     r[0].cells[8] = NodeCell{};
     r[0].cells[9] = NodeCell{};
     r[0].cells[8].kind = r[0].cells[9].kind = nkLine;
   }, teBoxPlace},
  {"InputMarkMissing", kBoxRung,
   [](NetNodeRow* r) { r[0].cells[7].flags &= uint8_t(~cfPort); }, teInputMarks},
  {"OperandBeyondCount", kBoxRung,
   [](NetNodeRow* r) { r[0].cells[8].attrs |= saBPresent; }, teOperandSlot},
  {"OutputMarkMissing", kBoxRung,
   [](NetNodeRow* r) { r[0].cells[9].flags &= uint8_t(~cfPort); }, teOutputMarks},
  {"ContactRightOfBox", kBoxRung,
   [](NetNodeRow* r) { r[0].cells[10].kind = nkContact; }, teBoxRight},
  // a compare box's three cells out of order, of two kinds, or without the first
  {"CompareCellsSwapped", kCompareAnd,
   [](NetNodeRow* r) { std::swap(r[0].cells[2], r[0].cells[3]); }, teBoxRight},
  {"CompareCellsOfTwoKinds", kCompareAnd,
   [](NetNodeRow* r) { r[0].cells[3].kind = uint8_t(r[0].cells[1].kind + 1); }, teBoxRight},
  {"CompareWithoutFirstCell", kCompareAnd,
   [](NetNodeRow* r) { r[0].cells[1] = NodeCell{}; r[0].cells[1].kind = nkLine; }, teBoxRight},
  {"CompareCellBeyondThird", kCompareAnd,
   [](NetNodeRow* r) { r[0].cells[4] = r[0].cells[3]; r[0].cells[4].boxPos = uint8_t(3 << 4); }, teBoxRight},
  // one MC, SKP, BREAK, JMP or CALL per network: nothing may follow it in a lower row
  {"CoilAfterMc", {0x4000, 0xC100, 0xC101},
   [](NetNodeRow* r) { McAboveSecondRow(r); }, teCoilAfterBranch},
  {"TimerAfterMc", {0x4000, 0xC100, 0xC101},
   [](NetNodeRow* r) { McAboveSecondRow(r); BoxInSecondRow(r, {0x4000, 0xFD81, 100, 922}); },
   teSpecialAfterBranch},
  {"FunctionBoxAfterMc", {0x4000, 0xC100, 0xC101},
   [](NetNodeRow* r) { McAboveSecondRow(r); BoxInSecondRow(r, kBoxRung); }, teFunctionAfterBranch},
  // step networks
  {"CoilAfterTransition", kStepNet,
   [](NetNodeRow* r) { r[1].cells[10].kind = nkCoil; r[1].cells[10].slotA = 256; }, teStepOutputs},
  {"BoxAfterTransition", kStepNet,
   [](NetNodeRow* r) { const Rows box = DecodeWords(kBoxRung);
                       for (int c = 7; c <= 9; ++c) r[1].cells[c] = box.rows[0].cells[c]; }, teStepOutputs},
  {"ToAboveLineEnd", kStepNet,
   [](NetNodeRow* r) { r[0].cells[7] = r[1].cells[7]; r[0].cells[8] = r[1].cells[8]; }, teStepBoxAbove},
  {"FromBranchInColumnTwo", kFromStack,
   [](NetNodeRow* r) { r[0].cells[2].links |= lkDown; r[1].cells[2].links |= lkUp; }, teStepColumns},
  {"ElementBesideFromStack", kFromStack,
   [](NetNodeRow* r) { r[1].cells[2].kind = nkContact; }, teStepStack},
  {"ToWithoutStep", {0x4000, 0xC100, 0xC101},
   [](NetNodeRow* r) { r[0].cells[7] = r[0].cells[8] = NodeCell{};
                       r[0].cells[9] = r[0].cells[10] = NodeCell{};
                       const std::vector<uint16_t> to = {0x4000, 0xFC86, 1065};
                       Rows t = DecodeWords(to);
                       r[0].cells[7] = t.rows[0].cells[7]; r[0].cells[8] = t.rows[0].cells[8]; }, teLooseStepBox},
};
// clang-format on

TEST(LadderToCode, DrawingChecks) {
  for (const DrawingFault& f : kFaults) {
    SCOPED_TRACE(f.name);
    SetLadSysPara(0, 0x04, 0x400, 0);
    Rows r = DecodeWords(f.words);
    f.spoil(r.rows);
    int32_t error = 0;
    Encode(r, &error);
    EXPECT_EQ(error, f.error);
  }
}

}  // namespace
}  // namespace quillcore

namespace quillcore {
namespace {

// Whatever the rows hold, compiling them stays inside the engine's buffers and either
// fails with a code or gives words that fit the caller's buffer. The rows are generated
// rungs with a few cell bytes spoiled, so that many of them get far into the walk.
TEST(LadderToCode, SpoiledRowsAreHandledSafely) {
  RungGenerator gen(99);
  uint32_t seed = 777;
  auto next = [&seed]() {
    seed = seed * 1103515245u + 12345u;
    return uint32_t(seed >> 16);
  };
  int compiled = 0;
  for (int round = 0; round < 1500; ++round) {
    SetLadSysPara(0, 0x04, 0x400, 0);
    Rows r;
    std::vector<uint16_t> code = Code(gen.Rung());
    if (CodeTranNode(code.data(), int32_t(code.size()), r.rows, &r.count) != 0) continue;
    uint8_t* bytes = reinterpret_cast<uint8_t*>(&r.rows[0].cells[0]);
    const int spoil = 1 + int(next() % 3);
    for (int k = 0; k < spoil; ++k) {
      const int row = int(next() % uint32_t(r.count));
      const size_t at = size_t(next() % (kColumns * sizeof(NodeCell)));
      bytes = reinterpret_cast<uint8_t*>(&r.rows[row].cells[0]);
      bytes[at] = uint8_t(next());
    }
    std::vector<uint16_t> out(202, 0xFFFF);
    int32_t words = -1;
    const int32_t error = NodeTranCode(r.rows, r.count, out.data(), &words);
    if (error == 0) {
      ++compiled;
      ASSERT_GE(words, 0);
      ASSERT_LE(words, 128);
    } else {
      ASSERT_EQ(words, 0);
    }
  }
  EXPECT_GT(compiled, 100);
}

}  // namespace
}  // namespace quillcore
