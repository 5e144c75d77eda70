// What the ladder shows is what is compiled, on the real main form: a drawing
// emptied by Delete or Undo leaves no instruction behind (the unit's words are
// those of the same drawing made from scratch, and the mnemonic pane lists
// nothing for an empty network, and after save and reopen it is gone with its
// comment); a row inserted with 垂直扩展 (menu or F5) stays inside its network
// and Undo gives the network back. Only keys and mouse clicks reach the program.
#include <QListWidget>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "editor/TFormDockInstCode.h"
#include "editor/TFormEditSectionQ.h"
#include "quillcore/NodeRow.h"
#include "support/MainFormDriver.h"
#include "tvwin/BtnPanel.h"

namespace {

using main_form_test::MainFormDriver;
using main_form_test::OnNextDialog;

// The steps the case tables use are public.
class LadderEdits : public MainFormDriver {
 public:
  using MainFormDriver::CursorToColumn;
  using MainFormDriver::CursorToNet;
  using MainFormDriver::Form;
  using MainFormDriver::Key;
  using MainFormDriver::Net;

  // A menu command; the main window then has the keyboard again, as a window
  // system gives it back once the menu closes.
  void Pick(QMenu* menu, QAction* item, QMenu* via = nullptr) {
    ClickMenu(menu, item, via);
    ASSERT_TRUE(QTest::qWaitFor([] { return QApplication::activePopupWidget() == nullptr; }, 2000));
    Idle();
    Quillon->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Quillon));
    Idle();
  }

  void SetUp() override {
    MainFormDriver::SetUp();
    Quillon->resize(1100, 720);
    OpenRoadProject();
  }

  void CursorToRow(int row) {
    for (int i = 0; i < 20 && Edit().Row != row; ++i) Key(Edit().Row < row ? Qt::Key_Down : Qt::Key_Up);
    ASSERT_EQ(Edit().Row, row);
  }
  // An element typed at a column of the cursor's row.
  void Put(int column, int letter, const char* operand) {
    CursorToColumn(column);
    TypeElement(letter, operand);
  }
  // A vertical link down from the cursor's row at a column.
  void Link(int column) {
    CursorToColumn(column);
    Key(Qt::Key_V);
  }
  // The case drew something before it took it away.
  void Drawn() { EXPECT_FALSE(UnitWords().empty()) << "drawn"; }
  // X0 to Y0 on the first row of network index.
  void Rung(int index) {
    CursorToNet(index);
    CursorToRow(0);
    Put(0, Qt::Key_A, "X0");
    Put(1, Qt::Key_O, "Y0");
  }

  // The code words of the main unit, network after network.
  std::vector<uint8_t> UnitWords() const {
    std::vector<uint8_t> words;
    for (const auto& net : Edit().Section->Nets)
      words.insert(words.end(), net->Code, net->Code + net->Length);
    return words;
  }
  static bool EmptyRow(const quillcore::NetNodeRow& row) {
    for (const quillcore::NodeCell& c : row.cells)
      if (c.kind != quillcore::nkEmpty || c.links != 0 || (c.flags & quillcore::cfBox)) return false;
    return true;
  }
};

bool HoldsContact(const TTvNet& net, int row, int column) {
  return row < net.RowCount && net.Rows[size_t(row)].cells[column].kind == quillcore::nkContact;
}

// Each case edits network 0 (and what it joins) and then draws from scratch
// what the ladder shows afterwards into network 3: the unit's words must be
// the words of the case twice.
struct EmptiedCase {
  const char* name;
  std::function<void(LadderEdits&)> edit, scratch;
};

// clang-format off
const EmptiedCase kEmptied[] = {
  {"LoneContactDeleted",
   [](LadderEdits& t) {
     t.CursorToNet(0);
     t.Put(0, Qt::Key_A, "X6");
     t.Drawn();
     t.CursorToColumn(0);
     t.Key(Qt::Key_Delete);
   },
   [](LadderEdits&) {}},
  {"LoneContactDeletedFromTheEditMenu",
   [](LadderEdits& t) {
     t.CursorToNet(0);
     t.Put(0, Qt::Key_A, "X6");
     t.Drawn();
     t.CursorToColumn(0);
     t.Pick(t.Form().findChild<QMenu*>("MMEdit"), t.Form().ActionDelete);
   },
   [](LadderEdits&) {}},
  {"LoneContactUndone",
   [](LadderEdits& t) {
     t.CursorToNet(0);
     t.Put(0, Qt::Key_A, "X6");
     t.Drawn();
     t.Key(Qt::Key_Z, Qt::ControlModifier);
   },
   [](LadderEdits&) {}},
  {"LinkToAnEmptyRowTakenAway",
   [](LadderEdits& t) {
     t.Rung(0);
     t.Link(1);
     ASSERT_EQ(t.Net(0).RowCount, 2) << "the link joined the empty row below";
     t.Link(1);
   },
   [](LadderEdits& t) { t.Rung(3); }},
  {"BranchContactDeleted",
   [](LadderEdits& t) {
     t.Rung(0);
     t.Key(Qt::Key_Down);
     t.Put(0, Qt::Key_A, "X1");
     t.Key(Qt::Key_Up);
     t.Link(1);
     t.CursorToRow(1);
     t.CursorToColumn(0);
     ASSERT_TRUE(HoldsContact(t.Net(0), 1, 0));
     t.Key(Qt::Key_Delete);
   },
   [](LadderEdits& t) {
     t.Rung(3);
     t.Link(1);
   }},
  {"BranchContactUndone",
   [](LadderEdits& t) {
     t.Rung(0);
     t.Link(1);
     t.CursorToRow(1);
     t.Put(0, Qt::Key_A, "X1");
     ASSERT_TRUE(HoldsContact(t.Net(0), 1, 0));
     t.Key(Qt::Key_Z, Qt::ControlModifier);
   },
   [](LadderEdits& t) {
     t.Rung(3);
     t.Link(1);
   }},
};
// clang-format on

class EmptiedCells : public LadderEdits, public testing::WithParamInterface<EmptiedCase> {};

TEST_P(EmptiedCells, CompileToNothing) {
  ASSERT_TRUE(UnitWords().empty());
  GetParam().edit(*this);
  if (HasFatalFailure()) return;
  const std::vector<uint8_t> edited = UnitWords();
  GetParam().scratch(*this);
  if (HasFatalFailure()) return;
  std::vector<uint8_t> twice = edited;
  twice.insert(twice.end(), edited.begin(), edited.end());
  EXPECT_EQ(UnitWords(), twice);
  EXPECT_TRUE(Boxes.isEmpty()) << Boxes.join("; ").toStdString();
}

INSTANTIATE_TEST_SUITE_P(LadderEdits, EmptiedCells, testing::ValuesIn(kEmptied),
                         [](const testing::TestParamInfo<EmptiedCase>& info) { return info.param.name; });

TEST_F(LadderEdits, AnEmptiedNetworkListsNoInstruction) {
  Pick(Form().MMView, Form().ActionViewInst);
  ASSERT_TRUE(FormDockInstCode->isVisible());
  const uint16_t programEnd = PLC->ProjectMem->ProgramEnd;
  CursorToNet(0);
  Put(0, Qt::Key_A, "X6");
  CursorToColumn(0);
  ASSERT_GT(FormDockInstCode->ListBoxCode->count(), 0) << "the contact is listed";
  Key(Qt::Key_Delete);
  EXPECT_EQ(Net(0).Length, 0);
  EXPECT_TRUE(EmptyRow(Net(0).Rows[0]));
  EXPECT_EQ(FormDockInstCode->ListBoxCode->count(), 0);
  EXPECT_EQ(PLC->ProjectMem->ProgramEnd, programEnd) << "no word in the image";
}

// A network comment typed into its editor, opened from the Edit menu.
void CommentNet(LadderEdits& t, int index, const char* text) {
  t.CursorToNet(index);
  bool asked = false;
  OnNextDialog([&asked, text](QDialog& dialog) {
    asked = &dialog == FormEditSectionQ;
    FormEditSectionQ->Memo->selectAll();
    QTest::keyClicks(FormEditSectionQ->Memo, text);
    QTest::mouseClick(FormEditSectionQ->TvBtnPanel->OkButton(), Qt::LeftButton);
  });
  t.Pick(t.Form().findChild<QMenu*>("MMEdit"), t.Form().ActionEditNetQ);
  ASSERT_TRUE(asked) << "the network comment's editor opened";
  ASSERT_EQ(t.Net(index).Comment, text);
}

// A network emptied between two with code has no code and so no place in the
// file: saved, closed and opened again, it is gone, and its comment with it; the
// comments of the networks around it stay theirs.
TEST_F(LadderEdits, AnEmptiedNetworkIsGoneAfterSaveAndReopenAndItsCommentWithIt) {
  for (int i = 0; i < 3; ++i) {
    CursorToNet(i);
    CursorToRow(0);
    Put(0, Qt::Key_A, ("X" + std::to_string(i)).c_str());
    Put(1, Qt::Key_O, ("Y" + std::to_string(i)).c_str());
  }
  const std::vector<uint8_t> first(Net(0).Code, Net(0).Code + Net(0).Length);
  const std::vector<uint8_t> last(Net(2).Code, Net(2).Code + Net(2).Length);
  CommentNet(*this, 0, "first");
  CommentNet(*this, 1, "emptied");
  CommentNet(*this, 2, "last");

  // Each element of the middle network deleted with the Delete key, the coil first.
  CursorToNet(1);
  for (int column = quillcore::kColumns - 1; column >= 0; --column) {
    if (Net(1).Rows[0].cells[column].kind == quillcore::nkEmpty) continue;
    CursorToColumn(column);
    Key(Qt::Key_Delete);
  }
  ASSERT_EQ(Net(1).Length, 0) << "emptied";
  ASSERT_EQ(Net(1).Comment, "emptied") << "an emptied network keeps its comment while the project is open";
  ASSERT_EQ(std::vector<uint8_t>(Net(2).Code, Net(2).Code + Net(2).Length), last);

  Key(Qt::Key_S, Qt::ControlModifier);
  ASSERT_FALSE(Form().Modified) << "saved";
  Pick(Form().MMFile, Form().ActionClose);
  ASSERT_EQ(Form().LinkState, 0) << "closed";
  ASSERT_EQ(PLC->MainSections.Count(), 0) << "nothing of the project stays behind";
  Key(Qt::Key_O, Qt::ControlModifier);
  ASSERT_EQ(Form().LinkState, 1) << "opened again";

  EXPECT_EQ(std::vector<uint8_t>(Net(0).Code, Net(0).Code + Net(0).Length), first);
  EXPECT_EQ(Net(0).Comment, "first");
  EXPECT_EQ(std::vector<uint8_t>(Net(1).Code, Net(1).Code + Net(1).Length), last)
      << "the network after the emptied one follows the first";
  EXPECT_EQ(Net(1).Comment, "last") << "the emptied network's comment did not land on the next network";
  for (const auto& net : Edit().Section->Nets) {
    EXPECT_NE(net->Comment, "emptied");
    if (net.get() != &Net(0) && net.get() != &Net(1)) EXPECT_EQ(net->Length, 0) << "room to draw in";
  }
  EXPECT_TRUE(Boxes.isEmpty()) << Boxes.join("; ").toStdString();
}

// 垂直扩展 in a one-row network, before a network or before placeholders.
struct RowCase {
  const char* name;
  bool byKey;
  bool networkAfter;
};

const RowCase kRowCases[] = {
    {"MenuBeforeANetwork", false, true},
    {"KeyBeforeANetwork", true, true},
    {"MenuBeforePlaceholders", false, false},
    {"KeyBeforePlaceholders", true, false},
};

class RowInsertion : public LadderEdits, public testing::WithParamInterface<RowCase> {};

TEST_P(RowInsertion, StaysInItsNetworkAndUndoGivesItBack) {
  const RowCase& c = GetParam();
  QMenu* edit = Form().findChild<QMenu*>("MMEdit");
  ASSERT_NE(edit, nullptr);
  QMenu* net = nullptr;
  for (QMenu* m : edit->findChildren<QMenu*>())
    if (m->actions().contains(Form().ActionRowExp)) net = m;
  ASSERT_NE(net, nullptr);
  Rung(0);
  Put(1, Qt::Key_A, "X1");
  if (c.networkAfter) {
    CursorToNet(1);
    Put(0, Qt::Key_A, "X2");
    Put(1, Qt::Key_O, "Y1");
  }
  CursorToNet(0);
  CursorToColumn(2);
  const std::vector<uint8_t> words = UnitWords();
  const size_t nets = Edit().Section->Nets.size();
  const quillcore::NetNodeRow drawn = Net(0).Rows[0];

  if (c.byKey)
    Key(Qt::Key_F5);
  else
    Pick(edit, Form().ActionRowExp, net);
  ASSERT_EQ(Net(0).RowCount, 2) << "the row is the network's";
  EXPECT_TRUE(EmptyRow(Net(0).Rows[0])) << "inserted at the cursor's row";
  EXPECT_EQ(std::memcmp(Net(0).Rows[1].cells, drawn.cells, sizeof drawn.cells), 0);
  EXPECT_EQ(Edit().Section->Nets.size(), nets) << "no network was added";
  EXPECT_EQ(Edit().NetIndex, 0);
  EXPECT_EQ(UnitWords(), words) << "an empty row has no code";
  if (c.byKey && c.networkAfter) ScreenShot("row-inserted");

  Key(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_TRUE(Boxes.isEmpty()) << Boxes.join("; ").toStdString();
  ASSERT_EQ(Net(0).RowCount, 1);
  EXPECT_EQ(std::memcmp(Net(0).Rows[0].cells, drawn.cells, sizeof drawn.cells), 0);
  EXPECT_EQ(Edit().Section->Nets.size(), nets);
  EXPECT_EQ(UnitWords(), words);

  // Removed again by Shift+F5 after a second insertion; Undo puts the row back.
  Key(Qt::Key_F5);
  ASSERT_EQ(Net(0).RowCount, 2);
  CursorToNet(0);
  CursorToRow(0);
  Key(Qt::Key_F5, Qt::ShiftModifier);
  ASSERT_EQ(Net(0).RowCount, 1);
  Key(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_TRUE(Boxes.isEmpty()) << Boxes.join("; ").toStdString();
  EXPECT_EQ(Net(0).RowCount, 2);
  EXPECT_EQ(Edit().Section->Nets.size(), nets);
  EXPECT_EQ(UnitWords(), words);
}

INSTANTIATE_TEST_SUITE_P(LadderEdits, RowInsertion, testing::ValuesIn(kRowCases),
                         [](const testing::TestParamInfo<RowCase>& info) { return info.param.name; });

}  // namespace
