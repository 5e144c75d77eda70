// The function-instruction and timer/counter dialogs with real widgets, the
// real code engine's operand checks, the instruction database and the
// program model's image (timer ranges, OS version) and link.
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "platform/StringTable.h"
#include "support/EditWindow.h"
#include "tvplcdb/FunDB.h"

namespace {

using namespace edit_window_test;
using editor_test::SeriesNet;

// Build prepares the program image first; TimerCounter and Function then set up the program's
// shared dialog objects against it. The dialogs are created on first use and reused, so the inputs
// are set again before each Setup.
class FunctionDialogsTest : public EditWindowTest {
 protected:
  // The timer counts are written after BuildProgram, into the image it has built, and the
  // instruction database is reset to the same OS version so that both agree.
  void Build(uint16_t os, uint16_t timers001, uint16_t timers01) {
    ASSERT_TRUE(editor_test::BuildProgram(*PLC, os, {SeriesNet(1)}));
    PLC->ProjectMem->SetTimer001Count(timers001);
    PLC->ProjectMem->SetTimer01Count(timers01);
    FunDB.ResetFunParaDef(os);
  }
  // Starting from tcTimer1 gives the plain caption "T" whatever the previous case left behind.
  TFormFunTC& TimerCounter() {
    if (FormFunTC == nullptr) FormFunTC = new TFormFunTC;
    FormFunTC->TimerCounterForm = tcTimer1;
    FormFunTC->Setup();
    return *FormFunTC;
  }
  TFormFun& Function(uint8_t number) {
    if (FormFun == nullptr) FormFun = new TFormFun;
    FormFun->Basic = false;
    FormFun->Code = number;
    FormFun->Setup();
    return *FormFun;
  }
};

// The first 50 timers run at 0.01S, T0 to T49; the next 150 at 0.1S, T50 to T199; the rest up to
// T255 at 1S. The cases take both ends of each range and the first number beyond the last.
TEST_F(FunctionDialogsTest, TheTimerBaseFollowsTheImagesTimerRanges) {
  Build(0x400, 50, 150);
  struct Case {
    const char* element;
    bool accepted;
    const char* caption;  // of the form; unchanged after a refused element
  };
  const Case cases[] = {
      {"T0", true, "T (0.01S)"},  {"T49", true, "T (0.01S)"}, {"T50", true, "T (0.1S)"},
      {"T199", true, "T (0.1S)"}, {"T200", true, "T (1S)"},   {"T255", true, "T (1S)"},
      {"T256", false, "T"},       {"C5", true, "C (16bit)"},  {"X0", false, "T"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.element);
    TFormFunTC& form = TimerCounter();
    form.Edit1->setText(c.element);
    EXPECT_EQ(OperandAccepted(form.Edit1), c.accepted);
    EXPECT_EQ(form.Edit1->palette().color(QPalette::Text),
              c.accepted ? QColor(Qt::darkGreen) : QColor(Qt::red))
        << form.Edit1->palette().color(QPalette::Text).name().toStdString();
    EXPECT_EQ(form.PanelCaption->text(), c.caption);
  }
}

TEST_F(FunctionDialogsTest, ASmallControllerConnectedRefusesTheElementsItLacks) {
  Build(0x520, 0, 0);
  host.connected = true;
  host.cpuType = 0x520;
  struct Case {
    const char* element;
    bool accepted;
  };
  // The refused timers form a gap and not a tail: T113 is the last one before it, and T200 is
  // accepted again. Counters end at C63.
  const Case cases[] = {{"T100", true}, {"T113", true},  {"T114", false}, {"T150", false}, {"T199", false},
                        {"T200", true}, {"T220", false}, {"C63", true},   {"C64", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.element);
    TFormFunTC& form = TimerCounter();
    form.Edit1->setText(c.element);
    EXPECT_EQ(OperandAccepted(form.Edit1), c.accepted);
  }
  // Offline, or another controller connected, the image's own ranges hold.
  for (auto [connected, cpu] : {std::pair{false, uint16_t(0x520)}, std::pair{true, uint16_t(0x400)}}) {
    host.connected = connected;
    host.cpuType = cpu;
    TFormFunTC& form = TimerCounter();
    form.Edit1->setText("T150");
    EXPECT_TRUE(OperandAccepted(form.Edit1)) << connected << " " << cpu;
  }
}

TEST_F(FunctionDialogsTest, TheTimerDialogRefusesAnEmptyPresetAndGivesTheForm) {
  Build(0x400, 50, 150);
  TFormFunTC& form = TimerCounter();
  bool warned = false, accepted = false;
  OnNextDialog([&](QDialog& dialog) {
    // Events still queued for the field are delivered first, so they cannot act on the text set
    // next.
    QCoreApplication::sendPostedEvents(form.Edit1);
    form.Edit1->setText("T60");
    // The first OK meets an empty preset, so the dialog warns and stays open for the second try.
    form.BitBtnOK->click();
    warned = dialogBoxes == QStringList{QString::fromUtf8("输入数值错误或超出范围,请重新输入!")};
    EXPECT_EQ(QApplication::focusWidget(), form.Edit2) << "the empty preset is to be typed";
    form.Edit2->setText("100");
    Shot(dialog, "TFormFunTC");
    form.BitBtnOK->click();
    accepted = dialog.result() == QDialog::Accepted;
  });
  form.exec();
  EXPECT_TRUE(warned);
  EXPECT_TRUE(accepted);
  // The form began as tcTimer1; T60 lies in T50 to T199, so OK has to change it to the 0.1S kind.
  EXPECT_EQ(form.TimerCounterForm, tcTimer01);
  EXPECT_EQ(form.GetParams().Count(), 2);
  EXPECT_EQ(form.GetParams()[0], "T60");
  EXPECT_EQ(form.GetParams()[1], "100");
}

TEST_F(FunctionDialogsTest, TheFunctionDialogIsSizedByItsOperands) {
  Build(0x400, 0, 0);
  struct Case {
    const char* name;
    int height;
  };
  // The heights grow by 24 for an operand over a base of 92: 3 * 24 + 92 = 164, 2 * 24 + 92 = 140,
  // and 236 for the six of PLSO. The 128 of "(+1)" does not follow that sum.
  const Case cases[] = {{"(+)", 164}, {"MOV", 140}, {"(+1)", 128}, {"PLSO", 6 * 24 + 92}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const TFunData* data = FunDB.GetFunDataByName(c.name);
    ASSERT_NE(data, nullptr);
    TFormFun& form = Function(data->funcNo);
    EXPECT_EQ(form.height(), c.height);
    EXPECT_EQ(form.width(), kFunDialogWidth);
    EXPECT_LE(form.BitBtnOK->geometry().bottom(), c.height) << "the buttons stay inside";
    // The form itself is not shown here, so isVisible would be false for all fields; isVisibleTo
    // tells what would appear with the form.
    for (int i = 0; i < TFormFun::kOperands; ++i)
      EXPECT_EQ(form.Edits[size_t(i)]->isVisibleTo(&form), i < data->paramCount) << i;
  }
}

// Fields 3 and 4 are the two outputs. With both empty OK is refused; with the first filled it
// passes.
TEST_F(FunctionDialogsTest, PlsoNeedsOneOfItsTwoOutputs) {
  Build(0x400, 0, 0);
  TFormFun& form = Function(FunDB.GetFunDataByName("PLSO")->funcNo);
  QWidget* focusAfterWarning = nullptr;
  QStringList boxesAfterFirstOk;
  bool accepted = false;
  OnNextDialog([&](QDialog& dialog) {
    const char* operands[] = {"0", "R0", "R1", "", "", "D0"};
    for (int i = 0; i < 6; ++i) form.Edits[size_t(i)]->setText(operands[i]);
    form.BitBtnOK->click();
    // The boxes and the focus are noted while the dialog is still open, as the second OK closes it
    // and the focus moves on.
    boxesAfterFirstOk = dialogBoxes;
    focusAfterWarning = QApplication::focusWidget();
    form.Edits[3]->setText("Y0");
    Shot(dialog, "TFormFun-PLSO");
    form.BitBtnOK->click();
    accepted = dialog.result() == QDialog::Accepted;
  });
  form.exec();
  EXPECT_EQ(boxesAfterFirstOk, QStringList{QString::fromUtf8("输入数值错误或超出范围,请重新输入!")});
  EXPECT_EQ(focusAfterWarning, form.Edits[4]) << "the warning names the second output";
  EXPECT_TRUE(accepted) << "the first output alone is enough";
  ASSERT_EQ(form.GetParams().Count(), 6);
  // The unused output keeps its place as an empty string, so the operand after it does not shift.
  EXPECT_EQ(form.GetParams()[4], "");
}

// The gap is left in the middle, so the focus has to go to the empty field itself and not just to
// the first or last one.
TEST_F(FunctionDialogsTest, AnOtherInstructionNeedsEveryOperand) {
  Build(0x400, 0, 0);
  TFormFun& form = Function(FunDB.GetFunDataByName("(+)")->funcNo);
  QWidget* focus = nullptr;
  OnNextDialog([&](QDialog& dialog) {
    form.Edits[0]->setText("R0");
    form.Edits[2]->setText("R2");
    form.BitBtnOK->click();
    focus = QApplication::focusWidget();
    Shot(dialog, "TFormFun-ADD");
    // The refused OK leaves the dialog open, so it must be closed here for exec to return.
    dialog.reject();
  });
  form.exec();
  EXPECT_EQ(dialogBoxes, QStringList{QString::fromUtf8("输入数值错误或超出范围,请重新输入!")});
  EXPECT_EQ(focus, form.Edits[1]);
}

}  // namespace
