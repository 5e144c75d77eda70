// The program comparison over real compiled networks: network alignment,
// the byte classification by program-memory area, the comment comparison
// and the report's lines.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "model/CompareImages.h"
#include "model/CompareReport.h"
#include "model/DocArea.h"
#include "model/ImageBytes.h"
#include "model/TextFormat.h"
#include "support/ProgramImages.h"
#include "tvutil/OperandRef.h"
#include "tvutil/RefCodes.h"

namespace {

using namespace plc_compare;
using Lines = std::vector<std::string>;

constexpr uint16_t kNewCpu = 1100;

// Networks by letter: '_' is the empty network, other letters distinct
// compiled networks of similar lengths.
std::vector<uint8_t> NetOf(char c) {
  // The empty network is given as its two raw bytes and bypasses CompileNet. For other letters the
  // character code goes into two of the three words: 'A' (0x41) gives 0x8041 and 0xC141, 'a'
  // (0x61) gives 0x8061 and 0xC161, so case matters.
  if (c == '_') return {0x5F, 0xEB};
  return model_test::CompileNet({0x4000, uint16_t(0x8000 | uint8_t(c)), uint16_t(0xC100 | uint8_t(c))});
}

struct Program {
  std::string main, sub;
};

// Holds a project image and a controller image side by side. A test lays networks into both, may
// alter bytes outside them, and then runs Compare().
class CompareTest : public testing::Test {
 protected:
  // Also called directly by the area test to get fresh images between cases: assigning a new
  // TPLCMem drops the old one with its altered bytes.
  void SetUp() override {
    for (auto* m : {&project, &plc}) {
      *m = std::make_unique<TPLCMem>();
      ASSERT_TRUE((*m)->Init(64, 0x400));
    }
    SetLadSysPara(project->GetRORSize(), project->GetModelGeneration(), 0x400, 0);
  }

  // Lays the networks of both parts from the program start; the end marks after each.
  static void Lay(TPLCMem& m, const Program& program) {
    // p is the running write offset: main networks, FF FF, sub-program networks, FF FF. Nothing
    // behind the second mark is cleared, so a shorter program laid over a longer one leaves old
    // bytes there.
    uint32_t p = m.GetProgramStart();
    const auto part = [&](const std::string& letters) {
      for (char c : letters) {
        const std::vector<uint8_t> code = NetOf(c);
        std::memcpy(m.Image + p, code.data(), code.size());
        p += uint32_t(code.size());
      }
    };
    part(program.main);
    m.Image[p] = m.Image[p + 1] = 0xFF;
    p += 2;
    // SubStart is the first byte after the main end mark, whereas ProgramEnd below points at the
    // second mark itself. With two empty parts both equal the program start plus 2.
    m.SubStart = uint16_t(p);
    part(program.sub);
    m.ProgramEnd = uint16_t(p);
    m.Image[p] = m.Image[p + 1] = 0xFF;
  }
  void Lay(const Program& mine, const Program& theirs) {
    Lay(*project, mine);
    Lay(*plc, theirs);
  }

  CompareOutcome Compare(bool subProtected = false) {
    CompareOutcome out;
    CompareImages({*project, *plc, kNewCpu, 0, 0x10000, subProtected, nullptr}, out);
    return out;
  }

  // Every project network is in one unit "主单元一" of the main program.
  Lines MainLines(const CompareOutcome& out) const {
    const std::vector<NetSpan>& list = out.projectMain;
    // The callback turns a project address into unit name, index and unit size by searching
    // projectMain. The index goes in zero-based and is printed unchanged: the second network,
    // index 1, shows as N001.
    return NetworkLines(out.mainRecords, out.result.mainNets, list,
                        [&](uint16_t address, NetLocation& where) {
                          for (size_t i = 0; i < list.size(); ++i)
                            if (list[i].address == address) {
                              where = {"主单元一", int(i), int(list.size())};
                              return true;
                            }
                          return false;
                        });
  }

  // Records as "<project letter or -><plc letter or ->@i,j".
  std::vector<std::string> Records(const Program& mine, const Program& theirs) {
    Lay(mine, theirs);
    const CompareOutcome out = Compare();
    std::map<uint16_t, char> mineAt, theirsAt;
    uint32_t end = 0;
    // Pairs the i-th network found in the image with the i-th letter, which holds because Lay()
    // writes them in that order.
    const auto name = [](const TPLCMem& m, const std::string& letters, std::map<uint16_t, char>& at) {
      uint32_t e = 0;
      const std::vector<NetSpan> list = BuildNetList(m, m.GetProgramStart(), e);
      for (size_t i = 0; i < list.size() && i < letters.size(); ++i) at[list[i].address] = letters[i];
    };
    name(*project, mine.main, mineAt);
    name(*plc, theirs.main, theirsAt);
    (void)end;
    std::vector<std::string> out_;
    for (int r = 0; r < out.result.mainNets; ++r) {
      const NetDiffRecord& d = out.mainRecords[r];
      // Address 0 means that side has no network in the record and gives '-'. Project ABCD against
      // controller AXCD pairs B with X as "BX@1,1".
      out_.push_back(std::string(1, d.projectAddress ? mineAt[d.projectAddress] : '-') +
                     std::string(1, d.plcAddress ? theirsAt[d.plcAddress] : '-') +
                     Format("@%d,%d", d.projectIndex, d.plcIndex));
    }
    return out_;
  }

  std::unique_ptr<TPLCMem> project, plc;
};

TEST_F(CompareTest, TheNetworksOfALetterAreDistinct) {
  EXPECT_FALSE(NetOf('A').empty());
  EXPECT_NE(NetOf('A'), NetOf('B'));
  Lay({"AB_C", ""}, {"", ""});
  uint32_t end = 0;
  EXPECT_EQ(BuildNetList(*project, project->GetProgramStart(), end).size(), 4u);
}

TEST_F(CompareTest, NetworksAreAlignedIntoDifferenceRecords) {
  struct Case {
    const char* name;
    const char* mine;
    const char* theirs;
    std::vector<std::string> records;
  };
  // Indices are zero-based, and a one-sided record gives the other side's position at that point.
  // For ABC against AXYBC, X and Y sit at controller indices 1 and 2 while the project stays at 1,
  // where B waits for its match. For A__C, both empty networks are recorded as extra, and B
  // follows as project-only at index 3, where C matches.
  const Case cases[] = {
      {"identical", "ABC", "ABC", {}},
      {"one more at the end", "ABCD", "ABC", {"D-@3,3"}},
      {"the controller has two between", "ABC", "AXYBC", {"-X@1,1", "-Y@1,2"}},
      {"three places further on", "ABC", "AXYZBC", {"-X@1,1", "-Y@1,2", "-Z@1,3"}},
      {"a changed network", "ABCD", "AXCD", {"BX@1,1"}},
      {"two empty ones where the project has one more", "ABC", "A__C", {"-_@1,1", "-_@1,2", "B-@1,3"}},
      {"empty ones and the controller ends", "AB", "A__", {"-_@1,1", "-_@1,2", "B-@1,3"}},
      {"project networks before a match", "ABXC", "AXC", {"B-@1,1"}},
      {"the controller has more at the end", "AB", "ABXY", {"-X@2,2", "-Y@2,3"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Records({c.mine, ""}, {c.theirs, ""}), c.records);
  }
}

TEST_F(CompareTest, RecordingStopsAtOneHundred) {
  std::string mine, theirs;
  for (int i = 0; i < 120; ++i) {
    // Upper case against lower case leaves no letter in common, so the repeats after 26 networks
    // cannot line up and 120 networks differ, 20 more than are recorded.
    mine += char('A' + i % 26);
    theirs += char('a' + i % 26);
  }
  Lay({mine, ""}, {theirs, ""});
  CompareOutcome out = Compare();
  // The count itself stops at 100. The summary marks the overflow as ">100", while the report
  // heading prints the plain 100.
  EXPECT_EQ(out.result.mainNets, 100);
  EXPECT_TRUE(out.different);
  EXPECT_EQ(SummaryCounts(out.result)[4], ">100");
  const Lines report = BuildCompareReport(out.result, *project, *plc, MainLines(out), {});
  ASSERT_FALSE(report.empty());
  EXPECT_EQ(report[0], "Main_Program diffrerent are 100 nets");
}

TEST_F(CompareTest, NetworkLinesNameTheUnitAndTheRanges) {
  struct Case {
    const char* mine;
    const char* theirs;
    Lines lines;
  };
  // The sign shows which side has the networks: <-- the controller, --> the project, != both.
  // Neighbouring records join into one line, so D and E of ABCDE become N003~N004 against the
  // single controller position N003.
  const Case cases[] = {
      {"ABC", "AXYBC", {"主单元一:N001 <-- PLC:N001~N002"}},
      {"ABC", "AXC", {"主单元一:N001~N001 != PLC:N001~N001"}},
      {"ABCDE", "ABC", {"主单元一:N003~N004 --> PLC:N003"}},
      {"ABCD", "AXYD", {"主单元一:N001~N002 != PLC:N001~N002"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.theirs);
    Lay({c.mine, ""}, {c.theirs, ""});
    EXPECT_EQ(MainLines(Compare()), c.lines);
  }
}

TEST_F(CompareTest, AProjectWithoutNetworksNamesNetworkZero) {
  // Fields are project address, controller address, project index, controller index. With an empty
  // list and a lookup that returns false, the line falls back to the name Project and N000.
  const NetDiffRecord records[] = {{0, 600, 0, 0}, {0, 620, 0, 1}};
  EXPECT_EQ(NetworkLines(records, 2, {}, [](uint16_t, NetLocation&) { return false; }),
            (Lines{"Project:N000 <-- PLC:N000~N001"}));
  // A project-only group past its unit's end shows the unit's count last.
  const NetDiffRecord tail[] = {{700, 0, 4, 2}, {720, 0, 5, 2}, {740, 0, 6, 2}};
  // Seven spans keep the record indices 4 to 6 inside the list. The lookup reports index 1 in a
  // unit of two, so three records would run from N001 to N003, and the end is held at N002.
  const std::vector<NetSpan> list(7, NetSpan{700, 20});
  EXPECT_EQ(NetworkLines(tail, 3, list,
                         [](uint16_t, NetLocation& where) {
                           where = {"SUB", 1, 2};
                           return true;
                         }),
            (Lines{"SUB:N001~N002 --> PLC:N002"}));
}

TEST_F(CompareTest, ADifferingByteIsCountedByItsArea) {
  struct Case {
    uint32_t address;
    int32_t CompareResult::*field;  // null: counted nowhere
  };
  const Case cases[] = {
      {100, nullptr},
      {310, &CompareResult::intVectors},
      {424, &CompareResult::sysSet},
      {290, &CompareResult::sysUser},
      {220, &CompareResult::sysArch},
      {0xA100, &CompareResult::lblVectors},
      {0x9F00, &CompareResult::otherArea},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.address);
    SetUp();
    Lay({"AB", ""}, {"AB", ""});
    // XOR with a nonzero value makes the byte differ whatever it held, and it is the one
    // difference between the images.
    plc->Image[c.address] = uint8_t(project->Image[c.address] ^ 0x5A);
    const CompareOutcome out = Compare();
    EXPECT_TRUE(out.different) << "the images differ even where nothing counts";
    const CompareResult& r = out.result;
    // The sum over the six areas shows that the byte lands in one counter and not in two.
    const int32_t total = r.sysArch + r.sysSet + r.sysUser + r.otherArea + r.lblVectors + r.intVectors;
    EXPECT_EQ(total, c.field ? 1 : 0);
    if (c.field) {
      EXPECT_EQ(r.*(c.field), 1);
    }
  }
}

TEST_F(CompareTest, IdenticalImagesAreNotDifferent) {
  Lay({"ABC", "DE"}, {"ABC", "DE"});
  const CompareOutcome out = Compare();
  EXPECT_FALSE(out.different);
  EXPECT_EQ(SummaryCounts(out.result), (Lines{"0", "0", "0", "0", "0", "0", "0", "0", "0", "0"}));
}

TEST_F(CompareTest, ARorWordIsReportedWithBothValues) {
  project->SetRORSize(10);
  plc->SetRORSize(10);
  Lay({"A", ""}, {"A", ""});
  // ROR values take two bytes, so word 3 lies 6 bytes behind the head and is reported as R5003.
  // 0xFFFE prints as the signed value -2 with its hex form beside it.
  const uint32_t word3 = project->GetRORHead() + 6;
  WriteWordLE(project->Image + word3, 0xFFFE);
  WriteWordLE(plc->Image + word3, 0x0011);
  CompareOutcome out = Compare();
  const Lines report = BuildCompareReport(out.result, *project, *plc, {}, {});
  EXPECT_EQ(out.result.rorWords, 1);
  EXPECT_EQ(report, (Lines{"ROR different are    1 words", "--------------------",
                           "R5003     -2 (FFFEH)     17 (0011H)", "===================="}));
}

TEST_F(CompareTest, ProtectedSubProgramsGiveOnlyTheProtectionLine) {
  // C and D differ in the sub-program, yet protection keeps the network count at 0: the summary
  // shows P, and the outcome still counts as different.
  Lay({"AB", "C"}, {"AB", "D"});
  CompareOutcome out = Compare(true);
  EXPECT_TRUE(out.different);
  EXPECT_EQ(SummaryCounts(out.result)[5], "P");
  const Lines report =
      BuildCompareReport(out.result, *project, *plc, MainLines(out), {SubProtectLine(true, true)});
  EXPECT_EQ(report, (Lines{"Sub_Program diffrerent are   0 nets", "--------------------",
                           "Project and PLC's SubPassword Protect", "===================="}));
  EXPECT_EQ(SubProtectLine(true, false), "Project's SubPassword Protect");
  EXPECT_EQ(SubProtectLine(false, true), "PLC's SubPassword Protect");
}

TEST_F(CompareTest, CommentsAreComparedEntryByEntry) {
  Lay({"A", ""}, {"A", ""});
  unsigned short x5 = 0, d7 = 0, r9 = 0;
  ASSERT_TRUE(TypeToDocRef(otX, 5, x5));
  ASSERT_TRUE(TypeToDocRef(otD, 7, d7));
  ASSERT_TRUE(TypeToDocRef(otR, 9, r9));
  uint32_t at = 0;
  ASSERT_TRUE(PutDocEntry(*project, x5, "START", at));  // only in the project
  ASSERT_TRUE(PutDocEntry(*project, d7, "SAME", at));
  ASSERT_TRUE(PutDocEntry(*plc, d7, "SAME", at));
  ASSERT_TRUE(PutDocEntry(*project, r9, "COUNT", at));  // other text
  ASSERT_TRUE(PutDocEntry(*plc, r9, "COUNTS", at));
  CompareOutcome out = Compare();
  EXPECT_TRUE(out.different);
  // X5 is missing in the controller and R9 has other text; D7 matches and is left out.
  EXPECT_EQ(out.result.comments, 2);
  const Lines report = BuildCompareReport(out.result, *project, *plc, {}, {});
  char x5Name[16] = {};
  ASSERT_TRUE(DRefToStr(x5Name, x5));
  // Text fields are 16 wide with two spaces between them, and a missing comment shows as 16
  // dashes.
  EXPECT_EQ(report, (Lines{"DOC different are    2 points", "--------------------",
                           std::string(x5Name) + "  START             ----------------",
                           "R9  COUNT             COUNTS          ", "===================="}));
}

TEST_F(CompareTest, ALongCommentInADamagedImageIsCutAtSixteen) {
  Lay({"A", ""}, {"A", ""});
  unsigned short ref = 0;
  ASSERT_TRUE(TypeToDocRef(otD, 1, ref));
  uint32_t at = 0;
  ASSERT_TRUE(PutDocEntry(*plc, ref, "ABCDEFGHIJKLMNOPQRSTUVWXYZ", at));
  CompareOutcome out = Compare();
  const Lines report = BuildCompareReport(out.result, *project, *plc, {}, {});
  ASSERT_EQ(report.size(), 4u);
  EXPECT_EQ(report[2], "D1  ----------------  ABCDEFGHIJKLMNOP");
}

}  // namespace
