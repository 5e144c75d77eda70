// An edit of a running controller's program on the real main form, over TCP
// to a controller in the test: when the controller refuses the STOP that
// 停止编辑 (newer CPUs) or Yes at 4450 (older CPUs) sends and runs on, the
// edit goes nowhere, the controller is told nothing more and the user hears
// of the refusal once; found stopped after the refusal's box, it is edited,
// and that box's time is no waiting for the link. A RUN-mode edit block
// left open when its controller goes (the link given up, 离线 after a
// give-up, the project closed online; 结束仿真 or the project closed while
// simulating) stays the program's: the image takes its networks, the
// project is changed, 保存 writes them, and editing goes on outside it. A
// command that stops the controller to write (变更数据密码) gives an open
// block up first, as the user answers: the networks go back to what the
// controller runs; No keeps the block and the controller running.
#include <gtest/gtest.h>

#include <QRadioButton>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "editor/TFormDiscrete.h"
#include "editor/core/EditConfig.h"
#include "editor/core/EditorCodes.h"
#include "editor/dialogs/TFormPwd.h"
#include "link/TFormRunEditMode.h"
#include "model/ImageLayout.h"
#include "support/PeerRoad.h"

namespace {

using peer_road::PeerRoad;

constexpr const char* kNotTaken = "PLC未接受写入的数值!";
constexpr const char* kStopToEdit = "PLC运转中,无法进行程序编辑!\n是否停止PLC并继续编辑?";
constexpr const char* kGoOnLinking = "联机发生错误,是否继续尝试联机?";
constexpr const char* kGiveUpBlock = "是否放弃编辑之区块内容?";
constexpr const char* kWriteBlock = "是否将修改之编辑区块存入PLC?";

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

  // A contact typed into the first network while the simulated controller
  // runs: the simulator enters RUN-mode editing itself, and a block opens.
  void SimulateWithABlock() {
    // A fresh copy of the road's project, whatever an earlier case saved.
    if (FilePath.endsWith("road.qxl")) QFile::remove(FilePath);
    ASSERT_NO_FATAL_FAILURE(BackToTheMainWindow());
    ASSERT_NO_FATAL_FAILURE(OpenRoadProject());
    ASSERT_NO_FATAL_FAILURE(SimulateAndRun());
    ASSERT_NO_FATAL_FAILURE(BackToTheMainWindow());
    QTest::mouseClick(Editor()->TvPaintPanel, Qt::LeftButton, {}, CellPoint(0, 0));
    ASSERT_NO_FATAL_FAILURE(TypeAContact());
    ASSERT_TRUE(elementAsked);
    ASSERT_TRUE(PLC->IsRunEditOpen()) << shown.join("|").toStdString();
  }
  // The networks with code of a unit's fingerprint (placeholders left out).
  // The unit's networks with code, each as the fingerprint gives it.
  static std::vector<std::vector<uint8_t>> Coded(const TTvSection& unit) {
    const std::vector<std::vector<uint8_t>> all = main_form_test::Fingerprint(unit);
    std::vector<std::vector<uint8_t>> nets;
    for (size_t i = 0; i < all.size(); ++i)
      if (unit.Nets[i]->Length > 0) nets.push_back(all[i]);
    return nets;
  }
  // Every network of the unit with code stands in the image at its start.
  static bool ImageHoldsUnit(const TTvSection& unit) {
    for (const auto& net : unit.Nets)
      if (net->Length > 0 && std::memcmp(PLC->ProjectMem->Image + net->Start, net->Code, net->Length) != 0)
        return false;
    return true;
  }
  // The block's networks are the program's: none open, the unit's networks
  // as edited and laid out into the image, the project changed; a contact
  // typed below the first network is taken, with no word of the block.
  void ExpectTheBlockKept(const std::vector<std::vector<uint8_t>>& edited) {
    EXPECT_FALSE(PLC->IsRunEditOpen());
    EXPECT_FALSE(PLC->RunEditEntered);
    const TTvSection& unit = *Edit().Section;
    EXPECT_TRUE(Coded(unit) == edited) << "the block's networks stay";
    EXPECT_TRUE(ImageHoldsUnit(unit)) << "the image holds them";
    for (const auto& net : unit.Nets) EXPECT_FALSE(net->EditFlags[efInBlock] || net->EditFlags[efChanged]);
    EXPECT_TRUE(Form().Modified);
    ASSERT_NO_FATAL_FAILURE(BackToTheMainWindow());
    for (int i = 0; i < 12; ++i) Key(Qt::Key_Down);
    shown.clear();
    ASSERT_NO_FATAL_FAILURE(TypeAContact());
    EXPECT_TRUE(elementAsked) << shown.join("|").toStdString();
    EXPECT_FALSE(WasShown("光标脱离编辑设定范围,请先将光标移至编辑设定范围"));
  }
  // The project closed with Yes to saving it, and opened again from its
  // file: its first unit holds the networks given.
  void ExpectSavedWith(const std::vector<std::vector<uint8_t>>& networks) {
    if (FilePath.isEmpty() || !FilePath.endsWith(".qxl")) FilePath = saved_.path() + "/kept.qxl";
    answers["资料已变更! 是否要存盘?"] = QMessageBox::Yes;
    shown.clear();
    ClickMenu(Form().MMFile, Form().ActionClose);
    ASSERT_EQ(Form().LinkState, 0) << shown.join("|").toStdString();
    EXPECT_TRUE(WasShown("资料已变更! 是否要存盘?")) << "the project was changed";
    ASSERT_NO_FATAL_FAILURE(BackToTheMainWindow());
    Key(Qt::Key_O, Qt::ControlModifier);
    ASSERT_EQ(Form().LinkState, 1) << shown.join("|").toStdString();
    ASSERT_NE(Editor(), nullptr);
    EXPECT_TRUE(Coded(*Edit().Section) == networks) << "保存 wrote the block's networks";
  }

  bool elementAsked = false;
  QTemporaryDir saved_;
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

// The link ends while the user reads 编辑模式设定 (the controller fell
// silent, 4304 answered No) and then picks editing in RUN mode: no RUN-mode
// block opens on the ended link, the edit is not made, and the program
// stays as it was.
TEST_F(RunGuardRoad, ALinkEndedWhileTheEditModeIsAskedOpensNoBlock) {
  ASSERT_NO_FATAL_FAILURE(OnlineToARunningController(1100));
  answers[kGoOnLinking] = answers["联机发生错误*,是否继续尝试联机?"] = QMessageBox::No;
  bool ended = false;
  answerDialog = [this, &ended](QDialog& d) {
    auto* mode = dynamic_cast<TFormRunEditMode*>(&d);
    if (mode == nullptr) return -1;
    Silence("", 1000);
    ended = QTest::qWaitFor([] { return !PLC->Connected(); }, 20000);
    mode->RadioButtonRunEdit->click();
    return int(QDialog::Accepted);
  };
  const auto before = main_form_test::Fingerprint(*Edit().Section);
  shown.clear();
  Mark();
  ASSERT_NO_FATAL_FAILURE(TypeAContact());
  answerDialog = nullptr;
  ASSERT_TRUE(ended) << shown.join("|").toStdString();
  EXPECT_TRUE(WasShown(kGoOnLinking));
  EXPECT_FALSE(elementAsked) << "the edit went on";
  EXPECT_FALSE(PLC->RunEditEntered);
  EXPECT_FALSE(PLC->IsRunEditOpen());
  EXPECT_EQ(Form().LinkState, 1);
  EXPECT_TRUE(main_form_test::Fingerprint(*Edit().Section) == before) << "the network as before";
  ExpectNoProgramChangeSent();
}

// 执行 on a newer CPU writes the program's check words ("0F") before the
// RUN: when the controller refuses them, or they go unanswered and 4304 is
// answered No, no RUN goes out, the controller stays in STOP and the user
// hears of it once.
TEST_F(RunGuardRoad, ARunGoesOutOnlyOverCheckWordsTheControllerTook) {
  const QString linkFailed = QString::fromUtf8("联机发生错误或取消联机动作!");
  const QString askRun = QString::fromUtf8("请确认PLC是否要执行运转!");
  const QString noAnswer = QString::fromUtf8("联机发生错误*,是否继续尝试联机?");
  const struct {
    const char* name;
    int digit;  // 0: no answer
    QStringList told;
  } rows[] = {
      {"refused with digit 1", 1, {QString::fromUtf8(kNotTaken)}},
      {"an invalid value", 2, {QString::fromUtf8("不合法数值")}},
      {"no answer", 0, {noAnswer, linkFailed}},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    if (Form().LinkState != 5) ASSERT_NO_FATAL_FAILURE(OpenFromPeer(1100));
    ASSERT_TRUE(QTest::qWaitFor([] { return !PLC->IsRun(); }, 5000)) << "a stopped controller";
    PLC->Retry = 1;
    answers["请确认PLC是否要执行运转!"] = QMessageBox::Yes;
    answers[kGoOnLinking] = answers["联机发生错误*,是否继续尝试联机?"] = QMessageBox::No;
    if (r.digit != 0)
      RefuseWith(r.digit, "0F", 0, 1);
    else
      Silence("0F", 1000);
    shown.clear();
    Mark();
    ClickPlc(Form().ActionRun);
    const std::vector<std::string> commands = Commands();
    Refuse("", 0, 0);
    Silence("", 0);
    EXPECT_NE(std::find(commands.begin(), commands.end(), "0F"), commands.end())
        << "the check words went out";
    EXPECT_EQ(std::find(commands.begin(), commands.end(), "1A"), commands.end()) << "a RUN went out";
    QStringList shownAs;
    for (const QString& b : shown)
      shownAs << (b.contains(QString::fromUtf8("是否继续尝试联机")) ? noAnswer : b);
    EXPECT_EQ(shownAs, QStringList{askRun} + r.told);
    std::lock_guard<std::mutex> lock(controller->mutex);
    EXPECT_FALSE(controller->running);
    controller->running = false;
  }
}

// An edit made while the controller is stopped, whose change the controller
// does not take: the project keeps it, and 执行 afterwards (its syntax check
// and the RUN request) starts the controller over its own check words. The
// project's would describe a program the controller does not hold, and its
// program sum would no longer fit its program (a program read from it then
// differs at its sum). A change it took is followed by the project's check
// words, as ever.
TEST_F(RunGuardRoad, ARunAfterAChangeNotTakenKeepsTheControllersCheckWords) {
  const struct {
    const char* name;
    int digit;  // 0: the change is taken
    bool checkWords;
  } rows[] = {
      {"taken", 0, true},
      {"refused with digit 1", 1, false},
      {"an invalid value", 2, false},
  };
  // The controller's stored program sum and the sum of its program's words.
  const auto sums = [this] {
    std::lock_guard<std::mutex> lock(controller->mutex);
    const std::vector<uint8_t>& c = controller->memory;
    const auto word = [&c](uint32_t a) { return uint16_t(c[a] | c[a + 1] << 8); };
    uint16_t sum = 0;
    for (uint32_t a = word(image_layout::sys::kLadderHead); a < word(image_layout::sys::kProgramEnd); a += 2)
      sum = uint16_t(sum + word(a));
    return std::make_pair(word(image_layout::sys::kProgramSum), sum);
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    // A contact and its output: the contact typed over stays a program that checks.
    ASSERT_NO_FATAL_FAILURE(OpenFromPeer(1100, {frame_test::Plain()}));
    {
      // The controller holds the program as read, its sums laid out with it.
      const TPLCMem& m = *PLC->ProjectMem;
      std::lock_guard<std::mutex> lock(controller->mutex);
      controller->memory.assign(m.Image, m.Image + TPLCMem::kImageSize);
      controller->takesProgramChanges = true;
      controller->running = false;
    }
    ASSERT_TRUE(QTest::qWaitFor([] { return !PLC->IsRun(); }, 5000)) << "a stopped controller";
    QTest::mouseClick(Editor()->TvPaintPanel, Qt::LeftButton, {}, CellPoint(0, 0));
    if (r.digit != 0) RefuseWith(r.digit, "1D", 0, 1);
    ASSERT_NO_FATAL_FAILURE(TypeAContact());
    ASSERT_TRUE(elementAsked);
    Refuse("", 0, 0);
    answers["请确认PLC是否要执行运转!"] = QMessageBox::Yes;
    Mark();
    ClickPlc(Form().ActionRun);
    const std::vector<std::string> commands = Commands();
    EXPECT_EQ(std::find(commands.begin(), commands.end(), "0F") != commands.end(), r.checkWords);
    EXPECT_TRUE(QTest::qWaitFor([] { return PLC->IsRun(); }, 5000)) << "the controller runs";
    const auto [stored, computed] = sums();
    EXPECT_EQ(stored, computed) << "the controller's program sum fits its program";
    {
      std::lock_guard<std::mutex> lock(controller->mutex);
      controller->running = false;
    }
    ASSERT_TRUE(QTest::qWaitFor([] { return !PLC->IsRun(); }, 5000));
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

// An older CPU, Yes to 4450: the controller answers the STOP with a warning
// digit, and the user reads its box three seconds, longer than the link's
// time-out. The reply came: no question about the link, while the box stands
// or after it. The status read after the box says what the controller does:
// stopped (at its own switch while the box stood), the edit goes on and
// reaches it; still running, nothing is edited and it keeps running.
TEST_F(RunGuardRoad, AStopsWarningBoxHeldPastTheTimeOutIsNoWaiting) {
  const char* warning = "不合法数值";
  const QStringList told = {QString::fromUtf8(kStopToEdit), QString::fromUtf8(warning)};
  const struct {
    const char* name;
    bool stops;  // at its own switch while the box stands: the edit goes on
  } rows[] = {{"the controller stops", true}, {"the controller runs on", false}};
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    ASSERT_NO_FATAL_FAILURE(OnlineToARunningController(900));
    answers[kStopToEdit] = QMessageBox::Yes;
    answers[kGoOnLinking] = answers["联机发生错误*,是否继续尝试联机?"] = QMessageBox::No;
    answers["资料已变更! 是否要存盘?"] = QMessageBox::No;
    const int32_t retry = std::exchange(PLC->Retry, 1);
    QStringList underTheBox;
    const TMsgBoxAnswer road = SetMsgBoxAnswer({});
    SetMsgBoxAnswer([&](QMessageBox& box) {
      const QMessageBox::StandardButton answer = road(box);
      if (box.text() != QString::fromUtf8(warning)) return answer;
      const qsizetype before = shown.size();
      QTest::qWait(3000);
      underTheBox = shown.mid(before);
      if (r.stops) {
        std::lock_guard<std::mutex> lock(controller->mutex);
        controller->running = false;
      }
      return answer;
    });
    const auto before = main_form_test::Fingerprint(*Edit().Section);
    RefuseStop(2);
    shown.clear();
    Mark();
    ASSERT_NO_FATAL_FAILURE(TypeAContact());
    SetMsgBoxAnswer(road);
    PLC->Retry = retry;
    const std::vector<std::string> commands = Commands();
    EXPECT_TRUE(underTheBox.isEmpty()) << underTheBox.join("|").toStdString();
    EXPECT_EQ(shown, told);
    const auto stop = std::find(commands.begin(), commands.end(), "1A");
    ASSERT_NE(stop, commands.end()) << "the STOP went out";
    EXPECT_EQ(std::count(commands.begin(), commands.end(), "1A"), 1) << "one STOP";
    EXPECT_NE(std::find(stop, commands.end(), "02"), commands.end()) << "the status read after it";
    EXPECT_EQ(elementAsked, r.stops);
    EXPECT_EQ(main_form_test::Fingerprint(*Edit().Section) != before, r.stops);
    EXPECT_EQ(std::count(commands.begin(), commands.end(), "1C"), r.stops ? 1 : 0)
        << "the edit written into the controller";
    EXPECT_EQ(std::count(commands.begin(), commands.end(), "1D"), 0);
    EXPECT_EQ(PLC->IsRun(), !r.stops);
    EXPECT_EQ(PLC->LinkResult, 0);
    EXPECT_EQ(Form().LinkState, 5);
    EXPECT_TRUE(PLC->Connected());
    EXPECT_FALSE(PLC->Busy || PLC->ModalPause);
    EXPECT_TRUE(Form().TimerClock->isActive());
    {
      std::lock_guard<std::mutex> lock(controller->mutex);
      EXPECT_EQ(controller->running, !r.stops);
    }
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
  const auto edited = Coded(*Edit().Section);
  answers[kGoOnLinking] = QMessageBox::No;
  answers[kGiveUpBlock] = QMessageBox::No;
  shown.clear();
  Silence("", 1000);
  ASSERT_TRUE(QTest::qWaitFor([this] { return Form().LinkState == 1; }, 20000))
      << shown.join("|").toStdString();
  EXPECT_TRUE(WasShown(kGoOnLinking));
  EXPECT_EQ(PLC->Medium, lmNone);
  EXPECT_FALSE(PLC->Connected());
  ASSERT_NO_FATAL_FAILURE(ExpectTheBlockKept(edited));
  ExpectSavedWith(Coded(*Edit().Section));
}

// The same block open on a link whose last request was given up while its
// transport stayed open (LinkResult 3, as a transfer cancelled online leaves
// it): 离线, No to 4468: the link ends all the same, the block's networks stay.
TEST_F(RunGuardRoad, OfflineFromAGivenUpLinkEndsItWhateverTheBlocksAnswer) {
  ASSERT_NO_FATAL_FAILURE(OnlineToARunningController(1100));
  ASSERT_NO_FATAL_FAILURE(OpenABlock());
  const auto edited = Coded(*Edit().Section);
  PLC->LinkResult = 3;
  answers[kGiveUpBlock] = QMessageBox::No;
  shown.clear();
  ClickPlc(Form().ActionOffLine);
  EXPECT_EQ(shown, QStringList{QString::fromUtf8(kGiveUpBlock)});
  EXPECT_EQ(Form().LinkState, 1);
  EXPECT_EQ(PLC->Medium, lmNone);
  EXPECT_FALSE(PLC->Connected());
  ASSERT_NO_FATAL_FAILURE(ExpectTheBlockKept(edited));
  ExpectSavedWith(Coded(*Edit().Section));
}

// The same block given up with Yes to 4468 stays given up: the networks are
// as before it, and nothing of it is kept.
TEST_F(RunGuardRoad, ABlockGivenUpAtOfflineStaysGivenUp) {
  ASSERT_NO_FATAL_FAILURE(OnlineToARunningController(1100));
  const auto before = Coded(*Edit().Section);
  ASSERT_NO_FATAL_FAILURE(OpenABlock());
  PLC->LinkResult = 3;
  answers[kGiveUpBlock] = QMessageBox::Yes;
  shown.clear();
  ClickPlc(Form().ActionOffLine);
  EXPECT_EQ(shown, QStringList{QString::fromUtf8(kGiveUpBlock)});
  EXPECT_EQ(Form().LinkState, 1);
  EXPECT_FALSE(PLC->IsRunEditOpen());
  EXPECT_TRUE(Coded(*Edit().Section) == before) << "the networks as before the block";
  EXPECT_TRUE(ImageHoldsUnit(*Edit().Section));
}

// 变更数据密码 on a running controller with a block open: the STOP that
// "PLC执行中,请停机写入?" announces gives the block up first (4468). Yes: the
// networks are as before the block, the image holds them, the controller
// stops and takes the password. No: the block stays open, the controller
// runs, nothing is written (so the next row finds no data password).
TEST_F(RunGuardRoad, AStopToWriteGivesTheOpenBlockUpFirst) {
  const struct {
    const char* name;
    QMessageBox::StandardButton answer;
  } rows[] = {{"No to 4468", QMessageBox::No}, {"Yes to 4468", QMessageBox::Yes}};
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    ASSERT_NO_FATAL_FAILURE(OnlineToARunningController(1100));
    const auto before = Coded(*Edit().Section);
    ASSERT_NO_FATAL_FAILURE(OpenABlock());
    const auto edited = Coded(*Edit().Section);
    answers[kGiveUpBlock] = r.answer;
    main_form_test::OnNextDialog([](QDialog& d) {
      auto& f = static_cast<TFormPwd&>(d);
      QTest::keyClicks(f.EditNewPwd, "1234");
      QTest::keyClicks(f.EditVerify, "1234");
      f.BitBtnOK->click();
    });
    shown.clear();
    Mark();
    Form().UpdateActions();
    ClickMenu(Form().MMProject, Form().ActionDataPsw, Form().findChild<QMenu*>("MMProtection"));
    const std::vector<std::string> commands = Commands();
    EXPECT_TRUE(WasShown(kGiveUpBlock)) << shown.join("|").toStdString();
    if (r.answer == QMessageBox::Yes) {
      EXPECT_FALSE(PLC->IsRunEditOpen());
      EXPECT_TRUE(Coded(*Edit().Section) == before) << "the networks as before the block";
      EXPECT_TRUE(ImageHoldsUnit(*Edit().Section)) << "the image holds the networks shown";
      EXPECT_FALSE(PLC->IsRun());
      EXPECT_TRUE(WasShown("变更数据密码完成!")) << shown.join("|").toStdString();
    } else {
      EXPECT_TRUE(PLC->IsRunEditOpen());
      EXPECT_TRUE(Coded(*Edit().Section) == edited) << "the block's networks stay";
      EXPECT_TRUE(PLC->IsRun());
      EXPECT_EQ(std::count(commands.begin(), commands.end(), "1A"), 0) << "no STOP went out";
      EXPECT_FALSE(WasShown("变更数据密码完成!"));
    }
    answers[kGiveUpBlock] = QMessageBox::Yes;
    ASSERT_NO_FATAL_FAILURE(ClickPlc(Form().ActionOffLine));
    EXPECT_EQ(Form().LinkState, 1);
    answers["资料已变更! 是否要存盘?"] = QMessageBox::No;
    ClickMenu(Form().MMFile, Form().ActionClose);
  }
}

// The project closed while the block is open online: the save question
// comes, and the file saved holds the block's networks.
TEST_F(RunGuardRoad, ClosingTheProjectOnlineSavesTheOpenBlock) {
  ASSERT_NO_FATAL_FAILURE(OnlineToARunningController(1100));
  ASSERT_NO_FATAL_FAILURE(OpenABlock());
  const auto edited = Coded(*Edit().Section);
  Mark();
  ExpectSavedWith(edited);
  ExpectNoProgramChangeSent();
}

// A cell pasted after a save into a network of the running controller's
// program: the paste opens a block and marks the project, so that closing
// asks to save the block's networks, whatever the block's end.
TEST_F(RunGuardRoad, ACellPastedIntoABlockMarksTheProject) {
  ASSERT_NO_FATAL_FAILURE(OnlineToARunningController(1100));
  if (!Form().ActionRunEditMode->isChecked()) ASSERT_NO_FATAL_FAILURE(ClickPlc(Form().ActionRunEditMode));
  if (FilePath.isEmpty() || !FilePath.endsWith(".qxl")) FilePath = saved_.path() + "/kept.qxl";
  ASSERT_NO_FATAL_FAILURE(BackToTheMainWindow());
  Key(Qt::Key_S, Qt::ControlModifier);
  ASSERT_FALSE(Form().Modified) << shown.join("|").toStdString();
  QTest::mouseClick(Editor()->TvPaintPanel, Qt::LeftButton, {}, CellPoint(0, 0));
  Key(Qt::Key_C, Qt::ControlModifier);
  ASSERT_TRUE(PLC->CellClipboard.Filled);
  QTest::mouseClick(Editor()->TvPaintPanel, Qt::LeftButton, {}, CellPoint(1, 0));
  Key(Qt::Key_V, Qt::ControlModifier);
  ASSERT_TRUE(PLC->IsRunEditOpen()) << shown.join("|").toStdString();
  EXPECT_TRUE(Form().Modified) << "the pasted cell is the project's";
}

// 结束仿真 with a block open in the simulated controller, and the project
// closed while it simulates: the block's networks are the program's, offline
// editing goes on outside them, and 保存 writes them.
TEST_F(RunGuardRoad, TheEndOfASimulationKeepsTheOpenBlock) {
  struct WayOut {
    const char* name;
    bool closes;  // the project closes (with Yes to saving it)
  };
  const WayOut kWaysOut[] = {{"结束仿真", false}, {"the project closed", true}};
  for (const WayOut& w : kWaysOut) {
    SCOPED_TRACE(w.name);
    if (Form().LinkState != 0) {
      answers["资料已变更! 是否要存盘?"] = QMessageBox::No;
      ClickMenu(Form().MMFile, Form().ActionClose);
    }
    ASSERT_NO_FATAL_FAILURE(SimulateWithABlock());
    const auto edited = Coded(*Edit().Section);
    if (w.closes) {
      ExpectSavedWith(edited);
      EXPECT_FALSE(PLC->Simulating());
      EXPECT_FALSE(PLC->IsRunEditOpen());
      continue;
    }
    ClickMenu(Form().PlcMenu(), Form().ActionSimuLadStop);
    ASSERT_FALSE(PLC->Simulating());
    EXPECT_EQ(Form().LinkState, 1);
    ASSERT_NO_FATAL_FAILURE(ExpectTheBlockKept(edited));
    ExpectSavedWith(Coded(*Edit().Section));
  }
}

// A RUN-mode edit block written (Ctrl+W, 是否将修改之编辑区块存入PLC? Yes) that
// the controller refuses: told once (digit 1 with "PLC未接受写入的数值!", a
// warning digit by its own box), the project keeps the block's networks and
// is changed, and the link, whose controller runs another program, ends.
TEST_F(RunGuardRoad, ARefusedBlockWriteIsToldAndTheProjectKeepsTheBlock) {
  const RefusedStop kRefusals[] = {{"digit 1", 1, kNotTaken}, {"digit 2", 2, "不合法数值"}};
  for (const RefusedStop& c : kRefusals) {
    SCOPED_TRACE(c.name);
    ASSERT_NO_FATAL_FAILURE(OnlineToARunningController(1100));
    ASSERT_NO_FATAL_FAILURE(OpenABlock());
    const auto edited = Coded(*Edit().Section);
    answers[kWriteBlock] = QMessageBox::Yes;
    RefuseWith(c.digit, "1D", 0, 1);
    shown.clear();
    Form().UpdateActions();
    Key(Qt::Key_W, Qt::ControlModifier);
    EXPECT_EQ(Refused(), 1) << "the block went out";
    Refuse("", 0, 0);
    EXPECT_EQ(shown, (QStringList{QString::fromUtf8(kWriteBlock), QString::fromUtf8(c.box)}));
    EXPECT_EQ(Form().LinkState, 1);
    EXPECT_EQ(PLC->Medium, lmNone);
    ASSERT_NO_FATAL_FAILURE(ExpectTheBlockKept(edited));
    answers["资料已变更! 是否要存盘?"] = QMessageBox::No;
    ClickMenu(Form().MMFile, Form().ActionClose);
  }
}

// A RUN-mode edit block written (Ctrl+W, 是否将修改之编辑区块存入PLC? Yes) that
// the controller takes, but whose read-back (the controller corrected from
// the project where it differs) is not given: refused with digit 1, or
// unanswered and given up (否), or whose correction of a differing word the
// controller refuses. The controller was not checked: told once, nothing
// says the data were corrected, and the project keeps the block's networks.
// Refused, the link goes on, idle.
TEST_F(RunGuardRoad, AWrittenBlockWhoseReadBackIsNotGivenIsToldOnce) {
  const QString failed = QString::fromUtf8("联机发生错误或取消联机动作!");
  const QString ask = QString::fromUtf8("联机发生错误*,是否继续尝试联机?");
  // A byte of the controller's header that differs from the project's: the
  // read-back finds it and writes the project's word over it ("03").
  constexpr unsigned kDiffering = 300;
  const struct {
    const char* name;
    const char* request;  // refused or left unanswered
    int digit;            // 0: unanswered
    QStringList told;
    bool online;
  } rows[] = {
      {"refused with digit 1", "11", 1, {QString::fromUtf8(kWriteBlock), failed}, true},
      {"unanswered, 否", "11", 0, {QString::fromUtf8(kWriteBlock), ask, failed}, false},
      {"its correction refused with digit 1", "03", 1, {QString::fromUtf8(kWriteBlock), failed}, true},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    ASSERT_NO_FATAL_FAILURE(OnlineToARunningController(1100));
    ASSERT_NO_FATAL_FAILURE(OpenABlock());
    const auto edited = Coded(*Edit().Section);
    answers[kWriteBlock] = QMessageBox::Yes;
    answers[kGoOnLinking] = answers[ask.toStdString()] = QMessageBox::No;
    PLC->Retry = 1;
    if (std::string(r.request) == "03") {
      std::lock_guard<std::mutex> lock(controller->mutex);
      controller->differs[kDiffering] = uint8_t(PLC->ProjectMem->Image[kDiffering] ^ 0xFF);
    }
    if (r.digit != 0)
      RefuseAfter("1D", r.request, 1);
    else
      Silence(r.request, 1000);
    shown.clear();
    Mark();
    Form().UpdateActions();
    Key(Qt::Key_W, Qt::ControlModifier);
    const std::vector<std::string> commands = Commands();
    const int refused = Refused();
    Refuse("", 0, 0);
    Silence("", 0);
    {
      std::lock_guard<std::mutex> lock(controller->mutex);
      controller->differs.clear();
    }
    const auto write = std::find(commands.begin(), commands.end(), "1D");
    ASSERT_NE(write, commands.end()) << "the block went out";
    EXPECT_NE(std::find(write, commands.end(), r.request), commands.end()) << "the read-back went out";
    if (r.digit != 0) EXPECT_EQ(refused, 1);
    QStringList shownAs;
    for (const QString& b : shown) shownAs << (b.contains(QString::fromUtf8("是否继续尝试联机")) ? ask : b);
    EXPECT_EQ(shownAs, r.told);
    EXPECT_FALSE(PLC->IsRunEditOpen());
    EXPECT_TRUE(Coded(*Edit().Section) == edited) << "the block's networks stay";
    EXPECT_TRUE(Form().Modified);
    if (r.online) {
      EXPECT_EQ(PLC->LinkResult, 0);
      EXPECT_EQ(Form().LinkState, 5);
      EXPECT_TRUE(PLC->IsRun());
      EXPECT_FALSE(PLC->Busy);
      EXPECT_TRUE(Form().TimerClock->isActive());
      ASSERT_NO_FATAL_FAILURE(ClickPlc(Form().ActionOffLine));
    }
    EXPECT_EQ(Form().LinkState, 1);
    answers["资料已变更! 是否要存盘?"] = QMessageBox::No;
    ClickMenu(Form().MMFile, Form().ActionClose);
  }
}

}  // namespace
