// Cells cleared, cut or pasted on the real main form replace the network they
// lie in at its own place, whatever row of it the cursor is on and however
// few lines the networks after it take: the unit's networks after the edit
// are those before it but the one edited, and 复原 gives them all back,
// each with its code, its rows and its comment. The unit holds networks of
// one to four rows, each followed by a shorter one, the last of them before
// the placeholders; network comments shown or hidden. The same table runs
// offline and online to a stopped controller over TCP, where after every edit
// and every undo the link is idle and the controller's program memory holds
// the project's image.
#include <QMenu>
#include <mutex>
#include <string>
#include <tuple>
#include <vector>

#include "editor/core/EditConfig.h"
#include "editor/core/EditorCodes.h"
#include "platform/QtGbk.h"
#include "support/PeerRoad.h"
#include "tvutil/RefCodes.h"

namespace {

using main_form_test::Fingerprint;

// The networks of the unit, from its first: the copy source (X20 and X21 to
// Y20), then ORs of one to four rows, each with a comment of so many lines
// (0: none).
struct Shape {
  int rows;
  int commentLines;
};
constexpr Shape kShapes[] = {{1, 0}, {4, 3}, {1, 1}, {3, 0}, {2, 3}, {1, 0}, {2, 1}};
constexpr int kSource = 0;
constexpr int kBranch = 3;  // contacts of a branch, the column of its link

int Operand(const char* text) {
  unsigned short ref = 0;
  EXPECT_TRUE(StrToDRef(text, ref)) << text;
  return int16_t(ref);
}

enum class Edit { Clear, Cut, Paste };
struct Case {
  const char* name;
  Edit edit;
  bool block;     // a marked block of two columns (and two rows where the row has one above)
  bool comments;  // network comments shown
};
void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

// A case of the table, and whether it runs online.
using Run = std::tuple<Case, bool>;

class ReplacedCellsRoad : public peer_road::PeerRoad, public testing::WithParamInterface<Run> {
 protected:
  void SetUp() override {
    PeerRoad::SetUp();
    Quillon->resize(1100, 1000);
    viewNetQ_ = EditConfig.ViewNetQ;
  }
  void TearDown() override {
    EditConfig.SetViewNetComment(viewNetQ_);
    PeerRoad::TearDown();
  }

  // The cursor on column of row in network net.
  void CursorTo(int net, int row, int column) {
    CursorToNet(net);
    // Down from the network's comment, if shown, then to the row.
    for (int i = 0; i < 12 && Edit().NetIndex == net && (Edit().CursorPlace != cpCell || Edit().Row != row);
         ++i)
      Key(Edit().CursorPlace != cpCell || Edit().Row < row ? Qt::Key_Down : Qt::Key_Up);
    ASSERT_EQ(Edit().NetIndex, net);
    ASSERT_EQ(Edit().CursorPlace, int(cpCell));
    ASSERT_EQ(Edit().Row, row);
    CursorToColumn(column);
  }
  void ClickCell(int column, int row, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QTest::mouseClick(Editor()->TvPaintPanel, Qt::LeftButton, mods, CellPoint(column, row));
    Idle();
  }
  // An OR of rows branches to one coil in network net (a placeholder): each
  // branch X0, X1 and X2 in series, each branch below the first joined to
  // the one above by a link after its third contact (the link takes the
  // placeholder below in), so that a branch with its first cells cleared
  // still leads somewhere.
  void DrawOr(int net, int rows) {
    for (int r = 0; r < rows; ++r) {
      if (r > 0) {
        CursorTo(net, r - 1, kBranch);
        Key(Qt::Key_V);
        ASSERT_EQ(Net(net).RowCount, r + 1) << "the link took the placeholder below in";
      }
      for (int column = 0; column < kBranch; ++column) {
        CursorTo(net, r, column);
        TypeElement(Qt::Key_A, ("X" + std::to_string(column)).c_str());
      }
      if (r == 0) TypeElement(Qt::Key_O, ("Y" + std::to_string(net)).c_str());
    }
    ASSERT_EQ(Net(net).RowCount, rows);
  }
  // The comment of lines lines written with the Edit menu's 网络批注编辑.
  void WriteComment(int net, int lines) {
    CursorTo(net, 0, 0);
    QStringList text;
    for (int i = 0; i < lines; ++i) text << QString::fromUtf8("网络%1 第%2行").arg(net).arg(i + 1);
    WriteNetComment(text.join("\n"));
    ASSERT_EQ(FromGbk(Net(net).Comment).remove(QChar(0x0D)), text.join("\n"));
  }
  // The unit of the shapes, the comments shown or hidden as the case asks;
  // online, the controller then holds its program, stopped, and the project
  // goes online (联机).
  void DrawUnit(bool comments, bool online) {
    if (online) ASSERT_NO_FATAL_FAILURE(StartPeer(1152));
    OpenRoadProject();
    for (int net = 0; net < int(std::size(kShapes)); ++net) {
      if (net == kSource) {
        CursorTo(net, 0, 0);
        TypeElement(Qt::Key_A, "X20");
        TypeElement(Qt::Key_A, "X21");
        TypeElement(Qt::Key_O, "Y20");
        continue;
      }
      ASSERT_NO_FATAL_FAILURE(DrawOr(net, kShapes[net].rows));
    }
    for (int net = 0; net < int(std::size(kShapes)); ++net)
      if (kShapes[net].commentLines > 0)
        ASSERT_NO_FATAL_FAILURE(WriteComment(net, kShapes[net].commentLines));
    if (EditConfig.ViewNetQ != comments) ClickMenu(Form().MMView, Form().ActionViewNetQ);
    ASSERT_EQ(EditConfig.ViewNetQ, comments);
    BackToTheMainWindow();
    if (!online) return;
    ControllerHoldsTheProject();
    {
      std::lock_guard<std::mutex> lock(controller->mutex);
      controller->takesProgramChanges = true;
    }
    ClickPlc(Form().ActionOnLine);
    ASSERT_EQ(Form().LinkState, 5) << shown.join("|").toStdString();
    ASSERT_GE(PLC->CPUType(), 0x400) << "edits go out as \"1D\"";
    BackToTheMainWindow();
    ExpectTheControllerHoldsTheProject();
  }

  // The element kinds and operands of the network's rows.
  static std::vector<std::pair<int, int>> Elements(const TTvNet& net) {
    std::vector<std::pair<int, int>> cells;
    for (int r = 0; r < net.RowCount; ++r)
      for (const quillcore::NodeCell& c : net.Rows[size_t(r)].cells) cells.emplace_back(c.kind, c.slotA);
    return cells;
  }

  bool viewNetQ_ = false;
};

TEST_P(ReplacedCellsRoad, InEveryRowKeepTheNetworkInPlaceAndUndoGivesTheUnitBack) {
  const Case c = std::get<0>(GetParam());
  const bool online = std::get<1>(GetParam());
  Then(online ? "the unit drawn, online" : "the unit drawn", [&] { DrawUnit(c.comments, online); });
  if (c.edit == Edit::Paste)
    Then("X20 (and X21) copied from the source network", [&] {
      CursorTo(kSource, 0, 0);
      ClickCell(0, 0);
      if (c.block) ClickCell(1, 0, Qt::ShiftModifier);
      Key(Qt::Key_C, Qt::ControlModifier);
      ASSERT_TRUE(PLC->CellClipboard.Filled);
    });
  for (int net = 1; net < int(std::size(kShapes)); ++net) {
    for (int row = 0; row < kShapes[net].rows; ++row) {
      const std::string where = "network " + std::to_string(net) + ", row " + std::to_string(row);
      std::vector<std::vector<uint8_t>> before;
      std::vector<std::pair<int, int>> elements;
      AnsiString comment;
      Then(where.c_str(), [&] {
        CursorTo(net, row, 0);
        before = Fingerprint(*Edit().Section);
        elements = Elements(Net(net));
        comment = Net(net).Comment;
        const int top = c.block && row > 0 ? row - 1 : row, right = c.block ? 1 : 0;
        shown.clear();
        if (c.edit == Edit::Paste) {
          ClickCell(0, row);
          Key(Qt::Key_V, Qt::ControlModifier);
        } else {
          ClickCell(0, top);
          ClickCell(right, row, Qt::ShiftModifier);
          ASSERT_EQ(PLC->CellSelection.Marking, 1);
          Key(c.edit == Edit::Cut ? Qt::Key_X : Qt::Key_Delete,
              c.edit == Edit::Cut ? Qt::ControlModifier : Qt::NoModifier);
        }
        EXPECT_TRUE(shown.isEmpty()) << shown.join("|").toStdString();
        const auto after = Fingerprint(*Edit().Section);
        ASSERT_EQ(after.size(), before.size());
        for (size_t i = 0; i < after.size(); ++i)
          if (int(i) != net) EXPECT_EQ(after[i], before[i]) << "network " << i << " as it was";
        const TTvNet& edited = Net(net);
        EXPECT_EQ(edited.RowCount, kShapes[net].rows);
        EXPECT_EQ(edited.Comment, comment);
        // The cells the edit names, and only those, changed.
        std::vector<std::pair<int, int>> want = elements;
        const auto at = [&](int r, int column) -> std::pair<int, int>& {
          return want[size_t(r * quillcore::kColumns + column)];
        };
        if (c.edit == Edit::Paste) {
          at(row, 0) = {quillcore::nkContact, Operand("X20")};
          if (c.block) at(row, 1) = {quillcore::nkContact, Operand("X21")};
        } else {
          for (int r = top; r <= row; ++r)
            for (int column = 0; column <= right; ++column) at(r, column) = {0, 0};
        }
        EXPECT_EQ(Elements(edited), want);
        ASSERT_TRUE(PLC->UndoAvailable);
        if (online) ExpectTheControllerHoldsTheProject();
      });
      Then("复原", [&] {
        shown.clear();
        Form().UpdateActions();
        ClickMenu(Form().findChild<QMenu*>("MMEdit"), Form().ActionUndo);
        BackToTheMainWindow();
        EXPECT_TRUE(shown.isEmpty()) << shown.join("|").toStdString();
        EXPECT_EQ(Fingerprint(*Edit().Section), before) << "the unit as before the edit";
        if (online) ExpectTheControllerHoldsTheProject();
      });
    }
  }
  if (online) Then("离线 and 程序比对: project and controller are one", [&] { ExpectOfflineSameProgram(); });
}

const Case kCases[] = {
    {"ClearCell", Edit::Clear, false, true},      {"ClearBlock", Edit::Clear, true, true},
    {"CutCell", Edit::Cut, false, true},          {"CutBlock", Edit::Cut, true, true},
    {"PasteCell", Edit::Paste, false, true},      {"PasteBlock", Edit::Paste, true, true},
    {"ClearCellBare", Edit::Clear, false, false}, {"ClearBlockBare", Edit::Clear, true, false},
    {"CutCellBare", Edit::Cut, false, false},     {"CutBlockBare", Edit::Cut, true, false},
    {"PasteCellBare", Edit::Paste, false, false}, {"PasteBlockBare", Edit::Paste, true, false},
};
INSTANTIATE_TEST_SUITE_P(Edits, ReplacedCellsRoad,
                         testing::Combine(testing::ValuesIn(kCases), testing::Bool()),
                         [](const testing::TestParamInfo<Run>& info) {
                           return std::string(std::get<0>(info.param).name) +
                                  (std::get<1>(info.param) ? "Online" : "");
                         });

}  // namespace
