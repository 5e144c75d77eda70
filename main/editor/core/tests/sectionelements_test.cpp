// Elements, lines and vertical links placed by the section editor with the
// real code engine and program model.
#include <gtest/gtest.h>

#include <vector>

#include "editor/core/LadderRows.h"
#include "support/EngineEdits.h"
#include "support/SectionFixture.h"
#include "tvplcdb/FunDB.h"

namespace {

using namespace editor_test;
using quillcore::NetNodeRow;
using quillcore::NodeCell;

// Places and removes elements, lines and vertical links at the cursor and checks what becomes of
// the unit. A test builds a program, opens a cell, runs one edit or a short chain of them, and
// compares the row's cell kinds, the network's code words or both. The edits change the unit
// itself, so a test that needs a certain drawing can make it with earlier edits.
class ElementsTest : public SectionFixture {
 protected:
  // The kinds of a network row's cells, column 0 up to last.
  std::vector<int> Kinds(int net, int row, int last) const {
    std::vector<int> kinds;
    for (int c = 0; c <= last; ++c) kinds.push_back(Net(net).Rows[size_t(row)].cells[c].kind);
    return kinds;
  }

  // Draws row 0 of the cursor's network anew through a transaction.
  void Draw(const std::vector<int>& kinds, const std::vector<int16_t>& operands) {
    // The lambda works on the editor's row buffer, and returning true makes the transaction go
    // through. A failed ASSERT here leaves only Draw, not the test that called it.
    ASSERT_TRUE(edit->Transact([&](TLabelShift&) {
      // Clears links and operands along with the kinds, so nothing of the old row survives in
      // columns that the list does not reach.
      std::memset(edit->RowBuf[0].cells, 0, sizeof edit->RowBuf[0].cells);
      // Operands are read by the same index, so that list must be at least as long as the one of
      // kinds.
      for (size_t c = 0; c < kinds.size(); ++c)
        WriteElementCell(edit->RowBuf[0].cells[c], uint8_t(kinds[c]), uint16_t(operands[c]));
      return true;
    }));
  }
};

// One letter per cell lets an expected row be read like the drawing, from column 0 on the left.
constexpr int E = quillcore::nkEmpty, L = quillcore::nkLine, A = quillcore::nkContact, O = quillcore::nkCoil;

TEST_F(ElementsTest, ACoilGoesToTheLastColumnBehindLines) {
  struct Case {
    const char* name;
    std::vector<Words> program;
    int column;
    std::vector<int> want;  // kinds of columns 0 up to the last
  };
  // The coil goes to column 10 or 21 by the width of the network, and lines fill the way from the
  // cursor: columns 3 to 9 in the first case, 11 to 20 in the second. Cells left of the cursor
  // stay as they were.
  const Case cases[] = {
      {"11 columns", {}, 3, {E, E, E, L, L, L, L, L, L, L, O}},
      {"22 columns", {SeriesNet(11)}, 11, {A, A, A, A, A, A, A, A, A, A, A, L, L, L, L, L, L, L, L, L, L, O}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(BuildProgram(*plc, 0x400, c.program));
    Open(0, 0, c.column);
    // The host collects the command kinds over all cases, so the list is emptied to see this
    // command alone.
    host.kindsSeen.clear();
    ASSERT_TRUE(edit->PutElement(0, quillcore::nkCoil, uint16_t(kY1), false));
    const int last = int(c.want.size()) - 1;
    EXPECT_EQ(Kinds(0, 0, last), c.want);
    // In the wide case the last column already held the coil Y0, so this also shows that the new
    // coil takes its place.
    EXPECT_EQ(Net(0).Rows[0].cells[last].slotA, kY1);
    EXPECT_EQ(edit->Column, c.column) << "the cursor stays";
    EXPECT_EQ(host.kindsSeen, std::vector<int>{1}) << "the command kind while it runs";
    EXPECT_EQ(plc->EditCommandKind, 0);
  }
}

TEST_F(ElementsTest, AContactReplacesALineAndKeepsItsOperand) {
  ASSERT_TRUE(BuildProgram(*plc, 0x400, {SeriesNet(1)}));
  Open(0, 0, 4);
  ASSERT_TRUE(edit->PutElement(0, quillcore::nkContactNot, uint16_t(kX2), false));
  // The row was a contact, nine lines and a coil. Only column 4 changes, and the lines on both
  // sides of it stay.
  EXPECT_EQ(Kinds(0, 0, 10), (std::vector<int>{A, L, L, L, quillcore::nkContactNot, L, L, L, L, L, O}));
  EXPECT_EQ(CodeOf(Net(0)), Bytes({0x4000, 0x8FE4, 0x9002, 0xC100}))
      << "lines up to the contact, then ANI X2";
}

TEST_F(ElementsTest, FillLineStopsAtTheFirstOccupiedCell) {
  struct Case {
    const char* name;
    std::vector<int> row;
    int from;
    std::vector<int> want;
    int cursor;
  };
  // In the first case columns 2 to 4 are filled and the cursor stops on the contact at 5. In an
  // empty row the lines end at column 9: the output column 10 stays empty and the cursor waits
  // there.
  const Case cases[] = {
      {"an element at 5", {A, A, E, E, E, A, L, L, L, L, O}, 2, {A, A, L, L, L, A, L, L, L, L, O}, 5},
      {"an empty row", {}, 2, {E, E, L, L, L, L, L, L, L, L, E}, 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(BuildProgram(*plc, 0x400, {}));
    Open(0);
    // The list of operands has a 0 for each line or empty cell, to keep it in step with the
    // columns.
    if (!c.row.empty()) Draw(c.row, {kX0, kX1, 0, 0, 0, kX2, 0, 0, 0, 0, kY0});
    Open(0, 0, c.from);
    host.kindsSeen.clear();
    ASSERT_TRUE(edit->FillLine(0));
    EXPECT_EQ(Kinds(0, 0, 10), c.want);
    EXPECT_EQ(edit->Column, c.cursor);
    EXPECT_EQ(host.kindsSeen, std::vector<int>{1});
    EXPECT_EQ(plc->EditCommandKind, 0);
  }
}

TEST_F(ElementsTest, ALinkDownFromTheLastRowJoinsTheNextNetwork) {
  ASSERT_TRUE(BuildProgram(*plc, 0x400, {SeriesNet(1), {0x4001, 0xC101}}));
  const size_t nets = Unit().Nets.size();
  Open(0, 0, 1);
  ASSERT_TRUE(edit->PutVerticalLink(0, false, false));
  EXPECT_EQ(Unit().Nets.size(), nets - 1) << "two networks became one";
  // An ASSERT, because row 1 is read next and exists only if the networks were joined.
  ASSERT_EQ(Net(0).RowCount, 2);
  // A link is stored as two halves, down in the upper cell and up in the lower one, and both have
  // to be set.
  EXPECT_EQ(Net(0).Rows[0].cells[1].links & quillcore::lkDown, quillcore::lkDown);
  EXPECT_EQ(Net(0).Rows[1].cells[1].links & quillcore::lkUp, quillcore::lkUp);
  EXPECT_EQ(Net(1).Length, 0) << "the placeholders follow";
  // The program end lies two bytes behind the last network, so this shows that the second
  // network's code did not stay behind on its own.
  EXPECT_EQ(plc->ProjectMem->ProgramEnd, 512 + Net(0).Length + 2);
}

TEST_F(ElementsTest, RemovingALinkClearsBothHalvesAndSplitsTheNetwork) {
  ASSERT_TRUE(BuildProgram(*plc, 0x400, {SeriesNet(1), {0x4001, 0xC101}}));
  Open(0, 0, 1);
  ASSERT_TRUE(edit->PutVerticalLink(0, false, false));
  ASSERT_EQ(Net(0).RowCount, 2);
  // The cursor goes back to the upper cell of the link, so the removal does not depend on where
  // the edit before left it.
  Open(0, 0, 1);
  ASSERT_TRUE(edit->RemoveElement(0, false, true));
  // Splitting gives back the code that both networks had before they were joined.
  EXPECT_EQ(CodeOf(Net(0)), Bytes(SeriesNet(1)));
  EXPECT_EQ(CodeOf(Net(1)), Bytes({0x4001, 0xC101}));
  for (int i : {0, 1}) EXPECT_EQ(Net(i).Rows[0].cells[1].links & kAllLinks, 0) << i;
}

TEST_F(ElementsTest, ClearLinesStopsAtAContactUnlessAllAndAlwaysAtABox) {
  struct Case {
    const char* name;
    bool all;
    std::vector<int> want;
  };
  // X0, two lines, X1, lines, a timer box in columns 7-9.
  const Case cases[] = {
      {"lines only", false, {A, E, E, A, L, L, L}},
      {"all", true, {A, E, E, E, E, E, E}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(BuildProgram(*plc, 0x400, {{0x4000, 0x8001, 0xFD81, 100, 912}}));
    ASSERT_EQ(Kinds(0, 0, 6), (std::vector<int>{A, A, L, L, L, L, L}));
    Open(0, 0, 1);
    // The program decodes to contacts in columns 0 and 1 with lines up to the box. Replacing the
    // second contact by a line and putting X1 in column 3 gives the row described above the cases.
    ASSERT_TRUE(edit->PutElement(0, quillcore::nkLine, 4095, false));
    Open(0, 0, 3);
    ASSERT_TRUE(edit->PutElement(0, quillcore::nkContact, uint16_t(kX1), false));
    Open(0, 0, 1);
    ASSERT_TRUE(edit->ClearLines(0, c.all));
    EXPECT_EQ(Kinds(0, 0, 6), c.want);
    EXPECT_TRUE(IsInstructionCell(Net(0).Rows[0].cells[7])) << "the box stays";
  }
}

TEST_F(ElementsTest, LeadToFunctionDrawsLinesUpToTheBoxColumn) {
  struct Case {
    const char* name;
    bool basic;
    uint8_t code;
    int from;
    int column;  // where the box starts and the cursor goes
  };
  // Only the first case draws anything, lines in columns 2 to 6. LBL belongs in column 0, left of
  // the cursor, and a compare contact starts at the cursor itself, so neither has a gap to bridge.
  const Case cases[] = {
      {"MOV in the function column", false, 8, 2, 7},
      {"LBL in column 0", false, kFunLBL, 2, 0},
      {"a compare contact at the cursor", false, 170, 2, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(BuildProgram(*plc, 0x400, {}));
    Open(0, 0, c.from);
    ASSERT_TRUE(edit->LeadToFunction(0, c.basic, c.code));
    // The range from the cursor up to the box column is empty when that column is not to the
    // right. The box column itself stays empty too, as this call only leads up to the function and
    // does not place it.
    for (int col = 0; col < 11; ++col)
      EXPECT_EQ(Net(0).Rows[0].cells[col].kind, col >= c.from && col < c.column ? L : E) << col;
    EXPECT_EQ(edit->Column, c.column);
  }
}

TEST_F(ElementsTest, AWideningThePlacementAskedForIsMadeInTheEdit) {
  ASSERT_TRUE(BuildProgram(*plc, 0x400, {SeriesNet(1)}));
  // Column 10 is the coil's column while the network has 11 columns, so a contact fits there only
  // once the network is wide and the coil has moved to column 21.
  Open(0, 0, 10);
  const bool placed = edit->PutElement(0, quillcore::nkContact, uint16_t(kX1), false, true);
  ASSERT_TRUE(placed);
  EXPECT_TRUE(IsWideNet(Net(0)));
  EXPECT_EQ(Net(0).Rows[0].cells[10].kind, A);
  EXPECT_EQ(Net(0).Rows[0].cells[21].kind, O);
  // X0, the lines of columns 1-9 (kept: they stand before a contact), X1, and the lines of
  // columns 11-20 before the coil, whose length tells the decoder the network is wide.
  EXPECT_EQ(CodeOf(Net(0)), Bytes({0x4000, 0x8FEA, 0x8001, 0x8FEB, 0xC100}));
}

}  // namespace
