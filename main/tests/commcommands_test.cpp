// The commands that meet the controller without going online, on the real
// main form offscreen: the temporary link through the connection manager's
// TCP profile to a controller on 127.0.0.1, initialising, RUN and STOP, the
// MEMORY_PACK wizard, the status lists, and the version-family check before a
// comparison.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QMenu>
#include <QMessageBox>
#include <QRegularExpression>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <algorithm>
#include <cstdlib>
#include <deque>
#include <fstream>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "frame/TQuillon.h"
#include "link/TFormFlash.h"
#include "link/TFormLink.h"
#include "link/TFormPLCStatus.h"
#include "model/TTvPLC.h"
#include "peer/ControllerPeer.h"
#include "peer/FakeController.h"
#include "peer/RegisterController.h"
#include "peer/TransferController.h"
#include "platform/Gbk.h"
#include "platform/QtGbk.h"
#include "platform/StringTable.h"
#include "support/CommandFixture.h"
#include "support/MenuPick.h"
#include "support/PeerFormFixture.h"
#include "support/PeerLink.h"
#include "tvutil/MsgBoxHook.h"

namespace {

using command_test::ModalSteps;
using command_test::Text;
using List = std::vector<std::string>;

class CommCommands : public PeerFormTest {
 protected:
  void SetUp() override {
    FrameTest::SetUp();
    previous_ = SetMsgBoxAnswer([this](QMessageBox& box) {
      boxes.push_back(box.text());
      captions.push_back(box.windowTitle());
      icons.push_back(box.icon());
      linkOpenAtBox.push_back(PLC->Medium != lmNone);
      if (!(box.standardButtons() & QMessageBox::Yes)) return QMessageBox::Ok;
      if (answers.empty()) return QMessageBox::Yes;
      const QMessageBox::StandardButton a = answers.front();
      answers.pop_front();
      return a;
    });
    ASSERT_NO_FATAL_FAILURE(OpenForm(
        [this](const std::string& r) {
          const std::string cmd = peer::BodyOf(r).substr(0, 2);
          if (cmd == "2A" && !sysInfoData.empty())
            return peer::Answer{{peer::ReplyTo(r, 0, sysInfoData)}, false};
          if (cmd == "39") return peer::Answer{{peer::ReplyTo(r, 0, serialData)}, false};
          if (cmd == "00") {
            std::string d = controller->StatusData();
            d.replace(35, 2, requiredOS);  // the required-OS byte at frame position 41
            return peer::Answer{{peer::ReplyTo(r, 0, d)}, false};
          }
          return registers->Respond(r);
        },
        0x500));
    // The connection manager reads its profiles when it is first made.
    std::ofstream(ProgramFile("Link.ini")) << "[LINK]\nL00=Net\nDefault=Net\n[Net]\nNAME=Net\nTYPE=TCP\n"
                                           << "STATION=1\nIP=127.0.0.1\nPORT=" << peer->Port() << "\n";
    form->SetLinkState(1);
    form->Modified = false;
    controller->cpu = 0x500;
  }
  void TearDown() override {
    CloseForm();
    SetMsgBoxAnswer(previous_);
    FrameTest::TearDown();
  }

  // The connection manager closes with OK on its profile.
  void AcceptProfile() {
    modal.Add([](QDialog& d) { static_cast<TFormLink&>(d).BitBtnOK->click(); });
  }
  // The command from its action, the profile accepted; then, when given, the
  // step for the dialog the command shows.
  void Run(QAction* action, ModalSteps::Step next = nullptr) {
    form->UpdateControllerActions();
    ASSERT_TRUE(action->isEnabled()) << action->objectName().toStdString();
    AcceptProfile();
    if (next) modal.Add(std::move(next));
    action->trigger();
  }
  List Bodies() const {
    size_t all = 0;
    return peer->BodiesSince(all);
  }
  List BodiesAfter(size_t count) const { return peer->BodiesSince(count); }
  static bool Has(const List& bodies, const std::string& prefix) {
    return std::any_of(bodies.begin(), bodies.end(),
                       [&](const std::string& b) { return b.rfind(prefix, 0) == 0; });
  }
  // The link is closed, the state as before and the clock left stopped.
  void ExpectPutBack() {
    EXPECT_EQ(PLC->Medium, lmNone);
    EXPECT_EQ(form->LinkState, 1);
    EXPECT_FALSE(form->TimerClock->isActive());
  }
  // The controller's register, keyed by the link as the peer keys it.
  void SetRegister(const char* ref, uint16_t value) {
    ASSERT_TRUE(PLC->WriteRegister(ref, 0xBEEF, false));
    std::lock_guard<std::mutex> lock(registers->mutex);
    for (auto& [key, word] : registers->words)
      if (word == 0xBEEF) word = value;
  }
  // The rows of the status list as "caption=value#image".
  static QStringList StatusRows() {
    QStringList rows;
    QTreeWidget* list = FormPLCStatus->ListView;
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
      const QTreeWidgetItem* item = list->topLevelItem(i);
      rows << item->text(0) + "=" + item->text(1) + "#" + item->data(0, Qt::UserRole).toString();
    }
    return rows;
  }
  static QString Row(const char* caption, const QString& value, int image = -1) {
    return QString::fromUtf8(caption) + "=" + value + "#" + QString::number(image);
  }
  static QString Words(int n) { return FromGbk(Format(Utf8ToGbk("%d字组").c_str(), n)); }

  std::shared_ptr<peer::FakeController> controller = std::make_shared<peer::FakeController>();
  std::shared_ptr<peer::RegisterController> registers =
      std::make_shared<peer::RegisterController>(controller);
  ModalSteps modal;
  std::vector<QString> boxes, captions;
  std::vector<QMessageBox::Icon> icons;
  std::vector<bool> linkOpenAtBox;
  std::deque<QMessageBox::StandardButton> answers;
  std::string sysInfoData;        // a "2A" reply's data instead of the controller's
  std::string serialData = "0";   // a "39" reply's data: length and characters
  std::string requiredOS = "45";  // the status reply's required-OS byte

 private:
  TMsgBoxAnswer previous_;
};

// --- The temporary link ---

TEST_F(CommCommands, WhileConnectedNothingHappens) {
  ASSERT_NO_FATAL_FAILURE(peer_link::AimTcpAt(peer->Port()));
  ASSERT_NO_FATAL_FAILURE(peer_link::ConnectTcp(0x500));
  form->UpdateControllerActions();
  for (QAction* a : {form->ActionCommSysInit, form->ActionCommStatus, form->ActionCommRun,
                     form->ActionCommStop, form->ActionCommFlash, form->ActionCommFlashWrite})
    EXPECT_FALSE(a->isEnabled()) << a->objectName().toStdString();
  size_t before = peer->RequestCount();
  bool opened = true;
  EXPECT_EQ(form->OpenTemporaryLink(false, opened, 0, false), nullptr);
  EXPECT_FALSE(opened);
  EXPECT_TRUE(modal.shown.empty()) << "no connection manager";
  EXPECT_EQ(peer->RequestCount(), before);
}

TEST_F(CommCommands, AControllerOutsideTheSupportedOSIsRefusedAndTheLinkClosed) {
  for (uint16_t cpu : {uint16_t(0x260), uint16_t(0x600)}) {
    SCOPED_TRACE(cpu);
    boxes.clear();
    controller->cpu = cpu;
    Run(form->ActionCommRun);
    EXPECT_EQ(boxes,
              std::vector<QString>{QString::fromUtf8(
                  "此版Quillon支持PLC的OS版本2.6~5.x,\n请更新Quillon版本或使用QUILLON_DOS版(VK系列)")});
    EXPECT_EQ(captions.back(), QString::fromUtf8("联机至PLC"));
    EXPECT_FALSE(Has(Bodies(), "1A"));
    ExpectPutBack();
  }
}

TEST_F(CommCommands, TheControllerIsIdentifiedByItsFamilysStatusRequest) {
  struct Row {
    uint16_t cpu;
    const char* status;
  };
  for (const Row r : {Row{0x300, "02"}, Row{0x520, "00"}}) {
    SCOPED_TRACE(r.cpu);
    controller->cpu = r.cpu;
    size_t before = peer->RequestCount();
    bool opened = false;
    AcceptProfile();
    const LinkIniInf* profile = form->OpenTemporaryLink(false, opened, 0, false);
    ASSERT_NE(profile, nullptr);
    EXPECT_TRUE(opened);
    const List sent = BodiesAfter(before);
    ASSERT_GE(sent.size(), 2u);
    EXPECT_EQ(sent[0], "2A");
    EXPECT_EQ(sent[1], r.status);
    EXPECT_EQ(PLC->CPUType(), r.cpu);
    PLC->CloseLink();
  }
}

TEST_F(CommCommands, ASeriesCheckRefusesAnotherGeneration) {
  const AnsiString vke = form->Naming.SeriesName(1), vks = form->Naming.SeriesName(2),
                   jq = form->Naming.SeriesName(3);
  struct Row {
    uint16_t projectOS, cpu;
    QString text;
  };
  const Row rows[] = {
      {0x500, 0x300,
       FromGbk(Format(Utf8ToGbk("项目为%s(v4.x)/%s(v5.x)机型,PLC为%s(v3.x)机型!").c_str(), vks.c_str(),
                      jq.c_str(), vke.c_str()))},
      {0x300, 0x400,
       FromGbk(Format(
           Utf8ToGbk("项目为%s(v3.x)机型,PLC为%s(v4.x)/%s(v5.x)机型!\n 离线下,才能转换项目信息").c_str(),
           vke.c_str(), vks.c_str(), jq.c_str()))},
  };
  for (const Row& r : rows) {
    boxes.clear();
    controller->cpu = r.cpu;
    size_t before = peer->RequestCount();
    bool opened = false;
    AcceptProfile();
    EXPECT_EQ(form->OpenTemporaryLink(false, opened, r.projectOS, true), nullptr);
    EXPECT_TRUE(opened);
    EXPECT_EQ(boxes, std::vector<QString>{r.text});
    EXPECT_EQ(captions.back(), QString::fromUtf8("PLC程序检查"));
    EXPECT_EQ(BodiesAfter(before), List{"2A"});
    PLC->CloseLink();
  }
}

TEST_F(CommCommands, AShortSystemReplyIdentifiesNothing) {
  sysInfoData = "0";  // the OS byte is missing
  PLC->Retry = 1;
  answers = {QMessageBox::No};  // no retry after the wait
  bool opened = false;
  AcceptProfile();
  EXPECT_EQ(form->OpenTemporaryLink(false, opened, 0, false), nullptr);
  EXPECT_TRUE(opened);
  EXPECT_FALSE(Has(Bodies(), "00"));
  EXPECT_FALSE(Has(Bodies(), "02"));
  PLC->CloseLink();
  PLC->Retry = 5;
}

TEST_F(CommCommands, TheFlashSaveRunsOverTheTemporaryLinkForTheNewestControllers) {
  PLC->SetCPUType(1279);
  form->UpdateControllerActions();
  EXPECT_FALSE(form->ActionCommFlashWrite->isEnabled());
  EXPECT_FALSE(form->MMPLC->actions().contains(form->ActionCommFlashWrite)) << "no menu item";
  PLC->SetCPUType(1300);
  controller->cpu = 1300;
  // The flash copy counts as up to date, whatever an earlier link left, so
  // the dialog offers the whole save.
  PLC->FlashOutOfDate = false;
  Run(form->ActionCommFlashWrite, [](QDialog& d) { d.accept(); });
  EXPECT_TRUE(Has(Bodies(), "335A3C0"));
  ExpectPutBack();
}

// --- The status lists ---

TEST_F(CommCommands, WithoutAControllerOnlyTheProjectsSizesAreListed) {
  form->UpdateControllerActions();
  EXPECT_EQ(form->ActionPLSStatus->text(), QString::fromUtf8("项目状态"));
  ASSERT_TRUE(form->ActionPLSStatus->isEnabled());
  form->ActionPLSStatus->trigger();
  ASSERT_NE(FormPLCStatus, nullptr);
  EXPECT_EQ(FormPLCStatus->windowTitle(), QString::fromUtf8("项目状态"));
  EXPECT_EQ(FormPLCStatus->height(), 200);
  const TPLCMem& m = *PLC->ProjectMem;
  const uint16_t os = m.GetRequiredOSVersion();
  EXPECT_EQ(
      StatusRows(),
      (QStringList{Row("全部程序容量", Words(m.GetProgramCapacity())),
                   Row("已使用程序容量", Words(m.GetProgramUsed())),
                   Row("未使用程序容量", Words(m.GetProgramFree())),
                   Row("目前使用功能所需最低OS版本", QString::asprintf("v%d.%02x", os >> 8, os & 0xFF))}));
}

// The status list of a connected controller of CPU 1152.
class PlcStatus : public CommCommands {
 protected:
  void SetUp() override {
    CommCommands::SetUp();
    controller->cpu = 1152;
    ASSERT_NO_FATAL_FAILURE(peer_link::AimTcpAt(peer->Port()));
    ASSERT_NO_FATAL_FAILURE(peer_link::ConnectTcp(1152));
    form->SetLinkState(5);
  }
  QStringList Show() {
    PLC->RefreshStatus(false);
    form->UpdateControllerActions();
    EXPECT_EQ(form->ActionPLSStatus->text(), QString::fromUtf8("PLC状态"));
    form->ActionPLSStatus->trigger();
    EXPECT_EQ(FormPLCStatus->windowTitle(), QString::fromUtf8("PLC状态"));
    EXPECT_EQ(FormPLCStatus->height(), 400);
    return StatusRows();
  }
  static bool HasRow(const QStringList& rows, const char* caption) {
    return std::any_of(rows.begin(), rows.end(),
                       [&](const QString& r) { return r.startsWith(QString::fromUtf8(caption) + "="); });
  }
  static QString RowOf(const QStringList& rows, const char* caption) {
    for (const QString& r : rows)
      if (r.startsWith(QString::fromUtf8(caption) + "=")) return r;
    return "<none>";
  }
};

TEST_F(PlcStatus, TheRowsComeInTheirOrder) {
  const QStringList rows = Show();
  QStringList captions;
  for (const QString& r : rows) captions << r.section('=', 0, 0);
  QStringList want;
  for (const char* caption :
       {"PLC站号", "机型", "主机状态", "MEMORY_PACK", "语法检查", "程序密码", "子程序密码", "程序 ID",
        "PLC ID", "万年历", "全部程序容量", "已使用程序容量", "未使用程序容量", "目前使用功能所需最低OS版本"})
    want << QString::fromUtf8(caption);
  EXPECT_EQ(captions, want);
  EXPECT_EQ(RowOf(rows, "PLC站号"), Row("PLC站号", "5"));
  EXPECT_EQ(RowOf(rows, "主机状态"), Row("主机状态", QString::fromUtf8("停止"), 2));
}

TEST_F(PlcStatus, ASerialNumberShowsFromNineCharacters) {
  struct Row {
    std::string data;
    bool shown;
  };
  for (const Row& r :
       {Row{"8ABCDEFGH", false}, Row{"9ABCDEFGHI", true}, Row{"CABCDEFGHIJKL", true}, Row{"CABC", false}}) {
    SCOPED_TRACE(r.data);
    serialData = r.data;
    const QStringList rows = Show();
    EXPECT_EQ(HasRow(rows, "出厂序号"), r.shown);
    if (r.shown) {
      EXPECT_EQ(rows.front(), this->Row("出厂序号", QString::fromStdString(r.data.substr(1))));
    }
  }
}

TEST_F(PlcStatus, TheCpuStateRowExplainsOneToTen) {
  for (const auto& [value, shown] : {std::pair{0, false}, std::pair{5, true}, std::pair{11, false}}) {
    SCOPED_TRACE(value);
    ASSERT_NO_FATAL_FAILURE(SetRegister("R4049", uint16_t(value)));
    const QStringList rows = Show();
    EXPECT_EQ(RowOf(rows, "CPU状态指示"),
              shown ? Row("CPU状态指示", QString::fromUtf8("WDT异常!"), 12) : QString("<none>"));
  }
}

TEST_F(PlcStatus, AMemoryPackAsksWhetherItsProgramWasLoadedAbove1104) {
  controller->statusByte0 = 0x08;
  ASSERT_NO_FATAL_FAILURE(SetRegister("R4139", 0x1000));
  struct Row {
    uint16_t cpu;
    const char* value;
  };
  for (const Row r : {Row{1104, "有"}, Row{1105, "有(但程序未载入)"}}) {
    SCOPED_TRACE(r.cpu);
    controller->cpu = r.cpu;
    EXPECT_EQ(RowOf(Show(), "MEMORY_PACK"), this->Row("MEMORY_PACK", QString::fromUtf8(r.value), 3));
  }
}

TEST_F(PlcStatus, AnEnteredProgramPasswordIsNoted) {
  PLC->ProjectMem->SetPassword("1234", 0);
  PLC->PasswordFlags[0] = true;
  EXPECT_EQ(RowOf(Show(), "程序密码"), Row("程序密码", QString::fromUtf8("有"), 6));
  PLC->PasswordFlags[0] = false;
  EXPECT_EQ(RowOf(Show(), "程序密码"),
            Row("程序密码", QString::fromUtf8("有") + QString::fromUtf8(";已输入密码开启"), 7));
}

// A status read the controller did not give, and the boxes that tell it
// (a question to go on shows as kAskRetry).
constexpr const char* kAskRetry = "联机发生错误*,是否继续尝试联机?";
struct StatusReadNotGiven {
  const char* name;
  int digit;  // 0: no answer at all, 4304 answered No
  std::vector<QString> boxes;
};
std::vector<StatusReadNotGiven> StatusReadsNotGiven() {
  const QString linkFailed = QString::fromUtf8("联机发生错误或取消联机动作!");
  return {{"refused with digit 1", 1, {linkFailed}},
          {"an invalid value", 2, {QString::fromUtf8("不合法数值")}},
          {"no answer", 0, {QString::fromUtf8(kAskRetry), linkFailed}}};
}

// A status read the controller refused or left unanswered is told once and
// lists nothing: the rows would come from the last status bytes known, not
// from the controller. An error digit of its own is the link's box alone.
TEST_F(PlcStatus, AStatusReadNotAnsweredListsNothing) {
  const QString kNoAnswer = QString::fromUtf8(kAskRetry);
  const std::vector<StatusReadNotGiven> rows = StatusReadsNotGiven();
  const int retry = PLC->Retry;
  PLC->Retry = 2;  // a silent controller costs 2 s
  for (const StatusReadNotGiven& r : rows) {
    SCOPED_TRACE(r.name);
    if (!PLC->Connected()) {
      ASSERT_NO_FATAL_FAILURE(peer_link::ConnectTcp(1152));
      form->SetLinkState(5);
    }
    PLC->RefreshStatus(false);
    registers->Fail("02", r.digit);
    answers = {QMessageBox::No};
    boxes.clear();
    modal.shown.clear();
    form->UpdateControllerActions();
    menu_pick::Pick(form->MMPLC, form->ActionPLSStatus);
    registers->Heal();
    std::vector<QString> shown;
    for (const QString& b : boxes)
      shown.push_back(b.contains(QString::fromUtf8("是否继续尝试联机")) ? kNoAnswer : b);
    EXPECT_EQ(shown, r.boxes);
    EXPECT_TRUE(modal.shown.empty()) << "a list was shown: " << modal.shown.front().toStdString();
    EXPECT_EQ(PLC->Connected(), r.digit != 0) << "the link stays unless given up";
    if (r.digit == 0) EXPECT_EQ(form->LinkState, 1);
  }
  PLC->Retry = retry;
}

TEST_F(PlcStatus, ShotOfTheStatusList) {
  const char* dir = std::getenv("QUILLON_SHOT_DIR");
  if (dir == nullptr) GTEST_SKIP() << "no QUILLON_SHOT_DIR";
  serialData = "CQX2024000123";
  controller->statusByte0 = 0x08;  // a MEMORY_PACK
  controller->statusByte2 = 0x01;  // a PLC ID
  ASSERT_NO_FATAL_FAILURE(SetRegister("R4049", 5));
  PLC->RefreshStatus(false);
  bool saved = false;
  modal.Add([&](QDialog& d) {
    d.move(40, 40);
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&d));
    QTest::qWait(500);
    saved = QGuiApplication::primaryScreen()->grabWindow(0).save(QString("%1/plc-status.png").arg(dir));
    d.accept();
  });
  form->ActionPLSStatus->trigger();
  EXPECT_TRUE(saved);
}

TEST_F(CommCommands, TheSystemStatusComesFromTheStatusReply) {
  controller->cpu = 1152;
  controller->statusByte0 = 0x20;  // a main unit of kind MA
  controller->statusByte2 = 0x04;  // a program password
  serialData = "8ABCDEFGH";        // shown here from any length
  requiredOS = "45";
  Run(form->ActionCommStatus);
  ASSERT_NE(FormPLCStatus, nullptr);
  EXPECT_EQ(FormPLCStatus->windowTitle(), QString::fromUtf8("PLC状态"));
  EXPECT_EQ(FormPLCStatus->height(), 370);
  const QStringList rows = StatusRows();
  ASSERT_FALSE(rows.isEmpty());
  EXPECT_EQ(rows.front(), Row("出厂序号", "ABCDEFGH"));
  EXPECT_EQ(rows.back(), Row("目前使用功能所需最低OS版本", "v4.50"));
  EXPECT_TRUE(rows.contains(
      Row("程序密码", QString::fromUtf8("有") + " ; " + QString::fromUtf8("Retry次数") + " : 0", 6)));
  ExpectPutBack();
}

// 读取系统状态 in communication mode: a status read the controller refused
// or left unanswered (4304 answered No) is told once and lists nothing,
// as PLC状态 online does: the rows would show cleared status bytes (STOP, no
// MEMORY_PACK) as the controller's.
TEST_F(CommCommands, ASystemStatusNotAnsweredListsNothing) {
  const QString kNoAnswer = QString::fromUtf8(kAskRetry);
  const std::vector<StatusReadNotGiven> rows = StatusReadsNotGiven();
  controller->cpu = 1152;
  controller->running = true;
  controller->statusByte0 = 0x08;  // a MEMORY_PACK
  const int retry = PLC->Retry;
  PLC->Retry = 2;
  for (const StatusReadNotGiven& r : rows) {
    SCOPED_TRACE(r.name);
    registers->Fail("02", r.digit);
    answers = {QMessageBox::No};
    boxes.clear();
    Run(form->ActionCommStatus);
    EXPECT_TRUE(registers->Heal()) << "the status read went out";
    std::vector<QString> shown;
    for (const QString& b : boxes)
      shown.push_back(b.contains(QString::fromUtf8("是否继续尝试联机")) ? kNoAnswer : b);
    EXPECT_EQ(shown, r.boxes);
    EXPECT_EQ(modal.shown.size(), 1u) << "the connection manager alone, no list";
    modal.shown.clear();
    ExpectPutBack();
  }
  PLC->Retry = retry;
}

// --- Comparisons ---

TEST_F(CommCommands, TheVersionFamiliesOfProjectAndControllerMustAgree) {
  struct Row {
    uint16_t project, cpu;
    QMessageBox::StandardButton answer;
    bool result;
    QString text;  // empty: no box
    QMessageBox::Icon icon;
  };
  const QString older = QString::fromUtf8("比较程序为VK机型(v02.00),PLC为Vke机型(v03.00)!");
  const Row rows[] = {
      {0x520, 0x510, QMessageBox::Yes, true, "", QMessageBox::NoIcon},
      {0x460, 0x520, QMessageBox::Yes, false,
       QString::fromUtf8("比较程序为Vks机型(v04.00),PLC为Jqz机型(v05.00)!"), QMessageBox::Critical},
      {0x520, 0x560, QMessageBox::Yes, false,
       QString::fromUtf8("比较程序为Jqz机型(v05.00),PLC为Jq机型(v05.50)!"), QMessageBox::Critical},
      {0x300, 0x400, QMessageBox::Yes, false,
       QString::fromUtf8("比较程序为Vke机型(v03.00),PLC为Vks机型(v04.00)!"), QMessageBox::Critical},
      {0x260, 0x300, QMessageBox::Yes, true, older + "\n Continue?", QMessageBox::Question},
      {0x260, 0x300, QMessageBox::No, false, older + "\n Continue?", QMessageBox::Question},
      {0x600, 0x500, QMessageBox::Yes, false, "File's version is >= 6.00 !!", QMessageBox::Critical},
      {0x500, 0x600, QMessageBox::Yes, false, "PLC's version is >= 6.00 !!", QMessageBox::Critical},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(QString::asprintf("%X/%X", r.project, r.cpu).toStdString());
    boxes.clear();
    icons.clear();
    answers = {r.answer};
    EXPECT_EQ(form->CheckModelVersions(r.project, r.cpu, Utf8ToGbk("比较程序"), Utf8ToGbk("PLC程序检查")),
              r.result);
    if (r.text.isEmpty()) {
      EXPECT_TRUE(boxes.empty());
      continue;
    }
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], r.text);
    EXPECT_EQ(icons[0], r.icon);
    EXPECT_EQ(captions[0], QString::fromUtf8("PLC程序检查"));
  }
}

// The program comparison against a controller holding the project's program.
class ProgramCompare : public CommCommands {
 protected:
  void SetUp() override {
    CommCommands::SetUp();
    controller->mirror = PLC->ProjectMem->Image;
  }
  void TearDown() override {
    controller->mirror = nullptr;
    CommCommands::TearDown();
  }
  bool ReadSent() const { return Has(Bodies(), "11"); }
};

TEST_F(ProgramCompare, TheSameProgramIsReportedAfterTheLinkClosed) {
  Run(form->ActionCmpPLCLad);
  EXPECT_TRUE(ReadSent());
  ASSERT_EQ(boxes, std::vector<QString>{QString::fromUtf8("程序检查相同")});
  EXPECT_FALSE(linkOpenAtBox[0]);
  ExpectPutBack();
}

TEST_F(ProgramCompare, AProjectFromVersionSixIsRefusedBeforeTheRead) {
  PLC->ProjectMem->OSVersion = 0x600;
  Run(form->ActionCmpPLCLad);
  EXPECT_EQ(boxes, std::vector<QString>{"File's version is >= 6.00 !!"});
  EXPECT_FALSE(ReadSent());
  ExpectPutBack();
}

TEST_F(ProgramCompare, TheHeadersSpareBytesAreChecked) {
  struct Row {
    int at;
    uint8_t value;
    const char* refusal;  // null: compared
  };
  const Row rows[] = {
      {19, 0xE5, nullptr},
      {19, 0xF9, nullptr},
      {19, 0x85, "Project has wrong operation"},
      {10, 0x00, "Project has New Definition, please update quillon's version"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.at * 1000 + r.value);
    uint8_t& b = PLC->ProjectMem->Image[r.at];
    const uint8_t kept = b;
    b = r.value;
    boxes.clear();
    const size_t before = peer->RequestCount();
    if (r.refusal) {
      form->UpdateControllerActions();
      form->ActionCmpPLCLad->trigger();  // refused before the connection manager
      EXPECT_EQ(boxes, std::vector<QString>{r.refusal});
      EXPECT_EQ(peer->RequestCount(), before);
    } else {
      Run(form->ActionCmpPLCLad);
      EXPECT_EQ(boxes, std::vector<QString>{QString::fromUtf8("程序检查相同")});
    }
    b = kept;
  }
}

// An older controller holds the project's program and reports its code
// size: 13K ('T', program from byte 256) or 8K (from byte 10240).
class OlderProgramCompare : public CommCommands {
 protected:
  void SetUp() override {
    CommCommands::SetUp();
    older->cpu = 0x300;
    peer->SetScript([o = older](const std::string& r) { return o->Respond(r); });
  }
  // The project in that code size, the controller holding it in its own.
  void Prepare(bool project13K, bool controller13K) {
    PLC->ResetProgramState(16, 0x300);
    if (project13K) PLC->ConvertCodeSize(true);
    TPLCMem& m = *PLC->ProjectMem;
    std::fill(m.Image + 0x67F4, m.Image + 0x67FA, uint8_t(' '));  // no password
    m.UpdateChecksums(true, m.Image[0x67EB]);
    std::lock_guard<std::mutex> lock(older->mutex);
    std::copy(m.Image, m.Image + 0x10000, older->memory.begin());
    older->memory[0x67A7] = controller13K ? 'T' : 'S';
  }
  std::shared_ptr<peer::TransferController> older = std::make_shared<peer::TransferController>();
};

TEST_F(OlderProgramCompare, AControllerOfTheOtherCodeSizeIsRefusedBeforeItsProgramIsRead) {
  struct Row {
    bool project13K, controller13K;
    const char* box;
    const char* blockRead;  // the program block request; null: none
  };
  const Row rows[] = {
      {true, false, "专案程序容量为13K,PLC程序容量为8K!", nullptr},
      {false, true, "专案程序容量为8K,PLC程序容量为13K!", nullptr},
      {true, true, "程序检查相同", "0B"},
      {false, false, "程序检查相同", "04"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(std::string(r.project13K ? "13K" : "8K") + " project");
    Prepare(r.project13K, r.controller13K);
    boxes.clear();
    captions.clear();
    icons.clear();
    const size_t before = peer->RequestCount();
    form->UpdateControllerActions();
    AcceptProfile();
    ASSERT_NO_FATAL_FAILURE(menu_pick::Pick(form->MMPLC, form->ActionCmpPLCLad));
    const List sent = BodiesAfter(before);
    EXPECT_TRUE(Has(sent, "01E7A7")) << "the code size asked for";
    ASSERT_EQ(boxes, std::vector<QString>{QString::fromUtf8(r.box)});
    EXPECT_EQ(captions[0], QString::fromUtf8("PLC程序检查"));
    if (r.blockRead == nullptr) {
      EXPECT_EQ(icons[0], QMessageBox::Critical);
      EXPECT_FALSE(Has(sent, "0B") || Has(sent, "04")) << "no block read";
    } else {
      EXPECT_TRUE(Has(sent, r.blockRead));
    }
    ExpectPutBack();
  }
}

TEST_F(CommCommands, ARegisterBackupOfTheOtherFamilyIsOnlyWarnedAbout) {
  const AnsiString vke = form->Naming.SeriesName(1), vks = form->Naming.SeriesName(2);
  struct Row {
    uint16_t backup, cpu;
    QString warning;
    uint16_t r0;  // R0 as compared: the other family's byte order below 0x400
  };
  const Row rows[] = {
      {0x300, 0x500,
       FromGbk(
           Format(Utf8ToGbk("备份程序为%s(v3.x)机型,PLC为%s(v4.x)机型!").c_str(), vke.c_str(), vks.c_str())),
       0x1234},
      {0x500, 0x300,
       FromGbk(
           Format(Utf8ToGbk("备份程序为%s(v4.x)机型,PLC为%s(v3.x)机型!").c_str(), vks.c_str(), vke.c_str())),
       0x3412},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.cpu);
    controller->cpu = r.cpu;
    PLC->SysBackupTable[TTvPLC::kRegFileFirstCell] = 0x1234;
    boxes.clear();
    AcceptProfile();
    form->CompareRegistersWithBackup(r.backup);
    ASSERT_FALSE(boxes.empty());
    EXPECT_EQ(boxes[0], r.warning);
    EXPECT_EQ(captions[0], QString::fromUtf8("PLC缓存器检查"));
    EXPECT_EQ(PLC->SysBackupTable[TTvPLC::kRegFileFirstCell], r.r0);
    ExpectPutBack();
  }
}

// --- Initialising, RUN and STOP ---

TEST_F(CommCommands, InitialisingAskedOnAnotherEditPortSendsNothing) {
  controller->portNo = 2;
  controller->editPortNo = 1;
  Run(form->ActionCommSysInit);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(
      boxes[0],
      FromGbk(Format(
          Utf8ToGbk("程序编辑端口已被Port%d占据!\n目前之通讯端口(Port%d),只能观察而无法编辑程序").c_str(), 1,
          2)));
  EXPECT_EQ(captions[0], QString::fromUtf8("专案连线"));
  EXPECT_FALSE(Has(Bodies(), "16"));
  ExpectPutBack();
}

TEST_F(CommCommands, InitialisingARunningControllerStopsItFirst) {
  controller->running = true;
  Run(form->ActionCommSysInit);
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0], QString::fromUtf8("目前PLC为执行方式,请确定要停止PLC运作及清除程序+资料?"));
  EXPECT_EQ(captions[0], QString::fromUtf8("PLC系统初始化"));
  EXPECT_EQ(boxes[1], QString::fromUtf8("系统初始化完成!"));
  const List sent = Bodies();
  const auto stop = std::find(sent.begin(), sent.end(), "1A0");
  ASSERT_NE(stop, sent.end());
  EXPECT_NE(std::find(stop, sent.end(), "16"), sent.end()) << "cleared after the stop";
  ExpectPutBack();
}

TEST_F(CommCommands, InitialisingAnsweredNoClearsNothing) {
  for (bool running : {false, true}) {
    SCOPED_TRACE(running);
    controller->running = running;
    boxes.clear();
    answers = {QMessageBox::No};
    Run(form->ActionCommSysInit);
    EXPECT_EQ(boxes, std::vector<QString>{
                         QString::fromUtf8(running ? "目前PLC为执行方式,请确定要停止PLC运作及清除程序+资料?"
                                                   : "请确定要清除程序+资料?")});
    EXPECT_FALSE(Has(Bodies(), "16"));
    EXPECT_FALSE(Has(Bodies(), "1A"));
    ExpectPutBack();
  }
}

// The box shows the state the status read after the request found; a
// request the controller refused is told before it, as a value not taken
// (digit 1) or by its digit's own box. A status read not answered shows no
// state: the status bytes then say nothing of the controller.
TEST_F(CommCommands, RunAndStopReportWhatTheControllerDid) {
  struct Row {
    bool run, staysInStop;
    const char* refused;  // the command refused once ("" none)
    int digit;
    const char* request;
    std::vector<const char*> shown;
  };
  const Row rows[] = {
      {true, false, "", 0, "1A1", {"运转"}},
      {false, false, "", 0, "1A0", {"停止"}},
      {true, true, "", 0, "1A1", {"停止"}},
      {true, false, "1A", 1, "1A1", {"PLC未接受写入的数值!", "停止"}},
      {false, false, "1A", 1, "1A0", {"PLC未接受写入的数值!", "运转"}},
      {true, false, "1A", 2, "1A1", {"不合法数值", "停止"}},
      {true, false, "02", 1, "1A1", {"联机发生错误或取消联机动作!"}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(
        r.request + std::string(r.staysInStop ? " taken, still stopped" : "") +
        (*r.refused ? std::string(" ") + r.refused + " refused with " + std::to_string(r.digit) : ""));
    controller->running = !r.run;
    controller->staysInStop = r.staysInStop;
    controller->refuseCommand = r.refused;
    controller->refuseDigit = r.digit;
    controller->refusalsLeft = *r.refused ? 1 : 0;
    boxes.clear();
    size_t before = peer->RequestCount();
    Run(r.run ? form->ActionCommRun : form->ActionCommStop);
    std::vector<QString> shown;
    for (const char* text : r.shown) shown.push_back(QString::fromUtf8(text));
    EXPECT_EQ(boxes, shown);
    EXPECT_TRUE(Has(BodiesAfter(before), r.request));
    EXPECT_EQ(controller->refusalsLeft, 0) << "the refusal was used";
    ExpectPutBack();
  }
  controller->staysInStop = false;
}

TEST_F(CommCommands, TheWizardSeesAConnectedControllerOnlyWhileItIsOpen) {
  bool connectedInside = false, fromOnline = true;
  Run(form->ActionCommFlash, [&](QDialog& d) {
    connectedInside = PLC->Connected();
    fromOnline = static_cast<TFormFlash&>(d).FromOnline;
    d.reject();
  });
  EXPECT_EQ(modal.shown.size(), 2u) << "the manager, then the wizard";
  EXPECT_TRUE(connectedInside);
  EXPECT_FALSE(fromOnline);
  EXPECT_FALSE(PLC->Connected());
  ExpectPutBack();
}

}  // namespace
