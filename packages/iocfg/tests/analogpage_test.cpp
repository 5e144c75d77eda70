// The module list and the analog page of the later dialogs, driven through
// the real forms: row clicks, format switches, picks and typing.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QTreeWidget>

#include "ModuleSort.h"
#include "support/LaterForms.h"
#include "testing/TestScope.h"
#include "tviocfg/IOConfig.h"
#include "tviocfg/ModuleSlots.h"
#include "tvwin/BtnPanel.h"

namespace {

constexpr int kAnalogPage = 5;

// Passed to the forms by address, so it has to outlive them; at file scope it does.
const SYSAdTpDefInf2 kSlots = BuildModuleSlots({});

// The caller's buffers with known analog words: no 14-bit channel, averages 3.
Caller AnalogCaller() {
  // The words hold 64 channels: 4 words of 16 flags, then 32 words of two averages each with the
  // even channel in the low byte. Channel 3 is bit 3 of word 20 and the high byte of word 25.
  Caller c;
  for (int w = 20; w < 24; ++w) c.regs[size_t(w)] = 0;
  for (int w = 24; w < 56; ++w) c.regs[size_t(w)] = 0x0303;
  // The 14-bit format; the tests below expect 0x5612 for the 12-bit one.
  c.regs[56] = 0x5614;
  return c;
}

// A failed assertion leaves this helper but not the calling test. The click goes to the viewport
// because visualItemRect is in viewport coordinates.
void ClickRow(QTreeWidget* view, int row) {
  QTreeWidgetItem* item = view->topLevelItem(row);
  ASSERT_NE(item, nullptr) << row;
  const QRect r = view->visualItemRect(item);
  QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, r.center());
}

// Counts the channels by their labels and checks that bit box and average edit agree. Qt reports a
// widget visible only when its parents are, so the analog page has to be in front. LabelADIR isn't
// counted, because it can be visible while empty.
int ShownChannels(const LaterIoConfigForm& form) {
  int shown = 0;
  for (int i = 0; i < 6; ++i) {
    const bool visible = form.LabelADCh[size_t(i)]->isVisible();
    EXPECT_EQ(form.ComboBoxADBit[size_t(i)]->isVisible(), visible) << i;
    EXPECT_EQ(form.EditADAvg[size_t(i)]->isVisible(), visible) << i;
    shown += visible;
  }
  return shown;
}

// Registers are handed out in list order from R3840. The unknown Xyz-9 takes a position but no
// register, 6AD takes six words and TC6 one, so the load cell module starts at 3840 + 6 + 1 =
// R3847.
TEST(ModuleList, RowsOfTheModulePages) {
  Caller c = AnalogCaller();
  const IoModuleList modules = {"Xyz-9", "Vks-6AD", "Vks-TC6", "Vks-2LC"};
  auto form = Open<TFormIOConfigMA4>(c, &modules, &kSlots);
  ShowPage(*form, kAnalogPage);
  ASSERT_EQ(form->ListViewADModul->topLevelItemCount(), 1);
  QTreeWidgetItem* row = form->ListViewADModul->topLevelItem(0);
  // The number is the position in the whole module list, counted from 1, so the unknown first
  // module moves this one to 2.
  EXPECT_EQ(row->text(0), "2");
  EXPECT_EQ(row->text(1), "Vks-6AD");
  EXPECT_EQ(row->text(2), "R3840");
  EXPECT_EQ(form->ListViewADModul->headerItem()->text(2), QString::fromUtf8("起始缓存器"));
  ASSERT_EQ(form->ListViewThModul->topLevelItemCount(), 1);
  EXPECT_EQ(form->ListViewThModul->topLevelItem(0)->text(2), "R3846");
  // The list inside has its row although the group itself stays hidden.
  EXPECT_FALSE(form->GroupBox14->isVisible());
  EXPECT_EQ(form->LcCount, 1);
  EXPECT_TRUE(form->LcTwoChannel[0]);
  EXPECT_FALSE(form->LcHighSpeed[0]);
  ASSERT_EQ(form->Modules().loadCells.size(), 1u);
  EXPECT_EQ(form->Modules().loadCells[0].pageRegister, "R3847");
  EXPECT_EQ(ShownChannels(*form), 0);
}

TEST(AnalogPage, ChoosingAModuleShowsItsChannels) {
  Caller c = AnalogCaller();
  c.regs[20] = 0x0004;  // channel 2 read with 14 bits
  const IoModuleList modules = {"Vks-6AD", "Vks-2ATC4"};
  auto form = Open<TFormIOConfigMA4>(c, &modules, &kSlots);
  ShowPage(*form, kAnalogPage);
  EXPECT_TRUE(form->RadioButtonAD14B->isChecked());
  ClickRow(form->ListViewADModul, 0);
  EXPECT_EQ(ShownChannels(*form), 6);
  EXPECT_EQ(form->LabelADIR[0]->text(), "R3840");
  EXPECT_EQ(form->LabelADIR[5]->text(), "R3845");
  EXPECT_EQ(form->ComboBoxADBit[2]->currentText(), "14-bit");
  EXPECT_EQ(form->ComboBoxADBit[1]->currentText(), "12-bit");
  EXPECT_TRUE(form->ComboBoxADBit[1]->isEnabled());
  EXPECT_EQ(form->EditADAvg[4]->text(), "3");

  // 6AD used R3840 to R3845, so this module starts at R3846. The panel drops from six channels to
  // two, and the register labels past the second are emptied.
  ClickRow(form->ListViewADModul, 1);
  EXPECT_EQ(form->ListViewADModul->topLevelItem(1)->text(2), "R3846");
  EXPECT_EQ(ShownChannels(*form), 2);
  EXPECT_EQ(form->LabelADIR[1]->text(), "R3847");
  EXPECT_EQ(form->LabelADIR[2]->text(), "");
  EXPECT_TRUE(form->LabelADIR[2]->isVisible());  // shown empty

  QTest::mouseClick(form->TvBtnPanel->OkButton(), Qt::LeftButton);
  Regs want = NoModuleTables(AnalogCaller().regs);
  // The expected words come from a fresh caller, whose word 20 is 0, so the flag has to be put in
  // again.
  want[20] = 0x0004;
  EXPECT_EQ(c.regs, want);  // looking stores nothing
}

TEST(AnalogPage, BitSelectorsSetOneBitAndTheFormatKeepsThem) {
  Caller c = AnalogCaller();
  const IoModuleList modules = {"Vks-4PT", "Vks-6AD"};
  auto form = Open<TFormIOConfigMA4>(c, &modules, &kSlots);
  ShowPage(*form, kAnalogPage);
  ClickRow(form->ListViewADModul, 1);  // channels 4-9
  // Box 1 of a module that starts at channel 4 is channel 5: bit 5 of word 20, or 0x0020.
  Pick(form->ComboBoxADBit[1], "14-bit");
  EXPECT_EQ(form->RegsCopy()[20], 0x0020);
  // Setting and clearing channel 4 takes the word from 0x0020 to 0x0030 and back, so the
  // neighbour's bit has to survive both.
  Pick(form->ComboBoxADBit[0], "14-bit");
  Pick(form->ComboBoxADBit[0], "12-bit");
  EXPECT_EQ(form->RegsCopy()[20], 0x0020);

  // The format changes word 56 and what the boxes show, not the flags in word 20. That is why
  // channel 5 reads 14-bit again once the format is switched back.
  QTest::mouseClick(form->RadioButtonAD12B, Qt::LeftButton);
  EXPECT_EQ(form->RegsCopy()[56], 0x5612);
  EXPECT_EQ(ShownChannels(*form), 0);  // the panel is reset
  ClickRow(form->ListViewADModul, 1);
  EXPECT_EQ(ShownChannels(*form), 6);
  for (int i = 0; i < 6; ++i) {
    EXPECT_FALSE(form->ComboBoxADBit[size_t(i)]->isEnabled()) << i;
    EXPECT_EQ(form->ComboBoxADBit[size_t(i)]->currentText(), "12-bit") << i;
  }
  EXPECT_EQ(form->RegsCopy()[20], 0x0020);
  QTest::mouseClick(form->RadioButtonAD14B, Qt::LeftButton);
  EXPECT_EQ(form->RegsCopy()[56], 0x5614);
  EXPECT_EQ(ShownChannels(*form), 0);
  ClickRow(form->ListViewADModul, 1);
  EXPECT_EQ(form->ComboBoxADBit[1]->currentText(), "14-bit");

  QTest::mouseClick(form->TvBtnPanel->OkButton(), Qt::LeftButton);
  EXPECT_EQ(c.regs[20], 0x0020);
  EXPECT_EQ(c.regs[56], 0x5614);
}

TEST(AnalogPage, AverageCounts) {
  Caller c = AnalogCaller();
  const IoModuleList modules = {"Vks-6AD"};
  auto form = Open<TFormIOConfigMA4>(c, &modules, &kSlots);
  ShowPage(*form, kAnalogPage);
  ClickRow(form->ListViewADModul, 0);
  QLineEdit* ch3 = form->EditADAvg[3];  // high byte of D4011
  // Channel 3 is the odd one of word 24 + 3 / 2 = 25. 16 is 0x10 in the high byte, and channel 2
  // keeps its 3 in the low one.
  TypeOver(ch3, "16");
  EXPECT_EQ(form->RegsCopy()[25], 0x1003);
  for (const char* refused : {"0", "17", "x"}) {
    // The 9 comes first so that the 1 expected afterwards can't be left over from the previous
    // round. 0 and 17 lie just outside the range 1 to 16.
    TypeOver(ch3, "9");
    TypeOver(ch3, refused);
    EXPECT_EQ(ch3->text(), "1") << refused;
    EXPECT_EQ(form->RegsCopy()[25], 0x0103) << refused;
  }
  TypeOver(ch3, "5");
  TypeOver(ch3, "");
  EXPECT_EQ(form->RegsCopy()[25], 0x0503);  // an empty edit stores nothing
  QTest::mouseClick(form->TvBtnPanel->OkButton(), Qt::LeftButton);
  EXPECT_EQ(c.regs[25], 0x0503);
  EXPECT_EQ(c.regs[24], 0x0303);
}

TEST(AnalogPage, ModulesPastTheIrArea) {
  Caller c = AnalogCaller();
  c.regs[23] = 0x8000;  // channel 63 with 14 bits
  // 62 words before the last module: its first two channels have a place, the
  // other four have none; a module after it has no register at all.
  IoModuleList modules(15, "Vks-4PT");
  modules.push_back("Vks-TC2");
  modules.push_back("Vks-TC2");
  modules.push_back("Vks-6AD");
  modules.push_back("Vks-6AD");
  auto form = Open<TFormIOConfigMA4>(c, &modules, &kSlots);
  ShowPage(*form, kAnalogPage);
  // The two TC2 modules aren't analog, so 15 + 2 rows remain.
  ASSERT_EQ(form->ListViewADModul->topLevelItemCount(), 17);
  // 15 modules of four words and two of one word make 62, and 3840 + 62 = 3902. The area ends at
  // R3903, so the next module gets an empty register text.
  EXPECT_EQ(form->ListViewADModul->topLevelItem(15)->text(2), "R3902");
  EXPECT_EQ(form->ListViewADModul->topLevelItem(16)->text(2), "");
  ClickRow(form->ListViewADModul, 16);
  EXPECT_EQ(ShownChannels(*form), 0);
  ClickRow(form->ListViewADModul, 15);
  EXPECT_EQ(ShownChannels(*form), 2);
  EXPECT_EQ(form->LabelADIR[1]->text(), "R3903");
  EXPECT_EQ(form->ComboBoxADBit[1]->currentText(), "14-bit");
  // These are channels 63 and 62: bit 15 of word 23 is cleared and bit 14 set, which gives 0x4000.
  Pick(form->ComboBoxADBit[1], "12-bit");
  Pick(form->ComboBoxADBit[0], "14-bit");
  // Channel 63 is the high byte of word 24 + 63 / 2 = 55, hence 0x0803.
  TypeOver(form->EditADAvg[1], "8");
  QTest::mouseClick(form->TvBtnPanel->OkButton(), Qt::LeftButton);
  const Regs before = NoModuleTables(AnalogCaller().regs);
  EXPECT_EQ(c.regs[23], 0x4000);
  EXPECT_EQ(c.regs[55], 0x0803);
  // The four channels without a place must not spill into later words such as the format word 56,
  // so the other words are all compared.
  for (int w = 0; w < 128; ++w) {
    if (w == 23 || w == 55) continue;
    EXPECT_EQ(c.regs[size_t(w)], before[size_t(w)]) << w;
  }
}

TEST(AnalogPage, Ma55ReadsTwelveBitsOnly) {
  Caller c = AnalogCaller();
  // All the flags are set on purpose: the boxes must still show 12-bit, and OK must leave the word
  // as it was.
  c.regs[20] = 0xFFFF;
  const IoModuleList modules = {"Vks-6AD", "Jq-6TC", "Jq-6AD"};
  auto form = Open<TFormIOConfigMA55>(c, &modules, &kSlots);
  ShowPage(*form, kAnalogPage);
  EXPECT_TRUE(form->RadioButtonAD12B->isChecked());
  EXPECT_FALSE(form->RadioButtonAD14B->isEnabled());
  // Vks-6AD gets no row on this form and takes no register: Jq-6TC has R3840, and Jq-6AD, third in
  // the list, has R3841.
  ASSERT_EQ(form->ListViewADModul->topLevelItemCount(), 1);
  EXPECT_EQ(form->ListViewADModul->topLevelItem(0)->text(0), "3");
  EXPECT_EQ(form->ListViewADModul->topLevelItem(0)->text(2), "R3841");
  EXPECT_EQ(form->ListViewThModul->topLevelItemCount(), 1);
  ClickRow(form->ListViewADModul, 0);
  EXPECT_EQ(ShownChannels(*form), 6);
  for (int i = 0; i < 6; ++i) {
    EXPECT_FALSE(form->ComboBoxADBit[size_t(i)]->isEnabled()) << i;
    EXPECT_EQ(form->ComboBoxADBit[size_t(i)]->currentText(), "12-bit") << i;
  }
  TypeOver(form->EditADAvg[0], "4");
  QTest::mouseClick(form->TvBtnPanel->OkButton(), Qt::LeftButton);
  // The caller came in with 0x5614; OK replaces it with the 12-bit format.
  EXPECT_EQ(c.regs[56], 0x5612);
  EXPECT_EQ(c.regs[20], 0xFFFF);
  EXPECT_EQ(c.regs[24], 0x0403);  // channel 1 of the IR area: high byte of D4010
  EXPECT_EQ(c.regs[25], 0x0303);
}

// Once renamed, the module no longer answers to its old name, so the first entry takes neither a
// row nor a register and AD-Six starts at channel 0.
TEST(AnalogPage, ThroughTheEntryWithARenamedModule) {
  Caller c = AnalogCaller();
  const IoModuleNames renames = {{"Vks-6AD", "AD-Six"}};
  const IoModuleList modules = {"Vks-6AD", "AD-Six"};  // the list names the module as shown
  QStringList rows;
  // IOConfig doesn't return before the dialog closes, so the clicks are queued first and run
  // inside its event loop.
  QTimer::singleShot(0, quillon_test::TestScope(), [&] {
    auto* form = dynamic_cast<LaterIoConfigForm*>(QApplication::activeModalWidget());
    ASSERT_NE(form, nullptr);
    ShowPage(*form, kAnalogPage);
    for (int i = 0; i < form->ListViewADModul->topLevelItemCount(); ++i)
      rows << form->ListViewADModul->topLevelItem(i)->text(0) + " " +
                  form->ListViewADModul->topLevelItem(i)->text(1);
    ClickRow(form->ListViewADModul, 0);
    TypeOver(form->EditADAvg[0], "12");
    QTest::mouseClick(form->TvBtnPanel->OkButton(), Qt::LeftButton);
  });
  EXPECT_TRUE(IOConfig(4, c.block.data(), c.block2.data(), c.regs.data(), &modules, &renames, ""));
  EXPECT_EQ(rows, QStringList{"2 AD-Six"});
  // 12 is 0x0C, in the low byte for channel 0.
  EXPECT_EQ(c.regs[24], 0x030C);
}

// On this form a stored 0x5612 is a choice and not a limit: the 14-bit button stays enabled,
// unlike on the MA 5.5 form. No modules are passed, so the list stays empty.
TEST(AnalogPage, AStoredTwelveBitFormatIsShown) {
  Caller c = AnalogCaller();
  c.regs[56] = 0x5612;
  auto form = Open<TFormIOConfigMA4>(c);
  EXPECT_TRUE(form->RadioButtonAD12B->isChecked());
  EXPECT_TRUE(form->RadioButtonAD14B->isEnabled());
  EXPECT_EQ(form->ListViewADModul->topLevelItemCount(), 0);
}

}  // namespace
