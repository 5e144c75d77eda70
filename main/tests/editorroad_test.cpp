// The editor as a user meets it, on the real main form: a project opened
// with Ctrl+O, a parallel branch drawn in both orders, a timer and a MOV,
// a network copied and pasted with the keys, a unit added and drawn in at
// once, saved with Ctrl+S and opened again. Only keys and mouse clicks reach
// the program; every step names itself when it fails.
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <functional>
#include <vector>

#include "editor/TFormDiscrete.h"
#include "editor/TFormDockMessage.h"
#include "editor/core/EditorCodes.h"
#include "editor/core/LadderRows.h"
#include "editor/dialogs/TFormInputName.h"
#include "quillcore/Quillcore18.h"
#include "support/MainFormDriver.h"
#include "support/RoadSteps.h"
#include "tvplcdb/FunDB.h"

namespace {

using main_form_test::MainFormDriver;
using main_form_test::OnNextDialog;
using quillcore::NodeCell;

std::vector<uint8_t> CodeOf(const TTvNet& net) { return {net.Code, net.Code + net.Length}; }

// The code the engine compiles from the network's rows.
std::vector<uint8_t> EngineCodeOf(const TTvNet& net) {
  std::vector<quillcore::NetNodeRow> rows = net.Rows;
  alignas(2) uint8_t code[TTvNet::kMaxCode] = {};
  int32_t words = 0;
  if (NodeTranCode(rows.data(), int32_t(rows.size()), CodeWords(code), &words) != 0) return {0xEE};
  return {code, code + 2 * words};
}

class EditorRoad : public MainFormDriver, protected main_form_test::RoadSteps {
 protected:
  void SetUp() override {
    MainFormDriver::SetUp();
    // Wide enough for a network's output column beside the docked pages.
    Quillon->resize(1100, 720);
    CopyFixtureProject("road.qxl", project_);
  }

  // The letter typed in the ladder, operand typed into the element dialog it opens.
  void TypeElement(int letter, const char* operand, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    bool asked = false;
    OnNextDialog([&asked, operand](QDialog& d) {
      asked = &d == FormDiscrete;
      QCoreApplication::sendPostedEvents(FormDiscrete->EditName);
      QTest::keyClick(FormDiscrete->EditName, Qt::Key_A, Qt::ControlModifier);
      QTest::keyClicks(FormDiscrete->EditName, operand);
      QTest::keyClick(FormDiscrete->EditName, Qt::Key_Return);
    });
    Key(letter, mods);
    EXPECT_TRUE(asked) << "the element dialog asked for " << operand;
  }

  // X0 in series with X1 parallel to X2, to Y0, in network index: the contact
  // of the lower branch first (in the network below), then the two links.
  void ContactFirst(int index) {
    CursorToNet(index);
    CursorToColumn(0);
    TypeElement(Qt::Key_A, "X0");
    TypeElement(Qt::Key_A, "X1");
    TypeElement(Qt::Key_O, "Y0");
    EXPECT_EQ(Editor()->ScrollBarH->value(), 0) << "the output column fits: the network numbers stay in view";
    Key(Qt::Key_Down);
    ASSERT_EQ(Edit().NetIndex, index + 1) << "the placeholder network below";
    CursorToColumn(1);
    TypeElement(Qt::Key_A, "X2");
    Key(Qt::Key_Up);
    ASSERT_EQ(Edit().Column, 2);
    Key(Qt::Key_V);
    Key(Qt::Key_Left);
    Key(Qt::Key_V);
  }
  // The same network, its first link drawn before the lower branch exists.
  void LinkFirst(int index) {
    CursorToNet(index);
    CursorToColumn(0);
    TypeElement(Qt::Key_A, "X0");
    TypeElement(Qt::Key_A, "X1");
    TypeElement(Qt::Key_O, "Y0");
    CursorToColumn(1);
    Key(Qt::Key_V);
    ASSERT_EQ(Net(index).RowCount, 2) << "the link joined the placeholder network below";
    Key(Qt::Key_Down);
    TypeElement(Qt::Key_A, "X2");
    Key(Qt::Key_Up);
    ASSERT_EQ(Edit().Column, 2);
    Key(Qt::Key_V);
  }
  // The cells of that parallel network.
  void ExpectParallel(const TTvNet& net) {
    ASSERT_EQ(net.RowCount, 2);
    const NodeCell* top = net.Rows[0].cells;
    const NodeCell* low = net.Rows[1].cells;
    EXPECT_EQ(top[0].kind, quillcore::nkContact);
    EXPECT_EQ(top[1].kind, quillcore::nkContact);
    EXPECT_EQ(low[1].kind, quillcore::nkContact);
    EXPECT_EQ(top[quillcore::kNarrowColumns - 1].kind, quillcore::nkCoil) << "Y0 in the output column";
    EXPECT_TRUE(top[1].links & quillcore::lkDown) << "the link left of X1";
    EXPECT_TRUE(top[2].links & quillcore::lkDown) << "the link right of X1";
    EXPECT_EQ(CodeOf(net), EngineCodeOf(net));
  }

  QString project_;

 private:
};

TEST_F(EditorRoad, DrawCheckSaveAndReopen) {
  const int pasteNet = 4;
  Then("open the fixture project with Ctrl+O", [&] {
    FilePath = project_;
    Key(Qt::Key_O, Qt::ControlModifier);
    ASSERT_EQ(Form().LinkState, 1);
    ASSERT_EQ(List().Windows.size(), 1u) << "the main and first sub unit open in one editor";
    TFormLadderEdit& w = *Editor();
    EXPECT_EQ(w.TabSet->count(), 2);
    EXPECT_EQ(Edit().Section, PLC->MainSections.Objects(0)) << "the main unit's tab is selected";
    auto* frame = qobject_cast<QMdiSubWindow*>(w.parentWidget());
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(frame->isMaximized());
    EXPECT_EQ(QApplication::focusWidget(), w.TvPaintPanel) << "typing goes to the ladder";
  });
  Then("draw the parallel branch, contact first", [&] {
    ContactFirst(0);
    ExpectParallel(Net(0));
  });
  Beside("draw the parallel branch, link first", [&] {
    LinkFirst(1);
    ExpectParallel(Net(1));
    EXPECT_EQ(CodeOf(Net(1)), CodeOf(Net(0))) << "both orders give the same program";
    ScreenShot("two-branch-network");
  });
  Then("a timer by Shift+T and its dialog", [&] {
    CursorToNet(2);
    CursorToColumn(0);
    ASSERT_TRUE(main_form_test::PlaceTimer("5", "100"));
    EXPECT_GT(Net(2).Length, 0);
    EXPECT_EQ(CodeOf(Net(2)), EngineCodeOf(Net(2)));
  });
  Then("a MOV by F, the instruction picker and its operands", [&] {
    CursorToNet(3);
    CursorToColumn(0);
    main_form_test::PickFunction("MOV", {"R0", "R1"});
    ASSERT_GT(Net(3).Length, 0);
    EXPECT_EQ(CodeOf(Net(3)), EngineCodeOf(Net(3)));
  });
  Then("Ctrl+C and Ctrl+V of a network, no menu opened", [&] {
    CursorToNet(0);
    Key(Qt::Key_Down, Qt::ShiftModifier);
    Key(Qt::Key_Up, Qt::ShiftModifier);
    ASSERT_EQ(Edit().NetSelectMode, 1);
    Key(Qt::Key_C, Qt::ControlModifier);
    CursorToNet(pasteNet);
    const size_t before = Edit().Section->Nets.size();
    Key(Qt::Key_V, Qt::ControlModifier);
    ASSERT_EQ(Edit().Section->Nets.size(), before + 1) << "one network pasted";
    EXPECT_EQ(CodeOf(Net(pasteNet)), CodeOf(Net(0)));
  });
  TTvSection* added = nullptr;
  Then("add a unit from the Project menu and draw in it at once", [&] {
    QMenu* units = nullptr;
    for (QMenu* m : Form().MMProject->findChildren<QMenu*>())
      if (m->actions().contains(Form().ActionAddMainSection)) units = m;
    ASSERT_NE(units, nullptr);
    bool named = false;
    OnNextDialog([&named](QDialog& d) {
      named = &d == FormInputName;
      QTest::keyClick(FormInputName->EditName, Qt::Key_Return);
    });
    ClickMenu(Form().MMProject, Form().ActionAddMainSection, units);
    ASSERT_TRUE(named);
    ASSERT_EQ(PLC->MainSections.Count(), 2);
    added = PLC->MainSections.Objects(1);
    ASSERT_EQ(Edit().Section, added) << "the new unit is shown";
    EXPECT_EQ(QApplication::focusWidget(), Editor()->TvPaintPanel);
    QAction* gateA = Form().LadderToolActions[1];
    EXPECT_TRUE(gateA->isEnabled()) << "the drawing tools follow the new editor state";
    ClickToolButton(Form().ToolBarLadder, gateA);
    EXPECT_EQ(Editor()->CurTool, 1) << "the tool-bar click chose the tool";
    bool asked = false;
    OnNextDialog([&asked](QDialog& d) {
      asked = &d == FormDiscrete;
      QTest::keyClicks(FormDiscrete->EditName, "X5");
      QTest::keyClick(FormDiscrete->EditName, Qt::Key_Return);
    });
    QTest::mouseClick(Editor()->TvPaintPanel, Qt::LeftButton, {}, CellPoint(0, 0));
    Idle();
    ASSERT_TRUE(asked) << "the click with the tool placed a contact";
    ClickToolButton(Form().ToolBarLadder, Form().LadderToolActions[0]);
    CursorToColumn(1);
    TypeElement(Qt::Key_O, "Y5");
    EXPECT_EQ(CodeOf(Net(0)), EngineCodeOf(Net(0)));
    EXPECT_GT(Net(0).Length, 0);
  });
  std::vector<std::vector<uint8_t>> drawn;
  Then("save with Ctrl+S", [&] {
    for (int i = 0; i <= pasteNet; ++i)
      drawn.push_back(CodeOf(*PLC->MainSections.Objects(0)->Nets[size_t(i)]));
    drawn.push_back(CodeOf(*added->Nets[0]));
    Key(Qt::Key_S, Qt::ControlModifier);
    EXPECT_FALSE(Form().Modified);
  });
  Then("reopen with Ctrl+O", [&] {
    Key(Qt::Key_O, Qt::ControlModifier);
    ASSERT_EQ(Form().LinkState, 1);
    ASSERT_EQ(PLC->MainSections.Count(), 2);
  });
  Then("the code words of every unit are the engine's for the drawing", [&] {
    const TTvSection& main = *PLC->MainSections.Objects(0);
    for (int i = 0; i <= pasteNet; ++i)
      EXPECT_EQ(CodeOf(*main.Nets[size_t(i)]), drawn[size_t(i)]) << "network " << i;
    EXPECT_EQ(CodeOf(*PLC->MainSections.Objects(1)->Nets[0]), drawn.back());
    for (const SectionList* units : {&PLC->MainSections, &PLC->SubSections})
      for (int u = 0; u < units->Count(); ++u)
        for (const auto& net : units->Objects(u)->Nets) {
          if (net->Length == 0) continue;
          EXPECT_EQ(CodeOf(*net), EngineCodeOf(*net)) << units->Strings(u);
        }
    ExpectParallel(*main.Nets[0]);
    ExpectParallel(*main.Nets[1]);
  });
}

// Code another tool wrote, opened with Ctrl+O: a network whose drawing a compile would
// write in other words is listed as not drawn and shown as one error row; one in a form
// the engine makes equal is drawn. An edit elsewhere and Ctrl+S keep both as read.
TEST_F(EditorRoad, CodeFromElsewhereIsDrawnOnlyWhereItWritesBack) {
  // An omission prefix whose length the controller steps by, which a compile writes
  // otherwise; and a contact ORed in as LD and ORLD, which a compile writes as OR.
  const std::vector<uint16_t> otherwise = {0x4000, 0xFCD7, 0x0210, 0xF4F3, 0x4000,
                                           0x4003, 0x4006, 0x6FFC, 0xC100};
  const std::vector<uint16_t> equal = {0x4001, 0x6002, 0xE400, 0xC101};
  std::vector<std::vector<uint8_t>> read;
  size_t first = 0;
  Then("the project holds the other tool's networks", [&] {
    FilePath = project_;
    Key(Qt::Key_O, Qt::ControlModifier);
    ASSERT_EQ(Form().LinkState, 1);
    TTvSection& main = *PLC->MainSections.Objects(0);
    first = size_t(main.GetFirstEmptyNet());
    ASSERT_LT(first + 1, main.Nets.size());
    for (const std::vector<uint16_t>* words : {&otherwise, &equal}) {
      std::vector<uint8_t> bytes;
      for (uint16_t w : *words) bytes.insert(bytes.end(), {uint8_t(w >> 8), uint8_t(w)});
      ASSERT_TRUE(main.Nets[first + read.size()]->SetCode(bytes.data(), 0, uint16_t(bytes.size())));
      read.push_back(bytes);
    }
    PLC->SectionsToImage();
    Key(Qt::Key_S, Qt::ControlModifier);
  });
  Then("Ctrl+O lists the one network that is not drawn", [&] {
    Key(Qt::Key_O, Qt::ControlModifier);
    ASSERT_EQ(Form().LinkState, 1);
    ASSERT_NE(FormDockMessage, nullptr);
    ASSERT_EQ(FormDockMessage->ListBox->count(), 1);
    EXPECT_TRUE(FormDockMessage->ListBox->item(0)->text().contains(QString::fromUtf8("无法组图")))
        << FormDockMessage->ListBox->item(0)->text().toStdString();
    const TTvSection& main = *PLC->MainSections.Objects(0);
    EXPECT_EQ(TranslationErrorOf(*main.Nets[first]), 32);
    EXPECT_EQ(main.Nets[first]->RowCount, 1);
    EXPECT_EQ(TranslationErrorOf(*main.Nets[first + 1]), 0);
    EXPECT_EQ(main.Nets[first + 1]->RowCount, 2) << "the contact ORed in below";
  });
  Then("an edit elsewhere and Ctrl+S keep both networks as read", [&] {
    CursorToNet(int(first) + 2);
    CursorToColumn(0);
    TypeElement(Qt::Key_A, "X7");
    TypeElement(Qt::Key_O, "Y7");
    ASSERT_GT(Net(int(first) + 2).Length, 0);
    Key(Qt::Key_S, Qt::ControlModifier);
    EXPECT_FALSE(Form().Modified);
    Key(Qt::Key_O, Qt::ControlModifier);
    const TTvSection& main = *PLC->MainSections.Objects(0);
    EXPECT_EQ(CodeOf(*main.Nets[first]), read[0]);
    EXPECT_EQ(CodeOf(*main.Nets[first + 1]), read[1]);
  });
}

}  // namespace
