// The simulation's breakpoint forms as a user drives them: the condition
// dialog typed into and confirmed with its buttons, and the breakpoint list
// page against the real simulator's break block.
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <memory>

#include "model/TTvPLC.h"
#include "monitor/TFormDockBrkMsg.h"
#include "monitor/TFormSetBrkValue.h"
#include "platform/QtGbk.h"
#include "simvane/Simvane.h"
#include "support/EditCommandFixture.h"
#include "support/FrameFixture.h"
#include "support/ProgramNets.h"

using namespace frame_test;

namespace {

// Drives the breakpoint condition dialog and the breakpoint list page through their widgets and
// compares the results with the PLC model and the simulator's memory. The dialog tests type a
// reference and a value, choose a comparison and press OK, then read the resulting Condition or
// the edit that was refused. The page tests load a simulator over a small program, set breakpoints
// through PLC and trigger the page's actions, checking the table against the break count in
// SimRegImage. The last test joins both halves: a confirmed Condition is handed to
// SetBreakCondition and read back as raw bytes and as text.
class SetBrkValueDialog : public FrameTest {
 protected:
  void SetUp() override {
    FrameTest::SetUp();
    dialog = std::make_unique<TFormSetBrkValue>();
    dialog->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
  }
  // What the user does: "设定" as given, the reference and value typed anew,
  // the condition's button clicked, then OK.
  void Enter(bool set, const char* ref, const char* value, QRadioButton* choice) {
    // Space toggles the box, so it is pressed just when the state differs. With set false the
    // other arguments go unused, which is why choice may be null then.
    if (dialog->CheckBoxSet->isChecked() != set) QTest::keyClick(dialog->CheckBoxSet, Qt::Key_Space);
    if (set) {
      dialog->EditSetBrkRefNo->clear();
      QTest::keyClicks(dialog->EditSetBrkRefNo, ref);
      QTest::keyClick(choice, Qt::Key_Space);
      // The choice is made before the value because it decides whether the value edit is shown.
      // With any change the edit is hidden, nothing is typed and it keeps what it held.
      if (dialog->EditSetBrkValue->isVisible()) {
        dialog->EditSetBrkValue->clear();
        QTest::keyClicks(dialog->EditSetBrkValue, value);
      }
    }
    // Clears the result of an earlier OK on the same dialog, so that Accepted() speaks for this
    // click alone.
    dialog->setResult(0);
    QTest::mouseClick(dialog->BitBtnOK, Qt::LeftButton);
  }
  bool Accepted() const { return dialog->result() == QDialog::Accepted && !dialog->isVisible(); }

  std::unique_ptr<TFormSetBrkValue> dialog;
};

TEST_F(SetBrkValueDialog, TheConfirmedConditionNamesAreaAddressMaskAndValue) {
  struct Case {
    const char* ref;
    const char* value;
    int choice;  // 0 equal, 1 not equal, 2 any change
    TBreakCondition want;
  };
  // A bit reference gives its byte as the address and its place in that byte as the mask: M10 is
  // byte 1, bit 2 of M, so 258 + 1 = 259 and mask 1 << 2 = 4. WX8 starts at bit 8, hence address 1
  // with a 16-bit mask, and C200 is address 0 of the 32-bit counters. The order matters: D100
  // expects the 70000 left by the C200 case before it.
  const Case cases[] = {
      {"x3", "1", 0, {bkEqual, baBits, 0, 1, 8}},  // typed in lower case, shown upper
      {"X0", "1", 1, {bkNotEqual, baBits, 0, 1, 1}},
      {"M10", "0", 0, {bkEqual, baBits, 259, 0, 4}},
      {"WX8", "5", 0, {bkEqual, baBits, 1, 5, 0xFFFF}},
      {"C200", "70000", 0, {bkEqual, baCounter32, 0, 70000, 0xFFFFFFFF}},
      {"D100", "1", 2, {bkChange, baD, 100, 70000, 0xFFFF}},  // any change keeps the former value
      {"T5", "FFFFH", 1, {bkNotEqual, baTimer, 5, 0xFFFF, 0xFFFF}},
  };
  QRadioButton* choices[] = {dialog->RadioButtonCmpEQU, dialog->RadioButtonCmpNEQ, dialog->RadioButtonCmpCHG};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ref);
    dialog->show();
    Enter(true, c.ref, c.value, choices[c.choice]);
    ASSERT_TRUE(Accepted());
    const TBreakCondition& got = dialog->Condition;
    EXPECT_EQ(got.Kind, c.want.Kind);
    EXPECT_EQ(got.Area, c.want.Area);
    EXPECT_EQ(got.Address, c.want.Address);
    EXPECT_EQ(got.Mask, c.want.Mask);
    EXPECT_EQ(got.Value, c.want.Value);
  }
  EXPECT_EQ(dialog->EditSetBrkRefNo->text(), "T5");
}

TEST_F(SetBrkValueDialog, WhatIsNotUsableKeepsTheDialogOpenAtIt) {
  struct Case {
    const char* ref;
    const char* value;
    bool refFocused;
  };
  // The first four fail on the reference, whatever the value. The others have a good reference but
  // a value that does not fit it: 2 for a single bit, 65536 for 16 bits (one above the largest,
  // 65535), a register name, and nothing at all.
  const Case cases[] = {
      {"TR0", "1", true}, {"V", "1", true},        {"5", "1", true},    {"", "1", true},
      {"X3", "2", false}, {"WX8", "65536", false}, {"D0", "R1", false}, {"D0", "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.ref) + " = " + c.value);
    dialog->show();
    Enter(true, c.ref, c.value, dialog->RadioButtonCmpEQU);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->focusWidget(), c.refFocused ? dialog->EditSetBrkRefNo : dialog->EditSetBrkValue);
    // The reference's colour tells the two failures apart: red when it is refused itself, green
    // when it was accepted and the value is at fault.
    EXPECT_EQ(dialog->EditSetBrkRefNo->palette().color(QPalette::Text),
              c.refFocused ? QColor(0xFF, 0, 0) : QColor(0, 0x80, 0));
  }
}

TEST_F(SetBrkValueDialog, AnyChangeHidesTheValueAndSetClearMeansNoCondition) {
  QTest::keyClick(dialog->CheckBoxSet, Qt::Key_Space);
  EXPECT_TRUE(dialog->GroupBoxSet->isVisible());
  QTest::keyClick(dialog->RadioButtonCmpCHG, Qt::Key_Space);
  EXPECT_FALSE(dialog->EditSetBrkValue->isVisible());
  QTest::keyClick(dialog->RadioButtonCmpNEQ, Qt::Key_Space);
  EXPECT_TRUE(dialog->EditSetBrkValue->isVisible());

  // An unusable value counts for nothing with any change.
  Enter(true, "WX8", "FFFFFH", dialog->RadioButtonCmpCHG);
  ASSERT_TRUE(Accepted());
  EXPECT_EQ(dialog->Condition.Kind, bkChange);

  dialog->show();
  Enter(false, "", "", nullptr);
  ASSERT_TRUE(Accepted());
  EXPECT_EQ(dialog->Condition.Kind, bkNone);
  EXPECT_FALSE(dialog->GroupBoxSet->isVisible());

  // The state the simulation settings keep comes back as it went.
  const TBreakDialogState state{true, "DWM16", "7", bkNotEqual};
  dialog->SetState(state);
  const TBreakDialogState back = dialog->State();
  EXPECT_TRUE(back.Set);
  EXPECT_EQ(back.Ref, "DWM16");
  EXPECT_EQ(back.Value, "7");
  EXPECT_EQ(back.Kind, bkNotEqual);
  // The accepted dialog is closed, and isVisible() is false for a child of a closed window.
  // isHidden() still tells whether the group itself was hidden, so it can show that SetState
  // brought it back.
  EXPECT_FALSE(dialog->GroupBoxSet->isHidden());
}

// The breakpoint list page against the simulator's break block.
class BrkMsgPage : public edit_test::EditCommandTest {
 protected:
  void SetUp() override {
    EditCommandTest::SetUp();
    Program({Plain(), Step(1), Plain()}, {Plain(), Plain()});
    ASSERT_TRUE(PLC->LoadSimulator(QUILLON_BIN_DIR));
    PLC->ResetSimuBreak();
    page = std::make_unique<TFormDockBrkMsg>();
  }
  // The page goes first, while the breakpoints and the simulator its timer may look at are still
  // there. If loading failed in SetUp, page is still null here and the reset does nothing.
  void TearDown() override {
    page.reset();
    PLC->ClearBreakPoints();
    PLC->GoOffline();
    EditCommandTest::TearDown();
  }
  const TTvNet& MainNet(int i) const { return *PLC->MainSections.Objects(0)->Nets[size_t(i)]; }
  const TTvNet& SubNet(int i) const { return *PLC->SubSections.Objects(0)->Nets[size_t(i)]; }
  // Rows count from 1 here, as in CurrentRow() and Enabled, while the table widget counts from 0;
  // Select() makes the same shift.
  QString Cell(int row, int column) const { return page->StringGridBrk->item(row - 1, column)->text(); }
  // Read from the simulator's own memory, so it shows that an action reached the simulator and not
  // just the table.
  int ActiveCount() const { return PLC->SimInterface()->SimRegImage[simvane::kBreakCount]; }
  void Select(int row) { page->StringGridBrk->setCurrentCell(row - 1, 0); }

  std::unique_ptr<TFormDockBrkMsg> page;
};

TEST_F(BrkMsgPage, RowsNameUnitNetworkAndEnabledMarkAndTheActionsChangeBothLists) {
  // The list of disabled breakpoints takes all three addresses and gives the rows their order,
  // that of adding and not of address. The two added again as active, rows 1 and 3, are the
  // enabled ones.
  for (uint16_t a : {MainNet(2).Start, SubNet(1).Start, MainNet(1).Start}) PLC->AddDisabledBreakPoint(a);
  PLC->AddBreakPoint(MainNet(2).Start);
  PLC->AddBreakPoint(MainNet(1).Start);
  // The page was built before the breakpoints existed and no timer tick is awaited, so showing it
  // has to fill the rows.
  page->show();
  EXPECT_TRUE(page->TimerBrkMsg->isActive());
  EXPECT_EQ(page->TimerBrkMsg->interval(), 1000);
  EXPECT_EQ(page->CurrentRow(), 1);

  const QString mainName = FromGbk(PLC->MainSections.Strings(0));
  const QString subName = FromGbk(PLC->SubSections.Strings(0));
  EXPECT_EQ((QStringList{Cell(1, 0), Cell(1, 1), Cell(1, 2)}), (QStringList{"1", mainName, "N002"}));
  // The subroutine's network text ends in a space, the main unit's does not; the comparison is
  // exact.
  EXPECT_EQ((QStringList{Cell(2, 0), Cell(2, 1), Cell(2, 2)}), (QStringList{"2", subName, "N001 "}));
  EXPECT_EQ(Cell(3, 2), "N001");
  EXPECT_EQ(Cell(4, 0), "");
  EXPECT_TRUE(page->Enabled[1]);
  EXPECT_FALSE(page->Enabled[2]);
  EXPECT_TRUE(page->Enabled[3]);
  EXPECT_FALSE(page->StringGridBrk->item(0, 3)->icon().isNull());
  EXPECT_TRUE(page->StringGridBrk->item(1, 3)->icon().isNull());

  Select(2);
  page->ActionBrkEnable->trigger();
  EXPECT_TRUE(page->Enabled[2]);
  EXPECT_EQ(ActiveCount(), 3);
  Select(1);
  // Disabling takes the breakpoint out of the simulator, 3 down to 2, but its row stays.
  page->ActionBrkDisable->trigger();
  EXPECT_FALSE(page->Enabled[1]);
  EXPECT_EQ(ActiveCount(), 2);
  // Row 1 is still selected and already disabled, so deleting it removes a row and leaves the
  // active count at 2.
  page->ActionBrkDel->trigger();
  EXPECT_EQ(Cell(1, 1), subName) << "the rows moved up";
  EXPECT_EQ(Cell(3, 0), "");
  EXPECT_EQ(ActiveCount(), 2);

  // An empty row: the actions and the double click leave everything.
  Select(5);
  page->ActionBrkDel->trigger();
  page->ActionBrkEnable->trigger();
  page->StringGridBrkDblClick();
  EXPECT_EQ(Cell(2, 0), "2");
  EXPECT_EQ(ActiveCount(), 2);

  page->ActionBrkDelAll->trigger();
  EXPECT_EQ(Cell(1, 0), "");
  EXPECT_EQ(ActiveCount(), 0);
  EXPECT_FALSE(PLC->HasDisabledBreakPoints());
}

TEST_F(BrkMsgPage, TheConfirmedConditionLiesInTheSimulatorsBreakBlock) {
  TFormSetBrkValue dialog;
  dialog.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
  QTest::keyClick(dialog.CheckBoxSet, Qt::Key_Space);
  QTest::keyClicks(dialog.EditSetBrkRefNo, "X3");
  QTest::keyClicks(dialog.EditSetBrkValue, "1");
  QTest::mouseClick(dialog.BitBtnOK, Qt::LeftButton);
  ASSERT_EQ(dialog.result(), QDialog::Accepted);
  // The main window's step: a bit's 1 becomes its mask.
  const TBreakCondition& c = dialog.Condition;
  // X3 has mask 1 << 3 = 8 and typed value 1; ComparedValue turns that 1 into 8, so that it can
  // match the masked byte.
  PLC->SetBreakCondition(c.Kind, c.Area, c.Mask, ComparedValue(c), c.Address);
  const uint8_t* image = PLC->SimInterface()->SimRegImage;
  // Mask and compared value are both 8 for X3, so 8 stands twice in the block, each in four bytes
  // with the low byte first.
  EXPECT_EQ(std::vector<uint8_t>(image + 46382, image + 46394),
            (std::vector<uint8_t>{1, 0, 0, 0, 8, 0, 0, 0, 8, 0, 0, 0}));
  // Read back as text, the bit's compared value 8 appears as the 1 the user typed.
  EXPECT_EQ(PLC->ShowBreakCondition(0), "X3 EQU 1(0001H)");
}

}  // namespace
