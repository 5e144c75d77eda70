// The ladder's undo as a user meets it on the real main form: networks cut
// and taken back come back into the project tree too, whatever was copied
// in the cells since; cells pasted on the usual road (marked, Ctrl+C, a click
// on the target cell, Ctrl+V) are taken back, by the Edit menu or Ctrl+Z,
// without the undo's self-check finding a change; a paste below empty
// networks, or networks added beside them, taken back leaves them where they
// were, also with 16 placeholders before the cursor, and an emptied network
// of two rows above networks added, pasted, deleted or cut, or above a
// network whose cells are pasted or cleared, has its rows and its place back; cells cut and taken
// back have their very code again, and so have
// networks deleted or cut and taken back; an edit taken
// back after a save marks the project changed, and one in a unit that shares
// its start with another touches only its own.
#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>
#include <algorithm>
#include <functional>
#include <tuple>
#include <vector>

#include "editor/TFormLadderEdit.h"
#include "editor/core/TTvSectionEdit.h"
#include "editor/dialogs/TFormInputName.h"
#include "frame/TFormDockProjView.h"
#include "frame/TQuillon.h"
#include "model/TTvPLC.h"
#include "support/MainFormDriver.h"
#include "support/RoadSteps.h"

namespace {

using main_form_test::Fingerprint;
using main_form_test::MainFormDriver;

class UndoRoad : public MainFormDriver, protected main_form_test::RoadSteps {
 protected:
  void SetUp() override {
    MainFormDriver::SetUp();
    Quillon->resize(1100, 720);
  }

  // The label nodes under the project tree's node of the main unit.
  static QStringList LabelNodes() {
    QStringList labels;
    QTreeWidgetItem* area = FormDockProjView->FindFixedNode(10);
    if (area == nullptr || area->childCount() == 0) return labels;
    QTreeWidgetItem* unit = area->child(0);
    for (int i = 0; i < unit->childCount(); ++i)
      if (const int image = TFormDockProjView::ImageOf(unit->child(i)); image >= 46 && image <= 48)
        labels << unit->child(i)->text(0);
    return labels;
  }
  // A click on the cell at column and row of the cursor's network.
  void ClickCell(int column, int row, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QTest::mouseClick(Editor()->TvPaintPanel, Qt::LeftButton, mods, CellPoint(column, row));
    Idle();
  }
  // 复原 in the Edit menu, with the mouse.
  void UndoByMenu() {
    auto* edit = Form().findChild<QMenu*>("MMEdit");
    ASSERT_NE(edit, nullptr);
    Form().UpdateActions();
    ClickMenu(edit, Form().ActionUndo);
  }
  static void UndoByKeys() { Key(Qt::Key_Z, Qt::ControlModifier); }

  // The road project with X0 to Y0 in network 0 and X1 to Y1 in network 3:
  // empty networks 1 and 2 between them, the placeholders 4 to 19 after.
  void TwoNetworksApart() {
    OpenRoadProject();
    for (const auto& [net, input, output] : {std::tuple{0, "X0", "Y0"}, std::tuple{3, "X1", "Y1"}}) {
      CursorToNet(net);
      CursorToColumn(0);
      TypeElement(Qt::Key_A, input);
      TypeElement(Qt::Key_O, output);
    }
    ASSERT_EQ(Edit().Section->Nets.size(), 20u);
    ASSERT_EQ(Net(1).Length + Net(2).Length, 0) << "empty networks between the two";
  }
  // The counter project, the cursor on network 0's first cell (the counter's network).
  void CounterProjectAtFirstCell() {
    OpenFixtureProject("counter.qxl");
    CursorToNet(0);
    CursorToColumn(0);
    ASSERT_GT(Net(0).Length, 0);
  }
  // The step named changes the cursor's unit by edit (or, when told, an edit
  // that shows no change) and leaves an undo; 复原 of the Edit menu then
  // gives the unit back as it was, with no box (the undo's self-check says
  // nothing).
  void EditedAndTakenBack(const char* name, const std::function<void()>& edit, bool shows = true) {
    std::vector<std::vector<uint8_t>> before;
    Then(name, [&] {
      before = Fingerprint(*Edit().Section);
      edit();
      if (shows) ASSERT_NE(Fingerprint(*Edit().Section), before) << "changed";
      ASSERT_TRUE(PLC->UndoAvailable);
    });
    Then("复原 gives the unit back as it was", [&] {
      Boxes.clear();
      UndoByMenu();
      EXPECT_EQ(Fingerprint(*Edit().Section), before);
      EXPECT_TRUE(Boxes.isEmpty()) << Boxes.join("|").toStdString();
      EXPECT_FALSE(PLC->UndoAvailable);
    });
  }

  // Networks 0 and 1, one holding a label, cut with Ctrl+X, then (after a
  // cell copied with Ctrl+C, or every network marked with Ctrl+A and copied,
  // when told) Ctrl+Z: the networks and the label's node in the project tree
  // come back, whatever the clipboard holds by then.
  enum class AfterTheCut { Nothing, CellCopied, NetworksCopied };
  void CutAndTakeBack(AfterTheCut after) {
    std::vector<std::vector<uint8_t>> before;
    Then("the road project, LOOP and X0 to Y0 in networks 0 and 1", [&] {
      OpenRoadProject();
      CursorToNet(0);
      CursorToColumn(0);
      main_form_test::PlaceLabel("LOOP");
      CursorToNet(1);
      CursorToColumn(0);
      TypeElement(Qt::Key_A, "X0");
      TypeElement(Qt::Key_O, "Y0");
      ASSERT_EQ(LabelNodes(), QStringList{"LOOP"});
      before = Fingerprint(*Edit().Section);
    });
    Then("both networks cut with Ctrl+X", [&] {
      CursorToNet(0);
      Key(Qt::Key_Down, Qt::ShiftModifier);
      ASSERT_EQ(Edit().NetSelectMode, 1);
      Key(Qt::Key_X, Qt::ControlModifier);
      ASSERT_NE(Fingerprint(*Edit().Section), before);
      ASSERT_TRUE(LabelNodes().isEmpty()) << "the label went with its network";
    });
    if (after == AfterTheCut::CellCopied)
      Then("a cell copied with Ctrl+C", [&] {
        ClickCell(0, 0);
        Key(Qt::Key_C, Qt::ControlModifier);
        ASSERT_TRUE(PLC->CellClipboard.Filled);
      });
    if (after == AfterTheCut::NetworksCopied)
      Then("every network marked with Ctrl+A and copied with Ctrl+C", [&] {
        Key(Qt::Key_A, Qt::ControlModifier);
        ASSERT_EQ(Edit().NetSelectMode, 1);
        Key(Qt::Key_C, Qt::ControlModifier);
      });
    Then("Ctrl+Z puts both networks and the label's node back", [&] {
      Boxes.clear();
      UndoByKeys();
      EXPECT_EQ(Fingerprint(*Edit().Section), before);
      EXPECT_EQ(LabelNodes(), QStringList{"LOOP"});
      EXPECT_TRUE(Boxes.isEmpty()) << Boxes.join("|").toStdString();
    });
  }

  // X0 and X1 marked with a click and a Shift+click, Ctrl+C, a click on the
  // next network's first cell (which ends the mark), Ctrl+V, then undo: the
  // rows are as before the paste and no box shows.
  void PasteCellsAndTakeBack(const std::function<void()>& undo) {
    std::vector<std::vector<uint8_t>> before;
    Then("the road project, X0 and X1 to Y0 in network 0", [&] {
      OpenRoadProject();
      CursorToNet(0);
      CursorToColumn(0);
      TypeElement(Qt::Key_A, "X0");
      TypeElement(Qt::Key_A, "X1");
      TypeElement(Qt::Key_O, "Y0");
    });
    Then("X0 and X1 marked and copied", [&] {
      ClickCell(0, 0);
      ClickCell(1, 0, Qt::ShiftModifier);
      ASSERT_EQ(PLC->CellSelection.Marking, 1);
      Key(Qt::Key_C, Qt::ControlModifier);
      ASSERT_TRUE(PLC->CellClipboard.Filled);
    });
    Then("a click on the next network and Ctrl+V", [&] {
      CursorToNet(1);
      ClickCell(0, 0);
      ASSERT_EQ(PLC->CellSelection.Marking, 0) << "the click ended the mark";
      before = Fingerprint(*Edit().Section);
      Key(Qt::Key_V, Qt::ControlModifier);
      ASSERT_NE(Fingerprint(*Edit().Section), before) << "the cells were pasted";
      ASSERT_TRUE(PLC->UndoAvailable);
    });
    Then("taken back", [&] {
      Boxes.clear();
      undo();
      EXPECT_EQ(Fingerprint(*Edit().Section), before) << "the rows as before the paste";
      EXPECT_TRUE(Boxes.isEmpty()) << Boxes.join("|").toStdString();
      EXPECT_FALSE(PLC->UndoAvailable);
    });
  }
};

TEST_F(UndoRoad, ACutOfNetworksTakenBackBringsTheLabelNodeBack) { CutAndTakeBack(AfterTheCut::Nothing); }

TEST_F(UndoRoad, ACutTakenBackAfterACellCopyStillBringsTheNetworks) {
  CutAndTakeBack(AfterTheCut::CellCopied);
}

TEST_F(UndoRoad, ACutTakenBackAfterTheNetworksAreCopiedBringsItsOwnNetworks) {
  CutAndTakeBack(AfterTheCut::NetworksCopied);
}

TEST_F(UndoRoad, ACellPasteTakenBackByTheEditMenu) {
  PasteCellsAndTakeBack([this] { UndoByMenu(); });
}

TEST_F(UndoRoad, ACellPasteTakenBackByCtrlZ) { PasteCellsAndTakeBack(&UndoByKeys); }

// What Ctrl+V pastes below empty networks, copied from which network, and
// onto which: the unit holds X0 to Y0 in network 0 and X1 to Y1 in network 3,
// with empty networks 1 and 2 between them and the placeholders 4 to 19 at
// its end. Networks are copied two at a time, the second one empty.
enum class Pasted { Cells, Networks, Text };
struct PasteBelowEmpty {
  const char* name;
  Pasted what;
  int source, target;
};
const PasteBelowEmpty kPastesBelowEmpty[] = {
    {"AnEmptyCellIntoTheLastPlaceholder", Pasted::Cells, 1, 19},
    {"CellsBetweenEmptyNetworks", Pasted::Cells, 0, 2},
    {"NetworksOntoTheFirstEmptyNetwork", Pasted::Networks, 0, 1},
    {"NetworksBetweenEmptyNetworks", Pasted::Networks, 0, 2},
    {"NetworksIntoThePlaceholders", Pasted::Networks, 0, 9},
    {"TextOntoAnEmptyNetwork", Pasted::Text, 0, 2},
};
void PrintTo(const PasteBelowEmpty& c, std::ostream* out) { *out << c.name; }

class UndoRoadPaste : public UndoRoad, public testing::WithParamInterface<PasteBelowEmpty> {};

// A paste below empty networks taken back by 复原: the unit holds exactly
// the networks it held before the paste, the empty ones above the paste point
// and the placeholders at its end included.
TEST_P(UndoRoadPaste, TakenBackLeavesTheUnitAsBefore) {
  const PasteBelowEmpty c = GetParam();
  Then("the road project, X0 to Y0 in network 0 and X1 to Y1 in network 3", [&] { TwoNetworksApart(); });
  Then("copied", [&] {
    CursorToNet(c.source);
    CursorToColumn(0);
    switch (c.what) {
      case Pasted::Cells:
        Key(Qt::Key_C, Qt::ControlModifier);
        ASSERT_TRUE(PLC->CellClipboard.Filled);
        break;
      case Pasted::Networks:
        Key(Qt::Key_Down, Qt::ShiftModifier);
        ASSERT_EQ(Edit().NetSelectMode, 1);
        Key(Qt::Key_C, Qt::ControlModifier);
        Key(Qt::Key_Escape);
        ASSERT_EQ(Edit().NetSelectMode, 0);
        break;
      case Pasted::Text:
        QGuiApplication::clipboard()->setText("pump on");
        break;
    }
  });
  Then("the cursor on the target network", [&] {
    CursorToNet(c.target);
    CursorToColumn(0);
  });
  EditedAndTakenBack("Ctrl+V", [] { Key(Qt::Key_V, Qt::ControlModifier); });
}

INSTANTIATE_TEST_SUITE_P(BelowEmptyNetworks, UndoRoadPaste, testing::ValuesIn(kPastesBelowEmpty),
                         [](const testing::TestParamInfo<PasteBelowEmpty>& i) {
                           return std::string(i.param.name);
                         });

// Networks added above or below an empty network between two networks, or
// below a placeholder at the unit's end, and taken back by 复原: the unit
// holds exactly the networks it held before, the empty ones included.
struct AddBelowEmpty {
  const char* name;
  bool below;
  int count, target;
};
const AddBelowEmpty kAddsBelowEmpty[] = {
    {"OneBelowAnEmptyNetwork", true, 1, 2},
    {"OneAboveAnEmptyNetwork", false, 1, 2},
    {"SixteenBelowAPlaceholder", true, 16, 9},
};
void PrintTo(const AddBelowEmpty& c, std::ostream* out) { *out << c.name; }

class UndoRoadAdd : public UndoRoad, public testing::WithParamInterface<AddBelowEmpty> {};

TEST_P(UndoRoadAdd, TakenBackLeavesTheUnitAsBefore) {
  const AddBelowEmpty c = GetParam();
  Then("the road project, X0 to Y0 in network 0 and X1 to Y1 in network 3", [&] { TwoNetworksApart(); });
  Then("the cursor on the target network", [&] { CursorToNet(c.target); });
  EditedAndTakenBack(c.below ? "下方插入" : "上方插入", [&] {
    if (c.count == 16) {
      auto* edit = Form().findChild<QMenu*>("MMEdit");
      QAction* item = c.below ? Form().ActionAddDownNets : Form().ActionAddUpNets;
      ClickMenu(edit, item, SubmenuWith(edit, item));
    } else {
      Key(Qt::Key_Insert, c.below ? Qt::ControlModifier : Qt::ShiftModifier);
    }
  });
}

INSTANTIATE_TEST_SUITE_P(NearEmptyNetworks, UndoRoadAdd, testing::ValuesIn(kAddsBelowEmpty),
                         [](const testing::TestParamInfo<AddBelowEmpty>& i) {
                           return std::string(i.param.name);
                         });

// A network of two rows, commented and then emptied (its cells marked and
// cleared), right above the cursor's network: networks added above or below
// the cursor's, or pasted onto it, and cells of the cursor's network pasted
// or cleared, make the emptied network a network of one row (as every edit
// below empty networks does), and 复原 gives it its two rows back with its
// comment, the unit whole as it was.
enum class NextToEmptied {
  AddBelow,
  AddAbove,
  AddSixteenBelow,
  PasteNetworks,
  DeleteNetwork,
  CutNetwork,
  PasteCell,
  DeleteCell,
};
struct BelowEmptied {
  const char* name;
  NextToEmptied what;
};
const BelowEmptied kBelowEmptied[] = {
    {"OneAddedBelow", NextToEmptied::AddBelow},
    {"OneAddedAbove", NextToEmptied::AddAbove},
    {"SixteenAddedBelow", NextToEmptied::AddSixteenBelow},
    {"NetworksPasted", NextToEmptied::PasteNetworks},
    {"NetworkDeleted", NextToEmptied::DeleteNetwork},
    {"NetworkCut", NextToEmptied::CutNetwork},
    {"CellPasted", NextToEmptied::PasteCell},
    {"CellCleared", NextToEmptied::DeleteCell},
};
void PrintTo(const BelowEmptied& c, std::ostream* out) { *out << c.name; }

class UndoRoadBelowEmptied : public UndoRoad, public testing::WithParamInterface<BelowEmptied> {};

TEST_P(UndoRoadBelowEmptied, TakenBackGivesTheEmptiedNetworkItsRows) {
  const BelowEmptied c = GetParam();
  int first = -1;
  Then("X0 to Y0, then X13 or X14 to Y9 commented and emptied, then X15 to Y10", [&] {
    OpenRoadProject();
    first = main_form_test::ReopenWithCodesInFirstEmptyNets(
        {{0x4000, 0xC100}, {0x4013, 0xA014, 0xC109}, {0x4015, 0xC10A}});
    ASSERT_GE(first, 0);
    CursorToNet(first + 1);
    CursorToColumn(0);
    ASSERT_EQ(Net(first + 1).RowCount, 2);
    ClickCell(10, 1);
    ClickCell(0, 0, Qt::ShiftModifier);
    Key(Qt::Key_Delete);
    WriteNetComment("drain");
    ASSERT_EQ(Net(first + 1).Length, 0) << "emptied";
    ASSERT_EQ(Net(first + 1).RowCount, 2) << "with its two rows";
    ASSERT_EQ(Net(first + 1).Comment, "drain");
  });
  if (c.what == NextToEmptied::PasteNetworks)
    Then("the first network copied", [&] {
      CursorToNet(first);
      CursorToColumn(0);
      Key(Qt::Key_Down, Qt::ShiftModifier);
      Key(Qt::Key_Up, Qt::ShiftModifier);
      ASSERT_EQ(Edit().NetSelectMode, 1);
      Key(Qt::Key_C, Qt::ControlModifier);
      Key(Qt::Key_Escape);
    });
  if (c.what == NextToEmptied::PasteCell)
    Then("the first network's contact copied", [&] {
      CursorToNet(first);
      ClickCell(0, 0);
      Key(Qt::Key_C, Qt::ControlModifier);
      ASSERT_TRUE(PLC->CellClipboard.Filled);
    });
  Then("the cursor on the network below the emptied one", [&] {
    CursorToNet(first + 2);
    CursorToColumn(0);
  });
  EditedAndTakenBack(c.name, [&] {
    auto* edit = Form().findChild<QMenu*>("MMEdit");
    switch (c.what) {
      case NextToEmptied::AddBelow:
        Key(Qt::Key_Insert, Qt::ControlModifier);
        break;
      case NextToEmptied::AddAbove:
        Key(Qt::Key_Insert, Qt::ShiftModifier);
        break;
      case NextToEmptied::AddSixteenBelow:
        ClickMenu(edit, Form().ActionAddDownNets, SubmenuWith(edit, Form().ActionAddDownNets));
        break;
      case NextToEmptied::PasteNetworks:
        Key(Qt::Key_V, Qt::ControlModifier);
        break;
      case NextToEmptied::DeleteNetwork:
      case NextToEmptied::CutNetwork:
        Key(Qt::Key_Down, Qt::ShiftModifier);
        Key(Qt::Key_Up, Qt::ShiftModifier);
        ASSERT_EQ(Edit().NetSelectMode, 1);
        if (c.what == NextToEmptied::CutNetwork)
          Key(Qt::Key_X, Qt::ControlModifier);
        else
          Key(Qt::Key_Delete);
        break;
      case NextToEmptied::PasteCell:
        ClickCell(1, 0);
        Key(Qt::Key_V, Qt::ControlModifier);
        break;
      case NextToEmptied::DeleteCell:
        ClickCell(0, 0);
        Key(Qt::Key_Delete);
        break;
    }
    EXPECT_EQ(Net(first + 1).Comment, "drain") << "the emptied network keeps its comment";
  });
}

INSTANTIATE_TEST_SUITE_P(NextToAnEmptiedNetwork, UndoRoadBelowEmptied, testing::ValuesIn(kBelowEmptied),
                         [](const testing::TestParamInfo<BelowEmptied>& i) {
                           return std::string(i.param.name);
                         });

// Ctrl+X on a placeholder with 16 placeholders before it (16 networks added
// below the first placeholder, the cursor left on the last one added), then
// 复原: the cut made the placeholders before it networks too, and the undo
// gives back every one (it took 17 away and put none back).
TEST_F(UndoRoad, ACutBelowSixteenPlaceholdersTakenBackLeavesTheUnitAsBefore) {
  Then("the road project, X0 to Y0 in network 0 and X1 to Y1 in network 3", [&] { TwoNetworksApart(); });
  Then("下方插入16列 below network 4, the first placeholder", [&] {
    CursorToNet(4);
    CursorToColumn(0);
    auto* edit = Form().findChild<QMenu*>("MMEdit");
    ClickMenu(edit, Form().ActionAddDownNets, SubmenuWith(edit, Form().ActionAddDownNets));
    ASSERT_EQ(Edit().Section->Nets.size(), 36u);
    ASSERT_EQ(Edit().NetIndex, 20) << "the cursor on the last network added";
  });
  // Nothing to cut in an empty cell: the unit shows no change.
  EditedAndTakenBack(
      "剪下 there",
      [&] {
        Form().UpdateActions();
        ClickMenu(Form().findChild<QMenu*>("MMEdit"), Form().ActionCut);
      },
      false);
}

// The counter project's first network holds a contact and a counter box whose
// code, as the file has it, a compile writes in other words the controller
// runs alike (bit 3 of the box's head word). Its cells cut with Ctrl+X, at
// the cursor or as a marked rectangle, and taken back by 复原: the network
// has its very code again, and the undo's self-check finds no change.
class UndoRoadCut : public UndoRoad, public testing::WithParamInterface<bool> {};

TEST_P(UndoRoadCut, CellsCutAndTakenBackHaveTheirCodeAgain) {
  const bool marked = GetParam();
  Then("the counter project, the cursor on network 0's first cell", [&] { CounterProjectAtFirstCell(); });
  if (marked)
    Then("its first two cells marked", [&] {
      ClickCell(0, 0);
      ClickCell(1, 0, Qt::ShiftModifier);
      ASSERT_EQ(PLC->CellSelection.Marking, 1);
    });
  EditedAndTakenBack("Ctrl+X", [] { Key(Qt::Key_X, Qt::ControlModifier); });
}

INSTANTIATE_TEST_SUITE_P(Cells, UndoRoadCut, testing::Bool(), [](const testing::TestParamInfo<bool>& i) {
  return std::string(i.param ? "OfAMarkedRectangle" : "AtTheCursor");
});

// The counter project's networks 0 and 1 marked (Shift+Down) and deleted
// (Del, Yes) or cut (Ctrl+X), then 复原: the counter's network comes back with
// its very code, and the undo's self-check finds no change.
class UndoRoadCounterNets : public UndoRoad, public testing::WithParamInterface<bool> {};

TEST_P(UndoRoadCounterNets, TakenBackHaveTheirCodeAgain) {
  const bool cut = GetParam();
  Then("the counter project, networks 0 and 1 marked", [&] {
    CounterProjectAtFirstCell();
    Key(Qt::Key_Down, Qt::ShiftModifier);
    ASSERT_EQ(Edit().NetSelectMode, 1);
    Answer = QMessageBox::Yes;
  });
  EditedAndTakenBack(cut ? "Ctrl+X" : "Del", [cut] {
    if (cut)
      Key(Qt::Key_X, Qt::ControlModifier);
    else
      Key(Qt::Key_Delete);
  });
}

// Cells marked with a Shift+click, then every network marked
// with Ctrl+A: Del or Ctrl+X takes the networks, as the marking shows, not
// the cells, and 复原 brings each of them back once.
TEST_P(UndoRoadCounterNets, NetworksMarkedAfterCellsGoWholeAndComeBackOnce) {
  const bool cut = GetParam();
  Then("the counter project, cells marked, then every network with Ctrl+A", [&] {
    CounterProjectAtFirstCell();
    ClickCell(5, 1, Qt::ShiftModifier);
    ASSERT_EQ(PLC->CellSelection.Marking, 1);
    Key(Qt::Key_A, Qt::ControlModifier);
    ASSERT_EQ(Edit().NetSelectMode, 1);
    Answer = QMessageBox::Yes;
  });
  EditedAndTakenBack(cut ? "Ctrl+X" : "Del", [this, cut] {
    if (cut)
      Key(Qt::Key_X, Qt::ControlModifier);
    else
      Key(Qt::Key_Delete);
    const auto& nets = Edit().Section->Nets;
    EXPECT_TRUE(std::none_of(nets.begin(), nets.end(), [](const auto& n) { return n->Length > 0; }))
        << "every network with code went";
  });
}

INSTANTIATE_TEST_SUITE_P(Networks, UndoRoadCounterNets, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& i) {
                           return std::string(i.param ? "Cut" : "Deleted");
                         });

// An element placed, the project saved, then the element taken back: the
// project differs from its file again and is marked changed.
TEST_F(UndoRoad, AnEditTakenBackAfterASaveMarksTheProject) {
  Then("the road project, X0 placed in network 0, then 储存专案", [&] {
    OpenRoadProject();
    CursorToNet(0);
    CursorToColumn(0);
    TypeElement(Qt::Key_A, "X0");
    ASSERT_TRUE(Form().Modified);
    ClickMenu(Form().MMFile, Form().ActionSave);
    ASSERT_FALSE(Form().Modified);
  });
  Then("复原 takes X0 back and marks the project", [&] {
    UndoByMenu();
    EXPECT_EQ(Net(0).Length, 0);
    EXPECT_TRUE(Form().Modified);
  });
}

// A network added in 主单元一, which keeps it without code, then a new unit
// added and a network added in it: both units start at one address. 复原
// takes back the network of the new unit, and 主单元一 keeps its own.
TEST_F(UndoRoad, AnAddTakenBackInAUnitThatSharesItsStartTouchesNoOtherUnit) {
  TTvSection* first = nullptr;
  size_t firstNets = 0;
  Then("the road project, a network added below in 主单元一", [&] {
    OpenRoadProject();
    first = Edit().Section;
    Key(Qt::Key_Insert, Qt::ControlModifier);
    firstNets = first->Nets.size();
    ASSERT_EQ(firstNets, 17u);
  });
  Then("新增程式单元, its name as proposed", [&] {
    main_form_test::OnNextDialog([](QDialog&) { QTest::keyClick(FormInputName->EditName, Qt::Key_Return); });
    ClickMenu(Form().MMProject, Form().ActionAddMainSection,
              SubmenuWith(Form().MMProject, Form().ActionAddMainSection));
    ASSERT_NE(Edit().Section, first) << "the new unit is shown";
    ASSERT_EQ(Edit().Section->Start, first->Start);
  });
  EditedAndTakenBack("下方插入 in the new unit", [] { Key(Qt::Key_Insert, Qt::ControlModifier); });
  Then("主单元一 keeps its networks", [&] { EXPECT_EQ(first->Nets.size(), firstNets); });
}

}  // namespace
