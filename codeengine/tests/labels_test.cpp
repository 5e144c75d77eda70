// Labels a network defines or jumps to, BREAK addresses and MPARA counts.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "quillcore/Quillcore18.h"
#include "support/CodeWords.h"
#include "support/Networks.h"

namespace quillcore {
namespace {

using test::Code;

// Two 7-bit label characters in one word.
constexpr uint16_t Chars(char a, char b) { return uint16_t((a << 7) | b); }

// ORG X0, JMP to word 0x0123 naming "LOOP1".
const std::vector<uint16_t> kJumpNet = {0x4000,          0xF78C,          0x0123,
                                        Chars('L', 'O'), Chars('O', 'P'), Chars('1', 0)};
// LBL "LOOP1" opening its network.
const std::vector<uint16_t> kLabelNet = {0xEF00 | 'L', Chars('O', 'O'), Chars('P', '1'), 0};

// What either search route hands back, so that both can be held against the same expected values.
// `target` keeps its initial -1 when only the network's own label is asked for.
struct Found {
  bool found;
  std::string label;
  int16_t target;
};

// A negative count stands for the whole network; 0 has to stay usable as a real count, so it
// cannot be the default. The padding is kept out of n because words.size() is taken, not
// code.size().
Found FromCode(const std::vector<uint16_t>& words, bool target, int32_t count = -1) {
  // The caller's code holds at least 128 words.
  std::vector<uint16_t> code = Code(words, 128);
  char label[7];
  // With '#' in every byte, a label reads back as "" only if the search itself wrote a zero at
  // label[0], even when it returns false. strnlen keeps the read inside the seven bytes if no zero
  // was written.
  std::memset(label, '#', sizeof label);
  int16_t t = -1;
  const int32_t n = count < 0 ? int32_t(words.size()) : count;
  const bool f = target ? GetNetMcCJLabStr(code.data(), n, label, &t) : GetNetMcLabStr(code.data(), n, label);
  return {f, std::string(label, strnlen(label, 7)), t};
}

// Takes the other route to the same answer: the words are drawn as ladder rows first, and the
// search gets only the rows and their count.
Found FromRows(const std::vector<uint16_t>& words, bool target) {
  SetLadSysPara(0, 0x04, 0x400, 0);
  test::Network n = test::Draw(words);
  char label[7];
  std::memset(label, '#', sizeof label);
  int16_t t = -1;
  const bool f =
      target ? GetNetNdCJLabStr(n.rows, n.rowCount, label, &t) : GetNetNdLabStr(n.rows, n.rowCount, label);
  return {f, std::string(label, strnlen(label, 7)), t};
}

TEST(Labels, FromCodeAndFromRowsAlike) {
  SetLadSysPara(0, 0x04, 0x400, 0);
  struct Case {
    const char* name;
    const std::vector<uint16_t>& words;
    bool target;
    Found want;
  };
  // The -1 targets in the rows that ask for a label are not compared. The 0 in the last row is: a
  // target search that finds no jump has to overwrite the initial -1.
  const Case cases[] = {
      {"jump network, label asked", kJumpNet, false, {false, "", -1}},
      {"jump network, target asked", kJumpNet, true, {true, "LOOP1", 0x0123}},
      {"label network, label asked", kLabelNet, false, {true, "LOOP1", -1}},
      {"label network, target asked", kLabelNet, true, {false, "", 0}},
  };
  for (const Case& c : cases) {
    for (bool rows : {false, true}) {
      const Found f = rows ? FromRows(c.words, c.target) : FromCode(c.words, c.target);
      EXPECT_EQ(f.found, c.want.found) << c.name << (rows ? " (rows)" : " (code)");
      EXPECT_EQ(f.label, c.want.label) << c.name << (rows ? " (rows)" : " (code)");
      if (c.target) {
        EXPECT_EQ(f.target, c.want.target) << c.name << (rows ? " (rows)" : " (code)");
      }
    }
  }
}

TEST(Labels, CodeSearchStopsAtTheWordCount) {
  SetLadSysPara(0, 0x04, 0x400, 0);
  // The jump network has six words with 0xF78C at index 1. A count of 6 takes in the whole JMP, 1
  // ends just before it and 0 leaves nothing to search.
  EXPECT_TRUE(FromCode(kJumpNet, true, 6).found);
  EXPECT_FALSE(FromCode(kJumpNet, true, 1).found) << "the JMP starts at word 1";
  EXPECT_FALSE(FromCode(kJumpNet, true, 0).found);
}

TEST(Labels, ReadsNoMoreOfTheCodeThanItsWordCount) {
  SetLadSysPara(0, 0x04, 0x400, 0);
  // Exactly the network's words, as the program model holds them: an address sanitizer
  // sees any read beyond them.
  const std::vector<uint16_t> words = Code(kJumpNet);
  auto code = std::make_unique<uint16_t[]>(words.size());
  std::memcpy(code.get(), words.data(), words.size() * 2);
  char label[7];
  int16_t target = 0;
  EXPECT_TRUE(GetNetMcCJLabStr(code.get(), int32_t(words.size()), label, &target));
  EXPECT_EQ(target, 0x0123);
  EXPECT_FALSE(GetNetMcLabStr(code.get(), int32_t(words.size()), label));
}

// `breaks` BREAK instructions at the given word addresses, AND X1 elsewhere, then the end mark.
std::vector<uint16_t> ProgramWithBreaks(std::initializer_list<int> at, int length) {
  std::vector<uint16_t> words;
  // Addresses must ascend by at least two, since a BREAK takes two words and the filler only adds
  // words: {20, 21} would put the second one at 22.
  for (int a : at) {
    while (int(words.size()) < a) words.push_back(0x8001);
    words.push_back(0xFC76);
    words.push_back(0x0009);
  }
  while (int(words.size()) < length) words.push_back(0x8001);
  words.push_back(0xFFFF);
  return Code(words);
}

TEST(Breakpoints, CountAndAddresses) {
  SetLadSysPara(0, 0x04, 0x400, 0);
  std::vector<uint16_t> image = ProgramWithBreaks({20, 57}, 80);
  struct Case {
    int16_t words;
    std::vector<int16_t> want;
  };
  // Only the first word of a BREAK has to lie below the count: 58 still takes in the one at 57,
  // whose second word is at 58, while 57 drops it.
  const Case cases[] = {{int16_t(image.size()), {20, 57}}, {58, {20, 57}}, {57, {20}}, {20, {}}, {0, {}}};
  for (const Case& c : cases) {
    EXPECT_EQ(GetBreakCnt(image.data(), c.words), int32_t(c.want.size())) << c.words;
    std::vector<int16_t> addresses(c.want.size() + 1, -7);
    EXPECT_EQ(GetBreakAddress(image.data(), c.words, addresses.data()), int32_t(c.want.size())) << c.words;
    for (size_t i = 0; i < c.want.size(); ++i) EXPECT_EQ(addresses[i], c.want[i]) << c.words;
    EXPECT_EQ(addresses.back(), -7) << "nothing written past the BREAK count";
  }
}

TEST(Breakpoints, WordCountIsTakenUnsigned) {
  SetLadSysPara(0, 0x04, 0x400, 0);
  // A full image of 32,768 words passes as the short -32768; BREAK at the last words.
  std::vector<uint16_t> image = ProgramWithBreaks({32765}, 32767);
  // 32765 filler words, two for BREAK and the end mark make 32768. As a short that count has the
  // bits 0x8000, which would be negative if read as signed.
  ASSERT_EQ(image.size(), 32768u);
  int16_t address = 0;
  EXPECT_EQ(GetBreakAddress(image.data(), int16_t(-32768), &address), 1);
  EXPECT_EQ(address, 32765);
}

// MPARA (function 141): its pulse output is the mode in head bits 0-1; operand 1 is SR.
constexpr uint16_t Mpara(int output) { return uint16_t(((0xFC | output) << 8) | 0xD0); }

TEST(Mpara, CountsPerPulseOutput) {
  SetLadSysPara(0, 0x04, 0x400, 0);
  std::vector<uint16_t> image =
      Code({0x4000, Mpara(0), 0x0A00, 0x4001, Mpara(3), 0x0A02, 0x4002, Mpara(3), 0x0A04, 0x8001, 0xFFFF});
  // The first four start at -1, so the zeros expected for outputs 1 and 2 must be written by the
  // call. The fifth guards the end of the array.
  int16_t counts[5] = {-1, -1, -1, -1, -7};
  EXPECT_EQ(GetMPARACntPSONo(image.data(), int16_t(image.size()), counts), 3);
  EXPECT_EQ(counts[0], 1);
  EXPECT_EQ(counts[1], 0);
  EXPECT_EQ(counts[2], 0);
  EXPECT_EQ(counts[3], 2);
  EXPECT_EQ(counts[4], -7);
  EXPECT_EQ(GetMPARACntPSONo(image.data(), 4, counts), 1) << "only the MPARA below word 4";
  // The first call left 2 here, so 0 shows that a call starts its counts afresh. Word 4 is itself
  // the first Mpara(3), just outside the count.
  EXPECT_EQ(counts[3], 0);
}

}  // namespace
}  // namespace quillcore
