// The dialogs of the later main units, driven as the user drives them:
// clicks on tabs, items, check boxes and buttons, typed text; message boxes
// answered by the hook.
#include "tviocfg/FormIOConfig4.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <memory>

#include "platform/Paths.h"
#include "support/LaterForms.h"
#include "support/TestBlocks.h"
#include "testing/TestScope.h"
#include "tviocfg/IOConfig.h"
#include "tviocfg/IoPoints.h"
#include "tvutil/MsgBoxHook.h"
#include "tvutil/Reg.h"
#include "tvwin/BtnPanel.h"

namespace {

// Reads the form's working copy, not the caller's buffer. The cast is there because GetXDefPoint
// is given a pointer to non-const bytes; nothing is written through it.
unsigned char X(const LaterIoConfigForm& form, int n) {
  return *GetXDefPoint(const_cast<unsigned char*>(form.BlockCopy()), n);
}

// Column 1 tells what an input is used for, and the first rows are numbered like the inputs.
QString Row(const LaterIoConfigForm& form, int row) { return form.ListView->topLevelItem(row)->text(1); }

TEST(Frame, WindowPagesAndCaptions) {
  Caller c;
  // Each entry owns an open form, so the four forms exist side by side over one caller.
  struct Case {
    std::unique_ptr<LaterIoConfigForm> form;
    const char* caption;
    int pages;
  };
  Case cases[] = {{Open<TFormIOConfigMA4>(c), "I/O组态 MA v4.x", 8},
                  {Open<TFormIOConfigMC4>(c), "I/O组态 MC v4.x", 8},
                  {Open<TFormIOConfigMA5>(c), "I/O组态 MA v5.x", 4},
                  {Open<TFormIOConfigMA55>(c), "I/O组态 MA v5.5x", 6}};
  const char* pages[] = {"计数器",   "中断设定", "输出设定", "输入设定",
                         "温度模块", "A/D模块",  "LC模块",   "3SSI模块"};
  for (Case& k : cases) {
    LaterIoConfigForm& f = *k.form;
    EXPECT_EQ(f.windowTitle(), QString::fromUtf8(k.caption));
    // Equal minimum and maximum fix the height, while the width can still grow from 600.
    EXPECT_EQ(f.height(), 460);
    EXPECT_EQ(f.minimumHeight(), 460);
    EXPECT_EQ(f.maximumHeight(), 460);
    EXPECT_EQ(f.minimumWidth(), 600);
    EXPECT_EQ(f.ListView->columnWidth(0), 48);
    EXPECT_EQ(f.ListView->columnWidth(1), 100);
    EXPECT_EQ(f.ListView->topLevelItemCount(), 16 + 1 + 8);
    ASSERT_EQ(f.PageControl->count(), k.pages) << k.caption;
    // The forms share one page order and differ in where it ends: MA 5.x stops after four pages,
    // MA 5.5x after the A/D page.
    for (int i = 0; i < k.pages; ++i) EXPECT_EQ(f.PageControl->tabText(i), QString::fromUtf8(pages[i]));
    // Null on the other three forms, so shared code has to check it before use.
    EXPECT_EQ(f.GroupBox16B != nullptr, std::string(k.caption) == "I/O组态 MC v4.x");
    EXPECT_FALSE(f.TvBtnPanel->HelpBtn());
    EXPECT_EQ(f.TvBtnPanel->OkButton()->text(), QString::fromUtf8("确定"));
  }
}

// Picks and checks change the form's own copies at once, while the caller's three buffers are left
// for OK. The two byte checks before the Cancel click prove that there was something to discard.
TEST(Frame, CancelAfterChangesLeavesTheCallerAlone) {
  Caller c;
  const Caller before = c;
  auto form = Open<TFormIOConfigMA4>(c);
  ClickTab(form->TabControlHSC, 1);
  Pick(form->ComboBoxHSCMode, "U/D");
  Pick(form->ComboBoxPara[0], "X4");
  Pick(form->ComboBoxAB, QString::fromUtf8("倒相"));
  ShowPage(*form, 1);
  QTest::mouseClick(form->CheckBoxInt[9], Qt::LeftButton);
  EXPECT_EQ(X(*form, 9), 0x80);
  // Counter 1 times 8 plus 5, the up signal: 13 is 0x0D.
  EXPECT_EQ(X(*form, 4), 0x0D);
  QTest::mouseClick(form->TvBtnPanel->CancelButton(), Qt::LeftButton);
  EXPECT_EQ(form->result(), QDialog::Rejected);
  EXPECT_EQ(c.block, before.block);
  EXPECT_EQ(c.block2, before.block2);
  EXPECT_EQ(c.regs, before.regs);
}

// OK isn't a plain copy back. Some bytes and words are normalised on the way, and the expected
// values below spell out which.
TEST(Frame, OkWithoutChangesWritesBackTheCopies) {
  Caller c;
  c.block[170] = 0x05;
  c.block[165] = 0x8F;  // HSC0 not used: its code is rewritten as 0x8F at activation
  const Caller before = c;
  auto form = Open<TFormIOConfigMA4>(c);
  QTest::mouseClick(form->TvBtnPanel->OkButton(), Qt::LeftButton);
  EXPECT_EQ(form->result(), QDialog::Accepted);
  for (int i = 0; i < 256; ++i) {
    if (i == 170) continue;
    EXPECT_EQ(c.block[size_t(i)], before.block[size_t(i)]) << i;
  }
  // The high half is filled with ones and the low half kept, so 0x05 becomes 0xF5.
  EXPECT_EQ(c.block[170], 0xF5);
  EXPECT_EQ(c.block2, NoTableStarts(before.block2));
  // The analog format word reads as the 14-bit format unless it holds the 12-bit one.
  Regs want = NoModuleTables(before.regs);
  want[56] = 0x5614;
  EXPECT_EQ(c.regs, want);
}

TEST(Frame, LaterMa5AndMa55WriteOnlyTheFirst64Words) {
  for (int which = 0; which < 2; ++which) {
    Caller c;
    // The cast gives both branches one type, as the two derived pointer types don't convert to
    // each other.
    std::unique_ptr<LaterIoConfigForm> form =
        which == 0 ? std::unique_ptr<LaterIoConfigForm>(Open<TFormIOConfigMA5>(c))
                   : Open<TFormIOConfigMA55>(c);
    Regs changed = c.regs;
    for (auto& w : changed) w = 0xABCD;
    // The form took its own copy when it opened, so OK has to overwrite 0xABCD in words 0 to 63
    // and leave it from word 64 on.
    c.regs = changed;  // the caller's words change under the dialog
    QTest::mouseClick(form->TvBtnPanel->OkButton(), Qt::LeftButton);
    Regs want = Caller().regs;
    if (which == 1) {
      // Applies to the 5.5x form, which has module pages; the 5.x form ends before them and writes
      // its words back unchanged.
      want = NoModuleTables(want, false);
      want[56] = 0x5612;  // the 5.5x units read 12 bits only
    }
    for (int i = 0; i < 128; ++i) EXPECT_EQ(c.regs[size_t(i)], i < 64 ? want[size_t(i)] : 0xABCD) << i;
  }
}

// An empty title keeps the form's own caption and another text replaces it. The call returns true
// after OK and false after Cancel.
TEST(Frame, EntryShowsTheFormWithTheTitleAndFreesIt) {
  Caller c;
  struct Case {
    unsigned char generation;
    const char* title;
    const char* want;
    bool ok;
  };
  const Case cases[] = {{4, "", "I/O组态 MA v4.x", true},
                        {20, "Project A", "Project A", false},
                        {5, "", "I/O组态 MA v5.x", true},
                        {10, "", "I/O组态 MA v5.5x", false}};
  for (const Case& k : cases) {
    QString seen;
    bool global = false;
    // Queued before the call because IOConfig blocks until the dialog closes; the timer then fires
    // inside its event loop.
    QTimer::singleShot(0, quillon_test::TestScope(), [&] {
      auto* form = dynamic_cast<LaterIoConfigForm*>(QApplication::activeModalWidget());
      ASSERT_NE(form, nullptr);
      seen = form->windowTitle();
      // One of the four global pointers has to name the running form. After the return all four
      // must be null, or later code would find a form that is gone.
      global = form == FormIOConfigMA4 || form == FormIOConfigMC4 || form == FormIOConfigMA5 ||
               form == FormIOConfigMA55;
      QTest::mouseClick(k.ok ? form->TvBtnPanel->OkButton() : form->TvBtnPanel->CancelButton(),
                        Qt::LeftButton);
    });
    EXPECT_EQ(
        IOConfig(k.generation, c.block.data(), c.block2.data(), c.regs.data(), nullptr, nullptr, k.title),
        k.ok);
    EXPECT_EQ(seen, QString::fromUtf8(k.want));
    EXPECT_TRUE(global);
    EXPECT_FALSE(FormIOConfigMA4 || FormIOConfigMC4 || FormIOConfigMA5 || FormIOConfigMA55);
  }
}

TEST(Frame, SizeAndColumnWidthsKeptBetweenRuns) {
  Caller c;
  {
    // The inner block destroys this form, so its width and column width have to be kept somewhere
    // by the time the second form opens.
    auto form = Open<TFormIOConfigMC4>(c);
    form->resize(777, 460);
    form->ListView->setColumnWidth(0, 61);
  }
  auto form = Open<TFormIOConfigMC4>(c);
  EXPECT_EQ(form->width(), 777);
  EXPECT_EQ(form->height(), 460);
  EXPECT_EQ(form->ListView->columnWidth(0), 61);
}

// X2 and X3 hold 5 * 8 + 5 = 45 and 5 * 8 + 6 = 46, the up and down signals of counter 5, and the
// mode and both signal boxes have to show that.
TEST(CounterPage, SoftwareCounterWithUpAndDownInputs) {
  Caller c;
  *GetXDefPoint(c.block.data(), 2) = 5 * 8 + 5;
  *GetXDefPoint(c.block.data(), 3) = 5 * 8 + 6;
  auto form = Open<TFormIOConfigMA4>(c);
  ClickTab(form->TabControlHSC, 5);
  EXPECT_EQ(form->ComboBoxHSCType->currentText(), QString::fromUtf8("软件计数器"));
  EXPECT_FALSE(form->ComboBoxHSCType->isEnabled());
  EXPECT_EQ(form->ComboBoxHSCMode->currentText(), "U/D");
  EXPECT_EQ(form->LabelPara[0]->text(), QString::fromUtf8("上数(UP):"));
  EXPECT_EQ(form->LabelPara[1]->text(), QString::fromUtf8("下数(DN):"));
  EXPECT_EQ(form->ComboBoxPara[0]->currentText(), "X2");
  EXPECT_EQ(form->ComboBoxPara[1]->currentText(), "X3");
  EXPECT_TRUE(form->PanelHSCT->isVisible());
  EXPECT_FALSE(form->GroupBoxHSCSteup->isVisible());
  EXPECT_EQ(X(*form, 2), 0x2D);  // loading frees nothing of a counter in use
}

// Activating the tab of an unused counter changes data: the mask byte 1 * 8 + 3 = 11 left on X5
// becomes 0xFF, which the list shows as undefined.
TEST(CounterPage, HardwareCounterNotUsedFreesItsInputs) {
  Caller c;
  *GetXDefPoint(c.block.data(), 5) = 1 * 8 + 3;  // HSC1 MSK left over
  auto form = Open<TFormIOConfigMA4>(c);
  ClickTab(form->TabControlHSC, 1);
  EXPECT_EQ(form->ComboBoxHSCType->currentText(), QString::fromUtf8("硬件计数器"));
  EXPECT_EQ(form->ComboBoxHSCMode->currentText(), QString::fromUtf8("不使用"));
  EXPECT_FALSE(form->PanelHSCT->isVisible());
  EXPECT_EQ(X(*form, 5), 0xFF);
  EXPECT_EQ(Row(*form, 5), QString::fromUtf8("未定义"));
}

// Changing to a timer undoes the counter: bit 0 of byte 164 and the low half of byte 165 are
// cleared, and X0 and X1, signals 1 and 2 of counter 0, are freed.
TEST(CounterPage, CounterToTimer) {
  Caller c;
  c.block[165] = 0x84;  // HSCT0 A/B
  *GetXDefPoint(c.block.data(), 0) = 0x01;
  *GetXDefPoint(c.block.data(), 1) = 0x02;
  auto form = Open<TFormIOConfigMA4>(c);
  EXPECT_EQ(form->ComboBoxHSCMode->currentText(), "A/B");
  EXPECT_EQ(form->ComboBoxPara[0]->currentText(), "X0");
  Pick(form->ComboBoxHSCType, QString::fromUtf8("硬件定时器"));
  EXPECT_EQ(form->BlockCopy()[164] & 1, 0);
  EXPECT_EQ(form->BlockCopy()[165] & 0x0F, 0);
  EXPECT_FALSE(form->ComboBoxHSCMode->isEnabled());
  for (QComboBox* box : {form->ComboBoxAB, form->ComboBoxMask, form->ComboBoxClear})
    EXPECT_FALSE(box->isEnabled());
  EXPECT_EQ(X(*form, 0), 0xFF);
  EXPECT_EQ(X(*form, 1), 0xFF);
}

TEST(CounterPage, TwoPhasePairAndRefusedInputs) {
  Caller c;
  *GetXDefPoint(c.block.data(), 9) = 0x80;   // X9 an interrupt
  *GetXDefPoint(c.block.data(), 12) = 0x83;  // X12 taken too
  auto form = Open<TFormIOConfigMA4>(c);
  ClickTab(form->TabControlHSC, 6);
  Pick(form->ComboBoxHSCMode, "A/B");
  // In A/B mode the B input is the one after A, so its box is locked: picking X6 writes 6 * 8 + 1
  // = 49 there and 50 to X7.
  EXPECT_FALSE(form->ComboBoxPara[1]->isEnabled());
  Pick(form->ComboBoxPara[0], "X6");
  EXPECT_EQ(form->ComboBoxPara[1]->currentText(), "X7");
  EXPECT_EQ(X(*form, 6), 6 * 8 + 1);
  EXPECT_EQ(X(*form, 7), 6 * 8 + 2);
  EXPECT_EQ(Row(*form, 6), QString::fromUtf8("HSC6,A相"));

  // Declared before the first refused pick, so that its message is collected.
  Boxes boxes;
  // Both inputs of a pair have to be free. X9 holds 0x80, so X8 is refused too, the boxes go back
  // to X6 and X7, and no byte is written for X8.
  Pick(form->ComboBoxPara[0], "X8");  // X9, its B input, is taken
  EXPECT_EQ(boxes.texts, QStringList{kInUse});
  EXPECT_EQ(form->ComboBoxPara[0]->currentText(), "X6");
  EXPECT_EQ(form->ComboBoxPara[1]->currentText(), "X7");
  EXPECT_EQ(X(*form, 8), 0xFF);

  Pick(form->ComboBoxPara[2], "X10");
  EXPECT_EQ(X(*form, 10), 6 * 8 + 3);
  Pick(form->ComboBoxPara[2], "X12");  // the mask on an interrupt input
  // The count covers both refusals. The old mask input X10 keeps its byte 51, so a refused pick
  // must not free the previous input first.
  EXPECT_EQ(boxes.texts.size(), 2);
  EXPECT_EQ(form->ComboBoxPara[2]->currentText(), "X10");
  EXPECT_EQ(X(*form, 12), 0x83);
  EXPECT_EQ(X(*form, 10), 6 * 8 + 3);
}

// Byte 32 + n holds the polarities of counter n. The same pick gives 0xF1 on the MA 5.x form and
// 0xF9 on MA 4.x and MA 5.5x, a difference in bit 3.
TEST(CounterPage, PolarityBytesByForm) {
  Caller c;
  struct Case {
    std::unique_ptr<LaterIoConfigForm> form;
    unsigned char want;
  };
  Case cases[] = {{Open<TFormIOConfigMA5>(c), 0xF1},
                  {Open<TFormIOConfigMA4>(c), 0xF9},
                  {Open<TFormIOConfigMA55>(c), 0xF9}};
  for (Case& k : cases) {
    ClickTab(k.form->TabControlHSC, 2);
    Pick(k.form->ComboBoxAB, QString::fromUtf8("正相"));
    EXPECT_EQ(k.form->BlockCopy()[32 + 2], k.want) << k.form->windowTitle().toStdString();
  }
  auto mc4 = Open<TFormIOConfigMC4>(c);
  ClickTab(mc4->TabControlHSC, 3);
  Pick(mc4->ComboBox16B, QString::fromUtf8("32-Bit 硬件计数器"));
  // Bit 3 is the 32-bit choice on this form and bit 2 the clear polarity, so the next pick adds 4
  // to 0xF8.
  EXPECT_EQ(mc4->BlockCopy()[32 + 3], 0xF8);
  Pick(mc4->ComboBoxClear, QString::fromUtf8("正相"));
  EXPECT_EQ(mc4->BlockCopy()[32 + 3], 0xFC);

  // Switching tabs shows the stored bits and writes none.
  c.block[33] = 0x03;
  // Opened after the byte was changed, because a form works on the copy it takes when it opens.
  auto ma4 = Open<TFormIOConfigMA4>(c);
  ClickTab(ma4->TabControlHSC, 1);
  ClickTab(ma4->TabControlHSC, 0);
  ClickTab(ma4->TabControlHSC, 1);
  // 0x03 has mask bit 1 set and clear bit 2 clear, hence items 1 and 0.
  EXPECT_EQ(ma4->ComboBoxMask->currentIndex(), 1);
  EXPECT_EQ(ma4->ComboBoxClear->currentIndex(), 0);
  // A write would show here, since the picks above leave ones in the high half, as in 0xF9.
  EXPECT_EQ(ma4->BlockCopy()[33], 0x03);
}

// An interrupt input holds 0x80 plus the index of its edge, so 0x81 shows as edge item 1. The edge
// box follows the check box: enabled when it is checked, disabled when it isn't.
TEST(InterruptPage, CheckUncheckAndEdges) {
  Caller c;
  *GetXDefPoint(c.block.data(), 3) = 5 * 8 + 4;  // X3 the CLR input of HSC5
  *GetXDefPoint(c.block.data(), 5) = 0x81;
  auto form = Open<TFormIOConfigMA4>(c);
  ShowPage(*form, 1);
  EXPECT_TRUE(form->CheckBoxInt[5]->isChecked());
  EXPECT_EQ(form->ComboBoxInt[5]->currentIndex(), 1);
  EXPECT_FALSE(form->ComboBoxInt[4]->isEnabled());

  Boxes boxes;
  // X3 already belongs to counter 5 as 5 * 8 + 4 = 0x2C. The check is refused and taken back, and
  // the byte stays.
  QTest::mouseClick(form->CheckBoxInt[3], Qt::LeftButton);
  EXPECT_EQ(boxes.texts, QStringList{kInUse});
  EXPECT_FALSE(form->CheckBoxInt[3]->isChecked());
  EXPECT_EQ(X(*form, 3), 0x2C);

  Pick(form->ComboBoxInt[5], QString::fromUtf8("正,负缘"));
  EXPECT_EQ(X(*form, 5), 0x82);
  EXPECT_EQ(Row(*form, 5), QString::fromUtf8("INT5,正,负缘"));
  // Unchecking gives the input back as 0xFF and not as 0x80, which would still be an interrupt
  // with edge 0.
  QTest::mouseClick(form->CheckBoxInt[5], Qt::LeftButton);
  EXPECT_EQ(X(*form, 5), 0xFF);
  EXPECT_FALSE(form->ComboBoxInt[5]->isEnabled());
  EXPECT_EQ(Row(*form, 5), QString::fromUtf8("未定义"));

  // A new interrupt starts with edge 0. X7 was free, so the message count stays at 1.
  QTest::mouseClick(form->CheckBoxInt[7], Qt::LeftButton);
  EXPECT_EQ(X(*form, 7), 0x80);
  EXPECT_TRUE(form->ComboBoxInt[7]->isEnabled());
  EXPECT_EQ(boxes.texts.size(), 1);
}

TEST(EditableBoxes, TypedTextCountsAsNoItem) {
  Caller c;
  auto form = Open<TFormIOConfigMA5>(c);
  ClickTab(form->TabControlHSC, 2);
  // Typing is possible in some boxes of this form and not in others, so handlers of the editable
  // ones must cope with an index of -1.
  EXPECT_TRUE(form->ComboBoxMask->isEditable());
  EXPECT_FALSE(form->ComboBoxAB->isEditable());
  // Typing into the mask polarity box: index -1, so bit 1 = (-1 AND 1) = 1.
  form->ComboBoxMask->lineEdit()->clear();
  QTest::keyClicks(form->ComboBoxMask->lineEdit(), "ab");
  EXPECT_EQ(LaterIoConfigForm::ItemIndex(form->ComboBoxMask), -1);
  EXPECT_EQ(form->BlockCopy()[32 + 2] & 0x02, 0x02);
  Pick(form->ComboBoxMask, QString::fromUtf8("倒相"));
  EXPECT_EQ(LaterIoConfigForm::ItemIndex(form->ComboBoxMask), 0);
  EXPECT_EQ(form->BlockCopy()[32 + 2] & 0x02, 0);

  // Typed text in a signal box names no input: the box goes back to the
  // counter's mask input and no byte changes.
  Pick(form->ComboBoxHSCMode, "U/D");
  Pick(form->ComboBoxPara[2], "X10");
  // The whole block is kept, so a byte changed at some other input would show as well as one at
  // X10.
  const Block before = [&] {
    Block b;
    std::copy_n(form->BlockCopy(), 256, b.begin());
    return b;
  }();
  Boxes boxes;
  QTest::keyClicks(form->ComboBoxPara[2]->lineEdit(), "1");
  // No message either: text that names no input isn't treated as an input in use.
  EXPECT_TRUE(boxes.texts.isEmpty());
  EXPECT_TRUE(std::equal(before.begin(), before.end(), form->BlockCopy()));
  EXPECT_EQ(form->ComboBoxPara[2]->currentText(), "X10");

  // A typed edge on a checked interrupt: 0x80 OR -1 leaves the input undefined.
  ShowPage(*form, 1);
  QTest::mouseClick(form->CheckBoxInt[4], Qt::LeftButton);
  EXPECT_EQ(X(*form, 4), 0x80);
  ASSERT_TRUE(form->ComboBoxInt[4]->isEditable());
  QTest::keyClicks(form->ComboBoxInt[4]->lineEdit(), "x");
  EXPECT_EQ(X(*form, 4), 0xFF);
  // The edge boxes aren't all alike: input 4 takes typed text and input 1 doesn't.
  EXPECT_FALSE(form->ComboBoxInt[1]->isEditable());
}

}  // namespace
