// The project meets the controller on the real main form, offscreen: the
// connection manager's profile (a TCP controller on 127.0.0.1), the real
// progress window, the commands "联机至PLC", "联机", "储存至PLC" and "离线"
// as menu actions and shortcuts, message boxes answered by text.
#include <gtest/gtest.h>

#include <QGroupBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTest>
#include <algorithm>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "link/TFormLink.h"
#include "link/TFormOnline.h"
#include "link/TFormSchPLCSTs.h"
#include "link/TFormSchPLCSer.h"
#include "model/ImageLayout.h"
#include "peer/ControllerPeer.h"
#include "peer/RegisterController.h"
#include "peer/TransferController.h"
#include "support/CommandFixture.h"
#include "support/PeerLink.h"
#include "support/ProgramNets.h"
#include "tables/core/TTableInf.h"

namespace {

using command_test::ModalSteps;
using command_test::Text;
using List = std::vector<std::string>;

constexpr uint32_t kStationByte = 0x1A8;
constexpr const char* kOpenFailed = "通讯端口开启发生错误,请检查设定或其它程序是否有使用通讯端口!";

struct Shown {
  QString text, caption;
};

class ProjectLink : public FrameTest {
 protected:
  void SetUp() override {
    FrameTest::SetUp();
    ShipModules();
    previous_ = SetMsgBoxAnswer([this](QMessageBox& box) {
      shown.push_back({box.text(), box.windowTitle()});
      for (const auto& [pattern, button] : answers)
        if (Matches(box.text(), pattern)) return button;
      return box.defaultButton() ? box.standardButton(box.defaultButton()) : QMessageBox::Ok;
    });
    peer = peer::ControllerPeer::ListenTcp();
    peer->SetScript([this](const std::string& r) {
      const std::string cmd = peer::BodyOf(r).substr(0, 2);
      if (cmd == silentStep) return peer::Answer{};
      if (cmd == "15" || cmd == "17") return registers->Respond(r);
      return controller->Respond(r);
    });
    std::ofstream(ProgramFile("Link.ini")) << "[LINK]\nL00=Net\nDefault=Net\n[Net]\nNAME=Net\nTYPE=TCP\n"
                                           << "STATION=1\nIP=127.0.0.1\nPORT=" << peer->Port() << "\n";
    form = std::make_unique<TQuillon>();
    PLC->ClearProgram();
    PLC->ResetProgramState(16, 0x400);
    PLC->ProjectMem->SnapshotIDBlock();
    // The controller holds the program of a fresh project.
    std::copy(PLC->ProjectMem->Image, PLC->ProjectMem->Image + 0x10000, controller->memory.begin());
    controller->cpu = 1152;
    controller->statusVersion = 0x45;
    controller->portNo = controller->editPortNo = 2;
  }
  void TearDown() override {
    PLC->CloseLink();
    PLC->SetConnected(false);
    PLC->PackBurnPending = false;
    form.reset();
    PLC->ClearProgram();
    SetMsgBoxAnswer(previous_);
    FrameTest::TearDown();
  }

  // The connection manager closes with OK on its selected profile; the
  // progress window is left to close itself.
  void AcceptProfile() {
    modal.Add([](QDialog& d) { static_cast<TFormLink&>(d).BitBtnOK->click(); });
  }
  void LetTransferRun() {
    modal.Add([](QDialog&) {});
  }
  // The controller holds a program of these networks (the project's image as
  // the model lays it).
  void ControllerHolds(const std::vector<frame_test::NetCode>& nets) {
    PLC->ClearProgram();
    PLC->ResetProgramState(16, 0x400);
    ASSERT_TRUE(frame_test::LayNets(nets));
    PLC->SectionsToImage();
    std::copy(PLC->ProjectMem->Image, PLC->ProjectMem->Image + 0x10000, controller->memory.begin());
  }
  // An open project, offline, whose program the controller also holds.
  void OpenProject() {
    form->SetLinkState(1);
    form->ProjectName = "Mine";
  }
  // The controller's register, keyed by the link as the peer keys it.
  void SetRegister(const char* ref, uint16_t value) {
    ASSERT_TRUE(PLC->WriteRegister(ref, 0xBEEF, false));
    std::lock_guard<std::mutex> lock(registers->mutex);
    for (auto& [key, word] : registers->words)
      if (word == 0xBEEF) word = value;
  }
  List Bodies() { return peer->BodiesSince(seen_); }
  void Mark() { seen_ = peer->RequestCount(); }
  QStringList Texts() const {
    QStringList t;
    for (const Shown& s : shown) t << s.text;
    return t;
  }
  // The text is the string's, with anything in place of its format fields.
  static bool Matches(const QString& text, const char* pattern) {
    return command_test::MatchesText(text, pattern);
  }
  bool WasShown(const char* pattern) const {
    return std::any_of(shown.begin(), shown.end(), [&](const Shown& s) { return Matches(s.text, pattern); });
  }
  QString CaptionOf(const char* pattern) const {
    for (const Shown& s : shown)
      if (Matches(s.text, pattern)) return s.caption;
    return "<not shown>";
  }
  // Connects the project to the controller directly, as a finished "联机" leaves it.
  void ConnectDirectly(uint16_t cpu) {
    ASSERT_NO_FATAL_FAILURE(peer_link::AimTcpAt(peer->Port()));
    controller->cpu = cpu;
    ASSERT_NO_FATAL_FAILURE(peer_link::ConnectTcp(cpu));
    form->SetLinkState(5);
  }

  std::shared_ptr<peer::TransferController> controller = std::make_shared<peer::TransferController>();
  std::shared_ptr<peer::RegisterController> registers =
      std::make_shared<peer::RegisterController>(std::make_shared<peer::FakeController>());
  std::unique_ptr<peer::ControllerPeer> peer;
  std::unique_ptr<TQuillon> form;
  ModalSteps modal;
  std::vector<Shown> shown;
  std::vector<std::pair<const char*, QMessageBox::StandardButton>> answers;
  std::string silentStep;  // requests of this command get no answer

 private:
  TMsgBoxAnswer previous_;
  size_t seen_ = 0;
};

TEST_F(ProjectLink, OpenFromPlcReadsTheControllerIntoAProjectNamedAfterTheProfile) {
  answers = {{"是否开启对应专案档案?", QMessageBox::No}};
  AcceptProfile();
  LetTransferRun();
  form->ActionOpenFromPLC->trigger();
  ASSERT_FALSE(shown.empty());
  EXPECT_EQ(shown[0].text, QString::fromUtf8("是否开启对应专案档案?"));
  EXPECT_EQ(shown[0].caption, QString::fromUtf8("联机"));
  EXPECT_EQ(form->ProjectName, "TCP");
  EXPECT_EQ(form->ProjectDescription, "");
  EXPECT_EQ(form->LinkState, 5);
  EXPECT_TRUE(PLC->Connected());
  EXPECT_EQ(0, std::memcmp(PLC->ProjectMem->Image + 512, controller->memory.data() + 512, 256));
  // Online, "离线" leaves the link and keeps the project.
  form->UpdateActions();
  EXPECT_FALSE(form->ActionSaveAsToPLC->isEnabled()) << "no download while online";
  ASSERT_TRUE(form->ActionOffLine->isEnabled());
  form->ActionOffLine->trigger();
  EXPECT_EQ(form->LinkState, 1);
  EXPECT_FALSE(PLC->Connected());
  EXPECT_EQ(form->ProjectName, "TCP");
  form->UpdateActions();
  EXPECT_TRUE(form->ActionSaveAsToPLC->isEnabled());
}

TEST_F(ProjectLink, CancelInTheProgressWindowClosesTheLink) {
  struct Case {
    const char* name;
    bool read;
    int stateAfter;
  };
  for (const Case c : {Case{"read", true, 0}, Case{"download", false, 1}}) {
    SCOPED_TRACE(c.name);
    form->SetLinkState(1);
    // The controller never answers the transfer's second step.
    silentStep = "2A";
    // Cancel while the link waits for the answer that never comes (job 2: "2A").
    modal.Add([](QDialog& d) {
      EXPECT_TRUE(QTest::qWaitFor([] { return PLC->Job == 2 && PLC->AwaitingReply; }));
      static_cast<TFormOnline&>(d).BitBtnCancel->click();
    });
    LinkIniInf p = *form->SelectedLinkProfile();
    const bool done = c.read ? form->ConnectAndRead(p, false) : form->ConnectAndWrite(p);
    EXPECT_FALSE(done);
    EXPECT_EQ(form->LinkState, c.stateAfter);
    EXPECT_EQ(PLC->Medium, lmNone) << "the link is closed";
  }
}

TEST_F(ProjectLink, ReadNotesAboutTheEditPortAndTheMemoryPack) {
  struct Case {
    const char* name;
    uint8_t editPort;
    uint16_t cpu;
    bool pack;
    uint16_t r4149, r4139;
    bool syntaxOK;
    const char* note;  // nullptr: none of them
    const char* caption;
  };
  const Case cases[] = {
      {"modem CPU link on port 1", 1, 0x480, false, 0x5500, 0, true,
       "编辑埠为Port1且Port1设定为通过Modem作远端CPU_Link\n运转可能会产生通讯失败", "通讯参数设定"},
      {"port 1 without it", 1, 0x480, false, 0x5400, 0, true, nullptr, nullptr},
      {"pack, program not loaded", 2, 0x480, true, 0, 0x1000, true, "PLC存在MEMORY_PACK但程序未载入!",
       "MEMORY_PACK信息"},
      {"pack, syntax not checked", 2, 0x480, true, 0, 0, false,
       "PLC存在MEMORY_PACK且语法NOT_OK!\n 语法检查后执行烧录至MEMORY_PACK", "MEMORY_PACK信息"},
      {"older pack CPU, syntax not checked", 2, 0x440, true, 0, 0x1000, false,
       "PLC存在MEMORY_PACK且语法NOT_OK!\n 语法检查后执行烧录至MEMORY_PACK", "MEMORY_PACK信息"},
      {"pack, all well", 2, 0x480, true, 0, 0, true, nullptr, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    shown.clear();
    PLC->CloseLink();
    form->SetLinkState(0);
    ConnectDirectly(c.cpu);
    SetRegister("R4149", c.r4149);
    SetRegister("R4139", c.r4139);
    PLC->CloseLink();
    controller->portNo = controller->editPortNo = c.editPort;
    controller->statusByte0 = c.pack ? 0x08 : 0;
    uint8_t& syntax = PLC->ProjectMem->Image[image_layout::sys::kSyntax];
    syntax = c.syntaxOK ? 0x01 : 0x00;
    controller->memory[image_layout::sys::kSyntax] = syntax;
    AcceptProfile();
    LetTransferRun();
    ASSERT_TRUE(form->AskLinkAndReadProject());
    for (const char* note : {"编辑埠为Port1且Port1设定为通过Modem作远端CPU_Link\n运转可能会产生通讯失败",
                             "PLC存在MEMORY_PACK但程序未载入!",
                             "PLC存在MEMORY_PACK且语法NOT_OK!\n 语法检查后执行烧录至MEMORY_PACK"})
      EXPECT_EQ(WasShown(note), c.note != nullptr && std::string(note) == c.note) << note;
    if (c.note != nullptr) {
      EXPECT_EQ(CaptionOf(c.note), QString::fromUtf8(c.caption));
    }
  }
}

TEST_F(ProjectLink, AProgramOfAnotherSeriesIsOfferedForConversion) {
  // The controller is of the 0x500 family; its program was laid out for 0x400.
  controller->cpu = 0x520;
  answers = {{"程序内容转为PLC型号(%s)?", QMessageBox::No}};
  AcceptProfile();
  LetTransferRun();
  ASSERT_TRUE(form->AskLinkAndReadProject());
  ASSERT_TRUE(WasShown("程序内容转为PLC型号(%s)?")) << Texts().join("|").toStdString();
  EXPECT_EQ(CaptionOf("程序内容转为PLC型号(%s)?"), QString::fromUtf8("项目信息"));
  EXPECT_FALSE(WasShown("%s之停电保持设定不正确,执行[内存配置],或是脱机下,[项目]-[项目信息]:转为%s再转回%s,"))
      << Texts().join("|").toStdString();
  EXPECT_EQ(form->LinkState, 5);

  // Yes moves the program into the controller's family and writes it back.
  const std::vector<uint8_t> program400 = controller->memory;
  shown.clear();
  PLC->CloseLink();
  form->SetLinkState(0);
  answers = {{"程序内容转为PLC型号(%s)?", QMessageBox::Yes}};
  AcceptProfile();
  LetTransferRun();
  modal.Add([](QDialog& d) { d.reject(); });  // the controller's status list
  LetTransferRun();                           // the converted program goes back under the progress window
  ASSERT_TRUE(form->AskLinkAndReadProject());
  ASSERT_TRUE(WasShown("程序内容转为PLC型号(%s)?"));
  EXPECT_EQ(PLC->ProjectMem->DetectLayoutFamily(), 0x500);
  const uint32_t capacity = image_layout::sys::kCapacity;
  EXPECT_EQ(controller->memory[capacity], PLC->ProjectMem->Image[capacity]);
  EXPECT_EQ(controller->memory[capacity + 1], PLC->ProjectMem->Image[capacity + 1]);
  EXPECT_EQ(form->LinkState, 5);

  // With a program password in the controller the difference is only reported.
  controller->memory = program400;
  shown.clear();
  PLC->CloseLink();
  form->SetLinkState(0);
  controller->statusByte2 = 0x10;  // a subprogram password
  AcceptProfile();
  LetTransferRun();
  ASSERT_TRUE(form->AskLinkAndReadProject());
  EXPECT_FALSE(WasShown("程序内容转为PLC型号(%s)?"));
  EXPECT_TRUE(
      WasShown("程序内容为%s系列,项目PLC为%s系列\n脱机下,改变项目PLC型号-->程序内容%s系列-->项目PLC型号"))
      << Texts().join("|").toStdString();
}

TEST_F(ProjectLink, GoingOnlineComparesThePrograms) {
  OpenProject();
  AcceptProfile();
  LetTransferRun();
  // F12 with a project open: online with it.
  form->UpdateActions();
  form->show();
  ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
  QTest::keyClick(form.get(), Qt::Key_F12);
  EXPECT_EQ(form->LinkState, 5) << Texts().join("|").toStdString();
  EXPECT_TRUE(PLC->Connected());
  EXPECT_FALSE(WasShown("目前项目与联机PLC资料不一致,是否要重新将项目重新存入PLC?"));
  PLC->CloseLink();
  form->SetLinkState(1);

  // Another program in the controller: offline, and asked before it is overwritten.
  controller->memory[0x200] ^= 0x5A;
  answers = {{"目前项目与联机PLC资料不一致,是否要重新将项目重新存入PLC?", QMessageBox::No}};
  AcceptProfile();
  LetTransferRun();
  EXPECT_FALSE(form->GoOnlineWithProject());
  EXPECT_EQ(CaptionOf("目前项目与联机PLC资料不一致,是否要重新将项目重新存入PLC?"),
            QString::fromUtf8("专案连线"));
  EXPECT_EQ(form->LinkState, 1);
  EXPECT_FALSE(PLC->Connected());

  // Yes writes the project without asking for the profile again.
  shown.clear();
  modal.shown.clear();
  answers = {{"目前项目与联机PLC资料不一致,是否要重新将项目重新存入PLC?", QMessageBox::Yes}};
  AcceptProfile();
  LetTransferRun();
  LetTransferRun();
  EXPECT_TRUE(form->GoOnlineWithProject());
  EXPECT_EQ(std::count(modal.shown.begin(), modal.shown.end(), form->LinkForm().windowTitle()), 1);
  EXPECT_EQ(form->LinkState, 5);
  EXPECT_EQ(0, std::memcmp(controller->memory.data() + 0x200, PLC->ProjectMem->Image + 0x200, 0x400));
}

TEST_F(ProjectLink, SavingToThePlcChecksTheProjectFirst) {
  OpenProject();
  // Outside offline editing: "Error".
  form->SetLinkState(5);
  EXPECT_FALSE(form->SaveProjectToPLC());
  EXPECT_EQ(Texts(), QStringList{"Error"});
  form->SetLinkState(1);

  // A broken header sum: 1123, nothing sent.
  shown.clear();
  PLC->ProjectMem->Image[image_layout::sys::kHeaderSum] ^= 0xFF;
  Mark();
  form->UpdateActions();
  form->ActionSaveAsToPLC->trigger();
  ASSERT_TRUE(WasShown("CheckSum is Error!!,\n无法另存至PLC")) << Texts().join("|").toStdString();
  EXPECT_EQ(CaptionOf("CheckSum is Error!!,\n无法另存至PLC"), QString::fromUtf8("储存档案"));
  EXPECT_TRUE(Bodies().empty());
  EXPECT_TRUE(modal.shown.empty()) << "no profile asked for";
}

TEST_F(ProjectLink, AfterADownloadTheControllerIsNoted) {
  OpenProject();
  PLC->ProjectMem->Image[kStationByte] = 7;  // the controller answers station 5
  controller->statusByte0 = 0x08;            // a MEMORY_PACK
  PLC->ProjectMem->UpdateHeaderSum();
  AcceptProfile();
  LetTransferRun();
  EXPECT_TRUE(form->SaveProjectToPLC());
  EXPECT_EQ(form->LinkState, 5);
  ASSERT_TRUE(WasShown("有程序站号(%03d)与PLC站号(%03d)不一致!\n关电再开后,PLC站号将会被改为程序站号"))
      << Texts().join("|").toStdString();
  const QString station = Texts().filter("(007)").value(0);
  EXPECT_TRUE(station.contains("(005)")) << station.toStdString();
  EXPECT_EQ(CaptionOf("有程序站号(%03d)与PLC站号(%03d)不一致!\n关电再开后,PLC站号将会被改为程序站号"),
            QString::fromUtf8("PLC站号"));
  EXPECT_TRUE(WasShown("PLC存在MEMORY_PACK!\n 离线前执行烧录至MEMORY_PACK"));
  EXPECT_TRUE(PLC->PackBurnPending);

  // "离线" asks about the station and the burn; No to both keeps nothing back.
  shown.clear();
  answers = {
      {"有程序站号(%03d)与PLC站号(%03d)不一致!\n关电再开后,PLC站号将会被改为程序站号\n 是否进入站号设定?",
       QMessageBox::No},
      {"PLC存在MEMORY_PACK且编辑后尚未执行烧录!\n 是否进入MEMORY_PACK烧录?", QMessageBox::No}};
  form->UpdateActions();
  form->show();
  ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
  QTest::keyClick(form.get(), Qt::Key_F12, Qt::ControlModifier);
  EXPECT_TRUE(WasShown(
      "有程序站号(%03d)与PLC站号(%03d)不一致!\n关电再开后,PLC站号将会被改为程序站号\n 是否进入站号设定?"));
  EXPECT_TRUE(WasShown("PLC存在MEMORY_PACK且编辑后尚未执行烧录!\n 是否进入MEMORY_PACK烧录?"));
  EXPECT_EQ(form->LinkState, 1);
}

TEST_F(ProjectLink, ADownloadToTheFlashFamilySavesToFlash) {
  PLC->ClearProgram();
  PLC->ResetProgramState(16, 0x520);
  PLC->ProjectMem->SnapshotIDBlock();
  std::copy(PLC->ProjectMem->Image, PLC->ProjectMem->Image + 0x10000, controller->memory.begin());
  controller->cpu = 0x520;
  OpenProject();
  AcceptProfile();
  LetTransferRun();
  Mark();
  EXPECT_TRUE(form->SaveProjectToPLC()) << Texts().join("|").toStdString();
  const List bodies = Bodies();
  ASSERT_FALSE(bodies.empty());
  EXPECT_EQ(bodies.back(), "335A3C0");
}

TEST_F(ProjectLink, GoingOfflineWhileRunningWithAnUncheckedProgramAsksFirst) {
  OpenProject();
  ConnectDirectly(0x480);
  controller->running = true;
  PLC->RefreshStatus(false);
  PLC->ProjectMem->Image[image_layout::sys::kSyntax] = 0;
  PLC->ProjectMem->Image[kStationByte] = 0xFF;  // no program station: no question
  answers = {{"PLC运转中但语法NOT_OK!请STOP后重新RUN\n 是否要离线?", QMessageBox::No}};
  form->UpdateActions();
  form->ActionOffLine->trigger();
  EXPECT_EQ(Texts(), QStringList{QString::fromUtf8("PLC运转中但语法NOT_OK!请STOP后重新RUN\n 是否要离线?")});
  EXPECT_EQ(CaptionOf("PLC运转中但语法NOT_OK!请STOP后重新RUN\n 是否要离线?"), QString::fromUtf8("语法检查"));
  EXPECT_EQ(form->LinkState, 5) << "No keeps the link";
  EXPECT_TRUE(PLC->Connected());

  // Stopped, with the flash behind the project on a CPU that keeps it: saved first.
  shown.clear();
  controller->running = false;
  PLC->RefreshStatus(false);
  PLC->SetCPUType(1300);
  PLC->FlashOutOfDate = true;
  PLC->FlashPending[0] = true;
  Mark();
  form->ActionOffLineExecute();
  const List bodies = Bodies();
  EXPECT_TRUE(std::any_of(bodies.begin(), bodies.end(), [](const std::string& b) {
    return b.rfind("33", 0) == 0;
  })) << "a Flash save went out";
  EXPECT_EQ(form->LinkState, 1);
}

TEST_F(ProjectLink, ReadingAskAboutTableInstructionsAndSectDirectives) {
  // MPARA on R0 works on a table; the text network splits the main program.
  const frame_test::NetCode mpara = frame_test::Code({0x4000, 0xF0D0, 2560});
  struct Case {
    const char* name;
    QMessageBox::StandardButton answer;
    int tables, mainUnits;
  };
  for (const Case c :
       {Case{"No to both", QMessageBox::No, 0, 1}, Case{"Yes to both", QMessageBox::Yes, 1, 2}}) {
    SCOPED_TRACE(c.name);
    shown.clear();
    PLC->CloseLink();
    form->SetLinkState(0);
    form->Tables.Clear();
    ControllerHolds({frame_test::Plain(), mpara, frame_test::TextNet("SECT:Pumps"), frame_test::Plain()});
    ASSERT_EQ(PLC->MainSections.Count(), 1);
    PLC->ClearProgram();  // no project open
    answers = {{"程序中有表格指令,读回表格资料?", c.answer},
               {"程序中有程序单元定义指令,读回程序单元?", c.answer}};
    AcceptProfile();
    LetTransferRun();
    ASSERT_TRUE(form->AskLinkAndReadProject());
    ASSERT_TRUE(WasShown("程序中有表格指令,读回表格资料?")) << Texts().join("|").toStdString();
    EXPECT_EQ(CaptionOf("程序中有表格指令,读回表格资料?"), QString::fromUtf8("读回PLC表格资料"));
    ASSERT_TRUE(WasShown("程序中有程序单元定义指令,读回程序单元?"));
    EXPECT_EQ(CaptionOf("程序中有程序单元定义指令,读回程序单元?"), QString::fromUtf8("读回PLC表格资料"));
    EXPECT_EQ(form->Tables.Count(), c.tables);
    EXPECT_EQ(PLC->MainSections.Count(), c.mainUnits);
    EXPECT_FALSE(WasShown("程序中有表格指令,但读回表格资料不正确")) << "the table was made: nothing to list";
    EXPECT_EQ(form->LinkState, 5);
  }
  // A protected program: the tables are only reported.
  shown.clear();
  PLC->CloseLink();
  form->SetLinkState(0);
  form->Tables.Clear();
  controller->statusByte2 = 0x04;  // a program password
  AcceptProfile();
  LetTransferRun();
  form->AskLinkAndReadProject();
  EXPECT_FALSE(WasShown("程序中有表格指令,读回表格资料?")) << Texts().join("|").toStdString();
  EXPECT_EQ(form->Tables.Count(), 0);
}

TEST_F(ProjectLink, AfterADownloadTheTablesAreWrittenOnYes) {
  OpenProject();
  TTableInf* table = form->Tables.NewTable(tfNoDialog, ttUReg, "T1", "R5000");
  ASSERT_NE(table, nullptr);
  StoreRecordWords(table->Data, {0x1234, 0x5678});
  for (const auto answer : {QMessageBox::No, QMessageBox::Yes}) {
    SCOPED_TRACE(answer == QMessageBox::Yes ? "Yes" : "No");
    shown.clear();
    PLC->CloseLink();
    form->SetLinkState(1);
    answers = {{"表格资料写入PLC?", answer}};
    AcceptProfile();
    LetTransferRun();
    EXPECT_TRUE(form->SaveProjectToPLC());
    ASSERT_TRUE(WasShown("表格资料写入PLC?")) << Texts().join("|").toStdString();
    EXPECT_EQ(CaptionOf("表格资料写入PLC?"), QString::fromUtf8("表格编辑"));
    uint16_t words[2] = {};
    ASSERT_TRUE(PLC->ReadRegisters("R5000", words, true, false, 2));
    if (answer == QMessageBox::Yes) {
      EXPECT_EQ(words[0], 0x1234);
      EXPECT_EQ(words[1], 0x5678);
    } else {
      EXPECT_NE(words[0], 0x1234) << "No writes no table";
    }
  }
}

TEST_F(ProjectLink, WritingAProgramWhoseHeaderTheEngineRefusesAsksFirst) {
  OpenProject();
  // No signature: the engine cannot read the header.
  PLC->ProjectMem->Image[image_layout::sys::kSignature] ^= 0xFF;
  PLC->ProjectMem->UpdateHeaderSum();
  ASSERT_NE(PLC->CheckHeadSyntax(), 0);
  form->UpdateActions();

  answers = {{"Ladder is Error!!,\n是否存贮至PLC?", QMessageBox::No}};
  Mark();
  form->ActionSaveAsToPLC->trigger();
  EXPECT_EQ(Texts(), QStringList{QString::fromUtf8("Ladder is Error!!,\n是否存贮至PLC?")});
  EXPECT_EQ(CaptionOf("Ladder is Error!!,\n是否存贮至PLC?"), QString::fromUtf8("储存档案"));
  EXPECT_TRUE(modal.shown.empty()) << "No stops: no profile asked for";
  EXPECT_TRUE(Bodies().empty());

  // Yes goes on to the download, which asks for the profile (cancelled here).
  shown.clear();
  answers = {{"Ladder is Error!!,\n是否存贮至PLC?", QMessageBox::Yes}};
  form->ActionSaveAsToPLC->trigger();
  EXPECT_EQ(Texts(), QStringList{QString::fromUtf8("Ladder is Error!!,\n是否存贮至PLC?")});
  EXPECT_EQ(modal.shown.size(), 1u);
  EXPECT_TRUE(Bodies().empty());
  EXPECT_EQ(form->LinkState, 1);
}

TEST_F(ProjectLink, TheAutomaticStartReadsTheControllerAtTheCommandLinesAddress) {
  // The profiles of Link.ini point elsewhere; the command line names the controller.
  std::ofstream(ProgramFile("Link.ini")) << "[LINK]\nL00=Net\nDefault=Net\n[Net]\nNAME=Net\nTYPE=TCP\n"
                                         << "STATION=1\nIP=127.0.0.2\nPORT=1\n";
  form->ParseCommandLine({"-0", "127.0.0.1", std::to_string(peer->Port())});
  form->ProjectToOpen = {};
  answers = {{"是否开启对应专案档案?", QMessageBox::No}};
  LetTransferRun();
  form->FormActivate();
  EXPECT_TRUE(WasShown("是否开启对应专案档案?"));
  ASSERT_NE(FormLink, nullptr);
  EXPECT_EQ(std::count(modal.shown.begin(), modal.shown.end(), FormLink->windowTitle()), 0)
      << "no profile asked for: "
      << QStringList(modal.shown.begin(), modal.shown.end()).join("|").toStdString();
  // The progress window, then the controller's status list: no profile asked for.
  ASSERT_EQ(modal.shown.size(), 2u);
  EXPECT_EQ(modal.shown[1], QString::fromUtf8("PLC状态"));
  EXPECT_EQ(form->LinkState, 5);
  EXPECT_TRUE(PLC->Connected());
  EXPECT_EQ(form->ProjectName, "TCP");
  EXPECT_FALSE(form->AutoLinkText.Flag) << "the address serves the start only";
  EXPECT_EQ(0, std::memcmp(PLC->ProjectMem->Image + 512, controller->memory.data() + 512, 256));
}

// The automatic start goes online only with a project that opened: a file
// that is not there, or the open dialog left with Cancel, leaves the
// controller alone and the program without a project.
TEST_F(ProjectLink, TheAutomaticStartGoesOnlineOnlyWithAProjectThatOpened) {
  const std::string port = std::to_string(peer->Port());
  struct Case {
    const char* name;
    std::vector<AnsiString> args;
    QStringList texts;
  };
  const Case cases[] = {
      {"a missing file",
       {"-0", ProgramFile("gone.qxl"), "127.0.0.1", port},
       {QString::fromUtf8("档案不存在!")}},
      {"the open dialog cancelled", {"-0", "127.0.0.1", port}, {QString::fromUtf8("是否开启对应专案档案?")}},
  };
  answers = {{"是否开启对应专案档案?", QMessageBox::Yes}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    form.reset();
    form = std::make_unique<TQuillon>();
    form->ParseCommandLine(c.args);
    ASSERT_TRUE(form->AutoMode);
    shown.clear();
    Mark();
    // The first activation of the window starts it.
    form->show();
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    ASSERT_TRUE(QTest::qWaitFor([this] { return !form->AutoMode; }, 2000));
    QCoreApplication::processEvents();
    EXPECT_EQ(Texts(), c.texts);
    EXPECT_EQ(peer->RequestCount(), 0u) << "the controller was not asked";
    EXPECT_EQ(form->LinkState, 0);
    EXPECT_FALSE(PLC->Connected());
  }
}

TEST_F(ProjectLink, TheConnectionManagerSearchesThroughTheSearchWindow) {
  std::ofstream(ProgramFile("Link.ini"))
      << "[LINK]\nL00=Com\nDefault=Com\n[Com]\nNAME=Com\nTYPE=RS232\n"
      << "STATION=1\nPORT=/nonexistent/ttyQ\nBAUD=9600\nPARITY=0\nDATA=3\nSTOP=0\n";
  TFormLink& manager = form->LinkForm();
  manager.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&manager));

  // Cancelled: the window had the profile's port, nothing is searched.
  AnsiString port;
  modal.Add([&port](QDialog& d) {
    port = dynamic_cast<TFormSchPLCSer&>(d).ProfilePort;
    d.reject();
  });
  QTest::mouseClick(manager.ButtonAuto, Qt::LeftButton);
  EXPECT_EQ(port, "/nonexistent/ttyQ");
  EXPECT_TRUE(shown.empty()) << Texts().join("|").toStdString();

  // OK with two resends: the detection runs on the profile's port, which does not open.
  modal.Add([](QDialog& d) {
    auto& search = dynamic_cast<TFormSchPLCSer&>(d);
    search.EditSchPLCTimeOut->setText("3");
    search.EditSchPLCRetry->setText("2");
    search.TvBtnPanel1OkClick();
  });
  QTest::mouseClick(manager.ButtonAuto, Qt::LeftButton);
  EXPECT_EQ(PLC->ProbeRetry, 2);
  EXPECT_TRUE(WasShown("通讯端口开启发生错误,请检查设定或其它程序是否有使用通讯端口!"))
      << Texts().join("|").toStdString();
  EXPECT_EQ(manager.SelectedProfile()->Station, 1) << "nothing found, nothing changed";

  // The station check came with the manager and asks the same window for its range only.
  ASSERT_NE(FormSchPLCSTs, nullptr);
  bool rangeOnly = false;
  modal.Add([&rangeOnly](QDialog& d) {
    auto& search = dynamic_cast<TFormSchPLCSer&>(d);
    rangeOnly = search.GroupBox1->isHidden() && !search.GroupBoxSTNo->isHidden();
    d.reject();
  });
  FormSchPLCSTs->ButtonSTsCheck->click();
  EXPECT_TRUE(rangeOnly);

  // Both go with the main form.
  form.reset();
  EXPECT_EQ(FormLink, nullptr);
  EXPECT_EQ(FormSchPLCSTs, nullptr);
}

// --- Clearing the controller, and the answers to a controller unlike the project ---

// The project's own program in the controller; clearing it (everything, or
// the program) leaves the controller's empty program, which is read into a
// new project, and the link goes on working: offline and online again. A
// controller from CPU 1024 may leave a clear of everything unanswered: the
// link ends quietly at the clock's second tick (a 1 s time-out), the clear is
// sent once more over the link opened again, and no link error is asked.
TEST_F(ProjectLink, ClearingTheControllerReadsItsEmptyProgramBackAndTheLinkGoesOn) {
  struct Case {
    const char* name;
    const char* choice;
    const char* question;
    const char* request;
    bool unanswered;
    int sent;  // clear requests
  };
  const Case cases[] = {
      {"everything", "RadioButtonClearAll", "请确定要清除程序+资料?", "1F5A3C", false, 1},
      {"the program", "RadioButtonClearLadder", "请确定要清除程序?", "1E5A3C", false, 1},
      {"everything, unanswered", "RadioButtonClearAll", "请确定要清除程序+资料?", "1F5A3C", true, 2},
  };
  ASSERT_EQ(PLC->TimeOut, 1);
  // What a clear leaves: the program of a fresh project.
  controller->cleared = controller->memory;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    shown.clear();
    PLC->CloseLink();
    form->SetLinkState(0);
    ControllerHolds({frame_test::Plain(), frame_test::Plain()});
    PLC->ClearProgram();  // no project open
    answers = {{"是否开启对应专案档案?", QMessageBox::No}};
    AcceptProfile();
    LetTransferRun();
    form->ActionOpenFromPLC->trigger();
    ASSERT_EQ(form->LinkState, 5) << Texts().join("|").toStdString();
    ASSERT_NE(0, std::memcmp(PLC->ProjectMem->Image, controller->cleared.data(), 0x10000));

    shown.clear();
    answers = {{"请确定要清除程序+资料?", QMessageBox::Yes},
               {"请确定要清除程序?", QMessageBox::Yes},
               {"联机发生错误*,是否继续尝试联机?", QMessageBox::No}};
    {
      std::lock_guard<std::mutex> lock(controller->mutex);
      controller->clearAllUnanswered = c.unanswered;
    }
    modal.Add([&c](QDialog& d) {
      d.findChild<QRadioButton*>(c.choice)->click();
      d.accept();
    });
    LetTransferRun();
    Mark();
    form->UpdateControllerActions();
    ASSERT_TRUE(form->ActionClearPLC->isEnabled());
    form->ActionClearPLC->trigger();
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown[0].text, QString::fromUtf8(c.question));
    EXPECT_FALSE(Texts().contains(QString::fromUtf8(kOpenFailed))) << Texts().join("|").toStdString();
    EXPECT_FALSE(WasShown("联机发生错误*,是否继续尝试联机?")) << "the clear worked";
    const List bodies = Bodies();
    EXPECT_EQ(std::count(bodies.begin(), bodies.end(), c.request), c.sent);
    EXPECT_EQ(form->LinkState, 5);
    EXPECT_TRUE(PLC->Connected());
    EXPECT_EQ(form->ProjectName, "TCP");
    EXPECT_EQ(0, std::memcmp(PLC->ProjectMem->Image, controller->cleared.data(), 0x10000))
        << "the project holds the controller's empty program";

    form->UpdateActions();
    ASSERT_TRUE(form->ActionOffLine->isEnabled());
    form->ActionOffLine->trigger();
    EXPECT_EQ(form->LinkState, 1);
    EXPECT_FALSE(PLC->Connected());
    form->UpdateActions();
    ASSERT_TRUE(form->ActionOnLine->isEnabled());
    AcceptProfile();
    LetTransferRun();
    form->ActionOnLine->trigger();
    EXPECT_EQ(form->LinkState, 5) << Texts().join("|").toStdString();
    EXPECT_TRUE(PLC->Connected());
  }
}

// A "Yes" to changing the project after the controller turned out another
// model, or older than the program needs, opens the project information;
// a "No" reports the refusal and the failed link.
TEST_F(ProjectLink, AYesToChangingTheProjectOpensItsInformation) {
  // FADD of two constants into D0: an instruction of OS 4.20.
  const frame_test::NetCode fadd =
      frame_test::Code({0x4000, 0xF77F, 0x0002, 0x3FC0, 0, 0x7FC0, 0x0001, 0x4000});
  struct Case {
    const char* name;
    uint8_t projectClass;
    bool newerProgram;
    QMessageBox::StandardButton answer;
    std::vector<const char*> texts;
    bool information;
  };
  const char* kModel = "目前连线PLC型号 [Vks-MA(v4.10)] 与专案 [Vks-MC(v4.00)] 不同!\n是否要改变专案PLC型号?";
  const char* kOS =
      "目前项目使用到 [Vks-MA(v4.20)] 功能超过联机PLC版本 "
      "[Vks-MA(v4.10)],\n请更新联机PLC版本\n是否要改变项目PLC型号?";
  const char* kModelRefused =
      "连线PLC型号与专案所设定PLC型号必须一致,\n才能进行连线.\n\n可以使用[专案]->[专案资讯]功能编辑.";
  const char* kOSRefused =
      "连线PLC的OS版本必需符合专案所需功能版本,\n才能进行连线.\n\n可以使用[专案]->[专案资讯]功能查询.";
  const char* kLinkFailed = "联机发生错误或取消联机动作!";
  const Case cases[] = {
      {"another model, Yes", 64, false, QMessageBox::Yes, {kModel}, true},
      {"another model, No", 64, false, QMessageBox::No, {kModel, kModelRefused, kLinkFailed}, false},
      {"an older OS, Yes", 16, true, QMessageBox::Yes, {kOS}, true},
      {"an older OS, No", 16, true, QMessageBox::No, {kOS, kOSRefused, kLinkFailed}, false},
  };
  controller->cpu = 0x410;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PLC->ClearProgram();
    PLC->ResetProgramState(c.projectClass, 0x400);
    ASSERT_TRUE(frame_test::LayNets({c.newerProgram ? fadd : frame_test::Plain()}));
    PLC->SectionsToImage();
    PLC->ProjectMem->UpdateHeaderSum();
    OpenProject();
    form->ModelName = form->DefaultMainUnit(c.projectClass, 0x400);
    shown.clear();
    modal.shown.clear();
    answers = {{"目前连线PLC型号 [%s] 与专案 [%s] 不同!\n是否要改变专案PLC型号?", c.answer},
               {"目前项目使用到 [%s] 功能超过联机PLC版本 [%s],\n请更新联机PLC版本\n是否要改变项目PLC型号?",
                c.answer}};
    AcceptProfile();
    LetTransferRun();
    form->UpdateActions();
    ASSERT_TRUE(form->ActionSaveAsToPLC->isEnabled());
    form->ActionSaveAsToPLC->trigger();
    QStringList want;
    for (const char* t : c.texts) want << QString::fromUtf8(t);
    EXPECT_EQ(Texts(), want);
    const bool information =
        std::count(modal.shown.begin(), modal.shown.end(), QString::fromUtf8("专案资讯")) == 1;
    EXPECT_EQ(information, c.information)
        << QStringList(modal.shown.begin(), modal.shown.end()).join("|").toStdString();
    EXPECT_EQ(form->LinkState, 1);
    EXPECT_EQ(PLC->Medium, lmNone) << "the link is closed";
  }
}

}  // namespace
