// The system-backup progress window follows the transfer: marks of the
// enabled areas by step, the program phase's hint, the end with OK and the
// end with Cancel.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "frame/BackupPasswordForms.h"
#include "frame/TFormFileDes.h"
#include "frame/TFormPLCSysBackPsw.h"
#include "frame/TFormPLCSysBackSet.h"
#include "link/TFormPLCSysBack.h"
#include "model/TTvPLC.h"
#include "platform/Gbk.h"
#include "support/TextFits.h"

namespace {

// Each test gets a form of its own, shown over the global PLC object. A test sets PLC->Job, calls
// TimerCheckTimer itself instead of waiting for the timer, and reads the outcome through Marks.
class SysBackForm : public testing::Test {
 protected:
  void SetUp() override {
    // PLC outlives the fixture, so a step or link result left by an earlier test is cleared before
    // the form is shown.
    PLC->LinkResult = 0;
    PLC->Job = 0;
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  }
  void TearDown() override {
    PLC->LinkResult = 0;
    PLC->Job = 0;
  }
  // "c" current, "d" done, "-" none for areas 1-8.
  std::string Marks() const {
    // isVisible is false for a child of a hidden window, so the string has meaning only while the
    // form is shown. The arrays count from 0: the first character stands for area 1. A step mark
    // is looked at first and wins over a done mark.
    std::string out;
    for (int i = 0; i < 8; ++i)
      out += form.StepMarks[i]->isVisible() ? 'c' : form.DoneMarks[i]->isVisible() ? 'd' : '-';
    return out;
  }
  TFormPLCSysBack form;
};

TEST_F(SysBackForm, MarksFollowTheStepForTheEnabledAreas) {
  struct Row {
    uint8_t job;
    const char* marks;
  };
  // Several steps can belong to one area, and passed areas turn to d. Job 30 makes area 8 current
  // and 1-5 and 7 done; area 6 stays a dash because its label is disabled below.
  const Row rows[] = {{1, "c-------"}, {7, "dc------"}, {20, "ddc-----"}, {25, "ddddc---"}, {30, "ddddd-dc"}};
  form.LabelBackSReg->setEnabled(false);  // special registers left out
  for (const Row& r : rows) {
    SCOPED_TRACE(int(r.job));
    PLC->Job = r.job;
    form.TimerCheckTimer();
    EXPECT_EQ(Marks(), r.marks);
  }
  EXPECT_EQ(form.LabelBackLHint->text(), QString::fromUtf8("程序区段"));
}

TEST_F(SysBackForm, OnlyTheGeneralRegistersShowDuringARegisterFileRestore) {
  // StepAreaLabel counts areas from 1, unlike the mark arrays. With area 5 alone enabled, the
  // passed areas 1-4 must stay without a done mark.
  for (int area = 1; area <= 8; ++area) form.StepAreaLabel(area)->setEnabled(area == 5);
  PLC->Job = 25;
  form.TimerCheckTimer();
  EXPECT_EQ(Marks(), "----c---");
  PLC->Job = 31;
  form.TimerCheckTimer();
  EXPECT_EQ(Marks(), "----d---");
}

TEST_F(SysBackForm, TheEndOfTheTransferClosesWithOkAndAFailureWithCancel) {
  PLC->Job = 10;
  form.TimerCheckTimer();
  EXPECT_EQ(form.result(), QDialog::Accepted);
  EXPECT_FALSE(form.isVisible());
  // The accepted end has hidden the form; it is shown again so that the second end is seen to
  // close it and the button can take a click.
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  PLC->Job = 24;
  QTest::mouseClick(form.BitBtnCancel, Qt::LeftButton);
  EXPECT_EQ(PLC->LinkResult, 3);
  form.TimerCheckTimer();
  EXPECT_EQ(form.result(), QDialog::Rejected);
  EXPECT_FALSE(form.isVisible());
}

}  // namespace

namespace {

TEST(SysBackSet, AFirstStartChecksEveryBoxAndTheBoxesComeBackAtTheNextCreation) {
  {
    TFormPLCSysBackSet first;
    for (QCheckBox* box : first.findChildren<QCheckBox*>())
      EXPECT_TRUE(box->isChecked()) << box->objectName().toStdString();
    // Without the count, the loop above would also pass on a form with no boxes at all.
    EXPECT_EQ(first.findChildren<QCheckBox*>().size(), 8);
    // The scope destroys this form before the next is created, so the two cleared boxes must be
    // remembered outside it.
    first.LabelBackSReg->setChecked(false);
    first.LabelBackLad->setChecked(false);
  }
  TFormPLCSysBackSet next;
  EXPECT_FALSE(next.LabelBackSReg->isChecked());
  EXPECT_FALSE(next.LabelBackLad->isChecked());
  EXPECT_TRUE(next.LabelBackFReg->isChecked());
  EXPECT_TRUE(next.LabelBackPLCSys->isChecked());
}

}  // namespace

namespace {

TEST(SysBackDialogs, EveryTextFitsAndNoProtectionIsTheStart) {
  TFormPLCSysBackSet set;
  TFormPLCSysBackPsw protection;
  TFormFileDes description;
  TFormPasswordA check;
  TFormPasswordB make;
  // ClippedTexts passes over a label with empty text, so this one gets a sample to be measured.
  check.LabelRand->setText("A1B2C3");
  for (QWidget* form : std::initializer_list<QWidget*>{&set, &protection, &description, &check, &make}) {
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form));
    EXPECT_EQ(ClippedTexts(*form), std::vector<std::string>{}) << form->objectName().toStdString();
  }
  EXPECT_TRUE(protection.RadioButton1->isChecked());
  EXPECT_FALSE(protection.RadioButton2->isChecked());
}

// The restore's password form: typed letters turn upper case; the program
// password shows as 'X', the encrypted one as typed, and choosing a kind
// empties what was typed.
TEST(SysBackDialogs, PasswordKindsMaskAndEmptyTheEntry) {
  TFormPasswordA f;
  f.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
  EXPECT_TRUE(f.RadioButton1->isChecked());
  f.Edit1->setFocus();
  QTest::keyClicks(f.Edit1, "ab12");
  // text() keeps the real characters while displayText() gives what the user sees, so the case
  // change and the mask are checked apart.
  EXPECT_EQ(f.Edit1->text(), "AB12");
  EXPECT_EQ(f.Edit1->displayText(), "XXXX");

  f.RadioButton2->click();
  EXPECT_TRUE(f.Edit1->text().isEmpty());
  QTest::keyClicks(f.Edit1, "9f0c");
  EXPECT_EQ(f.Edit1->displayText(), "9F0C");

  f.RadioButton1->click();
  EXPECT_TRUE(f.Edit1->text().isEmpty());
  QTest::keyClicks(f.Edit1, "q");
  EXPECT_EQ(f.Edit1->displayText(), "X");
}

TEST(SysBackDialogs, MakingAnEncryptedPasswordTakesUpperCase) {
  TFormPasswordB f;
  f.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
  QTest::keyClicks(f.Edit1, "pw1");
  QTest::keyClicks(f.Edit2, "c0ffee");
  EXPECT_EQ(f.Edit1->text(), "PW1");
  EXPECT_EQ(f.Edit1->displayText(), "XXX");
  EXPECT_EQ(f.Edit2->displayText(), "C0FFEE");
}

}  // namespace
