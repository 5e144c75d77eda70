// The display lines of a unit and the cursor over them, on a unit decoded by
// the real code engine: a unit comment, an 11-column network, a timer box, a
// comment network, a display-locked network, a 22-column network and a network
// with a comment, then the placeholders.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "editor/core/TTvSectionEdit.h"
#include "platform/Gbk.h"
#include "support/EditorPrograms.h"
#include "support/EditorTestHost.h"

namespace {

using namespace editor_test;

// Networks of the unit, in order.
enum : int { kSeries, kTimer, kCommentNet, kLocked, kWide, kWithComment, kFirstPlaceholder };

// Checks how display lines map to networks and where the cursor may rest. SetUp builds one unit
// with a network of each sort, View chooses which comments take up lines, and the tests then set
// or move the cursor by line number. A line number means something only for the view set last,
// because each comment shown pushes the networks below it down.
class CursorTest : public testing::Test {
 protected:
  void SetUp() override {
    plc = std::make_unique<TTvPLC>();
    plc->SetHost(host.Model());
    // The order of these networks has to match the enum above, which serves as index into Nets.
    // The placeholders follow the six of them, from index 6.
    ASSERT_TRUE(BuildProgram(*plc, 0x400,
                             {SeriesNet(2),
                              {0x4000, 0xFD81, 100, 912},  // ORG X0, a timer box in columns 7 to 9
                              {0xF07F, 0x022D, 0x4142, 0x4344},
                              SeriesNet(3),
                              WideNet(),
                              {0x4001, 0xC101}}));
    unit = plc->MainSections.Objects(0);
    // Two text lines share one display line, rounded up: 9 text lines give 5 display lines, and
    // the 3 of the network comment below give 2.
    unit->SetComment(TextLines(9));  // 5 comment lines
    // The lock is set on the decoded network, before the editor gets the unit. A locked network
    // keeps its index in Nets but takes no display line, so index and line drift apart after it.
    unit->Nets[kLocked]->Locked = true;
    unit->Nets[kWithComment]->SetComment(TextLines(3));  // 2 comment lines
    edit = std::make_unique<TTvSectionEdit>(host.Editor(), *plc, config);
    edit->SetSection(unit);
  }

  // UpdateViewSize has to follow the three settings, since it recounts the lines from them;
  // without it the editor would still work with the lines of the previous view.
  void View(bool section, bool net, bool device) {
    config.SetViewSectionComment(section);
    config.SetViewNetComment(net);
    config.SetViewDeviceComment(device);
    edit->UpdateViewSize();
  }

  // Members are destroyed in reverse order, so the editor goes before the plc, config and host it
  // was built with.
  EditorTestHost host;
  TTvEditConfig config;
  std::unique_ptr<TTvPLC> plc;
  TTvSection* unit = nullptr;
  std::unique_ptr<TTvSectionEdit> edit;
};

TEST_F(CursorTest, CountsTheLinesOfWhatIsShown) {
  const int placeholders = 16;
  struct Case {
    bool section, net, device;
    int lines;
  };
  // Six networks less the locked one make the 5 rows. With element comments each comment takes
  // half its lines, rounded up: 5 become 3 and 2 become 1, so the last case has 3 + 1 + 5 + 16 =
  // 25 lines against 28 in the case before it.
  const Case cases[] = {
      {false, false, false, 5 + placeholders},        // one row per shown network
      {true, false, false, 5 + 5 + placeholders},     // the unit comment's 5 lines
      {true, false, true, 3 + 5 + placeholders},      // halved, rounded up
      {true, true, false, 5 + 2 + 5 + placeholders},  // the network comment's 2 lines
      {true, true, true, 3 + 1 + 5 + placeholders},
  };
  for (const Case& c : cases) {
    // Names the case by its three flags, such as 110 for both comments without element comments.
    SCOPED_TRACE(testing::Message() << c.section << c.net << c.device);
    View(c.section, c.net, c.device);
    EXPECT_EQ(edit->TotalLines, c.lines);
    EXPECT_EQ(edit->ContentHeight, c.lines * config.CellHeight + 1);
  }
}

// One cursor case: the view, where the cursor starts (or is set), the key
// pressed (0: SetCursor only) and where it ends.
struct Move {
  const char* name;
  bool section, net, device;
  int pageLines;
  // The column and display line handed to SetCursor. They may be out of range or inside a box or
  // comment, in which case SetCursor corrects them.
  int x, y;
  uint16_t shift, key;
  int wantX, wantY;
  uint16_t wantPlace;
  // The network is compared only when the cursor ends on a cell or a network comment; in the unit
  // comment cases the 0 is a filler.
  int wantNet, wantRow;
};

// Lines with the unit comment shown (5 lines): series 5, timer 6, comment
// network 7, wide 8, commented network 9, placeholders 10-25.
// clang-format off
const Move kMoves[] = {
    {"a unit comment line goes to its first line", true, false, false, 10, 3, 4, 0, 0, 3, 0, cpUnitComment, 0, 0},
    {"a 5-line unit comment takes 3 with element comments", true, false, true, 10, 2, 3, 0, 0, 2, 3, cpCell, kSeries, 0},
    {"a locked network takes no line", true, false, false, 10, 0, 8, 0, 0, 0, 8, cpCell, kWide, 0},
    {"a line past the last clamps to it", true, false, false, 10, 0, 99, 0, 0, 0, 25, cpCell, kFirstPlaceholder + 15, 0},
    {"a line above the unit clamps to its top", false, false, false, 10, 0, -3, 0, 0, 0, 0, cpCell, kSeries, 0},
    {"11 columns: at most column 10", true, false, false, 10, 15, 5, 0, 0, 10, 5, cpCell, kSeries, 0},
    {"22 columns: column 15 stays", true, false, false, 10, 15, 8, 0, 0, 15, 8, cpCell, kWide, 0},
    {"columns past the row clamp", true, false, false, 10, 40, 8, 0, 0, 21, 8, cpCell, kWide, 0},
    {"a comment network: column 0", true, false, false, 10, 5, 7, 0, 0, 0, 7, cpCell, kCommentNet, 0},
    {"a box cell moves to the box's origin", true, false, false, 10, 9, 6, 0, 0, 7, 6, cpCell, kTimer, 0},
    {"Right over a 3-column box", true, false, false, 10, 7, 6, 0, VK_RIGHT, 10, 6, cpCell, kTimer, 0},
    {"Right past the last column wraps", true, false, false, 10, 10, 5, 0, VK_RIGHT, 0, 5, cpCell, kSeries, 0},
    {"Left at 0 wraps to 10", true, false, false, 10, 0, 5, 0, VK_LEFT, 10, 5, cpCell, kSeries, 0},
    {"Left at 0 wraps to 21 in 22 columns", true, false, false, 10, 0, 8, 0, VK_LEFT, 21, 8, cpCell, kWide, 0},
    {"Down from a box by its height", true, false, false, 10, 7, 6, 0, VK_DOWN, 0, 7, cpCell, kCommentNet, 0},
    {"Down from a cell", true, false, false, 10, 3, 5, 0, VK_DOWN, 3, 6, cpCell, kTimer, 0},
    {"Up stops at line 0", true, false, false, 10, 2, 0, 0, VK_UP, 2, 0, cpUnitComment, 0, 0},
    {"Page Down passes a unit comment taller than a page", true, false, false, 3, 0, 0, 0, VK_NEXT, 0, 5, cpCell, kSeries, 0},
    {"Page Down by a page on cells", true, false, false, 3, 0, 5, 0, VK_NEXT, 0, 8, cpCell, kWide, 0},
    {"Page Up stops at line 0", true, false, false, 3, 0, 6, 0, VK_PRIOR, 0, 0, cpUnitComment, 0, 0},
    {"Down from the unit comment passes it", true, false, false, 10, 4, 0, 0, VK_DOWN, 4, 5, cpCell, kSeries, 0},
    {"End on a cell: the last column", true, false, false, 10, 2, 8, 0, VK_END, 21, 8, cpCell, kWide, 0},
    {"End on a comment keeps the column", true, false, false, 10, 4, 0, 0, VK_END, 4, 0, cpUnitComment, 0, 0},
    {"Ctrl+End: the last line", true, false, false, 10, 4, 0, kCtrlBit, VK_END, 4, 25, cpCell, kFirstPlaceholder + 15, 0},
    {"Ctrl+Home: line 0", true, false, false, 10, 4, 9, kCtrlBit, VK_HOME, 4, 0, cpUnitComment, 0, 0},
    {"Home: column 0", true, false, false, 10, 4, 9, 0, VK_HOME, 0, 9, cpCell, kWithComment, 0},
    {"Home with Shift does nothing", true, false, false, 10, 4, 9, kShiftBit, VK_HOME, 4, 9, cpCell, kWithComment, 0},
    // Network comments shown: series 5, timer 6, comment network 7, wide 8, comment 9-10, its row 11.
    {"a network comment line goes to its first line", true, true, false, 10, 3, 10, 0, 0, 3, 9, cpNetComment, kWithComment, 0},
    {"Down from a network comment passes it", true, true, false, 10, 3, 9, 0, VK_DOWN, 3, 11, cpCell, kWithComment, 0},
};
// clang-format on

TEST_F(CursorTest, MovesAsTheCaseTableSays) {
  for (const Move& m : kMoves) {
    SCOPED_TRACE(m.name);
    // All cases share one editor, so view, page size and cursor are set anew for each and no case
    // depends on the one before.
    View(m.section, m.net, m.device);
    edit->PageLines = m.pageLines;
    edit->SetCursor(m.x, m.y);
    if (m.key != 0) edit->MoveCursor(m.shift, m.key);
    EXPECT_EQ(edit->CursorX, m.wantX);
    EXPECT_EQ(edit->CursorY, m.wantY);
    EXPECT_EQ(edit->CursorPlace, m.wantPlace);
    EXPECT_EQ(edit->Row, m.wantRow);
    if (m.wantPlace == cpCell || m.wantPlace == cpNetComment) {
      EXPECT_EQ(edit->NetIndex, m.wantNet);
      EXPECT_EQ(edit->CurrentNet, unit->Nets[size_t(m.wantNet)].get());
    }
  }
}

TEST_F(CursorTest, StatusBarShowsModePlaceAndUsage) {
  View(true, true, false);
  edit->SetCursor(2, 5);
  EXPECT_EQ(host.panels[4], Utf8ToGbk("覆盖"));
  // The network number counts from 0 as NetIndex does, while row and column count from 1: cell
  // column 2 shows as C:3.
  EXPECT_EQ(host.panels[5], "N0 R:1 C:3");
  EXPECT_EQ(host.panels[6], plc->ProjectMem->GetUsageText());

  host.debugMode = true;
  edit->InsertMode = 1;
  edit->SetCursor(0, 6);
  EXPECT_EQ(host.panels[4], Utf8ToGbk("插入"));
  // Debug mode adds the L part. The 8 is the length of the timer network in bytes, four code words
  // of two bytes.
  EXPECT_EQ(host.panels[5], "N1 R:1 C:1 L:8");

  edit->SetCursor(0, 0);
  EXPECT_EQ(host.panels[5], Utf8ToGbk("程序单元批注"));
  edit->SetCursor(0, 9);
  EXPECT_EQ(host.panels[5], Utf8ToGbk("解题网络批注"));
  // One handover for each of the four SetCursor calls in this test.
  EXPECT_EQ(host.mnemonicHandovers, 4);
}

TEST_F(CursorTest, NetworksAtLines) {
  View(true, true, false);
  struct Case {
    int line, index;
    bool net;  // a network comes back
    int row, firstLine;
    bool onComment;
  };
  const Case cases[] = {
      {0, 0, false, 0, 0, true},  // unit comment
      {5, kSeries, true, 0, 5, false},
      {8, kWide, true, 0, 8, false},          // the locked network takes no line
      {9, kWithComment, true, -1, 11, true},  // its comment
      {11, kWithComment, true, 0, 11, false},
      {27, kFirstPlaceholder + 15, true, 0, 27, false},
      {28, -1, false, 0, 0, false},  // beyond the last network
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    // A line of the unit comment gives index 0, the same as the first network, so the index alone
    // cannot tell them apart; the null network and the comment flag from NetAtLineEx do.
    EXPECT_EQ(edit->NetIndexAtLine(3, c.line), c.index);
    // The -9 is a value no case expects, so an output left unset shows up as a failure.
    int column = -9, row = -9, firstLine = -9;
    bool onComment = false;
    TTvNet* net = edit->NetAtLineEx(3, c.line, column, row, firstLine, onComment);
    EXPECT_EQ(onComment, c.onComment);
    if (!c.net) {
      EXPECT_EQ(net, nullptr);
      continue;
    }
    EXPECT_EQ(net, unit->Nets[size_t(c.index)].get());
    EXPECT_EQ(column, 3);
    EXPECT_EQ(row, c.row);
    EXPECT_EQ(firstLine, c.firstLine);
    // NetAtLine writes to the same column and row variables, so it comes after the checks on them.
    EXPECT_EQ(edit->NetAtLine(3, c.line, column, row), net);
  }
}

TEST_F(CursorTest, WithoutLinesTheCursorIsOnNothing) {
  TTvSection empty;
  edit->SetSection(&empty);
  // Success means that a section is bound, not that it has lines: an empty one gives true with 0
  // lines, and the editor without a section further down gives false.
  EXPECT_TRUE(edit->UpdateViewSize());
  EXPECT_EQ(edit->TotalLines, 0);
  edit->SetCursor(4, 2);
  EXPECT_EQ(edit->CursorY, -1);
  EXPECT_EQ(edit->CursorPlace, cpNothing);
  EXPECT_EQ(edit->CurrentNet, nullptr);
  // A key has to be harmless with no line to go to and no current network.
  edit->MoveCursor(0, VK_DOWN);
  EXPECT_EQ(edit->CursorPlace, cpNothing);

  TTvSectionEdit unbound(host.Editor(), *plc, config);
  EXPECT_FALSE(unbound.UpdateViewSize());
  EXPECT_EQ(unbound.NetIndexAtLine(0, 0), -1);
  EXPECT_EQ(unbound.NetIndex, -1);
  EXPECT_EQ(unbound.ItemLine, -1);
}

}  // namespace
