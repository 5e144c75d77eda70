// Ladder cells drawn on a recording canvas with fixed measures: every shape
// is checked as the primitives it records.
#include "print/core/LadderCells.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>

#include "editor/core/tests/support/EditorPrograms.h"
#include "print/core/RecordingCanvas.h"
#include "tvplcdb/FunDB.h"
#include "tvutil/HexText.h"

namespace {

using quillcore::NodeCell;

// s 2, W 80, H 60, T 40, Tc 30, Wc 60, P 5; the cell at (100, 200):
// Xg 182, Ye 262, F 202, Xc 141, K 222, L 242, M 131, N 151, pin line 232.
LadderMetrics Measures() { return {2, 80, 60, 40, 30, 60, 5, 53}; }

CanvasFont LadderFont() {
  CanvasFont f;
  f.Size = 10;  // 13 px, 6 px a byte on the recording canvas
  return f;
}

// Writes an operation as a letter code and its coordinates, such as "L 100 232 182 232", with a
// text placed before its position. A kind missing from the map makes at() throw, so a new kind
// needs an entry here.
std::string Shape(const RecordedOp& op) {
  static const std::map<RecordedOp::Kind, const char*> names = {
      {RecordedOp::Line, "L"},       {RecordedOp::Polyline, "P"}, {RecordedOp::Rectangle, "R"},
      {RecordedOp::RoundRect, "RR"}, {RecordedOp::Arc, "A"},      {RecordedOp::Text, "T"},
      {RecordedOp::Fill, "F"}};
  std::ostringstream out;
  out << names.at(op.kind);
  if (op.kind == RecordedOp::Text) out << " " << op.text;
  for (int v : op.coords) out << " " << v;
  return out.str();
}

// Texts are left out by default because the shape lists hold lines and figures only, and operand
// texts are checked on their own.
std::vector<std::string> Shapes(const RecordingCanvas& c, bool withText = false) {
  std::vector<std::string> out;
  for (const RecordedOp& op : c.Ops())
    if (withText || op.kind != RecordedOp::Text) out.push_back(Shape(op));
  return out;
}

NodeCell Cell(uint8_t kind, int16_t operand = 0, uint8_t flags = 0, uint8_t links = 0) {
  NodeCell c{};
  c.flags = flags;
  c.links = links;
  c.kind = kind;
  c.slotA = operand;
  return c;
}

TTvNet NetOfRows(int rows) {
  TTvNet net;
  net.Rows.assign(size_t(rows), quillcore::NetNodeRow{});
  net.RowCount = uint16_t(rows);
  net.Length = 2;
  return net;
}

// The painter's two callbacks capture this and read the members at call time, so a test may set
// locked or comments after construction. For the same reason a Fixture must stay where it was
// built and not be copied.
struct Fixture {
  RecordingCanvas canvas;
  std::map<std::string, std::string> comments;
  std::vector<std::string> asked;
  bool locked = false;
  LadderCellPainter painter;

  explicit Fixture(bool elementComments = false)
      : painter(Measures(), LadderFont(), elementComments,
                {[this](const TTvNet&) { return locked; },
                 [this](const AnsiString& text) {
                   // Each lookup is logged, also those without a comment, so tests can check which
                   // texts were asked for.
                   asked.push_back(text);
                   auto it = comments.find(text);
                   return it == comments.end() ? AnsiString() : AnsiString(it->second);
                 }}) {
    painter.canvas = &canvas;
  }
};

// The wires on the pin line: from the cell's left edge to M, and from N to Xg.
const std::vector<std::string> kSides = {"L 100 232 131 232", "L 151 232 182 232"};
// Each contact bar is two strokes from K to L, set 2 apart, with the second on the outer side.
const std::vector<std::string> kBars = {"L 131 222 131 242", "L 129 222 129 242", "L 151 222 151 242",
                                        "L 153 222 153 242"};
const std::string kSlash = "L 135 240 147 222";
// A shaft at Xc and a triangle whose last point repeats the first to close it.
const std::vector<std::string> kUp = {"L 141 240 141 222", "P 141 222 136 227 146 227 141 222"};
const std::vector<std::string> kDown = {"L 141 222 141 240", "P 141 240 136 235 146 235 141 240"};
// The arcs run counter-clockwise, so the first, from top to bottom, is the left half of its
// ellipse and the second, from bottom to top, the right half. The leads join them at 127 and 157.
const std::vector<std::string> kCoil = {"L 100 232 127 232", "A 127 222 142 242 134 222 134 242",
                                        "A 140 222 155 242 147 242 147 222", "L 157 232 180 232"};

std::vector<std::string> Join(std::initializer_list<std::vector<std::string>> parts) {
  std::vector<std::string> out;
  for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

// Shapes are compared as whole lists, so an extra line or a changed drawing order fails too. Codes
// 9 and 0 must draw nothing and still return true.
TEST(LadderCells, EveryElementCodeDrawsItsShape) {
  struct Case {
    uint8_t code;
    std::vector<std::string> shapes;
    bool operand;
  } const cases[] = {
      {2, {"L 100 232 182 232"}, false},
      {3, Join({kSides, kBars}), true},
      {4, Join({kSides, kBars, {kSlash}}), true},
      {5, Join({kSides, kBars, kUp}), true},
      {6, Join({kSides, kBars, kDown}), true},
      {7, kCoil, true},
      {8, Join({kCoil, {kSlash}}), true},
      {18,
       Join({kCoil,
             {"P 145 228 143 226 139 226 137 228 137 230 139 232 143 232 145 234 145 236 143 238 139 238 137 "
              "234"}}),
       true},
      {19,
       Join({kCoil,
             {"P 137 236 137 226 143 226 145 228 145 230 143 232 137 232", "P 141 232 145 236 145 238"}}),
       true},
      {15, Join({kSides, kUp}), false},
      {16, Join({kSides, kDown}), false},
      {17, Join({kSides, {kSlash}}), false},
      {9, {}, false},
      {0, {}, false},
  };
  for (const Case& c : cases) {
    Fixture f;
    TTvNet net = NetOfRows(1);
    // Column 3 lies inside the band and the cell has no links, so neither rail nor down link adds
    // to the shapes.
    net.Rows[0].cells[3] = Cell(c.code, 1);  // X1
    EXPECT_TRUE(f.painter.DrawCell(100, 200, net, 11, 3, 0));
    EXPECT_EQ(Shapes(f.canvas), c.shapes) << int(c.code);
    const auto texts = f.canvas.TextOps();
    ASSERT_EQ(texts.size(), c.operand ? 1u : 0u) << int(c.code);
    // "X1" measures 12 by 13. Its position is (104 + 180 - 12) / 2 = 136 and (204 + 222 - 13) / 2
    // = 206, so the area is inset by 2 at the left and top before centring.
    if (c.operand) {
      // Centred above the symbol in (102, 202, 180, 222), blue.
      EXPECT_EQ(Shape(texts[0]), "T X1 136 206") << int(c.code);
      EXPECT_EQ(texts[0].fontColour, kLadderBlue);
    }
    // Filled for each code, even those that draw nothing: the cell's inner box first, then the
    // symbol's box M, K, N, L.
    EXPECT_EQ(f.painter.Geometry, (std::array<int, 8>{102, 202, 180, 260, 131, 222, 151, 242}));
  }
}

TEST(LadderCells, OperandWithoutReferenceShowsQuestionMarkAndItsComment) {
  Fixture f(true);
  f.comments["?"] = "unknown";
  f.comments["X1"] = "Start motor";
  TTvNet net = NetOfRows(1);
  // This operand word has no reference, so the comment is looked up under the "?" that is shown,
  // and just once.
  net.Rows[0].cells[0] = Cell(3, int16_t(0x7FFF));
  net.Rows[0].cells[1] = Cell(7, 1);
  f.painter.DrawCell(100, 200, net, 11, 0, 0);
  EXPECT_EQ(f.canvas.Texts().at(0), "?");
  EXPECT_EQ(f.asked, std::vector<std::string>{"?"});

  // A fresh canvas keeps the first cell's texts out of the indexes used below.
  RecordingCanvas second;
  f.painter.canvas = &second;
  f.painter.DrawCell(100, 200, net, 11, 1, 0);
  char line1[32] = {}, line2[32] = {};
  // The expected lines come from DecomposeStr itself, so the test checks where they are placed and
  // not where the text is split.
  DecomposeStr("Start motor", line1, line2);
  const auto texts = second.TextOps();
  ASSERT_EQ(texts.size(), 3u);
  EXPECT_EQ(texts[1].text, line1);
  EXPECT_EQ(texts[2].text, line2);
  for (int i : {1, 2}) {
    EXPECT_EQ(texts[i].fontColour, kLadderPurple);
    // 9 points give (864 + 36) / 72 = 12 pixels, against 13 for the operand.
    EXPECT_EQ(texts[i].fontPixels, 12);  // one point smaller
  }
  // Line 1 in (102, 242, 180, 257), line 2 in (102, 257, 180, 260).
  EXPECT_EQ(texts[1].coords[1], (244 + 257 - 12) / 2);
  // The second strip is only 3 pixels high, less than the text, so centring puts the text's top at
  // 253, above the strip.
  EXPECT_EQ(texts[2].coords[1], (259 + 260 - 12) / 2);
}

TEST(LadderCells, RightRailLinksCommentNetworksAndLockedNetworks) {
  const std::string rail = "L 180 200 180 262";
  {  // a coil in the last column of an 11-column band, and of a 22-column band
    // The rail belongs to the last column of the band, whichever width it has, and front()
    // requires it to be drawn before the coil.
    for (auto [band, column] : {std::pair{11, 10}, std::pair{22, 21}}) {
      Fixture f;
      TTvNet net = NetOfRows(1);
      net.Rows[0].cells[column] = Cell(7, 256);
      f.painter.DrawCell(100, 200, net, band, column, 0);
      EXPECT_EQ(Shapes(f.canvas).front(), rail) << band;
    }
  }
  {  // a box ending in the last column draws no rail
    Fixture f;
    TTvNet net = NetOfRows(1);
    const TFunData* end = FunDB.GetFunDataByName("END");
    ASSERT_NE(end, nullptr);
    // Bit 0x01 makes the cell a box, and 0x02 must match ffBasic so that the code is found in the
    // right set.
    net.Rows[0].cells[10] = Cell(end->funcNo, 0, uint8_t(0x01 | ((end->flags & ffBasic) ? 0x02 : 0)));
    EXPECT_TRUE(f.painter.DrawCell(100, 200, net, 11, 10, 0));
    for (const std::string& s : Shapes(f.canvas)) EXPECT_NE(s, rail);
  }
  // Either bit alone is enough for the link, which runs along the cell's left edge from the pin
  // line to the next row's and is drawn last.
  for (uint8_t links : {uint8_t(0x02), uint8_t(0x20)}) {  // the down link
    Fixture f;
    TTvNet net = NetOfRows(1);
    net.Rows[0].cells[2] = Cell(2, 0, 0, links);
    f.painter.DrawCell(100, 200, net, 11, 2, 0);
    EXPECT_EQ(Shapes(f.canvas).back(), "L 100 232 100 292") << int(links);
  }
  {  // a comment network: column 0 and columns 11-21 only
    TTvNet net = NetOfRows(1);
    net.Rows[0].textFlags = 0x10;
    // Code 2 draws a wire in an ordinary network, so an empty canvas shows that the column was
    // suppressed.
    for (int c = 0; c < 22; ++c) net.Rows[0].cells[c] = Cell(2);
    for (int c = 0; c < 22; ++c) {
      // A new fixture for each column makes the emptiness test speak for that column alone.
      Fixture f;
      f.painter.DrawCell(100, 200, net, 22, c, 0);
      EXPECT_EQ(f.canvas.Ops().empty(), c >= 1 && c <= 10) << c;
    }
  }
  {  // a locked network draws nothing
    Fixture f;
    f.locked = true;
    TTvNet net = NetOfRows(1);
    // The cell has both a contact and a down link, so either would show if the lock were ignored.
    // The result is still true, unlike that of a box code without a record.
    net.Rows[0].cells[0] = Cell(3, 0, 0, 0x02);
    EXPECT_TRUE(f.painter.DrawCell(100, 200, net, 11, 0, 0));
    EXPECT_TRUE(f.canvas.Ops().empty());
  }
}

TEST(LadderCells, SplitBoxTextAndLockMarks) {
  const std::string text(150, 'a');
  EXPECT_EQ(SplitBoxText(text)[0], std::string(100, 'a'));
  EXPECT_EQ(SplitBoxText(text)[1], std::string(50, 'a'));
  // A two-byte character on bytes 99-100 moves whole to the second part.
  const std::string gbk = std::string(99, 'a') + "\xD6\xD0" + "bc";
  // The character takes byte offsets 99 and 100, so a cut at 100 would split it; the first part
  // therefore ends one byte early.
  EXPECT_EQ(SplitBoxText(gbk)[0], std::string(99, 'a'));
  // The literal is in two pieces because a hex escape takes in all hex digits that follow, and
  // "bc" would become part of it.
  EXPECT_EQ(SplitBoxText(gbk)[1],
            "\xD6\xD0"
            "bc");
  EXPECT_EQ(SplitBoxText("short")[1], "");

  TTvNet net;
  EXPECT_EQ(LockMarks(net), "");
  // The lock stays set for the checks below, so they cover a password on top of a lock: one
  // beginning with CLOSE adds a second C, another one adds P.
  net.Locked = true;
  EXPECT_EQ(LockMarks(net), "C");
  net.BlockPassword = "CLOSE1";
  EXPECT_EQ(LockMarks(net), "CC");
  net.BlockPassword = "secret";
  EXPECT_EQ(LockMarks(net), "CP");
}

}  // namespace
