// Whole networks added, deleted and inserted by the section editor, with the
// labels, slots and comments that go with them.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "editor/core/LadderRows.h"
#include "model/tests/support/ProgramImages.h"
#include "support/EngineEdits.h"
#include "support/SectionFixture.h"
#include "tvutil/MsgBox.h"

namespace {

using namespace editor_test;
using model_test::JumpSeed;
using model_test::LabelSeed;

// A network of empty cells has no instruction.
const std::vector<uint8_t> kEmptyNet;

// Adds, deletes and inserts whole networks and follows what has to move with them. Addresses are
// byte addresses from 512 on, and a code word takes two bytes, so the tests work out each new
// start from the lengths of the networks before it. Labels, slots and comments are checked along
// with the code, since an edit has to keep them in step with it.
class NetsTest : public SectionFixture {
 protected:
  // A network holding the code words, as the clipboard hands one over.
  static TTvNet NetOf(const Words& words) {
    TTvNet net;
    const std::vector<uint8_t> code = Bytes(words);
    // The start address 0 is only a filler, as InsertNet gives the network its place. EXPECT is
    // used because ASSERT cannot stand in a function that returns a value.
    EXPECT_TRUE(net.SetCode(code.data(), 0, uint16_t(code.size())));
    return net;
  }
};

TEST_F(NetsTest, AnEmptyNetworkGoesAboveOrBelowAndTheOneThereKeepsItsMarks) {
  for (bool above : {true, false}) {
    SCOPED_TRACE(above ? "above" : "below");
    ASSERT_TRUE(BuildProgram(*plc, 0x400, {SeriesNet(1), {0x4001, 0xC101}}));
    Net(0).FindMark = 5;
    Open(0);
    ASSERT_TRUE(edit->AddNet(above));
    // Adding above pushes the old network to index 1, adding below leaves it at 0; the new one
    // gets the other index.
    const int kept = above ? 1 : 0, added = 1 - kept;
    EXPECT_EQ(CodeOf(Net(kept)), Bytes(SeriesNet(1)));
    EXPECT_EQ(CodeOf(Net(added)), kEmptyNet);
    EXPECT_EQ(Net(kept).FindMark, 5);
    EXPECT_EQ(Net(added).FindMark, -1);
    EXPECT_EQ(CodeOf(Net(2)), Bytes({0x4001, 0xC101}));
    EXPECT_EQ(Net(2).Start, 512 + 4) << "the empty network takes no room";
    // In both cases the cursor ends on the added network.
    EXPECT_EQ(edit->NetIndex, above ? 0 : 1) << "adding below moves the cursor down";
  }
}

TEST_F(NetsTest, NoNetworkIsAddedToOneOfSixteenRows) {
  ASSERT_TRUE(BuildProgram(*plc, 0x400, {ParallelNet(16)}));
  ASSERT_EQ(Net(0).RowCount, 16);
  Open(0, 3);
  // Taken before the refused call, to show that it changed nothing in the program besides showing
  // the box.
  const Snapshot before = Take(*plc);
  EXPECT_FALSE(edit->AddNet(false));
  EXPECT_EQ(host.boxes, (std::vector<EditorTestHost::Box>{{4219, 4232, MB_ICONEXCLAMATION}}));
  EXPECT_TRUE(Take(*plc) == before);
}

TEST_F(NetsTest, DeletingANetworkMovesTheRestAndTheirLabels) {
  ASSERT_TRUE(BuildProgram(*plc, 0x400, {SeriesNet(1), SeriesNet(2), {0x4001, 0xC101}}));
  // The networks take 4 and 6 bytes, so the third starts at 512 + 4 + 6 = 522.
  ASSERT_TRUE(plc->DefineLabel("NEXT", 522));  // at the third network
  const size_t nets = Unit().Nets.size();
  Open(1);
  ASSERT_TRUE(edit->DeleteNet(1));
  EXPECT_EQ(edit->CurrentNet, &Net(1)) << "the cursor is on the network that took the place";
  // A key right after the deletion makes the editor use its current network, which must not be the
  // one that is gone.
  edit->MoveCursor(0, VK_RIGHT);
  EXPECT_EQ(Unit().Nets.size(), nets - 1);
  EXPECT_EQ(CodeOf(Net(1)), Bytes({0x4001, 0xC101}));
  EXPECT_EQ(Net(1).Start, 516);
  EXPECT_EQ(plc->Labels["NEXT"].Value, 516);
  // The remaining network starts at 516 and takes 4 bytes, and the program end lies 2 behind it.
  EXPECT_EQ(plc->ProjectMem->ProgramEnd, 522);
}

TEST_F(NetsTest, DeletingALabelNetworkUndefinesItsLabel) {
  ASSERT_TRUE(BuildProgram(*plc, 0x400, {LabelSeed("LOOP"), SeriesNet(1)}));
  ASSERT_TRUE(plc->DefineLabel("LOOP", 512));
  Open(0);
  ASSERT_TRUE(edit->DeleteNet(0));
  EXPECT_FALSE(plc->IsLabelDefined("LOOP"));
  EXPECT_EQ(CodeOf(Net(0)), Bytes(SeriesNet(1)));
}

TEST_F(NetsTest, DeletingABreakNetworkFreesItsSlot) {
  const uint16_t slot = 0xA7FA;  // a word of the vector area
  ASSERT_TRUE(BuildProgram(*plc, 0x400, {{0x4002, 0xF476, slot}, SeriesNet(1)}));
  ASSERT_EQ(plc->SlotRecords.size(), 1u) << "the model takes the BREAK's slot from its code";
  Open(0);
  ASSERT_TRUE(edit->DeleteNet(0));
  EXPECT_TRUE(plc->SlotRecords.empty());
  // Dropping the record is half of the work; the slot's word in memory also has to read 0xFFFF
  // again.
  EXPECT_EQ(plc->ProjectMem->Word(slot), 0xFFFF);
}

TEST_F(NetsTest, AnInsertedNetworkGoesBeforeTheCursorsAndPushesItsLabel) {
  ASSERT_TRUE(BuildProgram(*plc, 0x400, {SeriesNet(1), {0x4001, 0xC101}}));
  ASSERT_TRUE(plc->DefineLabel("HERE", 516));  // the cursor's network
  // With comments shown, the inserted network's comment takes a line above its row, which the
  // cursor has to pass to end on a cell.
  config.ViewNetQ = true;
  Open(1);
  TTvNet source = NetOf(SeriesNet(3));
  source.SetComment("new");
  ASSERT_TRUE(edit->InsertNet(source));
  EXPECT_EQ(CodeOf(Net(1)), Bytes(SeriesNet(3)));
  EXPECT_EQ(Net(1).Start, 516);
  EXPECT_EQ(Net(1).Comment, "new");
  EXPECT_EQ(CodeOf(Net(2)), Bytes({0x4001, 0xC101}));
  // The inserted network has four words, so the one behind it moves from 516 to 524.
  EXPECT_EQ(Net(2).Start, 524);
  EXPECT_EQ(Net(2).Comment, "") << "the network that was there hands no comment on";
  EXPECT_EQ(plc->Labels["HERE"].Value, 524) << "a label at the insertion point moves with its network";
  EXPECT_EQ(edit->NetIndex, 1);
  EXPECT_EQ(edit->CursorPlace, cpCell) << "past the new network's comment";
  EXPECT_EQ(edit->Row, 0);
}

// An empty network of two rows with a comment (its cells cleared) between
// an empty one and a network with code: a network put in before it (a cell
// pasted into the empty one before it replaces that one so) leaves it as it
// is; only the empty networks before the new one become networks.
TEST_F(NetsTest, AnInsertedNetworkLeavesTheEmptyNetworkAfterItAsItIs) {
  ASSERT_TRUE(BuildProgram(*plc, 0x400, {SeriesNet(1), {0x4001, 0xC101}}));
  TTvSection& unit = *plc->MainSections.Objects(0);
  const uint16_t at = unit.Nets[1]->Start;
  // Both go in at index 1, so the one-row network made last ends up in front: index 1 has one row,
  // index 2 the two rows with the comment, and index 3 the network with code.
  for (int rows : {2, 1}) {
    auto empty = std::make_unique<TTvNet>();
    // A network without code takes no room, so it shares its start address with the network behind
    // it.
    ASSERT_TRUE(empty->SetCode(nullptr, at, 0));
    if (rows == 2) {
      empty->Rows.push_back(empty->Rows.front());
      // RowCount is kept apart from Rows and has to be raised along with it.
      empty->RowCount = 2;
      empty->SetComment("kept");
    }
    unit.Nets.insert(unit.Nets.begin() + 1, std::move(empty));
  }
  config.ViewNetQ = true;
  // The cursor is on the two-row network, so the new one takes index 2 and pushes it to 3.
  Open(2);
  ASSERT_TRUE(edit->InsertNet(NetOf(SeriesNet(3))));
  EXPECT_EQ(CodeOf(Net(2)), Bytes(SeriesNet(3)));
  EXPECT_EQ(Net(1).Length, 0);
  EXPECT_EQ(Net(3).Length, 0);
  EXPECT_EQ(Net(3).RowCount, 2) << "the emptied network keeps its rows";
  EXPECT_EQ(Net(3).Comment, "kept");
  EXPECT_EQ(CodeOf(Net(4)), Bytes({0x4001, 0xC101}));
  EXPECT_EQ(Net(4).Start, at + 8);
}

TEST_F(NetsTest, AnInsertedBreakGetsASlotOfItsOwn) {
  ASSERT_TRUE(BuildProgram(*plc, 0x400, {SeriesNet(1)}));
  Open(0);
  ASSERT_TRUE(edit->InsertNet(NetOf({0x4002, 0xF476, 0x0000})));
  ASSERT_EQ(plc->SlotRecords.size(), 1u);
  // Column 7 holds the box's origin, whose slotB is the slot number. The cast compares it as
  // unsigned, since a slot such as 0xA7FA has its top bit set.
  EXPECT_EQ(uint16_t(Net(0).Rows[0].cells[7].slotB), plc->SlotRecords[0].Slot);
}

TEST_F(NetsTest, ALoneLabelThatIsTakenIsInsertedUnderANewName) {
  ASSERT_TRUE(BuildProgram(*plc, 0x400, {LabelSeed("LOOP"), SeriesNet(1)}));
  ASSERT_TRUE(plc->DefineLabel("LOOP", 512));
  Open(1);
  ASSERT_TRUE(edit->InsertNet(NetOf(LabelSeed("LOOP"))));
  EXPECT_EQ(CodeOf(Net(1)), Bytes(LabelSeed("LOOP0")));
  // The first label network takes 8 bytes from 512, so the renamed one starts at 520. The label
  // that had the name first keeps its address.
  EXPECT_EQ(plc->Labels["LOOP0"].Value, 520);
  EXPECT_EQ(plc->Labels["LOOP"].Value, 512);
}

TEST_F(NetsTest, InsertingAndDeletingAJumpLeavesItsLabelsUseCount) {
  ASSERT_TRUE(BuildProgram(*plc, 0x400, {LabelSeed("LOOP"), SeriesNet(1)}));
  ASSERT_TRUE(plc->DefineLabel("LOOP", 512));
  // Read from the model rather than assumed, so the test depends only on how the count changes.
  const int uses = plc->Labels["LOOP"].UseCount;
  Open(1);
  ASSERT_TRUE(edit->InsertNet(NetOf(JumpSeed(0, 0x8C, 0, "LOOP"))));
  EXPECT_EQ(plc->Labels["LOOP"].UseCount, uses + 1) << "one jump, one use";
  // The jump refers to its label by slot, so the inserted code must carry the slot this program
  // gave to LOOP.
  EXPECT_EQ(uint16_t(Net(1).Rows[0].cells[7].slotB), plc->Labels["LOOP"].Slot);
  ASSERT_TRUE(edit->DeleteNet(1));
  EXPECT_EQ(plc->Labels["LOOP"].UseCount, uses);
}

TEST_F(NetsTest, NarrowingAnElevenColumnNetworkChangesNothing) {
  ASSERT_TRUE(BuildProgram(*plc, 0x400, {SeriesNet(2)}));
  Open(0, 0, 1);
  const Snapshot before = Take(*plc);
  // The network already has 11 columns, so there is nothing to narrow and the call returns false,
  // without a message box such as AddNet shows.
  EXPECT_FALSE(edit->SetNetWide(false));
  EXPECT_TRUE(Take(*plc) == before);
  EXPECT_TRUE(host.boxes.empty()) << "a refused engine edit shows nothing";
}

TEST_F(NetsTest, CommittingAPlaceholderUnchangedMakesItAnEmptyNetwork) {
  ASSERT_TRUE(BuildProgram(*plc, 0x400, {SeriesNet(1)}));
  // Index 1 is the first placeholder, behind the only network with code.
  Open(1);
  ASSERT_TRUE(edit->CommitEmptyNet());
  EXPECT_EQ(CodeOf(Net(1)), kEmptyNet);
  EXPECT_EQ(Net(1).Start, 516);
  EXPECT_EQ(Unit().Nets.size(), 17u) << "without code it is one of the 16 placeholders";
}

}  // namespace
