// The servo parameter table editor on real widgets, driven by keys and
// clicks: defaults by layout, ranges that follow the unit, the point bytes,
// OK's checks and what it stores.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest/QTest>

#include "model/TableType.h"
#include "support/CommandFixture.h"
#include "support/TableEditorInput.h"
#include "tables/TFormMotionP.h"
#include "tables/TableEditors.h"
#include "tables/core/RecordFields.h"
#include "tables/core/TTableInf.h"
#include "tvwin/BtnPanel.h"

namespace {

using namespace command_test;
using namespace table_input;
using Words = std::vector<uint16_t>;

// Fixture that holds one servo parameter editor at a time. The usual path is NewTable, Open, input
// through the widgets, then Saved to press OK and read back the stored words.
class MotionParamEditor : public CommandTest {
 protected:
  void SetUp() override {
    CommandTest::SetUp();
    NewProject(0x400);
  }
  void TearDown() override {
    // The editor works on a table that belongs to the form, so it goes before the base teardown.
    editor.reset();
    CommandTest::TearDown();
  }
  // The table count in the name keeps names apart when a test makes several tables. The OS version
  // decides which layout the editor shows, so it is set before Open.
  TTableInf* NewTable(uint16_t os, const char* ref = "R1000") {
    TTableInf* t =
        form->Tables.NewTable(tfNoDialog, ttMotionP, "P" + std::to_string(form->Tables.Count()), ref);
    t->OSVersion = os;
    t->Flags |= tfSourceValid;
    return t;
  }
  TFormMotionP& Open(TTableInf* t) {
    // The previous editor is destroyed by this assignment. A reference returned by an earlier Open
    // must not be used after the next one.
    editor = std::make_unique<TFormMotionP>();
    editor->SetTable(t);
    editor->show();
    return *editor;
  }
  // Presses OK, requires the dialog to be accepted with Data and Source holding the same bytes,
  // and returns the words of Data. It suits only input that OK accepts.
  Words Saved(TTableInf* t) {
    Click(editor->TvBtnPanel->OkButton());
    EXPECT_EQ(editor->result(), QDialog::Accepted);
    EXPECT_EQ(StreamBytes(t->Data), StreamBytes(t->Source));
    return RecordWords(t->Data);
  }
  std::unique_ptr<TFormMotionP> editor;
};

TEST_F(MotionParamEditor, ANewTableOpensWithTheDefaultsOfItsLayout) {
  TTableInf* t = NewTable(0x400);
  TFormMotionP& e = Open(t);
  EXPECT_EQ(e.ComboBoxUnit->currentText(), QString::fromUtf8("1:脉波"));
  const char* texts[] = {"2000", "2000", "512000", "141", "1000", "0", "5000", "0", "0", "0", "500", "0"};
  // The texts are in the order of the edit tags, with stPulse32 as the last one compared.
  for (int tag = 0; tag <= stPulse32; ++tag) EXPECT_EQ(e.Edits[size_t(tag)]->text(), texts[tag]) << tag;
  EXPECT_EQ(e.ComboBoxPNum->currentText(), "2");
  EXPECT_EQ(e.ComboBoxDir->currentText(), "0:Up");
  EXPECT_EQ(e.ComboBoxDirOrg->currentText(), QString::fromUtf8("1:Down(左)"));
  for (QComboBox* point : e.PointLists) EXPECT_EQ(point->currentText(), QString::fromUtf8("不使用"));
  // The number fields of the points stay hidden while their lists are set to not used.
  for (int p = 0; p < kServoPointCount; ++p) EXPECT_FALSE(e.Edits[size_t(stDOGPoint + p)]->isVisible());
  EXPECT_EQ(e.EditZPoint->text(), "0");
  EXPECT_EQ(e.EditZCount->text(), "1");
  EXPECT_EQ(e.RegisterLabels[4]->text(), "DR1005");
  EXPECT_EQ(e.RegisterLabels[9]->text(), "R1012_LB");
  EXPECT_EQ(e.Captions[6]->text(), QString::fromUtf8("6.原点复归减速速度:"));
  EXPECT_TRUE(e.EditDecSpeed->isVisible());
  EXPECT_EQ(t->DataLen, 24);
  // Values of 32 bits are stored low word first: the speed in words 5 and 6 is 7 * 65536 + 0xD000
  // = 512000. Word 12 packs two directions, 0 in the low byte for Up and 1 in the high byte for
  // the return direction Down.
  EXPECT_EQ(Saved(t), (Words{1,     2000, 2000, 0, 2,   0xD000, 7, 141,    0,      1000, 0, 5000,
                             0x100, 0,    0,    0, 500, 0,      0, 0xFFFF, 0xFFFF, 0,    0, 1}));
  // A 4-byte length and 24 words of 2 bytes: 4 + 48 = 52.
  EXPECT_EQ(StreamSize(t->Data), 52);
}

TEST_F(MotionParamEditor, TheMaximumSpeedFollowsUnitAndLayout) {
  TFormMotionP& e = Open(NewTable(0x400));
  // One above the limit of the mechanical unit. The same text turns red when the unit changes,
  // without being typed again, so the unit list has to recheck the speed.
  Retype(e.EditHiSpeed, "153001");
  EXPECT_EQ(Colour(e.EditHiSpeed), kGreen);
  ChooseFromDropDown(e.ComboBoxUnit, "0:机械");
  EXPECT_EQ(Colour(e.EditHiSpeed), kRed);
  EXPECT_EQ(e.EditHiSpeed->toolTip(), "[1 .. 153000]");
  Retype(e.EditHiSpeed, "153000");
  EXPECT_EQ(Colour(e.EditHiSpeed), kGreen);
  ChooseFromDropDown(e.ComboBoxUnit, "1:脉波");
  Retype(e.EditHiSpeed, "921600");
  EXPECT_EQ(Colour(e.EditHiSpeed), kGreen);
  EXPECT_EQ(e.EditHiSpeed->toolTip(), "[1 .. 921600]");

  // This Open destroys the first editor, so e is not used from here on.
  TFormMotionP& old = Open(NewTable(0x300));
  Retype(old.EditHiSpeed, "921600");
  EXPECT_EQ(Colour(old.EditHiSpeed), kRed);
  EXPECT_EQ(old.EditHiSpeed->toolTip(), "[10 .. 512000]");
  Retype(old.EditHiSpeed, "512000");
  EXPECT_EQ(Colour(old.EditHiSpeed), kGreen);
  // Zero is accepted here although the lower limit of the maximum speed in this layout is 10; the
  // two fields have separate ranges.
  Retype(old.EditStartEndSpeed6, "0");
  EXPECT_EQ(Colour(old.EditStartEndSpeed6), kGreen);
  EXPECT_EQ(old.Captions[6]->text(), QString::fromUtf8("6.起始/结束速度:"));
  EXPECT_EQ(old.Captions[21]->text(), QString::fromUtf8("17.Z相计数值:"));
  EXPECT_FALSE(old.EditDecSpeed->isVisible());
  EXPECT_FALSE(old.ComboBoxDirOrg->isVisible());
  EXPECT_TRUE(old.EditPOff->isVisible());
}

// Down goes to the field of the next row shown, Up to the one before, from
// an edit and from a list alike; no list changes its choice on the way.
TEST_F(MotionParamEditor, UpAndDownMoveFromFieldToFieldInRowOrder) {
  struct Case {
    const char* name;
    uint16_t os;
    std::vector<const char*> down;  // object names, from the unit list on
  };
  // The lists hold only fields that are shown. The number edits of the points are missing because
  // a new table has the points unused, and the older layout stops after EditNOff.
  const Case cases[] = {
      {"from OS 0x400",
       0x400,
       {"ComboBoxUnit",     "EditPulse16B",       "EditMotion",         "ComboBoxPNum",
        "EditHiSpeed",      "EditStartEndSpeed5", "EditStartEndSpeed6", "EditGear",
        "EditIncDecSpeed",  "ComboBoxDir",        "ComboBoxDirOrg",     "EditPOff",
        "EditNOff",         "EditDecSpeed",       "EditComSpeed",       "EditPulse32B",
        "ComboBoxDOGPoint", "ComboBoxLimitPoint", "ComboBoxPG0Point",   "ComboBoxCLRPoint",
        "EditZPoint",       "EditZCount"}},
      {"the older layout",
       0x300,
       {"ComboBoxUnit", "EditPulse16B", "EditMotion", "ComboBoxPNum", "EditHiSpeed", "EditStartEndSpeed6",
        "EditGear", "EditIncDecSpeed", "ComboBoxDir", "EditPOff", "EditNOff"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TFormMotionP& e = Open(NewTable(c.os));
    e.activateWindow();
    // QApplication::focusWidget() returns null while no window of the program is active, and the
    // loops below use its result directly.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&e));
    e.ComboBoxUnit->setFocus();
    std::vector<QComboBox*> lists = {e.ComboBoxUnit, e.ComboBoxPNum, e.ComboBoxDir, e.ComboBoxDirOrg};
    lists.insert(lists.end(), e.PointLists.begin(), e.PointLists.end());
    std::vector<int> choices;
    // Down and Up normally change the item of a combo box, so the choices are noted before the
    // walk and compared after it.
    for (QComboBox* list : lists) choices.push_back(list->currentIndex());
    std::vector<std::string> went;
    for (size_t i = 0; i < c.down.size(); ++i) {
      went.push_back(QApplication::focusWidget()->objectName().toStdString());
      // No key is sent after the last field, so the focus is still there when the walk back
      // starts.
      if (i + 1 < c.down.size()) QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    }
    std::vector<std::string> back;
    // Runs from the last index down to 0. Names are inserted at the front, so back ends up in the
    // same order as went and the two can be compared directly.
    for (size_t i = c.down.size(); i-- > 0;) {
      back.insert(back.begin(), QApplication::focusWidget()->objectName().toStdString());
      if (i > 0) QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
    }
    EXPECT_EQ(went, std::vector<std::string>(c.down.begin(), c.down.end()));
    EXPECT_EQ(back, went) << "Up retraces the way";
    for (size_t i = 0; i < lists.size(); ++i)
      EXPECT_EQ(lists[i]->currentIndex(), choices[i]) << lists[i]->objectName().toStdString();
  }
}

// One choice and one number for each point, in the order DOG, limit, PG0, CLR. An empty number
// marks a point that is not used, and its shown text is then not looked at.
struct PointCase {
  const char* name;
  const char* lists[4];
  const char* numbers[4];
  uint16_t word19, word20;
  const char* shown[4];
};
TEST_F(MotionParamEditor, PointListsAndNumbersMakeTheirBytes) {
  // Word 19 holds DOG in the low byte and limit in the high byte; word 20 holds PG0 and CLR the
  // same way. An unused point is 0xFF. Closed contact and trailing edge set bit 7: X3 closed is
  // 0x83 and X15 trailing is 0x8F. X100 open is plain 0x64 and Y23 is 0x17.
  const PointCase cases[] = {
      {"DOG closed X3", {"常闭", "不使用", "不使用", "不使用"}, {"3", "", "", ""}, 0xFF83, 0xFFFF, {"(X3)"}},
      {"limit open X100",
       {"不使用", "常开", "不使用", "不使用"},
       {"", "100", "", ""},
       0x64FF,
       0xFFFF,
       {"", "(X100)"}},
      {"CLR Y23",
       {"不使用", "不使用", "不使用", "使用"},
       {"", "", "", "23"},
       0xFFFF,
       0x17FF,
       {"", "", "", "(Y23)"}},
      {"PG0 trailing X15",
       {"不使用", "不使用", "后缘计数", "不使用"},
       {"", "", "15", ""},
       0xFFFF,
       0xFF8F,
       {"", "", "(X15)"}},
  };
  for (const PointCase& c : cases) {
    TTableInf* t = NewTable(0x400);
    TFormMotionP& e = Open(t);
    for (int p = 0; p < kServoPointCount; ++p) {
      ChooseFromDropDown(e.PointLists[size_t(p)], c.lists[p]);
      // The number can be typed only after its list was set, because the field is hidden until
      // then.
      if (*c.numbers[p]) Retype(e.Edits[size_t(stDOGPoint + p)], c.numbers[p]);
    }
    for (int p = 0; p < kServoPointCount; ++p) {
      const bool used = *c.numbers[p] != 0;
      EXPECT_EQ(e.Edits[size_t(stDOGPoint + p)]->isVisible(), used) << c.name << p;
      if (used) {
        EXPECT_EQ(e.PointNames[size_t(p)]->text(), c.shown[p]) << c.name << p;
      }
    }
    const Words w = Saved(t);
    EXPECT_EQ(w[19], c.word19) << c.name;
    EXPECT_EQ(w[20], c.word20) << c.name;
    // Opened again, the lists and numbers come back.
    TFormMotionP& again = Open(t);
    for (int p = 0; p < kServoPointCount; ++p)
      EXPECT_EQ(again.PointLists[size_t(p)]->currentText(), QString::fromUtf8(c.lists[p])) << c.name << p;
  }
}

TEST_F(MotionParamEditor, OkStopsAtTheFirstVisibleRedFieldWithItsCaption) {
  TTableInf* t = NewTable(0x400);
  TFormMotionP& e = Open(t);
  // The largest 32-bit value; it is stored as 0xFFFF in both words 17 and 18, checked at the end.
  Retype(e.EditPulse32B, "4294967295");
  EXPECT_EQ(Colour(e.EditPulse32B), kGreen);
  // Three fields are made wrong at once: an empty pulse count, a Z count above 255 and a DOG input
  // of 16. OK has to report them one by one in field order, not in the order typed here.
  Retype(e.EditPulse16B, "");
  Retype(e.EditZCount, "256");
  ChooseFromDropDown(e.ComboBoxDOGPoint, "常开");
  Retype(e.EditDOGPoint, "16");
  EXPECT_EQ(e.PointNames[spDOG]->text(), "(X?)");
  Click(e.TvBtnPanel->OkButton());
  EXPECT_TRUE(e.isVisible());
  ASSERT_EQ(BoxTexts(), (std::vector<QString>{QString::fromUtf8("输入数值错误或超出范围,请重新输入!")}));
  EXPECT_EQ(boxes[0].caption, QString::fromUtf8("脉波数/1转"));
  EXPECT_EQ(e.focusWidget(), e.EditPulse16B);
  // A refused OK writes nothing, not even the fields that were valid.
  EXPECT_EQ(StreamSize(t->Data), 0);

  Retype(e.EditPulse16B, "100");
  Click(e.TvBtnPanel->OkButton());
  EXPECT_EQ(boxes.back().caption, "") << "the DOG point has no caption of its own";
  EXPECT_EQ(e.focusWidget(), e.EditDOGPoint);
  ChooseFromDropDown(e.ComboBoxDOGPoint, "不使用");  // hidden now, not checked
  Click(e.TvBtnPanel->OkButton());
  EXPECT_EQ(boxes.back().caption, QString::fromUtf8("Z相计数值"));
  Retype(e.EditZCount, "255");
  const Words w = Saved(t);
  EXPECT_EQ(w[1], 100);
  EXPECT_EQ(w[17], 0xFFFF);
  EXPECT_EQ(w[18], 0xFFFF);
  EXPECT_EQ(w[23], 255);
}

TEST_F(MotionParamEditor, ABodyOfAnotherLengthOpensWithDefaultsAndOkWrites48Bytes) {
  TTableInf* t = NewTable(0x400);
  // One word short in Data and one too many in Source. A body that is not 24 words long is not
  // read in part; the editor starts from the defaults.
  StoreRecordWords(t->Data, Words(23, 5));
  StoreRecordWords(t->Source, Words(25, 5));
  TFormMotionP& e = Open(t);
  EXPECT_EQ(e.EditPulse16B->text(), "2000");
  EXPECT_EQ(Saved(t).size(), 24u);
  EXPECT_EQ(StreamSize(t->Source), 52);
}

TEST_F(MotionParamEditor, TheOlderLayoutKeepsTheWordsItDoesNotShow) {
  TTableInf* t = NewTable(0x300);
  Words stored(24);
  // Gives each word a different value, so a word that was cleared or moved by saving is noticed.
  for (int i = 0; i < 24; ++i) stored[size_t(i)] = uint16_t(i + 1);
  StoreRecordWords(t->Data, stored);
  StoreRecordWords(t->Source, stored);
  TFormMotionP& e = Open(t);
  EXPECT_EQ(e.EditPulse16B->text(), "2");
  ChooseFromDropDown(e.ComboBoxDir, "1:Down");
  Retype(e.EditGear, "77");
  const Words w = Saved(t);
  // These are the words without a field in this layout. They must pass through OK untouched, or a
  // table would lose data by being opened here.
  for (int i : {7, 8, 15, 16, 17, 18, 19, 20, 21, 22, 23}) EXPECT_EQ(w[size_t(i)], stored[size_t(i)]) << i;
  EXPECT_EQ(w[10], 77);
  EXPECT_EQ(w[12], 1);

  // The defaults below 0x400 leave those words alone too.
  TFormMotionP& again = Open(t);
  Click(again.BitBtnDefault);
  EXPECT_EQ(again.EditStartEndSpeed6->text(), "0");
  const Words d = Saved(t);
  // Word 23 is an exception: it held 24 after the first save and the default button makes it 10,
  // while words 7 and 19 keep their 8 and 20.
  EXPECT_EQ(d[23], 10);
  EXPECT_EQ(d[7], stored[7]);
  EXPECT_EQ(d[19], stored[19]);
}

TEST_F(MotionParamEditor, ConstantsInOtherSpellingsAreStoredAsChecked) {
  TTableInf* t = NewTable(0x400);
  TFormMotionP& e = Open(t);
  Retype(e.EditGear, "10H");
  EXPECT_EQ(Colour(e.EditGear), kGreen);
  Retype(e.EditPOff, "-7");
  // 10H is read as hexadecimal, so 16 is stored. The offset -7 is stored in 16 bits as 65536 - 7 =
  // 0xFFF9.
  EXPECT_EQ(Saved(t)[10], 16);
  EXPECT_EQ(RecordWords(t->Data)[13], 0xFFF9);
  EXPECT_NE(FindTableEditor(ttMotionP), nullptr);
}

}  // namespace
