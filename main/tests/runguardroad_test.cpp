// An edit of a running controller's program on the real main form, over TCP
// to a controller in the test: when the controller refuses the STOP that
// 停止编辑 (newer CPUs) or Yes at 4450 (older CPUs) sends, the edit goes
// nowhere, the controller is told nothing more and the user hears of the
// refusal once.
#include <gtest/gtest.h>

#include <QRadioButton>
#include <QTimer>

#include "editor/TFormDiscrete.h"
#include "editor/core/EditConfig.h"
#include "link/TFormRunEditMode.h"
#include "support/PeerRoad.h"

namespace {

using peer_road::PeerRoad;

constexpr const char* kNotTaken = "PLC未接受写入的数值!";
constexpr const char* kStopToEdit = "PLC运转中,无法进行程序编辑!\n是否停止PLC并继续编辑?";
constexpr const char* kGoOnLinking = "联机发生错误,是否继续尝试联机?";
constexpr const char* kGiveUpBlock = "是否放弃编辑之区块内容?";

// While it lives, an element dialog that opens is answered with operand
// (typed, then Enter), as a user who got it would.
class ElementDialogAnswer {
 public:
  explicit ElementDialogAnswer(const char* operand) {
    timer_.setInterval(20);
    QObject::connect(&timer_, &QTimer::timeout, [this, operand] {
      if (FormDiscrete == nullptr || QApplication::activeModalWidget() != FormDiscrete) return;
      asked = true;
      QTest::keyClick(FormDiscrete->EditName, Qt::Key_A, Qt::ControlModifier);
      QTest::keyClicks(FormDiscrete->EditName, operand);
      QTest::keyClick(FormDiscrete->EditName, Qt::Key_Return);
    });
    timer_.start();
  }
  bool asked = false;

 private:
  QTimer timer_;
};

class RunGuardRoad : public PeerRoad {
 protected:
  // 联机至PLC of a running controller of CPU cpu: its (empty) program read
  // into a new project, online, the first network's first cell clicked.
  void OnlineToARunningController(uint16_t cpu) {
    if (!peer) ASSERT_NO_FATAL_FAILURE(StartPeer(cpu));
    {
      std::lock_guard<std::mutex> lock(controller->mutex);
      controller->running = true;
    }
    answers["是否开启对应专案档案?"] = QMessageBox::No;
    ClickMenu(Form().MMFile, Form().ActionOpenFromPLC, Form().MMOpen);
    ASSERT_EQ(Form().LinkState, 5) << shown.join("|").toStdString();
    ASSERT_TRUE(QTest::qWaitFor([] { return PLC->IsRun(); }, 5000));
    ASSERT_NO_FATAL_FAILURE(BackToTheMainWindow());
    QTest::mouseClick(Editor()->TvPaintPanel, Qt::LeftButton, {}, CellPoint(0, 0));
  }
  // The controller refuses the next "1A" (RUN / STOP) with digit.
  void RefuseStop(int digit) {
    std::lock_guard<std::mutex> lock(controller->mutex);
    controller->refuseCommand = "1A";
    controller->refuseDigit = digit;
    controller->refusalsLeft = 1;
  }
  // The user types a contact (A, then X1 if asked) into the running program.
  void TypeAContact() {
    ElementDialogAnswer answer("X1");
    Key(Qt::Key_A);
    Idle();
    elementAsked = answer.asked;
  }
  // Nothing of the program went to the controller since the mark.
  void ExpectNoProgramChangeSent() {
    for (const std::string& b : Bodies())
      EXPECT_TRUE(b.rfind("1D", 0) != 0 && b.rfind("1C", 0) != 0) << "sent " << b;
  }

  // 运转中编辑 switched on (PLC menu), a contact typed: a RUN-mode edit block is open.
  void OpenABlock() {
    if (!Form().ActionRunEditMode->isChecked()) ASSERT_NO_FATAL_FAILURE(ClickPlc(Form().ActionRunEditMode));
    ASSERT_TRUE(Form().ActionRunEditMode->isChecked());
    ASSERT_NO_FATAL_FAILURE(BackToTheMainWindow());
    QTest::mouseClick(Editor()->TvPaintPanel, Qt::LeftButton, {}, CellPoint(0, 0));
    ASSERT_NO_FATAL_FAILURE(TypeAContact());
    ASSERT_TRUE(elementAsked);
    ASSERT_TRUE(PLC->IsRunEditOpen()) << shown.join("|").toStdString();
  }
  void TearDown() override {
    EditConfig.SetRunEditMode(false);
    PeerRoad::TearDown();
  }

  bool elementAsked = false;
};

struct RefusedStop {
  const char* name;
  int digit;
  const char* box;  // the one box the user sees
};
const RefusedStop kRefusedStops[] = {
    {"digit 1", 1, kNotTaken},
    {"digit 14", 14, "Reject access"},
};

// A newer CPU, RUN-mode editing not chosen: 编辑模式设定 asks, 停止编辑.
TEST_F(RunGuardRoad, ARefusedStopForEditingEditsNothing) {
  for (const RefusedStop& c : kRefusedStops) {
    SCOPED_TRACE(c.name);
    ASSERT_NO_FATAL_FAILURE(OnlineToARunningController(1100));
    QStringList asked;
    answerDialog = [&asked](QDialog& d) {
      auto* mode = dynamic_cast<TFormRunEditMode*>(&d);
      if (mode == nullptr) return -1;
      asked << d.objectName();
      mode->RadioButtonStopEdit->click();
      return int(QDialog::Accepted);
    };
    const auto before = main_form_test::Fingerprint(*Edit().Section);
    RefuseStop(c.digit);
    shown.clear();
    Mark();
    ASSERT_NO_FATAL_FAILURE(TypeAContact());
    answerDialog = nullptr;
    EXPECT_EQ(asked.size(), 1) << "编辑模式设定 asked once";
    EXPECT_FALSE(elementAsked) << "the edit went on";
    EXPECT_EQ(shown, QStringList{QString::fromUtf8(c.box)});
    ExpectNoProgramChangeSent();
    EXPECT_TRUE(main_form_test::Fingerprint(*Edit().Section) == before) << "the network as before";
    EXPECT_TRUE(PLC->IsRun());
    EXPECT_FALSE(PLC->RunEditEntered);
    // The link is idle and watching.
    EXPECT_EQ(PLC->LinkResult, 0);
    EXPECT_EQ(Form().LinkState, 5);
    EXPECT_TRUE(Form().TimerClock->isActive());
    ASSERT_NO_FATAL_FAILURE(ClickPlc(Form().ActionOffLine));
  }
}

// An older CPU: Yes to 4450.
TEST_F(RunGuardRoad, AnOlderControllerThatRefusesItsStopIsNotEdited) {
  for (const RefusedStop& c : kRefusedStops) {
    SCOPED_TRACE(c.name);
    ASSERT_NO_FATAL_FAILURE(OnlineToARunningController(900));
    answers[kStopToEdit] = QMessageBox::Yes;
    const auto before = main_form_test::Fingerprint(*Edit().Section);
    RefuseStop(c.digit);
    shown.clear();
    Mark();
    ASSERT_NO_FATAL_FAILURE(TypeAContact());
    EXPECT_FALSE(elementAsked) << "the edit went on";
    EXPECT_EQ(shown, (QStringList{QString::fromUtf8(kStopToEdit), QString::fromUtf8(c.box)}));
    ExpectNoProgramChangeSent();
    EXPECT_TRUE(main_form_test::Fingerprint(*Edit().Section) == before) << "the network as before";
    EXPECT_TRUE(PLC->IsRun());
    EXPECT_EQ(PLC->LinkResult, 0);
    EXPECT_EQ(Form().LinkState, 5);
    EXPECT_TRUE(Form().TimerClock->isActive());
    ASSERT_NO_FATAL_FAILURE(ClickPlc(Form().ActionOffLine));
  }
}

// RUN-mode editing on, a block open with the contact typed in it: the
// controller falls silent, No to 4303 (go on trying?): the link ends, the
// block's networks stay in the project (and No to 4468, give the block up?,
// should it be asked, keeps them too).
TEST_F(RunGuardRoad, ADeadLinkGoesOfflineWithTheOpenBlockKept) {
  ASSERT_NO_FATAL_FAILURE(OnlineToARunningController(1100));
  ASSERT_NO_FATAL_FAILURE(OpenABlock());
  const auto edited = main_form_test::Fingerprint(*Edit().Section);
  answers[kGoOnLinking] = QMessageBox::No;
  answers[kGiveUpBlock] = QMessageBox::No;
  shown.clear();
  Silence("", 1000);
  ASSERT_TRUE(QTest::qWaitFor([this] { return Form().LinkState == 1; }, 20000))
      << shown.join("|").toStdString();
  EXPECT_TRUE(WasShown(kGoOnLinking));
  EXPECT_EQ(PLC->Medium, lmNone);
  EXPECT_FALSE(PLC->Connected());
  EXPECT_FALSE(PLC->IsRunEditOpen());
  EXPECT_TRUE(main_form_test::Fingerprint(*Edit().Section) == edited) << "the block's networks stay";
  EXPECT_TRUE(Form().Modified);
}

// The same block open on a link whose last request was given up while its
// transport stayed open (LinkResult 3, as a transfer cancelled online leaves
// it): 离线, No to 4468: the link ends all the same, the block's networks stay.
TEST_F(RunGuardRoad, OfflineFromAGivenUpLinkEndsItWhateverTheBlocksAnswer) {
  ASSERT_NO_FATAL_FAILURE(OnlineToARunningController(1100));
  ASSERT_NO_FATAL_FAILURE(OpenABlock());
  const auto edited = main_form_test::Fingerprint(*Edit().Section);
  PLC->LinkResult = 3;
  answers[kGiveUpBlock] = QMessageBox::No;
  shown.clear();
  ClickPlc(Form().ActionOffLine);
  EXPECT_EQ(shown, QStringList{QString::fromUtf8(kGiveUpBlock)});
  EXPECT_EQ(Form().LinkState, 1);
  EXPECT_EQ(PLC->Medium, lmNone);
  EXPECT_FALSE(PLC->Connected());
  EXPECT_TRUE(main_form_test::Fingerprint(*Edit().Section) == edited) << "the block's networks stay";
}

}  // namespace
