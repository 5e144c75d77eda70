// Replacing references across the program through the code engine, the
// online-edit request each changed network sends, and moving comments along.
#include <gtest/gtest.h>

#include <cstring>

#include "model/ImageBytes.h"
#include "model/NetChangeRequest.h"
#include "platform/Gbk.h"
#include "platform/StringTable.h"
#include "support/ModelFixture.h"
#include "support/ProgramImages.h"

namespace {

using model_test::ModelFixture;

const std::vector<uint16_t> kX0 = {0x4000, 0xC100};  // ORG X0, OUT Y0
const std::vector<uint16_t> kX1 = {0x4001, 0xC101};  // ORG X1, OUT Y1
const std::vector<uint16_t> kX7 = {0x4007, 0xC102};  // ORG X7, OUT Y2

using ReplaceTest = ModelFixture;

TEST_F(ReplaceTest, ALockedBlockRefusesTheWholeProgram) {
  BuildProject(0x400, {kX0, kX1}, {kX0});
  Main(0)->Nets[1]->Locked = true;
  const std::vector<uint8_t> before = ImageCopy();
  EXPECT_FALSE(plc->ReplaceRefInProgram("X0", "X10", 1));
  ASSERT_EQ(host.boxes.size(), 1u);
  EXPECT_EQ(host.boxes[0].text, Utf8ToGbk("区块(BLOCKS: ~ BLOCKE:)显示封锁中,请先解除封锁状态"));
  EXPECT_EQ(host.boxes[0].caption, 1042);
  EXPECT_EQ(std::memcmp(before.data(), plc->ProjectMem->Image, before.size()), 0);
  EXPECT_TRUE(host.replaceChecks.empty()) << "nothing was checked";

  Main(0)->Nets[1]->Locked = false;
  Sub(0)->Nets[0]->Locked = true;
  EXPECT_FALSE(plc->ReplaceRefInProgram("X0", "X10", 1));
  EXPECT_EQ(host.boxes[1].caption, 4249) << "a locked subroutine block";
}

TEST_F(ReplaceTest, AUnitIsRefusedOnlyWhenTheLockedNetworkIsInScope) {
  BuildProject(0x400, {kX0, kX1});
  Main(0)->Nets[1]->Locked = true;
  EXPECT_FALSE(plc->ReplaceRefInSection(Main(0)->Name, "X0", false, 1, "X10"));
  EXPECT_EQ(host.boxes.size(), 1u);
  EXPECT_FALSE(plc->ReplaceRefInSection("no such unit", "X0", false, 1, "X10"));
  EXPECT_EQ(plc->ReplaceRefInSectionNets("no such unit", "X0", false, 1, "X10"), 0);
  Main(0)->Nets[0]->EditFlags[0] = 1;
  EXPECT_TRUE(plc->ReplaceRefInSection(Main(0)->Name, "X0", true, 1, "X10")) << "only the selected network";
  EXPECT_EQ(host.boxes.back().text, Format(Utf8ToGbk("已完成 %d 个编号替换!").c_str(), 1));
}

TEST_F(ReplaceTest, NothingMatchedReportsZero) {
  BuildProject(0x400, {kX0, kX1});
  const std::vector<uint8_t> before = ImageCopy();
  EXPECT_TRUE(plc->ReplaceRefInProgram("M100", "M200", 1));
  EXPECT_TRUE(host.replaceChecks.empty()) << "no conflicts: no confirmation";
  ASSERT_EQ(host.boxes.size(), 1u);
  EXPECT_EQ(host.boxes[0].text, Format(Utf8ToGbk("已完成 %d 个编号替换!").c_str(), 0));
  EXPECT_EQ(host.boxes[0].caption, 1042);
  EXPECT_EQ(std::memcmp(before.data(), plc->ProjectMem->Image, before.size()), 0);
}

TEST_F(ReplaceTest, ReferencesAreReplacedThroughTheProgramAndCompiled) {
  BuildProject(0x400, {kX0, kX1, kX7}, {kX0});
  ASSERT_TRUE(plc->ReplaceRefInProgram("X0", "X10", 2));
  EXPECT_EQ(host.boxes.back().text, Format(Utf8ToGbk("已完成 %d 个编号替换!").c_str(), 3));
  const TPLCMem& m = *plc->ProjectMem;
  EXPECT_EQ(ReadWordBE(m.Image + starts[0]), 0x400A) << "X0 -> X10";
  EXPECT_EQ(ReadWordBE(m.Image + starts[1]), 0x400B) << "X1 -> X11";
  EXPECT_EQ(ReadWordBE(m.Image + starts[2]), 0x4007) << "X7 is outside the run";
  EXPECT_EQ(ReadWordBE(m.Image + starts[3]), 0x400A) << "and the subroutine";
  EXPECT_EQ(ReadWordBE(Main(0)->Nets[0]->Code), 0x400A);
}

TEST_F(ReplaceTest, ConflictsAreListedAndACancelReplacesNothing) {
  BuildProject(0x400, {kX0});
  const std::vector<uint8_t> before = ImageCopy();
  // A coil of Y0 cannot become the input X20.
  EXPECT_TRUE(plc->ReplaceRefInProgram("Y0", "X20", 1));
  ASSERT_EQ(host.replaceChecks.size(), 1u);
  ASSERT_GE(host.replaceChecks[0].size(), 2u);
  EXPECT_EQ(host.replaceChecks[0][0], Main(0)->Name + " [0000]");
  EXPECT_TRUE(host.boxes.empty()) << "cancelled: no report";
  EXPECT_EQ(std::memcmp(before.data(), plc->ProjectMem->Image, before.size()), 0);
}

TEST_F(ReplaceTest, EveryConflictOfABigNetworkIsListed) {
  // ORG X0 and ten AND X0, then five parallel branches of LD X0 and ten AND X0: 66
  // contacts of X0, none of which can become the register R0.
  std::vector<uint16_t> net = {0x4000};
  net.insert(net.end(), 10, 0x8000);
  for (int branch = 0; branch < 5; ++branch) {
    net.push_back(0x6000);
    net.insert(net.end(), 10, 0x8000);
    net.push_back(0xE400);
  }
  net.push_back(0xC100);
  BuildProject(0x400, {net});
  EXPECT_TRUE(plc->ReplaceRefInProgram("X0", "R0", 1));
  ASSERT_EQ(host.replaceChecks.size(), 1u);
  ASSERT_EQ(host.replaceChecks[0].size(), 1u + 66u) << "the network's name and a line per contact";
  EXPECT_EQ(host.replaceChecks[0][0], Main(0)->Name + " [0000]");
  for (size_t i = 1; i < host.replaceChecks[0].size(); ++i)
    EXPECT_EQ(host.replaceChecks[0][i].substr(0, 9), "X0     ->") << "line " << i;
}

TEST_F(ReplaceTest, AConnectedControllerGetsEveryChangedNetwork) {
  BuildProject(0x400, {kX0, kX1});
  host.connected = true;
  host.cpuType = 0x460;
  host.accessWord = 0x00FF;
  host.sequence = 4;
  plc->RunEditChange.Slot[0] = 0xA7FE;
  EXPECT_EQ(plc->ReplaceRefInNet(*Main(0)->Nets[0], "X0", 1, "X10"), 1);
  ASSERT_EQ(host.linkCalls.size(), 1u);
  EXPECT_EQ(host.linkCalls[0].substr(0, 15), "send 1DFF000500") << "access, sequence + 1, no move";
  EXPECT_EQ(plc->ProjectMem->RunEditSequence, 5);
  EXPECT_EQ(plc->RunEditChange.Slot[0], 0) << "the pending change is cleared after sending";
}

TEST_F(ReplaceTest, NewLayoutChangeRequest) {
  NewProject(0x460);
  TPLCMem& m = *plc->ProjectMem;
  m.SetWord(0xA7FE, 0x0234);
  const uint8_t code[] = {0x40, 0x0A, 0xC1, 0x00, 0x40, 0x0B, 0xC1, 0x01};  // up to four words
  AnsiString sums = "08p00C8";
  for (uint32_t i = 200; i < 208; ++i) sums += Format("%02X", m.Image[i]);
  sums += "1Fp0101";
  for (uint32_t i = 257; i < 288; ++i) sums += Format("%02X", m.Image[i]);

  // Access word complemented, sequence, no move, 4 code bytes at 0x258, three
  // segments: the sums, the system bytes and the changed slot as the image holds it.
  TRunEditChange change;
  change.Slot[0] = 0xA7FE;
  change.Value[0] = 0x1111;
  AnsiString text = BuildNetChangeRequest(m, change, 0x460, 0x1234, 7, {600, 2, 2, 700, code});
  EXPECT_EQ(text, "1DEDCB0700" + AnsiString("00040258400AC100") + "3" + sums + "02pA7FE3402");
  EXPECT_EQ(change.Value[0], 0x0234) << "refreshed from the image";

  // The move of the code behind: the difference in words, 1 when it shrinks,
  // the old end of the network and the program end + 2.
  struct Case {
    uint16_t oldWords, newWords;
    const char* move;
  };
  const Case cases[] = {{3, 2, "011025E02BE"}, {2, 4, "020025C02BE"}, {2, 0, "021025C02BE0000"}};
  change = TRunEditChange{};
  for (const Case& c : cases) {
    text = BuildNetChangeRequest(m, change, 0x460, 0x1234, 7, {600, c.oldWords, c.newWords, 700, code});
    EXPECT_EQ(text.substr(8, std::strlen(c.move)), c.move) << c.oldWords << " -> " << c.newWords;
  }

  // A pending data block comes last.
  change.DataAddress = 0x0150;
  change.DataCount = 2;
  change.Data[0] = 0xAB;
  change.Data[1] = 0xCD;
  text = BuildNetChangeRequest(m, change, 0x460, 0x1234, 7, {600, 2, 0, 700, code});
  EXPECT_EQ(text.substr(23, 1), "3") << "three segments";
  EXPECT_EQ(text.substr(text.size() - 12), "0Ap01502ABCD");
}

TEST_F(ReplaceTest, OldLayoutChangeRequest) {
  NewProject(0x3F0);
  TPLCMem& m = *plc->ProjectMem;
  m.Image[0x67EC] = 0x12;
  m.Image[0x67ED] = 0x34;
  TRunEditChange change;
  change.Slot[0] = 0x672E;
  change.Value[0] = 0x2900;
  change.DataAux = 0x0001;
  change.DataAddress = 0x0002;
  change.DataCount = 1;
  change.Data[0] = 0x99;
  const uint8_t code[] = {0x40, 0x0A, 0xC1, 0x00};
  const AnsiString text = BuildNetChangeRequest(m, change, 0x3F0, 0, 0, {10240, 3, 2, 10250, code});
  // Slots and values as recorded, the vector head, bytes 0x67EC-0x67ED; the move
  // (one word less, from 10240 + 6, program end + 2), the sum byte, the start; the
  // data block with the comment head; the code.
  const AnsiString want = Format("1C672E290000000000%04X1234", m.GetVectorHead()) +
                          Format("1012806280C%02X02800", m.GetProgramSumByte()) +
                          Format("000100021%04X99400AC100", m.GetDocHead());
  EXPECT_EQ(text, want);
}

TEST_F(ReplaceTest, CommentsMoveFromTheLastElementWhenMovingUp) {
  NewProject(0x400);
  for (int n = 10; n <= 14; ++n)
    ASSERT_TRUE(plc->SetDoc(Format("M%d", n), Format("c%d", n), Format("d%d", n)));
  ASSERT_TRUE(plc->MoveDocRange("M10", "M12", 5));
  for (int n = 10; n <= 11; ++n) EXPECT_EQ(plc->FindDoc(Format("M%d", n)), nullptr) << n;
  for (int n = 12; n <= 16; ++n) {
    ASSERT_NE(plc->FindDoc(Format("M%d", n)), nullptr) << n;
    EXPECT_EQ(plc->FindDoc(Format("M%d", n))->Comment, Format("c%d", n - 2));
    EXPECT_EQ(plc->FindDoc(Format("M%d", n))->Description, Format("d%d", n - 2));
  }
  // Downwards the first element moves first.
  ASSERT_TRUE(plc->MoveDocRange("M12", "M11", 5));
  EXPECT_EQ(plc->FindDoc("M11")->Comment, "c10");
  EXPECT_EQ(plc->FindDoc("M15")->Comment, "c14");
  EXPECT_EQ(plc->FindDoc("M16"), nullptr);
  // Onto themselves, however written, the elements keep what they have.
  ASSERT_TRUE(plc->MoveDocRange("M11", "M011", 5));
  ASSERT_NE(plc->FindDoc("M11"), nullptr);
  EXPECT_EQ(plc->FindDoc("M11")->Comment, "c10");
  ASSERT_NE(plc->FindDoc("M15"), nullptr);
  EXPECT_EQ(plc->FindDoc("M15")->Description, "d14");
  EXPECT_FALSE(plc->MoveDocRange("M1", "bad", 1));
}

}  // namespace
