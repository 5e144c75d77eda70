// The temperature, load-cell and SSI pages of the later dialogs driven
// through the real forms: typed start registers, picks, OK.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

#include "support/LaterForms.h"
#include "tviocfg/ModuleSlots.h"
#include "tvwin/BtnPanel.h"

namespace {

// Indexes handed to ShowPage; they have to match the order of the pages in the form.
constexpr int kTemperaturePage = 4;
constexpr int kLoadCellPage = 6;
constexpr int kSsiPage = 7;

// The forms get this by pointer, and at namespace scope it outlives them all.
const SYSAdTpDefInf2 kSlots = BuildModuleSlots({});

// Words in the block are stored low byte first: 0xC8 followed by 0x0A is 0x0AC8 = 2760, the
// address of R100 (2560 + 2 * 100).
unsigned short Ref(const Block& b, int at) {
  return (unsigned short)(b[size_t(at)] | b[size_t(at) + 1] << 8);
}

bool Red(const QLineEdit* edit) { return edit->palette().color(QPalette::Text) == QColor(Qt::red); }

// Nothing reaches the caller's buffers in these tests until OK is clicked. The check on the result
// matters because a refused OK would leave the old words there to be compared.
void Ok(LaterIoConfigForm& form) {
  QTest::mouseClick(form.TvBtnPanel->OkButton(), Qt::LeftButton);
  EXPECT_EQ(form.result(), QDialog::Accepted);
}

TEST(TemperaturePage, RangesRowsAndStoredWords) {
  Caller c;
  const IoModuleList modules = {"Vks-TC6", "Vks-RTD16"};
  auto form = Open<TFormIOConfigMA4>(c, &modules, &kSlots);
  ShowPage(*form, kTemperaturePage);
  EXPECT_EQ(form->EditThTabSAddr->text(), "");  // the caller's start names no register
  EXPECT_EQ(form->LabelThIR[0]->text(), "R3840");
  EXPECT_EQ(form->StaticTextTh[1]->text(), "Vks-RTD16");
  EXPECT_EQ(form->ComboBoxThType[0]->count(), 8);
  EXPECT_EQ(form->ComboBoxThType[1]->itemText(0), "PT100-DIN");
  // Two modules fill rows 0 and 1, so the row after them must be hidden.
  EXPECT_FALSE(form->ComboBoxThType[2]->isVisible());
  EXPECT_FALSE(form->LabelThIR[2]->isVisible());

  TypeOver(form->EditThTabSAddr, "r100");
  EXPECT_EQ(form->EditThTabSAddr->text(), "R100");
  EXPECT_FALSE(Red(form->EditThTabSAddr));
  // The table needs four registers plus one per module, here six. The read area needs one register
  // per channel, 6 + 16 = 22, which is why the second module's values start at R206.
  EXPECT_EQ(form->LabEditThTabSAddr->text(), "(R100~R105)");
  EXPECT_EQ(form->ComboBoxThGrade->currentIndex(), 0);  // a table gets the first items
  EXPECT_EQ(form->ComboBoxThRate->currentIndex(), 0);
  TypeOver(form->EditThRdTSAddr, "R200");
  TypeOver(form->EditThRdWSAddr, "R300");
  EXPECT_EQ(form->LabEditThRdSAddr->text(), "(R200~R221)");
  EXPECT_EQ(form->LabEditThRdWAddr->text(), "(R300~R311)");
  EXPECT_EQ(form->LabelThVR[0]->text(), "R200~R205");
  EXPECT_EQ(form->LabelThVR[1]->text(), "R206~R221");
  EXPECT_EQ(form->ThTableLen, 6);
  EXPECT_EQ(form->ThReadLen, 22);
  EXPECT_EQ(form->ThWorkLen, 12);

  Pick(form->ComboBoxThType[0], "K");
  Pick(form->ComboBoxThType[1], "PT100-DIN");
  Pick(form->ComboBoxThGrade, QString::fromUtf8("华氏(F)"));
  Pick(form->ComboBoxThAvg, QString::fromUtf8("8次平均"));
  Pick(form->ComboBoxThRate, QString::fromUtf8("快速"));
  // Taken just before OK, so the comparison below shows what storing alone changed.
  const Caller before = c;
  Ok(*form);
  EXPECT_EQ(Ref(c.block2, 254), 2760);
  // Word 3 is the module count, and words 4 and 5 are the addresses of the read and work starts:
  // R200 is 2560 + 400 = 2960 and R300 is 3160. From word 6 on there is one word per module.
  const unsigned short want[] = {1, 0x0103, 0xA556, 2, 2960, 3160, 0x0115, 0x0818};
  for (int w = 0; w < 8; ++w) EXPECT_EQ(c.regs[size_t(w)], want[w]) << w;
  // Rows without a module keep the words the caller passed in.
  for (int w = 8; w < 20; ++w) EXPECT_EQ(c.regs[size_t(w)], before.regs[size_t(w)]) << w;
}

TEST(TemperaturePage, NtcRowsAndManyModules) {
  Caller c;
  IoModuleList modules = {"Vks-NTC6", "Vks-16NTC"};
  auto form = Open<TFormIOConfigMA4>(c, &modules, &kSlots);
  ShowPage(*form, kTemperaturePage);
  for (QComboBox* sensor : {form->ComboBoxThType[0], form->ComboBoxThType[1]}) {
    EXPECT_TRUE(sensor->isVisible());
    // These modules offer no sensor choice: the boxes stay visible but are empty and disabled.
    // Their module words are stored all the same, as the values after OK show.
    EXPECT_FALSE(sensor->isEnabled());
    EXPECT_EQ(sensor->count(), 0);
  }
  TypeOver(form->EditThTabSAddr, "D10");
  TypeOver(form->EditThRdTSAddr, "D100");
  TypeOver(form->EditThRdWSAddr, "D200");
  EXPECT_EQ(form->LabelThVR[1]->text(), "D106~D121");
  Ok(*form);
  EXPECT_EQ(c.regs[6], 0x1C);
  EXPECT_EQ(c.regs[7], 0x1D);

  // Past eight modules: eight rows, the whole count stored.
  Caller many;
  const unsigned short word14 = many.regs[14];
  modules = IoModuleList(10, "Vks-TC2");
  form = Open<TFormIOConfigMA4>(many, &modules, &kSlots);
  ShowPage(*form, kTemperaturePage);
  EXPECT_EQ(form->ListViewThModul->topLevelItemCount(), 10);
  EXPECT_TRUE(form->ComboBoxThType[7]->isVisible());
  TypeOver(form->EditThTabSAddr, "R10");
  TypeOver(form->EditThRdTSAddr, "R100");
  TypeOver(form->EditThRdWSAddr, "R200");
  // Ten modules still give a table of 12 registers, because it grows only up to eight: 4 + 8.
  EXPECT_EQ(form->LabEditThTabSAddr->text(), "(R10~R21)");
  // Each of these modules has two channels, so the eighth starts at 100 + 7 * 2 = 114.
  EXPECT_EQ(form->LabelThVR[7]->text(), "R114~R115");
  Ok(*form);
  EXPECT_EQ(many.regs[3], 10);
  EXPECT_EQ(many.regs[13], 0x0F19);  // TC2 without a sensor
  // Word 13 belongs to the eighth row; the ninth module has no row, and word 14 behind it must
  // stay untouched.
  EXPECT_EQ(many.regs[14], word14);
}

TEST(TemperaturePage, StartsThatStoreNoTable) {
  // A table start in the IR area is shown red and stores no table; an
  // emptied one stores none either; both keep the module words.
  for (const char* start : {"R3900", ""}) {
    Caller c;
    c.block2[254] = 0xC8;  // R100 with its table
    c.block2[255] = 0x0A;
    // 2960 is R200 as the stored read start. It has to be gone after OK, together with the rest of
    // the first six words.
    c.regs[4] = 2960;
    const IoModuleList modules = {"Vks-TC6"};
    auto form = Open<TFormIOConfigMA4>(c, &modules, &kSlots);
    ShowPage(*form, kTemperaturePage);
    EXPECT_EQ(form->EditThTabSAddr->text(), "R100");
    EXPECT_EQ(form->EditThRdTSAddr->text(), "R200");
    TypeOver(form->EditThTabSAddr, start);
    EXPECT_TRUE(Red(form->EditThTabSAddr)) << start;  // an empty edit too: nothing red shows
    EXPECT_EQ(form->LabEditThTabSAddr->text(), "");
    const Caller before = c;
    Ok(*form);
    // 0xFFFF marks a page without a table. The six head words are then zeroed, while the module
    // words from 6 on survive.
    EXPECT_EQ(Ref(c.block2, 254), 0xFFFF) << start;
    for (int w = 0; w < 6; ++w) EXPECT_EQ(c.regs[size_t(w)], 0) << start << w;
    for (int w = 6; w < 20; ++w) EXPECT_EQ(c.regs[size_t(w)], before.regs[size_t(w)]) << start << w;
  }
}

TEST(LoadCellPage, RowsRatesAndStoredWords) {
  Caller c;
  const IoModuleList modules = {"Vks-1LC", "Vks-2LCH"};
  auto form = Open<TFormIOConfigMA4>(c, &modules, &kSlots);
  ShowPage(*form, kLoadCellPage);
  EXPECT_EQ(form->LabelLCIR[1]->text(), "R3841");
  EXPECT_EQ(form->StaticTextLC[0]->text(), "Vks-1LC");
  // A one-channel module hides the box of the second channel; the two-channel module in the next
  // row shows it.
  EXPECT_FALSE(form->ComboBoxSpCh1[0]->isVisible());
  EXPECT_TRUE(form->ComboBoxSpCh1[1]->isVisible());
  EXPECT_EQ(form->ComboBoxLCRt[0]->count(), 6);
  EXPECT_EQ(form->ComboBoxLCRt[1]->itemText(3), "High Speed");
  EXPECT_FALSE(form->LabelLCIR[2]->isVisible());

  TypeOver(form->EditLCTabSAddr, "R50");
  TypeOver(form->EditLCRdTSAddr, "R1000");
  TypeOver(form->EditLCRdWSAddr, "R60");
  EXPECT_EQ(form->LabelLCVR[0]->text(), "R1000");
  // A channel takes 16 read registers. The first module uses R1000-R1015, so the second shows its
  // two channels at R1016 and R1032, and the area ends at R1047 after 3 * 16 registers.
  EXPECT_EQ(form->LabelLCVR[1]->text(), "R1016;R1032");
  EXPECT_EQ(form->LabEditLCTabSAddr->text(), "(R50~R55)");
  EXPECT_EQ(form->LabEditLCRdSAddr->text(), "(R1000~R1047)");
  EXPECT_EQ(form->LabEditLCRdWAddr->text(), "(R60~R72)");

  Pick(form->ComboBoxSpCh0[0], "0~50mV(10mV/V)");
  Pick(form->ComboBoxLCRt[0], "80Hz");
  Pick(form->ComboBoxLCAv[0], QString::fromUtf8("2次平均"));
  Pick(form->ComboBoxSpCh0[1], "0~25mV(5mV/V)");
  Pick(form->ComboBoxSpCh1[1], "0~100mV(20mV/V)");
  Pick(form->ComboBoxLCRt[1], "30Hz");
  Pick(form->ComboBoxLCAv[1], QString::fromUtf8("8次平均"));
  Ok(*form);
  EXPECT_EQ(Ref(c.block2, 252), 2660);
  // This page's words begin at 64: after the first one come the module count, the read start R1000
  // (2560 + 2000 = 4560), the work start R60 (2680) and then a word per module.
  const unsigned short want[] = {0xA557, 2, 4560, 2680, 0x6620, 0xED24, 0};
  for (int w = 0; w < 7; ++w) EXPECT_EQ(c.regs[size_t(64 + w)], want[w]) << w;

  // Modules without a table start store no module words.
  Caller empty;
  form = Open<TFormIOConfigMA4>(empty, &modules, &kSlots);
  ShowPage(*form, kLoadCellPage);
  Pick(form->ComboBoxLCRt[0], "60Hz");
  Ok(*form);
  EXPECT_EQ(Ref(empty.block2, 252), 0xFFFF);
  // Unlike the temperature page, this one zeroes the module words too when no table start is
  // given, so the picked rate is lost.
  for (int w = 64; w < 84; ++w) EXPECT_EQ(empty.regs[size_t(w)], 0) << w;
}

TEST(LoadCellPage, NoModuleAndAStoredTwoChannelWord) {
  Caller c;
  auto form = Open<TFormIOConfigMA4>(c);
  ShowPage(*form, kLoadCellPage);
  TypeOver(form->EditLCTabSAddr, "R10");
  TypeOver(form->EditLCRdTSAddr, "R20");
  TypeOver(form->EditLCRdWSAddr, "R30");
  EXPECT_EQ(form->LabEditLCTabSAddr->text(), "(R10~R13)");
  // Without modules there is nothing to read, and the empty brackets say so, while the table and
  // the work area keep their basic lengths of four and five.
  EXPECT_EQ(form->LabEditLCRdSAddr->text(), "()");
  EXPECT_EQ(form->LabEditLCRdWAddr->text(), "(R30~R34)");

  // A two-channel word left in a row that now holds a one-channel module.
  Caller stored;
  stored.block2[252] = 0x64;  // R50
  stored.block2[253] = 0x0A;
  stored.regs[64] = 0xA557;
  // Word 68 is 64 + 4, the module word of the first row.
  stored.regs[68] = 0xED21;
  const IoModuleList modules = {"Vks-1LC"};
  form = Open<TFormIOConfigMA4>(stored, &modules, &kSlots);
  ShowPage(*form, kLoadCellPage);
  EXPECT_EQ(form->EditLCTabSAddr->text(), "R50");
  EXPECT_EQ(form->ComboBoxSpCh1[0]->currentIndex(), 3);  // hidden, yet loaded
  EXPECT_FALSE(form->ComboBoxSpCh1[0]->isVisible());
  EXPECT_EQ(form->ComboBoxLCRt[0]->currentText(), "25Hz");
}

TEST(SsiPage, RowsAndStoredWords) {
  Caller c;
  const IoModuleList modules = {"Vks-3SSI", "Vks-3SSI", "Vks-3SSI"};
  auto form = Open<TFormIOConfigMA4>(c, &modules, &kSlots);
  ShowPage(*form, kSsiPage);
  EXPECT_EQ(form->LabelSIIR[0]->text(), "R3840(6)");
  // Each module takes six IR registers, so the third starts at 3840 + 2 * 6.
  EXPECT_EQ(form->LabelSIIR[2]->text(), "R3852(6)");
  EXPECT_FALSE(form->ComboBoxSIBit[3]->isVisible());
  TypeOver(form->EditSIRdTSAddr, "R2000");
  EXPECT_EQ(form->LabelSIVR[0]->text(), "R2000~R2005");
  EXPECT_EQ(form->LabelSIVR[1]->text(), "R2006~R2011");
  EXPECT_EQ(form->LabelSIVR[2]->text(), "R2012~R2017");
  Pick(form->ComboBoxSIBit[0], "12");
  Pick(form->ComboBoxSICd[0], "BINARY");
  Pick(form->ComboBoxSISig[0], "YES");
  Ok(*form);  // no table start
  EXPECT_EQ(Ref(c.block2, 250), 0xFFFF);
  // The page's words begin at 96. Without a table start the three head words are zero, and row 0
  // stores the same 0x22 as the rows that were not touched, so its picks are not kept.
  const unsigned short noTable[] = {0, 0, 0, 0x22, 0x22, 0x22, 0};
  for (int w = 0; w < 7; ++w) EXPECT_EQ(c.regs[size_t(96 + w)], noTable[w]) << w;

  form = Open<TFormIOConfigMA4>(c, &modules, &kSlots);
  ShowPage(*form, kSsiPage);
  TypeOver(form->EditSITabSAddr, "R40");
  TypeOver(form->EditSIRdTSAddr, "R2000");
  EXPECT_EQ(form->LabEditSITabSAddr->text(), "(R40~R45)");
  EXPECT_EQ(form->LabEditSIRdSAddr->text(), "(R2000~R2017)");
  Pick(form->ComboBoxSIBit[0], "12");
  Pick(form->ComboBoxSICd[0], "BINARY");
  Pick(form->ComboBoxSISig[0], "YES");
  Ok(*form);
  EXPECT_EQ(Ref(c.block2, 250), 2640);
  // With a table start the picks do arrive: the first module word is now 0x7422. The word before
  // it is the read start, 2560 + 2 * 2000 = 6560. This page has no work start, so its module words
  // begin one place earlier than on the load-cell page.
  const unsigned short table[] = {0xA558, 3, 6560, 0x7422, 0x22, 0x22, 0};
  for (int w = 0; w < 7; ++w) EXPECT_EQ(c.regs[size_t(96 + w)], table[w]) << w;
}

}  // namespace
