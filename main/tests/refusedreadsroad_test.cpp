// A read the controller refused with error digit 1 is a read not given, on
// the real main form over TCP to a controller in the test: it is told once
// with "联机发生错误或取消联机动作!", never as a refused write ("PLC未接受写入的数值!"),
// and no done text claims more than the controller took. 站号 with the
// program's number keeps the project's byte only once the controller took
// it. The temporary link of 程序比对 and the communication-mode commands
// fails its opening aloud when a request of it is refused. Monitoring's
// verification of the program, refused, is told and tried again. A
// connection the controller drops is told in the socket's words, and that
// box's time is no waiting.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <functional>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "link/TFormFlash.h"
#include "link/TFormLink.h"
#include "link/TFormPortSetup.h"
#include "link/TFormStationNum.h"
#include "support/RefusalRoad.h"
#include "tvwin/BtnPanel.h"

namespace {

using refusal_road::kLinkFailed;
using refusal_road::kNotTaken;

constexpr uint16_t kStationByte = 424;
constexpr const char* kAskAfterTicks = "联机发生错误,是否继续尝试联机?";
constexpr const char* kAskAfterWait = "联机发生错误*,是否继续尝试联机?";
constexpr const char* kProgramDiffers = "目前项目与联机PLC资料不一致或PLC程序密码封锁!\n 请重新联机";
constexpr const char* kProgramIdDone = "变更程序ID完成!";
constexpr const char* kPortDone = "通讯参数设定完成!";

class RefusedReads : public refusal_road::RefusalRoad {
 protected:
  static int Count(const std::vector<std::string>& bodies, const std::string& prefix) {
    int n = 0;
    for (const std::string& b : bodies) n += b.rfind(prefix, 0) == 0;
    return n;
  }
  // The refusals since the last Refuse(); none waits any more.
  int EndRefusals() {
    const int refused = Refused();
    Refuse("", 0, 0);
    RefuseNothing();
    return refused;
  }
  // The dialogs the command opened, by class, each rejected unless answer takes it.
  void RecordDialogs(std::function<int(QDialog&)> answer = nullptr) {
    opened.clear();
    answerDialog = [this, answer](QDialog& d) {
      if (dynamic_cast<TFormLink*>(&d) != nullptr) return -1;
      opened << d.objectName();
      return answer ? answer(d) : int(QDialog::Rejected);
    };
  }

  QStringList opened;
};

// Each read refused with digit 1 (every status read from the moment the
// command needs one, so that the link's own polls take none of them); the
// fields and words written before a status read were taken, and their done
// text follows the read's failure.
TEST_F(RefusedReads, AReadRefusedWithDigitOneIsToldAsNotGiven) {
  const struct {
    const char* name;
    std::function<void()> run;
    QStringList shown;
    QStringList opened;  // the dialogs the command showed
  } cases[] = {
      {"站号's read of the number",
       [this] {
         Refuse("36", 0, 1);
         RecordDialogs();
         ClickPlc(Form().ActionSetupStationNum);
       },
       {kLinkFailed},
       {}},
      {"PLC状态's station read: the window without its station row",
       [this] {
         Refuse("36", 0, 1);
         RecordDialogs();
         ClickAction(Form().ActionPLSStatus);
       },
       {kLinkFailed},
       {"FormPLCStatus"}},
      {"PLC ID's status read",
       [this] {
         Refuse("02", 0, 1000);
         RecordDialogs();
         ClickAction(Form().ActionSetupPLCID);
       },
       {kLinkFailed},
       {}},
      {"程序ID's status read after the field taken",
       [this] {
         RefuseAfter("25", "02", 1000);
         NewValue("ID01");
         ClickAction(Form().ActionLadID);
         EXPECT_TRUE(Form().Modified) << "the field the controller took is the project's";
       },
       {kLinkFailed, kProgramIdDone},
       {}},
      {"the MEMORY_PACK wizard's status read before the system backup",
       [this] {
         RecordDialogs([this](QDialog& d) {
           auto* flash = dynamic_cast<TFormFlash*>(&d);
           if (flash == nullptr) return int(QDialog::Rejected);
           ToTheBurnRanges(*flash);
           QTest::mouseClick(flash->RadioButtonSysBack, Qt::LeftButton, {},
                             QPoint(6, flash->RadioButtonSysBack->height() / 2));
           Refuse("02", 0, 1000);
           Mark();
           QTest::mouseClick(flash->BitBtnNext, Qt::LeftButton);  // 开始
           EXPECT_TRUE(flash->isVisible()) << "the wizard stays for the user to leave";
           if (flash->isVisible()) QTest::mouseClick(flash->BitBtnCancel, Qt::LeftButton);
           return d.result();
         });
         ClickPlc(Form().ActionFlash);
         EXPECT_EQ(Count(Bodies(), "3B"), 0) << "no burn";
       },
       {kLinkFailed},
       {"FormFlash"}},
      {"通讯参数's status read after the words taken",
       [this] {
         RecordDialogs([this](QDialog& d) {
           auto* f = dynamic_cast<TFormPortSetup*>(&d);
           if (f == nullptr) return int(QDialog::Rejected);
           f->ComboBoxBaudRate->setCurrentIndex(f->ComboBoxBaudRate->findText("57600"));
           f->ComboBoxParity->setCurrentIndex(0);
           f->ComboBoxDataBit->setCurrentIndex(1);
           f->ComboBoxStopBit->setCurrentIndex(1);
           RefuseAfter("17", "02", 1000);
           QTest::mouseClick(f->BitBtnOK, Qt::LeftButton);
           if (f->isVisible()) f->BitBtnCancel->click();
           return d.result();
         });
         ClickPlc(Form().ActionSetupPort1);
       },
       {kLinkFailed, kPortDone},
       {"FormPortSetup"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_NO_FATAL_FAILURE(OnlineWith());
    opened.clear();
    c.run();
    answerDialog = nullptr;
    EXPECT_GE(EndRefusals(), 1) << "the read went out";
    EXPECT_EQ(shown, c.shown);
    EXPECT_EQ(Shown(kNotTaken), 0);
    EXPECT_EQ(opened, c.opened);
    ExpectIdleOnline();
  }
}

// 站号 with the number stored in the program: the controller takes the
// number, then refuses the program's station word or the sum word after
// it. The project's byte and its mark stay as they were, and the
// controller's program byte is its earlier one; told once.
TEST_F(RefusedReads, AStationByteTheControllerDidNotTakeStaysOutOfTheProject) {
  const struct {
    const char* name;
    int pass;  // program-word writes taken before the refused one
  } cases[] = {
      {"the station word refused", 0},
      {"the sum word refused", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_NO_FATAL_FAILURE(OnlineWith());
    const std::vector<uint8_t> image(PLC->ProjectMem->Image, PLC->ProjectMem->Image + TPLCMem::kImageSize);
    uint8_t controllerByte = 0;
    {
      std::lock_guard<std::mutex> lock(controller->mutex);
      controllerByte = controller->memory[kStationByte];
    }
    ASSERT_NE(image[kStationByte], 7);
    RecordDialogs([&](QDialog& d) {
      auto* f = dynamic_cast<TFormStationNum*>(&d);
      if (f == nullptr) return int(QDialog::Rejected);
      f->EditStationNum->setText("7");
      f->CheckBoxLadSTNo->setChecked(true);
      Refuse("03", c.pass, 1);
      f->TvBtnPanel->OkButton()->click();
      return d.result();
    });
    ClickPlc(Form().ActionSetupStationNum);
    answerDialog = nullptr;
    EXPECT_EQ(EndRefusals(), 1);
    EXPECT_EQ(shown, QStringList{kNotTaken});
    EXPECT_EQ(PLC->StationNo, 7) << "the number itself was taken";
    EXPECT_TRUE(std::equal(image.begin(), image.end(), PLC->ProjectMem->Image)) << "the image as before";
    EXPECT_FALSE(Form().Modified);
    {
      std::lock_guard<std::mutex> lock(controller->mutex);
      EXPECT_EQ(controller->memory[kStationByte], controllerByte);
    }
    ExpectIdleOnline();
    PLC->StationNo = 1;
    FormLink->SelectedProfile()->Station = 1;
  }
}

// A request of the temporary link's opening refused with digit 1: the
// command ends told, with no result, and the link closed as after an
// opening that failed.
TEST_F(RefusedReads, ATemporaryLinkWhoseOpeningIsRefusedSaysSo) {
  const struct {
    const char* name;
    std::string refused;
    QAction* TQuillon::*command;
  } cases[] = {
      {"程序比对, the system information", "2A", &TQuillon::ActionCmpPLCLad},
      {"程序比对, the status", "00", &TQuillon::ActionCmpPLCLad},
      {"the communication-mode 执行, the system information", "2A", &TQuillon::ActionCommRun},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_NO_FATAL_FAILURE(OnlineWith());
    ClickPlc(Form().ActionOffLine);
    ASSERT_EQ(Form().LinkState, 1);
    shown.clear();
    Refuse(c.refused, 0, 1);
    Mark();
    RecordDialogs();
    ClickPlc(Form().*c.command);
    answerDialog = nullptr;
    EXPECT_EQ(EndRefusals(), 1) << "the opening went out";
    EXPECT_EQ(shown, QStringList{kLinkFailed});
    EXPECT_TRUE(opened.isEmpty()) << opened.join("|").toStdString();
    const std::vector<std::string> bodies = Bodies();
    EXPECT_EQ(Count(bodies, "11"), 0) << "nothing read";
    EXPECT_EQ(Count(bodies, "1A"), 0) << "nothing run";
    EXPECT_EQ(Form().LinkState, 1);
    EXPECT_EQ(PLC->Medium, lmNone);
    EXPECT_FALSE(PLC->Connected());
    EXPECT_FALSE(Form().TimerClock->isActive());
  }
}

// The monitoring's verification of the program, refused every round (told
// once), goes on between the requests of a RUN or STOP the controller takes:
// the command ends without a word more. The refused read is the
// monitoring's, not a value the controller did not take.
TEST_F(RefusedReads, AVerificationRefusedDuringRunOrStopIsNoValueNotTaken) {
  ASSERT_NO_FATAL_FAILURE(OnlineWith({frame_test::Plain()}));
  ControllerHoldsTheProject();
  ASSERT_TRUE(QTest::qWaitFor([] { return PLC->MonitorRefs.Count() > 0; }, 3000))
      << "the editor monitors its network's elements";
  RefuseWith(1, "11", 0, 1000);
  Silence("", 1);
  ASSERT_TRUE(QTest::qWaitFor([&] { return Refused() >= 2 && Shown(kLinkFailed) == 1; }, 15000))
      << Refused() << " refused: " << shown.join("|").toStdString();
  answers["请确认PLC是否要执行运转!"] = QMessageBox::Yes;
  answers["请确认PLC是否要停止运转!"] = QMessageBox::Yes;
  const struct {
    const char* name;
    QAction* TQuillon::*action;
    bool running;
  } cases[] = {{"执行", &TQuillon::ActionRun, true}, {"停止运转", &TQuillon::ActionStop, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    shown.clear();
    Mark();
    const int refusedBefore = Refused();
    ClickPlc(Form().*c.action);
    ASSERT_TRUE(QTest::qWaitFor([] { return !PLC->Busy && !PLC->AwaitingReply; }, 10000));
    EXPECT_GT(Refused(), refusedBefore) << "a verification was refused during the command";
    EXPECT_EQ(shown, QStringList{QString::fromUtf8(c.running ? "请确认PLC是否要执行运转!"
                                                             : "请确认PLC是否要停止运转!")});
    EXPECT_EQ(PLC->IsRun(), c.running);
    std::lock_guard<std::mutex> lock(controller->mutex);
    EXPECT_EQ(controller->running, c.running);
  }
  EndRefusals();
  ExpectIdleOnline();
}

// Monitoring the elements of the editor's network, after a tick that passed
// unanswered, owes a verification of the program; the controller refuses its
// read once with digit 1. The refusal is told once, the verification stays
// due and the next round reads again: the same program is verified and
// monitoring goes on; a program that differs is found by that read (4476)
// and the link ends. A warning digit is the controller's answer: its box
// alone, and no read again (its box would come every round).
TEST_F(RefusedReads, AVerificationRefusedOnceIsToldAndReadAgain) {
  const struct {
    const char* name;
    int digit;
    bool differs;
    int reads;  // the verification's read requests
    QStringList shown;
  } cases[] = {
      {"the same program", 1, false, 2, {kLinkFailed}},
      {"a program that differs", 1, true, 2, {kLinkFailed, kProgramDiffers}},
      {"a warning digit", 2, false, 1, {QString::fromUtf8("不合法数值")}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_NO_FATAL_FAILURE(OnlineWith({frame_test::Plain()}));
    ControllerHoldsTheProject();
    ASSERT_TRUE(QTest::qWaitFor([] { return PLC->MonitorRefs.Count() > 0; }, 3000))
        << "the editor monitors its network's elements";
    if (c.differs) {
      std::lock_guard<std::mutex> lock(controller->mutex);
      controller->memory[300] ^= 0x01;
    }
    RefuseWith(c.digit, "11", 0, 1);
    Silence("", 1);
    int reads = 0;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
          for (const std::string& b : Bodies()) reads += b.rfind("11", 0) == 0;
          return reads >= c.reads && !PLC->VerifyDue && !PLC->Busy;
        },
        15000))
        << reads << " reads: " << shown.join("|").toStdString();
    EXPECT_EQ(reads, c.reads);
    EXPECT_EQ(EndRefusals(), 1);
    EXPECT_EQ(shown, c.shown);
    if (c.differs) {
      EXPECT_EQ(Form().LinkState, 1);
      EXPECT_FALSE(PLC->Connected());
      continue;
    }
    ExpectIdleOnline();
    // Monitoring goes on, and no verification is owed any more.
    Mark();
    QTest::qWait(1500);
    const std::vector<std::string> after = Bodies();
    EXPECT_GT(Count(after, "15"), 0);
    EXPECT_EQ(Count(after, "11"), 0);
    EXPECT_EQ(shown, c.shown);
  }
}

// The controller closes its end of the TCP connection on 站号's read. The
// socket's own words stand in a box three seconds, longer than the link's
// time-out, and no question of the link comes while it stands; after OK the
// read is asked about once its own time-out passed, 否 ends the link
// offline, and the command says its read was not given: no dialog opens.
TEST_F(RefusedReads, ADroppedConnectionsBoxIsNoWaiting) {
  const QString closed = QStringLiteral("The remote host closed the connection");
  ASSERT_NO_FATAL_FAILURE(OnlineWith());
  answers[kAskAfterTicks] = answers[kAskAfterWait] = QMessageBox::No;
  const int32_t retry = std::exchange(PLC->Retry, 1);
  QStringList underTheBox;
  TMsgBoxAnswer road = SetMsgBoxAnswer({});
  SetMsgBoxAnswer([&](QMessageBox& box) {
    if (box.text() != closed) return road(box);
    const QMessageBox::StandardButton answer = road(box);
    const qsizetype before = shown.size();
    QTest::qWait(3000);
    underTheBox = shown.mid(before);
    return answer;
  });
  HangUp("36");
  RecordDialogs();
  ClickPlc(Form().ActionSetupStationNum);
  answerDialog = nullptr;
  SetMsgBoxAnswer(road);
  EXPECT_TRUE(underTheBox.isEmpty()) << underTheBox.join("|").toStdString();
  QStringList seen;
  for (const QString& b : shown)
    seen << (b.contains(QString::fromUtf8("是否继续尝试联机")) ? QString::fromUtf8(kAskAfterTicks) : b);
  EXPECT_EQ(seen, (QStringList{closed, QString::fromUtf8(kAskAfterTicks), QString::fromUtf8(kLinkFailed)}));
  EXPECT_TRUE(opened.isEmpty()) << opened.join("|").toStdString();
  EXPECT_EQ(Form().LinkState, 1);
  EXPECT_EQ(PLC->Medium, lmNone);
  EXPECT_FALSE(PLC->Connected());
  EXPECT_FALSE(PLC->Busy || PLC->ModalPause);
  // Offline, the link's clock stops at its next tick.
  EXPECT_TRUE(QTest::qWaitFor([this] { return !Form().TimerClock->isActive(); },
                              2 * Form().TimerClock->interval() + 500));
  PLC->Retry = retry;
}

}  // namespace
