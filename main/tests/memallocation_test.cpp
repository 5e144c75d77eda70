// The memory configuration dialog offscreen: counts typed with QTest and set
// through the setters as the main window sets them, the range labels and
// colours they give, the defaults button and OK's warnings (answered by the
// message-box hook).
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <memory>

#include "hardware/FontColour.h"
#include "hardware/TFormMemAllocation.h"
#include "model/TTvPLC.h"
#include "platform/QtGbk.h"
#include "platform/StringTable.h"
#include "tvutil/MsgBoxHook.h"

namespace {

// A controller link that is up, of a CPU type the test sets.
class ConnectedLink : public DetachedLink {
 public:
  bool Connected() const override { return true; }
  uint16_t CPUType() const override { return cpuType; }
  // Can be changed while the link is installed; the dialog picks up the new type at the next count
  // that is set.
  uint16_t cpuType = 0x520;
};

// Shows a fresh dialog for each test and answers its message boxes with OK, recording each as
// "title: text". The hook is global, so the previous one is kept and put back.
class MemAllocationTest : public testing::Test {
 protected:
  void SetUp() override {
    previous_ = SetMsgBoxAnswer([this](QMessageBox& box) {
      boxes << box.windowTitle() + ": " + box.text();
      return QMessageBox::Ok;
    });
    form = std::make_unique<TFormMemAllocation>();
    form->show();
    form->activateWindow();
    // Focus checks need this: QApplication::focusWidget gives nothing useful until the window is
    // active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
  }
  void TearDown() override {
    // The form goes first, while the hook is still in place. The hook captures this fixture, so it
    // must be replaced before the fixture is gone.
    form.reset();
    SetMsgBoxAnswer(previous_);
  }

  // Finds the widget by object name. An unknown name gives null, which Range would dereference, so
  // the names in the tests must match the form's.
  QLineEdit* Edit(const char* name) const { return form->findChild<QLineEdit*>(name); }
  QString Range(const char* name) const { return form->findChild<QLabel*>(name)->text(); }
  // Replaces an edit's text by typing, as a user does.
  void Type(QLineEdit* edit, const QString& text) {
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, text);
  }
  // Builds a string in the form the hook records, for comparing with boxes.
  static QString Box(const char* caption, const char* text) {
    return QString::fromUtf8(caption) + ": " + QString::fromUtf8(text);
  }

  std::unique_ptr<TFormMemAllocation> form;
  QStringList boxes;

 private:
  TMsgBoxAnswer previous_;
};

// Shows how each range follows from its count. The coil ranges are counted back from their end:
// 600 of 1400 gives M800 to M1399, 500 of 1000 gives S500 to S999. The others count up from a
// fixed start, except that the timer groups follow one another: 50, then 150, and the remaining
// 256 - 200 = 56 go to the third.
TEST_F(MemAllocationTest, DefaultsButtonFillsEveryCountAndItsRange) {
  EXPECT_EQ(Range("LabelInCoilCntR"), "?") << "until first set";
  EXPECT_EQ(form->EditTimer1Cnt->text(), "0");
  // Not enabled because this count is derived: it is what the other two timer counts leave over.
  EXPECT_FALSE(form->EditTimer1Cnt->isEnabled());
  EXPECT_EQ(form->EditInCoilCnt->toolTip(), "[ 0 .. 1400 ]");
  QTest::mouseClick(form->BitBtnDefault, Qt::LeftButton);
  const int counts[] = {form->GetInCoilCnt(),  form->GetStepCoilCnt(), form->GetTimer_01Cnt(),
                        form->GetTimer_1Cnt(), form->GetCount16Cnt(),  form->GetCount32Cnt(),
                        form->GetDataRegCnt(), form->GetReadOnlyCnt()};
  EXPECT_EQ(std::vector<int>(std::begin(counts), std::end(counts)),
            (std::vector<int>{600, 500, 50, 150, 140, 40, 3000, 0}));
  const std::pair<const char*, const char*> ranges[] = {
      {"LabelInCoilCntR", "(M800-M1399)"}, {"LabelStepCoilCntR", "(S500-S999)"},
      {"LabelTimer_01CntR", "(T0-T49)"},   {"LabelTimer_1CntR", "(T50-T199)"},
      {"LabelCount16CntR", "(C0-C139)"},   {"LabelCount32CntR", "(C200-C239)"},
      {"LabelDataRegCntR", "(R0-R2999)"},  {"LabelReadOnlyCntR", ""},
      {"LabelTimer1CntR", "(T200-T255)"},
  };
  for (const auto& [label, text] : ranges) EXPECT_EQ(Range(label), text) << label;
  EXPECT_EQ(form->EditTimer1Cnt->text(), "56");
  // A count of 0 has no range to show but is still valid, hence green with an empty label.
  EXPECT_EQ(FontColour(form->EditReadOnlyCnt), kValidGreen);
}

// The cases sit on the limits: 56 fills C200 to C255 while 57 is refused, and 3072 ends at R8071
// (5000 + 3072 - 1) while 3073 is refused. Text that is not a number, no text and a count out of
// range all make the getter answer -1.
TEST_F(MemAllocationTest, TypedCountsShowTheirRangeOrTurnRed) {
  struct Case {
    const char* edit;
    const char* typed;
    const char* range;
    const char* label;
    int count;  // what the getter answers
  };
  // clang-format off
  const Case cases[] = {
    {"EditInCoilCnt",   "1400", "LabelInCoilCntR",   "(M0-M1399)",    1400},
    {"EditInCoilCnt",   "1",    "LabelInCoilCntR",   "(M1399-M1399)", 1},
    {"EditInCoilCnt",   "0",    "LabelInCoilCntR",   "",              0},
    {"EditStepCoilCnt", "980",  "LabelStepCoilCntR", "(S20-S999)",    980},
    {"EditCount32Cnt",  "56",   "LabelCount32CntR",  "(C200-C255)",   56},
    {"EditReadOnlyCnt", "3072", "LabelReadOnlyCntR", "(R5000-R8071)", 3072},
    {"EditCount32Cnt",  "57",   "LabelCount32CntR",  "",              -1},
    {"EditDataRegCnt",  "x",    "LabelDataRegCntR",  "",              -1},
    {"EditDataRegCnt",  "",     "LabelDataRegCntR",  "",              -1},
    {"EditReadOnlyCnt", "3073", "LabelReadOnlyCntR", "",              -1},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.edit) + " <- '" + c.typed + "'");
    QLineEdit* edit = Edit(c.edit);
    Type(edit, c.typed);
    EXPECT_EQ(Range(c.range), c.label);
    // 0 belongs to the valid side, so an empty label alone does not mean an error; the colour
    // tells the two apart.
    EXPECT_EQ(FontColour(edit), c.count >= 0 ? kValidGreen : kInvalidRed);
    // The last branch takes whatever edit is not named before it, so a case for another edit needs
    // a branch of its own.
    const int got = edit == form->EditInCoilCnt     ? form->GetInCoilCnt()
                    : edit == form->EditStepCoilCnt ? form->GetStepCoilCnt()
                    : edit == form->EditCount32Cnt  ? form->GetCount32Cnt()
                    : edit == form->EditDataRegCnt  ? form->GetDataRegCnt()
                                                    : form->GetReadOnlyCnt();
    EXPECT_EQ(got, c.count);
  }
}

TEST_F(MemAllocationTest, TimerSplit) {
  form->SetTimer_01Cnt(50);
  form->SetTimer_1Cnt(150);
  EXPECT_EQ(Range("LabelTimer_01CntR"), "(T0-T49)");
  EXPECT_EQ(Range("LabelTimer_1CntR"), "(T50-T199)");
  EXPECT_EQ(form->EditTimer1Cnt->text(), "56");
  EXPECT_EQ(Range("LabelTimer1CntR"), "(T200-T255)");

  // Lowered first so that the sum stays within 256 throughout; 256 + 150 would exceed it, and the
  // labels would not follow.
  form->SetTimer_1Cnt(0);
  form->SetTimer_01Cnt(256);
  EXPECT_EQ(Range("LabelTimer_01CntR"), "(T0-T255)");
  EXPECT_EQ(Range("LabelTimer_1CntR"), "");
  EXPECT_EQ(form->EditTimer1Cnt->text(), "0");
  EXPECT_EQ(Range("LabelTimer1CntR"), "");
}

TEST_F(MemAllocationTest, TypingOneTimerCountSetsAnEmptyOtherToZeroFirst) {
  // The precondition of this test: the other count has not been set yet, so it is empty rather
  // than 0.
  ASSERT_EQ(form->EditTimer_01Cnt->text(), "");
  Type(form->EditTimer_1Cnt, "200");
  EXPECT_EQ(form->EditTimer_01Cnt->text(), "0");
  EXPECT_EQ(FontColour(form->EditTimer_01Cnt), kValidGreen);
  EXPECT_EQ(Range("LabelTimer_1CntR"), "(T0-T199)");
  EXPECT_EQ(form->EditTimer1Cnt->text(), "56");
}

// Each count is valid alone, but 100 + 157 = 257 is one more than the 256 timers. While typing,
// 100 + 15 = 115 still fitted, which gives T100 to T114.
TEST_F(MemAllocationTest, TimersAbove256TurnRedAndOkWarns) {
  QTest::mouseClick(form->BitBtnDefault, Qt::LeftButton);
  form->SetTimer_01Cnt(100);
  Type(form->EditTimer_1Cnt, "157");
  EXPECT_EQ(FontColour(form->EditTimer_1Cnt), kInvalidRed);
  // The getter still answers the number, since only the sum is wrong; -1 is kept for a count that
  // is invalid by itself.
  EXPECT_EQ(form->GetTimer_1Cnt(), 157);
  EXPECT_EQ(Range("LabelTimer_1CntR"), "(T100-T114)") << "the labels stay at the last sum that fitted (15)";
  QTest::mouseClick(form->BitBtnOK, Qt::LeftButton);
  EXPECT_EQ(boxes,
            QStringList{Box("定时器设定", "0.01秒及0.1秒定时器设定数量超出范围(256/220),请重新输入!")});
  EXPECT_TRUE(form->isVisible());
  EXPECT_NE(form->result(), QDialog::Accepted);
  // The focus goes to the first timer count, although the red one is the second.
  EXPECT_EQ(QApplication::focusWidget(), form->EditTimer_01Cnt);
}

// Two counts are invalid, yet OK reports only the first of them, and then the timer sum of 200 +
// 100 = 300 separately. The later steps correct the causes in turn until OK accepts.
TEST_F(MemAllocationTest, OkWarnsAboutTheFirstInvalidCountThenTheTimers) {
  QTest::mouseClick(form->BitBtnDefault, Qt::LeftButton);
  Type(form->EditStepCoilCnt, "981");
  Type(form->EditDataRegCnt, "x");
  form->SetTimer_01Cnt(200);
  form->SetTimer_1Cnt(100);
  QTest::mouseClick(form->BitBtnOK, Qt::LeftButton);
  EXPECT_EQ(boxes,
            (QStringList{Box("步进线圈 保持型", "输入数值错误或超出范围,请重新输入!"),
                         Box("定时器设定", "0.01秒及0.1秒定时器设定数量超出范围(256/220),请重新输入!")}));
  EXPECT_TRUE(form->isVisible());

  boxes.clear();
  // 200 + 6 = 206 fits again, so only the warning about the step coils remains.
  form->SetTimer_1Cnt(6);
  QTest::mouseClick(form->BitBtnOK, Qt::LeftButton);
  EXPECT_EQ(boxes, QStringList{Box("步进线圈 保持型", "输入数值错误或超出范围,请重新输入!")});
  EXPECT_EQ(QApplication::focusWidget(), form->EditStepCoilCnt);

  boxes.clear();
  form->SetStepCoilCnt(980);
  form->SetDataRegCnt(3840);
  QTest::mouseClick(form->BitBtnOK, Qt::LeftButton);
  EXPECT_TRUE(boxes.empty());
  EXPECT_EQ(form->result(), QDialog::Accepted);
  EXPECT_FALSE(form->isVisible());
}

TEST_F(MemAllocationTest, ConnectedToA0x500ControllerTheTimerRangesStayEmpty) {
  ConnectedLink link;
  // Kept for restoring at the end: link is local to this test, and PLC would otherwise be left
  // with a pointer to a destroyed object.
  const ModelHost before = PLC->Host();
  ModelHost host = before;
  host.link = &link;
  PLC->SetHost(host);
  form->SetTimer_01Cnt(50);
  form->SetTimer_1Cnt(150);
  EXPECT_EQ(Range("LabelTimer_01CntR"), "");
  EXPECT_EQ(Range("LabelTimer_1CntR"), "");
  EXPECT_EQ(Range("LabelTimer1CntR"), "");
  EXPECT_EQ(FontColour(form->EditTimer_1Cnt), kValidGreen);

  link.cpuType = 0x536;
  // Changing the CPU type alone does not refresh the labels; setting a count does. The first group
  // still holds 50, so 100 more run from T50 to T149.
  form->SetTimer_1Cnt(100);
  EXPECT_EQ(Range("LabelTimer_1CntR"), "(T50-T149)");
  PLC->SetHost(before);
}

// Each key goes to whichever widget has the focus at that moment, so the steps follow the real
// chain. Two steps up from the 16-bit counters lead back past both timer counts, again without
// stopping at the disabled one.
TEST_F(MemAllocationTest, UpAndDownMoveBetweenTheCounts) {
  form->EditStepCoilCnt->setFocus();
  QTest::keyClick(form->EditStepCoilCnt, Qt::Key_Down);
  EXPECT_EQ(QApplication::focusWidget(), form->EditTimer_01Cnt);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
  EXPECT_EQ(QApplication::focusWidget(), form->EditTimer_1Cnt);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
  EXPECT_EQ(QApplication::focusWidget(), form->EditCount16Cnt) << "the 1 s count takes no focus";
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
  EXPECT_EQ(QApplication::focusWidget(), form->EditTimer_01Cnt);
}

TEST_F(MemAllocationTest, CancelClosesWithoutResult) {
  QTest::keyClick(form.get(), Qt::Key_Escape);
  EXPECT_FALSE(form->isVisible());
  // A QDialog's result is Rejected from the beginning, so it is the visibility check above that
  // shows Escape had an effect.
  EXPECT_EQ(form->result(), QDialog::Rejected);
}

}  // namespace
