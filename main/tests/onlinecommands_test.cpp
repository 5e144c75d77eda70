// The PLC menu's online commands and the tools menu's CRC-16 calculator on
// the real main form: RUN and STOP, clearing, the calendar and the register
// backup against a controller on 127.0.0.1, their Update rules in one table.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDateEdit>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeEdit>
#include <algorithm>
#include <cstdlib>
#include <deque>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "editor/core/EditConfig.h"
#include "frame/TFormProgress.h"
#include "frame/TQuillon.h"
#include "frame/core/RegBackupFile.h"
#include "link/TFormCRC16.h"
#include "link/TFormCalendar.h"
#include "link/TFormClearPLC.h"
#include "link/TFormFlash.h"
#include "link/TFormLink.h"
#include "link/TFormStationNum.h"
#include "model/ModuleEntry.h"
#include "model/OperandHelpers.h"
#include "peer/ControllerPeer.h"
#include "peer/FakeController.h"
#include "peer/RegisterController.h"
#include "platform/Gbk.h"
#include "platform/QtGbk.h"
#include "platform/StringTable.h"
#include "support/CommandFixture.h"
#include "support/EditWindow.h"
#include "support/MenuPick.h"
#include "support/PeerFormFixture.h"
#include "support/PeerLink.h"
#include "support/TextFits.h"
#include "tvutil/MsgBoxHook.h"
#include "tvutil/OperandRef.h"
#include "tvwin/BtnPanel.h"
#include "widgets/ModalHook.h"

namespace {

using command_test::ModalSteps;
using List = std::vector<std::string>;

// Every test here starts online with a stopped controller of type 0x500, LinkState 2 and an
// emptied request log. Message boxes are answered and recorded by the hook in SetUp, other dialogs
// by the steps in modal, and what went over the line is read back with Bodies().
class OnlineCommands : public PeerFormTest {
 protected:
  void SetUp() override {
    FrameTest::SetUp();
    // The responder holds its own shared pointer to registers, so the fake stays alive for as long
    // as the peer can call it, whatever the fixture does with its member.
    ASSERT_NO_FATAL_FAILURE(OpenForm([r = registers](const std::string& q) { return r->Respond(q); }, 0x500));
    // A fixed PC clock makes the calendar tests exact: 10 March 2024, 08:05:09, is a Sunday, which
    // gives the weekday word 0 they expect.
    form->PCNow = [] { return QDateTime(QDate(2024, 3, 10), QTime(8, 5, 9)); };
    // The hook records text and title of a message box before it answers, so a test can check the
    // boxes in the order they came up, whichever way they were answered.
    previousBox = SetMsgBoxAnswer([this](QMessageBox& box) {
      boxes.push_back(box.text());
      captions.push_back(box.windowTitle());
      // A box without a Yes button is a plain notice and gets Ok without taking from answers. The
      // queue therefore lists replies to questions only, and notices in between don't shift it.
      if (!(box.standardButtons() & QMessageBox::Yes)) return QMessageBox::Ok;
      if (answers.empty()) return QMessageBox::Yes;
      const QMessageBox::StandardButton a = answers.front();
      answers.pop_front();
      return a;
    });
    form->LinkState = 1;
    form->Modified = false;
    EditConfig.SetRunEditMode(false);
    controller->cpu = 0x500;
    ASSERT_NO_FATAL_FAILURE(peer_link::ConnectTcp(0x500));
    form->LinkState = 2;
    // Throws away the requests that connecting caused, so that a test's first Bodies() holds just
    // its own traffic.
    Bodies();
  }
  // The RUN-mode option and its flags are put back so that they don't reach the next test. The
  // message box hook captures this fixture and so must be replaced before the fixture is gone.
  void TearDown() override {
    EditConfig.SetRunEditMode(false);
    PLC->RunEditEntered = PLC->RunEditPending = false;
    SetMsgBoxAnswer(previousBox);
    CloseForm();
    FrameTest::TearDown();
  }
  // Returns the request bodies sent since the last call and moves the mark on. A call uses the
  // requests up: a second call straight after it gives an empty list, so a test that needs two
  // checks on the same traffic keeps the result in a variable.
  List Bodies() {
    List b = peer->BodiesSince(seen_);
    seen_ = peer->RequestCount();
    return b;
  }
  // Takes a change made on the fake controller over into PLC, then drops the poll's own requests.
  // Setting controller->running alone doesn't show in PLC until this has run.
  void Poll() {
    ASSERT_TRUE(PLC->PollStatus());
    PLC->RefreshStatus(false);
    Bodies();
  }
  // True when some body starts with prefix; rfind with position 0 can match nowhere but at the
  // start. "1A" thus finds both "1A0" and "1A1", but not a body that has 1A further in.
  static bool Has(const List& bodies, const std::string& prefix) {
    return std::any_of(bodies.begin(), bodies.end(),
                       [&](const std::string& b) { return b.rfind(prefix, 0) == 0; });
  }
  // The next file dialog chooses path (typed into its name field, as a user
  // does, so that the last choice it keeps doesn't count).
  void ChooseFile(const QString& path) {
    // The step runs later, when the dialog opens, so path is captured by value. The cast is
    // unchecked: the next dialog must really be a QFileDialog, and Qt's own one for the name field
    // to be found.
    modal.Add([path](QDialog& d) {
      auto& f = static_cast<QFileDialog&>(d);
      f.setDirectory(QFileInfo(path).absolutePath());
      f.selectFile(path);
      if (auto* name = f.findChild<QLineEdit*>("fileNameEdit")) name->setText(QFileInfo(path).fileName());
      d.accept();
    });
  }
  // Triggers a menu action as a user could. The enabled states are worked out again first because
  // tests set LinkState and PLC fields directly, and triggering a disabled action would do
  // nothing. A failed assertion leaves this helper, not the calling test, which goes on to its own
  // checks.
  void Run(QAction* action) {
    form->UpdateControllerActions();
    ASSERT_TRUE(action->isEnabled()) << action->objectName().toStdString();
    action->trigger();
  }

  // The state of the PLC itself (type, running, status bytes, refusals) is set here, while
  // register contents and faults are set on registers, which wraps it. It must stay declared
  // before registers, whose initializer uses it.
  std::shared_ptr<peer::FakeController> controller = std::make_shared<peer::FakeController>();
  std::shared_ptr<peer::RegisterController> registers =
      std::make_shared<peer::RegisterController>(controller);
  // Steps for the coming dialogs, used in the order they were added; shown collects the titles of
  // the dialogs that opened. A dialog that finds no step is cancelled.
  ModalSteps modal;
  std::vector<QString> boxes, captions;
  // Replies to the coming Yes questions, first one first. Once it is empty, each further question
  // gets Yes, so a test queues entries only up to the last reply that isn't Yes.
  std::deque<QMessageBox::StandardButton> answers;
  TMsgBoxAnswer previousBox;
  // A temporary folder for the files a test saves or loads; it is removed together with the
  // fixture.
  QTemporaryDir files;

 private:
  // The number of requests that Bodies() has already handed out.
  size_t seen_ = 0;
};

// --- Update rules ---

struct RuleCase {
  // Becomes the last part of the test's name, so it must be unique in the table and made of
  // letters and digits.
  const char* name;
  uint8_t linkState;
  bool connected, running, calendar;
  // The OS version of the project image, not of the controller. The rows 0x2FF and 0x300 show
  // where it matters: register backup is off below 0x300 and on from there, with the controller
  // online in both.
  uint16_t imageOS;
  // ActionRun, ActionStop, ActionClearPLC, ActionSetupCalendar, ActionReadRegToFile
  bool want[5];
};
// clang-format off
const RuleCase kRuleCases[] = {
  {"NoProject",        0, false, false, true,  0x500, {false, false, false, false, false}},
  {"OfflineEditing",   1, false, false, false, 0x500, {false, false, false, false, false}},
  {"OnlineStopped",    2, true,  false, false, 0x500, {true,  false, true,  false, true}},
  {"OnlineRunning",    5, true,  true,  false, 0x500, {false, true,  true,  false, true}},
  {"CalendarFitted",   2, true,  true,  true,  0x500, {false, true,  true,  true,  true}},
  {"CalendarOffline",  1, false, false, true,  0x500, {false, false, false, false, false}},
  {"OldImageNoBackup", 2, true,  false, false, 0x2FF, {true,  false, true,  false, false}},
  {"BackupFrom300",    6, true,  false, false, 0x300, {true,  false, true,  false, true}},
};
// clang-format on

class Rules : public OnlineCommands, public ::testing::WithParamInterface<RuleCase> {};

// Puts one row's state straight into PLC and the form without a poll, since a poll would bring in
// the fake controller's status instead of the row's.
TEST_P(Rules, FollowTheLinkAndTheControllerStatus) {
  const RuleCase& c = GetParam();
  PLC->SetConnected(c.connected);
  // Bit 0 of the first status byte means running; bit 0x40 of the second one, set below, means
  // that a calendar is installed.
  PLC->StatusBytes[0] = c.running ? 1 : 0;
  PLC->StatusBytes[1] = c.calendar ? 0x40 : 0;
  PLC->ProjectMem->OSVersion = c.imageOS;
  form->LinkState = c.linkState;
  form->UpdateControllerActions();
  QAction* actions[] = {form->ActionRun, form->ActionStop, form->ActionClearPLC, form->ActionSetupCalendar,
                        form->ActionReadRegToFile};
  for (size_t i = 0; i < std::size(actions); ++i)
    EXPECT_EQ(actions[i]->isEnabled(), c.want[i]) << actions[i]->objectName().toStdString();
  // Restoring registers has no column of its own because it follows the same rule as the backup,
  // want[4].
  EXPECT_EQ(form->ActionReadFileToReg->isEnabled(), c.want[4]);
  // The calculator needs neither project nor controller, so it must be enabled in every row,
  // NoProject included.
  EXPECT_TRUE(form->ActionCRC16Gen->isEnabled());
}

// Names the tests after their rows, so that a failure shows the case by name and not by its index.
INSTANTIATE_TEST_SUITE_P(OnlineCommands, Rules, ::testing::ValuesIn(kRuleCases),
                         [](const auto& info) { return std::string(info.param.name); });

// --- RUN and STOP ---

TEST_F(OnlineCommands, RunWritesTheSystemDataThenRunsAndStopAsksFirst) {
  command_test::SetFamilyRetentive();
  Run(form->ActionRun);
  ASSERT_FALSE(boxes.empty());
  EXPECT_EQ(boxes.back(), QString::fromUtf8("请确认PLC是否要执行运转!"));
  EXPECT_EQ(captions.back(), QString::fromUtf8("PLC停止"));
  List sent = Bodies();
  // The range searched below ends at the RUN request. A system data write "0F5A3C3" that came
  // after "1A1" would not count, which is how the order is checked.
  const auto run = std::find(sent.begin(), sent.end(), "1A1");
  ASSERT_NE(run, sent.end());
  EXPECT_TRUE(
      std::any_of(sent.begin(), run, [](const std::string& b) { return b.rfind("0F5A3C3", 0) == 0; }));
  EXPECT_TRUE(PLC->IsRun());

  boxes.clear();
  // One No is queued for the first STOP. The second STOP finds the queue empty, gets Yes and must
  // then send "1A0".
  answers = {QMessageBox::No};
  Run(form->ActionStop);
  EXPECT_EQ(boxes, std::vector<QString>{QString::fromUtf8("请确认PLC是否要停止运转!")});
  // This call also uses up the requests of the refused STOP, so the check after the next one sees
  // new traffic only.
  EXPECT_FALSE(Has(Bodies(), "1A0"));
  Run(form->ActionStop);
  EXPECT_TRUE(Has(Bodies(), "1A0"));
  EXPECT_FALSE(PLC->IsRun());
}

TEST_F(OnlineCommands, ARunTheControllerRefusesForItsIdIsReported) {
  command_test::SetFamilyRetentive();
  // The fake refuses one request that starts with "1A", with error digit 6, which the form has to
  // turn into the message about the differing IDs.
  controller->refuseCommand = "1A";
  controller->refuseDigit = 6;
  controller->refusalsLeft = 1;
  Run(form->ActionRun);
  // Looked up anywhere in the list, because the RUN question was recorded before it.
  EXPECT_NE(std::find(boxes.begin(), boxes.end(), QString::fromUtf8("PLC ID与Ladder ID不符,无法执行运转!")),
            boxes.end());
  EXPECT_FALSE(PLC->IsRun());
}

TEST_F(OnlineCommands, RunAnsweredNoSendsNothing) {
  command_test::SetFamilyRetentive();
  answers = {QMessageBox::No};
  Run(form->ActionRun);
  EXPECT_EQ(boxes.back(), QString::fromUtf8("请确认PLC是否要执行运转!"));
  // The prefix "1A" covers RUN and STOP alike, so neither may have gone out.
  EXPECT_FALSE(Has(Bodies(), "1A"));
}

// A project with an I/O module that needs OS 0x530 on a controller of 0x520.
class NewerModule : public OnlineCommands {
 protected:
  // Enters the module in the Modules.ini of the program folder: a new index I0005 after the last
  // known one, and the two sections behind it. The versions there are decimal: MinOSVer=83 is
  // 0x53, which the test below reads back as 0x530.
  void AddModules() override {
    QFile f(ProgramDir() + "/Modules.ini");
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    QByteArray text = f.readAll();
    // The replacement below would do nothing, without a word, if the file had no such line; the
    // test would then fail much later and for no visible reason.
    ASSERT_TRUE(text.contains("I0004=PLC_Jq\n"));
    text.replace("I0004=PLC_Jq\n", "I0004=PLC_Jq\nI0005=IO\n");
    text += "\n[IO]\nType=I/O\nI0000=Jq-New8X\n[Jq-New8X]\nMinOSVer=83\nMaxOSVer=95\nDI=8\n";
    // Reading left the position at the end of the file. Emptying it first makes the new text
    // replace the old one instead of following it.
    f.resize(0);
    f.write(text);
  }
};

TEST_F(NewerModule, IsReportedBeforeTheRunQuestion) {
  command_test::SetFamilyRetentive();
  form->IOModules->push_back(MakeModuleEntry("Jq-New8X"));
  // Proves that the added module was read at all. Only then does a controller type of 0x520 lie
  // below what the project needs.
  ASSERT_EQ(PLC->GetModulesMinOS(), 0x530);
  PLC->SetCPUType(0x520);
  answers = {QMessageBox::No};
  Run(form->ActionRun);
  // Two boxes in this order: the notice, which takes no reply from the queue, then the RUN
  // question, which takes the No.
  ASSERT_EQ(boxes.size(), 2u);
  ASSERT_EQ(captions.size(), 2u);
  // The version 0x530 is shown in two parts, 5 and 0x30 in hex digits, which gives "v5.30".
  EXPECT_EQ(boxes[0], FromGbk(Format(Utf8ToGbk("目前使用扩充模块所需最低OS版本:v%d.%02x").c_str(), 5, 0x30)));
  EXPECT_EQ(captions[0], QString::fromUtf8("模块检查"));
  EXPECT_EQ(boxes[1], QString::fromUtf8("请确认PLC是否要执行运转!")) << "the command goes on";
  EXPECT_FALSE(Has(Bodies(), "1A"));
}

// --- RUN-mode editing ---

TEST_F(OnlineCommands, EditingARunningControllerAsksHowAndWarnsOnceWhileTheBoxStaysTicked) {
  // The fake is set to running and polled, because CheckRunEdit goes by the status that PLC last
  // received.
  controller->running = true;
  Poll();
  modal.Add([](QDialog& d) {
    d.findChild<QRadioButton*>("RadioButtonStopEdit")->click();
    d.accept();
  });
  EXPECT_TRUE(PLC->CheckRunEdit(true, true));
  EXPECT_EQ(modal.shown, std::vector<QString>{QString::fromUtf8("编辑模式设定")});
  const List stop = Bodies();
  // More requests may follow, so just the first two are fixed: STOP, then the request "02".
  ASSERT_GE(stop.size(), 2u);
  EXPECT_EQ(stop[0], "1A0");
  EXPECT_EQ(stop[1], "02");
  EXPECT_FALSE(PLC->IsRun());

  // STOP was chosen in the first half, so the controller has to be put back into RUN before the
  // other choice can be tried.
  controller->running = true;
  Poll();
  modal.shown.clear();
  modal.Add([](QDialog& d) {
    d.findChild<QRadioButton*>("RadioButtonRunEdit")->click();
    d.accept();
  });
  // The second step answers the warning that follows the choice of RUN-mode editing. It also
  // checks that no text in it is cut off.
  modal.Add([](QDialog& d) {
    // Every text of the warning whole, its buttons too.
    EXPECT_EQ(ClippedTexts(d), std::vector<std::string>{});
    edit_window_test::Shot(d, "runedit_warning");
    d.accept();
  });
  EXPECT_TRUE(PLC->CheckRunEdit(true, true));
  EXPECT_EQ(modal.shown,
            (std::vector<QString>{QString::fromUtf8("编辑模式设定"), QString::fromUtf8("警告")}));
  EXPECT_TRUE(PLC->RunEditEntered);
  // Accepting the warning turned the option on in EditConfig, which is shared by the whole
  // program. That is why TearDown resets it.
  EXPECT_EQ(EditConfig.RunEditMode, 1);
  EXPECT_TRUE(PLC->IsRun());
  // The option is on now: the next edit is warned no more.
  PLC->RunEditEntered = false;
  modal.shown.clear();
  EXPECT_TRUE(PLC->CheckRunEdit(true, true));
  EXPECT_TRUE(modal.shown.empty());
  // The last call of Bodies() was in the STOP half and Poll() drops its own requests. This empty
  // list therefore covers both later CheckRunEdit calls: editing in RUN mode sends nothing by
  // itself.
  EXPECT_EQ(Bodies(), List{});
}

// Goes through the states in turn: the option off, the option on with no block open, on with a
// block open, and off again. CR and Esc are enabled in the third one.
TEST_F(OnlineCommands, TheBlockCommandsNeedTheOptionAndAnOpenBlock) {
  form->LinkState = 2;
  form->UpdateControllerActions();
  EXPECT_TRUE(form->ActionRunEditMode->isEnabled());
  EXPECT_FALSE(form->ActionRunEditMode->isChecked());
  EXPECT_FALSE(form->ActionRunEditCR->isEnabled());
  form->ActionRunEditMode->trigger();
  EXPECT_TRUE(form->ActionRunEditMode->isChecked());
  EXPECT_FALSE(form->ActionRunEditCR->isEnabled());
  // Sets directly what an open edit block would leave in PLC, so that no ladder has to be edited
  // for this test.
  PLC->RunEditEntered = PLC->RunEditPending = true;
  form->UpdateControllerActions();
  EXPECT_TRUE(form->ActionRunEditCR->isEnabled());
  EXPECT_TRUE(form->ActionRunEditEsc->isEnabled());
  EXPECT_EQ(form->ActionRunEditCR->shortcut(), QKeySequence("Ctrl+W"));
  PLC->RunEditEntered = PLC->RunEditPending = false;
  // Switching the option off leaves RUN-mode editing.
  form->ActionRunEditMode->trigger();
  EXPECT_EQ(EditConfig.RunEditMode, 0);
  EXPECT_FALSE(form->ActionRunEditCR->isEnabled());
  // An older controller has no RUN-mode editing.
  PLC->SetCPUType(0x3FF);
  form->UpdateControllerActions();
  EXPECT_FALSE(form->ActionRunEditMode->isEnabled());
}

// --- Flash write ---

class FlashWrite : public OnlineCommands {
 protected:
  // Type 1300 lies inside the range 1280 to 1327 in which the flash command is enabled. The
  // pending marks are cleared so that a test sets just the ones it is about.
  void SetUp() override {
    OnlineCommands::SetUp();
    PLC->SetCPUType(1300);
    std::fill(std::begin(PLC->FlashPending), std::end(PLC->FlashPending), false);
  }
  // Clears the marks before the base class closes the form, so that no test leaves unsaved flash
  // parts behind.
  void TearDown() override {
    std::fill(std::begin(PLC->FlashPending), std::end(PLC->FlashPending), false);
    PLC->FlashOutOfDate = false;
    OnlineCommands::TearDown();
  }
  // What the dialog showed: the choice and the ticked parts in item order.
  std::string shown;
  // Queues a step that describes the dialog in shown and then accepts it unchanged, so the
  // requests that follow come from what the dialog proposed by itself.
  void Accept() {
    modal.Add([this](QDialog& d) {
      shown = d.findChild<QRadioButton*>("RadioButtonPart")->isChecked() ? "part:" : "all:";
      for (const char* box : {"CheckBoxConfig", "CheckBoxLadder", "CheckBoxROR", "CheckBoxDoc"}) {
        auto* b = d.findChild<QCheckBox*>(box);
        // Skips the 8 letters of "CheckBox", so CheckBoxLadder adds "Ladder,".
        if (b->isChecked()) shown += std::string(box + 8) + ",";
      }
      // The group with the parts must be visible exactly when the choice is "part". Otherwise the
      // added words make the comparison in the test fail.
      if (d.findChild<QWidget*>("GroupBoxPart")->isVisible() != (shown[0] == 'p')) shown += "group-wrong";
      d.accept();
    });
  }
};

// Mark 2 belongs to the program: it ticks the Ladder box and is saved as item 2, the last digit of
// "335A3C2".
TEST_F(FlashWrite, OnlyTheProgramChangedSavesTheProgramItemAndClearsTheMark) {
  PLC->FlashOutOfDate = true;
  PLC->FlashPending[2] = true;
  Accept();
  Run(form->ActionFlashWrite);
  EXPECT_EQ(shown, "part:Ladder,");
  EXPECT_EQ(Bodies(), List{"335A3C2"});
  EXPECT_FALSE(PLC->FlashOutOfDate);
}

// Mark 0 stands for everything and wins over the single marks. ROR is still shown ticked from mark
// 3, yet one request for item 0 goes out and none for item 3.
TEST_F(FlashWrite, EverythingChangedSavesItemZero) {
  PLC->FlashOutOfDate = true;
  PLC->FlashPending[0] = PLC->FlashPending[3] = true;
  Accept();
  Run(form->ActionFlashWrite);
  EXPECT_EQ(shown, "all:ROR,");
  EXPECT_EQ(Bodies(), List{"335A3C0"});
  EXPECT_FALSE(PLC->FlashOutOfDate);
}

// Config and Ladder are due as items 1 and 2. The refusal of item 1 must keep item 2 from being
// sent and leave its mark set, so that a later try still knows what is missing.
TEST_F(FlashWrite, AFailedPartStopsTheRestAndKeepsTheMark) {
  PLC->FlashOutOfDate = true;
  PLC->FlashPending[1] = PLC->FlashPending[2] = true;
  controller->refuseCommand = "33";
  controller->refusalsLeft = 1;
  Accept();
  Run(form->ActionFlashWrite);
  EXPECT_EQ(shown, "part:Config,Ladder,");
  EXPECT_EQ(Bodies(), List{"335A3C1"});
  EXPECT_TRUE(PLC->FlashOutOfDate);
  EXPECT_TRUE(PLC->FlashPending[2]);
}

TEST_F(FlashWrite, TheCommandShowsAndEnablesByCpu) {
  struct Row {
    uint16_t cpu;
    bool visible, enabled;
  };
  // The rows come in pairs around a limit: visible from 1280 to 1359, enabled from 1280 to 1327.
  // Between 1328 and 1359 the command is shown but can't be used.
  for (const Row r : {Row{1279, false, false}, Row{1280, true, true}, Row{1327, true, true},
                      Row{1328, true, false}, Row{1359, true, false}, Row{1360, false, false}}) {
    PLC->SetCPUType(r.cpu);
    form->UpdateControllerActions();
    EXPECT_EQ(form->ActionFlashWrite->isVisible(), r.visible) << r.cpu;
    EXPECT_EQ(form->ActionFlashWrite->isEnabled(), r.enabled) << r.cpu;
  }
}

// --- Station number and the Flash wizard ---

// The station dialog over a serial profile (the duplicate check is offered
// only there), the controller reached over 127.0.0.1 all the same.
class StationNumber : public OnlineCommands {
 protected:
  void SetUp() override {
    OnlineCommands::SetUp();
    // The stream is a temporary that ends with this statement, so the file is written and closed
    // before the selected profile is read below.
    std::ofstream(ProgramFile("Link.ini"))
        << "[LINK]\nL00=Line\nDefault=Line\n[Line]\nNAME=Line\nTYPE=RS232\nSTATION=1\nPORT=COM1\n";
    // The tests use the profile without a further check, so a missing one has to stop them here.
    ASSERT_NE(form->LinkForm().SelectedProfile(), nullptr);
  }
  // The dialog takes number with the duplicate check as given; Cancel when number is 0.
  void Enter(int number, bool check, bool store = false) {
    // The step runs after Enter has returned, so its arguments are captured by value. It notes the
    // number and the offered check before it changes anything, which lets a test see what the
    // dialog opened with.
    modal.Add([=, this](QDialog& d) {
      auto& f = static_cast<TFormStationNum&>(d);
      shownStation = f.EditStationNum->text();
      checkOffered = !f.CheckBoxNeedChk->isHidden();
      if (number == 0) return d.reject();
      f.EditStationNum->setText(QString::number(number));
      f.CheckBoxNeedChk->setChecked(check);
      f.SetStoreInLad(store);
      f.TvBtnPanel->OkButton()->click();
    });
  }
  // The new number has to be sent exactly twice, as two hex digits after "255A3C7": 9 gives
  // "255A3C709" and 12 gives "255A3C70C".
  static bool Writes(const List& bodies, int station) {
    char w[16];
    std::snprintf(w, sizeof w, "255A3C7%02X", station);
    return std::count(bodies.begin(), bodies.end(), w) == 2;
  }
  QString shownStation;
  bool checkOffered = false;
};

// The fake controller answers the probe at 7 as well, which looks like a second device. After No,
// PLC and profile must both hold 5, although Link.ini started with station 1.
TEST_F(StationNumber, ADeviceAnsweringAtTheNewNumberIsReportedAndNoKeepsTheOld) {
  Enter(7, true);
  answers = {QMessageBox::No};
  Run(form->ActionSetupStationNum);
  EXPECT_EQ(shownStation, "5");  // the controller's "36" answer
  EXPECT_TRUE(checkOffered);
  ASSERT_FALSE(boxes.empty());
  EXPECT_EQ(boxes.back(),
            FromGbk(Format(Utf8ToGbk("PLC新设站号(%03d)已存在!\n是否继续更新PLC站号?").c_str(), 7)));
  EXPECT_EQ(captions.back(), QString::fromUtf8("站号设定"));
  const List sent = Bodies();
  EXPECT_FALSE(Writes(sent, 7));
  EXPECT_EQ(PLC->StationNo, 5);
  // The timer must have its normal interval again after the probe, with No as well as with Yes or
  // silence.
  EXPECT_EQ(form->TimerClock->interval(), PLC->TimeOut * 1000);
  EXPECT_EQ(form->LinkForm().SelectedProfile()->Station, 5);
}

// Two ways to the same result: the question answered with Yes, the default for an empty queue, or
// no question at all because the probe found nobody.
TEST_F(StationNumber, YesOrSilenceAtTheNewNumberWritesIt) {
  for (bool silent : {false, true}) {
    SCOPED_TRACE(silent ? "nobody answered" : "Yes");
    boxes.clear();
    if (silent) {
      // The fields are set under the fake's mutex because requests may be answered at the same
      // time. One request starting with "02" then stays without an answer.
      std::lock_guard<std::mutex> lock(registers->mutex);
      registers->silentPrefix = "02";
      registers->silentLeft = 1;
    }
    Enter(9, true);
    Run(form->ActionSetupStationNum);
    EXPECT_EQ(
        std::count(boxes.begin(), boxes.end(),
                   FromGbk(Format(Utf8ToGbk("PLC新设站号(%03d)已存在!\n是否继续更新PLC站号?").c_str(), 9))),
        silent ? 0 : 1);
    // Bodies() starts anew in each pass, so the second pass proves its own writes even though the
    // station number is 9 already.
    EXPECT_TRUE(Writes(Bodies(), 9));
    EXPECT_EQ(PLC->StationNo, 9);
    EXPECT_EQ(form->LinkForm().SelectedProfile()->Station, 9);
    EXPECT_EQ(form->TimerClock->interval(), PLC->TimeOut * 1000);
  }
}

TEST_F(StationNumber, WithoutTheCheckNoProbeGoesOut) {
  Enter(7, false);
  Run(form->ActionSetupStationNum);
  // The fake answers at any number asked here, so a probe would have brought up the question.
  // Without a box there was none.
  EXPECT_TRUE(boxes.empty());
  EXPECT_TRUE(Writes(Bodies(), 7));
}

TEST_F(StationNumber, OfflineTheNumberGoesIntoTheImageWithItsSums) {
  PLC->SetConnected(false);
  form->LinkState = 1;
  struct Row {
    uint8_t modelClass;  // an older MC program has a station number too
    uint16_t os;
    uint32_t at;
  };
  // The number lies at a different place in the two image layouts: 0x1A8 in the new one and 0x67A8
  // in the old one, where model class 64 is used.
  for (const Row r : {Row{16, 0x500, 0x1A8}, Row{64, 0x300, 0x67A8}}) {
    SCOPED_TRACE(r.os);
    PLC->ResetProgramState(r.modelClass, r.os);
    TPLCMem& m = *PLC->ProjectMem;
    // The order matters: the first pass stores 12 and the second, without the store option, must
    // take it out again and leave 0xFF.
    for (bool store : {true, false}) {
      Enter(12, false, store);
      Run(form->ActionSetupStationNum);
      EXPECT_FALSE(checkOffered);
      EXPECT_EQ(m.Image[r.at], store ? 12 : 0xFF);
      // The sums were brought up to date: doing it again changes nothing.
      const std::vector<uint8_t> before(m.Image, m.Image + 0x10000);
      if (m.IsNewLayout())
        m.UpdateHeaderSum();
      else
        m.UpdateChecksums(true, m.Image[0x67EB]);
      EXPECT_TRUE(std::equal(before.begin(), before.end(), m.Image));
    }
    // Read when the second pass opened the dialog, thus before that pass removed the number the
    // first one had stored.
    EXPECT_EQ(shownStation, "12");
    m.Image[r.at] = 0xFF;
    // A number of 0 makes the step cancel, after it has noted what the dialog showed.
    Enter(0, false);
    Run(form->ActionSetupStationNum);
    EXPECT_EQ(shownStation, "1");  // the program carries none
  }
}

// The program's station number is part of the project: a change stored in
// it, offline or online with the controller, is a change that closing offers
// to save; the same number again is none.
TEST_F(StationNumber, AChangeStoredInTheProgramIsOfferedForSavingWhenTheProjectCloses) {
  // Online has to come first, because the offline pass cuts the connection and nothing here
  // restores it.
  for (const bool online : {true, false}) {
    SCOPED_TRACE(online ? "online" : "offline");
    if (!online) PLC->SetConnected(false);
    ASSERT_EQ(PLC->Connected(), online);
    const TLinkState state = online ? 2 : 1;
    form->LinkState = state;
    PLC->ProjectMem->Image[0x1A8] = 0xFF;  // the program carries no number yet
    struct Row {
      int number;
      bool changed;
    };
    // The same number twice: the first entry changes the image from 0xFF to 12, the second finds
    // 12 already there and must leave Modified false.
    for (const Row r : {Row{12, true}, Row{12, false}}) {
      SCOPED_TRACE(r.changed);
      form->Modified = false;
      Bodies();
      Enter(r.number, false, true);
      Run(form->ActionSetupStationNum);
      ASSERT_EQ(PLC->ProjectMem->Image[0x1A8], 12);
      if (online) EXPECT_TRUE(Writes(Bodies(), 12)) << "the controller's number";
      EXPECT_EQ(form->Modified, r.changed);
      if (!r.changed) continue;
      boxes.clear();
      captions.clear();
      // Cancel keeps the project open with its image, which the second row needs.
      answers = {QMessageBox::Cancel};
      ASSERT_NO_FATAL_FAILURE(menu_pick::Pick(form->MMFile, form->ActionClose));
      EXPECT_EQ(boxes, std::vector<QString>{QString::fromUtf8("资料已变更! 是否要存盘?")});
      ASSERT_EQ(captions.size(), 1u);
      EXPECT_EQ(captions[0], QString::fromUtf8("关闭档案"));
      EXPECT_EQ(form->LinkState, state) << "Cancel keeps the project open";
    }
  }
}

TEST_F(OnlineCommands, StationAndFlashFollowTheGenerationAndTheController) {
  // The rows show two rules. The station command needs a project, and with an old image also model
  // class 64. Flash needs a connection, and with an old image also a stopped controller of at
  // least 848. The caption goes by the image's version, not by the controller's.
  struct Row {
    const char* name;
    uint8_t linkState;
    bool connected, running;
    uint16_t cpu, imageOS;
    uint8_t modelClass;
    bool station, flash;
    const char* flashCaption;
  };
  // clang-format off
  const Row rows[] = {
    {"NoProject",          0, false, false, 0x500, 0x500, 16, false, false, "MEMORY_PACK操作 ..."},
    {"OfflineNewImage",    1, false, false, 0x500, 0x500, 16, true,  false, "MEMORY_PACK操作 ..."},
    {"OfflineOldImage",    1, false, false, 0x500, 0x300, 16, false, false, "Flash操作 ..."},
    {"OfflineOldMC",       1, false, false, 0x500, 0x300, 64, true,  false, "Flash操作 ..."},
    {"OnlineNew",          2, true,  true,  0x500, 0x500, 16, true,  true,  "MEMORY_PACK操作 ..."},
    {"OnlineOldStopped",   2, true,  false, 848,   0x300, 16, false, true,  "Flash操作 ..."},
    {"OnlineOldMC",        2, true,  false, 848,   0x300, 64, true,  true,  "Flash操作 ..."},
    {"OnlineOldRunning",   2, true,  true,  848,   0x300, 16, false, false, "Flash操作 ..."},
    {"OnlineOldBelow848",  2, true,  false, 847,   0x300, 16, false, false, "Flash操作 ..."},
  };
  // clang-format on
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    PLC->SetConnected(r.connected);
    PLC->SetCPUType(r.cpu);
    PLC->StatusBytes[0] = r.running ? 1 : 0;
    PLC->ProjectMem->OSVersion = r.imageOS;
    PLC->ProjectMem->ModelClass = r.modelClass;
    form->LinkState = r.linkState;
    form->UpdateControllerActions();
    EXPECT_EQ(form->ActionSetupStationNum->isEnabled(), r.station);
    EXPECT_EQ(form->ActionFlash->isEnabled(), r.flash);
    EXPECT_EQ(form->ActionFlash->text(), QString::fromUtf8(r.flashCaption));
  }
}

TEST_F(OnlineCommands, TheFlashWizardOpensOnlineUnlessBlocksArePending) {
  // With an unfinished block the command stays enabled, so Run() passes, but it must end in the
  // message and open no dialog.
  form->ProgramBlockPending = true;
  Run(form->ActionFlash);
  EXPECT_EQ(boxes, std::vector<QString>{QString::fromUtf8(
                       "程序处于区块处理未完成状态,无法存盘、编辑、复制...;\n可重载备存档(TempB.qxm)")});
  EXPECT_TRUE(modal.shown.empty());

  form->ProgramBlockPending = false;
  boxes.clear();
  bool online = false;
  // The local is captured by reference, which is fine because the dialog runs inside Run() below,
  // while online still exists.
  modal.Add([&](QDialog& d) {
    online = static_cast<TFormFlash&>(d).FromOnline;
    d.reject();
  });
  Run(form->ActionFlash);
  EXPECT_TRUE(boxes.empty());
  ASSERT_EQ(modal.shown.size(), 1u);
  EXPECT_TRUE(online);
}

// --- Ports and protocol ---

TEST_F(OnlineCommands, PortCommandsFollowTheControllerOrTheOemPortList) {
  form->LinkState = 2;
  PLC->ProjectMem->OSVersion = 0x500;
  form->UpdateControllerActions();
  QAction* ports[] = {form->ActionSetupPort0, form->ActionSetupPort1, form->ActionSetupPort2,
                      form->ActionSetupPort3, form->ActionSetupPort4};
  // The expected values come from PLC and not from a table, so this ties the menu to HasCommPort
  // whatever ports this controller type has.
  for (int port = 0; port < 5; ++port) EXPECT_EQ(ports[port]->isEnabled(), PLC->HasCommPort(port)) << port;
  EXPECT_EQ(form->ActionSetUpPort2H->isEnabled(), PLC->HasCommPort(2));
  // A port switched off in the naming is disabled even when the controller has it.
  form->Naming.PortEnabled[0] = false;
  form->UpdateControllerActions();
  EXPECT_FALSE(form->ActionSetupPort0->isEnabled());
  // An OEM configuration with its own port defaults decides alone.
  TOemNaming& oem = form->Naming.Oem;
  // Both flags are needed for the OEM list to count. Port 0, switched off above, and the
  // controller's own ports then no longer matter: port 3 alone stays enabled.
  oem.Active = oem.NewPortDefaults = true;
  for (int port = 0; port < 5; ++port) oem.PortEnabled[port] = port == 3;
  form->UpdateControllerActions();
  for (int port = 0; port < 5; ++port) EXPECT_EQ(ports[port]->isEnabled(), port == 3) << port;
  oem.Active = false;
}

TEST_F(OnlineCommands, TheProtocolCommandNeedsCpu880) {
  // 880 is the first type that allows the command, 879 the last one that doesn't.
  for (const auto& [cpu, want] : {std::pair{uint16_t(879), false}, std::pair{uint16_t(880), true}}) {
    PLC->SetCPUType(cpu);
    form->UpdateControllerActions();
    EXPECT_EQ(form->ActionSetProtocol->isEnabled(), want) << cpu;
  }
}

// --- Clearing ---

// Clearing the program or everything closes the link after the request (a
// controller whose status is still valid gets the close request "3F").
struct ClearCase {
  const char* name;
  // The object name of the radio button, by which the test finds it in the dialog.
  const char* choice;
  const char* question;
  // The complete traffic of the command: the test compares the lists as a whole, so an extra
  // request fails too.
  List bodies;
};
const ClearCase kClearCases[] = {
    {"Registers", "RadioButtonClearReg", "请确定要清除寄存器?", {"28"}},
    {"Coils", "RadioButtonClearCoil", "请确定要清除线圈?", {"26"}},
    {"Program", "RadioButtonClearLadder", "请确定要清除程序?", {"1E5A3C", "3F"}},
    {"Everything", "RadioButtonClearAll", "请确定要清除程序+资料?", {"1F5A3C"}},
};

TEST_F(OnlineCommands, EachClearChoiceAsksThenSendsItsRequest) {
  for (const ClearCase& c : kClearCases) {
    SCOPED_TRACE(c.name);
    boxes.clear();
    // The program row closes the link, so the row after it has to connect again, and the requests
    // of connecting must not count as its own.
    if (!PLC->Connected()) {
      ASSERT_NO_FATAL_FAILURE(peer_link::ConnectTcp(0x500));
      Bodies();
    }
    form->LinkState = 2;
    // Capturing the row by reference is fine: the step is used within the same pass of the loop.
    modal.Add([&c](QDialog& d) {
      d.findChild<QRadioButton*>(c.choice)->click();
      d.accept();
    });
    Run(form->ActionClearPLC);
    ASSERT_FALSE(boxes.empty());
    EXPECT_EQ(boxes.front(), QString::fromUtf8(c.question));
    EXPECT_EQ(Bodies(), c.bodies);
    // The dialog keeps the choice for the next time.
    ASSERT_NE(FormClearPLC, nullptr);
    // The dialog object outlives its closing, so the button can still be read here.
    EXPECT_TRUE(FormClearPLC->findChild<QRadioButton*>(c.choice)->isChecked());
  }
}

// Clearing everything leaves the serial profile at the controller's defaults;
// over a modem only the program may be cleared.
TEST_F(StationNumber, ClearingEverythingResetsTheSerialProfileAndAModemLineRefuses) {
  LinkIniInf& line = *form->LinkForm().SelectedProfile();
  line.Type = "MODEM";
  // Runs the same command for both line types, so the profile's type alone makes the difference.
  const auto clearAll = [this] {
    modal.Add([](QDialog& d) {
      d.findChild<QRadioButton*>("RadioButtonClearAll")->click();
      d.accept();
    });
    Run(form->ActionClearPLC);
  };
  clearAll();
  EXPECT_EQ(boxes,
            std::vector<QString>{QString::fromUtf8("透过调制解调器联机,执行[程序清除]替代[系统初始化]")});
  EXPECT_EQ(captions.back(), QString::fromUtf8("PLC系统初始化"));
  EXPECT_EQ(Bodies(), List{});

  line.Type = "RS232";
  // All five values differ from the defaults expected below, so a field that the reset forgot
  // would show.
  line.ValueA = 38400;
  line.ValueB = line.DataBits = line.StopBits = 1;
  line.Station = 3;
  boxes.clear();
  form->LinkState = 2;
  clearAll();
  EXPECT_EQ(boxes.front(), QString::fromUtf8("请确定要清除程序+资料?"));
  EXPECT_TRUE(Has(Bodies(), "1F5A3C"));
  // The profile is looked up again instead of using the earlier reference, so the check reads what
  // is selected after the clearing.
  LinkIniInf& after = *form->LinkForm().SelectedProfile();
  EXPECT_EQ(after.ValueA, 9600);
  EXPECT_EQ(after.ValueB, 2);
  EXPECT_EQ(after.DataBits, 2);
  EXPECT_EQ(after.StopBits, 0);
  EXPECT_EQ(after.Station, 1);
}

TEST_F(OnlineCommands, ClearingAModifiedProjectOffersToSaveItAndCancelSendsNothing) {
  form->Modified = true;
  modal.Add([](QDialog& d) {
    d.findChild<QRadioButton*>("RadioButtonClearLadder")->click();
    d.accept();
  });
  // The first reply confirms the clearing, the second cancels at the offer to save. The save
  // question comes before anything is sent, so Cancel can still stop the whole command.
  answers = {QMessageBox::Yes, QMessageBox::Cancel};
  Run(form->ActionClearPLC);
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0], QString::fromUtf8("请确定要清除程序?"));
  EXPECT_EQ(boxes[1], QString::fromUtf8("资料已变更! 是否要存盘?"));
  EXPECT_EQ(Bodies(), List{});
  EXPECT_EQ(form->LinkState, 2);
}

TEST_F(OnlineCommands, AMemoryPackIsReportedBeforeTheDialogAndCancelStops) {
  // Bit 0x08 of the first status byte reports a memory pack; Poll() brings it into PLC.
  controller->statusByte0 = 0x08;
  Poll();
  Run(form->ActionClearPLC);  // the dialog is cancelled
  EXPECT_EQ(boxes, std::vector<QString>{QString::fromUtf8("PLC存在MEMORY_PACK!")});
  EXPECT_EQ(Bodies(), List{});
}

TEST_F(OnlineCommands, OlderControllersClearEverythingWithTheShortRequest) {
  // For type 1029 the request is "16" alone, where type 0x500 gets "1F5A3C".
  PLC->SetCPUType(1029);
  modal.Add([](QDialog& d) {
    d.findChild<QRadioButton*>("RadioButtonClearAll")->click();
    d.accept();
  });
  Run(form->ActionClearPLC);
  EXPECT_EQ(Bodies(), List{"16"});
}

// --- Calendar ---

TEST_F(OnlineCommands, TheCalendarShowsTheControllerClockWhileActive) {
  TFormCalendar calendar(form->PCNow, form.get());
  // The window's registers are monitored only while it is shown: its list is absent before show(),
  // present once after it and gone after hide().
  EXPECT_EQ(std::count(PLC->MonitorLists.begin(), PLC->MonitorLists.end(), &calendar.MonitorList), 0);
  calendar.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&calendar));
  EXPECT_EQ(std::count(PLC->MonitorLists.begin(), PLC->MonitorLists.end(), &calendar.MonitorList), 1);
  // Puts a value where the monitor keeps it, as if it had been read from the controller. The
  // register name is first turned into an address in the status table.
  const auto set = [](const char* ref, uint16_t v) {
    unsigned char type = 0;
    uint32_t number = 0;
    uint16_t address = 0;
    ASSERT_TRUE(StrToType(ref, type, number) && TypeToElementAddr(address, type, number));
    PLC->ElementStatusTable[address] = v;
  };
  // In the order of R4128 to R4133: second, minute, hour, day, month, year. Hour 24 and month 13
  // are out of range on purpose.
  const uint16_t clock[] = {9, 5, 24, 31, 13, 69};  // hour 24 -> 0, month 13 -> January
  const char* refs[] = {"R4128", "R4129", "R4130", "R4131", "R4132", "R4133"};
  for (int i = 0; i < 6; ++i) set(refs[i], clock[i]);
  // Calls the timer's handler directly, so the test doesn't have to wait for the timer.
  calendar.TimerRefreshTimer();
  // The two-digit year 69 is taken as 2069, while 70 further down becomes 1970.
  EXPECT_EQ(calendar.DateTimePickerPLCDate->date(), QDate(2069, 1, 31));
  EXPECT_EQ(calendar.DateTimePickerPLCTime->time(), QTime(0, 5, 9));
  // 31 April does not exist: the pickers stay.
  set("R4132", 4);
  set("R4133", 70);
  calendar.TimerRefreshTimer();
  // The new year 70 isn't taken either: a date that doesn't exist is dropped as a whole.
  EXPECT_EQ(calendar.DateTimePickerPLCDate->date(), QDate(2069, 1, 31));
  set("R4131", 30);
  calendar.TimerRefreshTimer();
  EXPECT_EQ(calendar.DateTimePickerPLCDate->date(), QDate(1970, 4, 30));
  // The PC's time follows into the setting pickers only while the box is ticked.
  EXPECT_FALSE(calendar.DateTimePickerSetupDate->isEnabled());
  // The box starts ticked, which is why the pickers were disabled. This click unticks it, and the
  // date set by hand must then survive a refresh.
  calendar.CheckBoxUsedPC->click();
  EXPECT_TRUE(calendar.DateTimePickerSetupDate->isEnabled());
  calendar.DateTimePickerSetupDate->setDate(QDate(2030, 1, 1));
  calendar.TimerRefreshTimer();
  EXPECT_EQ(calendar.DateTimePickerSetupDate->date(), QDate(2030, 1, 1));
  calendar.hide();
  EXPECT_EQ(std::count(PLC->MonitorLists.begin(), PLC->MonitorLists.end(), &calendar.MonitorList), 0);
}

TEST_F(OnlineCommands, SettingTheCalendarNeedsRunAndWritesTheSevenWordsAroundTheBit) {
  TFormCalendar calendar(form->PCNow, form.get());
  // The controller is stopped here, so the button must give the message and send nothing.
  calendar.BitBtnSetupClick();
  EXPECT_EQ(boxes, std::vector<QString>{QString::fromUtf8("PLC在停止方式时,无法设定万年历!")});
  EXPECT_EQ(Bodies(), List{});

  controller->running = true;
  Poll();
  calendar.BitBtnSetupClick();
  const List sent = Bodies();
  // The bit M1952 is written twice before and twice after the clock words, which makes five
  // requests. The loop below checks that the four around the words share one command code.
  ASSERT_EQ(sent.size(), 5u) << ::testing::PrintToString(sent);
  // M1952 disabled, ON, the clock words, OFF, enabled.
  for (size_t i : {0u, 1u, 3u, 4u}) EXPECT_EQ(sent[i].substr(0, 2), sent[0].substr(0, 2)) << sent[i];
  // The seven words are second 9, minute 5, hour 8, day 10 (000A), month 3, year 24 (0018) and
  // weekday 0, all from the fixed PC clock.
  EXPECT_NE(sent[2].find("000900050008000A000300180000"), std::string::npos) << sent[2];
}

// The clock words refused with error digit 1, which the link drops without a
// word: the sequence around them still ends, and the window says that the
// controller did not take the values.
TEST_F(OnlineCommands, ARefusedCalendarSettingIsTold) {
  controller->running = true;
  // Without this bit the menu command would be disabled, and the test goes through the real menu.
  controller->statusByte1 = 0x40;  // the calendar is installed
  Poll();
  {
    // Requests starting with "1701", here the clock words, are refused with digit 1, while the bit
    // commands around them still succeed.
    std::lock_guard<std::mutex> lock(registers->mutex);
    registers->faultPrefix = "1701";
    registers->faultDigit = 1;
  }
  // The click is handled completely before the dialog is closed, so the message box appears while
  // it is still open.
  modal.Add([](QDialog& d) {
    QTest::mouseClick(static_cast<TFormCalendar&>(d).BitBtnSetup, Qt::LeftButton);
    d.reject();
  });
  ASSERT_NO_FATAL_FAILURE(menu_pick::Pick(form->MMPLC, form->ActionSetupCalendar));
  ASSERT_EQ(modal.shown.size(), 1u);
  EXPECT_EQ(boxes, std::vector<QString>{QString::fromUtf8("PLC未接受写入的数值!")});
  EXPECT_EQ(captions, std::vector<QString>{QString::fromUtf8("通讯指令")});
  const List sent = Bodies();
  // The count below starts at the refused write, so the two bit commands sent before it are left
  // out.
  const auto write =
      std::find_if(sent.begin(), sent.end(), [](const std::string& b) { return Has({b}, "1701"); });
  ASSERT_NE(write, sent.end()) << ::testing::PrintToString(sent);
  EXPECT_EQ(std::count_if(write, sent.end(), [](const std::string& b) { return Has({b}, "10"); }), 2)
      << "the write bit off and enabled again";
}

// --- Register backup and restore ---

TEST_F(OnlineCommands, ABackupWritesTheRegisterFileInItsFileOrder) {
  // With 9984 registers the largest value is 29950, so nothing wraps and no value occurs twice. A
  // block at the wrong place in the file is bound to show.
  for (size_t i = 0; i < registers->regFile.size(); ++i) registers->regFile[i] = uint16_t(i * 3 + 1);
  const QString path = files.path() + "/regs.xrd";
  ChooseFile(path);
  std::vector<QString> labels;
  modal.Add([&labels](QDialog& d) {
    auto* label = d.findChild<QLabel*>("Label");
    // Waiting runs the event loop, which lets the backup go on, and ends when the progress window
    // closes by itself. The limit is 60 seconds.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
          // Notes a label only when it differs from the last one, so the list holds the sequence
          // of texts and not one entry per check.
          if (labels.empty() || labels.back() != label->text()) labels.push_back(label->text());
          return !d.isVisible();
        },
        60000));
  });
  Run(form->ActionReadRegToFile);
  EXPECT_EQ(boxes, std::vector<QString>{QString::fromUtf8("备份完成!")});
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QByteArray bytes = f.readAll();
  // 156 blocks of 64 registers with 2 bytes each.
  ASSERT_EQ(bytes.size(), 19968);
  // The file holds a word with its high byte first.
  const auto word = [&](int at) { return uint16_t(uint8_t(bytes[at]) << 8 | uint8_t(bytes[at + 1])); };
  EXPECT_EQ(word(0), 1);
  // The file isn't in register order. Byte 7680 is word 3840, where block 60 would be expected,
  // but block 108 begins there; block 60 follows 6144 bytes, or 48 blocks, later.
  EXPECT_EQ(word(7680), uint16_t(108 * 64 * 3 + 1));
  EXPECT_EQ(word(7680 + 6144), uint16_t(60 * 64 * 3 + 1));
  EXPECT_NE(std::find(labels.begin(), labels.end(), "D0~D3071"), labels.end());
}

TEST_F(OnlineCommands, ACancelledBackupWritesNoFile) {
  const QString path = files.path() + "/cancel.xrd";
  ChooseFile(path);
  // The step for the progress window, which opens after the file was chosen, presses its cancel
  // button.
  modal.Add([](QDialog& d) { d.findChild<QPushButton*>("BitBtnCancel")->click(); });
  Run(form->ActionReadRegToFile);
  EXPECT_EQ(boxes, std::vector<QString>{QString::fromUtf8("取消备份!")});
  EXPECT_FALSE(QFile::exists(path));
}

TEST_F(OnlineCommands, ABackupToAFolderThatCannotTakeItIsReported) {
  // A folder that doesn't exist, which the dialog itself wouldn't let through.
  const QString path = files.path() + "/missing/regs.xrd";
  // Replaces the usual steps for this test. The file dialog's result is returned as accepted
  // without asking the dialog, because its own accept would not take a missing folder.
  const TModalAnswer previous = SetModalAnswer([&path](QDialog& d) {
    if (auto* f = qobject_cast<QFileDialog*>(&d)) {
      f->selectFile(path);
      return int(QDialog::Accepted);
    }
    // The other dialog is the progress window: it is left once the job is back at plain
    // monitoring, or rejected after 60 seconds.
    return QTest::qWaitFor([] { return PLC->Job == pjMonitor; }, 60000) ? int(QDialog::Accepted)
                                                                        : int(QDialog::Rejected);
  });
  Run(form->ActionReadRegToFile);
  // The hook refers to the local path, so it has to be taken out before the test ends.
  SetModalAnswer(previous);
  EXPECT_EQ(boxes, std::vector<QString>{QString::fromUtf8("档案错误,取消备份!")});
  EXPECT_FALSE(QFile::exists(path));
}

TEST_F(OnlineCommands, ARestoreSendsTheFileAndAShortFileIsRefusedUnsent) {
  std::vector<uint16_t> words(156 * 64);
  for (size_t i = 0; i < words.size(); ++i) words[i] = uint16_t(0x4000 + i);
  // Pack() brings the words into the order of the file, so a right restore has to undo it and give
  // back words as they are here.
  const std::vector<uint8_t> bytes = reg_backup::Pack(words.data());
  const QString good = files.path() + "/good.xrd", shortFile = files.path() + "/short.xrd";
  // The second file lacks its last word, 2 bytes, which is the smallest whole-word error in
  // length.
  for (const auto& [path, size] : {std::pair{good, bytes.size()}, std::pair{shortFile, bytes.size() - 2}}) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(reinterpret_cast<const char*>(bytes.data()), qint64(size));
  }
  ChooseFile(shortFile);
  Run(form->ActionReadFileToReg);
  EXPECT_EQ(boxes, std::vector<QString>{QString::fromUtf8("档案错误,取消还原!")});
  // The length is checked before anything is written, so a bad file can't leave the controller
  // half restored.
  EXPECT_EQ(Bodies(), List{});

  boxes.clear();
  ChooseFile(good);
  modal.Add([](QDialog& d) { EXPECT_TRUE(QTest::qWaitFor([&] { return !d.isVisible(); }, 60000)); });
  Run(form->ActionReadFileToReg);
  EXPECT_EQ(boxes, std::vector<QString>{QString::fromUtf8("还原完成!")});
  // Every register must hold its own value again, which also checks the block order in the reading
  // direction.
  EXPECT_EQ(registers->regFile, words);
}

TEST_F(OnlineCommands, ACancelledRestoreEndsTheJob) {
  const std::vector<uint8_t> bytes(reg_backup::kFileBytes, 0);
  const QString path = files.path() + "/zero.xrd";
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size()));
  // The file object lives until the end of the test, so without closing it here the data could
  // still be in its buffer when the command reads the file.
  f.close();
  ChooseFile(path);
  modal.Add([](QDialog& d) { d.findChild<QPushButton*>("BitBtnCancel")->click(); });
  Run(form->ActionReadFileToReg);
  EXPECT_EQ(boxes, std::vector<QString>{QString::fromUtf8("取消还原!")});
  // After a cancel the job must be back at monitoring; otherwise the link would stay busy with the
  // restore.
  EXPECT_EQ(PLC->Job, pjMonitor);
}

// --- CRC-16 calculator ---

struct CrcCase {
  const char* name;
  // Bytes as hex pairs. Spaces, commas and line ends separate them, and a line that starts with
  // ";" is skipped, so the Comments row gives the same six bytes as the Modbus row.
  const char* text;
  const char* len;
  // The low byte of the sum of all bytes: 01 + 03 + 01 gives 05.
  const char* sum;
  // Without any bytes the start value FF FF remains. A bad token gives the same result, as the
  // whole text then counts as empty.
  const char* crc;
  // Marks text that can't be read: it is shown in red, other text in dark green.
  bool red;
};
// clang-format off
const CrcCase kCrcCases[] = {
  {"Modbus",      "01 03 00 00 00 01",  "Len = 6 BYTE", "(BYTE) CheckSum = 05", "CRC16 = 84 0A", false},
  {"Empty",       "",                   "Len = 0 BYTE", "(BYTE) CheckSum = 00", "CRC16 = FF FF", false},
  {"BadToken",    "01 0G",              "Len = 0 BYTE", "(BYTE) CheckSum = 00", "CRC16 = FF FF", true},
  {"Comments",    ";01 02\n01,03\n00 00 00 01", "Len = 6 BYTE", "(BYTE) CheckSum = 05", "CRC16 = 84 0A", false},
};
// clang-format on

TEST_F(OnlineCommands, TheCalculatorShowsLengthSumAndCrc) {
  form->ActionCRC16Gen->trigger();  // no modal step: the window is cancelled
  ASSERT_NE(FormCRC16, nullptr);
  TFormCRC16& f = *FormCRC16;
  for (const CrcCase& c : kCrcCases) {
    SCOPED_TRACE(c.name);
    // Setting the text recalculates at once, so the three fields can be read right after it.
    f.MemoCRC16->setPlainText(QString::fromUtf8(c.text));
    EXPECT_EQ(f.StatusBar1[0]->text(), c.len);
    EXPECT_EQ(f.StatusBar1[1]->text(), c.sum);
    EXPECT_EQ(f.StatusBar1[2]->text(), c.crc);
    const QColor want = c.red ? QColor(0xFF, 0, 0) : QColor(0, 0x80, 0);
    EXPECT_EQ(f.MemoCRC16->palette().color(QPalette::Text), want);
  }
}

TEST_F(OnlineCommands, TheCalculatorTakesTypedLettersUpperCaseAndKeepsAtMost4096Bytes) {
  modal.Add([](QDialog& d) {
    auto* memo = d.findChild<QPlainTextEdit*>("MemoCRC16");
    memo->setFocus();
    // Types key by key, because the change to upper case is checked on typed input; text set from
    // code takes another way in.
    QTest::keyClicks(memo, "0a ff");
    EXPECT_EQ(memo->toPlainText(), "0A FF");
    d.reject();
  });
  form->ActionCRC16Gen->trigger();
  TFormCRC16& f = *FormCRC16;
  // The window keeps its text after it is closed, so the two typed bytes 0A FF are still counted.
  EXPECT_EQ(f.StatusBar1[0]->text(), "Len = 2 BYTE");
  QString many;
  // 5000 bytes, 16 to a line, so that the input goes past the limit of 4096.
  for (int i = 0; i < 5000; ++i) many += (i % 16 == 15) ? "11\n" : "11 ";
  f.MemoCRC16->setPlainText(many);
  EXPECT_EQ(f.StatusBar1[0]->text(), "Len = 4096 BYTE");
  EXPECT_EQ(f.BufferLength, 4096);
  EXPECT_EQ(f.StatusBar1[1]->text(), "(BYTE) CheckSum = 00");  // 4096 x 0x11 wraps to 0
}

TEST_F(OnlineCommands, TheCalculatorSavesAndLoadsItsText) {
  const QString path = files.path() + "/bytes.txt";
  TFormCRC16 f;
  f.MemoCRC16->setPlainText("; request\n01 03 00 00 00 01");
  ChooseFile(path);
  f.TBSave->trigger();
  ASSERT_TRUE(QFile::exists(path));
  // Empties the text, so what appears after loading can only have come from the file.
  f.TBNew->trigger();
  EXPECT_EQ(f.StatusBar1[0]->text(), "Len = 0 BYTE");
  modal.Add([](QDialog& d) { d.reject(); });
  f.TBOpen->trigger();  // cancelled: nothing changes
  EXPECT_EQ(f.MemoCRC16->toPlainText(), "");
  ChooseFile(path);
  f.TBOpen->trigger();
  // Trimmed so that a line end added when saving or loading doesn't matter.
  EXPECT_EQ(f.MemoCRC16->toPlainText().trimmed(), "; request\n01 03 00 00 00 01");
  EXPECT_EQ(f.StatusBar1[2]->text(), "CRC16 = 84 0A");
}

// With QUILLON_SHOT_DIR set (under a real display), the calendar and the
// calculator are saved there as a picture of the screen to look at.
TEST_F(OnlineCommands, ShotOfTheCalendarAndTheCalculator) {
  const char* dir = std::getenv("QUILLON_SHOT_DIR");
  // Without the variable the test is reported as skipped, not as passed, so an ordinary run needs
  // no display to grab.
  if (dir == nullptr) GTEST_SKIP() << "no QUILLON_SHOT_DIR";
  TFormCalendar calendar(form->PCNow, nullptr);
  TFormCRC16 crc;
  crc.MemoCRC16->setPlainText("; Modbus read\n01 03 00 00 00 01");
  // The windows are placed side by side so that one picture of the screen shows both.
  calendar.move(40, 40);
  crc.move(520, 40);
  calendar.show();
  crc.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&crc));
  // Being exposed doesn't mean fully drawn; the pause lets both windows finish painting.
  QTest::qWait(500);
  QScreen* screen = QGuiApplication::primaryScreen();
  ASSERT_NE(screen, nullptr);
  // Window 0 stands for the whole screen, so the picture holds both windows with their frames.
  EXPECT_TRUE(screen->grabWindow(0).save(QString("%1/calendar-crc16.png").arg(dir)));
}

}  // namespace
