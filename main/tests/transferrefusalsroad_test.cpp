// A block of a whole-program transfer, or of 程序比对's read, that the
// controller refuses, on the real main form over TCP to a controller in the
// test: the transfer ends at once (no 取消 needed), the refusal is told once
// ("PLC未接受写入的数值!" for a write refused with digit 1, "联机发生错误或取消联机动作!"
// for a read, a warning digit's own box and nothing after it), nothing more
// goes to the controller, nothing says done, and the project is as before
// (none at all after a read into a new one).
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QLineEdit>
#include <QTimer>
#include <algorithm>
#include <functional>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "frame/core/ProgramState.h"
#include "link/TFormOnline.h"
#include "support/RefusalRoad.h"

namespace {

using frame_test::Plain;
using refusal_road::kLinkFailed;
using refusal_road::kNotTaken;

constexpr const char* kIllegalValue = "不合法数值";  // the box of error digit 2
constexpr const char* kSameProgram = "程序检查相同";
// The window of a refused transfer closes well within this.
constexpr int kClosesWithin = 3000;  // ms

enum class Command : uint8_t { Download, OpenFromPlc, GoOnline, Compare };

class TransferRefusals : public refusal_road::RefusalRoad {
 protected:
  void SetUp() override {
    RefusalRoad::SetUp();
    // The progress window must close by itself once its block was refused.
    answerDialog = [this](QDialog& d) {
      auto* online = dynamic_cast<TFormOnline*>(&d);
      if (online == nullptr) return -1;
      ++transfers;
      QElapsedTimer sinceRefusal;
      QTimer watch;
      QObject::connect(&watch, &QTimer::timeout, online, [&] {
        if (!sinceRefusal.isValid() && Refused() > 0) sinceRefusal.start();
        if (!sinceRefusal.isValid() || sinceRefusal.elapsed() < kClosesWithin) return;
        ADD_FAILURE() << "the window stands after the refusal, job " << int(PLC->Job);
        watch.stop();
        online->BitBtnCancel->click();
      });
      watch.start(20);
      d.hide();
      return d.exec();
    };
  }

  // The command, from the state the case starts in.
  void Run(Command command) {
    switch (command) {
      case Command::Download:
        ClickMenu(Form().MMFile, Form().ActionSaveAsToPLC, Form().MMSaveAs);
        break;
      case Command::OpenFromPlc:
        ClickMenu(Form().MMFile, Form().ActionOpenFromPLC, Form().MMOpen);
        break;
      case Command::GoOnline:
        ClickPlc(Form().ActionOnLine);
        break;
      case Command::Compare:
        ClickPlc(Form().ActionCmpPLCLad);
        break;
    }
  }
  std::vector<uint8_t> Image() const {
    return {PLC->ProjectMem->Image, PLC->ProjectMem->Image + TPLCMem::kImageSize};
  }
  int Count(const std::vector<std::string>& bodies, const std::string& prefix) const {
    return int(std::count_if(bodies.begin(), bodies.end(),
                             [&](const std::string& b) { return b.rfind(prefix, 0) == 0; }));
  }
};

struct RefusalCase {
  const char* name;
  Command command;
  std::string refused;  // the body prefix of the request refused
  int pass;             // requests of that prefix answered first
  int digit;
  const char* told;  // the one box the user sees
};

const RefusalCase kCases[] = {
    {"储存至PLC, the fourth block written, digit 1", Command::Download, "13", 3, 1, kNotTaken},
    {"储存至PLC, the fourth block written, digit 2", Command::Download, "13", 3, 2, kIllegalValue},
    {"储存至PLC, the program's clear, digit 1", Command::Download, "12", 0, 1, kNotTaken},
    {"储存至PLC, the status read, digit 1", Command::Download, "00", 0, 1, kLinkFailed},
    {"从PLC开启, the third block read, digit 1", Command::OpenFromPlc, "11", 2, 1, kLinkFailed},
    {"从PLC开启, the third block read, digit 2", Command::OpenFromPlc, "11", 2, 2, kIllegalValue},
    {"联机, the second block read, digit 1", Command::GoOnline, "11", 1, 1, kLinkFailed},
    {"联机, the second block read, digit 2", Command::GoOnline, "11", 1, 2, kIllegalValue},
    {"程序比对, the fifth block read, digit 1", Command::Compare, "11", 4, 1, kLinkFailed},
    {"程序比对, the fifth block read, digit 2", Command::Compare, "11", 4, 2, kIllegalValue},
};

TEST_F(TransferRefusals, ARefusedBlockEndsTheTransferToldOnce) {
  for (const RefusalCase& c : kCases) {
    SCOPED_TRACE(c.name);
    ASSERT_NO_FATAL_FAILURE(OnlineWith({Plain(), Plain()}));
    ASSERT_NO_FATAL_FAILURE(ClickPlc(Form().ActionOffLine));
    ASSERT_EQ(Form().LinkState, 1);
    // The controller holds another program, which a download would replace.
    std::vector<uint8_t> controllerBefore;
    {
      std::lock_guard<std::mutex> lock(controller->mutex);
      controllerBefore = controller->memory;
      controller->clears = 0;
    }
    const std::vector<uint8_t> image = Image();
    const bool modified = Form().Modified;
    const int units = PLC->MainSections.Count();
    answers["资料已变更! 是否要存盘?"] = QMessageBox::No;
    shown.clear();
    Dialogs.clear();
    transfers = 0;
    Mark();
    RefuseWith(c.digit, c.refused, c.pass, 1);

    Run(c.command);
    EXPECT_EQ(Refused(), 1) << "the refusal met its request";
    Refuse("", 0, 0);
    // 从PLC开启 asks first whether to open the project file of the controller's program.
    shown.removeAll(QString::fromUtf8("是否开启对应专案档案?"));

    EXPECT_EQ(shown, QStringList{QString::fromUtf8(c.told)}) << shown.join("|").toStdString();
    EXPECT_FALSE(WasShown(kSameProgram));
    EXPECT_FALSE(Dialogs.contains("FormCmpPLCMsg")) << "no compare result";
    EXPECT_EQ(transfers, c.command == Command::Compare ? 0 : 1);
    // Nothing after the refused request but the link's goodbye.
    const std::vector<std::string> bodies = Bodies();
    EXPECT_EQ(Count(bodies, c.refused), c.pass + 1) << "the transfer went no further";
    for (const char* later : {"11", "13", "12", "2A"})
      if (later != c.refused) {
        const auto refusedAt = std::find_if(bodies.begin(), bodies.end(),
                                            [&](const std::string& b) { return b.rfind(c.refused, 0) == 0; });
        EXPECT_EQ(Count({refusedAt, bodies.end()}, later), 0) << later << " after the refusal";
      }
    EXPECT_EQ(PLC->Medium, lmNone);
    EXPECT_FALSE(PLC->Connected());
    EXPECT_FALSE(Form().Gauge->isVisible());
    if (c.command == Command::OpenFromPlc) {
      // The read was to be the project: there is none.
      EXPECT_EQ(Form().LinkState, 0);
      EXPECT_EQ(Editor(), nullptr);
    } else {
      EXPECT_EQ(Form().LinkState, 1);
      EXPECT_TRUE(Image() == image) << "the project as before";
      EXPECT_EQ(Form().Modified, modified);
      EXPECT_EQ(PLC->MainSections.Count(), units);
    }
    if (c.refused == "12") {
      std::lock_guard<std::mutex> lock(controller->mutex);
      EXPECT_EQ(controller->clears, 0);
      EXPECT_TRUE(controller->memory == controllerBefore) << "the controller keeps its program";
    }
    // A clock period and more later the controller still hears nothing.
    Mark();
    QTest::qWait(1500);
    EXPECT_TRUE(Bodies().empty());
  }
}

}  // namespace

// A program locked by a program password, typed into the prompt: after the
// transfer the password is checked by reading the program's bytes 256..511
// once more. That read not given is told once and leaves what is true: 联机
// offline with the project as it was and still locked, 从PLC开启 with no
// project; an answered resend goes on.
class PasswordCheckReads : public TransferRefusals {
 protected:
  void SetUp() override {
    TransferRefusals::SetUp();
    AnswerPasswordPrompts(prompt_, [](TFormPassword& f) { f.Edit1->setText(kPassword); });
    PLC->Retry = 1;
  }
  void TearDown() override {
    prompt_.stop();
    PLC->Retry = retry_;
    TransferRefusals::TearDown();
  }

  // The controller and the open project, offline, hold the same locked program.
  void LockedProjectOffline() {
    if (Form().LinkState >= 2) ClickPlc(Form().ActionOffLine);
    ASSERT_EQ(Form().LinkState, 1);
    PLC->ProjectMem->SetPassword(kPassword, kProgramPassword);
    PLC->PasswordFlags[kProgramPassword] = true;  // as opened from its file
    ControllerHoldsTheProject();
    std::lock_guard<std::mutex> lock(controller->mutex);
    controller->statusByte2 = 0x04;  // the controller's program has a password
  }
  // The requests "11" of the command when all are answered; the last one is the check.
  int ReadsOf(Command command) {
    Mark();
    Run(command);
    EXPECT_EQ(Form().LinkState, 5) << shown.join("|").toStdString();
    const std::vector<std::string> bodies = Bodies();
    std::vector<std::string> reads;
    std::copy_if(bodies.begin(), bodies.end(), std::back_inserter(reads),
                 [](const std::string& b) { return b.rfind("11", 0) == 0; });
    EXPECT_FALSE(reads.empty());
    if (!reads.empty()) EXPECT_EQ(reads.back().substr(reads.back().size() - 4), "0100") << "bytes 256..";
    return int(reads.size());
  }

  static constexpr const char* kPassword = "AB12";

 private:
  QTimer prompt_;
  int32_t retry_ = PLC->Retry;
};

enum class CheckFault : uint8_t { Refused, Warned, SilentNo, SilentYes };

struct CheckCase {
  const char* name;
  Command command;
  CheckFault fault;
  QStringList told;  // the boxes the user sees, in order
};

TEST_F(PasswordCheckReads, ACheckReadNotGivenIsToldOnceAndChangesNothing) {
  const QString ask = QString::fromUtf8("联机发生错误*,是否继续尝试联机?");
  const QString failed = QString::fromUtf8(kLinkFailed);
  const CheckCase cases[] = {
      {"联机, refused with digit 1", Command::GoOnline, CheckFault::Refused, {failed}},
      {"联机, refused with digit 2",
       Command::GoOnline,
       CheckFault::Warned,
       {QString::fromUtf8(kIllegalValue)}},
      {"联机, silent, No", Command::GoOnline, CheckFault::SilentNo, {ask, failed}},
      {"联机, silent, Yes", Command::GoOnline, CheckFault::SilentYes, {ask}},
      {"从PLC开启, refused with digit 1", Command::OpenFromPlc, CheckFault::Refused, {failed}},
      {"从PLC开启, silent, No", Command::OpenFromPlc, CheckFault::SilentNo, {ask, failed}},
  };
  ASSERT_NO_FATAL_FAILURE(OnlineWith({Plain(), Plain()}));
  answers["资料已变更! 是否要存盘?"] = QMessageBox::No;
  std::map<Command, int> reads;
  for (const Command command : {Command::GoOnline, Command::OpenFromPlc}) {
    ASSERT_NO_FATAL_FAILURE(LockedProjectOffline());
    shown.clear();
    reads[command] = ReadsOf(command);
    EXPECT_FALSE(shown.contains(QString::fromUtf8(kLinkFailed))) << shown.join("|").toStdString();
    EXPECT_TRUE(PLC->PasswordAccepted && !PLC->PasswordPending) << "the password was taken and checked";
  }
  for (const CheckCase& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_NO_FATAL_FAILURE(LockedProjectOffline());
    const std::vector<uint8_t> image = Image();
    const bool modified = Form().Modified;
    const int units = PLC->MainSections.Count();
    const int pass = reads[c.command] - 1;
    switch (c.fault) {
      case CheckFault::Refused:
        RefuseWith(1, "11", pass, 1);
        break;
      case CheckFault::Warned:
        RefuseWith(2, "11", pass, 1);
        break;
      case CheckFault::SilentNo:
      case CheckFault::SilentYes:
        answers[ask.toStdString()] = c.fault == CheckFault::SilentNo ? QMessageBox::No : QMessageBox::Yes;
        Silence("11", 1, pass);
        break;
    }
    shown.clear();
    Mark();
    Run(c.command);
    Refuse("", 0, 0);
    Silence("", 0);
    answers.erase(ask.toStdString());
    shown.removeAll(QString::fromUtf8("是否开启对应专案档案?"));
    if (c.fault == CheckFault::SilentYes) {
      // The clock's own question may follow; nothing says the link failed.
      EXPECT_EQ(shown.value(0), c.told.value(0)) << shown.join("|").toStdString();
      EXPECT_FALSE(shown.contains(failed)) << shown.join("|").toStdString();
      EXPECT_EQ(Form().LinkState, 5) << "the resent read was answered";
      EXPECT_TRUE(PLC->Connected());
      continue;
    }
    EXPECT_EQ(shown, c.told) << shown.join("|").toStdString();
    EXPECT_FALSE(PLC->Connected());
    EXPECT_EQ(PLC->Medium, lmNone);
    if (c.command == Command::OpenFromPlc) {
      EXPECT_EQ(Form().LinkState, 0) << "no project";
      EXPECT_EQ(Editor(), nullptr);
      EXPECT_EQ(PLC->MainSections.Count(), 0);
    } else {
      EXPECT_EQ(Form().LinkState, 1);
      EXPECT_TRUE(Image() == image) << "the project as before";
      EXPECT_EQ(Form().Modified, modified);
      EXPECT_EQ(PLC->MainSections.Count(), units);
      EXPECT_TRUE(PLC->PasswordFlags[kProgramPassword]) << "still locked";
    }
    // A clock period and more later the controller hears nothing.
    Mark();
    QTest::qWait(1500);
    EXPECT_TRUE(Bodies().empty());
    // The next case needs a project again.
    if (Form().LinkState == 0) ASSERT_NO_FATAL_FAILURE(OnlineWith({Plain(), Plain()}));
  }
}
