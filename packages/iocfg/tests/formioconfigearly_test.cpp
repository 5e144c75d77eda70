// What the four dialogs of the early main units share, and the MA2, MA3 and
// MC2 dialogs by their differences, driven as the user drives them.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>

#include "support/EarlyForms.h"
#include "testing/TestScope.h"
#include "tviocfg/IOConfig.h"
#include "tvwin/BtnPanel.h"

namespace {

// Opens the four early dialogs on a prepared block, acts on their widgets and compares the
// resulting bytes. RunEntry goes through IOConfig and its modal loop, so it covers the return
// value and what reaches the caller; OpenEarly and OpenEarlyOf build a form directly, and X and
// Copy then read its working copy while it is still open. Edits go to that copy first and reach
// the caller's block on OK. An input's byte ties it to a counter as counter * 8 + role, and many
// expected values are built that way.
const QString kNotUsed = QString::fromUtf8("不使用");

// The form pointers are null while no dialog exists, which lets RunEntry check that IOConfig sets
// one for its run and clears it before returning.
bool AnyGlobal() { return FormIOConfigMA2 || FormIOConfigMA3 || FormIOConfigMC2 || FormIOConfigMC3; }

// Runs IOConfig for generation; act drives the shown dialog and closes it.
bool RunEntry(unsigned char generation, Block& block, const char* title,
              const std::function<void(EarlyIoConfigForm&)>& act) {
  bool seen = false;
  // IOConfig blocks in the dialog's modal loop, so the driver is queued first and fires once that
  // loop runs. act must close the dialog, or IOConfig won't return.
  QTimer::singleShot(0, quillon_test::TestScope(), [&] {
    auto* form = dynamic_cast<EarlyIoConfigForm*>(QApplication::activeModalWidget());
    ASSERT_NE(form, nullptr);
    seen = AnyGlobal();
    act(*form);
  });
  Block block2{};
  std::array<unsigned short, 128> regs{};
  const bool ok = IOConfig(generation, block.data(), block2.data(), regs.data(), nullptr, nullptr, title);
  EXPECT_TRUE(seen) << int(generation);
  // A pointer left behind would let a later run pass the seen check without a dialog of its own.
  EXPECT_FALSE(AnyGlobal());
  return ok;
}

// The early dialog of generation (2, 3, 18 or 19) shown on block.
std::unique_ptr<EarlyIoConfigForm> OpenEarlyOf(unsigned char generation, Block& block) {
  switch (generation) {
    case 2:
      return OpenEarly<TFormIOConfigMA2>(block);
    case 3:
      return OpenEarly<TFormIOConfigMA3>(block);
    case 18:
      return OpenEarly<TFormIOConfigMC2>(block);
    default:
      return OpenEarly<TFormIOConfigMC3>(block);
  }
}

struct Dialog {
  unsigned char generation;
  const char* caption;
  QStringList pages;
  QStringList tabs;
};
const Dialog kDialogs[] = {
    {2, "I/O组态 MA v2.x", {"计数器", "输出设定"}, {"HSC2", "HSC3"}},
    {3, "I/O组态 MA v3.x", {"计数器", "输出设定"}, {"HSC2", "HSC3"}},
    {18,
     "I/O组态 MC v2.x",
     {"计数器", "输入设定", "输出设定"},
     {"HSC0", "HSC1", "HSC2", "HSC3", "HSC4", "HSC5", "HSC6", "HSC7"}},
    {19,
     "I/O组态 MC v3.x",
     {"计数器", "输入设定", "输出设定"},
     {"HSC0", "HSC1", "HSC2", "HSC3", "HSC4", "HSC5", "HSC6", "HSC7"}},
};

TEST(EarlyFrame, EntryShowsEachDialogWithItsOwnCaption) {
  for (const Dialog& d : kDialogs) {
    // The caption must be the same with an empty and a filled title, so the title passed to
    // IOConfig may not show up in it.
    for (const char* title : {"", "Project A"}) {
      Block block = EarlyBlock();
      const Block before = block;
      QString caption;
      QStringList pages, tabs;
      const bool ok = RunEntry(d.generation, block, title, [&](EarlyIoConfigForm& form) {
        caption = form.windowTitle();
        for (int i = 0; i < form.PageControl->count(); ++i) pages << form.PageControl->tabText(i);
        for (int i = 0; i < form.TabControlHSC->count(); ++i) tabs << form.TabControlHSC->tabText(i);
        // One row per input: the MC3 dialog lists 16, the other three list 8.
        EXPECT_EQ(form.ListView->topLevelItemCount(), d.generation == 19 ? 16 : 8);
        EXPECT_FALSE(form.TvBtnPanel->HelpBtn());
        QTest::mouseClick(form.TvBtnPanel->OkButton(), Qt::LeftButton);
      });
      EXPECT_TRUE(ok);
      EXPECT_EQ(caption, QString::fromUtf8(d.caption));
      QStringList want;
      for (const QString& p : d.pages) want << p;
      EXPECT_EQ(pages, want) << d.caption;
      EXPECT_EQ(tabs, d.tabs) << d.caption;
      // OK without changes: the bytes no dialog changes stay as they were.
      for (int i = 0; i < 256; ++i) {
        // OK may rewrite these even without an edit: 164 holds polarities and counter flags, 165
        // and 166 the counter mode nibbles, 169 to 171 output and filter settings. The input
        // definitions and retentive outputs must match byte for byte.
        if (i == 164 || i == 165 || i == 166 || (i >= 169 && i <= 171)) continue;
        EXPECT_EQ(block[size_t(i)], before[size_t(i)]) << d.caption << " byte " << i;
      }
    }
  }
  Block none{};
  // A null block has to give false without opening a dialog; nothing is queued here that would
  // close one.
  EXPECT_FALSE(IOConfig(19, nullptr, none.data(), nullptr, nullptr, nullptr, ""));
  EXPECT_TRUE(QApplication::topLevelWidgets().isEmpty());
}

TEST(EarlyFrame, CancelAfterChangesLeavesTheCallerAlone) {
  for (const Dialog& d : kDialogs) {
    Block block = EarlyBlock();
    *GetXDefPoint(block.data(), 4) = 3 * 8 + 5;  // HSC3 U/D, UP on X4
    const Block before = block;
    const bool ok = RunEntry(d.generation, block, "", [&](EarlyIoConfigForm& form) {
      ClickTab(form.TabControlHSC, form.TabControlHSC->count() == 2 ? 1 : 3);
      EXPECT_EQ(X(form, 4), 3 * 8 + 5);
      Pick(form.ComboBoxHSCMode, kNotUsed);
      // Picking the unused mode frees the input at once in the working copy, 29 to 0, so there is
      // a real change for Cancel to drop.
      EXPECT_EQ(X(form, 4), 0);
      form.CheckListBoxLatch->setCurrentRow(3);
      QTest::keyClick(form.CheckListBoxLatch, Qt::Key_Space);
      QTest::mouseClick(form.TvBtnPanel->CancelButton(), Qt::LeftButton);
    });
    EXPECT_FALSE(ok) << d.caption;
    EXPECT_EQ(block, before) << d.caption;
  }
}

// The tab change picks the mode item from the kind the counter's inputs
// define; a counter the list can't show is "not used" and loses its inputs.
TEST(EarlyFrame, TabChangeSelectsTheModeOfEveryCounterKind) {
  // One counter kind stored in the block, and the mode text its tab should then show. tab and
  // counter differ for MA2 and MA3, whose tabs start at HSC2: tab 0 is counter 2, tab 1 is counter
  // 3.
  struct Case {
    unsigned char generation;
    int tab, counter;
    int kind;
    const char* mode;
  };
  // clang-format off
  const Case cases[] = {
    {2, 0, 2, ckNone, "不使用"}, {2, 0, 2, ckAB, "不使用"}, {2, 0, 2, ckUD, "U/D"}, {2, 0, 2, ckPR, "不使用"},
    {3, 1, 3, ckNone, "不使用"}, {3, 1, 3, ckAB, "A/B"},    {3, 1, 3, ckUD, "U/D"}, {3, 1, 3, ckPR, "P/R"},
    {18, 1, 1, ckNone, "不使用"}, {18, 1, 1, ckAB, "A/B"},  {18, 1, 1, ckUD, "U/D"}, {18, 1, 1, ckPR, "不使用"},
    {18, 4, 4, ckNone, "不使用"}, {18, 4, 4, ckAB, "不使用"}, {18, 4, 4, ckUD, "U/D"}, {18, 4, 4, ckPR, "不使用"},
    {19, 6, 6, ckNone, "不使用"}, {19, 6, 6, ckAB, "A/B"},  {19, 6, 6, ckUD, "U/D"}, {19, 6, 6, ckPR, "P/R"},
    // HSC2 with code 0x8F: a software counter when inputs serve it.
    {19, 2, 2, ckNone, "不使用"}, {19, 2, 2, ckAB, "A/B"},  {19, 2, 2, ckUD, "U/D"}, {19, 2, 2, ckPR, "P/R"},
  };
  // clang-format on
  const unsigned char firstRole[] = {0, 1, 5, 0x41};
  for (const Case& k : cases) {
    Block block = EarlyBlock();
    // firstRole is indexed by the kind, so it relies on the kind constants counting up in the
    // order none, A/B, U/D, P/R. HSC6 with P/R puts 6 * 8 + 0x41 = 0x71 on X4, HSC4 with U/D puts
    // 4 * 8 + 5 = 0x25 there.
    if (k.kind != ckNone) *GetXDefPoint(block.data(), 4) = (unsigned char)(k.counter * 8 + firstRole[k.kind]);
    const Block before = block;
    std::unique_ptr<EarlyIoConfigForm> form = OpenEarlyOf(k.generation, block);
    ClickTab(form->TabControlHSC, k.tab);
    const std::string what =
        std::to_string(k.generation) + " HSC" + std::to_string(k.counter) + " kind " + std::to_string(k.kind);
    EXPECT_EQ(form->CurrentCounter(), k.counter) << what;
    EXPECT_EQ(form->ComboBoxHSCMode->currentText(), QString::fromUtf8(k.mode)) << what;
    // The expected mode decides the checks below: MA2 can't show A/B, so that case expects a
    // hidden panel and a cleared X4 although the block defined one.
    const bool shown = QString::fromUtf8(k.mode) != kNotUsed;
    EXPECT_EQ(form->PanelHSCT->isVisible(), shown) << what;
    EXPECT_EQ(X(*form, 4), shown ? before[212] : 0) << what;
    if (shown) {
      EXPECT_EQ(form->ComboBoxPara[0]->currentText(), "X4") << what;
    }
    EXPECT_FALSE(form->Loading());
  }
}

// Activating the dialog again (as after a message box over it) reads the
// copy into the counter page and writes nothing.
TEST(EarlyFrame, ASecondActivationChangesNothing) {
  for (const Dialog& d : kDialogs) {
    Block block = EarlyBlock();
    std::unique_ptr<EarlyIoConfigForm> form = OpenEarlyOf(d.generation, block);
    const int last = form->TabControlHSC->count() - 1;
    ClickTab(form->TabControlHSC, last);
    Pick(form->ComboBoxHSCMode, "U/D");
    Pick(form->ComboBoxPara[0], "X6");
    Pick(form->ComboBoxPara[2], "X1");
    const Block edited = Copy(*form);
    QEvent deactivate(QEvent::WindowDeactivate), activate(QEvent::WindowActivate);
    // Sent straight to the form, since no other window really takes the focus; the deactivation
    // comes first, as it would for a message box.
    QApplication::sendEvent(form.get(), &deactivate);
    QApplication::sendEvent(form.get(), &activate);
    EXPECT_EQ(Copy(*form), edited) << d.caption;
    EXPECT_EQ(form->ComboBoxHSCMode->currentText(), "U/D") << d.caption;
    EXPECT_EQ(form->ComboBoxPara[0]->currentText(), "X6") << d.caption;
    EXPECT_EQ(form->ComboBoxPara[2]->currentText(), "X1") << d.caption;
    // X6 still carries UP for the last tab: 3 * 8 + 5 = 29 in the MA dialogs, 7 * 8 + 5 = 61 in
    // the MC dialogs.
    EXPECT_EQ(X(*form, 6), (form->CurrentCounter()) * 8 + 5) << d.caption;
  }
}

TEST(EarlyFrame, SizeAndColumnWidthsKeptPerDialog) {
  Block block = EarlyBlock();
  {
    // The inner scope destroys this form before the next one opens, so the second has to get its
    // layout from what was kept.
    auto form = OpenEarly<TFormIOConfigMC2>(block);
    form->resize(733, 470);
    form->ListView->setColumnWidth(0, 57);
  }
  auto again = OpenEarly<TFormIOConfigMC2>(block);
  EXPECT_EQ(again->size(), QSize(733, 470));
  EXPECT_EQ(again->ListView->columnWidth(0), 57);
  auto other = OpenEarly<TFormIOConfigMA2>(block);  // keyed by the form's name
  EXPECT_NE(other->size(), QSize(733, 470));
  EXPECT_EQ(other->ListView->columnWidth(0), 48);
}

TEST(Ma2, UpDownCountersOnly) {
  Block block = EarlyBlock();
  auto form = OpenEarly<TFormIOConfigMA2>(block);
  EXPECT_EQ(form->StaticText2->text(), QString::fromUtf8("软体计数器"));
  // Both counters are software ones with the same two choices. The loop ends on HSC3, which the
  // picks below then edit.
  for (int tab : {0, 1}) {
    ClickTab(form->TabControlHSC, tab);
    EXPECT_EQ(Items(form->ComboBoxHSCMode), (QStringList{"U/D", kNotUsed}));
  }
  Pick(form->ComboBoxHSCMode, "U/D");
  EXPECT_EQ(Items(form->ComboBoxPara[0]), (QStringList{"", "X0", "X1", "X2", "X3", "X4", "X5", "X6", "X7"}));
  Pick(form->ComboBoxPara[1], "X7");
  EXPECT_EQ(X(*form, 7), 3 * 8 + 6);
  EXPECT_EQ(Row(*form, 7), QString::fromUtf8("HSC3,DN"));
  const Block before = Copy(*form);
  Boxes boxes;
  Pick(form->ComboBoxPara[0], "X7");  // taken by DN
  EXPECT_EQ(boxes.texts, QStringList{kInUse});
  // A refused pick falls back to the empty item, because UP held no input before, and the copy
  // stays as it was.
  EXPECT_EQ(form->ComboBoxPara[0]->currentIndex(), 0);
  EXPECT_EQ(Copy(*form), before);
  // The empty item frees the role.
  Pick(form->ComboBoxPara[1], "");
  EXPECT_EQ(X(*form, 7), 0);
  QTest::mouseClick(form->TvBtnPanel->OkButton(), Qt::LeftButton);
  EXPECT_EQ(block[164], 0x0F);  // no counter flags written
  EXPECT_EQ(block[170], 0xE0);
}

TEST(Ma3, PolaritiesOnOk) {
  // Item indexes to pick and the two bytes they must give. Item 1 sets a bit and item 0 clears it:
  // mask 0x20, clear 0x40 and A-B 0x10 over 0x8F in byte 164, Y8-Y15 0x10 over 0xEF in byte 170.
  // Mask alone gives 0x8F + 0x20 = 0xAF.
  struct Case {
    int mask, clear, ab, y8;
    unsigned char hscFlags, outputFlags;
  };
  const Case cases[] = {{0, 0, 0, 0, 0x8F, 0xEF},
                        {1, 1, 1, 1, 0xFF, 0xFF},
                        {1, 0, 0, 0, 0xAF, 0xEF},
                        {0, 1, 0, 1, 0xCF, 0xFF},
                        {0, 0, 1, 0, 0x9F, 0xEF}};
  for (const Case& k : cases) {
    Block block = EarlyBlock();
    // With the three polarity bits set the boxes load item 1, so a case with item 0 must really
    // clear its bit. OK also has to set the low nibble and the top bit, which are zero here.
    block[164] = 0x70;  // every polarity normal, no counter flag
    block[170] = 0x10;
    auto form = OpenEarly<TFormIOConfigMA3>(block);
    EXPECT_EQ(form->GroupBoxHSCSteup->title(), QString::fromUtf8("HSC2-HSC3 之极性"));
    EXPECT_EQ(form->ComboBoxMask->currentIndex(), 1);
    EXPECT_EQ(form->ComboBoxY8_Y15->currentIndex(), 1);
    Pick(form->ComboBoxMask, form->ComboBoxMask->itemText(k.mask));
    Pick(form->ComboBoxClear, form->ComboBoxClear->itemText(k.clear));
    Pick(form->ComboBoxAB, form->ComboBoxAB->itemText(k.ab));
    ShowEarlyPage(*form, 1);
    Pick(form->ComboBoxY8_Y15, form->ComboBoxY8_Y15->itemText(k.y8));
    QTest::mouseClick(form->TvBtnPanel->OkButton(), Qt::LeftButton);
    EXPECT_EQ(block[164], k.hscFlags);
    EXPECT_EQ(block[170], k.outputFlags);
  }
}

TEST(Ma3, TwoPhaseCounterOnEvenAndOddInputs) {
  Block block = EarlyBlock();
  auto form = OpenEarly<TFormIOConfigMA3>(block);
  EXPECT_EQ(Items(form->ComboBoxHSCMode), (QStringList{"A/B", "U/D", "P/R", kNotUsed}));
  // No tab is clicked, so this edits HSC2, the first one. Phase A goes on even inputs and B takes
  // the next odd one by itself: picking X2 writes 17 there and 18 on X3.
  Pick(form->ComboBoxHSCMode, "A/B");
  EXPECT_EQ(form->LabelPara[0]->text(), QString::fromUtf8("A-相:"));
  EXPECT_EQ(Items(form->ComboBoxPara[0]), (QStringList{"", "X0", "X2", "X4", "X6"}));
  Pick(form->ComboBoxPara[0], "X2");
  EXPECT_EQ(form->ComboBoxPara[1]->currentText(), "X3");
  EXPECT_EQ(X(*form, 2), 2 * 8 + 1);
  EXPECT_EQ(X(*form, 3), 2 * 8 + 2);
  Pick(form->ComboBoxHSCMode, "P/R");
  EXPECT_EQ(X(*form, 2), 0);
  EXPECT_EQ(X(*form, 3), 0);
  EXPECT_EQ(form->LabelPara[1]->text(), QString::fromUtf8("方向(DIR):"));
}

TEST(Mc2, HardwareCountersAndRisingEdgeInterrupts) {
  Block block = EarlyBlock();
  auto form = OpenEarly<TFormIOConfigMC2>(block);
  EXPECT_EQ(form->StaticTextHSCMode->text(), QString::fromUtf8("硬件计数器"));
  EXPECT_EQ(Items(form->ComboBoxHSCMode), (QStringList{"A/B", "U/D", kNotUsed}));
  EXPECT_TRUE(form->HardwareFlag());
  Pick(form->ComboBoxHSCMode, "A/B");
  // A hardware counter is tied to its own inputs, so each list offers just one besides the empty
  // item. The box for B is disabled because it follows A.
  EXPECT_EQ(Items(form->ComboBoxPara[0]), (QStringList{"", "X0"}));
  EXPECT_EQ(Items(form->ComboBoxPara[1]), (QStringList{"", "X1"}));
  EXPECT_FALSE(form->ComboBoxPara[1]->isEnabled());
  Pick(form->ComboBoxPara[0], "X0");
  EXPECT_EQ(form->ComboBoxPara[1]->currentText(), "X1");
  EXPECT_EQ(X(*form, 0), 0x01);
  EXPECT_EQ(X(*form, 1), 0x02);
  EXPECT_EQ(GetHSCTCode(form->BlockCopy(), 0), 0x80 | 0x0F);  // no counter code written

  ClickTab(form->TabControlHSC, 2);
  EXPECT_EQ(form->StaticTextHSCMode->text(), QString::fromUtf8("软件计数器"));
  EXPECT_EQ(Items(form->ComboBoxHSCMode), (QStringList{"U/D", kNotUsed}));
  EXPECT_FALSE(form->HardwareFlag());

  ShowEarlyPage(*form, 1);
  Boxes boxes;
  QTest::mouseClick(form->CheckBoxInt[1], Qt::LeftButton);  // B of HSC0
  EXPECT_EQ(boxes.texts, QStringList{kInUse});
  EXPECT_FALSE(form->CheckBoxInt[1]->isChecked());
  EXPECT_EQ(X(*form, 1), 0x02);
  QTest::mouseClick(form->CheckBoxInt[5], Qt::LeftButton);
  // 0x80 is an interrupt on the rising edge, which is what a check stores in this dialog.
  EXPECT_EQ(X(*form, 5), 0x80);
  EXPECT_EQ(Row(*form, 5), QString::fromUtf8("INT5,正缘"));
  QTest::mouseClick(form->CheckBoxInt[5], Qt::LeftButton);
  EXPECT_EQ(X(*form, 5), 0);

  // A stored interrupt with any edge reads as checked.
  Block stored = EarlyBlock();
  *GetXDefPoint(stored.data(), 7) = 0x82;
  auto again = OpenEarly<TFormIOConfigMC2>(stored);
  EXPECT_TRUE(again->CheckBoxInt[7]->isChecked());
  // Loading must not flatten 0x82, both edges, to the 0x80 a click would store.
  EXPECT_EQ(X(*again, 7), 0x82);
}

}  // namespace
