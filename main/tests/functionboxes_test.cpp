// Function boxes at the smallest metrics: pins at the rung heights of their
// rows, the yellow box of an instruction the simulator lacks, operands valued
// under their double-word names, the hex hint beside a timer, and a long text
// definition on two lines.
#include <set>
#include <string>

#include "editor/dialogs/THintBox.h"
#include "support/LadderFixture.h"
#include "tvwin/PaintPanel.h"

namespace {

using namespace ladder_test;

// A timer T5 of preset 100 (.1S) and a counter C0 of preset 5, both at column 7
// of their networks: box from x 291 to 406, pins from 291 to 310.
const Words kTimer = {0x4006, 0xFD81, 0x0064, 0x039A};
const Words kCounter = {0x4007, 0x6008, 0xF940, 0x0005, 1424};
constexpr int kBoxLeft = 291, kPinEnd = 310, kBoxRight = 406 - 19;  // P and R of the box outline

class BoxTest : public LadderTest {};

TEST_F(BoxTest, CounterInputsSitAtTheRungsOfItsTwoRows) {
  Build({kCounter});
  const QImage& image = Paint(Open());
  // The pin line up to where its label begins, and the red label over the rest.
  auto redInk = [&image](int y) {
    int n = 0;
    for (int x = kBoxLeft + 3; x < kPinEnd; ++x)
      for (int dy = -4; dy <= 4; ++dy)
        n += image.pixelColor(x, y + dy).red() > 200 && image.pixelColor(x, y + dy).green() < 100;
    return n;
  };
  for (int y : {18, 18 + kRow}) {  // the counting input in row 0, the reset input in row 1
    for (int x = kBoxLeft; x < kBoxLeft + 3; ++x) EXPECT_EQ(At(image, x, y), kBlack) << x << "," << y;
    EXPECT_GT(redInk(y), 5) << y;
  }
  EXPECT_EQ(At(image, kBoxLeft + 1, 18 + kRow / 2), kWhite);
  EXPECT_EQ(redInk(18 + kRow / 2), 0);
}

TEST_F(BoxTest, AnInstructionTheSimulatorLacksIsDrawnYellowWhileSimulating) {
  Build({kTimer});
  TFormLadderEdit& form = Open();
  // Inside the box's outline, below its texts.
  const int x = kPinEnd + 2, y = 24;
  const QColor ivory(0xFA, 0xFA, 0xED);
  EXPECT_EQ(At(Paint(form), x, y), ivory);
  host.unsupported = {0x81};  // the .1S timer's code
  EXPECT_EQ(At(Paint(form), x, y), ivory) << "not simulating";
  host.connected = host.simulating = true;
  EXPECT_EQ(At(Paint(form), x, y), kYellow);
  host.unsupported.clear();
  EXPECT_EQ(At(Paint(form), x, y), ivory);
}

TEST_F(BoxTest, TimerShowsTheHexValueOfThePartUnderTheMouse) {
  Build({kTimer});
  ViewRegData(true);
  Connect();
  SetStatus(15240 + 5, 0x1234);  // T5's value
  TFormLadderEdit& form = Open();
  // Box outline P 310, R 387, Q 3 + 5, S 49 - 3 in cells 48 high; the split U at 291 + 38 + 9.
  const int middle = 26;
  form.HintMouseY = middle;
  form.HintMouseX = 380;  // over the preset
  Paint(form);
  ASSERT_FALSE(form.HintPaHex->isHidden());  // shown, in a window not on screen
  EXPECT_TRUE(form.HintPaHex->isEnabled());
  ASSERT_EQ(form.HintPaHex->Lines().Count(), 1);
  EXPECT_EQ(form.HintPaHex->Lines()[0], "0064H");
  const QPoint face = form.TvPaintPanel->contentsRect().topLeft();
  EXPECT_EQ(form.HintPaHex->x(), face.x() + kBoxRight + 2);
  EXPECT_EQ(form.HintArea, (TRect{kPinEnd, 8, kBoxRight, 46}));

  form.HintMouseX = kPinEnd + 5;  // over T5
  Paint(form);
  EXPECT_EQ(form.HintPaHex->Lines()[0], "1234H");
  EXPECT_EQ(form.MonitorRefs.IndexOf("T5") >= 0, true);

  ViewRegData(false);  // no values, no hint
  form.HintPaHex->hide();
  Paint(form);
  EXPECT_TRUE(form.HintPaHex->isHidden());
}

// The references a repaint monitored.
std::set<std::string> Monitored(const TFormLadderEdit& form) {
  std::set<std::string> s;
  for (int i = 0; i < form.MonitorRefs.Count(); ++i) s.insert(form.MonitorRefs[i]);
  return s;
}

TEST_F(BoxTest, DoubleWordOperandsAreMonitoredUnderTheirDoubleWordNames) {
  // DMOV R100 R200 and DMOV C200 R300 (the source's high word first).
  Build({{0x4009, 0xF4AD, RegisterWord("R101"), RegisterWord("R100"), RegisterWord("R200")},
         {0x400A, 0xF4AD, RegisterWord("C201"), RegisterWord("C200"), RegisterWord("R300")}});
  TFormLadderEdit& form = Open();
  ViewRegData(true);
  Paint(form);
  EXPECT_EQ(Monitored(form), (std::set<std::string>{"X0009", "X0010"})) << "offline: the contacts only";
  Connect();
  Paint(form);
  const std::set<std::string> refs = Monitored(form);
  EXPECT_EQ(refs, (std::set<std::string>{"DR100", "DR200", "C200", "DR300", "X0009", "X0010"}))
      << "a 32-bit counter keeps its name";
}

TEST_F(BoxTest, ALongTextDefinitionIsShownOnTwoLines) {
  const std::string text = std::string(100, 'A') + "B";
  Build({TextDefinition(std::string(100, 'A')), TextDefinition(text)});
  const QImage& image = Paint(Open({1000, 200}));
  // Rows with ink in the box (x from P + W / 4 on), per network.
  auto inkRows = [&image](int line) {
    std::set<int> rows;
    for (int y = line * kRow + 1; y < (line + 1) * kRow; ++y)
      for (int x = 25 + 19 + 9; x < 25 + 11 * kCell - 19; ++x)
        if (image.pixelColor(x, y).blue() > 128 && image.pixelColor(x, y).red() < 128) rows.insert(y);
    return rows;
  };
  const std::set<int> one = inkRows(0), two = inkRows(1);
  ASSERT_FALSE(one.empty());
  ASSERT_FALSE(two.empty());
  EXPECT_GT(*two.rbegin() - *two.begin(), *one.rbegin() - *one.begin()) << "the second text takes two lines";
}

}  // namespace
