// Directives in text networks decoded by the real code engine: protected blocks
// and their passwords, the commands' questions, "SECT:" units, the file-version
// network and the protection marks of image byte 19.
#include <gtest/gtest.h>

#include "model/NetText.h"
#include "support/ModelFixture.h"

namespace {

using model_test::ModelFixture;
using model_test::TextSeed;

// The words of a network that isn't text, used wherever a test needs plain ladder between the
// directives.
const std::vector<uint16_t> kLadder = {0x4000, 0xC100};

class DirectivesTest : public ModelFixture {
 protected:
  // Looks at the first n networks, normally those the test built, because a unit's list can run on
  // with empty ones. The unit must hold at least n.
  std::vector<bool> LockedFlags(const TTvSection& s, size_t n) {
    std::vector<bool> flags;
    for (size_t i = 0; i < n; ++i) flags.push_back(s.Nets[i]->Locked);
    return flags;
  }
  // Gives the ladder head, where the first network starts, and not the ProgramStart field of
  // TPLCMem.
  uint16_t ProgramStart() const { return plc->ProjectMem->GetLadderHead(); }
};

TEST_F(DirectivesTest, TextNetworksComeFromTheEnginesDecode) {
  // "PSW:abc" has seven characters and code is made of 16-bit words, so one byte pads the text and
  // must not show up in what TextOf returns.
  BuildProject(0x400, {TextSeed("BLOCKS:"), TextSeed("PSW:abc"), TextSeed("BLOCKE:"), kLadder});
  const NetText opener = TextOf(*Main(0)->Nets[0]);
  EXPECT_TRUE(opener.isText && opener.opener && !opener.closer);
  EXPECT_EQ(TextOf(*Main(0)->Nets[1]).text, "PSW:abc") << "without the byte that pads the text";
  EXPECT_TRUE(TextOf(*Main(0)->Nets[2]).closer);
  EXPECT_FALSE(TextOf(*Main(0)->Nets[3]).isText);
}

TEST_F(DirectivesTest, BlocksAreLockedWithThePasswordOfTheirPSWNetwork) {
  BuildProject(0x400, {TextSeed("BLOCKS:"), TextSeed("PSW:abc"), kLadder, TextSeed("BLOCKE:"), kLadder,
                       TextSeed("BLOCKS:"), kLadder, TextSeed("BLOCKE:")});
  // The second argument asks for all blocks from the given address on, the third chooses between
  // locking and unlocking. With all blocks the walk runs to the end and returns false, which is no
  // sign of failure.
  ASSERT_FALSE(plc->LockMainBlocks(ProgramStart(), true, true)) << "all blocks: false at the end";
  const TTvSection& s = *Main(0);
  EXPECT_EQ(LockedFlags(s, 8), (std::vector<bool>{true, true, true, true, false, true, true, true}));
  EXPECT_EQ(s.Nets[0]->BlockPassword, "abc");
  EXPECT_EQ(s.Nets[5]->BlockPassword, "") << "the second block has no PSW network";
  // The opener's Locked flag is set like the others, yet IsNetLocked answers false for it so that
  // the block's first line stays visible. Code that asks about display must not read the flag
  // directly.
  EXPECT_FALSE(plc->IsNetLocked(*s.Nets[0])) << "the opener is shown";
  EXPECT_TRUE(plc->IsNetLocked(*s.Nets[1]));
  EXPECT_TRUE(plc->IsNetLocked(*s.Nets[2]));
  EXPECT_TRUE(plc->IsNetLocked(*s.Nets[3]));
  EXPECT_FALSE(plc->IsNetLocked(*s.Nets[4]));

  // Unlocking the second block alone, from its opener.
  EXPECT_TRUE(plc->LockMainBlocks(s.Nets[5]->Start, false, false));
  EXPECT_EQ(LockedFlags(s, 8), (std::vector<bool>{true, true, true, true, false, false, false, false}));
}

// A PSW network standing before the opener still gives the block its password, but it lies outside
// the block and stays unlocked.
TEST_F(DirectivesTest, APasswordBeforeTheOpenerCountsForItsBlock) {
  BuildProject(0x400, {TextSeed("PSW:xy"), TextSeed("BLOCKS:"), kLadder, TextSeed("BLOCKE:")});
  plc->LockMainBlocks(ProgramStart(), true, true);
  EXPECT_EQ(Main(0)->Nets[1]->BlockPassword, "xy");
  EXPECT_FALSE(Main(0)->Nets[0]->Locked);
}

TEST_F(DirectivesTest, SingleBlockModeStopsAtTheFirstCloserOrASecondOpener) {
  BuildProject(0x400, {kLadder, TextSeed("BLOCKE:"), TextSeed("BLOCKS:"), kLadder, TextSeed("BLOCKE:")});
  // The walk ends at network 1, the closer, and returns true although nothing was locked. The
  // result therefore doesn't tell a caller that a block was changed.
  EXPECT_TRUE(plc->LockMainBlocks(ProgramStart(), false, true)) << "a closer before any opener";
  EXPECT_EQ(LockedFlags(*Main(0), 5), std::vector<bool>(5, false));

  BuildProject(0x400, {TextSeed("BLOCKS:"), kLadder, TextSeed("BLOCKS:"), TextSeed("BLOCKE:")});
  // A second opener before any closer gives false, and the networks already passed keep their
  // flags clear.
  EXPECT_FALSE(plc->LockMainBlocks(ProgramStart(), false, true)) << "a second opener";
  EXPECT_EQ(LockedFlags(*Main(0), 4), std::vector<bool>(4, false));
}

TEST_F(DirectivesTest, SubroutineBlocksLockOnTheirOwn) {
  BuildProject(0x400, {kLadder}, {TextSeed("BLOCKS:"), kLadder, TextSeed("BLOCKE:")});
  // Subroutine networks have their own walk, which begins at SubStart; the main program is left as
  // it was.
  EXPECT_FALSE(plc->LockSubBlocks(plc->ProjectMem->SubStart, true, true));
  EXPECT_TRUE(Sub(0)->Nets[1]->Locked);
  EXPECT_FALSE(Main(0)->Nets[0]->Locked);
  // The return value says whether the network is hidden by a lock, while found says whether a
  // network starts at the address at all. An address one byte past a start gives false for both,
  // so false alone can't tell an open network from a wrong address.
  bool found = false;
  EXPECT_TRUE(plc->IsNetInLockedBlock(Sub(0)->Nets[1]->Start, found));
  EXPECT_TRUE(found);
  EXPECT_FALSE(plc->IsNetInLockedBlock(Sub(0)->Nets[0]->Start, found)) << "the opener";
  EXPECT_TRUE(found);
  EXPECT_FALSE(plc->IsNetInLockedBlock(uint16_t(Sub(0)->Nets[0]->Start + 1), found));
  EXPECT_FALSE(found);
}

TEST_F(DirectivesTest, CommandsAskTheLockedDirectives) {
  BuildProject(0x400, {TextSeed("BLOCKS:"), TextSeed("LADSAVE:CLOSE"), TextSeed("LADCOPY:CLOSE"),
                       TextSeed("LADEDIT:CLOSE"), TextSeed("BLOCKDEL:CLOSE"), TextSeed("BLOCKE:"),
                       TextSeed("BLOCKS:"), TextSeed("SECT:Part"), TextSeed("BLOCKE:")});
  TPLCMem& m = *plc->ProjectMem;
  // Bit 0 has to be clear here, because with it set the save and copy questions answer open
  // without regard to the locked directives.
  m.Image[19] = 0x00;
  // The directive is present but its block isn't locked, so it has no effect yet. The same
  // question gives true once the first block is locked.
  EXPECT_FALSE(plc->IsLadSaveClosed()) << "nothing locked yet";
  EXPECT_FALSE(plc->HasMarkerNet(4));
  // The question covers the block that starts at the given address and no more. It doesn't need a
  // lock either: the second block is still open and its SECT network is found.
  EXPECT_FALSE(plc->HasSectDirective(ProgramStart())) << "the first block holds no SECT";
  EXPECT_TRUE(plc->HasSectDirective(Main(0)->Nets[6]->Start));

  // Lock only the first block.
  ASSERT_TRUE(plc->LockMainBlocks(ProgramStart(), false, true));
  EXPECT_TRUE(plc->IsLadSaveClosed());
  EXPECT_TRUE(plc->IsLadCopyClosed());
  EXPECT_TRUE(plc->IsLadEditClosed());
  // Deleting is decided block by block, from the block's start address, unlike save, copy and
  // edit, which are asked for the project as a whole.
  EXPECT_TRUE(plc->IsBlockDelClosed(ProgramStart()));
  EXPECT_FALSE(plc->IsBlockDelClosed(Main(0)->Nets[6]->Start)) << "the second block is not locked";
  EXPECT_TRUE(plc->HasMarkerNet(4));
  EXPECT_TRUE(plc->HasMarkerNet(5));

  // Byte 19 bit 0 (no text networks) makes save and copy open whatever is locked.
  m.Image[19] = 0x01;
  EXPECT_FALSE(plc->IsLadSaveClosed());
  EXPECT_FALSE(plc->IsLadCopyClosed());
  EXPECT_TRUE(plc->IsLadEditClosed()) << "edit does not read byte 19";
}

TEST_F(DirectivesTest, ProtectMarksTellWhichDirectivesAreAbsent) {
  struct Case {
    const char* name;
    std::vector<std::vector<uint16_t>> nets;
    uint8_t want;
  };
  // A set bit means that something is absent. Any text clears bits 0 and 5, so 0x3F becomes 0x1E;
  // the opener and closer also clear bits 1 and 2, giving 0x18; LADSAVE:CLOSE clears bit 3
  // instead, giving 0x16.
  const Case cases[] = {
      {"no text", {kLadder}, 0x3F},
      {"a plain text", {TextSeed("hello")}, 0x1E},
      {"a block", {TextSeed("BLOCKS:"), TextSeed("BLOCKE:")}, 0x18},
      {"save closed", {TextSeed("LADSAVE:CLOSE")}, 0x16},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BuildProject(0x400, c.nets);
    TPLCMem& m = *plc->ProjectMem;
    // The low six bits start clear and the top two set, so the update must both set the marks and
    // leave bits 6 and 7 alone.
    m.Image[19] = 0xC0;
    plc->UpdateProtectMarks();
    EXPECT_EQ(m.Image[19], 0xC0 | c.want) << "bits 6 and 7 stay";
  }
  BuildProject(0x3F0, {kLadder});
  const uint8_t before = plc->ProjectMem->Image[19];
  plc->UpdateProtectMarks();
  EXPECT_EQ(plc->ProjectMem->Image[19], before) << "old layout: no marks";
}

// A directive in a unit's first network names that unit, and one further on splits the unit there
// and names the new part. Text after a second colon becomes the comment. Here networks 0 and 1
// stay in the first unit and 2 to 4 form the second.
TEST_F(DirectivesTest, SectDirectivesSplitUnitsAndNameTheFirst) {
  BuildProject(
      0x400,
      {TextSeed("SECT:Pumps:the pumps"), kLadder, TextSeed("SECT:Valves:all valves"), kLadder, kLadder},
      {TextSeed("SECT:Alarms")});
  const std::vector<uint8_t> before = ImageCopy();
  int mainCount = 0, subCount = 0;
  ASSERT_TRUE(plc->ApplySectDirectives(mainCount, subCount));
  EXPECT_EQ(mainCount, 2);
  EXPECT_EQ(subCount, 1);
  ASSERT_EQ(plc->MainSections.Count(), 2);
  EXPECT_EQ(plc->MainSections.Strings(0), "Pumps");
  EXPECT_EQ(Main(0)->Name, "Pumps");
  EXPECT_EQ(Main(0)->Comment, "the pumps");
  EXPECT_EQ(Main(0)->Nets.size(), 2u + 16u) << "the networks before the split and 16 empty ones";
  EXPECT_EQ(plc->MainSections.Strings(1), "Valves");
  EXPECT_EQ(Main(1)->Comment, "all valves");
  EXPECT_TRUE(Main(1)->IsMain);
  EXPECT_EQ(Main(1)->Start, starts[2]);
  ASSERT_EQ(Main(1)->Nets.size(), 3u + 16u);
  EXPECT_TRUE(TextOf(*Main(1)->Nets[0]).StartsWith("SECT:Valves"));
  EXPECT_EQ(Sub(0)->Name, "Alarms");
  EXPECT_EQ(Sub(0)->Comment, "");
  // Two tabs are renamed, the first main and the first subroutine unit; "Valves" is a new unit and
  // not a renamed one.
  EXPECT_EQ(host.tabRenames.size(), 2u);
  // The comparison starts at 512, behind the system block, and shows that splitting changes the
  // unit lists and not the code.
  EXPECT_EQ(std::memcmp(before.data() + 512, plc->ProjectMem->Image + 512, 0xA000 - 512), 0)
      << "the program's code stays where it was";

  // Applied again: every directive now starts its unit.
  EXPECT_TRUE(plc->ApplySectDirectives(mainCount, subCount)) << "the first units rename to their own names";
  EXPECT_EQ(plc->MainSections.Count(), 2);
}

// The name is already taken by a second unit, so the directive is refused, the result is false and
// the first unit keeps its own name.
TEST_F(DirectivesTest, SectDirectiveDoesNotTakeANameAnotherUnitHas) {
  BuildProject(0x400, {TextSeed("SECT:Other"), kLadder});
  ASSERT_TRUE(plc->AddSection(true, "Other"));
  int mainCount = 0, subCount = 0;
  EXPECT_FALSE(plc->ApplySectDirectives(mainCount, subCount));
  EXPECT_NE(plc->MainSections.Strings(0), "Other");
}

TEST_F(DirectivesTest, RenamingUnits) {
  BuildProject(0x400);
  ASSERT_TRUE(plc->AddSection(true, "Motor"));
  ASSERT_TRUE(plc->AddSection(false, "Alarm"));
  const AnsiString first = plc->MainSections.Strings(0);
  // Names are compared without regard to letter case and across both lists: "Motor" may become
  // "MOTOR" since that is the same unit, but not "alarm", which a subroutine unit holds.
  EXPECT_TRUE(plc->CanRenameSection("Motor", "MOTOR"));
  EXPECT_FALSE(plc->CanRenameSection("Motor", "alarm"));
  EXPECT_TRUE(plc->CanRenameSection("Motor", "Pump"));
  EXPECT_FALSE(plc->CanRenameSection("Nowhere", "Pump"));
  EXPECT_TRUE(plc->CanRenameSection("Nowhere", "NOWHERE")) << "the same name in other letter case";
  // The old name is found in spite of its different letter case. Index 1 is the added unit, as a
  // new project already has one subroutine unit.
  plc->RenameSection("alarm", "Alarms");
  EXPECT_EQ(plc->SubSections.Strings(1), "Alarms");
  EXPECT_EQ(Sub(1)->Name, "Alarms");
  EXPECT_EQ(plc->MainSections.Strings(0), first);
}

// The counter's value is written over the two digits after the keyword, filled with a zero: 8
// becomes "08". The text in the network list and the code in the image have to change together.
TEST_F(DirectivesTest, FileVersionNetworkTakesTheCounter) {
  BuildProject(0x400, {kLadder, TextSeed("FILEVER:07"), TextSeed("FILEVER:99")});
  TPLCMem& m = *plc->ProjectMem;
  m.FileVersion = "07";
  m.VersionCounter = 8;
  ASSERT_TRUE(plc->UpdateFileVerNet());
  EXPECT_EQ(TextOf(*Main(0)->Nets[1]).text, "FILEVER:08");
  EXPECT_EQ(TextOf(*Main(0)->Nets[2]).text, "FILEVER:99") << "only the first";
  // The text begins 4 bytes into the network's code.
  EXPECT_EQ(std::memcmp(m.Image + starts[1] + 4, "FILEVER:08", 10), 0) << "and its code in the image";
  ASSERT_EQ(host.shownNets.size(), 1u);
  EXPECT_EQ(host.shownNets[0], std::make_pair(Main(0), 1));

  // An empty version, or one of three or four digits, is refused, and the network keeps its text.
  m.FileVersion = "";
  EXPECT_FALSE(plc->UpdateFileVerNet());
  m.FileVersion = "1234";
  EXPECT_FALSE(plc->UpdateFileVerNet());
  m.FileVersion = "123";  // three digits do not fit the two after the keyword
  EXPECT_FALSE(plc->UpdateFileVerNet());
  EXPECT_EQ(TextOf(*Main(0)->Nets[1]).text, "FILEVER:08");
}

}  // namespace
