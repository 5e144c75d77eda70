// The engine's limits and report size, and the system bytes a check settles
// taken into the project image with the words sent afterwards.
#include "frame/core/SyntaxTakeover.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "frame/core/SearchHitLines.h"
#include "model/TPLCMem.h"

namespace {

TEST(SyntaxCheckLimits, LimitsAreClampedAndTheReportReadAtMostWhole) {
  struct Case {
    int given, handed;
  } const limits[] = {{-5, 0}, {0, 0}, {1, 1}, {25, 25}, {99, 99}, {100, 99}, {1000, 99}};
  for (const Case& c : limits) EXPECT_EQ(ClampCheckLimit(c.given), c.handed) << c.given;

  struct Entries {
    int errors, warnings, read;
  } const entries[] = {{0, 0, 0}, {3, 4, 7}, {99, 99, 100}, {60, 40, 100}, {-1, 5, 5}};
  for (const Entries& c : entries)
    EXPECT_EQ(ReportEntries(c.errors, c.warnings), c.read) << c.errors << "+" << c.warnings;
}

// A checked work copy that differs from the image in every settled byte,
// in one of the four words and in a byte the check must not take.
std::vector<uint8_t> CheckedCopyOf(const TPLCMem& m, std::initializer_list<uint16_t> bytes) {
  std::vector<uint8_t> copy(m.Image, m.Image + TPLCMem::kImageSize);
  for (uint16_t b : bytes) copy[b] = uint8_t(m.Image[b] ^ 0x5A);
  return copy;
}

TEST(SyntaxTakeover, NewLayoutTakesItsBytesAndOnlyChangedWords) {
  TPLCMem m;
  m.Init(16, 0x500);
  m.UpdateChecksums(false);
  std::vector<uint8_t> checked = CheckedCopyOf(m, {19, 257, 258, 259, 492, 493, 298, 299, 600});
  const uint16_t sumBefore = m.Word(200);

  // Offline nothing is sent.
  TPLCMem offline;
  offline.Init(16, 0x500);
  EXPECT_TRUE(TakeOverCheckedBytes(checked.data(), offline, false, false).empty());

  const std::vector<uint16_t> writes = TakeOverCheckedBytes(checked.data(), m, true, false);
  for (uint16_t b : {19, 257, 258, 259, 492, 493, 298, 299}) EXPECT_EQ(m.Image[b], checked[b]) << b;
  EXPECT_NE(m.Image[600], checked[600]) << "a byte outside the settled ones stays";
  EXPECT_EQ(m.Image[257], checked[257]) << "the syntax byte is the checked one";
  EXPECT_NE(m.Word(200), sumBefore) << "the sums follow the new bytes";
  EXPECT_EQ(writes, (std::vector<uint16_t>{18, 256, 258, 492, 298, 200, 202, 204, 206}));

  // Nothing changed in the words: none of them is sent.
  EXPECT_EQ(TakeOverCheckedBytes(checked.data(), m, true, false),
            (std::vector<uint16_t>{18, 256, 258, 492, 200, 202, 204, 206}));
}

TEST(SyntaxTakeover, OldLayoutTakesItsBytesAndTheRunBitWhileConnected) {
  for (bool running : {false, true}) {
    SCOPED_TRACE(running ? "running" : "stopped");
    TPLCMem m;
    m.Init(16, 0x3F0);
    m.UpdateChecksums(false);
    std::vector<uint8_t> checked = CheckedCopyOf(m, {0x6790, 0x67EC, 0x67ED, 0x67EB, 0x67FA, 0x67F0});
    const std::vector<uint16_t> writes = TakeOverCheckedBytes(checked.data(), m, true, running);
    for (uint16_t b : {0x6790, 0x67EC, 0x67ED, 0x67EB}) EXPECT_EQ(m.Image[b], checked[b]) << std::hex << b;
    EXPECT_EQ(m.Image[0x67FA] & 0xFE, checked[0x67FA] & 0xFE);
    EXPECT_EQ(m.Image[0x67FA] & 1, running ? 1 : 0);
    EXPECT_NE(m.Image[0x67F0], checked[0x67F0]);
    EXPECT_EQ(writes, (std::vector<uint16_t>{0x6790, 0x67EA, 0x67EC, 0x67FA}));
  }
}

// A settled byte or word that changes is the project's change; the syntax
// byte, the sums, a byte the check does not take and the old layout's RUN bit
// are not.
TEST(SyntaxTakeover, AChangeIsWhatTheCheckSettlesBesidesItsFlagAndSums) {
  struct Case {
    uint16_t os, byte;
    uint8_t flip;
    bool change;
  } const cases[] = {
      {0x500, 258, 0x07, true},     {0x500, 19, 0x01, true},      {0x500, 492, 0x10, true},
      {0x500, 299, 0x01, true},     {0x500, 257, 0x01, false},    {0x500, 200, 0x01, false},
      {0x500, 600, 0x01, false},    {0x3F0, 0x6790, 0x01, true},  {0x3F0, 0x67FA, 0x02, true},
      {0x3F0, 0x67FA, 0x01, false}, {0x3F0, 0x67EB, 0x01, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.os << " byte " << c.byte << " ^" << int(c.flip));
    TPLCMem m;
    m.Init(16, c.os);
    m.UpdateChecksums(false);
    std::vector<uint8_t> checked(m.Image, m.Image + TPLCMem::kImageSize);
    EXPECT_FALSE(SettlesAChange(checked.data(), m));
    checked[c.byte] ^= c.flip;
    EXPECT_EQ(SettlesAChange(checked.data(), m), c.change);
  }
}

TEST(SearchHits, ReadabilityFollowsPasswordLevelAreaAndLock) {
  struct Case {
    int level;
    bool inSub, locked, readable;
  } const cases[] = {
      {0, false, false, true}, {0, true, false, true},  {3, false, false, false}, {3, true, false, true},
      {2, false, false, true}, {2, true, false, false}, {0, false, true, false},  {1, true, true, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(SearchHitReadable(c.level, c.inSub, c.locked), c.readable)
        << c.level << " sub " << c.inSub << " locked " << c.locked;
}

TEST(SearchHits, LinesNameRowBeforeColumnOnlyWhenReadable) {
  TSearchHit hit{"MAIN", 3, 2, 7, "LD X0", "R5"};
  struct Case {
    bool readable;
    uint8_t flags, function;
    const char* line;
  } const cases[] = {
      {true, 1, 0, "[搜寻结果] MAIN (3)[2:7]: LD X0 R5 \"X0\""},
      {false, 0, 0, "[搜寻结果] MAIN (3)[7:2]: \"X0\""},
      {false, 3, 0, "[搜寻结果] MAIN (3)[7:2]: FUN \"X0\""},
      {false, 1, 12, "[搜寻结果] MAIN (3)[7:2]: FUN[12] \"X0\""},
  };
  for (const Case& c : cases) {
    hit.cellFlags = c.flags;
    hit.function = c.function;
    // The table's texts are GBK; these lines are ASCII but for the head.
    const AnsiString line = SearchHitLine(hit, c.readable, "X0");
    EXPECT_EQ(line.substr(line.find(']') + 1), std::string(c.line).substr(std::string(c.line).find(']') + 1));
  }
}

}  // namespace
