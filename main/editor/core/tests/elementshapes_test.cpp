// The strokes and arcs of contacts, coils and line elements, and when an
// element counts as ON.
#include "editor/core/ElementShapes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "quillcore/NodeRow.h"

namespace {

using namespace quillcore;

// The contact cell at column 0 of the smallest metrics: symbol 39..49 x 13..23,
// rung at 18, cell 25..64, mark size 2.
TCellGeometry Cell() {
  TCellGeometry g;
  g.CellRect = {25, 0, 64, 29};
  g.InnerRect = {28, 3, 61, 26};
  g.CellCenter = {44, 14};
  g.SymRect = {39, 13, 49, 23};
  g.RungY = 18;
  return g;
}

bool HasStroke(const std::vector<TStroke>& strokes, std::vector<TPoint> points) {
  for (const TStroke& s : strokes)
    if (s.Points == points) return true;
  return false;
}

TEST(ElementShapes, ContactHasRungBarsAndItsMark) {
  const TElementShape open = ElementShapeOf(nkContact, Cell(), 2, false);
  EXPECT_TRUE(open.IsContact);
  EXPECT_TRUE(HasStroke(open.Lines, {{25, 18}, {39, 18}}));
  EXPECT_TRUE(HasStroke(open.Lines, {{49, 18}, {64, 18}}));
  for (int x : {39, 49, 38, 50}) EXPECT_TRUE(HasStroke(open.Lines, {{x, 13}, {x, 23}})) << x;
  EXPECT_TRUE(open.Marks.empty());
  EXPECT_EQ(open.OnFill, (TRect{41, 13, 48, 23}));

  EXPECT_TRUE(HasStroke(ElementShapeOf(nkContactNot, Cell(), 2, false).Marks, {{41, 22}, {47, 13}}));
  EXPECT_TRUE(HasStroke(ElementShapeOf(nkContactUp, Cell(), 2, false).Marks,
                        {{44, 22}, {44, 13}, {42, 15}, {46, 15}, {44, 13}}));
  EXPECT_TRUE(HasStroke(ElementShapeOf(nkContactDown, Cell(), 2, false).Marks,
                        {{44, 13}, {44, 22}, {42, 20}, {46, 20}, {44, 22}}));
  // The same marks on a line element, without bars.
  const TElementShape flow = ElementShapeOf(nkFlowNot, Cell(), 2, false);
  EXPECT_EQ(flow.Lines.size(), 2u);
  EXPECT_TRUE(HasStroke(flow.Marks, {{41, 22}, {47, 13}}));
  EXPECT_FALSE(flow.IsContact);
}

TEST(ElementShapes, CoilArcsRunFromTheirStartToTheirEndPoint) {
  const TElementShape coil = ElementShapeOf(nkCoil, Cell(), 2, false);
  EXPECT_TRUE(coil.IsCoil);
  ASSERT_EQ(coil.Arcs.size(), 4u);
  // "(": box (L - 2, T) to (L + 3m - 2, B) from (L + m - 2, T) to (L + m - 2, B); ")" mirrored.
  EXPECT_EQ(coil.Arcs[0].Box, (TRect{37, 13, 43, 23}));
  EXPECT_EQ(coil.Arcs[0].Start, (TPoint{39, 13}));
  EXPECT_EQ(coil.Arcs[0].End, (TPoint{39, 23}));
  EXPECT_EQ(coil.Arcs[1].Box, (TRect{45, 13, 51, 23}));
  EXPECT_EQ(coil.Arcs[1].Start, (TPoint{49, 23}));
  EXPECT_EQ(coil.Arcs[1].End, (TPoint{49, 13}));
  // Both again one pixel further out.
  EXPECT_EQ(coil.Arcs[2].Box, (TRect{36, 13, 42, 23}));
  EXPECT_EQ(coil.Arcs[3].Box, (TRect{46, 13, 52, 23}));
  EXPECT_TRUE(HasStroke(coil.Lines, {{25, 18}, {37, 18}}));
  EXPECT_TRUE(HasStroke(coil.Lines, {{51, 18}, {61, 18}}));  // to the inner rectangle's right
  EXPECT_EQ(coil.OnFill, (TRect{41, 14, 47, 22}));
}

TEST(ElementShapes, TheLettersOfSetAndResetCoilsKeepClearOfTheArcs) {
  // The symbol grows with the text height (a quarter of it each side of the
  // centre) and so does the mark size (an eighth).
  for (int textHeight : {16, 20, 24, 32, 40, 48}) {
    SCOPED_TRACE(textHeight);
    const int m = textHeight / 8;
    TCellGeometry g = Cell();
    g.SymRect = {44 - textHeight / 4, 13, 44 + textHeight / 4, 13 + textHeight / 2};
    for (uint8_t kind : {nkCoilSet, nkCoilReset}) {
      const TElementShape coil = ElementShapeOf(kind, g, m, false);
      int left = 1000, right = -1000;
      for (const TStroke& s : coil.Marks)
        for (const TPoint& p : s.Points) {
          left = std::min(left, p.X);
          right = std::max(right, p.X);
        }
      int arcLeft = -1000, arcRight = 1000;  // how far the brackets reach in
      for (const TArc& a : coil.Arcs) {
        if (a.Start.X < 44) arcLeft = std::max(arcLeft, a.Start.X);
        if (a.Start.X > 44) arcRight = std::min(arcRight, a.Start.X);
      }
      EXPECT_GE(left - arcLeft, 3) << int(kind) << ": free pixels between ( and the letter";
      EXPECT_GE(arcRight - right, 3) << int(kind) << ": free pixels between the letter and )";
    }
  }
}

TEST(ElementShapes, ForcedMarks) {
  const TElementShape contact = ElementShapeOf(nkContact, Cell(), 2, true);
  EXPECT_EQ(contact.Forced.size(), 8u);  // out of both bars on T, T + 1, B - 1, B - 2
  EXPECT_TRUE(HasStroke(contact.Forced, {{39, 13}, {35, 13}}));
  EXPECT_TRUE(HasStroke(contact.Forced, {{49, 21}, {53, 21}}));
  EXPECT_TRUE(ElementShapeOf(nkContact, Cell(), 2, false).Forced.empty());

  // A forced coil's slanted stroke; its rung begins where the stroke ends.
  const TElementShape coil = ElementShapeOf(nkCoilSet, Cell(), 2, true);
  EXPECT_TRUE(HasStroke(coil.Forced, {{25, 18}, {33, 10}}));
  EXPECT_TRUE(HasStroke(coil.Forced, {{26, 18}, {33, 11}}));
  EXPECT_TRUE(HasStroke(coil.Lines, {{33, 18}, {37, 18}}));
  EXPECT_FALSE(coil.Marks.empty());  // the letter S
}

TEST(ElementShapes, KindsWithoutADrawing) {
  for (uint8_t kind : {0, 1, 9, 10, 11, 12, 13, 14, 20, 255}) {
    const TElementShape s = ElementShapeOf(kind, Cell(), 2, true);
    EXPECT_TRUE(s.Lines.empty() && s.Forced.empty() && s.Arcs.empty() && s.Marks.empty()) << int(kind);
    EXPECT_FALSE(HasOperandText(kind)) << int(kind);
  }
  EXPECT_EQ(ElementShapeOf(nkLine, Cell(), 2, false).Lines.size(), 1u);
}

TEST(ElementShapes, OnByTheStatusBitsOfTheKind) {
  struct Case {
    uint8_t kind;
    uint16_t status;
    bool on;
  };
  const Case cases[] = {
      {nkContact, 0x0001, true},     {nkContact, 0x0000, false},     {nkContactNot, 0x0000, true},
      {nkContactNot, 0x0001, false}, {nkContactUp, 0x1000, true},    {nkContactUp, 0x0001, false},
      {nkContactDown, 0x0100, true}, {nkContactDown, 0x1001, false}, {nkCoil, 0x0001, true},
      {nkCoilReset, 0x0011, true},   {nkCoilSet, 0x0010, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ElementIsOn(c.kind, c.status), c.on) << int(c.kind) << " " << c.status;
  EXPECT_TRUE(ElementIsForced(0x0010));
  EXPECT_FALSE(ElementIsForced(0x0001));
}

}  // namespace
