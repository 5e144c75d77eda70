// The dialog of the MC main units of OS 3, driven as the user drives it:
// counter tabs, picks from the lists, check boxes, the OK button; message
// boxes answered by the hook.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "support/EarlyForms.h"
#include "tvwin/BtnPanel.h"

namespace {

// Opens the MC3 dialog on blocks set up byte by byte, works its widgets, and checks the working
// copy, the input list and the stored bytes. A counter's state lies in two places: a code read
// through GetHSCTCode, and the input bytes that name the counter and a role. The counter and
// interrupt tests read the copy, which follows the picks at once; the tests on OK read the
// caller's block. An input has one user at a time, so a clash shows a message and undoes the
// choice.
const QString kHwCounter = QString::fromUtf8("硬件计数器");
const QString kHwTimer = QString::fromUtf8("硬件定时器");
const QString kSwCounter = QString::fromUtf8("软件计数器");

TEST(Mc3Counters, HardwareTimerFreesTheCounter) {
  Block block = EarlyBlock();
  // Two counters share byte 165: the low nibble 4 is the mode of HSCT0, the high nibble F leaves
  // HSCT1 without one. The three inputs set next belong to HSC0, 0 * 8 plus roles 1, 2 and 3.
  block[165] = 0xF4;  // HSCT0 A/B
  *GetXDefPoint(block.data(), 0) = 0x01;
  *GetXDefPoint(block.data(), 1) = 0x02;
  *GetXDefPoint(block.data(), 2) = 0x03;
  auto form = OpenEarly<TFormIOConfigMC3>(block);
  EXPECT_EQ(form->ComboBoxHSCType->currentText(), kHwCounter);
  EXPECT_EQ(form->ComboBoxHSCMode->currentText(), "A/B");
  EXPECT_EQ(form->ComboBoxPara[0]->currentText(), "X0");
  EXPECT_TRUE(form->PanelHSCT->isVisible());

  Pick(form->ComboBoxHSCType, kHwTimer);
  // A timer has code 0, without the 0x80 that marks a counter. It uses no inputs and no mode, so
  // X0 to X2 are freed and the mode list is emptied, which leaves index -1.
  EXPECT_EQ(GetHSCTCode(form->BlockCopy(), 0), 0);
  EXPECT_EQ(form->BlockCopy()[165], 0xF0);  // HSCT1's nibble kept
  EXPECT_EQ(form->ComboBoxHSCMode->count(), 0);
  EXPECT_EQ(form->ComboBoxHSCMode->currentIndex(), -1);
  EXPECT_FALSE(form->ComboBoxHSCMode->isEnabled());
  EXPECT_FALSE(form->PanelHSCT->isVisible());
  for (int n = 0; n < 3; ++n) EXPECT_EQ(X(*form, n), 0) << n;
  EXPECT_EQ(Row(*form, 0), QString::fromUtf8("未定义"));
  EXPECT_TRUE(form->HardwareFlag());
}

TEST(Mc3Counters, HardwareUpDownCounterOnItsFixedInputs) {
  Block block = EarlyBlock();
  // The low nibble 0 gives HSCT2 mode item 0, the first U/D. Its inputs X8, X9 and X11 get 21, 22
  // and 20: UP, DN and CLR.
  block[166] = 0xF0;  // HSCT2 U/D
  *GetXDefPoint(block.data(), 8) = 2 * 8 + 5;
  *GetXDefPoint(block.data(), 9) = 2 * 8 + 6;
  *GetXDefPoint(block.data(), 11) = 2 * 8 + 4;
  auto form = OpenEarly<TFormIOConfigMC3>(block);
  ClickTab(form->TabControlHSC, 2);
  EXPECT_EQ(Items(form->ComboBoxHSCType), (QStringList{kHwCounter, kHwTimer, kSwCounter}));
  EXPECT_EQ(form->ComboBoxHSCType->currentText(), kHwCounter);
  EXPECT_EQ(form->ComboBoxHSCMode->currentText(), "U/D");
  EXPECT_EQ(form->ComboBoxHSCMode->count(), 9);
  EXPECT_EQ(form->LabelPara[0]->text(), QString::fromUtf8("上数(UP):"));
  EXPECT_EQ(form->LabelPara[1]->text(), QString::fromUtf8("下数(DN):"));
  EXPECT_EQ(form->LabelPara[3]->text(), QString::fromUtf8("清除(CLR):"));
  EXPECT_EQ(Items(form->ComboBoxPara[0]), (QStringList{"", "X8"}));
  EXPECT_EQ(form->ComboBoxPara[0]->currentText(), "X8");
  EXPECT_EQ(form->ComboBoxPara[1]->currentText(), "X9");
  EXPECT_EQ(form->ComboBoxPara[2]->currentText(), "");
  EXPECT_EQ(form->ComboBoxPara[3]->currentText(), "X11");
  EXPECT_EQ(Row(*form, 8), QString::fromUtf8("HSC2,UP"));

  // A new mode frees every input of the counter; the boxes show none.
  Pick(form->ComboBoxHSCMode, "P/R");
  for (int n : {8, 9, 11}) EXPECT_EQ(X(*form, n), 0) << n;
  // P/R is found at mode item 2, so the code is 0x80 + 2.
  EXPECT_EQ(GetHSCTCode(form->BlockCopy(), 2), 0x82);
  EXPECT_EQ(form->LabelPara[0]->text(), QString::fromUtf8("脉波(PLS):"));
  for (QComboBox* box : form->ComboBoxPara) EXPECT_EQ(box->currentIndex(), 0);
  Pick(form->ComboBoxPara[0], "X8");
  EXPECT_EQ(X(*form, 8), 2 * 8 + 0x41);
  Pick(form->ComboBoxHSCMode, QString::fromUtf8("不使用"));
  EXPECT_EQ(X(*form, 8), 0);
  EXPECT_EQ(GetHSCTCode(form->BlockCopy(), 2), 0x8F);
  EXPECT_FALSE(form->PanelHSCT->isVisible());
}

TEST(Mc3Counters, TwoPhaseSoftwareCounterAndARefusedPair) {
  Block block = EarlyBlock();
  *GetXDefPoint(block.data(), 2) = 5 * 8 + 1;  // HSC5 A on X2, B on X3
  *GetXDefPoint(block.data(), 3) = 5 * 8 + 2;
  auto form = OpenEarly<TFormIOConfigMC3>(block);
  ClickTab(form->TabControlHSC, 5);
  // HSC5 can only be a software counter, so the type list has one item and is disabled. The stored
  // roles alone, 41 on X2 and 42 on X3, give the mode.
  EXPECT_EQ(Items(form->ComboBoxHSCType), QStringList{kSwCounter});
  EXPECT_FALSE(form->ComboBoxHSCType->isEnabled());
  EXPECT_EQ(form->ComboBoxHSCMode->currentText(), "A/B");
  EXPECT_EQ(form->ComboBoxPara[0]->currentText(), "X2");
  EXPECT_EQ(form->ComboBoxPara[1]->currentText(), "X3");
  EXPECT_FALSE(form->ComboBoxPara[1]->isEnabled());
  EXPECT_EQ(Items(form->ComboBoxPara[1]).mid(0, 3), (QStringList{"", "X1", "X3"}));

  // Moving A moves the pair: X4 and X5 are written, and X2 and X3 are freed so that no input keeps
  // a role the counter gave up.
  Pick(form->ComboBoxPara[0], "X4");
  EXPECT_EQ(form->ComboBoxPara[1]->currentText(), "X5");
  EXPECT_EQ(X(*form, 4), 5 * 8 + 1);
  EXPECT_EQ(X(*form, 5), 5 * 8 + 2);
  EXPECT_EQ(X(*form, 2), 0);
  EXPECT_EQ(X(*form, 3), 0);
  EXPECT_EQ(Row(*form, 5), QString::fromUtf8("HSC5,B相"));

  // X6 free, X7 an interrupt: both boxes go back to X4 and X5.
  ShowEarlyPage(*form, 1);
  QTest::mouseClick(form->CheckBoxInt[7], Qt::LeftButton);
  EXPECT_EQ(X(*form, 7), 0x80);
  ShowEarlyPage(*form, 0);
  const Block before = Copy(*form);
  Boxes boxes;
  // The pair needs both inputs. X6 is free, but its partner X7 holds 0x80, an interrupt, so
  // nothing may be written, not even the free half.
  Pick(form->ComboBoxPara[0], "X6");
  EXPECT_EQ(boxes.texts, QStringList{kInUse});
  EXPECT_EQ(boxes.captions, QStringList{QString::fromUtf8("输入设定")});
  EXPECT_EQ(form->ComboBoxPara[0]->currentText(), "X4");
  EXPECT_EQ(form->ComboBoxPara[1]->currentText(), "X5");
  EXPECT_EQ(Copy(*form), before);
}

TEST(Mc3Counters, SoftwareCounterOnAHardwareTab) {
  Block block = EarlyBlock();
  *GetXDefPoint(block.data(), 6) = 3 * 8 + 0x41;  // HSC3 P/R, code 0x8F
  auto form = OpenEarly<TFormIOConfigMC3>(block);
  ClickTab(form->TabControlHSC, 3);
  // Code 0x8F means no hardware mode, so the role on X6, 3 * 8 + 0x41 = 89, decides: a software
  // counter with P/R.
  EXPECT_EQ(form->ComboBoxHSCType->currentText(), kSwCounter);
  EXPECT_EQ(Items(form->ComboBoxHSCMode), (QStringList{"U/D", "P/R", "A/B", QString::fromUtf8("不使用")}));
  EXPECT_EQ(form->ComboBoxHSCMode->currentText(), "P/R");
  EXPECT_FALSE(form->HardwareFlag());
  EXPECT_EQ(form->ComboBoxPara[0]->count(), 17);  // the empty item and X0-X15
  EXPECT_EQ(form->ComboBoxPara[0]->currentText(), "X6");
  // To a hardware counter: not used, its inputs freed.
  Pick(form->ComboBoxHSCType, kHwCounter);
  // The code was 0x8F already, so the hardware list opens on its unused item; X6 is freed because
  // it served the software counter.
  EXPECT_EQ(form->ComboBoxHSCMode->currentText(), QString::fromUtf8("不使用"));
  EXPECT_EQ(X(*form, 6), 0);
  EXPECT_EQ(GetHSCTCode(form->BlockCopy(), 3), 0x8F);
}

TEST(Mc3Interrupts, ResourceCheckEdgesAndUnchecking) {
  Block block = EarlyBlock();
  block[166] = 0xF0;  // HSC2 U/D with UP on X2 (not its fixed input, as stored)
  *GetXDefPoint(block.data(), 2) = 2 * 8 + 5;
  *GetXDefPoint(block.data(), 6) = 0x80;
  *GetXDefPoint(block.data(), 14) = 0x82;
  auto form = OpenEarly<TFormIOConfigMC3>(block);
  ShowEarlyPage(*form, 1);
  // Interrupt bytes are 0x80 for the rising edge, 0x81 for the falling one and 0x82 for both. X2
  // holds 2 * 8 + 5 = 21, a counter role, so INT2 loads unchecked with its edge box disabled.
  EXPECT_TRUE(form->CheckBoxInt[6]->isChecked());
  EXPECT_TRUE(form->ComboBoxInt[6]->isEnabled());
  EXPECT_EQ(form->ComboBoxInt[14]->currentText(), QString::fromUtf8("正,负缘"));
  EXPECT_FALSE(form->ComboBoxInt[2]->isEnabled());

  Boxes boxes;
  QTest::mouseClick(form->CheckBoxInt[2], Qt::LeftButton);
  EXPECT_EQ(boxes.texts, QStringList{kInUse});
  EXPECT_FALSE(form->CheckBoxInt[2]->isChecked());
  EXPECT_FALSE(form->ComboBoxInt[2]->isEnabled());
  EXPECT_EQ(X(*form, 2), 2 * 8 + 5);

  Pick(form->ComboBoxInt[6], QString::fromUtf8("负缘"));
  EXPECT_EQ(X(*form, 6), 0x81);
  EXPECT_EQ(Row(*form, 6), QString::fromUtf8("INT6,负缘"));
  QTest::mouseClick(form->CheckBoxInt[6], Qt::LeftButton);
  EXPECT_EQ(X(*form, 6), 0);
  EXPECT_FALSE(form->ComboBoxInt[6]->isEnabled());
  // An edge picked on an unchecked box defines nothing.
  form->ComboBoxInt[6]->setEnabled(true);
  Pick(form->ComboBoxInt[6], QString::fromUtf8("正,负缘"));
  EXPECT_EQ(X(*form, 6), 0);

  // The edge is picked before the check here, so the check must store the edge the box shows,
  // 0x81, and not simply 0x80.
  Pick(form->ComboBoxInt[15], QString::fromUtf8("负缘"));
  QTest::mouseClick(form->CheckBoxInt[15], Qt::LeftButton);
  EXPECT_EQ(X(*form, 15), 0x81);
  EXPECT_EQ(Row(*form, 15), QString::fromUtf8("INT15,负缘"));
  // Only the refused click on INT2 raised a message.
  EXPECT_EQ(boxes.texts.size(), 1);
}

// Picks the items of the OK row's boxes, clicks OK, and reads the caller's block.
TEST(Mc3Ok, BytesFromTheBoxes) {
  // Items to pick and the bytes OK must store. psoMode packs two bits per PSO, PSO0 lowest: 1, 2,
  // 0, 3 give 1 + 8 + 0 + 192 = 0xC9. outputFlags is 0xE0 plus one bit per sense item and 0x10 for
  // Y8-Y15: senses 0, 1, 0, 0 with y8 at 1 give 0xF2. Filter item 0 is stored as 0xFF, the others
  // as their index.
  struct Case {
    int mask, clear, ab;
    int pso[4];
    int sense[4];
    int y8, feq;
    unsigned char hscFlags, psoMode, outputFlags, filterFreq;
  };
  const Case cases[] = {
      {0, 0, 0, {0, 0, 0, 0}, {0, 0, 0, 0}, 0, 0, 0x8F, 0x00, 0xE0, 0xFF},
      {1, 1, 1, {3, 3, 3, 3}, {1, 1, 1, 1}, 1, 7, 0xFF, 0xFF, 0xFF, 7},
      {1, 0, 1, {1, 2, 0, 3}, {1, 0, 1, 0}, 0, 1, 0xBF, 0xC9, 0xE5, 1},
      {0, 1, 0, {2, 0, 1, 0}, {0, 1, 0, 0}, 1, 4, 0xCF, 0x12, 0xF2, 4},
  };
  for (const Case& k : cases) {
    Block block = EarlyBlock();
    // 3 is none of the expected filter values, so a byte left alone fails in each case.
    block[171] = 3;
    const Block before = block;
    auto form = OpenEarly<TFormIOConfigMC3>(block);
    Pick(form->ComboBoxMask, form->ComboBoxMask->itemText(k.mask));
    Pick(form->ComboBoxClear, form->ComboBoxClear->itemText(k.clear));
    Pick(form->ComboBoxAB, form->ComboBoxAB->itemText(k.ab));
    ShowEarlyPage(*form, 1);
    Pick(form->ComboBoxFeq, form->ComboBoxFeq->itemText(k.feq));
    ShowEarlyPage(*form, 2);
    for (int p = 0; p < 4; ++p) {
      Pick(form->ComboBoxPSO[size_t(p)], form->ComboBoxPSO[size_t(p)]->itemText(k.pso[p]));
      Pick(form->ComboBoxPSOP[size_t(p)], form->ComboBoxPSOP[size_t(p)]->itemText(k.sense[p]));
    }
    Pick(form->ComboBoxY8_Y15, form->ComboBoxY8_Y15->itemText(k.y8));
    QTest::mouseClick(form->TvBtnPanel->OkButton(), Qt::LeftButton);
    EXPECT_EQ(form->result(), QDialog::Accepted);
    EXPECT_EQ(block[164], k.hscFlags);
    EXPECT_EQ(block[169], k.psoMode);
    EXPECT_EQ(block[170], k.outputFlags);
    EXPECT_EQ(block[171], k.filterFreq);
    for (int i = 0; i < 256; ++i) {
      // Bytes 165 and 166 are compared too: with no counter touched, OK must leave their mode
      // nibbles alone.
      if (i == 164 || (i >= 169 && i <= 171)) continue;
      EXPECT_EQ(block[size_t(i)], before[size_t(i)]) << i;
    }
  }
}

TEST(Mc3Ok, LoadsWhatItStoresAndKeepsRetentiveOutputs) {
  Block block = EarlyBlock();
  block[164] = 0x5A;  // mask inverted, clear and A-B normal; HSCT1 and HSCT3 count
  block[165] = 0xF0;  // HSCT0 a timer
  block[169] = 0x9C;  // PSO0 P/R, PSO1 not used, PSO2 U/D, PSO3 A/B
  block[170] = 0x1A;
  block[171] = 6;
  // Output n is bit n % 8 of byte 176 + n / 8, so Y255 is bit 7 of byte 207.
  block[176] = 0x81;  // Y0, Y7
  block[207] = 0x80;  // Y255
  auto form = OpenEarly<TFormIOConfigMC3>(block);
  EXPECT_EQ(form->ComboBoxMask->currentIndex(), 0);
  EXPECT_EQ(form->ComboBoxClear->currentIndex(), 1);
  EXPECT_EQ(form->ComboBoxAB->currentIndex(), 1);
  EXPECT_EQ(form->ComboBoxPSO[1]->currentText(), QString::fromUtf8("不使用"));
  EXPECT_EQ(form->ComboBoxPSO[3]->currentText(), QString::fromUtf8("A/B输出"));
  EXPECT_EQ(form->ComboBoxFeq->currentText(), "8K");
  ASSERT_EQ(form->CheckListBoxLatch->count(), 256);
  EXPECT_EQ(form->CheckListBoxLatch->item(255)->text(), "Y255");
  EXPECT_EQ(form->CheckListBoxLatch->item(255)->checkState(), Qt::Checked);

  // Space on the selected row flips its output.
  ShowEarlyPage(*form, 2);
  // One flip each way: Y7 is set and gets cleared, Y100 is clear and gets set.
  for (int row : {7, 100}) {
    form->CheckListBoxLatch->setCurrentRow(row);
    QTest::keyClick(form->CheckListBoxLatch, Qt::Key_Space);
  }
  const Block before = block;
  QTest::mouseClick(form->TvBtnPanel->OkButton(), Qt::LeftButton);
  // OK sets bit 7 here and the top three bits of byte 170, turning 0x5A into 0xDA and 0x1A into
  // 0xFA; the loaded settings in the lower bits come back unchanged.
  EXPECT_EQ(block[164], 0xDA);
  EXPECT_EQ(block[169], 0x9C);
  EXPECT_EQ(block[170], 0xFA);
  EXPECT_EQ(block[171], 6);
  EXPECT_EQ(block[176], 0x01);
  // Y100 is bit 4 of byte 188, so the byte becomes 0x10.
  EXPECT_EQ(block[176 + 100 / 8], 1 << (100 % 8));
  EXPECT_EQ(block[207], 0x80);
  for (int i = 0; i < 256; ++i) {
    if (i == 164 || i == 170 || i == 176 || i == 176 + 100 / 8) continue;
    EXPECT_EQ(block[size_t(i)], before[size_t(i)]) << i;
  }
}

}  // namespace
