// The used-element list, memory allocation into the image and the controller,
// and the ROR range check.
#include <gtest/gtest.h>

#include "model/ImageBytes.h"
#include "support/ModelFixture.h"
#include "support/ProgramImages.h"

namespace {

using model_test::ModelFixture;

// Text reads through at(), so an index past the rebuilt list throws instead of reading stray
// memory. That also covers size() - 1 on an empty list, which wraps to a huge index.
class UseListTest : public ModelFixture {
 protected:
  std::string Text(size_t i) const { return plc->UseCheckList.at(i).Text; }
};

// The first argument picks the element kind, the second the view, and 2 lists every element of the
// kind. R0-R4167 are 4168 entries and R5000-R8071 are 3072, so entry 4168 is already R5000.
TEST_F(UseListTest, RegistersSkipTheGapAndDRegistersFollowTheLayout) {
  NewProject(0x400);
  EXPECT_EQ(plc->BuildUseCheckList(7, 2), 4168 + 3072);
  ASSERT_EQ(plc->UseCheckList.size(), 4168u + 3072u);
  EXPECT_EQ(Text(0), "R0");
  EXPECT_EQ(Text(4167), "R4167");
  EXPECT_EQ(Text(4168), "R5000");
  EXPECT_EQ(Text(plc->UseCheckList.size() - 1), "R8071");

  // Each call rebuilds the list from scratch, so the last entry belongs to the latest call. The
  // number of D registers depends on the project's family: 4096 for 0x400, 3072 for 0x3F0.
  EXPECT_EQ(plc->BuildUseCheckList(8, 2), 4096);
  EXPECT_EQ(Text(plc->UseCheckList.size() - 1), "D4095");
  NewProject(0x3F0);
  EXPECT_EQ(plc->BuildUseCheckList(8, 2), 3072);
  EXPECT_EQ(Text(plc->UseCheckList.size() - 1), "D3071");

  EXPECT_EQ(plc->BuildUseCheckList(6, 2), 2002);
  EXPECT_EQ(Text(2001), "M2001");
  // Kinds 0 and 9 lie outside the known ones. They must also drop the 2002 entries left by the
  // call for M, hence the check for an empty list.
  EXPECT_EQ(plc->BuildUseCheckList(0, 2), 0);
  EXPECT_EQ(plc->BuildUseCheckList(9, 2), 0);
  EXPECT_TRUE(plc->UseCheckList.empty());
}

TEST_F(UseListTest, ViewsOfUsedUnusedAndSuspiciousElements) {
  NewProject(0x400);
  auto& w1 = plc->ElementUseTable[0];
  auto& w2 = plc->ElementUseTable[1];
  w1[3] = 0x01;                                  // X3 used
  w2[5] = 0x10;                                  // X5 used again
  w1[7] = 0x40000000 | 0x00100000;               // bits 30 and 20: not suspicious
  w1[8] = 0x40000000;                            // bit 30 alone: suspicious
  w1[9] = 0x40000000 | 0x08000000 | 0x00100000;  // with bit 27: suspicious
  w1[10] = 0x02000000;                           // bit 25
  // View 0 keeps an element when either word is non-zero: X3, X5 and X7-X10 make six. View 1 holds
  // the other 256 - 6 = 250, and a view number such as 4 yields nothing.
  EXPECT_EQ(plc->BuildUseCheckList(1, 0), 6);
  EXPECT_EQ(Text(0), "X3");
  EXPECT_EQ(plc->UseCheckList[0].Use1, 1u);
  EXPECT_EQ(Text(1), "X5");
  EXPECT_EQ(plc->UseCheckList[1].Use2, 0x10u);
  EXPECT_EQ(plc->BuildUseCheckList(1, 1), 250);
  EXPECT_EQ(Text(0), "X0");
  EXPECT_EQ(plc->BuildUseCheckList(1, 2), 256);
  // X7 has bit 30 as well but drops out because bit 20 accompanies it; bit 27 brings X9 back in
  // despite bit 20.
  EXPECT_EQ(plc->BuildUseCheckList(1, 3), 3);
  ASSERT_EQ(plc->UseCheckList.size(), 3u);
  EXPECT_EQ(Text(0), "X8");
  EXPECT_EQ(Text(1), "X9");
  EXPECT_EQ(Text(2), "X10");
  EXPECT_EQ(plc->BuildUseCheckList(1, 4), 0);
}

TEST_F(UseListTest, ElementIndexesToReferences) {
  struct Case {
    uint16_t index;
    const char* want;
  };
  // Each kind has its own range in one flat index, with unused holes between some of them. M
  // starts at 2064, so 4065 is M2001 and 4066 falls in a hole. R starts at 4096 and counts by
  // register number, so 12167 is R8071 even though the use list skips R4168-R4999.
  const Case cases[] = {{0, "X0"},        {255, "X255"}, {767, "T255"},    {1023, "C255"},  {1030, nullptr},
                        {1064, "S0"},     {2064, "M0"},  {4065, "M2001"},  {4066, nullptr}, {4096, "R0"},
                        {12167, "R8071"}, {12168, "D0"}, {16263, "D4095"}, {16264, nullptr}};
  for (const Case& c : cases) {
    // Cleared for each case, so a text left by an earlier index can't satisfy a later one.
    char text[8] = {};
    EXPECT_EQ(TTvPLC::UseIndexToRef(c.index, text), c.want != nullptr) << c.index;
    if (c.want != nullptr) {
      EXPECT_STREQ(text, c.want);
    }
  }
}

TEST_F(UseListTest, UseCheckOfAProgramTheModelBuilt) {
  // 2064 is the flat index of M0, so adding 5 addresses M5 inside the instruction word.
  BuildProject(0x400, {{0x4003, 0xC000 | (2064 + 5)}});  // ORG X3, OUT M5
  plc->RunUseCheck();
  EXPECT_EQ(host.useCheckRefreshes, 1);
  EXPECT_EQ(plc->BuildUseCheckList(6, 0), 1);
  EXPECT_EQ(Text(0), "M5");
  EXPECT_NE(plc->UseCheckList[0].Use1 & 0x10, 0u) << "a coil";
  EXPECT_EQ(plc->BuildUseCheckList(1, 0), 1);
  EXPECT_EQ(Text(0), "X3");
}

TEST_F(UseListTest, RorRangeCheck) {
  NewProject(0x400);
  plc->ProjectMem->SetRORSize(100);  // R5000-R5099
  // A block crosses only if it starts inside the area and ends beyond it. 5090 + 20 = 5110 passes
  // the end at 5100, while 5000 + 100 fits exactly.
  EXPECT_TRUE(plc->CrossesRORLimit(5090, 20));
  EXPECT_FALSE(plc->CrossesRORLimit(5000, 100));
  EXPECT_TRUE(plc->CrossesRORLimit(5000, 101));
  EXPECT_FALSE(plc->CrossesRORLimit(4999, 200));
  EXPECT_FALSE(plc->CrossesRORLimit(5100, 5)) << "starts beyond the area";
  EXPECT_FALSE(plc->CrossesRORLimit(5090, 0));
  plc->ProjectMem->SetRORSize(0);
  EXPECT_FALSE(plc->CrossesRORLimit(5000, 10));
}

// The braces fill MemAllocInf by position, so this order must follow its fields. Tests change
// single counts in the result, and the others then equal what the project already has.
MemAllocInf CountsOf(const TPLCMem& m) {
  return {m.GetRetentiveMCount(),   m.GetRetentiveSCount(),   m.GetTimer001Count(),   m.GetTimer01Count(),
          m.GetRetentiveC16Count(), m.GetRetentiveC32Count(), m.GetRetentiveRCount(), m.GetRORSize()};
}

TEST_F(UseListTest, RetentiveCountsAloneSendOneWriteToAConnectedController) {
  BuildProject(0x400, {{0x4000, 0xC100}});
  TPLCMem& m = *plc->ProjectMem;
  MemAllocInf counts = CountsOf(m);
  counts.RetentiveM = 700;
  counts.RetentiveR = 1000;
  host.connected = true;
  host.accessWord = 0x1234;
  ASSERT_TRUE(plc->ApplyMemAllocation(counts));
  EXPECT_EQ(m.GetRetentiveMCount(), 700);
  EXPECT_EQ(m.GetRetentiveRCount(), 1000);
  EXPECT_TRUE(m.CheckHeaderSum());
  // EDCB is the bitwise complement of the access word 0x1234. 08 and 00C8 are the length and
  // address of bytes 200-207 in hex, 10 and 01DA those of bytes 474-489.
  AnsiString want = "0FEDCB208p00C8";
  for (uint32_t i = 200; i < 208; ++i) want += Format("%02X", m.Image[i]);
  want += "10p01DA";
  for (uint32_t i = 474; i < 490; ++i) want += Format("%02X", m.Image[i]);
  EXPECT_EQ(host.linkCalls, std::vector<std::string>{"send " + want}) << "exactly one write, no download";
}

TEST_F(UseListTest, AShrunkenRorAreaWritesTheRegistersThatLeftIt) {
  BuildProject(0x400, {{0x4000, 0xC100}});
  TPLCMem& m = *plc->ProjectMem;
  m.SetRORSize(50);
  MemAllocInf counts = CountsOf(m);
  counts.RORSize = 20;
  host.connected = true;
  ASSERT_TRUE(plc->ApplyMemAllocation(counts));
  ASSERT_EQ(host.linkCalls.size(), 3u);
  EXPECT_EQ(host.linkCalls[0], "clearror");
  // Shrinking from 50 to 20 registers leaves 30 outside the area, the first being 5000 + 20 =
  // R5020. They follow the clearing and precede the write of the counts.
  EXPECT_EQ(host.linkCalls[1], "ror 5020 30");
  EXPECT_EQ(host.linkCalls[2].substr(0, 7), "send 0F");
}

TEST_F(UseListTest, AChangedTimerSplitNeedsTheWholeProgram) {
  for (bool finishes : {true, false}) {
    BuildProject(0x400, {{0x4000, 0xC100}});
    MemAllocInf counts = CountsOf(*plc->ProjectMem);
    counts.Timer01 = uint16_t(counts.Timer01 + 10);
    host.connected = true;
    host.downloadFinishes = finishes;
    host.linkCalls.clear();
    // The result of the download is the result of the call, yet the image has the new split in
    // both cases.
    EXPECT_EQ(plc->ApplyMemAllocation(counts), finishes);
    EXPECT_EQ(host.linkCalls.front(), "download");
    EXPECT_EQ(plc->ProjectMem->GetTimer01Count(), counts.Timer01) << "the image keeps the new values";
  }
  host.connected = false;
  host.linkCalls.clear();
  MemAllocInf counts = CountsOf(*plc->ProjectMem);
  counts.Timer001 = 10;
  EXPECT_TRUE(plc->ApplyMemAllocation(counts));
  EXPECT_TRUE(host.linkCalls.empty()) << "offline: the image only";
}

TEST_F(UseListTest, OldLayoutMovesTheProgramAndItsLabelsWithTheRorArea) {
  BuildProject(0x3F0, {{0x4000, 0xC100}, {0x4001, 0xC101}});
  TPLCMem& m = *plc->ProjectMem;
  const uint16_t head = m.GetLadderHead();
  ASSERT_TRUE(plc->DefineLabel("L", starts[1]));
  // Copied before any move, because the image itself is about to be rewritten.
  const std::vector<uint8_t> code(m.Image + head, m.Image + head + 8);
  for (int delta : {10, -4}) {
    SCOPED_TRACE(delta);
    const uint16_t before = m.GetLadderHead();
    const uint16_t labelBefore = plc->Labels["L"].Value;
    MemAllocInf counts = CountsOf(m);
    counts.RORSize = uint16_t(counts.RORSize + delta);
    ASSERT_TRUE(plc->ApplyMemAllocation(counts));
    // A register takes two bytes, so growing by 10 registers moves the ladder up 20 bytes and
    // shrinking by 4 moves it down 8. The label's value is held both in Labels and in its image
    // slot, and the two must move together.
    EXPECT_EQ(m.GetLadderHead(), before + 2 * delta);
    EXPECT_EQ(std::memcmp(m.Image + m.GetLadderHead(), code.data(), code.size()), 0) << "the program moved";
    EXPECT_EQ(plc->Labels["L"].Value, labelBefore + 2 * delta) << "and the label with it";
    EXPECT_EQ(m.Word(plc->Labels["L"].Slot), labelBefore + 2 * delta);
    if (delta > 0) {
      // The bytes the program vacated when it moved up must read as blank, 0xFF.
      for (int i = 0; i < 2 * delta; ++i) EXPECT_EQ(m.Image[before + i], 0xFF) << i;
    }
  }
  host.connected = true;
  host.linkCalls.clear();
  MemAllocInf counts = CountsOf(m);
  counts.RetentiveS = 10;
  ASSERT_TRUE(plc->ApplyMemAllocation(counts));
  EXPECT_EQ(host.linkCalls, std::vector<std::string>{"sysblock 3"});
}

}  // namespace
