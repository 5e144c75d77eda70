// The check of the module pages' register ranges on OK, and the pages read
// back from what OK wrote, through the real forms and the entry.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include "support/LaterForms.h"
#include "testing/TestScope.h"
#include "tviocfg/IOConfig.h"
#include "tviocfg/ModuleSlots.h"
#include "tvwin/BtnPanel.h"

namespace {

// Built once and passed by address to each form the range checks open; the round trips pass a null
// pointer instead.
const SYSAdTpDefInf2 kSlots = BuildModuleSlots({});

// The eight start edits in the order temperature, load cell, SSI.
std::array<QLineEdit*, 8> StartEdits(LaterIoConfigForm& f) {
  // Fill derives the page from the position in this array, and the cases index it for the expected
  // edit, so a change of order must be made in all three places. SSI has no work range, which
  // leaves eight edits instead of nine.
  return {f.EditThTabSAddr, f.EditThRdTSAddr, f.EditThRdWSAddr, f.EditLCTabSAddr,
          f.EditLCRdTSAddr, f.EditLCRdWSAddr, f.EditSITabSAddr, f.EditSIRdTSAddr};
}

void Fill(LaterIoConfigForm& form, const std::array<const char*, 8>& texts) {
  const std::array<QLineEdit*, 8> edits = StartEdits(form);
  for (size_t i = 0; i < edits.size(); ++i) {
    // An empty text means "leave this edit alone"; it does not clear what the edit already holds.
    if (!*texts[i]) continue;
    // Positions 0 to 2 are on page 4, 3 to 5 on page 6 and the last two on page 7. The page is
    // shown before the typing starts.
    ShowPage(form, i < 3 ? 4 : i < 6 ? 6 : 7);
    TypeOver(edits[i], texts[i]);
  }
}

TEST(RangeCheck, EachFaultNamesItsEditAndPage) {
  struct Case {
    const char* what;
    // False opens the form with a null module list, so the missing-input check is also tried with
    // no modules at all.
    bool modules;
    std::array<const char*, 8> starts;  // as StartEdits orders them
    const char* text;
    const char* caption;
    // The edit that must hold the focus once the message is gone.
    int edit;  // in StartEdits
  };
  // The message box caption names the group of modules whose page holds the fault.
  const char* const kTh = "温控模块";
  const char* const kLc = "LC模块";
  const char* const kSi = "3SSI模块";
  // With modules: a TC6 (table 5, read 6, work 8 registers), a 1LC (5, 16, 9) and an SSI (4, 6).
  const Case cases[] = {
      {"temperature read missing without modules",
       false,
       {"R100", "", "R300", "", "", "", "", ""},
       "温度读值起始缓存器未输入",
       kTh,
       1},
      {"temperature read in its table",
       true,
       {"R100", "R104", "R300", "", "", "", "", ""},
       "温度读值起始缓存器输入范围重叠",
       kTh,
       1},
      {"temperature work missing",
       true,
       {"R100", "R200", "", "", "", "", "", ""},
       "温度量测起始工作缓存器未输入",
       kTh,
       2},
      {"temperature work on its reads",
       true,
       {"R100", "R200", "R205", "", "", "", "", ""},
       "温度量测起始工作缓存器输入范围重叠",
       kTh,
       2},
      {"load-cell read missing",
       true,
       {"", "", "", "R400", "", "R600", "", ""},
       "荷重元读值起始缓存器未输入",
       kLc,
       4},
      {"load-cell read in its table",
       true,
       {"", "", "", "R400", "R404", "R600", "", ""},
       "荷重元读值起始缓存器输入范围重迭",
       kLc,
       4},
      {"load-cell work missing",
       true,
       {"", "", "", "R400", "R500", "", "", ""},
       "荷重元量测起始工作缓存器未输入",
       kLc,
       5},
      {"load-cell work on its reads",
       true,
       {"", "", "", "R400", "R500", "R515", "", ""},
       "荷重元量测起始工作缓存器输入范围重迭",
       kLc,
       5},
      {"load-cell table on the temperature table",
       true,
       {"R100", "R200", "R300", "R103", "R500", "R600", "", ""},
       "荷重元规划表起始缓存器输入范围重迭",
       kLc,
       3},
      {"SSI read missing", true, {"", "", "", "", "", "", "R700", ""}, "3SSI读值起始缓存器未输入", kSi, 7},
      {"SSI read in its table",
       true,
       {"", "", "", "", "", "", "R700", "R703"},
       "3SSI读值起始缓存器输入范围重迭",
       kSi,
       7},
      {"SSI table on the load-cell work",
       true,
       {"", "", "", "R400", "R500", "R600", "R608", "R800"},
       "3SSI规划表起始缓存器输入范围重迭",
       kSi,
       6},
  };
  // The lengths given above make the last register of a range the interesting one. R104 is the
  // last of a five-register table at R100, R205 the last of six reads at R200, R515 the last of
  // sixteen at R500, R608 the last of nine work registers at R600 and R703 the last of four at
  // R700. An end computed one too short would let these cases pass.
  const IoModuleList modules = {"Vks-TC6", "Vks-1LC", "Vks-3SSI"};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    Caller c;
    auto form = Open<TFormIOConfigMA4>(c, k.modules ? &modules : nullptr, &kSlots);
    Fill(*form, k.starts);
    // Goes back to page 0 so that OK itself has to bring up the page with the fault; otherwise the
    // page check below would hold by accident.
    ShowPage(*form, 0);
    // Copied after the typing and just before the click, so the comparison covers exactly what a
    // refused OK does to the caller's buffers.
    const Caller before = c;
    Boxes boxes;
    QTest::mouseClick(form->TvBtnPanel->OkButton(), Qt::LeftButton);
    // Comparing whole lists also proves that a single box appeared: the check stops at the first
    // fault.
    EXPECT_EQ(boxes.texts, QStringList{QString::fromUtf8(k.text)});
    EXPECT_EQ(boxes.captions, QStringList{QString::fromUtf8(k.caption)});
    EXPECT_TRUE(form->isVisible());
    QLineEdit* edit = StartEdits(*form)[size_t(k.edit)];
    EXPECT_EQ(form->focusWidget(), edit);
    // The edit must sit on the page now shown, since focus on a hidden page would not help the
    // user.
    EXPECT_TRUE(form->PageControl->currentWidget()->isAncestorOf(edit));
    EXPECT_EQ(c.block, before.block);
    EXPECT_EQ(c.block2, before.block2);
    EXPECT_EQ(c.regs, before.regs);
  }
}

TEST(RangeCheck, FixingTheFieldLetsOkClose) {
  Caller c;
  const IoModuleList modules = {"Vks-TC6"};
  auto form = Open<TFormIOConfigMA4>(c, &modules, &kSlots);
  // The load-cell table at R103 falls inside the temperature table R100 to R104, although no
  // load-cell module is in the list. The first OK therefore fails on that page.
  Fill(*form, {"R100", "R200", "R300", "R103", "R500", "R600", "", ""});
  Boxes boxes;
  QTest::mouseClick(form->TvBtnPanel->OkButton(), Qt::LeftButton);
  ASSERT_EQ(boxes.texts.size(), 1);
  EXPECT_EQ(form->PageControl->currentWidget(), form->TabSheetLC);
  TypeOver(form->EditLCTabSAddr, "R105");  // just past the temperature table
  QTest::mouseClick(form->TvBtnPanel->OkButton(), Qt::LeftButton);
  // Still the one box from the first click, so the second OK raised no complaint.
  EXPECT_EQ(boxes.texts.size(), 1);
  EXPECT_FALSE(form->isVisible());
  EXPECT_EQ(form->result(), QDialog::Accepted);
  // These two registers show that the accepted OK did write to the caller's buffer.
  EXPECT_EQ(c.regs[64], 0xA557);
  EXPECT_EQ(c.regs[2], 0xA556);

  // Every table left empty: OK closes at once.
  Caller empty;
  form = Open<TFormIOConfigMA4>(empty, &modules, &kSlots);
  QTest::mouseClick(form->TvBtnPanel->OkButton(), Qt::LeftButton);
  // The box recorder is still the same one, so an unchanged count means the empty form closed
  // without a message.
  EXPECT_TRUE(boxes.texts.size() == 1);
  EXPECT_EQ(form->result(), QDialog::Accepted);
}

// What the three pages show: start edits, range labels, row labels and choices.
QStringList PageState(LaterIoConfigForm& f) {
  // Each entry is "object name=value", so a mismatch between two states names the control at
  // fault.
  QStringList state;
  // Edits and pages may be null, as a form need not have all of them; the null checks let one
  // function serve every form used here.
  for (QLineEdit* edit : StartEdits(f))
    if (edit) state << edit->objectName() + "=" + edit->text();
  for (QWidget* page : {f.TabSheetTher, f.TabSheetLC, f.TabSheetSI}) {
    if (!page) continue;
    for (const QLabel* label : page->findChildren<QLabel*>())
      if (!label->objectName().isEmpty()) state << label->objectName() + "=" + label->text();
    // The index is recorded rather than the text, so a box with no choice shows up as -1.
    for (const QComboBox* box : page->findChildren<QComboBox*>())
      state << box->objectName() + "=" + QString::number(box->currentIndex());
  }
  return state;
}

// Opens the entry, changes the pages and presses OK; opens it again on the
// written buffers and compares what the pages show.
void RoundTrip(unsigned char generation, const IoModuleList& modules,
               const std::function<void(LaterIoConfigForm&)>& change) {
  Caller c;
  QStringList first, second;
  // IOConfig blocks until its dialog closes, so the work is queued first and runs inside the
  // dialog's own event loop. The lambda may capture locals by reference because it runs before
  // IOConfig returns.
  QTimer::singleShot(0, quillon_test::TestScope(), [&] {
    auto* form = dynamic_cast<LaterIoConfigForm*>(QApplication::activeModalWidget());
    ASSERT_NE(form, nullptr);
    change(*form);
    // Taken before OK is pressed, while the form still shows the values about to be written.
    first = PageState(*form);
    QTest::mouseClick(form->TvBtnPanel->OkButton(), Qt::LeftButton);
  });
  // True reports that OK was pressed; the second opening ends with Cancel and must return false.
  ASSERT_TRUE(IOConfig(generation, c.block.data(), c.block2.data(), c.regs.data(), &modules, nullptr, ""));
  QTimer::singleShot(0, quillon_test::TestScope(), [&] {
    auto* form = dynamic_cast<LaterIoConfigForm*>(QApplication::activeModalWidget());
    ASSERT_NE(form, nullptr);
    second = PageState(*form);
    QTest::mouseClick(form->TvBtnPanel->CancelButton(), Qt::LeftButton);
  });
  EXPECT_FALSE(IOConfig(generation, c.block.data(), c.block2.data(), c.regs.data(), &modules, nullptr, ""));
  // Guards against two empty or nearly empty states comparing equal.
  EXPECT_GT(first.size(), 10);
  // The loop below indexes both lists with one counter, so it may run only if they have the same
  // length.
  ASSERT_EQ(first.size(), second.size());
  for (qsizetype i = 0; i < first.size(); ++i) EXPECT_EQ(first[i].toStdString(), second[i].toStdString());
}

TEST(RoundTrip, Ma4PagesShowWhatOkWrote) {
  const IoModuleList modules = {"Vks-6AD", "Vks-2ATC4", "Vks-RTD6", "Vks-NTC6", "Vks-1LC",
                                "Vks-2LC", "Vks-2LCH",  "Vks-3SSI", "Vks-3SSI"};
  // The starts lie far enough apart for the ranges of all nine modules, otherwise OK would stop at
  // a message and the dialog would stay open.
  RoundTrip(4, modules, [](LaterIoConfigForm& f) {
    Fill(f, {"D10", "R200", "R300", "R400", "R1000", "R600", "R700", "R2000"});
    ShowPage(f, 4);
    Pick(f.ComboBoxThType[0], "S");
    Pick(f.ComboBoxThType[1], "PT1000-JIS");
    Pick(f.ComboBoxThGrade, QString::fromUtf8("华氏(F)"));
    Pick(f.ComboBoxThAvg, QString::fromUtf8("4次平均"));
    ShowPage(f, 6);
    Pick(f.ComboBoxLCRt[0], "80Hz");
    Pick(f.ComboBoxSpCh0[0], "0~100mV(20mV/V)");
    Pick(f.ComboBoxSpCh1[1], "0~25mV(5mV/V)");
    Pick(f.ComboBoxLCRt[1], "8Hz");
    Pick(f.ComboBoxLCRt[2], "High Speed");
    Pick(f.ComboBoxLCAv[2], QString::fromUtf8("2次平均"));
    ShowPage(f, 7);
    Pick(f.ComboBoxSIBit[1], "24");
    Pick(f.ComboBoxSICd[1], "BINARY");
    Pick(f.ComboBoxSISig[0], "NO");
    // The load-cell and SSI words have no code for "none": every shown box gets a choice.
    for (QWidget* page : {f.TabSheetLC, f.TabSheetSI}) {
      // A box on a page that is not current reports isVisible() as false, so each page must be
      // brought to the front before its boxes are tested.
      f.PageControl->setCurrentWidget(page);
      // Boxes already picked above keep their choice; only those at index -1 get their second
      // entry.
      for (QComboBox* box : page->findChildren<QComboBox*>())
        if (box->isVisible() && box->currentIndex() < 0) Pick(box, box->itemText(1));
    }
  });
}

TEST(RoundTrip, Ma55TemperaturePageShowsWhatOkWrote) {
  const IoModuleList modules = {"Jq-6AD", "Jq-6RTD", "Jq-6TC"};
  RoundTrip(10, modules, [](LaterIoConfigForm& f) {
    EXPECT_EQ(f.ComboBoxThType[2], nullptr);  // two rows only
    ShowPage(f, 4);
    TypeOver(f.EditThTabSAddr, "R5000");
    TypeOver(f.EditThRdTSAddr, "R5100");
    TypeOver(f.EditThRdWSAddr, "D3000");
    // Six registers per module: the first takes R5100 to R5105, so the second row starts at R5106.
    // The label is read right after typing, so it must follow the edit without waiting for OK.
    EXPECT_EQ(f.LabelThVR[1]->text(), "R5106~R5111");
    Pick(f.ComboBoxThType[0], "PT100-JIS");
    Pick(f.ComboBoxThType[1], "E");
    Pick(f.ComboBoxThRate, QString::fromUtf8("快速"));
  });
}

}  // namespace
