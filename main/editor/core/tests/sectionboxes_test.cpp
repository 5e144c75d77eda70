// Function boxes placed and removed by the section editor: rows the box needs,
// the vector slot of a BREAK, and what a refused placement gives back.
#include <gtest/gtest.h>

#include <vector>

#include "editor/core/LadderRows.h"
#include "support/EngineEdits.h"
#include "support/SectionFixture.h"
#include "tvutil/MsgBox.h"

namespace {

using namespace editor_test;
using quillcore::NodeCell;

constexpr uint8_t kCMP = 17;  // three rows, two operands

class BoxesTest : public SectionFixture {
 protected:
  // X0 in column 0 of the network at index, lines up to the function column,
  // the cursor left there.
  void LeadIn(int index) {
    // The contact goes in first at column 0, then the cursor is set to column 1, from where the
    // line is drawn to column 7. Tests that place a BREAK afterwards rely on the cursor being left
    // there.
    Open(index);
    ASSERT_TRUE(edit->PutElement(0, quillcore::nkContact, uint16_t(kX0), false));
    Open(index, 0, 1);
    ASSERT_TRUE(edit->LeadToFunction(0, false, kFunBREAK));
    ASSERT_EQ(edit->Column, 7);
  }
};

TEST_F(BoxesTest, ABoxNeedingMoreRowsThanSixteenIsRefusedWith4219) {
  struct Case {
    const char* name;
    int rows, cursorRow;
    uint8_t insertMode;
  };
  // The box needs three rows. From row 14, counted from 0, it would reach row 16, the seventeenth,
  // and the one placeholder below supplies only the sixteenth. In the second case the network is
  // already full, so no row can be inserted.
  const Case cases[] = {
      {"joining: row 14 of 15, one placeholder row below", 15, 14, 0},
      {"inserting rows into 16", 16, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(BuildProgram(*plc, 0x400, {ParallelNet(c.rows)}));
    ASSERT_EQ(Net(0).RowCount, c.rows);
    Open(0, c.cursorRow, 7);
    // Taken after the cursor is placed and compared after the refusal: a refused box must leave
    // the program exactly as it was, with one message shown.
    const Snapshot before = Take(*plc);
    host.boxes.clear();
    EXPECT_FALSE(edit->PutFunction(c.insertMode, false, kCMP, false, false, {"D0", "D1"}, false, 0));
    EXPECT_EQ(host.boxes, (std::vector<EditorTestHost::Box>{{4219, 4232, MB_ICONEXCLAMATION}}));
    EXPECT_TRUE(Take(*plc) == before);
  }
}

// The network has one row and the box needs three, so the two placeholders behind it are taken in.
// The unit still ends with 16 placeholders, which with the one real network makes 17.
TEST_F(BoxesTest, AThreeRowBoxOnTheLastRowJoinsTheFollowingNetworks) {
  ASSERT_TRUE(BuildProgram(*plc, 0x400, {SeriesNet(1)}));
  Open(0, 0, 7);
  const bool placed = edit->PutFunction(0, false, kCMP, false, false, {"D0", "D1"}, false, 0);
  ASSERT_TRUE(placed);
  ASSERT_EQ(Net(0).RowCount, 3) << "two placeholders joined";
  for (int r = 0; r < 3; ++r) EXPECT_TRUE(IsBoxCell(Net(0).Rows[size_t(r)].cells[7], false, kCMP)) << r;
  EXPECT_EQ(Net(1).Length, 0);
  EXPECT_EQ(RealNets(), 1);
  EXPECT_EQ(Unit().Nets.size(), 17u) << "the tail of placeholders is whole again";
}

TEST_F(BoxesTest, ABreakTakesAVectorSlotAndGivesItBackWhenRemoved) {
  ASSERT_TRUE(BuildProgram(*plc, 0x400, {}));
  LeadIn(0);
  ASSERT_TRUE(edit->PutFunction(0, false, kFunBREAK, false, false, {}, false, 0));
  ASSERT_EQ(plc->SlotRecords.size(), 1u);
  // The slot is an address in the program image. The box cell keeps it in slotB, and the same
  // address is read again after the removal, when the word there must be 0xFFFF, the mark of a
  // free slot.
  const uint16_t slot = plc->SlotRecords[0].Slot;
  const NodeCell& origin = Net(0).Rows[0].cells[7];
  EXPECT_TRUE(IsBoxCell(origin, false, kFunBREAK));
  EXPECT_EQ(uint16_t(origin.slotB), slot);
  // Code words are stored high byte first, so byte 2 is where the network's second word starts.
  EXPECT_EQ(ReadWordBE(&CodeOf(Net(0))[2]), 0xF476);

  Open(0, 0, 7);
  ASSERT_TRUE(edit->RemoveFunction(0));
  EXPECT_TRUE(plc->SlotRecords.empty());
  EXPECT_EQ(plc->ProjectMem->Word(slot), 0xFFFF);
  EXPECT_FALSE(IsInstructionCell(Net(0).Rows[0].cells[7]));
}

TEST_F(BoxesTest, ABreakThatCannotBeCommittedGivesItsSlotBack) {
  // A program with exactly the room for a lone X0 before the BREAK.
  ASSERT_TRUE(BuildProgram(*plc, 0x400, {}));
  Open(0);
  ASSERT_TRUE(edit->PutElement(0, quillcore::nkContact, uint16_t(kX0), false));
  // The first X0 is placed only to measure how many words such a network takes. The program is
  // then rebuilt with just that much room, and placing X0 again uses it up, so the BREAK that
  // follows finds no free word.
  ASSERT_TRUE(BuildFullProgram(*plc, Net(0).Length / 2));
  // The unit ends in 16 placeholder networks, so this is the index of the first one behind the
  // code.
  const int first = int(Unit().Nets.size()) - 16;
  Open(first);
  ASSERT_TRUE(edit->PutElement(0, quillcore::nkContact, uint16_t(kX0), false));
  ASSERT_EQ(plc->ProjectMem->GetProgramFree(), 0);

  Open(first, 0, 7);
  const Snapshot before = Take(*plc);
  host.boxes.clear();
  EXPECT_FALSE(edit->PutFunction(0, false, kFunBREAK, false, false, {}, false, 0));
  ASSERT_EQ(host.boxes.size(), 1u) << "memory short (4189) or the drawing refused (4180)";
  EXPECT_TRUE(host.boxes[0].text == 4189 || host.boxes[0].text == 4180) << host.boxes[0].text;
  EXPECT_TRUE(plc->SlotRecords.empty());
  const Snapshot after = Take(*plc);
  // Codes and starts must match exactly, but the whole snapshots cannot be compared, because the
  // image may differ in the vector area. The loop below allows just those differences.
  EXPECT_EQ(after.codes, before.codes);
  EXPECT_EQ(after.starts, before.starts);
  // The vector area may have grown by the slot; the slot is free again.
  const TPLCMem& m = *plc->ProjectMem;
  for (uint32_t i = 0; i < TPLCMem::kImageSize; ++i) {
    if (after.image[i] == before.image[i]) continue;
    // A changed byte inside the vector area is accepted only if it now reads 0xFF, so a slot still
    // holding an address would fail here.
    const bool freedSlot = i >= m.GetVectorHead() && i <= m.GetVectorEnd() && after.image[i] == 0xFF;
    const bool vectorHead = i >= 258 && i < 288;  // the system data holds the area's bounds
    EXPECT_TRUE(freedSlot || vectorHead) << "image byte " << i;
  }
}

TEST_F(BoxesTest, ATimerKeepsItsBoxAndTakesNewValues) {
  ASSERT_TRUE(BuildProgram(*plc, 0x400, {{0x4000, 0xFD81, 100, 912}}));
  Open(0, 0, 7);
  ASSERT_TRUE(edit->PutTimerCounter(0, kBasicTimer, 7, {"T1", "200"}, false, 0));
  // The timer's box takes two columns, and column 8 is its second cell. The 7 passed to
  // PutTimerCounter arrives in that cell's slotB, and neither the double nor the pulse flag may be
  // set on it.
  const NodeCell& second = Net(0).Rows[0].cells[8];
  EXPECT_TRUE(IsBoxCell(second, true, kBasicTimer));
  EXPECT_EQ(second.slotB, 7) << "the slot value in the second column";
  EXPECT_EQ(second.flags & (quillcore::cfDouble | quillcore::cfPulse), 0);
}

}  // namespace
