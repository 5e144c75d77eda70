// The ladder drawing at the smallest metrics (cells 38 x 28, band 25): rails,
// the last column's rail, contacts with their monitored and forced states, the
// cursor only in the active window, network headers and the monitored list.
#include <QPalette>
#include <set>

#include "support/LadderFixture.h"

namespace {

using namespace ladder_test;
using editor_test::SeriesNet;

// A contact in column 0 on line 0: symbol 39..49, rung at y 18.
constexpr int kRungY = 18;

class DrawingTest : public LadderTest {};

TEST_F(DrawingTest, RailsAreRedInRunAndCloserForTheMainProgram) {
  Build({SeriesNet(2)});
  ASSERT_NE(SubUnit(), nullptr);
  ASSERT_FALSE(SubUnit()->IsMain);
  struct Case {
    bool sub, running;
    int x;
    QColor want;
  };
  const Case cases[] = {
      {false, true, 24, kRed},    {false, true, 23, kRed},   {false, true, 22, kWhite},
      {false, true, 21, kWhite},  {true, true, 24, kRed},    {true, true, 23, kWhite},
      {true, true, 22, kWhite},   {true, true, 21, kRed},    {false, false, 24, kBlack},
      {false, false, 23, kBlack}, {true, false, 21, kBlack},
  };
  TFormLadderEdit& main = Open();
  TFormLadderEdit& sub = Open({900, 500}, SubUnit());
  for (const Case& c : cases) {
    Connect(c.running);
    const QImage& image = Paint(c.sub ? sub : main);
    EXPECT_EQ(At(image, c.x, 300), c.want)
        << (c.sub ? "sub" : "main") << " running " << c.running << " x " << c.x;
  }
}

TEST_F(DrawingTest, TheLastColumnCarriesTheRightRailAndOnlyDotsFollow) {
  Build({SeriesNet(2), editor_test::WideNet()});
  ASSERT_TRUE(IsWideNet(Net(1)));
  const QImage& image = Paint(Open({950, 300}));
  const QColor dot = QColor(0, 0, 255);
  for (int y = 1; y < kRow; ++y) {
    EXPECT_EQ(At(image, 441, y), kBlack) << y;
    for (int x = 442; x < kMargin + 22 * kCell + 2; ++x) {
      const QColor c = At(image, x, y);
      ASSERT_TRUE(c == kWhite || c == dot) << x << "," << y;
    }
  }
  for (int y = kRow + 1; y < 2 * kRow; ++y) EXPECT_EQ(At(image, 859, y), kBlack) << y;
  // No rail in the middle of a wide network: below its rung column 10 stays white.
  for (int y = kRow + 24; y < 2 * kRow; ++y) EXPECT_EQ(At(image, 441, y), kWhite) << y;
}

TEST_F(DrawingTest, ContactShowsItsStateOnlyWhileConnectedAndWithAnOperand) {
  Build({SeriesNet(2)});
  TFormLadderEdit& form = Open();  // never activated: the cursor is not highlighted
  struct Case {
    const char* name;
    bool connected;
    uint16_t status;
    bool noOperand, changedInRunEdit;
    QColor centre;
  };
  const Case cases[] = {
      {"offline", false, 1, false, false, kWhite},
      {"off", true, 0, false, false, kWhite},
      {"on", true, 1, false, false, kRed},
      {"edge bits are not bit 0", true, 0x1100, false, false, kWhite},
      {"no operand", true, 1, true, false, kWhite},
      {"changed in the RUN-mode edit", true, 1, false, true, kWhite},
  };
  for (const Case& c : cases) {
    host.connected = c.connected;
    Net(0).Rows[0].cells[0].slotA = c.noOperand ? 4095 : 0;
    SetStatus(c.noOperand ? 4095 : 0, c.status);
    plc->RunEditEntered = c.changedInRunEdit;
    Net(0).EditFlags[efChanged] = c.changedInRunEdit;
    const QImage& image = Paint(form);
    EXPECT_EQ(At(image, 30, kRungY), kBlack) << c.name;  // the rung into the contact
    EXPECT_EQ(At(image, 39, kRungY), kBlack) << c.name;  // its bar
    EXPECT_EQ(At(image, 44, kRungY), c.centre) << c.name;
  }
}

TEST_F(DrawingTest, ForcedContactGetsTicksOutOfItsBars) {
  Build({SeriesNet(2)});
  TFormLadderEdit& form = Open();
  SetStatus(0, 0x10);
  EXPECT_EQ(At(Paint(form), 36, 13), kWhite);  // offline: not shown
  Connect();
  const QImage& image = Paint(form);
  for (int y : {13, 14, 21, 22}) {
    EXPECT_EQ(At(image, 36, y), kBlack) << y;
    EXPECT_EQ(At(image, 52, y), kBlack) << y;
  }
  EXPECT_EQ(At(image, 36, kRungY - 1), kWhite);
}

TEST_F(DrawingTest, CursorIsHighlightedOnlyInTheActiveWindow) {
  Build({SeriesNet(2)});
  TFormLadderEdit& first = Open({600, 300});
  TFormLadderEdit& second = Open({600, 300});
  const QColor highlight = first.palette().color(QPalette::Active, QPalette::Highlight);
  ASSERT_NE(highlight, kWhite);
  Activate(first);
  second.show();
  EXPECT_EQ(At(Paint(first), 30, 6), highlight);
  EXPECT_EQ(At(Paint(second), 30, 6), kWhite);
  Activate(second);
  EXPECT_EQ(At(Paint(first), 30, 6), kWhite);
  EXPECT_EQ(At(Paint(second), 30, 6), highlight);
}

// The header box of the network on display line of a repaint.
QImage Header(const QImage& image, int line) { return image.copy(0, line * 28 + 1, 25, 27); }

TEST_F(DrawingTest, HiddenNetworksOfALockedBlockStillCount) {
  Build({TextDefinition("BLOCKS:"), SeriesNet(2), SeriesNet(2), SeriesNet(2), SeriesNet(2), SeriesNet(2)});
  ASSERT_TRUE(IsBlockDirectiveNet(Net(0)));
  TFormLadderEdit& locked = Open();
  const QImage plain = Header(Paint(locked), 4);  // N004 on line 4 while nothing is hidden
  for (int i = 0; i <= 3; ++i) Net(i).Locked = true;
  locked.SelectTab(0);  // the lines are counted again
  const QImage& image = Paint(locked);
  EXPECT_EQ(Header(image, 1), plain) << "the network after the three hidden ones is N004";
  EXPECT_NE(Header(image, 1), Header(image, 2));
}

template <class Test>
int Count(const QImage& image, const QRect& area, Test test) {
  int n = 0;
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x) n += test(image.pixelColor(x, y));
  return n;
}

bool IsRed(const QColor& c) { return c == kRed; }
// Yellow text, smoothed into the red behind it (the orange frame is not).
bool IsYellowish(const QColor& c) { return c.red() >= 200 && c.green() >= 160 && c.blue() < 60; }

TEST_F(DrawingTest, TranslationErrorGivesARedHeaderWithTheErrorNumber) {
  // A 32-bit counter fed by one input only does not decode.
  Build({SeriesNet(2), {0x4000, 0xFD4F, 0x0001, 0x0002, 0x0720}});
  ASSERT_NE(TranslationErrorOf(Net(1)), 0);
  const QImage& image = Paint(Open());
  const QRect good(0, 0, 17, kRow), bad(0, kRow, 17, kRow);
  EXPECT_EQ(Count(image, good, IsRed) + Count(image, good, IsYellowish), 0);
  EXPECT_GT(Count(image, bad, IsRed), 100);
  // Yellow text on both lines: the number, and "E" with the error below it.
  const int secondLine = kRow + 1 + 10;
  EXPECT_GT(Count(image, QRect(0, kRow + 2, 17, 9), IsYellowish), 3);
  EXPECT_GT(Count(image, QRect(0, secondLine + 3, 17, 8), IsYellowish), 3);
}

TEST_F(DrawingTest, NoHeadersAndCellsWhileTheProgramIsRewritten) {
  Build({SeriesNet(2)});
  TFormLadderEdit& form = Open();
  host.redrawSuspended = true;
  const QImage& image = Paint(form);
  EXPECT_EQ(At(image, 30, kRungY), kWhite);
  EXPECT_EQ(At(image, 5, 5), At(image, 5, 100)) << "no header box";
  EXPECT_EQ(At(image, 24, kRungY), kBlack) << "the rails are drawn";
  host.redrawSuspended = false;
  EXPECT_EQ(At(Paint(form), 30, kRungY), kBlack);
}

TEST_F(DrawingTest, WhereTheSimulatorStopped) {
  Build({SeriesNet(2), {0x4006, 0xFD81, 0x0064, 0x039A}});
  TFormLadderEdit& form = Open();
  Activate(form);
  form.CurEdit->SetCursor(5, 1);  // away from the cells looked at
  const QColor cyan(0, 255, 255);
  host.connected = host.simulating = true;
  host.stopNet = &Net(0);
  host.stopColumn = 1;
  host.stopRow = 0;
  const QImage& image = Paint(form);
  EXPECT_EQ(At(image, kMargin + kCell + 2, 2), cyan) << "the stop cell";
  EXPECT_EQ(At(image, kMargin + 2, 2), kWhite);
  // A box's stop column lies one right of its origin.
  host.stopNet = &Net(1);
  host.stopColumn = 8;
  EXPECT_EQ(At(Paint(form), kMargin + 7 * kCell + 2, kRow + 2), cyan);
  host.stopColumn = 7;
  EXPECT_EQ(At(Paint(form), kMargin + 7 * kCell + 2, kRow + 2), kWhite);
  // Not while the window is inactive.
  host.stopColumn = 8;
  TFormLadderEdit& other = Open();
  Activate(other);
  EXPECT_EQ(At(Paint(form), kMargin + 7 * kCell + 2, kRow + 2), kWhite);
}

TEST_F(DrawingTest, BreakpointsInTheHeader) {
  Build({SeriesNet(2), SeriesNet(2)});
  TFormLadderEdit& form = Open();
  host.connected = host.simulating = true;
  host.breakpoints = {&Net(0), &Net(1)};
  host.activeBreakpoints = {&Net(0)};
  const QImage& image = Paint(form);
  // The icon on the header's second line: filled red when active, white inside when not.
  const QColor active = At(image, 1 + 6, 11 + 6), inactive = At(image, 1 + 6, kRow + 11 + 6);
  EXPECT_GT(active.red(), 200);
  EXPECT_LT(active.green(), 60);
  EXPECT_EQ(inactive, kWhite);
  host.breakHitNet = &Net(1);  // stopped at a breakpoint in it: a cyan header
  // Right of the icon and below the number's digits.
  EXPECT_EQ(At(Paint(form), 14, kRow + 17), QColor(0, 255, 255));
}

TEST_F(DrawingTest, MonitoredListHoldsTheBitElementsOfTheLastRepaint) {
  Build({SeriesNet(2), {0x4002, 0xC101}, {0x4003, 0xC102}});
  TFormLadderEdit& form = Open({900, 3 * kRow});
  auto refs = [&form] {
    std::set<std::string> s;
    for (int i = 0; i < form.MonitorRefs.Count(); ++i) s.insert(form.MonitorRefs[i]);
    return s;
  };
  Paint(form);
  EXPECT_TRUE(refs().empty()) << "offline without register values nothing is monitored";
  Connect();
  Paint(form);
  EXPECT_EQ(refs(), (std::set<std::string>{"X0000", "X0001", "X0002", "X0003", "Y0000", "Y0001", "Y0002"}));
  EXPECT_EQ(plc->MonitorRefs.Count(), 7) << "the list is registered and merged";
  form.ScrollBarV->setValue(2 * kRow);
  Paint(form);
  EXPECT_EQ(refs(), (std::set<std::string>{"X0003", "Y0002"}));
  // Sorted, each once.
  for (int i = 1; i < form.MonitorRefs.Count(); ++i) EXPECT_LT(form.MonitorRefs[i - 1], form.MonitorRefs[i]);
}

}  // namespace
