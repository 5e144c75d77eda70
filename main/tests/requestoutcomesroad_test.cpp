// What a command tells when a request of its own was not taken, on the real
// main form over TCP to a controller in the test: a refusal with error digit
// 1 is told once with "PLC未接受写入的数值!", a request the link never sent or
// gave up with "联机发生错误或取消联机动作!", never a success text; a refused or
// lost clear leaves project, profile and link as they were; the RUN guard
// counts a STOP only when a status read after it shows the controller
// stopped; a verification that read nothing verifies nothing.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "editor/dialogs/TFormPassword.h"
#include "editor/dialogs/TFormPwd.h"
#include "link/TFormClearPLC.h"
#include "link/TFormFlash.h"
#include "link/TFormFlashWrite.h"
#include "link/TFormLink.h"
#include "link/TFormStationNum.h"
#include "support/RefusalRoad.h"
#include "tvutil/MsgBoxHook.h"
#include "tvutil/OperandRef.h"
#include "tvutil/RefCodes.h"
#include "tvwin/BtnPanel.h"

namespace {

using frame_test::Plain;
using refusal_road::kCpu;
using refusal_road::kLinkFailed;
using refusal_road::kNotTaken;

constexpr uint16_t kFlashCpu = 0x500;  // saves its program into Flash item by item
constexpr uint16_t kOlderCpu = 900;
constexpr uint16_t kStationByte = 424;
constexpr const char* kRetry = "联机发生错误*,是否继续尝试联机?";  // 4304; 4303 is shown as it
constexpr const char* kRetryTicks = "联机发生错误,是否继续尝试联机?";
constexpr const char* kStopToEdit = "PLC运转中,无法进行程序编辑!\n是否停止PLC并继续编辑?";
constexpr const char* kAskClearAll = "请确定要清除程序+资料?";

class RequestOutcomes : public refusal_road::RefusalRoad {
 protected:
  // The bodies since the mark that begin with prefix.
  int Count(const std::vector<std::string>& bodies, const std::string& prefix) {
    return int(std::count_if(bodies.begin(), bodies.end(),
                             [&](const std::string& b) { return b.rfind(prefix, 0) == 0; }));
  }
  // A register write's body up to the value.
  static std::string WriteOf(const char* ref) {
    unsigned char type = 0;
    uint32_t number = 0;
    char text[16] = {};
    EXPECT_TRUE(StrToType(ref, type, number) && TypeToLinkStrVer(text, type, number, kCpu));
    std::string body = std::string("170101") + text;
    if (body[6] >= '4' && body[6] <= '7') body[6] = char(body[6] - 4);
    return body;
  }
  // Requests that begin with prefix go unanswered, and the link's questions are answered No.
  void GiveUp(const std::string& prefix) {
    PLC->Retry = 1;
    answers[kRetry] = answers[kRetryTicks] = QMessageBox::No;
    Silence(prefix, 1000);
  }
  // 清除资料 with the choice of radio.
  void Clear(QRadioButton* TFormClearPLC::*radio) {
    answerDialog = [radio](QDialog& d) {
      auto* f = dynamic_cast<TFormClearPLC*>(&d);
      if (f == nullptr) return -1;
      (f->*radio)->click();
      return int(QDialog::Accepted);
    };
    ClickPlc(Form().ActionClearPLC);
    answerDialog = nullptr;
  }
  std::vector<uint8_t> Image() const {
    return {PLC->ProjectMem->Image, PLC->ProjectMem->Image + TPLCMem::kImageSize};
  }
  LinkIniInf& Profile() const { return *FormLink->SelectedProfile(); }
  void ForgetRetryAnswers() {
    answers.erase(kRetry);
    answers.erase(kRetryTicks);
  }
  int readMs = 0;  // how long a refusal's box is read before its answer
};

// Each of these commands had a refusal with digit 1, which the link drops
// without a word, end as if done or in silence: now it is told once, and no
// success text follows.
TEST_F(RequestOutcomes, EveryRefusalWithDigitOneIsToldOnce) {
  const struct {
    const char* name;
    uint16_t cpu;
    std::vector<frame_test::NetCode> program;
    std::string refused;  // the body prefix refused once
    std::function<void()> command;
    const char* done;  // a success text that must not show
  } cases[] = {
      {"networks deleted",
       kCpu,
       {Plain(), Plain(), Plain()},
       "1D",
       [this] {
         answers["请确定是否删除解题网络?"] = QMessageBox::Yes;
         Key(Qt::Key_Down, Qt::ShiftModifier);
         Key(Qt::Key_Delete);
       },
       nullptr},
      {"执行",
       kCpu,
       {},
       "1A",
       [this] {
         answers["请确认PLC是否要执行运转!"] = QMessageBox::Yes;
         ClickPlc(Form().ActionRun);
         EXPECT_FALSE(PLC->IsRun());
       },
       nullptr},
      {"停止运转",
       kCpu,
       {},
       "1A",
       [this] {
         {
           std::lock_guard<std::mutex> lock(controller->mutex);
           controller->running = true;
         }
         ASSERT_TRUE(QTest::qWaitFor([] { return PLC->IsRun(); }, 5000));
         answers["请确认PLC是否要停止运转!"] = QMessageBox::Yes;
         ClickPlc(Form().ActionStop);
         EXPECT_TRUE(PLC->IsRun());
         std::lock_guard<std::mutex> lock(controller->mutex);
         controller->running = false;
       },
       nullptr},
      {"registers cleared",
       kCpu,
       {},
       "28",
       [this] {
         answers["请确定要清除寄存器?"] = QMessageBox::Yes;
         Clear(&TFormClearPLC::RadioButtonClearReg);
       },
       nullptr},
      {"coils cleared",
       kCpu,
       {},
       "26",
       [this] {
         answers["请确定要清除线圈?"] = QMessageBox::Yes;
         Clear(&TFormClearPLC::RadioButtonClearCoil);
       },
       nullptr},
      {"a new PLC ID",
       kCpu,
       {},
       "25",
       [this] {
         NewValue("ID01");
         ClickAction(Form().ActionSetupPLCID);
       },
       "PLC ID设定完成!"},
      {"ON from the ladder's 控制 menu",
       kCpu,
       {Plain()},
       "10",
       [this] { ClickAction(Form().ActionForceOn); },
       nullptr},
      {"程序储存至Flash",
       kFlashCpu,
       {},
       "33",
       [this] {
         answerDialog = [](QDialog& d) {
           auto* f = dynamic_cast<TFormFlashWrite*>(&d);
           if (f == nullptr) return -1;
           f->RadioButtonAll->click();
           return int(QDialog::Accepted);
         };
         ClickPlc(Form().ActionFlashWrite);
         answerDialog = nullptr;
       },
       nullptr},
      {"the Flash save after 储存至PLC",
       kFlashCpu,
       {},
       "33",
       [this] {
         ClickPlc(Form().ActionOffLine);
         Download();
       },
       nullptr},
      {"the Flash save at 离线",
       kFlashCpu,
       {},
       "33",
       [this] {
         PLC->FlashOutOfDate = PLC->FlashPending[0] = true;
         ClickPlc(Form().ActionOffLine);
         EXPECT_EQ(Form().LinkState, 1);
         EXPECT_TRUE(PLC->FlashPending[0]) << "still to be saved";
       },
       nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_NO_FATAL_FAILURE(OnlineWith(c.program, c.cpu));
    RefuseWith(1, c.refused, 0, 1);
    c.command();
    EXPECT_EQ(Refused(), 1) << "the request went out";
    EXPECT_EQ(Shown(kNotTaken), 1) << shown.join("|").toStdString();
    if (c.done != nullptr) EXPECT_EQ(Shown(c.done), 0);
    Refuse("", 0, 0);
    ForgetRetryAnswers();
  }
}

// 清除资料: a clear the controller refused, or one the link gave up, leaves
// the project, the profile and the link as they were and reads nothing
// again; only a clear of everything from CPU 1024 goes unanswered by design.
TEST_F(RequestOutcomes, AClearNotTakenChangesNothing) {
  const struct {
    const char* name;
    uint16_t cpu;
    QRadioButton* TFormClearPLC::*choice;
    std::function<void()> fault;
    std::string clear;  // the clear's body
    QStringList shown;
    int linkState;
  } cases[] = {
      {"everything, refused (digit 1)",
       kCpu,
       &TFormClearPLC::RadioButtonClearAll,
       [this] { RefuseWith(1, "1F", 0, 1); },
       "1F",
       {kAskClearAll, kNotTaken},
       5},
      {"everything, refused (digit 2)",
       kCpu,
       &TFormClearPLC::RadioButtonClearAll,
       [this] { RefuseWith(2, "1F", 0, 1); },
       "1F",
       {kAskClearAll, "不合法数值"},
       5},
      // The clear waits for a refusal as long as its silence would take to
      // mean "taken"; a refusal that came in time but whose box the user read
      // for longer ended the link under the online window.
      {"everything, refused (digit 14), its box read past the clear's patience",
       kCpu,
       &TFormClearPLC::RadioButtonClearAll,
       [this] {
         RefuseWith(14, "1F", 0, 1);
         readMs = int(2 * PLC->ClockPeriod()) + 1000;
       },
       "1F",
       {kAskClearAll, "Reject access"},
       5},
      {"the program, given up",
       kCpu,
       &TFormClearPLC::RadioButtonClearLadder,
       [this] { GiveUp("1E"); },
       "1E",
       {"请确定要清除程序?", kRetry, kLinkFailed},
       1},
      {"everything below CPU 1024, given up",
       kOlderCpu,
       &TFormClearPLC::RadioButtonClearAll,
       [this] { GiveUp("16"); },
       "16",
       {kAskClearAll, kRetry, kLinkFailed},
       1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_NO_FATAL_FAILURE(OnlineWith({Plain()}, c.cpu));
    const std::vector<uint8_t> image = Image();
    const int units = PLC->MainSections.Count();
    answers[kAskClearAll] = QMessageBox::Yes;
    answers["请确定要清除程序?"] = QMessageBox::Yes;
    readMs = 0;
    c.fault();
    // A refusal's box read a while, with events running, as a user reads it.
    const TMsgBoxAnswer answer = SetMsgBoxAnswer(nullptr);
    SetMsgBoxAnswer([&](QMessageBox& box) {
      if (readMs > 0 && box.text() == QString::fromUtf8("Reject access")) QTest::qWait(readMs);
      return answer(box);
    });
    Clear(c.choice);
    SetMsgBoxAnswer(answer);
    Silence("", 0);
    Refuse("", 0, 0);
    QStringList boxes;
    for (const QString& s : shown)
      boxes << (s.contains(QString::fromUtf8("是否继续尝试联机")) ? QString::fromUtf8(kRetry) : s);
    EXPECT_EQ(boxes, c.shown);
    const std::vector<std::string> bodies = Bodies();
    EXPECT_EQ(Count(bodies, c.clear), 1) << "one clear, none on a link opened again";
    EXPECT_EQ(Count(bodies, "2A"), 0) << "nothing read again";
    EXPECT_TRUE(Image() == image) << "the project as it was";
    EXPECT_EQ(PLC->MainSections.Count(), units);
    EXPECT_EQ(Form().LinkState, c.linkState);
    if (c.linkState == 5) {
      ExpectIdleOnline();
      const size_t before = peer->RequestCount();
      EXPECT_TRUE(QTest::qWaitFor([&] { return peer->RequestCount() > before; }, 3000))
          << "the link polls on";
    }
    EXPECT_EQ(Profile().Station, 1);
    {
      std::lock_guard<std::mutex> lock(controller->mutex);
      EXPECT_EQ(controller->clears, 0);
    }
    ForgetRetryAnswers();
  }
}

// From CPU 1024 the controller takes the clear of everything without an
// answer: no question about the silence, the cleared controller read into a
// new project.
TEST_F(RequestOutcomes, AClearOfEverythingGoesUnansweredByDesign) {
  ASSERT_NO_FATAL_FAILURE(OnlineWith({Plain()}));
  {
    auto blank = std::make_unique<TPLCMem>();
    blank->Init(16, kCpu & 0xFFF0);
    std::lock_guard<std::mutex> lock(controller->mutex);
    controller->cleared.assign(blank->Image, blank->Image + TPLCMem::kImageSize);
    controller->clearAllUnanswered = true;
  }
  PLC->Retry = 1;
  answers[kAskClearAll] = QMessageBox::Yes;
  answers["是否开启对应专案档案?"] = QMessageBox::No;
  Clear(&TFormClearPLC::RadioButtonClearAll);
  EXPECT_FALSE(WasShown("联机发生错误*")) << shown.join("|").toStdString();
  EXPECT_EQ(Form().LinkState, 5) << "the cleared controller read";
  EXPECT_EQ(PLC->MainSections.Objects(0)->GetFirstEmptyNet(), 0) << "its program empty";
  {
    std::lock_guard<std::mutex> lock(controller->mutex);
    EXPECT_GE(controller->clears, 1);
    controller->clears = 0;
  }

  // The communication mode's 初始全部资料 on a link of its own: done when sent
  // and not refused.
  ClickPlc(Form().ActionOffLine);
  ClickMenu(Form().MMFile, Form().ActionClose);
  ASSERT_EQ(Form().LinkState, 0);
  shown.clear();
  ClickPlc(Form().ActionCommSysInit);
  EXPECT_EQ(shown, (QStringList{kAskClearAll, "系统初始化完成!"}));
  std::lock_guard<std::mutex> lock(controller->mutex);
  EXPECT_EQ(controller->clears, 1);
}

// A running controller that the RUN guard stops before 清除资料: a STOP the
// link gave up is no STOP (the cleared status bytes would read as one), and
// a controller that took the STOP but runs on is asked about again.
TEST_F(RequestOutcomes, TheRunGuardCountsOnlyAStatusThatShowsStop) {
  bool clearAsked = false;
  answerDialog = [&clearAsked](QDialog& d) {
    if (dynamic_cast<TFormClearPLC*>(&d) == nullptr) return -1;
    clearAsked = true;
    return int(QDialog::Rejected);
  };
  {
    SCOPED_TRACE("the STOP given up");
    ASSERT_NO_FATAL_FAILURE(OnlineWith());
    {
      std::lock_guard<std::mutex> lock(controller->mutex);
      controller->running = true;
    }
    ASSERT_TRUE(QTest::qWaitFor([] { return PLC->IsRun(); }, 5000));
    answers[kStopToEdit] = QMessageBox::Yes;
    GiveUp("1A");
    shown.clear();
    Mark();
    ClickPlc(Form().ActionClearPLC);
    Silence("", 0);
    QStringList boxes;
    for (const QString& s : shown)
      boxes << (s.contains(QString::fromUtf8("是否继续尝试联机")) ? QString::fromUtf8(kRetry) : s);
    EXPECT_EQ(boxes, (QStringList{kStopToEdit, kRetry, kLinkFailed}));
    EXPECT_FALSE(clearAsked);
    EXPECT_EQ(Count(Bodies(), "1F"), 0) << "no clear of a controller that may still run";
    EXPECT_EQ(Form().LinkState, 1);
    ForgetRetryAnswers();
  }
  {
    SCOPED_TRACE("the STOP taken, the controller runs on");
    ASSERT_NO_FATAL_FAILURE(OnlineWith());
    {
      std::lock_guard<std::mutex> lock(controller->mutex);
      controller->running = controller->staysInStop = true;  // 1A changes nothing
    }
    ASSERT_TRUE(QTest::qWaitFor([] { return PLC->IsRun(); }, 5000));
    answers.erase(kStopToEdit);
    int asked = 0;
    const TMsgBoxAnswer previous = SetMsgBoxAnswer([&](QMessageBox& box) {
      if (box.text() != QString::fromUtf8(kStopToEdit)) return QMessageBox::Ok;
      return ++asked == 1 ? QMessageBox::Yes : QMessageBox::No;
    });
    Mark();
    ClickPlc(Form().ActionClearPLC);
    SetMsgBoxAnswer(previous);
    EXPECT_EQ(asked, 2) << "asked again after the STOP it took";
    EXPECT_EQ(Count(Bodies(), "1A0"), 1);
    EXPECT_FALSE(clearAsked);
    ExpectIdleOnline();
    std::lock_guard<std::mutex> lock(controller->mutex);
    controller->staysInStop = controller->running = false;
  }
}

// The controller takes the RUN or STOP, and refuses the status read after
// it: the command cannot say what the controller does now, and says that
// its read was not given, not that the RUN or STOP was refused. Nothing goes
// on from an unread state: the RUN guard clears nothing.
TEST_F(RequestOutcomes, ARunOrStopTakenWhoseStatusReadIsRefusedIsToldAsNotGiven) {
  bool clearAsked = false;
  answerDialog = [&clearAsked](QDialog& d) {
    if (dynamic_cast<TFormClearPLC*>(&d) == nullptr) return -1;
    clearAsked = true;
    return int(QDialog::Rejected);
  };
  const struct {
    const char* name;
    bool runs;  // before the command
    QAction* TQuillon::*item;
    const char* question;
  } rows[] = {
      {"执行", false, &TQuillon::ActionRun, "请确认PLC是否要执行运转!"},
      {"停止运转", true, &TQuillon::ActionStop, "请确认PLC是否要停止运转!"},
      {"the RUN guard before 清除资料", true, &TQuillon::ActionClearPLC, kStopToEdit},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    ASSERT_NO_FATAL_FAILURE(OnlineWith());
    {
      std::lock_guard<std::mutex> lock(controller->mutex);
      controller->running = r.runs;
    }
    ASSERT_TRUE(QTest::qWaitFor([&r] { return PLC->IsRun() == r.runs; }, 5000));
    answers[r.question] = QMessageBox::Yes;
    RefuseAfter("1A", "02", 1);
    shown.clear();
    Mark();
    ClickPlc(Form().*(r.item));
    EXPECT_EQ(Refused(), 1) << "the status read went out";
    EXPECT_EQ(shown, (QStringList{r.question, kLinkFailed}));
    EXPECT_EQ(Count(Bodies(), "1A"), 1);
    EXPECT_FALSE(clearAsked);
    EXPECT_EQ(Count(Bodies(), "1F"), 0);
    {
      std::lock_guard<std::mutex> lock(controller->mutex);
      EXPECT_EQ(controller->running, !r.runs) << "the controller did as asked";
    }
    ExpectIdleOnline();
    // The next status poll shows what the controller does.
    EXPECT_TRUE(QTest::qWaitFor([&r] { return PLC->IsRun() != r.runs; }, 5000));
    answers.erase(r.question);
    Refuse("", 0, 0);
    std::lock_guard<std::mutex> lock(controller->mutex);
    controller->running = false;
  }
}

// After the link has ended under a command, the command says so, not that
// the user's entry was wrong, and a request never sent changes nothing.
TEST_F(RequestOutcomes, ACommandTellsTheLinksEndNotAWrongEntry) {
  {
    SCOPED_TRACE("程序比对's password");
    ASSERT_NO_FATAL_FAILURE(OnlineWith());
    ClickPlc(Form().ActionOffLine);
    {
      std::lock_guard<std::mutex> lock(controller->mutex);
      controller->statusByte2 = 0x04;  // a program password
    }
    int prompts = 0;
    QTimer prompt;
    AnswerPasswordPrompts(prompt, [&](TFormPassword& f) {
      ++prompts;
      f.Edit1->setText("AB12");
      GiveUp("25");
    });
    shown.clear();
    ClickPlc(Form().ActionCmpPLCLad);
    prompt.stop();
    Silence("", 0);
    EXPECT_EQ(prompts, 1) << "the prompt came back after the link ended";
    EXPECT_EQ(Shown(kLinkFailed), 1) << shown.join("|").toStdString();
    EXPECT_EQ(Shown("程序密码错误!"), 0);
    EXPECT_EQ(Form().LinkState, 1);
    std::lock_guard<std::mutex> lock(controller->mutex);
    controller->statusByte2 = 0;
  }
  {
    SCOPED_TRACE("the PLC ID's old value");
    ASSERT_NO_FATAL_FAILURE(OnlineWith());
    {
      std::lock_guard<std::mutex> lock(controller->mutex);
      controller->statusByte2 = 0x01;  // a PLC ID
    }
    NewValue("ID02", "ID01");
    GiveUp("25");
    ClickAction(Form().ActionSetupPLCID);
    Silence("", 0);
    EXPECT_EQ(Shown(kLinkFailed), 1) << shown.join("|").toStdString();
    EXPECT_EQ(Shown("输入旧PLC ID密码错误!"), 0);
    std::lock_guard<std::mutex> lock(controller->mutex);
    controller->statusByte2 = 0;
  }
  {
    SCOPED_TRACE("the wizard's mode change");
    ASSERT_NO_FATAL_FAILURE(OnlineWith());
    answerDialog = [this](QDialog& d) {
      auto* flash = dynamic_cast<TFormFlash*>(&d);
      if (flash == nullptr) return -1;
      flash->show();
      QTest::mouseClick(flash->RadioButtonModifer, Qt::LeftButton, {},
                        QPoint(6, flash->RadioButtonModifer->height() / 2));
      [this] { ASSERT_NO_FATAL_FAILURE(LetTheLinkEnd()); }();
      shown.clear();
      Mark();
      QTest::mouseClick(flash->BitBtnNext, Qt::LeftButton);
      if (flash->isVisible()) QTest::mouseClick(flash->BitBtnCancel, Qt::LeftButton);
      return d.result();
    };
    ClickPlc(Form().ActionFlash);
    answerDialog = nullptr;
    EXPECT_EQ(shown, QStringList{kLinkFailed});
    EXPECT_TRUE(Bodies().empty());
  }
  {
    SCOPED_TRACE("the wizard's program password");
    ASSERT_NO_FATAL_FAILURE(OnlineWith());
    {
      std::lock_guard<std::mutex> lock(controller->mutex);
      controller->statusByte2 = 0x04;
    }
    QTimer prompt;
    AnswerPasswordPrompts(prompt, [this](TFormPassword& f) {
      f.Edit1->setText("AB12");
      GiveUp("25");
    });
    answerDialog = [this](QDialog& d) {
      auto* flash = dynamic_cast<TFormFlash*>(&d);
      if (flash == nullptr) return -1;
      ToTheBurnRanges(*flash);
      QTest::mouseClick(flash->RadioButtonSysBack, Qt::LeftButton, {},
                        QPoint(6, flash->RadioButtonSysBack->height() / 2));
      Mark();
      QTest::mouseClick(flash->BitBtnNext, Qt::LeftButton);  // 开始
      if (flash->isVisible()) QTest::mouseClick(flash->BitBtnCancel, Qt::LeftButton);
      return d.result();
    };
    ClickPlc(Form().ActionFlash);
    answerDialog = nullptr;
    Silence("", 0);
    EXPECT_EQ(Shown(kLinkFailed), 1) << shown.join("|").toStdString();
    EXPECT_EQ(Shown("程序密码错误!"), 0);
    EXPECT_EQ(Count(Bodies(), "3B"), 0) << "no burn";
    std::lock_guard<std::mutex> lock(controller->mutex);
    controller->statusByte2 = 0;
  }
}

// 站号: a number never sent changes nothing; one given up moves the link
// (the controller may have it) but not the program's byte; one taken goes
// into the program only after the controller took it.
TEST_F(RequestOutcomes, TheStationFollowsANumberTakenOrGivenUp) {
  const struct {
    const char* name;
    std::function<void()> fault;  // with the dialog open
    QStringList shown;
    uint8_t station;  // the link's and the profile's afterwards
    bool stored;      // the program's byte holds the new number
  } cases[] = {
      {"never sent", [this] { LetTheLinkEnd(); }, {kLinkFailed}, 1, false},
      {"given up", [this] { GiveUp("25"); }, {kRetry, kLinkFailed}, 7, false},
      {"taken", [] {}, {}, 7, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_NO_FATAL_FAILURE(OnlineWith());
    const uint8_t programStation = PLC->ProjectMem->Image[kStationByte];
    answerDialog = [&](QDialog& d) {
      auto* f = dynamic_cast<TFormStationNum*>(&d);
      if (f == nullptr) return -1;
      f->EditStationNum->setText("7");
      f->CheckBoxLadSTNo->setChecked(true);
      c.fault();
      shown.clear();
      Mark();
      f->TvBtnPanel->OkButton()->click();
      return d.result();
    };
    ClickPlc(Form().ActionSetupStationNum);
    answerDialog = nullptr;
    Silence("", 0);
    QStringList boxes;
    for (const QString& s : shown)
      boxes << (s.contains(QString::fromUtf8("是否继续尝试联机")) ? QString::fromUtf8(kRetry) : s);
    EXPECT_EQ(boxes, c.shown);
    EXPECT_EQ(PLC->StationNo, c.station);
    EXPECT_EQ(Profile().Station, c.station);
    EXPECT_EQ(PLC->ProjectMem->Image[kStationByte], c.stored ? 7 : programStation);
    const std::vector<std::string> bodies = Bodies();
    if (c.stored) {
      const auto at = [&bodies](const char* prefix) {
        return std::find_if(bodies.begin(), bodies.end(),
                            [prefix](const std::string& b) { return b.rfind(prefix, 0) == 0; }) -
               bodies.begin();
      };
      EXPECT_LT(at("25"), at("0301A8")) << "the number first, then the program's byte";
      EXPECT_LT(at("0301A8"), std::ptrdiff_t(bodies.size()));
      std::lock_guard<std::mutex> lock(controller->mutex);
      EXPECT_EQ(controller->memory[kStationByte], 7);
    } else if (c.station == 1) {
      EXPECT_TRUE(bodies.empty());
    }
    PLC->StationNo = 1;
    Profile().Station = 1;
    ForgetRetryAnswers();
  }
}

// The MEMORY_PACK burn starts only over a range header the controller took
// whole: a refused header word stops before the burn command.
TEST_F(RequestOutcomes, ABurnGoesOnlyOverAHeaderTakenWhole) {
  ASSERT_NO_FATAL_FAILURE(OnlineWith());
  RefuseWith(1, WriteOf("R4030"), 0, 1);
  bool stayed = false;
  answerDialog = [&](QDialog& d) {
    auto* flash = dynamic_cast<TFormFlash*>(&d);
    if (flash == nullptr) return -1;
    ToTheBurnRanges(*flash);
    QTest::mouseClick(flash->BitBtnNext, Qt::LeftButton);  // 开始
    stayed = flash->isVisible();
    if (stayed) QTest::mouseClick(flash->BitBtnCancel, Qt::LeftButton);
    return d.result();
  };
  ClickPlc(Form().ActionFlash);
  answerDialog = nullptr;
  EXPECT_EQ(shown, QStringList{kNotTaken});
  EXPECT_EQ(Count(Bodies(), WriteOf("R4052")), 0) << "no burn command";
  EXPECT_TRUE(stayed);
  EXPECT_EQ(Shown("烧录MEMORY_PACK完成!"), 0);
  ExpectIdleOnline();
}

// 程序密码 verifies the controller's program first: blocks that were not
// read verify nothing, and nothing is written.
TEST_F(RequestOutcomes, AVerificationThatReadNothingVerifiesNothing) {
  ASSERT_NO_FATAL_FAILURE(OnlineWith());
  const std::vector<uint8_t> image = Image();
  RefuseWith(2, "11", 0, 1);
  NewValue("AB12");
  ClickAction(Form().ActionPassword);
  Refuse("", 0, 0);
  EXPECT_EQ(shown, (QStringList{"不合法数值", "无法设定密码/ID**"}));
  EXPECT_EQ(Count(Bodies(), "25"), 0) << "no field written";
  EXPECT_TRUE(Image() == image);
  EXPECT_FALSE(Form().Modified);
  ExpectIdleOnline();
}

}  // namespace
