// Jumps from the project tree's label nodes into the ladder, on the real main
// form driven by keys, menus and mouse: the label's network at the top of
// the view and the keys in the ladder; a label hidden in a block locked from
// display is not found.
#include <QMenu>
#include <QTreeWidget>

#include "editor/TFormFun.h"
#include "editor/TFormLadderEdit.h"
#include "editor/core/EditConfig.h"
#include "editor/core/TTvSectionEdit.h"
#include "frame/TFormDockProjView.h"
#include "frame/TQuillon.h"
#include "model/TTvPLC.h"
#include "support/MainFormDriver.h"
#include "support/RoadSteps.h"

namespace {

using main_form_test::MainFormDriver;

class TreeJumps : public MainFormDriver, protected main_form_test::RoadSteps {
 protected:
  void SetUp() override {
    MainFormDriver::SetUp();
    Quillon->resize(1100, 720);
  }

  // The node under the main unit's node whose caption begins with text.
  static QTreeWidgetItem* NodeOf(const char* text) {
    QTreeWidgetItem* area = FormDockProjView->FindFixedNode(10);
    QTreeWidgetItem* unit = area != nullptr && area->childCount() > 0 ? area->child(0) : nullptr;
    for (int i = 0; unit != nullptr && i < unit->childCount(); ++i)
      if (unit->child(i)->text(0).startsWith(text)) return unit->child(i);
    ADD_FAILURE() << "no tree node " << text;
    return nullptr;
  }
  // A step box (STPI, the / key) of step at the cursor.
  static void PlaceStep(const char* step) {
    bool asked = false;
    main_form_test::OnNextDialog([&asked, step](QDialog& d) {
      asked = &d == FormFun;
      ASSERT_FALSE(FormFun->Edits.empty());
      QTest::keyClicks(FormFun->Edits[0], step);
      QTest::mouseClick(FormFun->BitBtnOK, Qt::LeftButton);
    });
    Key(Qt::Key_Slash);
    ASSERT_TRUE(asked) << "the step box's dialog asked for the step";
  }
  // From the top of the unit, node double-clicked: the cursor on the first
  // cell of network index, whose line stands at the top of the view, and the
  // keys go on in the ladder.
  void JumpFromTheTop(QTreeWidgetItem* node, int index) {
    ASSERT_NE(node, nullptr);
    Key(Qt::Key_Home, Qt::ControlModifier);
    ASSERT_EQ(Editor()->ScrollBarV->value(), 0);
    const int line = Edit().LineOfNet(index);
    ASSERT_GT(Edit().TotalLines - line, Edit().PageLines) << "the line is not on the last page";
    DoubleClickNode(node);
    EXPECT_EQ(Edit().NetIndex, index);
    EXPECT_EQ(Edit().CursorX, 0);
    EXPECT_EQ(Edit().Row, 0);
    EXPECT_EQ(Editor()->ScrollBarV->value(), line * EditConfig.CellHeight) << "the line at the top";
    EXPECT_EQ(QApplication::focusWidget(), Editor()->TvPaintPanel);
    Key(Qt::Key_Down);
    EXPECT_EQ(Edit().NetIndex, index + 1) << "the keys go to the ladder";
  }
  // A command of the Edit menu (of its 网络 submenu with inNets), clicked.
  void EditMenu(QAction* item, bool inNets = false) {
    auto* edit = Form().findChild<QMenu*>("MMEdit");
    ASSERT_NE(edit, nullptr);
    QMenu* nets = nullptr;
    for (QMenu* m : edit->findChildren<QMenu*>())
      if (m->actions().contains(item)) nets = m;
    Form().UpdateActions();
    ClickMenu(edit, item, inNets ? nets : nullptr);
    BackToTheMainWindow();
  }
  // The road project with 32 empty networks added above its own.
  void OpenRoadWithEmptyNetsAbove() {
    OpenRoadProject();
    CursorToNet(0);
    EditMenu(Form().ActionAddUpNets, true);
    EditMenu(Form().ActionAddUpNets, true);
  }
  // The text definition (TXTDF) text at the cursor, picked by name.
  static void PlaceText(const char* text) { main_form_test::PickFunction("TXTDF", text); }
};

// 32 empty networks above the road project's, STPI S20 in network 20, LBL FAR
// in network 24 and, below them, a block locked from display that holds LBL
// HIDE. From the top of the unit, FAR's node and the step's node each put the
// cursor on their network with its line at the top of the view, and the keys
// go on in the ladder. HIDE's node moves nothing.
TEST_F(TreeJumps, ALabelNodeBringsItsNetworkToTheTop) {
  const int step = 20, far = 24, block = 27;
  Then("the road project with empty networks above, FAR and a block", [&] {
    OpenRoadWithEmptyNetsAbove();
    CursorToNet(far);
    CursorToColumn(0);
    main_form_test::PlaceLabel("FAR");
    CursorToNet(step);
    CursorToColumn(0);
    PlaceStep("S20");
    CursorToNet(block);
    PlaceText("BLOCKS:");
    CursorToNet(block + 1);
    main_form_test::PlaceLabel("HIDE");
    CursorToNet(block + 2);
    PlaceText("BLOCKE:");
    ASSERT_NE(NodeOf("FAR"), nullptr);
    ASSERT_NE(NodeOf("S20"), nullptr);
    ASSERT_NE(NodeOf("HIDE"), nullptr);
  });
  Then("the block locked from display (区块封锁)", [&] {
    CursorToNet(block);
    EditMenu(Form().ActionProgBlockClose);
    ASSERT_TRUE(Net(block + 1).Locked) << Boxes.join("|").toStdString();
  });
  Beside("FAR's node double-clicked from the top of the unit", [&] {
    JumpFromTheTop(NodeOf("FAR"), far);
    ScreenShot("label-jump-at-the-top");
  });
  Beside("the node of step S20 likewise", [&] { JumpFromTheTop(NodeOf("S20"), step); });
  Beside("HIDE's node moves nothing", [&] {
    Boxes.clear();
    const int at = Edit().CursorY, scrolled = Editor()->ScrollBarV->value();
    DoubleClickNode(NodeOf("HIDE"));
    EXPECT_EQ(Edit().CursorY, at);
    EXPECT_EQ(Editor()->ScrollBarV->value(), scrolled);
    EXPECT_TRUE(Boxes.isEmpty()) << Boxes.join("|").toStdString();
  });
}

// STPI S20 in network 20 of 32 empty networks above the road project's,
// then X5 typed into the step's transition, which replaces the step's
// network: the step's node, double-clicked from the top of the unit, still
// brings that network to the top.
TEST_F(TreeJumps, AStepNodeFollowsAnEditOfItsNetwork) {
  const int step = 20;
  Then("the road project with empty networks above, STPI S20", [&] {
    OpenRoadWithEmptyNetsAbove();
    CursorToNet(step);
    CursorToColumn(0);
    PlaceStep("S20");
    ASSERT_NE(NodeOf("S20"), nullptr);
  });
  Then("X5 typed into the step's transition", [&] {
    CursorToNet(step);
    // The first cell right of the step box.
    CursorToColumn(0);
    Key(Qt::Key_Right);
    const int column = Edit().Column;
    ASSERT_GT(column, 0);
    TypeElement(Qt::Key_A, "X5");
    ASSERT_EQ(Net(step).Rows[0].cells[column].kind, quillcore::nkContact);
    ASSERT_TRUE(Net(step).IsStepNet() || Net(step).IsStepNetAlt()) << "still a step network";
  });
  Then("the step's node double-clicked from the top", [&] { JumpFromTheTop(NodeOf("S20"), step); });
}

}  // namespace
