/*
 * Checks the I/O configuration of a PLC: which generation applies, how its words are gathered from
 * memory and put back, what counts as a change, and which writes it leads to. ReadIOConfig
 * collects two 256-byte blocks and the register words into one TIOConfigSet, which callers edit
 * and hand to WriteIOConfig. The end of the second block holds the register references of three
 * blocks, and 0xFFFF there means none. The positions in Regs are shared by reading, writing back,
 * change detection and the planned writes, so moving one affects them all.
 */
#include "frame/core/IOConfigWords.h"

#include <gtest/gtest.h>

#include "model/ImageBytes.h"
#include "model/TPLCMem.h"
#include "tvutil/RefCodes.h"

namespace {

// A text that does not parse fails the test but does not stop it.
uint16_t RRef(const char* text) {
  unsigned short ref = 0xFFFF;
  EXPECT_TRUE(StrToRRef(text, ref)) << text;
  return ref;
}

TEST(IOConfigGeneration, ByClassAndOS) {
  struct Row {
    uint8_t modelClass;
    uint16_t os;
    int generation;  // -1: no dialog
    const char* key;
  };
  // The OS numbers sit on both sides of each limit. Class 16 changes generation at 0x300, 0x400,
  // 0x500 and 0x550, whereas class 64 has the same one at 0x500 and 0x550. Other classes have no
  // dialog at all.
  const Row rows[] = {
      {16, 0x560, 10, "IOTitleMsgJqM"},
      {16, 0x550, 10, "IOTitleMsgJqM"},
      {16, 0x54F, 5, "IOTitleMsgJqzM"},
      {16, 0x500, 5, "IOTitleMsgJqzM"},
      {16, 0x4FF, 4, "IOTitleMsgVksMA"},
      {16, 0x400, 4, "IOTitleMsgVksMA"},
      {16, 0x3FF, 3, nullptr},
      {16, 0x300, 3, nullptr},
      {16, 0x2FF, 2, nullptr},
      {64, 0x550, 5, "IOTitleMsgJqM"},
      {64, 0x500, 5, "IOTitleMsgJqM"},
      {64, 0x4FF, 20, "IOTitleMsgVksMC"},
      {64, 0x400, 20, "IOTitleMsgVksMC"},
      {64, 0x3FF, 19, nullptr},
      {64, 0x100, 18, nullptr},
      {32, 0x400, -1, nullptr},
      {0, 0x550, -1, nullptr},
  };
  for (const Row& r : rows) {
    const auto g = IOConfigGenerationOf(r.modelClass, r.os);
    SCOPED_TRACE(testing::Message() << int(r.modelClass) << " " << std::hex << r.os);
    ASSERT_EQ(g.has_value(), r.generation >= 0);
    if (!g) continue;
    EXPECT_EQ(g->Generation, r.generation);
    // A missing title key is compared as an empty text, so this check does not tell null from "".
    EXPECT_STREQ(g->TitleKey ? g->TitleKey : "", r.key ? r.key : "");
  }
}

class IOConfigImage : public testing::Test {
 protected:
  void SetUp() override {
    mem.Init(16, 0x450);
    // With this OS number the first block lies at 256 in the image and the second at 0. Each byte
    // holds its own index, so an offset error shows directly.
    for (int i = 0; i < 256; ++i) mem.Image[256 + i] = uint8_t(i);
    // The reference of block n is the word at 256 - 2n: 254 for block 1, 252 for block 2 and 250
    // for block 3.
    WriteWordLE(mem.Image + 254, RRef("R5000"));
    WriteWordLE(mem.Image + 252, 0xFFFF);
    WriteWordLE(mem.Image + 250, RRef("R5100"));
    IOConfigRegRecord& r1 = mem.ConfigRecords[0];
    r1.Ref = int16_t(RRef("R5000"));
    r1.Count = 16;
    r1.Words.assign(iorecord::kFirstWords, 0);
    for (int i = 0; i < 16; ++i) r1.Words[i] = uint16_t(100 + i);
    // Words 64, 65 and 94 onward lie past Count, yet they have to be carried as well.
    r1.Words[64] = 4009;
    r1.Words[65] = 4015;
    for (int i = 0; i < 37; ++i) r1.Words[94 + i] = uint16_t(6 + i);
    // Block 2 has no reference in the image, but its 20 words must still be read.
    mem.ConfigRecords[1].Words.assign(20, 7);
    mem.ConfigRecords[2].Ref = int16_t(RRef("R5100"));
    mem.ConfigRecords[2].Count = 7;
    mem.ConfigRecords[2].Words.assign(7, 0);
    for (int i = 0; i < 7; ++i) mem.ConfigRecords[2].Words[i] = uint16_t(300 + i);
  }
  TPLCMem mem;
};

TEST_F(IOConfigImage, WordsAreBuiltAtTheirPositions) {
  // Record words land shifted: words 0 to 15 of the first record go to Regs 2 to 17, words 64 and
  // 65 to Regs 0 and 1, and words 94 to 130 to Regs 20 to 56. The second record starts at Regs 64
  // and the third at 96. Positions without a source stay 0, such as 18, 57 and 103.
  const TIOConfigSet set = ReadIOConfig(mem);
  EXPECT_EQ(set.Block1[0], 0);
  EXPECT_EQ(set.Block1[255], 255);
  EXPECT_EQ(IOBlockRef(set, 1), RRef("R5000"));
  EXPECT_EQ(IOBlockRef(set, 3), RRef("R5100"));
  EXPECT_EQ(set.Regs[0], 4009);
  EXPECT_EQ(set.Regs[1], 4015);
  EXPECT_EQ(set.Regs[2], 100);
  EXPECT_EQ(set.Regs[17], 115);
  EXPECT_EQ(set.Regs[18], 0);
  EXPECT_EQ(set.Regs[20], 6);
  EXPECT_EQ(set.Regs[56], 42);
  EXPECT_EQ(set.Regs[57], 0);
  EXPECT_EQ(set.Regs[64], 7);
  EXPECT_EQ(set.Regs[83], 7);
  EXPECT_EQ(set.Regs[96], 300);
  EXPECT_EQ(set.Regs[102], 306);
  EXPECT_EQ(set.Regs[103], 0);
}

TEST_F(IOConfigImage, WrittenBackAtTheRecordsPositions) {
  TIOConfigSet set = ReadIOConfig(mem);
  set.Block1[10] = 0xAA;
  set.Block2[0] = 0x55;  // only the references go back
  // Block 2 gains a reference and block 3 loses its own, so the records must follow the edited set
  // and not their former state.
  WriteWordLE(set.Block2.data() + 252, RRef("R5050"));
  WriteWordLE(set.Block2.data() + 250, 0xFFFF);
  set.Regs[0] = 1;
  set.Regs[5] = 2;
  set.Regs[56] = 3;
  set.Regs[64] = 4;
  set.Regs[96] = 5;
  WriteIOConfig(set, mem);
  EXPECT_EQ(mem.Image[266], 0xAA);
  EXPECT_NE(mem.Image[0], 0x55);
  EXPECT_EQ(ReadWordLE(mem.Image + 252), RRef("R5050"));
  const IOConfigRegRecord* r = mem.ConfigRecords;
  EXPECT_EQ(uint16_t(r[0].Ref), RRef("R5000"));
  EXPECT_EQ(r[0].Count, 16);
  EXPECT_EQ(r[0].Words[64], 1);
  EXPECT_EQ(r[0].Words[3], 2);
  // Writing back undoes the shift of reading: Regs 5 goes to word 5 - 2 = 3, and Regs 56 to word
  // 94 + 36 = 130.
  EXPECT_EQ(r[0].Words[130], 3);
  EXPECT_EQ(uint16_t(r[1].Ref), RRef("R5050"));
  // A block with a reference gets its full length as Count, here 20, and one without gets 0.
  EXPECT_EQ(r[1].Count, 20);
  EXPECT_EQ(r[1].Words[0], 4);
  EXPECT_EQ(uint16_t(r[2].Ref), 0xFFFF);
  EXPECT_EQ(r[2].Count, 0);
}

TEST_F(IOConfigImage, NoneReferenceOfBlockOneStillKeepsTheAnalogWords) {
  TIOConfigSet set = ReadIOConfig(mem);
  // Dropping the reference sets Count to 0, but Regs 20 must still reach word 94, because the
  // analog words do not depend on that reference.
  WriteWordLE(set.Block2.data() + 254, 0xFFFF);
  set.Regs[20] = 77;
  WriteIOConfig(set, mem);
  EXPECT_EQ(uint16_t(mem.ConfigRecords[0].Ref), 0xFFFF);
  EXPECT_EQ(mem.ConfigRecords[0].Count, 0);
  EXPECT_EQ(mem.ConfigRecords[0].Words[94], 77);
}

TEST(IOConfigOldLayout, FirstBlockOnlyAndAZeroSecond) {
  TPLCMem mem;
  mem.Init(16, 0x350);
  // In this older layout the first block lies at 0x6700, and the second has no place in the image,
  // so it reads as zeros.
  mem.Image[0x6700 + 3] = 9;
  TIOConfigSet set = ReadIOConfig(mem);
  EXPECT_EQ(set.Block1[3], 9);
  EXPECT_EQ(set.Block2, (std::array<uint8_t, 256>{}));
  set.Block1[4] = 8;
  // Filling the second block makes a stray write to the start of the image visible in byte 0.
  set.Block2.fill(0x11);
  const uint8_t before0 = mem.Image[0];
  WriteIOConfig(set, mem);
  EXPECT_EQ(mem.Image[0x6704], 8);
  EXPECT_EQ(mem.Image[0], before0);
}

TEST(IOConfigChange, WhatCounts) {
  struct Row {
    const char* name;
    uint16_t entries;  // word 3, the same before and after
    void (*edit)(TIOConfigSet&);
    bool family500;
    bool changed;
  };
  // Word 3 tells how many entries from word 6 on are compared, held between 1 and 8. A value of 0
  // still covers word 6, and 20 covers words 6 to 13 but not 14. Some bytes of the first block and
  // the analog words may differ without counting as a change. For the 0x500 family even an
  // identical set counts as changed.
  const Row rows[] = {
      {"unchanged", 1, [](TIOConfigSet&) {}, false, false},
      {"byte 169", 1, [](TIOConfigSet& s) { s.Block1[169] = 1; }, false, false},
      {"bytes 238-242, 244-249", 1,
       [](TIOConfigSet& s) {
         for (int i : {238, 242, 244, 249}) s.Block1[i] = 1;
       },
       false, false},
      {"byte 243", 1, [](TIOConfigSet& s) { s.Block1[243] = 1; }, false, true},
      {"byte 168", 1, [](TIOConfigSet& s) { s.Block1[168] = 1; }, false, true},
      {"second block", 1, [](TIOConfigSet& s) { s.Block2[3] = 1; }, false, true},
      {"word 2", 1, [](TIOConfigSet& s) { s.Regs[2] = 1; }, false, true},
      {"word 4", 1, [](TIOConfigSet& s) { s.Regs[4] = 1; }, false, true},
      {"word 6, the first entry", 1, [](TIOConfigSet& s) { s.Regs[6] = 1; }, false, true},
      {"word 7 with one entry", 1, [](TIOConfigSet& s) { s.Regs[7] = 1; }, false, false},
      {"word 7 with no entry counts one", 0, [](TIOConfigSet& s) { s.Regs[6] = 1; }, false, true},
      {"word 7 with two entries", 2, [](TIOConfigSet& s) { s.Regs[7] = 1; }, false, true},
      {"word 14 past eight entries", 20, [](TIOConfigSet& s) { s.Regs[14] = 1; }, false, false},
      {"word 13, the eighth entry", 20, [](TIOConfigSet& s) { s.Regs[13] = 1; }, false, true},
      {"an analog word", 1, [](TIOConfigSet& s) { s.Regs[30] = 1; }, false, false},
      {"0x500 family unchanged", 1, [](TIOConfigSet&) {}, true, true},
  };
  for (const Row& r : rows) {
    TIOConfigSet before;
    before.Regs[3] = r.entries;
    // Both sets start equal, so whatever the comparison reports comes from the row's edit or the
    // family flag.
    TIOConfigSet after = before;
    r.edit(after);
    EXPECT_EQ(IOConfigChanged(before, after, r.family500), r.changed) << r.name;
  }
}

// Word 56 is cleared only when the flag is false and word 55 is 0; either a true flag or a nonzero
// word 55 keeps it.
TEST(IOConfigChange, AnalogRule) {
  TIOConfigSet set;
  set.Regs[56] = 9;
  ApplyAnalogRule(set, true);
  EXPECT_EQ(set.Regs[56], 9);
  ApplyAnalogRule(set, false);
  EXPECT_EQ(set.Regs[56], 0);
  set.Regs[56] = 9;
  set.Regs[55] = 1;
  ApplyAnalogRule(set, false);
  EXPECT_EQ(set.Regs[56], 9);
}

TEST(IOConfigWrites, CountsAndReferences) {
  TIOConfigSet set;
  WriteWordLE(set.Block2.data() + 254, RRef("R5000"));
  WriteWordLE(set.Block2.data() + 252, RRef("R5100"));
  WriteWordLE(set.Block2.data() + 250, RRef("R5200"));
  set.Regs[3] = 20;  // limited to 8
  set.Regs[65] = 0;  // raised to 1
  set.Regs[97] = 3;
  const auto w = IOConfigRegisterWrites(set);
  ASSERT_EQ(w.size(), 7u);
  // First is the position in Regs, and Count depends on the entry count after limiting. Block 1
  // asks for 20 entries and gets 8, so 4 + 8 = 12 words; block 2 asks for 0 and gets 1, so 4 + 1 =
  // 5. Block 3 sends 6 words for its 3 entries.
  const std::vector<std::tuple<AnsiString, int, int>> want = {
      {"R4009", 0, 1},  {"R4015", 1, 1},  {"R5000", 2, 12}, {"D4006", 20, 37},
      {"D4071", 59, 5}, {"R5100", 64, 5}, {"R5200", 96, 6},
  };
  for (size_t i = 0; i < want.size(); ++i)
    EXPECT_EQ(std::make_tuple(w[i].Ref, w[i].First, w[i].Count), want[i]) << i;

  // Without its reference, block 1 loses the R4009 and R4015 writes along with its own, and block
  // 3 drops out too. The writes starting at D4006 stay.
  WriteWordLE(set.Block2.data() + 254, 0xFFFF);
  WriteWordLE(set.Block2.data() + 250, 0xFFFF);
  const auto rest = IOConfigRegisterWrites(set);
  ASSERT_EQ(rest.size(), 3u);
  EXPECT_EQ(rest[0].Ref, "D4006");
  EXPECT_EQ(rest[2].Ref, "R5100");
  const auto blocks = IOConfigBlockWrites(set);
  ASSERT_EQ(blocks.size(), 1u);
  // The block write covers all 20 words of block 2, where the register write above sends only the
  // 5 in use.
  EXPECT_EQ(blocks[0].Count, 20);
}

TEST(IOConfigWrites, SegmentsByLink) {
  // The flag selects TCP, where the 256 units are sent as two halves: the second starts at 250 +
  // 128 = 378. A serial link takes them in one piece.
  const auto tcp = IOConfigSegments(true);
  ASSERT_EQ(tcp.size(), 2u);
  EXPECT_EQ(tcp[0].Offset, 250);
  EXPECT_EQ(tcp[0].Count, 128);
  EXPECT_EQ(tcp[1].Offset, 378);
  EXPECT_EQ(tcp[1].Count, 128);
  const auto serial = IOConfigSegments(false);
  ASSERT_EQ(serial.size(), 1u);
  EXPECT_EQ(serial[0].Count, 256);
}

}  // namespace
