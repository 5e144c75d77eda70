// The flow of a unit's networks over ladder pages, on recorded pages with
// fixed measures, and the lines of the mnemonic listing, on programs the real
// program model builds with the real code engine.
#include "print/core/LadderPages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "editor/core/EditorCodes.h"
#include "editor/core/tests/support/EditorPrograms.h"
#include "print/core/MnemonicLines.h"
#include "print/core/RecordingCanvas.h"

namespace {

using namespace editor_test;

// s 2, W 80, H 60, T 40, gutter 53; body from (50, 100).
constexpr int kLb = 50, kTb = 100, kW = 80, kH = 60, kG = 53;

// Members are initialised in the order they are declared, which matters here: page holds a
// reference to painter and flow works on page, so each must exist before the next is built. The
// newPage callback captures this, so a Pages object has to stay where it was constructed; a moved
// one would keep calling into the old address.
struct Pages {
  std::vector<std::unique_ptr<RecordingCanvas>> pages;
  LadderCellPainter painter{{2, kW, kH, 40, 30, 60, 5, kG}, CanvasFont{}, false, {}};
  LadderPage page{painter};
  LadderFlow flow{page};

  // A body of columns x rows cells.
  Pages(int columns, int rows, uint16_t options = 0) {
    // The painter gets a raw pointer while the vector owns the canvas. Because each canvas sits
    // behind its own unique_ptr, earlier pages keep their addresses when the vector grows.
    pages.push_back(std::make_unique<RecordingCanvas>());
    painter.canvas = pages.back().get();
    page.Lb = kLb;
    page.Tb = kTb;
    // The extra half cell leaves a remainder that the column count has to drop. For 12 columns the
    // edge is 50 + 53 + 960 + 40 = 1103, so 12.5 cells fit and Columns() must answer 12. The
    // bottom edge does the same for rows.
    page.Rb = kLb + kG + columns * kW + kW / 2;
    page.Bb = kTb + rows * kH + kH / 2;
    flow.options = options;
    // Stands in for a device's page eject: later drawing lands on a fresh canvas, and the returned
    // value is the y at which the flow goes on. The size of pages is therefore the number of
    // breaks plus one.
    flow.newPage = [this] {
      pages.push_back(std::make_unique<RecordingCanvas>());
      painter.canvas = pages.back().get();
      return kTb;
    };
  }
  std::vector<AnsiString> Texts(size_t n) const { return pages.at(n)->Texts(); }
  // Keeps page order and, within a page, drawing order, so front() is the first text drawn
  // anywhere.
  std::vector<AnsiString> AllTexts() const {
    std::vector<AnsiString> out;
    for (const auto& p : pages)
      for (const AnsiString& t : p->Texts()) out.push_back(t);
    return out;
  }
};

class LadderPages : public testing::Test {
 protected:
  // A failing ASSERT_TRUE leaves this helper but not the test that called it, so the test would
  // run on with whatever program was built so far.
  void Build(const std::vector<Words>& nets) { ASSERT_TRUE(BuildProgram(plc, 0x471, nets)); }
  // Needs a program from Build first, since it takes the first main section without looking at how
  // many there are.
  TTvSection& Main() { return *plc.MainSections.Objects(0); }
  TTvPLC plc;
};

TEST_F(LadderPages, CellOriginsAndPageMeasures) {
  Pages p(12, 10);
  EXPECT_EQ(p.page.Columns(), 12);
  EXPECT_EQ(p.page.Rows(), 10);
  // The row is the sum of the first and last arguments, 2 + 1 = 3, giving y = 100 + 180 = 280.
  // Column 14 lies below the limit of 22, so it counts straight from the rail: x = 103 + 14 x 80 =
  // 1223.
  const ReportPoint a = p.page.CellOrigin(2, 22, 14, 1);
  EXPECT_EQ(a.x, kLb + kG + 14 * kW);
  EXPECT_EQ(a.y, kTb + 3 * kH);
  // With a limit of 11 the same column 14 wraps to 14 - 11 = 3, so x = 103 + 240 = 343.
  const ReportPoint b = p.page.CellOrigin(2, 11, 14, 1);  // second half: from the rail again
  EXPECT_EQ(b.x, kLb + kG + 3 * kW);
}

// The plain network takes row 0, so the two halves of the wide one fall on rows 1 and 2. Its
// halves hold 11 cells each, which is why the marks and rails are measured from column 11 even
// though the page has room for 12.
TEST_F(LadderPages, WideNetworkOnANarrowPageSplitsIntoTwoMarkedHalves) {
  Build({SeriesNet(3), WideNet()});
  Pages p(12, 20);
  p.flow.Print(Main());
  ASSERT_EQ(p.pages.size(), 1u);
  const auto texts = p.Texts(0);
  EXPECT_EQ(std::count(texts.begin(), texts.end(), "N0001"), 1);  // label on the first half only
  EXPECT_EQ(std::count(texts.begin(), texts.end(), "01"), 2);     // right of the first, left of the second
  // The marks: right of the first half on its row, left of the second one row lower.
  std::vector<std::vector<int>> marks;
  // The round rectangles are the frames of the marks. They are collected in drawing order, so
  // index 0 belongs to the first half and index 1 to the second.
  for (const RecordedOp& op : p.pages[0]->Ops())
    if (op.kind == RecordedOp::RoundRect) marks.push_back(op.coords);
  ASSERT_EQ(marks.size(), 2u);
  EXPECT_EQ(marks[0][0], kLb + kG + 11 * kW + 10);
  EXPECT_EQ(marks[1][0], kLb + kG - 10 - kW / 2);
  EXPECT_EQ(marks[1][1] - marks[0][1], kH);
  // The second half (page row 2) has no right rail at the band's end.
  const int railX = kLb + kG + 11 * kW, secondTop = kTb + 2 * kH;
  // Equal x at both ends picks out vertical lines standing at 103 + 880 = 983. Their starting y
  // must lie above 220, the top of row 2, so the first half may have its rail there and the second
  // may not.
  for (const RecordedOp& op : p.pages[0]->Ops())
    if (op.kind == RecordedOp::Line && op.coords[0] == railX && op.coords[2] == railX) {
      EXPECT_LT(op.coords[1], secondTop);
    }
  // On a page of 22 cells the network is drawn whole.
  Pages wide(23, 20);
  wide.flow.Print(Main());
  const auto whole = wide.Texts(0);
  EXPECT_EQ(std::count(whole.begin(), whole.end(), "01"), 0);
}

// The network is a bare object with no program behind it, as the label and rails need just its row
// count and step number. Starting at row 1 with two rows, both rails run from y 160 to y 280, the
// outer one 8 pixels left of the inner. The vectors are compared in order, so the inner rail has
// to be drawn first.
TEST_F(LadderPages, SubprogramRailsAreDouble) {
  TTvNet net;
  net.RowCount = 2;
  Pages p(12, 20);
  p.page.DrawNetLabel(1, net, 0, false, 3);
  std::vector<std::vector<int>> rails;
  for (const RecordedOp& op : p.pages[0]->Ops())
    if (op.kind == RecordedOp::Line) rails.push_back(op.coords);
  EXPECT_EQ(rails, (std::vector<std::vector<int>>{{kLb + kG, kTb + kH, kLb + kG, kTb + 3 * kH},
                                                  {kLb + kG - 8, kTb + kH, kLb + kG - 8, kTb + 3 * kH}}));
}

// Five comment rows give a box of five grid rows, but three once element comments are on, because
// half of five is rounded up. The box ends 2 pixels past the grid on the right and at the bottom:
// three rows from y 100 end at 100 + 180 + 2 = 282.
TEST_F(LadderPages, CommentBoxesBreakPagesAndHalveWithElementComments) {
  Build({SeriesNet(3)});
  Main().Comment = "one\r\ntwo\r\nthree\r\nfour\r\nfive";
  Main().CommentRows = 5;
  struct Case {
    uint16_t options;
    int rows;  // body rows
    int boxRows;
    // The index boxPage counts from 0, so the last case expects an empty page, then the box, then
    // the network.
    size_t pages, boxPage;
  } const cases[] = {
      {kLadderUnitComment, 20, 5, 1, 0},
      {kLadderUnitComment | kLadderElementComments, 20, 3, 1, 0},
      // 3 rows at row PageRows - 3 go to a new page, the network to a third
      {kLadderUnitComment | kLadderElementComments, 3, 3, 3, 1},
  };
  for (const Case& c : cases) {
    Pages p(12, c.rows, c.options);
    p.flow.Print(Main());
    EXPECT_EQ(p.pages.size(), c.pages) << c.options << " " << c.rows;
    // This guards the Ops()[0] below, which would be out of range on an empty page. The check also
    // fixes the order: the box is the first thing drawn on its page, ahead of any text.
    ASSERT_FALSE(p.pages.at(c.boxPage)->Ops().empty());
    const RecordedOp& box = p.pages[c.boxPage]->Ops()[0];
    ASSERT_EQ(box.kind, RecordedOp::Rectangle);
    EXPECT_EQ(box.coords,
              (std::vector<int>{kLb + kG, kTb, kLb + kG + 11 * kW + 2, kTb + c.boxRows * kH + 2}));
  }
}

TEST_F(LadderPages, LabelsWithStepNumbers) {
  Build({SeriesNet(3), SeriesNet(2)});
  Pages p(12, 20, kLadderStepNumbers);
  p.flow.Print(Main());
  const auto texts = p.Texts(0);
  // The step number is read from the built program instead of being written out, so the test does
  // not depend on how many steps the first network compiles to.
  const uint16_t second = Main().Nets[1]->MneStart;
  EXPECT_EQ(texts.front(), "N0000");
  EXPECT_EQ(texts.at(1), "0000M");
  EXPECT_NE(std::find(texts.begin(), texts.end(), Format("%04dM", second)), texts.end());
  TTvNet sub;
  // The high bit selects the letter S in place of M and is left out of the printed number, so
  // 0x8005 shows as 0005S. The network number 7 comes from the last argument of the call, not from
  // the network.
  sub.MneStart = 0x8005;
  Pages s(12, 20);
  s.page.DrawNetLabel(0, sub, kLadderStepNumbers, false, 7);
  EXPECT_EQ(s.Texts(0), (std::vector<AnsiString>{"N0007", "0005S"}));
}

TEST_F(LadderPages, SelectionEmptyNetworksAndTallNetworks) {
  Build({SeriesNet(3), SeriesNet(2), SeriesNet(4)});
  // The flag stays set for the next block too. It has no effect there, because that block's own
  // Pages object does not turn selectedOnly on.
  Main().Nets[1]->EditFlags[efSelected] = 1;
  {
    Pages p(12, 20);
    p.flow.selectedOnly = true;
    p.flow.Print(Main());
    const auto texts = p.Texts(0);
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "N0001"), 1);
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "N0000"), 0);
  }
  {  // the first network empty (no code): it draws nothing, those after it do
    // Zero length is what marks a network as empty. The numbering still counts it, so the networks
    // behind it keep N0001 and N0002 instead of moving up.
    Main().Nets[0]->Length = 0;
    Main().Comment = "unit";
    Main().CommentRows = 1;
    Pages p(12, 20, kLadderUnitComment);
    p.flow.Print(Main());
    const auto texts = p.AllTexts();
    EXPECT_EQ(texts.front(), "unit");
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "N0000"), 0);
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "N0001"), 1);
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "N0002"), 1);
  }
  {  // a network as tall as the page: a page of nothing first
    // Builds a new program into the same plc, so the changes made to the earlier networks and to
    // the comment no longer matter here.
    Build({ParallelNet(3)});
    Pages p(12, 3);
    p.flow.Print(Main());
    ASSERT_EQ(p.pages.size(), 2u);
    EXPECT_TRUE(p.pages[0]->Ops().empty());
    EXPECT_EQ(p.Texts(1).front(), "N0000");
  }
}

// Layout and drawing have to agree on every break, or a page total worked out in advance would not
// match the printed pages. Two flows over the same program are compared, once plain and once with
// comments taking up rows.
TEST_F(LadderPages, CountingPassBreaksWhereTheDrawingPassDoesAndDrawsNothing) {
  std::vector<Words> nets;
  // Mixes heights so that breaks fall at different fill levels: for i = 0, 3, 6 and 9 the argument
  // of ParallelNet is 1, 4, 2 and 5, with series networks in between.
  for (int i = 0; i < 12; ++i) nets.push_back(i % 3 ? SeriesNet(3) : ParallelNet(1 + i % 5));
  nets.push_back(WideNet());
  Build(nets);
  Main().Nets[2]->SetComment("a\r\nb\r\nc");
  for (uint16_t options : {uint16_t(0), uint16_t(kLadderNetComments | kLadderElementComments)}) {
    Pages drawn(12, 7, options), counted(12, 7, options);
    counted.flow.layoutOnly = true;
    drawn.flow.Print(Main());
    counted.flow.Print(Main());
    // Makes sure that breaks really happened; with a single page the comparison below would prove
    // little.
    EXPECT_GT(drawn.pages.size(), 2u);
    EXPECT_EQ(counted.pages.size(), drawn.pages.size()) << options;
    // The counting flow still calls newPage, so its canvases exist, but none of them may hold a
    // recorded operation.
    for (const auto& page : counted.pages) EXPECT_TRUE(page->Ops().empty());
  }
}

// The second case is the edge: a line of exactly 79 characters followed by a line end gives one
// line, with no empty one after it. Without a line end, 100 characters are cut into 79 and 21.
TEST(MnemonicLines, LinesEndAtLineEndsOrAfter79Characters) {
  struct Case {
    std::string text;
    std::vector<AnsiString> lines;
  } const cases[] = {
      {"00000M  ORG X0\r\n        AND X1\r\n", {"00000M  ORG X0", "        AND X1"}},
      {std::string(79, 'a') + "\r\nb\r\n", {std::string(79, 'a'), "b"}},
      {std::string(100, 'a'), {std::string(79, 'a'), std::string(21, 'a')}},
      {"", {}},
  };
  for (const Case& c : cases) {
    TStringList lines;
    // The function appends to the list it is given, so each case starts with a list of its own.
    AppendListingLines(c.text.c_str(), lines);
    std::vector<AnsiString> got;
    for (int i = 0; i < lines.Count(); ++i) got.push_back(lines[i]);
    EXPECT_EQ(got, c.lines) << c.text;
  }
}

TEST_F(LadderPages, MnemonicsOfUnitsSelectionsAndLockedNetworks) {
  Build({SeriesNet(3), SeriesNet(2)});
  TStringList lines;
  CollectMnemonics(Main(), false, {}, lines);
  ASSERT_GT(lines.Count(), 3);
  EXPECT_EQ(lines[0].substr(0, 6), "00000M");
  const int all = lines.Count();

  TStringList locked;
  // The predicate tells which networks are locked, and those are left out. The listing then starts
  // at the second network, with that network's own step number rather than a renumbered one.
  CollectMnemonics(
      Main(), false, [&](const TTvNet& n) { return &n == Main().Nets[0].get(); }, locked);
  EXPECT_LT(locked.Count(), all);
  EXPECT_EQ(locked[0].substr(0, 6), Format("%05dM", Main().Nets[1]->MneStart));

  TStringList none;
  // Asks for the selection while no network is selected, which gives an empty list and not the
  // whole unit.
  CollectMnemonics(Main(), true, {}, none);
  EXPECT_EQ(none.Count(), 0);

  // An empty network lists nothing, and the one after it is listed.
  const uint16_t length = Main().Nets[0]->Length;
  // The length is put back further down because the last check needs the first network to be
  // listed again. Leaving it out as empty must give as many lines as leaving it out as locked.
  Main().Nets[0]->Length = 0;
  TStringList gap;
  CollectMnemonics(Main(), false, {}, gap);
  EXPECT_EQ(gap.Count(), locked.Count());
  Main().Nets[0]->Length = length;

  // Subprogram numbers carry "S".
  Main().Nets[0]->MneStart = 0x8000;
  // With the high bit set and the remaining bits zero, the first line reads 00000S. The letter
  // follows from the network's start number, even though the network sits in a main section.
  TStringList sub;
  CollectMnemonics(Main(), false, {}, sub);
  EXPECT_EQ(sub[0].substr(0, 6), "00000S");
}

}  // namespace
