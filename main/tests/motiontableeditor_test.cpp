// The servo and multi-axis command table editors, their command dialogs and
// the monitor of the running instruction, on the real table list, the
// program's link (registers the test fills) and real widgets, driven by keys
// and clicks.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QtTest/QTest>

#include "model/TableType.h"
#include "support/CommandFixture.h"
#include "support/TableEditorInput.h"
#include "tables/TFormMotionC.h"
#include "tables/TFormMotionItemC.h"
#include "tables/TFormMotionItemM.h"
#include "tables/TFormTableConfig.h"
#include "tables/TableEditors.h"
#include "tables/core/TTableInf.h"
#include "tvwin/BtnPanel.h"

namespace {

using namespace command_test;
using namespace table_input;
using Words = std::vector<uint16_t>;
using Bytes = std::vector<uint8_t>;

// The raw stream, including the 4-byte length in front that RecordWords leaves out.
Bytes Contents(const TMemoryStream& s) { return Bytes(s.Memory(), s.Memory() + StreamSize(s)); }

// Fixture for both table editors. Open shows an editor on a table, and Next queues the input for
// the command dialog that the following click or key will bring up.
class MotionTables : public CommandTest {
 protected:
  void SetUp() override {
    CommandTest::SetUp();
    NewProject(0x400);
  }
  void TearDown() override {
    // The open editor refers to a table of the form, so it is released before the base teardown.
    list.reset();
    CommandTest::TearDown();
  }
  // fixedSize is given in words and limits how many commands fit; the tests pass 20 and 47 to fill
  // a table quickly.
  TTableInf* NewTable(uint32_t type, uint16_t fixedSize = 0) {
    TTableInf* t =
        form->Tables.NewTable(tfNoDialog, type, "T" + std::to_string(form->Tables.Count()), "R100");
    t->SetFixedSize(fixedSize);
    t->OSVersion = 0x400;
    return t;
  }
  template <class Editor>
  Editor& Open(TTableInf* t) {
    auto editor = std::make_unique<Editor>();
    // The typed reference is taken before the move, since list keeps just the common base type.
    // The move also destroys the editor opened before, along with references to it.
    Editor& e = *editor;
    list = std::move(editor);
    e.SetTable(t);
    e.show();
    return e;
  }
  // The next dialog's step: fill, then OK.
  template <class Dialog>
  void Next(std::function<void(Dialog&)> fill) {
    // The handler runs after Next has returned, so fill is captured by value. The casts are not
    // checked at run time: handlers must be queued in the order in which their dialogs open.
    modal.Add([fill](QDialog& d) {
      fill(static_cast<Dialog&>(d));
      Click(static_cast<Dialog&>(d).TvBtnPanel->OkButton());
    });
  }
  std::unique_ptr<TFormMotionList> list;
};

TEST_F(MotionTables, AnEmptyServoTableStoresItsMarkerInBothStreams) {
  TTableInf* t = NewTable(ttMotionC);
  auto& e = Open<TFormMotionC>(t);
  EXPECT_EQ(e.ListView->topLevelItemCount(), 0);
  EXPECT_EQ(t->DataLen, 2);
  EXPECT_FALSE(e.ActionEdit->isEnabled());
  Click(e.TvBtnPanel->OkButton());
  EXPECT_EQ(e.result(), QDialog::Accepted);
  // The length 4 as four bytes, low byte first, then the marker word 0xA55A and a command count of
  // 0. DataLen counts words and is 2 for the same body.
  EXPECT_EQ(Contents(t->Data), (Bytes{4, 0, 0, 0, 0x5A, 0xA5, 0, 0}));
  EXPECT_EQ(Contents(t->Source), Contents(t->Data));
}

TEST_F(MotionTables, TheTableListOpensTheEditorsAndWritesOnOk) {
  TTableInf* t = NewTable(ttMotionM);
  TFormTableConfig tables(form->FormsHosts());
  tables.show();
  QTreeWidgetItem* row = tables.ListView->topLevelItem(0);
  ASSERT_NE(row, nullptr);
  // Selects the table's row, so that the edit button has a table to open.
  QTest::mouseClick(tables.ListView->viewport(), Qt::LeftButton, {},
                    tables.ListView->visualItemRect(row).center());
  modal.Add([this](QDialog& d) {
    auto* e = dynamic_cast<TFormMotionM*>(&d);
    ASSERT_NE(e, nullptr);
    // Queued from within the editor's own handler, because the item dialog opens on top of the
    // editor before that handler ends. The blank in the last axis field marks the axis as unused.
    Next<TFormMotionItemM>([](TFormMotionItemM& item) { Retype(item.EditV3, " "); });
    Click(e->BitBtnAdd);
    ASSERT_EQ(e->ListView->topLevelItemCount(), 1);
    Click(e->TvBtnPanel->OkButton());
  });
  Click(tables.BitBtnEdit);
  ASSERT_EQ(modal.shown.size(), 2u);
  EXPECT_EQ(modal.shown[0], FromGbk(TableKindText(ttMotionM) + " - [" + t->Name + "]"));
  EXPECT_EQ(modal.shown[1], QString::fromUtf8("多轴命令项目"));
  // Marker, count 1 and one step of 15 words, 17 in all, which is the number written to the
  // controller. The step's fourth word is 0xC000: its top two bits are 3 for the unused last axis.
  EXPECT_EQ(RecordWords(t->Data), (Words{0xA55C, 1, 0, 10, 0, 0xC000, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
  EXPECT_TRUE(link.Called("values R100 17")) << "written as the editor closed";
  EXPECT_NE(FindTableEditor(ttMotionC), nullptr);
}

TEST_F(MotionTables, ServoCommandsAreAddedInsertedMovedAndDeletedWithinTheRoom) {
  // Two words of marker and count and 9 per command: (20 - 2) / 9 = 2.
  TTableInf* t = NewTable(ttMotionC, 20);  // room for two commands
  auto& e = Open<TFormMotionC>(t);
  Next<TFormMotionItemC>([](TFormMotionItemC& d) {
    Choose(d.ComboBoxDrv, "DRVC");
    Choose(d.ComboBoxAdr, "ABS");
    Retype(d.EditV, "r100");
    Choose(d.ComboBoxUt, "Ps");
  });
  QTest::keyClick(e.ListView, Qt::Key_Insert);
  ASSERT_EQ(e.ListView->topLevelItemCount(), 1);
  EXPECT_EQ(Row(e.ListView, 0), (QStringList{"1", "SPD 10", "DRVC ABS, , R100,Ps", "", "GOTO NEXT"}));
  // 2 + 9 = 11 words for one command.
  EXPECT_EQ(t->DataLen, 11);

  e.ListView->setCurrentItem(e.ListView->topLevelItem(0));
  Next<TFormMotionItemC>([](TFormMotionItemC& d) {
    EXPECT_EQ(d.EditSPD->text(), "10");
    Retype(d.EditV, "1000");
  });
  // Insert puts the new command before the selected one, so the DRVC command moves to row 1. The
  // add dialog before it used the Insert key, which appends to an empty list.
  Click(e.BitBtnInsert);
  ASSERT_EQ(e.ListView->topLevelItemCount(), 2);
  EXPECT_EQ(Row(e.ListView, 0)[2], "DRV  ADR,+, 1000,Ut");
  EXPECT_FALSE(e.ActionAdd->isEnabled()) << "(20 - 2) / 9 commands";
  EXPECT_FALSE(e.BitBtnInsert->isEnabled());

  // A cancelled dialog adds nothing; the first row can't move up.
  e.ListView->setCurrentItem(e.ListView->topLevelItem(0));
  EXPECT_FALSE(e.ActionMoveUp->isEnabled());
  EXPECT_TRUE(e.ActionMoveDown->isEnabled());
  Click(e.BitBtnDown);
  // The selection moves along with the command, so pressing the button again would go on with the
  // same one.
  EXPECT_EQ(e.Selected(), 1);
  EXPECT_EQ(Row(e.ListView, 1)[2], "DRV  ADR,+, 1000,Ut");
  EXPECT_FALSE(e.BitBtnDown->isEnabled());
  Click(e.BitBtnUp);
  EXPECT_EQ(e.Selected(), 0);

  // Space edits, Delete deletes.
  Next<TFormMotionItemC>([](TFormMotionItemC& d) { Retype(d.EditSPD, "500"); });
  QTest::keyClick(e.ListView, Qt::Key_Space);
  EXPECT_EQ(Row(e.ListView, 0)[1], "SPD 500");
  modal.Add([](QDialog& d) { d.reject(); });
  QTest::keyClick(e.ListView, Qt::Key_Space);
  EXPECT_EQ(Row(e.ListView, 0)[1], "SPD 500") << "cancel keeps the command";
  // Removes the DRV command in row 0. The DRVC command added first is the one left for the stored
  // words below.
  QTest::keyClick(e.ListView, Qt::Key_Delete);
  EXPECT_EQ(e.ListView->topLevelItemCount(), 1);
  EXPECT_EQ(t->DataLen, 11);
  EXPECT_TRUE(e.ActionAdd->isEnabled());
  Click(e.TvBtnPanel->OkButton());
  const Words body = RecordWords(t->Data);
  // After marker and count come the nine words of the command: speed 10 in its second and third
  // word, register number 100 in its fifth and kind 7 for DRVC in its seventh.
  EXPECT_EQ(body, (Words{0xA55A, 1, 0, 10, 0, 0x11A, 100, 0, 7, 0, 0}));
}

TEST_F(MotionTables, ServoDialogColoursEachOperandWhileTyped) {
  struct Case {
    uint16_t os;
    const char* list;  // a list chosen first: its name and the item
    int item;
    // A pointer to the member lets one loop type into whichever edit the case names.
    QLineEdit* TFormMotionItemC::*field;
    const char* text;
    bool green;
  };
  using D = TFormMotionItemC;
  // Each limit is tried on both sides. R3839, R4167 and R8071 are refused as speed although R3838,
  // R4166 and R5000 pass, which fits an operand that takes two registers and must not run over the
  // end of its area. For the position, the third sign item takes a negative constant and the
  // second does not.
  const Case cases[] = {
      {0x300, nullptr, 0, &D::EditSPD, "5", false},
      {0x300, nullptr, 0, &D::EditSPD, "10", true},
      {0x400, nullptr, 0, &D::EditSPD, "1", true},
      {0x400, nullptr, 0, &D::EditSPD, "921601", false},
      {0x400, nullptr, 0, &D::EditSPD, "R3838", true},
      {0x400, nullptr, 0, &D::EditSPD, "R3839", false},
      {0x400, nullptr, 0, &D::EditSPD, "R3840", true},
      {0x400, nullptr, 0, &D::EditSPD, "R4166", true},
      {0x400, nullptr, 0, &D::EditSPD, "R4167", false},
      {0x400, nullptr, 0, &D::EditSPD, "R5000", true},
      {0x400, nullptr, 0, &D::EditSPD, "R8071", false},
      {0x400, "ComboBoxP", 0, &D::EditV, "100000000", false},
      {0x400, "ComboBoxP", 2, &D::EditV, "-99999999", true},
      {0x400, "ComboBoxP", 1, &D::EditV, "-99999999", false},
      {0x400, nullptr, 0, &D::EditWait, "30767", true},
      {0x400, nullptr, 0, &D::EditWait, "30768", false},
      {0x400, "ComboBoxTime", 1, &D::EditWait, "M1912", false},
      {0x400, "ComboBoxTime", 1, &D::EditWait, "m1911", true},
  };
  for (const Case& c : cases) {
    // A fresh command and dialog per case, so that no earlier text or list choice affects the
    // range being tested.
    ServoCommandInf command = DefaultServoCommand();
    TFormMotionItemC d(c.os);
    d.SetItem(&command);
    d.show();
    // Chosen before typing, because the list decides which operands the field accepts.
    if (c.list) Choose(d.findChild<QComboBox*>(c.list), c.item);
    Retype(d.*c.field, c.text);
    EXPECT_EQ(Colour(d.*c.field), c.green ? kGreen : kRed) << c.text << " at OS " << c.os;
    // Letters are turned into capitals as they are typed, so m1911 reads M1911.
    EXPECT_EQ((d.*c.field)->text(), QString(c.text).toUpper());
  }
  // Step numbers run from 1 to 250, and the words NEXT and END are accepted in either case.
  const char* jumps[][2] = {{"0", "r"}, {"251", "r"}, {"next", "g"}, {"END", "g"}, {"1", "g"}, {"250", "g"}};
  ServoCommandInf command = DefaultServoCommand();
  TFormMotionItemC d(0x400);
  d.SetItem(&command);
  d.show();
  for (const auto& [text, colour] : jumps) {
    d.ComboBoxGoto->lineEdit()->selectAll();
    QTest::keyClick(d.ComboBoxGoto->lineEdit(), Qt::Key_Delete);
    QTest::keyClicks(d.ComboBoxGoto->lineEdit(), text);
    EXPECT_EQ(Colour(d.ComboBoxGoto->lineEdit()), *colour == 'g' ? kGreen : kRed) << text;
  }
  TFormMotionItemC old(0x300);
  EXPECT_EQ(old.ComboBoxDrv->count(), 2) << "no DRVZ below 0x400";
  EXPECT_EQ(d.ComboBoxDrv->count(), 3);
}

TEST_F(MotionTables, ServoDialogOkChecksInOrderAndEncodes) {
  ServoCommandInf command = DefaultServoCommand();
  TFormMotionItemC d(0x400);
  d.SetItem(&command);
  d.show();
  // All four operands are wrong from the start, so the order of the messages shows the order of
  // OK's checks.
  Retype(d.EditSPD, "0");
  Retype(d.EditV, "-1");
  Retype(d.EditWait, "99999");
  d.ComboBoxGoto->setEditText("0");
  struct Step {
    QWidget* fix;
    const char* text;
    int caption;
    QWidget* focus;
  };
  // Each entry gives the message caption and focus expected before its field is mended. After four
  // rounds every operand is valid and the next OK goes through.
  const Step steps[] = {
      {d.EditSPD, "20", 7150, d.EditSPD},
      {d.EditV, "5", 7151, d.EditV},
      {d.EditWait, "3", 7152, d.EditWait},
      {d.ComboBoxGoto, "R5000", 7153, d.ComboBoxGoto},
  };
  for (const Step& s : steps) {
    // Cleared so that the size check proves that one OK shows one message, not a message for each
    // wrong field.
    boxes.clear();
    Click(d.TvBtnPanel->OkButton());
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, QString::fromUtf8("输入数值错误或超出范围,请重新输入!"));
    EXPECT_EQ(boxes[0].caption, Text(s.caption));
    EXPECT_TRUE(d.isVisible());
    // The focus of an editable combo box can lie on the line edit inside it, so a child of the
    // expected widget counts too.
    EXPECT_EQ(d.focusWidget() == s.focus || s.focus->isAncestorOf(d.focusWidget()), true) << s.caption;
    if (auto* edit = qobject_cast<QLineEdit*>(s.fix))
      Retype(edit, s.text);
    else
      d.ComboBoxGoto->setEditText(s.text);
  }
  boxes.clear();
  Click(d.TvBtnPanel->OkButton());
  EXPECT_TRUE(boxes.empty());
  EXPECT_EQ(d.result(), QDialog::Accepted);
  // Speed 20 is in word 1, the position 5 in word 4 and the wait value 3 in word 7. The jump to
  // R5000 is stored as the register number with 0x4000 added, which keeps it apart from a plain
  // step number.
  EXPECT_EQ(command, (ServoCommandInf{{0, 20, 0, 0, 5, 0, 0, 3, 0x4000 | 5000}}));
}

TEST_F(MotionTables, ServoDialogMendDrivesAndReturnModes) {
  // MEND hides wait and jump; stored as 0xFF with no jump.
  ServoCommandInf command = DefaultServoCommand();
  // A jump that is already set, so that its clearing by MEND can be seen.
  command.W[8] = 7;
  {
    TFormMotionItemC d(0x400);
    d.SetItem(&command);
    d.show();
    Choose(d.ComboBoxTime, "MEND");
    EXPECT_FALSE(d.EditWait->isVisible());
    EXPECT_FALSE(d.ComboBoxGoto->isVisible());
    Click(d.TvBtnPanel->OkButton());
    EXPECT_EQ(command.W[6], 0xFF);
    EXPECT_EQ(command.W[8], 0);
  }
  // DRV with MEND switched to DRVC shows the jump again and stores kind 7.
  {
    // The same command goes through one dialog after another, so this one opens on the MEND stored
    // by the block before.
    TFormMotionItemC d(0x400);
    d.SetItem(&command);
    d.show();
    EXPECT_FALSE(d.ComboBoxGoto->isVisible());
    Choose(d.ComboBoxDrv, "DRVC");
    EXPECT_TRUE(d.ComboBoxGoto->isVisible());
    EXPECT_FALSE(d.ComboBoxTime->isVisible());
    d.ComboBoxGoto->setEditText("12");
    Choose(d.ComboBoxAdr, "ADR");
    Click(d.TvBtnPanel->OkButton());
    EXPECT_EQ(command.W[6], 7);
    EXPECT_EQ(command.W[8], 12);
  }
  // A drive change needs a return mode and an end condition again.
  {
    TFormMotionItemC d(0x400);
    d.SetItem(&command);
    d.show();
    // Changing the drive leaves the return mode and the end condition without a choice. OK asks
    // for the position information first and for the end condition on the next try.
    Choose(d.ComboBoxDrv, "DRVZ");
    EXPECT_FALSE(d.EditV->isVisible());
    Click(d.TvBtnPanel->OkButton());
    EXPECT_EQ(boxes.back().caption, QString::fromUtf8("动作位置信息"));
    Choose(d.ComboBoxAdr, "MD2");
    Click(d.TvBtnPanel->OkButton());
    EXPECT_EQ(boxes.back().caption, QString::fromUtf8("等待条件信息"));
    Choose(d.ComboBoxTime, "WAIT");
    Retype(d.EditWait, "x3");
    Click(d.TvBtnPanel->OkButton());
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_EQ(command.W[3], 0x240);
    EXPECT_EQ(command.W[6], 3);
  }
  // A DRVZ command of mode 2 opens as it was stored.
  TFormMotionItemC d(0x400);
  // Opening must restore the mode and hide the position field from the stored words alone, without
  // a list being touched.
  d.SetItem(&command);
  d.show();
  EXPECT_EQ(d.ComboBoxDrv->currentText(), "DRVZ");
  EXPECT_EQ(d.ComboBoxAdr->currentText(), "MD2");
  EXPECT_FALSE(d.EditV->isVisible());
  EXPECT_EQ(d.ComboBoxTime->count(), 3);
}

TEST_F(MotionTables, MultiAxisTableRendersAndStoresItsSteps) {
  // 2 + 3 * 15 = 47 words.
  TTableInf* t = NewTable(ttMotionM, 47);  // room for three steps
  Words body = {0xA55C, 2};
  // The fourth word has two bits per axis from bit 8 up, and 3 means unused. 0xFF00 switches off
  // four axes, while 0xF000 in the next step switches off the last two and leaves constants for
  // the first two, 100 and 200.
  const Words unused = {0, 10, 0, 0xFF00, 0, 0, 0, 0, 0, 0, 0, 0, 0x10, 5, 0};
  const Words two = {0, 10, 0, 0xF000, 100, 0, 200, 0, 0, 0, 0, 0, 0, 0, 0};
  body.insert(body.end(), unused.begin(), unused.end());
  body.insert(body.end(), two.begin(), two.end());
  StoreRecordWords(t->Data, body);
  auto& e = Open<TFormMotionM>(t);
  ASSERT_EQ(e.ListView->topLevelItemCount(), 2);
  EXPECT_EQ(Row(e.ListView, 0), (QStringList{"1", "SPD 10", "LIN  ADR,  ,  ,  ,  ,Ut", "", "GOTO NEXT"}));
  EXPECT_EQ(Row(e.ListView, 1)[2], "LIN  ADR, 100, 200,  ,  ,Ut");
  EXPECT_EQ(t->DataLen, 32);

  Next<TFormMotionItemM>([](TFormMotionItemM& d) {
    EXPECT_EQ(d.EditV0->text(), "0");
    // Spaces alone make the axis unused, so its place in the row stays blank, while untouched axes
    // keep their 0. The leading space before r100 is dropped and the letter becomes a capital.
    Retype(d.EditV1, "   ");
    Retype(d.EditV2, " r100");
    Choose(d.ComboBoxTime, "EXT");
    Retype(d.EditWait, "S3");
  });
  Click(e.BitBtnAdd);
  ASSERT_EQ(e.ListView->topLevelItemCount(), 3);
  EXPECT_EQ(Row(e.ListView, 2)[2], "LIN  ADR, 0,  , R100, 0,Ut");
  EXPECT_EQ(Row(e.ListView, 2)[3], "EXT S3");
  EXPECT_FALSE(e.ActionAdd->isEnabled()) << "(47 - 2) / 15 steps";
  Click(e.TvBtnPanel->OkButton());
  EXPECT_EQ(RecordWords(t->Source).size(), 47u);

  // Emptied, it stores the bare marker.
  for (int i = 0; i < 3; ++i) {
    // Deletes the first row each time, since the remaining rows move up.
    e.ListView->setCurrentItem(e.ListView->topLevelItem(0));
    Click(e.BitBtnDel);
  }
  EXPECT_EQ(t->DataLen, 2);
  e.TvBtnPanel->OkButton()->click();
  EXPECT_EQ(Contents(t->Data), (Bytes{4, 0, 0, 0, 0x5C, 0xA5, 0, 0}));
}

TEST_F(MotionTables, MultiAxisDialogAxesAndLine) {
  MultiAxisCommandInf step = DefaultMultiAxisStep();
  // A value the dialog has no reason to write, so it shows whether the words of an axis switched
  // off below are left alone.
  step.W[4] = 0x1234;
  {
    TFormMotionItemM d(0x400);
    d.SetItem(&step);
    d.show();
    Retype(d.EditSPD, "1840000");
    EXPECT_EQ(Colour(d.EditSPD), kGreen);
    Retype(d.EditSPD, "1840001");
    EXPECT_EQ(Colour(d.EditSPD), kRed);
    // Back to the highest accepted speed; the rejected 1840001 would stop OK before it reaches the
    // axes.
    Retype(d.EditSPD, "1840000");
    Retype(d.EditV0, "  ");
    EXPECT_EQ(Colour(d.EditV0), kGreen);
    Retype(d.EditV1, " R100");
    // R3839 is refused here as well, as it is for the servo speed, and OK moves the focus to this
    // axis.
    Retype(d.EditV2, "R3839");
    EXPECT_EQ(Colour(d.EditV2), kRed);
    Click(d.TvBtnPanel->OkButton());
    EXPECT_EQ(boxes.back().caption, QString::fromUtf8("动作位置信息"));
    EXPECT_EQ(d.focusWidget(), d.EditV2);
    Retype(d.EditV2, "D5");
    // LINE fixes the position mode to ADR and leaves two end conditions to choose from.
    Choose(d.ComboBoxDrv, "LINE");
    EXPECT_FALSE(d.ComboBoxAdr->isEnabled());
    EXPECT_EQ(d.ComboBoxAdr->currentText(), "ADR");
    EXPECT_EQ(d.ComboBoxTime->count(), 2);
    Choose(d.ComboBoxTime, "EXT");
    Retype(d.EditWait, "Y1");
    Click(d.TvBtnPanel->OkButton());
    EXPECT_EQ(d.result(), QDialog::Accepted);
  }
  // Two bits per axis from bit 8: the first is 3 for unused, the second 1 for an R register, the
  // third 2 for a D register, and the last stays 0 for a constant.
  EXPECT_EQ(step.W[3], 0x20 | 3 << 8 | 1 << 10 | 2 << 12);
  EXPECT_EQ(step.W[4], 0x1234) << "an unused axis keeps its value words";
  EXPECT_EQ(step.W[6], 100);
  EXPECT_EQ(step.W[12], 0x14);
  EXPECT_EQ(RenderMultiAxisStep(step, 0).drive, "LINE ADR,  , R100, D5, 0,Ut");

  TFormMotionItemM old(0x300);
  // The fields are coloured on loading, so a stored value beyond the limit of the older system
  // shows red before anything is typed.
  old.SetItem(&step);
  old.show();
  EXPECT_EQ(Colour(old.EditSPD), kRed) << "1840000 below 0x400";

  // A WAIT step read into LINE shows MEND.
  step.W[12] = 5;
  TFormMotionItemM d(0x400);
  d.SetItem(&step);
  d.show();
  EXPECT_EQ(d.ComboBoxTime->currentText(), "MEND");
  EXPECT_FALSE(d.ComboBoxGoto->isVisible());
}

TEST_F(MotionTables, TheMonitorShowsTheInstructionsRegisters) {
  TTableInf* t = NewTable(ttMotionC);
  t->MonitorRef = "R3000";
  // A value other than 0, so that the reset by starting the monitor can be seen.
  t->Channel = 7;
  link.connected = false;
  auto& e = Open<TFormMotionC>(t);
  e.UpdateActions();
  EXPECT_FALSE(e.TBMonitor->isEnabled()) << "offline";
  link.connected = true;
  e.UpdateActions();
  EXPECT_FALSE(e.TBMonitor->isEnabled()) << "not read from the PLC";
  // The monitor needs both a live link and a table read from the controller; the two checks above
  // each lack one of them.
  t->Flags |= tfFromPLC;
  e.UpdateActions();
  ASSERT_TRUE(e.TBMonitor->isEnabled());

  // The low byte of 0x1205 is the total of 5 steps. The high byte 0x12 has bits 1 and 4 set, and
  // these are the flags listed.
  const uint16_t result[7] = {4, 0x1205, 0, 0, 0, 0, 0};  // step 4 of 5; flags 1 and 4
  for (int i = 0; i < 7; ++i) link.registers[RecordingLink::At("R3000", i)] = result[i];
  link.registers["R4060"] = 31;
  Click(e.TBMonitor);
  EXPECT_TRUE(e.GroupBoxMonitor->isVisible());
  EXPECT_TRUE(e.TimerUpdate->isActive());
  EXPECT_EQ(t->Channel, 0);
  EXPECT_TRUE(link.Called("read R4060 1"));
  // Current step, total steps, two flags and the error code. Flags that are 0 get no row, so the
  // number of rows varies with the registers.
  ASSERT_EQ(e.ListViewUpdate->topLevelItemCount(), 5);
  const QString flag = QString::fromUtf8("工作旗标");
  EXPECT_EQ(Row(e.ListViewUpdate, 0), (QStringList{QString::fromUtf8("目前工作或停留步数"), "4", ""}));
  EXPECT_EQ(Row(e.ListViewUpdate, 1), (QStringList{QString::fromUtf8("总步数"), "5", ""}));
  EXPECT_EQ(Row(e.ListViewUpdate, 2), (QStringList{flag, "1", QString::fromUtf8("等待转移条件")}));
  EXPECT_EQ(Row(e.ListViewUpdate, 3), (QStringList{flag, "1", QString::fromUtf8("脉波输出中")}));
  EXPECT_EQ(Row(e.ListViewUpdate, 4),
            (QStringList{QString::fromUtf8("错误码"), "31", QString::fromUtf8("速度设定值错误")}));

  // A failed read leaves the view.
  link.registers.erase("R3000");
  e.TimerUpdateTimer();
  EXPECT_EQ(e.ListViewUpdate->topLevelItemCount(), 5);

  // Going offline closes the monitor.
  link.connected = false;
  // The timer handler is called directly, so the test does not wait for an interval. A tick that
  // finds the link down also stops the timer and clears the button's checked state.
  e.TimerUpdateTimer();
  EXPECT_FALSE(e.TBMonitor->isEnabled());
  EXPECT_FALSE(e.TBMonitor->isChecked());
  EXPECT_FALSE(e.GroupBoxMonitor->isVisible());
  EXPECT_FALSE(e.TimerUpdate->isActive());
}

}  // namespace
