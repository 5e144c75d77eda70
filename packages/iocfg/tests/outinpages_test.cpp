// The output and input pages of the later dialogs, driven as a user drives
// them: picks from the drop-down lists, typing, clicks and OK.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <algorithm>

#include "support/LaterForms.h"
#include "tvwin/BtnPanel.h"

namespace {

constexpr int kOutputPage = 2;
constexpr int kInputPage = 3;

QString Row(const LaterIoConfigForm& form, int row) { return form.ListView->topLevelItem(row)->text(1); }

// Edits go to the form's BlockCopy; the caller's block is compared only after this click on OK.
void PressOk(LaterIoConfigForm& form) { QTest::mouseClick(form.TvBtnPanel->OkButton(), Qt::LeftButton); }

// Replaces the text of an edit as one typed or pasted change.
void Paste(QLineEdit* edit, const QString& text) {
  edit->setFocus();
  // Selecting everything first makes the paste replace the old text instead of adding to it.
  QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
  QApplication::clipboard()->setText(text);
  QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
}

TEST(OutputPage, PulseOutputsLoadStoreAndShowInTheList) {
  Caller c;
  c.block[36] = 0;
  c.block[37] = 1;
  c.block[38] = 3;
  c.block[39] = 4;
  auto form = Open<TFormIOConfigMA4>(c);
  ShowPage(*form, kOutputPage);
  // Item index and stored code part after 1, because code 2 has no item: codes 0, 1, 3 and 4 show
  // as items 0 to 3.
  for (int k = 0; k < 4; ++k) EXPECT_EQ(form->ComboBoxPSO[size_t(k)]->currentIndex(), k) << k;
  EXPECT_EQ(form->ComboBoxPSO[2]->itemText(2), "Y4=A;Y5=B");

  Pick(form->ComboBoxPSO[2], "Y4=PLS");
  EXPECT_EQ(form->BlockCopy()[38], 4);
  // Output Yn is list row 17 + n. The single pulse on Y4 releases Y5, whose row goes back to
  // undefined at once, before OK.
  EXPECT_EQ(Row(*form, 17 + 5), QString::fromUtf8("未定义"));
  Pick(form->ComboBoxPSO[2], "Y4=A;Y5=B");
  EXPECT_EQ(form->BlockCopy()[38], 3);
  EXPECT_EQ(Row(*form, 17 + 4), "PSO2,A");
  EXPECT_EQ(Row(*form, 17 + 5), "PSO2,B");
  Pick(form->ComboBoxPSO[0], QString::fromUtf8("不使用"));
  EXPECT_EQ(form->BlockCopy()[36], 255);
  EXPECT_EQ(Row(*form, 17), QString::fromUtf8("未定义"));
  Pick(form->ComboBoxPSO[1], "Y2=PLS;Y3=DIR");
  EXPECT_EQ(form->BlockCopy()[37], 0);

  PressOk(*form);
  EXPECT_EQ(c.block[36], 255);
  EXPECT_EQ(c.block[37], 0);
  EXPECT_EQ(c.block[38], 3);
  EXPECT_EQ(c.block[39], 4);
}

TEST(OutputPage, CodesWithoutAnItemShowNoSelection) {
  Caller c;
  // Codes 2 and 6 match no item and give -1, while 5 and 255 both show as the "not used" item 4.
  // The bytes must come back unchanged on OK, so loading must not run the code that stores a pick.
  const unsigned char codes[4] = {2, 6, 5, 255};
  for (int k = 0; k < 4; ++k) c.block[size_t(36 + k)] = codes[k];
  auto form = Open<TFormIOConfigMA4>(c);
  EXPECT_EQ(form->ComboBoxPSO[0]->currentIndex(), -1);
  EXPECT_EQ(form->ComboBoxPSO[1]->currentIndex(), -1);
  EXPECT_EQ(form->ComboBoxPSO[2]->currentIndex(), 4);
  EXPECT_EQ(form->ComboBoxPSO[3]->currentIndex(), 4);
  PressOk(*form);
  for (int k = 0; k < 4; ++k) EXPECT_EQ(c.block[size_t(36 + k)], codes[k]) << k;  // loading stores nothing
}

TEST(OutputPage, OkWritesPolarityAndRetentiveOutputs) {
  Caller c;
  c.block[170] = 0x0A;  // PSO1 and PSO3 normal
  std::fill_n(c.block.begin() + 176, 32, 0);
  c.block[176] = 0x01;  // Y0 retentive
  c.block[207] = 0x80;  // Y255 retentive
  auto form = Open<TFormIOConfigMA4>(c);
  ShowPage(*form, kOutputPage);
  EXPECT_EQ(form->ComboBoxPSOP[1]->currentText(), QString::fromUtf8("正相"));
  EXPECT_EQ(form->ComboBoxPSOP[0]->currentText(), QString::fromUtf8("倒相"));
  // Each polarity is one bit, set for normal. From 0x0A, setting bit 0 and clearing bit 3 leaves
  // 0x03; OK writes the upper four bits as ones, which gives 0xF3.
  Pick(form->ComboBoxPSOP[0], QString::fromUtf8("正相"));
  Pick(form->ComboBoxPSOP[3], QString::fromUtf8("倒相"));
  QListWidget* latch = form->CheckListBoxLatch;
  ASSERT_EQ(latch->count(), 256);
  EXPECT_EQ(latch->item(255)->checkState(), Qt::Checked);
  // Space toggles the current row's check mark. Output Yn is bit n % 8 of byte 176 + n / 8, so Y9
  // is bit 1 of byte 177 and Y255 is bit 7 of byte 207.
  for (int row : {0, 9}) {  // Y0 off, Y9 on
    latch->setFocus();
    latch->setCurrentRow(row);
    QTest::keyClick(latch, Qt::Key_Space);
  }
  EXPECT_EQ(form->BlockCopy()[176], 0x01);  // read on OK only
  PressOk(*form);
  EXPECT_EQ(c.block[170], 0xF3);
  EXPECT_EQ(c.block[176], 0x00);
  EXPECT_EQ(c.block[177], 0x02);
  EXPECT_EQ(c.block[207], 0x80);
}

TEST(OutputPage, Ma5HasNoRetentiveListAndTakesTypedPairs) {
  Caller c;
  c.block[176] = 0x5A;
  c.block[170] = 0x00;
  c.block[38] = 0;
  auto form = Open<TFormIOConfigMA5>(c);
  ShowPage(*form, kOutputPage);
  // This form has no such list, so both pointers are null and OK must leave byte 176 as the caller
  // had it.
  EXPECT_EQ(form->CheckListBoxLatch, nullptr);
  EXPECT_EQ(form->GroupBoxOutLatch, nullptr);
  EXPECT_FALSE(form->ComboBoxPSO[1]->isEditable());
  ASSERT_TRUE(form->ComboBoxPSO[2]->isEditable());
  QTest::keyClicks(form->ComboBoxPSO[2]->lineEdit(), "q");
  EXPECT_EQ(form->BlockCopy()[38], 255);  // typed text: no item, not used
  QTest::keyClicks(form->ComboBoxPSOP[3]->lineEdit(), "z");
  PressOk(*form);
  // The three untouched boxes stay inverted from the loaded 0x00, so only bit 3 is set beneath the
  // upper ones.
  EXPECT_EQ(c.block[170], 0xF8);  // a typed polarity box counts as item -1
  EXPECT_EQ(c.block[176], 0x5A);
}

TEST(InputPage, ForcedRunInput) {
  {
    Caller c;
    c.block[169] = 36;
    auto form = Open<TFormIOConfigMA4>(c);
    // X0 to X35 and the "not used" item make 37. The loaded 36 is past the last input and
    // therefore shows as "not used", but picking that item stores 255.
    EXPECT_EQ(form->ComboBoxXPointRun->count(), 37);
    EXPECT_EQ(form->ComboBoxXPointRun->currentText(), QString::fromUtf8("不使用"));
    ShowPage(*form, kInputPage);
    Pick(form->ComboBoxXPointRun, "X35");
    EXPECT_EQ(form->BlockCopy()[169], 35);
    Pick(form->ComboBoxXPointRun, QString::fromUtf8("不使用"));
    EXPECT_EQ(form->BlockCopy()[169], 255);
  }
  // An out-of-range 30 shows as "not used" in the 25-item list, yet OK returns 30 unless the user
  // changed the selection. The detour over X3 makes the second pick a real change.
  for (bool change : {false, true}) {
    Caller c;
    c.block[169] = 30;
    auto form = Open<TFormIOConfigMA5>(c);
    EXPECT_EQ(form->ComboBoxXPointRun->count(), 25);
    EXPECT_EQ(form->ComboBoxXPointRun->currentText(), QString::fromUtf8("不使用"));
    ShowPage(*form, kInputPage);
    if (change) {
      Pick(form->ComboBoxXPointRun, "X3");
      Pick(form->ComboBoxXPointRun, QString::fromUtf8("不使用"));
    }
    PressOk(*form);
    EXPECT_EQ(c.block[169], change ? 255 : 30) << change;
  }
}

TEST(InputPage, FilterTimes) {
  Caller c;
  // The low four bits hold the time minus one and bit 7 selects mS, so 0x84 is 5 mS. The edit
  // shows times below 10 with a leading blank.
  c.block[245] = 0x84;
  c.block[247] = 0xB4;
  c.block[248] = 0xA2;
  auto form = Open<TFormIOConfigMA4>(c);
  ShowPage(*form, kInputPage);
  EXPECT_EQ(form->EditInFtm[1]->text(), " 5");
  EXPECT_EQ(form->ComboBoxInFtb[1]->currentText(), "mS");
  EXPECT_TRUE(form->RadioButtonInFtm[1]->isChecked());
  EXPECT_FALSE(form->ComboBoxInFfq[1]->isEnabled());
  EXPECT_EQ(form->EditInFtm[4]->text(), " 3");

  TypeOver(form->EditInFtm[1], "12");
  EXPECT_EQ(form->BlockCopy()[245], 0x8B);
  TypeOver(form->EditInFtm[3], "12");
  EXPECT_EQ(form->BlockCopy()[247], 0xBB);  // bits 4-6 kept
  for (const char* refused : {"0", "16", "x"}) {
    // Pasting delivers "16" as one change; typed key by key it would pass through the valid time
    // "1" and store that. A refused text empties the edit and leaves the byte alone.
    Paste(form->EditInFtm[1], refused);
    EXPECT_EQ(form->EditInFtm[1]->text(), "") << refused;
    EXPECT_EQ(form->BlockCopy()[245], 0x8B) << refused;
  }
  TypeOver(form->EditInFtm[1], " 7");  // the shown form with its leading blank
  EXPECT_EQ(form->BlockCopy()[245], 0x86);
  TypeOver(form->EditInFtm[1], "");
  EXPECT_EQ(form->BlockCopy()[245], 0x86);  // an empty time stores nothing
  Pick(form->ComboBoxInFtb[3], "x0.1mS");
  // The x0.1mS unit clears bit 7 only: 0xBB becomes 0x3B.
  EXPECT_EQ(form->BlockCopy()[247], 0x3B);

  TypeOver(form->EditInFtm[4], "10");
  // Groups 4 and 5 have no unit bit to keep, so storing a time clears bit 7: 0xA2 with time 10
  // becomes 0x20 + 9.
  EXPECT_EQ(form->BlockCopy()[248], 0x29);  // bit 7 clear, bits 4-6 kept
  TypeOver(form->EditInFtm[5], "15");
  EXPECT_EQ(form->BlockCopy()[249], 0x7E);
  PressOk(*form);
  EXPECT_EQ(c.block[245], 0x86);
  EXPECT_EQ(c.block[248], 0x29);
}

TEST(InputPage, FrequencyFilters) {
  struct Case {
    bool ma5;
    int frequencies;
  };
  for (const Case k : {Case{false, 8}, Case{true, 6}}) {
    Caller c;
    // A low nibble of 15 marks frequency mode, which is why times end at 15, stored as 14.
    c.block[244] = 0x8F;  // X0-X3 by frequency
    c.block[246] = 0x82;  // X8-X11 by time 3 in ms
    std::unique_ptr<LaterIoConfigForm> form;
    if (k.ma5)
      form = Open<TFormIOConfigMA5>(c);
    else
      form = Open<TFormIOConfigMA4>(c);
    ShowPage(*form, kInputPage);
    EXPECT_EQ(form->ComboBoxInFfq[0]->count(), k.frequencies);
    EXPECT_TRUE(form->RadioButtonInFfq[0]->isChecked());
    EXPECT_EQ(form->EditInFtm[0]->text(), "");
    EXPECT_TRUE(form->ComboBoxInFfq[0]->isEnabled());
    EXPECT_FALSE(form->EditInFtm[0]->isEnabled());

    Pick(form->ComboBoxInFfq[0], "230K");
    // The frequency choice is common to the four groups, so one pick shows in all four boxes. Its
    // code goes into bits 4-6: 0x8F with code 3 becomes 0xBF, the same in both forms although
    // their lists differ in length.
    for (int g = 0; g < 4; ++g) EXPECT_EQ(form->ComboBoxInFfq[size_t(g)]->currentText(), "230K") << g;
    EXPECT_EQ(form->BlockCopy()[244], 0xBF) << k.ma5;

    QTest::mouseClick(form->RadioButtonInFfq[2], Qt::LeftButton);
    EXPECT_EQ(form->BlockCopy()[246], 0x8F);  // frequency mode, unit bit kept
    EXPECT_EQ(form->EditInFtm[2]->text(), "");
    EXPECT_TRUE(form->ComboBoxInFfq[2]->isEnabled());
    EXPECT_FALSE(form->ComboBoxInFtb[2]->isEnabled());
    QTest::mouseClick(form->RadioButtonInFtm[2], Qt::LeftButton);
    // Going to frequency mode emptied the time edit, so the byte stays in frequency mode until a
    // time is typed.
    EXPECT_EQ(form->BlockCopy()[246], 0x8F);  // no time yet: nothing stored
    TypeOver(form->EditInFtm[2], "4");
    EXPECT_EQ(form->BlockCopy()[246], 0x83);
  }
}

TEST(InputPage, TypedFrequencyTouchesOnlyBits4To6) {
  Caller c;
  c.block[244] = 0x8F;
  auto form = Open<TFormIOConfigMA4>(c);
  ShowPage(*form, kInputPage);
  QTest::keyClicks(form->ComboBoxInFfq[0]->lineEdit(), "9");
  // The mask leaves out bits 4-6, so the test fixes no frequency code for typed text, only that
  // mode and unit bits survive.
  EXPECT_EQ(form->BlockCopy()[244] & 0x8F, 0x8F);
  EXPECT_TRUE(form->ComboBoxInFfq[0]->currentText().endsWith("9"));  // the typing stays
  EXPECT_EQ(form->ComboBoxInFfq[1]->currentIndex(), -1);
}

TEST(InputPage, CaptureInputs) {
  Caller c;
  auto form = Open<TFormIOConfigMA5>(c);
  ShowPage(*form, kInputPage);
  EXPECT_EQ(form->CheckBoxInFX.size(), 24u);
  // Indexes outside the form's own boxes give a null pointer, so callers must check before using
  // the result.
  EXPECT_EQ(form->GetBoxInFXCheckBox(24), nullptr);
  EXPECT_EQ(form->GetBoxInFXCheckBox(-1), nullptr);
  EXPECT_FALSE(form->GetBoxInFXCheckBox(0)->isChecked());  // bits set: plain inputs

  QTest::mouseClick(form->CheckBoxInFXA, Qt::LeftButton);
  // The pointer goes into the form's live copy, so the checks after later clicks see the new
  // bytes. A clear bit means capture, the reverse of a checked box.
  const unsigned char* xfilt = form->BlockCopy() + 238;
  EXPECT_EQ(xfilt[0], 0);
  EXPECT_EQ(xfilt[1], 0);
  EXPECT_EQ(xfilt[2], 0);
  EXPECT_EQ(xfilt[3], 0xFF);  // X24-X39 are not shown here
  EXPECT_EQ(xfilt[4], 0xFF);
  // Each box that changes unchecks this one, so it stays checked only when a click finds nothing
  // left to change.
  EXPECT_FALSE(form->CheckBoxInFXA->isChecked());  // the command changed boxes
  QTest::mouseClick(form->CheckBoxInFXA, Qt::LeftButton);
  EXPECT_TRUE(form->CheckBoxInFXA->isChecked());  // every box already was checked

  QTest::mouseClick(form->GetBoxInFXCheckBox(9), Qt::LeftButton);
  // Unchecking box 9 sets its bit again: byte 9 / 8 = 1, bit 1.
  EXPECT_EQ(xfilt[1], 0x02);
  EXPECT_FALSE(form->CheckBoxInFXA->isChecked());
  EXPECT_FALSE(form->CheckBoxInFXC->isChecked());

  QTest::mouseClick(form->CheckBoxInFXC, Qt::LeftButton);
  EXPECT_EQ(xfilt[0], 0xFF);
  EXPECT_EQ(xfilt[2], 0xFF);
  for (int n = 0; n < 24; ++n) EXPECT_FALSE(form->GetBoxInFXCheckBox(n)->isChecked()) << n;
  QTest::mouseClick(form->GetBoxInFXCheckBox(23), Qt::LeftButton);
  PressOk(*form);
  EXPECT_EQ(c.block[238], 0xFF);
  // Checking X23 after everything was released clears bit 7 of the third byte, leaving 0x7F.
  EXPECT_EQ(c.block[240], 0x7F);
}

TEST(InputPage, CaptureBoxesLoadFromTheBlockInMa4) {
  Caller c;
  c.block[238 + 4] = 0xF7;  // X35 capture
  c.block[238] = 0xFE;      // X0 capture
  auto form = Open<TFormIOConfigMA4>(c);
  ASSERT_EQ(form->CheckBoxInFX.size(), 36u);
  EXPECT_TRUE(form->GetBoxInFXCheckBox(0)->isChecked());
  EXPECT_TRUE(form->GetBoxInFXCheckBox(35)->isChecked());
  EXPECT_FALSE(form->GetBoxInFXCheckBox(34)->isChecked());
  EXPECT_FALSE(form->CheckBoxInFXA->isChecked());
  ShowPage(*form, kInputPage);
  QTest::mouseClick(form->CheckBoxInFXA, Qt::LeftButton);
  // X32 to X35 are the low four bits of the fifth byte and get cleared; bits 4-7 have no box here
  // and stay set.
  EXPECT_EQ(form->BlockCopy()[242], 0xF0);
}

}  // namespace
