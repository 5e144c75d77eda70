// The controller link's small windows on the real main form: the download's
// progress form, the status list, the station number, the time-out dialog and
// the communication-trace window, driven as a user drives them; the live dump
// and the trace over the real link to a controller on 127.0.0.1.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <algorithm>
#include <cstring>
#include <memory>
#include <string>

#include "editor/dialogs/TFormPwd.h"
#include "link/LinkTransports.h"
#include "link/TFormDebugLink.h"
#include "link/TFormLinkAdvance.h"
#include "link/TFormOnline.h"
#include "link/TFormPLCStatus.h"
#include "link/TFormStationNum.h"
#include "peer/ControllerPeer.h"
#include "peer/FakeController.h"
#include "platform/StringTable.h"
#include "support/MainFormDriver.h"
#include "support/PeerLink.h"
#include "tvwin/BtnPanel.h"

namespace {

using main_form_test::MainFormDriver;

// Runs each dialog on the real main form with the shared PLC object. The tests write its job, step
// count and link result directly, so TearDown puts these back; a value left over would reach the
// next test's form at its first tick.
class LinkDialogs : public MainFormDriver {
 protected:
  void TearDown() override {
    // The link goes first, while the peer still exists: peer is a member and is destroyed only
    // with the fixture, after TearDown.
    peer_link::Drop();
    PLC->LinkResult = 0;
    PLC->Job = pjNone;
    PLC->StepCount = 0;
    MainFormDriver::TearDown();
  }

  // The link opens to a controller on 127.0.0.1 that answers by script.
  void Online() {
    // The peer listens before the client opens, because the link must be aimed at the port the
    // peer got. The script holds its own shared pointer to the controller, so changes made later
    // through controller show in its answers.
    peer = peer::ControllerPeer::ListenTcp();
    peer->SetScript([c = controller](const std::string& r) { return c->Respond(r); });
    // A failed assertion inside a helper only leaves that helper; this wrapper ends Online as
    // well, so no connection is tried to a wrong port.
    ASSERT_NO_FATAL_FAILURE(peer_link::AimTcpAt(peer->Port()));
    // The same type, 0x500, is given to the controller and to SetCPUType below, so both ends agree
    // on the model.
    controller->cpu = 0x500;
    ASSERT_TRUE(PLC->OpenTCPClient());
    PLC->SetConnected(true);
    PLC->SetCPUType(0x500);
  }

  // An empty memo gives a list of one empty string, not an empty list, so the checks for a cleared
  // memo look at the text itself.
  static QStringList MemoLines() { return FormDebugLink->Memo->toPlainText().split('\n'); }

  std::shared_ptr<peer::FakeController> controller = std::make_shared<peer::FakeController>();
  std::unique_ptr<peer::ControllerPeer> peer;
};

// --- the download's progress form ---

std::vector<int> Shown(const std::array<QLabel*, TFormOnline::kStages>& marks) {
  // Gives the stages as numbers from 1: with marks[0] and marks[1] shown the result is {1, 2}.
  // isHidden asks for the mark's own state, so the answer does not depend on whether its window is
  // on screen.
  std::vector<int> rows;
  for (int i = 0; i < TFormOnline::kStages; ++i)
    if (!marks[size_t(i)]->isHidden()) rows.push_back(i + 1);
  return rows;
}

// No transfer runs here. The test sets the job and the step count by hand and calls the timer's
// handler itself, so each check follows a known tick.
TEST_F(LinkDialogs, ProgressFormFollowsTheJobAndClosesWithOkAtTheEnd) {
  TFormOnline* form = OnlineForm();
  ASSERT_EQ(form->parent(), Quillon);
  EXPECT_EQ(OnlineForm(), form) << "kept in its variable";
  PLC->Job = 3;
  // Hidden beforehand, so that the check after opening proves the form itself brings the gauge up.
  Quillon->Gauge->hide();
  // Stays -1 until the form finishes; Rejected is 0 and Accepted is 1, so any result of 0 or more
  // means closed.
  int result = -1;
  QObject::connect(form, &QDialog::finished, form, [&](int r) { result = r; });
  form->open();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(form));
  EXPECT_TRUE(form->isModal());
  EXPECT_TRUE(form->TimerCheck->isActive());
  EXPECT_TRUE(Quillon->Gauge->isVisible());
  EXPECT_EQ(Quillon->Gauge->value(), 0);

  // Jobs 3, 5, 6, 7 and 9 stand at stages 1, 2, 3, 4 and 6, and the stages before the current one
  // are done. Job 1 belongs to no stage: after job 7 it clears the marks again, while the gauge
  // still shows its step, 48. The marks therefore come from the present job at each tick and do
  // not add up.
  const struct {
    int job, step;
    std::vector<int> done, current;
  } steps[] = {
      {3, 5, {}, {1}},         {5, 12, {1}, {2}}, {6, 20, {1, 2}, {3}},
      {7, 48, {1, 2, 3}, {4}}, {1, 48, {}, {}},   {9, 90, {1, 2, 3, 4, 5}, {6}},
  };
  for (const auto& s : steps) {
    SCOPED_TRACE(s.job);
    PLC->Job = uint8_t(s.job);
    PLC->StepCount = uint16_t(s.step);
    form->TimerCheckTimer();
    EXPECT_EQ(Shown(form->DoneMarks), s.done);
    EXPECT_EQ(Shown(form->CurrentMarks), s.current);
    EXPECT_EQ(Quillon->Gauge->value(), s.step);
  }
  // Back to stage 4, whose mark has index 3, for the label check and the picture.
  PLC->Job = 7;
  form->TimerCheckTimer();
  EXPECT_FALSE(form->CurrentMarks[3]->isHidden());
  EXPECT_EQ(form->LabelLadder->text(), QString::fromUtf8("程序区段"));
  ScreenShot("online_progress");

  PLC->Job = pjMonitor;  // the idle status poll after the last block
  form->TimerCheckTimer();
  // StepCount is still 90 from the last row, so the 100 is set by the form when it sees the job at
  // its end, not taken from the counter.
  EXPECT_EQ(Quillon->Gauge->value(), 100);
  EXPECT_TRUE(form->isVisible()) << "closes after its pause, not at once";
  EXPECT_EQ(Shown(form->DoneMarks), (std::vector<int>{1, 2, 3, 4, 5, 6}));
  EXPECT_TRUE(QTest::qWaitFor([&] { return result >= 0; }, 2000));
  EXPECT_EQ(result, int(QDialog::Accepted));
  EXPECT_FALSE(Quillon->Gauge->isVisible());
  EXPECT_FALSE(form->TimerCheck->isActive());
}

// Both ways out pass through LinkResult: the Cancel button sets it to 3, a failed step leaves -1.
// Neither closes the form directly; the tick that finds the value does, with Rejected in both
// cases.
TEST_F(LinkDialogs, ProgressFormClosesWithCancelWhenTheJobEnds) {
  const struct {
    const char* name;
    void (*act)(TFormOnline&);
    int linkResult;
  } cases[] = {
      {"CancelButton", [](TFormOnline& f) { QTest::mouseClick(f.BitBtnCancel, Qt::LeftButton); }, 3},
      {"StepFailed", [](TFormOnline&) { PLC->LinkResult = -1; }, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TFormOnline* form = OnlineForm();
    PLC->LinkResult = 0;
    PLC->Job = 7;
    int result = -1;
    // OnlineForm gives the same form in each round, and the handler refers to this round's result.
    // The connection is kept so that it can be cut before that variable goes out of scope.
    auto conn = QObject::connect(form, &QDialog::finished, form, [&](int r) { result = r; });
    form->open();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form));
    // A tick with LinkResult 0 and a running job changes nothing; it shows that the close below
    // comes from the result and not from ticking.
    form->TimerCheckTimer();
    c.act(*form);
    EXPECT_EQ(PLC->LinkResult, c.linkResult);
    EXPECT_TRUE(form->isVisible()) << "the next tick closes it";
    form->TimerCheckTimer();
    EXPECT_EQ(result, int(QDialog::Rejected));
    EXPECT_FALSE(Quillon->Gauge->isVisible());
    QObject::disconnect(conn);
    PLC->LinkResult = 0;
  }
}

// Over the real link: the download starts as the link starts it today, and a
// chain of steps shaped as the transfer's (the system data, configuration,
// read-only registers, three program blocks, comments, vectors, then the idle
// status poll as job 10) answers the controller's replies. The form runs on
// its own timer and stays until the chain reaches its end.
TEST_F(LinkDialogs, ProgressFormOverADownloadShapedChainOnTheRealLink) {
  Online();
  // The link's own steps come back however the test ends.
  struct KeepSteps {
    // Copied before the steps are replaced and put back by the destructor, which also runs when an
    // ASSERT returns early. The replacements refer to locals of this test and must not stay in PLC
    // after it.
    decltype(PLC->JobSteps) saved = PLC->JobSteps;
    ~KeepSteps() { PLC->JobSteps = saved; }
  } keep;
  // Counts the program blocks still to send. The first frame of job 7 goes out with step 20; each
  // reply then lowers the count before the new step is worked out, so 3 becomes 2 and gives 20 +
  // 10 * 1 = 30, then 40 and 50. The fourth reply finds 0, leaves -1 and sends nothing, which
  // halts the chain.
  int blocksLeft = 3;
  // Sends one frame under the given job. Its reply runs the entry of JobSteps with that job's
  // number, and that entry calls next again, so the replies alone drive the chain.
  auto next = [](uint8_t job, int step) {
    PLC->StepCount = uint16_t(step);
    PLC->SendFrame(job, "02", 2);
    return 1;
  };
  // The jobs follow each other as 1, 3, 5, 6, 7, 8, 9 and pjMonitor, with 2 and 4 left out; job 7
  // repeats for its blocks.
  PLC->JobSteps[1] = [&] { return next(3, 5); };
  PLC->JobSteps[3] = [&] { return next(5, 10); };
  PLC->JobSteps[5] = [&] { return next(6, 15); };
  PLC->JobSteps[6] = [&] { return next(7, 20); };
  // The last block waits for the test, so that the form is seen at the program stage.
  PLC->JobSteps[7] = [&] { return blocksLeft-- > 0 ? next(7, 20 + 10 * (3 - blocksLeft)) : 1; };
  PLC->JobSteps[8] = [&] { return next(9, 80); };
  PLC->JobSteps[9] = [&] { return next(pjMonitor, 90); };

  TFormOnline* form = OnlineForm();
  int result = -1;
  QObject::connect(form, &QDialog::finished, form, [&](int r) { result = r; });
  ASSERT_TRUE(PLC->StartWriteToPLC(1));
  form->open();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(form));
  EXPECT_TRUE(Quillon->Gauge->isVisible());
  // All three conditions are needed. The chain can halt before the form has ticked, and the marks
  // and the gauge follow only at the form's next tick.
  ASSERT_TRUE(QTest::qWaitFor(
      [&] { return blocksLeft < 0 && !form->CurrentMarks[3]->isHidden() && Quillon->Gauge->value() == 50; },
      5000));
  EXPECT_EQ(Shown(form->DoneMarks), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(Shown(form->CurrentMarks), std::vector<int>{4});
  EXPECT_EQ(Quillon->Gauge->value(), 50);
  ScreenShot("online_download");
  // The test sends job 8 in place of the halted step. Its reply starts job 9, whose reply starts
  // pjMonitor, and there the form closes with OK.
  next(8, 70);
  EXPECT_TRUE(QTest::qWaitFor([&] { return result >= 0; }, 5000));
  EXPECT_EQ(result, int(QDialog::Accepted));
  EXPECT_EQ(PLC->Job, pjMonitor);
  EXPECT_FALSE(Quillon->Gauge->isVisible());
}

// The form's own 100 ms timer closes it too, without a direct tick.
TEST_F(LinkDialogs, ProgressFormsTimerClosesACancelledTransfer) {
  TFormOnline* form = OnlineForm();
  PLC->Job = 5;
  int result = -1;
  QObject::connect(form, &QDialog::finished, form, [&](int r) { result = r; });
  form->open();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(form));
  // The click only leaves its result in LinkResult. From here the event loop runs alone, so
  // nothing but the form's timer can close it; 2000 ms leaves room for many ticks.
  form->BitBtnCancel->click();
  EXPECT_TRUE(QTest::qWaitFor([&] { return result >= 0; }, 2000));
  EXPECT_EQ(result, int(QDialog::Rejected));
}

// --- the status list ---

TEST_F(LinkDialogs, StatusSuffixOnlyForTheEnabledModelKind) {
  // Built from OemName, so the expected text follows whatever name is set; only the brackets and
  // the version are fixed. The suffix needs all three: enabled, kind 2 and not suppressed.
  const std::string suffix = " (" + TFormPLCStatus::OemName() + " v1.00)";
  const struct {
    const char* name;
    bool enable;
    int kind;
    bool suppress;
    std::string want;
  } cases[] = {
      {"Appended", true, 2, false, "CPU" + suffix},
      {"Suppressed", true, 2, true, "CPU"},
      {"NotEnabled", false, 2, false, "CPU"},
      {"OtherKind", true, 1, false, "CPU"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Made anew in each round because the suffix is added in place; a kept buffer would carry the
    // earlier suffix along.
    char text[64] = "CPU";
    TFormPLCStatus::AppendItemSuffix(c.enable, c.kind, text, sizeof text, c.suppress);
    EXPECT_EQ(std::string(text), c.want);
  }
  EXPECT_EQ(TFormPLCStatus::OemName(), Quillon->Naming.PlcName.Get());
  // Eight bytes hold seven characters and the closing zero. "CPU (" takes five of them, which
  // leaves two for the start of the name.
  char small[8] = "CPU";
  TFormPLCStatus::AppendItemSuffix(true, 2, small, sizeof small, false);
  EXPECT_EQ(std::string(small), ("CPU" + suffix).substr(0, 7)) << "cut to the buffer";
}

TEST_F(LinkDialogs, StatusListKeepsItsSizeAndColumnsAfterARestart) {
  TFormPLCStatus* form = PLCStatusForm();
  EXPECT_EQ(form->windowTitle(), QString::fromUtf8("PLC状态"));
  EXPECT_EQ(form->ListView->headerItem()->text(0), QString::fromUtf8("项目"));
  EXPECT_EQ(form->ListView->columnWidth(0), 190);  // wide enough for the longest caption
  EXPECT_EQ(form->ListView->columnWidth(1), 200);
  // These values differ from the 190 and 200 checked above, so a new form that merely took its
  // defaults would fail below.
  form->resize(410, 333);
  form->ListView->setColumnWidth(0, 77);
  form->ListView->setColumnWidth(1, 155);
  // Deleting the form stands for the end of the program: it must store its layout and clear the
  // global pointer, so that the next PLCStatusForm call builds a new form instead of returning the
  // old address.
  delete form;
  EXPECT_EQ(FormPLCStatus, nullptr);
  form = PLCStatusForm();
  EXPECT_EQ(form->size(), QSize(410, 333));
  EXPECT_EQ(form->ListView->columnWidth(0), 77);
  EXPECT_EQ(form->ListView->columnWidth(1), 155);
}

// --- the station number ---

TEST_F(LinkDialogs, StationNumberTakesOnly1To254) {
  // The limits are tried from both sides: 0 and 255 are refused, 1 and 254 are taken. The refused
  // texts come first, so the accepted ones also show that an earlier refusal leaves nothing
  // behind.
  const struct {
    const char* text;
    bool accepted;
  } cases[] = {{"255", false}, {"0", false}, {"abc", false}, {"1", true}, {"254", true}};
  TFormStationNum* form = StationNumForm();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    Boxes.clear();
    form->SetStationNum(7);
    form->open();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form));
    EXPECT_EQ(form->focusWidget(), form->EditStationNum);
    // The old number is selected at opening, so typing replaces it. Without the selection the keys
    // would be added to the 7, and "1" would become a two-digit number.
    EXPECT_EQ(form->EditStationNum->selectedText(), "7");
    QTest::keyClicks(form->EditStationNum, c.text);
    QTest::mouseClick(form->TvBtnPanel->OkButton(), Qt::LeftButton);
    if (c.accepted) {
      EXPECT_TRUE(Boxes.isEmpty());
      EXPECT_FALSE(form->isVisible());
      EXPECT_EQ(form->result(), int(QDialog::Accepted));
      EXPECT_EQ(form->GetStationNum(), QString(c.text).toInt());
    } else {
      EXPECT_EQ(Boxes, QStringList{QString::fromUtf8("输入数值错误或超出范围,请重新输入!")});
      EXPECT_TRUE(form->isVisible());
      // After a refusal the wrong text is selected and has the focus, ready to be typed over.
      EXPECT_EQ(form->EditStationNum->selectedText(), c.text);
      EXPECT_EQ(form->focusWidget(), form->EditStationNum);
      // A refused entry leaves the form open; it must be closed here before the next round can
      // open it.
      form->reject();
    }
  }
  // Text that is no number reads as station 1, not 0, so the getter still gives a number in the
  // range.
  form->EditStationNum->setText("x");
  EXPECT_EQ(form->GetStationNum(), 1);
  form->SetStoreInLad(true);
  EXPECT_TRUE(form->GetStoreInLad());
  EXPECT_TRUE(form->CheckBoxLadSTNo->isChecked());
}

TEST_F(LinkDialogs, DuplicateCheckChangesOnlyWithOkAndSurvivesARestart) {
  const struct {
    const char* name;
    bool ok;
    bool want;
  } cases[] = {{"Cancel", false, true}, {"Ok", true, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Stored before the form is made, because the form takes NeedCheck from there when it is
    // built. Both rounds thus start with the check on, whatever the round before stored.
    Reg.SaveBoolean("", "WriteSTNeedChk", true);
    TFormStationNum* form = StationNumForm();
    ASSERT_TRUE(form->NeedCheck);
    form->SetStationNum(3);
    form->open();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form));
    EXPECT_TRUE(form->CheckBoxNeedChk->isChecked());
    QTest::mouseClick(form->CheckBoxNeedChk, Qt::LeftButton);
    ASSERT_FALSE(form->CheckBoxNeedChk->isChecked());
    // The click on the check box alone changes nothing that lasts: Cancel keeps NeedCheck true, OK
    // takes over the cleared box.
    QTest::mouseClick(c.ok ? form->TvBtnPanel->OkButton() : form->TvBtnPanel->CancelButton(), Qt::LeftButton);
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(form->NeedCheck, c.want);
    delete form;  // the program ends
    // Starts as the opposite of the expected value, so the check passes only if LoadBoolean really
    // delivers the stored one.
    bool stored = !c.want;
    Reg.LoadBoolean("", "WriteSTNeedChk", stored);
    EXPECT_EQ(stored, c.want);
    form = StationNumForm();
    EXPECT_EQ(form->NeedCheck, c.want);
    // NeedCheck may be right while the box is not, so the form is opened once more to see that the
    // box is set from it.
    form->open();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form));
    EXPECT_EQ(form->CheckBoxNeedChk->isChecked(), c.want) << "the next opening";
    form->reject();
    delete form;
  }
}

// --- the password change over the main form ---

TEST_F(LinkDialogs, PasswordChangeTakesLettersAndDigitsOnly) {
  ASSERT_NE(FormPwd, nullptr);
  FormPwd->setWindowTitle(QString::fromUtf8("变更程序密码"));
  FormPwd->HasPassword = true;
  // The length decides how far the passwords are filled up: the results below are 8 characters
  // long with blanks at the end.
  FormPwd->PasswordLength = 8;
  FormPwd->open();
  ASSERT_TRUE(QTest::qWaitForWindowActive(FormPwd));
  QTest::keyClicks(FormPwd->EditOldPwd, "a-1");
  QTest::keyClick(FormPwd->EditOldPwd, Qt::Key_Down);
  // The new password drops the hyphen and the blank, so "k-9 " becomes "K9". The old password
  // above keeps its hyphen: "a-1" is passed on as "A-1". Both are turned into capitals.
  QTest::keyClicks(FormPwd->EditNewPwd, "k-9 ");
  QTest::keyClick(FormPwd->EditNewPwd, Qt::Key_Down);
  // Matches what is left of the new password, not the keys typed for it; the form closes on OK
  // with this pair.
  QTest::keyClicks(FormPwd->EditVerify, "k9");
  ScreenShot("password_change");
  QTest::mouseClick(FormPwd->BitBtnOK, Qt::LeftButton);
  EXPECT_FALSE(FormPwd->isVisible());
  // Only the first 8 places are compared: "A-1" and five blanks here, "K9" and six blanks below.
  EXPECT_EQ(std::string(FormPwd->OldPassword.begin(), FormPwd->OldPassword.begin() + 8), "A-1     ");
  EXPECT_EQ(std::string(FormPwd->NewPassword.begin(), FormPwd->NewPassword.begin() + 8), "K9      ");
}

// --- the time-out dialog ---

TEST_F(LinkDialogs, TimeOutDialogStoresOnlyValuesInRange) {
  // The time-out runs from 1 to 30 and the retries from 1 to 7; each limit has a row inside and
  // one just outside. For the refused rows, focus names the box where the cursor must end.
  const struct {
    const char *timeOut, *retry;
    bool accepted;
    const char* focus;
  } cases[] = {
      {"30", "7", true, nullptr},       {"1", "1", true, nullptr},      {"31", "7", false, "EditTimeOut"},
      {"0", "7", false, "EditTimeOut"}, {"5", "8", false, "EditRetry"}, {"5", "0", false, "EditRetry"},
      {"x", "9", false, "EditRetry"},
  };
  ASSERT_NE(FormLinkAdvance, nullptr) << "made at start-up";
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.timeOut) + "/" + c.retry);
    // Known values before each round: the accepted rows of earlier rounds have changed them, and
    // the refused rows are compared with exactly these.
    PLC->TimeOut = 2;
    PLC->Retry = 4;
    Quillon->TimerClock->setInterval(2000);
    TFormLinkAdvance* form = FormLinkAdvance;
    form->open();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form));
    EXPECT_EQ(form->EditTimeOut->text(), "2");
    EXPECT_EQ(form->EditRetry->text(), "4");
    // The box opens with "2" in it; selecting it lets the typed text replace it, where "30" would
    // otherwise be added to the old digit.
    form->EditTimeOut->selectAll();
    QTest::keyClicks(form->EditTimeOut, c.timeOut);
    form->EditRetry->selectAll();
    QTest::keyClicks(form->EditRetry, c.retry);
    QTest::mouseClick(form->BitBtnOK, Qt::LeftButton);
    if (c.accepted) {
      EXPECT_FALSE(form->isVisible());
      EXPECT_EQ(PLC->TimeOut, QString(c.timeOut).toInt());
      EXPECT_EQ(PLC->Retry, QString(c.retry).toInt());
      // The clock's interval follows the time-out in milliseconds, so 30 gives 30000.
      EXPECT_EQ(Quillon->TimerClock->interval(), QString(c.timeOut).toInt() * 1000);
    } else {
      EXPECT_TRUE(form->isVisible());
      EXPECT_EQ(QApplication::focusWidget()->objectName(), c.focus);
      // Cancel after a refused OK must leave all three values alone. That shows OK stores nothing
      // when just one of the two boxes is wrong.
      QTest::mouseClick(form->BitBtnCancel, Qt::LeftButton);
      EXPECT_EQ(PLC->TimeOut, 2);
      EXPECT_EQ(PLC->Retry, 4);
      EXPECT_EQ(Quillon->TimerClock->interval(), 2000);
    }
  }
}

TEST_F(LinkDialogs, TimeOutDialogColoursTheValues) {
  TFormLinkAdvance* form = FormLinkAdvance;
  form->open();
  ASSERT_TRUE(QTest::qWaitForWindowActive(form));
  // Green marks a number in the range, red everything else: one above the limit, an empty box and
  // a letter.
  const struct {
    QLineEdit* edit;
    const char* text;
    QColor want;
  } cases[] = {
      {form->EditTimeOut, "30", QColor(0, 0x80, 0)}, {form->EditTimeOut, "31", QColor(255, 0, 0)},
      {form->EditTimeOut, "", QColor(255, 0, 0)},    {form->EditRetry, "7", QColor(0, 0x80, 0)},
      {form->EditRetry, "8", QColor(255, 0, 0)},     {form->EditRetry, "a", QColor(255, 0, 0)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    // The box is emptied and filled by key, so the colour changes as it does for a user. In the
    // row with the empty text no key follows, and the red comes from the Delete alone.
    c.edit->selectAll();
    QTest::keyClick(c.edit, Qt::Key_Delete);
    QTest::keyClicks(c.edit, c.text);
    EXPECT_EQ(c.edit->palette().color(QPalette::Text), c.want);
  }
  form->reject();
}

// --- the communication-trace window ---

TEST_F(LinkDialogs, TraceCommandIsShownOnlyWithTheDebugOption) {
  // The command is hidden at first and appears only when the command line with -DEBUG has been
  // read.
  EXPECT_FALSE(Quillon->ActionDebugLink->isVisible());
  Quillon->ParseCommandLine(std::vector<AnsiString>{"-DEBUG"});
  EXPECT_TRUE(Quillon->ActionDebugLink->isVisible());
  EXPECT_EQ(Quillon->ActionDebugLink->text(), QString::fromUtf8("通讯除错"));
  ClickMenu(Quillon->MMView, Quillon->ActionDebugLink);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(FormDebugLink));
  // The window must not be modal, or the main form could not be used while the trace is open.
  EXPECT_FALSE(FormDebugLink->isModal());
  EXPECT_EQ(FormDebugLink->windowTitle(), "DebugLink");
  FormDebugLink->hide();
}

// Lays a tick record into the central object's ring; the offset after it.
size_t PutRecord(size_t pos, uint32_t tick, const std::string& label, const std::string& frame) {
  // A record is the letter t, four tick bytes, label and frame, and a closing zero. No length is
  // stored, so the frame may hold no zero byte. Nothing is checked against the end of the ring:
  // the caller must leave room for the whole record.
  uint8_t* p = PLC->TraceRing.data() + pos;
  *p = 't';
  // The lowest byte goes first: a tick of 130 is laid down as 130, 0, 0, 0.
  for (int i = 0; i < 4; ++i) p[1 + i] = uint8_t(tick >> (8 * i));
  const std::string text = label + frame;
  std::memcpy(p + 5, text.data(), text.size());
  p[5 + text.size()] = 0;
  return pos + 5 + text.size() + 1;
}

TEST_F(LinkDialogs, RecordListsTheRingAndClrRecordEmptiesIt) {
  // The literal is split after \x02 because a hex escape takes in all hex digits that follow. The
  // C5 is the sum of the bytes before it: 0x02 + 0x30 + 0x31 + 0x30 + 0x32.
  const std::string frame =
      "\x02"
      "0102C5\x03";
  std::fill(PLC->TraceRing.begin(), PLC->TraceRing.end(), uint8_t(0));
  // Records start at offset 10, the position that ClrRecord goes back to. Each takes 5 + 15 + 1 =
  // 21 bytes, so the second starts at 31 and TracePos becomes 52.
  size_t at = PutRecord(10, 100, "S0005-E", frame);
  PLC->TracePos = int32_t(PutRecord(at, 130, "R0005-E", frame));
  PLC->SeqNo = 5;
  FormDebugLink->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(FormDebugLink));
  FormDebugLink->MMLink->trigger();
  ASSERT_TRUE(FormDebugLink->LinkTicked());
  FormDebugLink->MMCmd->trigger();
  EXPECT_FALSE(FormDebugLink->LinkTicked()) << "Record unticks Link";
  // The number in the first brackets is the offset of the frame's bytes in the ring: 10 + 5 + 7 =
  // 22 and 31 + 5 + 7 = 43. The reply's diff is its tick less that of the request, 130 - 100 = 30.
  const QStringList want = {"S0005-E [000022] [tick:00000100]",
                            "DataLen =     8 Byte",
                            "00000000   02 30 31 30 32 43 35 03                          .0102C5.        ",
                            QString(30, '-'),
                            "R0005-E [000043] [tick:00000130] [diff:00000030]",
                            "DataLen =     8 Byte",
                            "00000000   02 30 31 30 32 43 35 03                          .0102C5.        ",
                            QString(30, '=')};
  EXPECT_EQ(MemoLines(), want);
  ScreenShot("trace_listing");

  // Save writes the lines as they stand.
  FilePath = ProgramDir() + "/trace.txt";
  FormDebugLink->MMSave->trigger();
  QFile saved(FilePath);
  ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
  EXPECT_EQ(QString::fromLatin1(saved.readAll()), want.join('\n') + "\n");
  FilePath.clear();
  FormDebugLink->MMSave->trigger();  // Cancel: nothing happens
  EXPECT_TRUE(QFile::exists(ProgramDir() + "/trace.txt"));

  // The ring and the memo are cleared apart: ClrRecord empties the ring and leaves the text,
  // MMClear empties the text. Listing again afterwards proves that the ring is really empty.
  FormDebugLink->ClrRecord->trigger();
  EXPECT_EQ(PLC->TracePos, 10);
  EXPECT_EQ(PLC->SeqNo, 0);
  EXPECT_TRUE(std::all_of(PLC->TraceRing.begin(), PLC->TraceRing.end(), [](uint8_t b) { return b == 0; }));
  EXPECT_EQ(MemoLines(), want) << "the text is not touched";
  FormDebugLink->MMClear->trigger();
  EXPECT_TRUE(FormDebugLink->Memo->toPlainText().isEmpty());
  FormDebugLink->MMCmd->trigger();
  EXPECT_TRUE(FormDebugLink->Memo->toPlainText().isEmpty()) << "a cleared ring lists nothing";
  FormDebugLink->hide();
}

TEST_F(LinkDialogs, LinkItemDumpsTheFramesOfTheRealLink) {
  Online();
  FormDebugLink->MMClear->trigger();
  FormDebugLink->MMLink->trigger();
  // The two-character body "02" goes out as a frame of 8 bytes, which is the 8 at the end of the
  // Send line.
  ASSERT_TRUE(PLC->SendAndWait("02", 2, false, false));
  const QStringList lines = MemoLines();
  ASSERT_GE(lines.size(), 6);
  EXPECT_TRUE(lines[0].startsWith("Send [")) << lines[0].toStdString();
  EXPECT_TRUE(lines[0].endsWith("] 8"));
  EXPECT_EQ(lines[1], "DataLen =     8 Byte");
  EXPECT_TRUE(lines[2].startsWith("00000000   02 30 31 30 32 43 35 03"));
  // The reply's line is searched for and its byte count left open, since TCP may deliver one reply
  // in several pieces.
  const auto recv =
      std::find_if(lines.begin(), lines.end(), [](const QString& l) { return l.startsWith("RecvQ ["); });
  ASSERT_NE(recv, lines.end());
  EXPECT_TRUE(recv[1].startsWith("DataLen =  "));

  FormDebugLink->MMCmd->trigger();  // Record unticks it: the next exchange is not dumped
  FormDebugLink->MMClear->trigger();
  ASSERT_TRUE(PLC->SendAndWait("02", 2, false, false));
  EXPECT_TRUE(FormDebugLink->Memo->toPlainText().isEmpty());
}

// A clean frame 11, a rejected reply to 12, then 13 and 14 over TCP: the
// listing shows the exchange before the failure, the failure and the first
// exchange after it.
TEST_F(LinkDialogs, TraceOfARejectedReplyOverTheRealLink) {
  Online();
  // Put in after Online, so its counter starts with the first frame of this test. The lambda is
  // mutable because it keeps that count in itself.
  peer->SetScript([c = controller, n = 0](const std::string& r) mutable {
    ++n;
    // The second request gets the fixed reply. Its sum is right, 0x1B4 with the low byte B4, so it
    // is not the checksum that makes the link reject it.
    if (n == 2)
      return peer::Answer{{"\x02"
                           "010000100B4\x03"},
                          false};
    return c->Respond(r);
  });
  std::fill(PLC->TraceRing.begin(), PLC->TraceRing.end(), uint8_t(0));
  PLC->TracePos = 10;
  PLC->SeqNo = 10;
  // SeqNo starts at 10, so the first frame is 11 and four calls reach at least 14. All four must
  // succeed, the one that met the rejected reply included.
  for (int i = 0; i < 4; ++i) ASSERT_TRUE(PLC->SendAndWait("02", 2, false, false));
  EXPECT_GE(PLC->SeqNo, 14) << "frames after 13 are not recorded";
  FormDebugLink->MMClear->trigger();
  FormDebugLink->MMCmd->trigger();
  // Only the header lines start with S or R; the dump lines start with a digit, a D or a rule.
  // Seven characters hold the letter, the number and the -E mark or two blanks.
  QStringList labels;
  for (const QString& l : MemoLines())
    if (l.startsWith('S') || l.startsWith('R')) labels << l.left(7);
  EXPECT_EQ(labels, (QStringList{"S0011  ", "R0011  ", "S0012-E", "R0012-E", "S0013  ", "R0013  "}));
}

// A close request is listed with its date and time.
TEST_F(LinkDialogs, CloseRequestIsListedWithItsDateAndTime) {
  Online();
  std::fill(PLC->TraceRing.begin(), PLC->TraceRing.end(), uint8_t(0));
  PLC->TracePos = 10;
  PLC->StatusValid = true;
  PLC->CloseLink();
  FormDebugLink->MMClear->trigger();
  FormDebugLink->MMCmd->trigger();
  const QStringList lines = MemoLines();
  ASSERT_FALSE(lines.isEmpty());
  EXPECT_TRUE(lines[0].startsWith("S")) << lines[0].toStdString();
  const QString today = QLocale().toString(QDate::currentDate(), QLocale::ShortFormat);
  EXPECT_TRUE(lines[0].contains(" [" + today + " ")) << lines[0].toStdString();
  // This kind of record carries the date and time in the place of the tick.
  EXPECT_FALSE(lines[0].contains("tick:"));
}

}  // namespace
