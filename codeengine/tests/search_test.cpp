// Search in networks: search texts, the walk from match to match in both directions,
// the match rules for elements, box operands, blocks, names and labels, and the texts
// reported with a match.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "quillcore/Quillcore18.h"
#include "support/CodeWords.h"

namespace quillcore {
namespace {

using test::Code;

struct Found {
  int row, column, index;
  bool operator==(const Found&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Found& f) {
  return os << "(" << f.row << "," << f.column << "," << f.index << ")";
}

constexpr uint32_t kReadRef = 0x4400;     // read operands by reference
constexpr uint32_t kAnyRef = 0xC400;      // read and written operands by reference
constexpr uint32_t kNames = 0x0300;       // instruction and label names, text kept
constexpr Found kAfterEnd = {16, 22, 0};  // a backward search starts after the last cell

// Every match of a search, passing each found position back as the next start.
std::vector<Found> FindAll(const std::vector<uint16_t>& words, const char* pattern, uint32_t mask,
                           bool backward = false, Found from = {0, -1, 0}) {
  const std::vector<uint16_t> code = Code(words, 128);
  std::vector<Found> all;
  for (int guard = 0; guard < 64; ++guard) {
    int32_t row = -1, column = -1, index = -1;
    char text[32], text2[32];
    if (!GetSchNetNode(code.data(), int32_t(code.size()), from.row, from.column, from.index, pattern, mask,
                       backward ? 1 : 0, &row, &column, &index, text, text2))
      break;
    from = {row, column, index};
    all.push_back(from);
  }
  return all;
}

struct Texts {
  std::string text, text2;
};

// The texts of the first match.
Texts FirstTexts(const std::vector<uint16_t>& words, const char* pattern, uint32_t mask) {
  const std::vector<uint16_t> code = Code(words, 128);
  int32_t row = 0, column = 0, index = 0;
  char text[32] = "#", text2[32] = "#";
  EXPECT_TRUE(GetSchNetNode(code.data(), int32_t(code.size()), 0, -1, 0, pattern, mask, 0, &row, &column,
                            &index, text, text2));
  return {text, text2};
}

// Networks (boxes stand in columns 7-9, their operands in column 8).
const std::vector<uint16_t> kDifuAndMov = {0x4000, 0xC400, 0xF0F6, 10,
                                           0x6400, 0xF4AC, 2049,   2560};  // DIFU X10; MOV WX8 R0
const std::vector<uint16_t> kT5ToR0 = {0x4205, 0xF4AC, 922, 2560};         // ORG T5, MOV T5 R0
const std::vector<uint16_t> kMean = {0x4000, 0xF4E2, 99, 2560, 2580};  // MEAN R0, count 99 (shown 100), R10
const std::vector<uint16_t> kMul = {0x4000, 0x6001, 0xF466, 2560, 2562, 2564};  // (*) R0 R1 R2
const std::vector<uint16_t> kXor = {0x4000, 0xF4CA, 2560, 2560, 2560};          // XOR R0 R0 R0
const std::vector<uint16_t> kFill = {0x4000, 0xF5F8, 5, 2760, 9};  // T_FIL 5 into R100, ten registers
const std::vector<uint16_t> kMovR10R100 = {0x4000, 0xF4AC, 2580, 2760};
const std::vector<uint16_t> kTimer = {0x4000, 0xFD81, 100, 922};        // T5 of 0.1 s, preset 100
const std::vector<uint16_t> kLabel = {0xEF41, ('B' << 7) | 'C', 0, 0};  // LBL ABC
const std::vector<uint16_t> kCoilX0 = {0x4001, 0xC000};                 // ORG X1, OUT X0
const std::vector<uint16_t> kMpara = {0x4000, 0xF0D0, 2560};            // MPARA mode 0, R0

class Search : public ::testing::Test {
 protected:
  void SetUp() override { SetLadSysPara(0, 4, 0x400, 0); }
};

struct SearchCase {
  const char* name;
  const std::vector<uint16_t>* network;
  const char* pattern;
  uint32_t mask;
  std::vector<Found> found;
};

void PrintTo(const SearchCase& c, std::ostream* os) { *os << c.name; }

const SearchCase kCases[] = {
    // A bit operand of a box, and the word group that holds the bit (WX8 = 2049).
    {"BitFindsItsOperandAndItsWordGroup", &kDifuAndMov, "X10", kReadRef, {{0, 8, 0}, {1, 8, 0}}},
    // The contact T5 (517) and the box operand naming the timer's value register (922).
    {"TimerFindsContactAndValueRegister", &kT5ToR0, "T5", kReadRef | 0x1, {{0, 0, 0}, {0, 8, 0}}},
    {"TimerContactOnlyWithoutBoxMasks", &kT5ToR0, "T5", 0x1, {{0, 0, 0}}},
    {"AllTimersByAreaStart", &kT5ToR0, "T*", kReadRef | 0x1, {{0, 0, 0}, {0, 8, 0}}},
    {"TimerBoxAsAWhole", &kTimer, "T5", 0x100, {{0, 8, 0}}},
    // A count of kind 8 is stored one lower than shown.
    {"ConstantOfKind8ComparesPlusOne", &kMean, "100", kAnyRef, {{0, 8, 1}}},
    {"ConstantStoredValueIsNotShown", &kMean, "99", kAnyRef, {}},
    {"ConstantPrefixWithKeptText", &kMean, "10*", kAnyRef | 0x200, {{0, 8, 1}}},
    {"ParenStarNamesFunction13", &kMul, "(*)", kNames, {{0, 8, 0}}},
    {"AliasNamesFunction13", &kMul, "MUL", kNames, {{0, 8, 0}}},
    {"NamePrefix", &kMovR10R100, "MO*", kNames, {{0, 8, 0}}},
    {"NameNeedsItsWholeLength", &kMovR10R100, "MO", kNames, {}},
    {"FunctionNumber", &kMovR10R100, "F8", 0x100, {{0, 8, 0}}},
    {"FunctionNumberAskingForTheDForm", &kMovR10R100, "F8", 0x10100, {}},
    {"WrittenOperandsNeedTheWrittenBit", &kMovR10R100, "R100", kReadRef, {}},
    {"WrittenOperand", &kMovR10R100, "R100", kAnyRef, {{0, 8, 1}}},
    {"RegisterPrefixWithKeptText", &kMovR10R100, "R10*", kAnyRef | 0x200, {{0, 8, 0}, {0, 8, 1}}},
    {"LongerPrefix", &kMovR10R100, "R100*", kAnyRef | 0x200, {{0, 8, 1}}},
    // Without 0x200 the stored text is empty, so every prefix comparison succeeds.
    {"PrefixWithoutKeptTextMatchesEveryRegister", &kMovR10R100, "R7*", kAnyRef, {{0, 8, 0}, {0, 8, 1}}},
    {"RegisterClassOfR0ToR3839", &kMovR10R100, "HR", kAnyRef, {{0, 8, 0}, {0, 8, 1}}},
    {"RegisterClassOfD", &kMovR10R100, "D*", kAnyRef, {}},
    // R105 lies inside the ten registers the fill writes from R100.
    {"BlockHoldsTheRegister", &kFill, "R105", 0xC800, {{0, 8, 1}}},
    {"BlockEndsAtItsLength", &kFill, "R110", 0xC800, {}},
    {"BlockRegisterIsNoReference", &kFill, "R105", kAnyRef, {}},
    {"CommunicationCategory", &kMpara, "", 0x04000100, {{0, 8, 0}}},
    {"CommunicationCategoryOnlyThose", &kMovR10R100, "", 0x04000100, {}},
    {"LabelName", &kLabel, "ABC", 0x200, {{0, 1, 0}}},
    {"LabelPrefix", &kLabel, "AB*", 0x200, {{0, 1, 0}}},
    {"LabelNameLongerThanTheLabel", &kLabel, "ABCD", 0x200, {}},
    // A value search reads no text; nothing sets its value, so it looks for operand 0.
    {"ValueSearchAmongCoils", &kCoilX0, "X9", 0x20000000, {{0, 10, 0}}},
    {"ValueSearchAmongContacts", &kCoilX0, "X9", 0x60000000, {}},
};

class SearchCases : public Search, public ::testing::WithParamInterface<SearchCase> {};

TEST_P(SearchCases, AllMatchesForward) {
  const SearchCase& c = GetParam();
  EXPECT_EQ(FindAll(*c.network, c.pattern, c.mask), c.found);
}

INSTANTIATE_TEST_SUITE_P(Search, SearchCases, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Forward, after slot B of a box row comes slot A of the same cell; backward, after
// slot A comes slot B.
TEST_F(Search, SlotsOfOneCellInBothDirections) {
  EXPECT_EQ(FindAll(kXor, "R0", kAnyRef), (std::vector<Found>{{0, 8, 0}, {0, 8, 1}, {0, 8, 2}}));
  EXPECT_EQ(FindAll(kXor, "R0", kAnyRef, true, kAfterEnd),
            (std::vector<Found>{{0, 8, 2}, {0, 8, 1}, {0, 8, 0}}));
  // Resuming after operand 1 (slot B of box row 1) tests slot A of that cell first.
  EXPECT_EQ(FindAll(kXor, "R0", kAnyRef, false, {0, 8, 1}), (std::vector<Found>{{0, 8, 2}}));
}

TEST_F(Search, TextsOfAMatch) {
  const Texts contact = FirstTexts(kT5ToR0, "T5", 0x1);
  EXPECT_EQ(contact.text, "     T5     ");
  EXPECT_EQ(contact.text2, "");
  const Texts operand = FirstTexts(kT5ToR0, "T5", kReadRef);
  EXPECT_EQ(operand.text, "FUN   08 _.MOV    ");
  EXPECT_EQ(operand.text2, "S :  T5     ");
  const Texts name = FirstTexts(kMovR10R100, "MOV", kNames);
  EXPECT_EQ(name.text, "FUN   08 _.MOV    ");
  EXPECT_EQ(name.text2, "");
  const Texts timer = FirstTexts(kTimer, "T5", 0x100);
  EXPECT_EQ(timer.text, "T5    .1   100    ");
  EXPECT_EQ(timer.text2, "");
}

TEST_F(Search, SearchTexts) {
  const struct {
    const char* text;
    uint32_t mask;
    bool ok;
  } kTexts[] = {
      {"", 0, false},
      {"", 0x200, true},       // a label search for an empty name
      {"", 0x01000100, true},  // category: boxes with an operand missing
      {"(*)", 0x100, false},   // names need the kept text
      {"(*)", kNames, true},
      {"X999", kReadRef, false},
      {"X999", kReadRef | 0x200, true},  // label names only
      {"R100V", kReadRef, true},
      {"V", kReadRef, true},
      {"P", kReadRef, true},
      {"WX*", kReadRef, true},
      {"ROR", kReadRef, true},
      {"F222", 0x100, false},
      {"12345678901234567", kReadRef, false},  // more than 15 characters
  };
  for (const auto& t : kTexts) EXPECT_EQ(GetSchStrMask(t.text, t.mask), t.ok) << t.text << " " << t.mask;
}

TEST_F(Search, NothingToSearch) {
  const std::vector<uint16_t> code = Code({0xFFFF}, 128);
  int32_t row = 0, column = 0, index = 0;
  char text[32] = "#", text2[32] = "#";
  EXPECT_FALSE(GetSchNetNode(code.data(), int32_t(code.size()), 0, -1, 0, "X0", 0x1, 0, &row, &column, &index,
                             text, text2));
  EXPECT_EQ(text[0], '\0');
  EXPECT_EQ(text2[0], '\0');
  // A start far outside the rows ends the walk at once, in either direction.
  EXPECT_EQ(FindAll(kT5ToR0, "T5", 0x1, false, {1000000, 5, 1000000}), std::vector<Found>{});
  EXPECT_EQ(FindAll(kT5ToR0, "T5", 0x1, true, {1000000, 5, 1000000}), (std::vector<Found>{{0, 0, 0}}));
}

}  // namespace
}  // namespace quillcore
