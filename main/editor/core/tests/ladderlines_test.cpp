// What a repaint visits: the blocks of display lines of a unit (comments,
// networks, hidden networks of a locked block) between the first and the last
// visible line, and the state each cell and comment is drawn in.
#include "editor/core/LadderLines.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "editor/core/TTvSectionEdit.h"
#include "support/EditorPrograms.h"
#include "support/EditorTestHost.h"

namespace {

using namespace editor_test;

class LinesTest : public testing::Test {
 protected:
  void SetUp() override {
    plc = std::make_unique<TTvPLC>();
    plc->SetHost(host.Model());
    // Six one-row networks, then the 16 placeholders.
    ASSERT_TRUE(BuildProgram(*plc, 0x400, std::vector<Words>(6, SeriesNet(2))));
    unit = plc->MainSections.Objects(0);
  }

  // (kind, network, first line, lines) of each block.
  std::vector<std::tuple<int, int, int, int>> Blocks(int first, int last) {
    std::vector<std::tuple<int, int, int, int>> out;
    for (const TLineBlock& b : VisibleBlocks(*unit, config, first, last))
      out.emplace_back(int(b.Kind), b.NetIndex, b.Line, b.Lines);
    return out;
  }

  EditorTestHost host;
  TTvEditConfig config;
  std::unique_ptr<TTvPLC> plc;
  TTvSection* unit = nullptr;
};

constexpr int kUnit = TLineBlock::UnitComment, kNetComment = TLineBlock::NetComment,
              kRows = TLineBlock::NetRows;

TEST_F(LinesTest, NetworksFromTheFirstVisibleLineUntilOnePassesTheLast) {
  using B = std::tuple<int, int, int, int>;
  EXPECT_EQ(Blocks(0, 2), (std::vector<B>{{kRows, 0, 0, 1}, {kRows, 1, 1, 1}, {kRows, 2, 2, 1}}));
  EXPECT_EQ(Blocks(4, 5), (std::vector<B>{{kRows, 4, 4, 1}, {kRows, 5, 5, 1}}));
}

TEST_F(LinesTest, HiddenNetworksOfALockedBlockTakeNoLinesButKeepTheirNumbers) {
  // Network 0 opens a block whose three following networks are hidden.
  unit->Nets[0]->Rows[0].textFlags |= quillcore::tfBlockStart;
  for (int i = 0; i <= 3; ++i) unit->Nets[size_t(i)]->Locked = true;
  using B = std::tuple<int, int, int, int>;
  EXPECT_EQ(Blocks(0, 1), (std::vector<B>{{kRows, 0, 0, 1}, {kRows, 4, 1, 1}}));
}

TEST_F(LinesTest, CommentBlocksTakeTheirShownLines) {
  unit->SetComment(TextLines(9));
  unit->Nets[1]->SetComment(TextLines(3));
  config.SetViewSectionComment(true);
  config.SetViewNetComment(true);
  const int unitRows = unit->CommentRows, netRows = unit->Nets[1]->CommentRows;
  using B = std::tuple<int, int, int, int>;
  EXPECT_EQ(Blocks(0, unitRows + 2), (std::vector<B>{{kUnit, -1, 0, unitRows},
                                                     {kRows, 0, unitRows, 1},
                                                     {kNetComment, 1, unitRows + 1, netRows},
                                                     {kRows, 1, unitRows + 1 + netRows, 1}}));
  // A comment above the first visible line is left out, a network without one has none.
  EXPECT_EQ(std::get<0>(Blocks(unitRows, unitRows).front()), kRows);

  // Halved, rounded up, while element comments are shown.
  config.SetViewDeviceComment(true);
  EXPECT_EQ(std::get<3>(Blocks(0, 0).front()), (unitRows + 1) / 2);
  EXPECT_EQ(ShownCommentLines(5, config), 3);
  config.SetViewDeviceComment(false);
  EXPECT_EQ(ShownCommentLines(5, config), 5);
}

TEST_F(LinesTest, StatesOfCellsAndComments) {
  TTvSectionEdit edit(host.Editor(), *plc, config);
  edit.SetSection(unit);
  edit.UpdateViewSize();
  edit.SetCursor(3, 2);
  TTvNet& net = *unit->Nets[2];
  EXPECT_EQ(CellStateOf(net, edit, 3, 2, false), csCursorOverwrite);
  EXPECT_EQ(CellStateOf(net, edit, 4, 2, false), csNormal);
  edit.InsertMode = 1;
  EXPECT_EQ(CellStateOf(net, edit, 3, 2, false), csCursorInsert);
  edit.NetSelectMode = 1;  // whole networks selected: no cell cursor
  EXPECT_EQ(CellStateOf(net, edit, 3, 2, false), csNormal);
  net.EditFlags[efChanged] = 1;
  EXPECT_EQ(CellStateOf(net, edit, 3, 2, true), csRunEdit);
  EXPECT_EQ(CellStateOf(net, edit, 3, 2, false), csNormal);
  net.EditFlags[efSelected] = 1;
  EXPECT_EQ(CellStateOf(net, edit, 3, 2, true), csSelected);

  EXPECT_EQ(CommentStateOf(nullptr, edit, 2, false), csCursorInsert);
  EXPECT_EQ(CommentStateOf(nullptr, edit, 0, false), csNormal);
  TTvNet& other = *unit->Nets[4];
  other.EditFlags[efInBlock] = 1;  // a comment shows membership, cells show changes
  EXPECT_EQ(CommentStateOf(&other, edit, 2, true), csRunEdit);
  EXPECT_EQ(CellStateOf(other, edit, 0, 4, true), csNormal);
  EXPECT_EQ(CommentStateOf(&net, edit, 0, true), csSelected);
}

}  // namespace
