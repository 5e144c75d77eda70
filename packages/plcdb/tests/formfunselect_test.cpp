/*
 * Drives the real instruction picker through its widgets and handlers, and reads the result from
 * the name's colour, the description memo, the caption and the recorded warning boxes. Most tests
 * set a model, a version and a name through Typed. Tests of the modal path queue their clicks with
 * WhenShown and then call FunDB.GetSelectFunData, which blocks until the dialog closes. The picker
 * is one global object that keeps its state between uses, so the fixture deletes it before and
 * after each test.
 */
#include "tvplcdb/FormFunSelect.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "platform/QtGbk.h"
#include "platform/StringTable.h"
#include "support/TableGuard.h"
#include "testing/TestScope.h"
#include "tvplcdb/FunDB.h"
#include "tvutil/MsgBoxHook.h"

namespace {

const QColor kGreen(0x00, 0x80, 0x00), kGrey(0x80, 0x80, 0x80), kRed(0xFF, 0x00, 0x00);

// Each test starts without a picker and answers warning boxes by recording them.
class FormFunSelectTest : public TableGuard {
 protected:
  void SetUp() override {
    TableGuard::SetUp();
    Drop();
    // Without this answer a refused OK would open a real modal box and the test would wait on it.
    // The previous answer is kept in old_ for TearDown, because the lambda captures this fixture
    // and must not outlive it.
    old_ = SetMsgBoxAnswer([this](QMessageBox& box) {
      warnings_.push_back(box.text());
      captions_.push_back(box.windowTitle());
      return QMessageBox::Ok;
    });
  }
  void TearDown() override {
    SetMsgBoxAnswer(old_);
    Drop();
    TableGuard::TearDown();
  }
  static void Drop() {
    // Deleting a null pointer does nothing, so this also works for a test that never made a
    // picker. The reset to null is what makes Typed create a fresh one.
    delete FormFunSelect;
    FormFunSelect = nullptr;
  }
  // A picker set to model and version with name typed in.
  TFormFunSelect& Typed(uint8_t model, uint16_t os, const char* name) {
    // A picker already made in the same test is reused along with what earlier steps left in it.
    // Model and version are set before the text, so the typed name is judged under the wanted
    // settings.
    if (!FormFunSelect) FormFunSelect = new TFormFunSelect();
    FormFunSelect->SetPLCVerModel(model);
    FormFunSelect->SetPLCVersion(os);
    FormFunSelect->EditName->setText(name);
    return *FormFunSelect;
  }
  static QColor NameColour(const TFormFunSelect& f) { return f.EditName->palette().color(QPalette::Text); }
  static QString FirstLine(const TFormFunSelect& f) {
    return f.MemoDescription->toPlainText().section('\n', 0, 0);
  }

  // Texts and captions are pushed in pairs, one of each per box, in the order in which the boxes
  // appeared.
  std::vector<QString> warnings_, captions_;
  TMsgBoxAnswer old_;
};

// Runs work on the picker once its modal loop has started.
void WhenShown(std::function<void(TFormFunSelect&)> work) {
  // Must be queued before the blocking call: the zero timer cannot fire until an event loop runs,
  // and by then the dialog is modal. The work has to close the dialog in the end, or
  // GetSelectFunData would not return.
  QTimer::singleShot(0, quillon_test::TestScope(), [work] {
    ASSERT_EQ(QApplication::activeModalWidget(), FormFunSelect);
    work(*FormFunSelect);
  });
}

}  // namespace

TEST_F(FormFunSelectTest, ANumberShowsItsInstructionInGreen) {
  TFormFunSelect& f = Typed(2, 0x0300, "8");
  // Compares pointers, so the number 8 and the name MOV have to lead to the very same record, not
  // to equal copies.
  EXPECT_EQ(f.FunData, FunDB.GetFunDataByName("MOV"));
  EXPECT_EQ(NameColour(f), kGreen);
  EXPECT_EQ(f.MemoDescription->toPlainText(), QString::fromUtf8("FUN8 MOV 数据传送\n将S的数值传送到D。"));
  f.EditName->setText("MOV");
  EXPECT_EQ(f.MemoDescription->toPlainText(), QString::fromUtf8("FUN8 MOV 数据传送\n将S的数值传送到D。"));

  // An unknown name must also clear the record and text left by MOV, otherwise OK could return the
  // earlier choice.
  f.EditName->setText("MOVX");
  EXPECT_EQ(f.FunData, nullptr);
  EXPECT_EQ(NameColour(f), kRed);
  EXPECT_EQ(f.MemoDescription->toPlainText(), "");
}

TEST_F(FormFunSelectTest, VersionDecidesWhatIsOffered) {
  TFormFunSelect& f = Typed(2, 0x0350, "PID");
  EXPECT_EQ(NameColour(f), kGreen);

  // RAMP2 starts at 4.60 and the picker is set to 3.50, so the name is known but not offered: grey
  // instead of red, with the reason above the usual description.
  f.EditName->setText("RAMP2");
  EXPECT_EQ(NameColour(f), kGrey);
  EXPECT_EQ(FirstLine(f), QString::fromUtf8("<<<PLC.OS版本[v4.60]以后才有提供>>>"));
  EXPECT_EQ(f.MemoDescription->toPlainText().section('\n', 1),
            QString::fromUtf8("FUN98 RAMP2 斜坡函数2\n使输出按加速与减速时间跟随目标值。"));
  f.BitBtnOk->click();
  EXPECT_EQ(warnings_,
            std::vector<QString>{QString::fromUtf8("输入应用指令名称目前设定PLC.OS版本未提供,请重新输入!")});
  EXPECT_EQ(captions_, std::vector<QString>{QString::fromUtf8("应用指令")});
  EXPECT_EQ(f.result(), 0);  // the dialog stays open

  // The upper end of a withdrawn range is exclusive: 5.08 lies within 5.00 to 5.10 and is refused,
  // while 5.10 itself is offered again.
  f.SetPLCVersion(0x0508);
  f.EditName->setText("DIV48");
  EXPECT_EQ(NameColour(f), kGrey);
  EXPECT_EQ(FirstLine(f), QString::fromUtf8("<<<PLC.OS版本[v5.00]~[v5.10]取消提供>>>>"));
  f.SetPLCVersion(0x0510);  // a new version evaluates the name again
  EXPECT_EQ(NameColour(f), kGreen);

  // The withdrawal version is exclusive too, so TP4 is already gone at exactly 4.00. The warning
  // after OK differs from the one for RAMP2, whose version has not been reached yet.
  f.SetPLCVersion(0x0400);
  f.EditName->setText("TP4");
  EXPECT_EQ(NameColour(f), kGrey);
  EXPECT_EQ(FirstLine(f), QString::fromUtf8("<<<PLC.OS版本[v4.00]以后取消提供>>>"));
  f.BitBtnOk->click();
  EXPECT_EQ(warnings_.back(), QString::fromUtf8("输入应用指令名称目前设定机型未提供,请重新输入!"));
}

TEST_F(FormFunSelectTest, ModelDecidesWhatIsOfferedUntilThePatch) {
  TFormFunSelect& f = Typed(2, 0x0300, "HSCTR");
  EXPECT_EQ(NameColour(f), kGrey);
  EXPECT_EQ(FirstLine(f), QString::fromUtf8("<<<输入应用指令名称目前设定MA机型未提供>>>"));
  f.BitBtnOk->click();
  EXPECT_EQ(warnings_,
            std::vector<QString>{QString::fromUtf8("输入应用指令名称目前设定机型未提供,请重新输入!")});

  // The patch widens the model mask in the shared table, but the picker does not look at the table
  // by itself. Setting the version afterwards makes it judge the typed name again and turn it
  // green.
  FunDB.ResetFunParaDef(0x0400);
  f.SetPLCVersion(0x0400);
  EXPECT_EQ(NameColour(f), kGreen);
}

TEST_F(FormFunSelectTest, OkRefusesAnEmptyOrUnknownName) {
  // The three names fail in different ways: nothing typed, the number of an empty record, and a
  // name that no record has. All of them give the same warning.
  for (const char* name : {"", "38", "ZZZ"}) {
    TFormFunSelect& f = Typed(19, 0x0460, name);
    f.BitBtnOk->click();
    EXPECT_EQ(warnings_.back(), QString::fromUtf8("输入应用指令名称或号码错误,请重新输入!")) << name;
    EXPECT_EQ(f.result(), 0) << name;
  }
  EXPECT_EQ(warnings_.size(), 3u);
}

TEST_F(FormFunSelectTest, CaptionByModelAndVersion) {
  struct Case {
    uint8_t model;
    uint16_t os;
    const char* want;
  };
  // The high byte is the major version. A low byte of F0 or FF is shown as x, so 0x04F0 gives
  // v4.x, but F5 is printed as it stands. 0xFFFF leaves the version out, and model 255 leaves the
  // model out.
  const Case cases[] = {
      {2, 0x0350, "应用指令(MA):PLC.OS版本[v3.50]"},
      {4, 0x04F0, "应用指令(MA):PLC.OS版本[v4.x]"},
      {3, 0xFFFF, "应用指令(MA)"},
      {19, 0x0460, "应用指令(MC):PLC.OS版本[v4.60]"},
      {20, 0x03FF, "应用指令(MC):PLC.OS版本[v3.x]"},
      {18, 0xFFFF, "应用指令(MC)"},
      {255, 0x04F5, "应用指令:PLC.OS版本[v4.f5]"},
      {255, 0xFFFF, "应用指令"},
  };
  for (const Case& c : cases) {
    TFormFunSelect& f = Typed(c.model, c.os, "");
    EXPECT_EQ(f.windowTitle(), QString::fromUtf8(c.want)) << int(c.model) << " " << c.os;
  }
  // Generations 5 and 10 are not checked and leave the caption alone.
  TFormFunSelect& f = Typed(2, 0x0300, "HSCTR");
  // The caption at this point is the one for MA and v3.00. HSCTR is grey there and turns green
  // under generation 5, because the model check is skipped.
  QString before = f.windowTitle();
  f.SetPLCVerModel(5);
  f.SetPLCVersion(0x0520);
  EXPECT_EQ(f.windowTitle(), before);
  EXPECT_EQ(NameColour(f), kGreen);
}

TEST_F(FormFunSelectTest, GroupsFillTheItemListAndAnItemFillsTheName) {
  TFormFunSelect& f = Typed(19, 0x0460, "");
  ASSERT_EQ(f.ListBoxType->count(), 26);
  EXPECT_EQ(f.ListBoxType->currentRow(), 0);
  // The first group is selected from the start, so its 31 items are listed before anything is
  // clicked. Names are padded to ten characters before the number; MOV sits in row 8 and also has
  // function number 8.
  ASSERT_EQ(f.ListBoxItem->count(), 31);
  EXPECT_EQ(f.ListBoxItem->item(8)->text(), "MOV       [8]");

  f.ListBoxItem->setCurrentRow(8);
  // Changing the row in code is not a mouse click, so the handler is called directly. It puts only
  // the name in the edit, without the padding and the number.
  f.ListBoxItemClick();
  EXPECT_EQ(f.EditName->text(), "MOV");
  EXPECT_EQ(f.FunData, FunDB.GetFunDataByName("MOV"));

  // Moving with the keyboard to row 9 has to fill in the name as well, with no click involved.
  QTest::keyClick(f.ListBoxItem, Qt::Key_Down);
  EXPECT_EQ(f.EditName->text(), "MOV/");
  // Clicking the selected item again puts its name back.
  f.EditName->setText("X");
  QTest::mouseClick(f.ListBoxItem->viewport(), Qt::LeftButton, {},
                    f.ListBoxItem->visualItemRect(f.ListBoxItem->item(9)).center());
  EXPECT_EQ(f.EditName->text(), "MOV/");

  f.ListBoxType->setCurrentRow(1);  // the timer and counter aliases
  ASSERT_EQ(f.ListBoxItem->count(), 2);
  f.ListBoxItem->setCurrentRow(0);
  // The edit receives the alias as it is filed in the group, while the lookup still resolves it to
  // the record .01S.
  f.ListBoxItemClick();
  EXPECT_EQ(f.EditName->text(), "T");
  EXPECT_EQ(f.FunData, FunDB.GetFunDataByName(".01S"));
}

TEST_F(FormFunSelectTest, TypedLettersBecomeUpperCase) {
  TFormFunSelect& f = Typed(19, 0x0460, "");
  // Sends real key events, since setText would bypass the keyboard path that a user takes.
  QTest::keyClicks(f.EditName, "mov");
  EXPECT_EQ(f.EditName->text(), "MOV");
  EXPECT_EQ(NameColour(f), kGreen);
}

TEST_F(FormFunSelectTest, HoveringAnItemHintsItsDescription) {
  TFormFunSelect& f = Typed(19, 0x0460, "");
  // The list is shown first so that the item rectangles and the viewport height used below belong
  // to a laid-out widget.
  f.show();
  f.ListBoxType->setCurrentRow(1);  // T and C
  QPoint first = f.ListBoxItem->visualItemRect(f.ListBoxItem->item(0)).center();
  QPoint second = f.ListBoxItem->visualItemRect(f.ListBoxItem->item(1)).center();
  f.ListBoxItemMouseMove(first);
  EXPECT_EQ(
      f.ListBoxItem->toolTip(),
      QString::fromUtf8(
          ".01S 0.01秒计时器\n输入为ON时以0.01秒为时基计时，达到设定值PV时计时器接点为ON。"));  // the first
                                                                                                // item hints
                                                                                                // too
  f.ListBoxItemMouseMove(second);
  EXPECT_EQ(f.ListBoxItem->toolTip(),
            QString::fromUtf8(
                "C16 16位计数器\nPLS每个脉冲加一，计数值达到设定值PV时计数器接点为ON；CLR为ON时清除。"));
  // This point near the bottom edge lies below the two rows, so it hits no item and the old hint
  // has to go.
  f.ListBoxItemMouseMove(QPoint(2, f.ListBoxItem->viewport()->height() - 2));
  EXPECT_EQ(f.ListBoxItem->toolTip(), "");
  // After another group is chosen the same row hints its new item.
  f.ListBoxItemMouseMove(first);
  f.ListBoxType->setCurrentRow(3);  // SET and RST
  f.ListBoxItemMouseMove(first);
  EXPECT_EQ(f.ListBoxItem->toolTip(),
            QString::fromUtf8("SET 置位\n输入为ON时将D点置ON，或将寄存器D的各位全部置1。"));
  f.hide();
}

TEST_F(FormFunSelectTest, PickingReturnsTheRecordAndCancelReturnsNothing) {
  WhenShown([](TFormFunSelect& f) {
    EXPECT_TRUE(f.isVisible());
    QTest::keyClicks(f.EditName, "cmp");
    // Return acts as OK, and the lower-case letters must have become CMP by then for the name to
    // be found.
    QTest::keyClick(f.EditName, Qt::Key_Return);
  });
  EXPECT_EQ(FunDB.GetSelectFunData(2, 0x0300, false, nullptr), FunDB.GetFunDataByName("CMP"));
  EXPECT_EQ(FormFunSelect->windowTitle(), QString::fromUtf8("应用指令(MA):PLC.OS版本[v3.00]"));

  // The next use opens on the name typed last; a grey name keeps the dialog open.
  WhenShown([this](TFormFunSelect& f) {
    // The picker object survives the first call, which is why its text is still there.
    EXPECT_EQ(f.EditName->text(), "CMP");
    f.EditName->setText("RAMP2");
    f.BitBtnOk->click();
    // The count of one also shows that the successful pick of CMP raised no warning.
    EXPECT_EQ(warnings_.size(), 1u);
    EXPECT_TRUE(f.isVisible());
    // Cancelling ends the modal loop; the refused OK alone would leave GetSelectFunData waiting.
    f.BitBtn2->click();
  });
  EXPECT_EQ(FunDB.GetSelectFunData(2, 0x0300, false, nullptr), nullptr);
  // Cancelling clears the stored choice too, so a later call that keeps a valid choice cannot
  // return the abandoned one.
  EXPECT_EQ(FormFunSelect->FunData, nullptr);

  // Escape cancels as the Cancel button does.
  WhenShown([](TFormFunSelect& f) {
    f.EditName->setText("MOV");
    QTest::keyClick(&f, Qt::Key_Escape);
  });
  EXPECT_EQ(FunDB.GetSelectFunData(19, 0x0460, false, nullptr), nullptr);
  EXPECT_EQ(FormFunSelect->FunData, nullptr);

  // A double click on an item picks it.
  WhenShown([](TFormFunSelect& f) {
    f.ListBoxType->setCurrentRow(7);  // comparisons
    QListWidgetItem* item = f.ListBoxItem->item(2);
    f.ListBoxItem->setCurrentItem(item);
    // A real double click begins with a single click, so the click handler runs first and fills in
    // the name that the double click then accepts.
    f.ListBoxItemClick();
    f.ListBoxItemDblClick();
  });
  EXPECT_EQ(FunDB.GetSelectFunData(19, 0x0460, false, nullptr), FunDB.GetFunDataByName("="));
}

TEST_F(FormFunSelectTest, KeepValidReturnsAValidChoiceWithoutShowing) {
  WhenShown([](TFormFunSelect& f) {
    f.EditName->setText("PID");
    f.BitBtnOk->click();
  });
  TFunData* pid = FunDB.GetSelectFunData(19, 0x0350, false, nullptr);
  ASSERT_EQ(pid, FunDB.GetFunDataByName("PID"));

  bool shown = false;
  // This probe closes any dialog that does appear, so a failure is reported instead of blocking
  // the test. It writes to a local by reference and therefore has to run before the test ends.
  QTimer::singleShot(0, quillon_test::TestScope(), [&shown] {
    if (QWidget* modal = QApplication::activeModalWidget()) {
      shown = true;
      modal->close();
    }
  });
  // 3.30 is the first version with PID, so the lower bound is inclusive and the earlier choice
  // still counts.
  EXPECT_EQ(FunDB.GetSelectFunData(2, 0x0330, true, nullptr), pid);  // whatever the model
  // No modal loop ran, so the queued probe fires only here; without this call shown would stay
  // false whatever happened.
  QCoreApplication::processEvents();
  EXPECT_FALSE(shown);

  // Too old a version for the choice: the dialog opens on the typed name.
  WhenShown([](TFormFunSelect& f) {
    EXPECT_EQ(NameColour(f), kGrey);
    f.BitBtn2->click();
  });
  EXPECT_EQ(FunDB.GetSelectFunData(19, 0x0320, true, nullptr), nullptr);
}

TEST_F(FormFunSelectTest, SizeIsKeptBetweenRuns) {
  // Uses its own pickers instead of the global one: the first must store its size by the time it
  // is destroyed, and the second must take it over when constructed.
  auto* f = new TFormFunSelect();
  f->resize(640, 480);
  delete f;
  TFormFunSelect again;
  EXPECT_EQ(again.size(), QSize(640, 480));
}
