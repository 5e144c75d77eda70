// The link's dialogs reached from the real main form, offscreen, as a user
// reaches them: the station search from the connection manager, the port
// dialogs of an OEM configuration from the PLC menu, the MEMORY_PACK burn and
// the going offline after it, the Flash save after going offline from a
// running controller, and a PC port that will not open again. The
// controllers are scripted peers on 127.0.0.1 and on a pseudo-terminal;
// message boxes are answered by their text and kept with caption and icon.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTreeWidget>
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "frame/TFormLinkWizard.h"
#include "link/TFormFlash.h"
#include "link/TFormLink.h"
#include "link/TFormOnline.h"
#include "link/TFormPortSetup.h"
#include "link/TFormProtocol.h"
#include "link/TFormSchPLCSTs.h"
#include "link/TFormSchPLCSer.h"
#include "model/CryptLib.h"
#include "peer/ControllerPeer.h"
#include "peer/RegisterController.h"
#include "peer/TransferController.h"
#include "support/CommandFixture.h"
#include "support/MainFormDriver.h"
#include "support/PeerLink.h"
#include "tvutil/MsgBoxHook.h"

namespace {

using command_test::MatchesText;
using main_form_test::MainFormDriver;

struct SeenBox {
  QString text, caption;
  QMessageBox::Icon icon;
};

class LinkDialogRoads : public MainFormDriver {
 protected:
  void SetUp() override {
    MainFormDriver::SetUp();
    previousBox_ = SetMsgBoxAnswer([this](QMessageBox& box) {
      seen.push_back({box.text(), box.windowTitle(), box.icon()});
      if (box.text() == shotOfBox) {
        box.show();
        ScreenShot(box.icon() == QMessageBox::Information ? "flash_result_done" : "flash_result_error");
        box.hide();
      }
      for (const auto& [pattern, button] : answers)
        if (MatchesText(box.text(), pattern.c_str())) return button;
      return box.defaultButton() ? box.standardButton(box.defaultButton()) : QMessageBox::Ok;
    });
    net = peer::ControllerPeer::ListenTcp();
    net->SetScript([this](const std::string& request) { return Respond(request); });
    OnModal = [this](QDialog& d) { return Answer(d); };
  }
  void TearDown() override {
    answers["联机发生错误*,是否继续尝试联机?"] =
        QMessageBox::No;  // a link that no longer answers goes offline
    PLC->CloseLink();
    PLC->SetConnected(false);
    SetMsgBoxAnswer(previousBox_);
    MainFormDriver::TearDown();
  }

  // The connection manager's profiles: "Net" on the TCP controller first,
  // then "Com", a serial line on port (none: no such profile).
  void WriteProfiles(const std::string& port = "") {
    std::ofstream ini(ProgramFile("Link.ini"));
    ini << "[LINK]\nL00=Net\n"
        << (port.empty() ? "" : "L01=Com\n") << "Default=Net\n"
        << "[Net]\nNAME=Net\nTYPE=TCP\nSTATION=1\nIP=127.0.0.1\nPORT=" << net->Port() << "\n";
    if (!port.empty())
      ini << "[Com]\nNAME=Com\nTYPE=RS232\nSTATION=1\nPORT=" << port
          << "\nBAUD=9600\nPARITY=2\nDATA=2\nSTOP=0\n";
  }

  // The TCP controller: its registers by "15" and "17", the rest by the
  // controller that takes programs. A burn command in the command register
  // is carried out at once and leaves burnOutcome there.
  peer::Answer Respond(const std::string& request) {
    const std::string cmd = peer::BodyOf(request).substr(0, 2);
    if (cmd != "15" && cmd != "17") return controller->Respond(request);
    peer::Answer answer = registers->Respond(request);
    std::lock_guard<std::mutex> lock(burnMutex);
    if (commandKey && registers->Word(commandKey->first, commandKey->second) == 0x5560)
      registers->SetWord(commandKey->first, commandKey->second, burnOutcome);
    return answer;
  }

  // From now on a burn command in this register is carried out with outcome.
  void WatchBurns(std::pair<char, unsigned> key, uint16_t outcome = 0x556A) {
    std::lock_guard<std::mutex> lock(burnMutex);
    commandKey = key;
    burnOutcome = outcome;
  }
  // The peer's key of a register: a marker written through the link is looked for.
  std::pair<char, unsigned> PeerKey(const char* ref) {
    constexpr uint16_t kMarker = 0xBEEF;
    EXPECT_TRUE(PLC->WriteRegister(ref, kMarker, false)) << ref;
    std::lock_guard<std::mutex> lock(registers->mutex);
    for (auto& [key, word] : registers->words)
      if (word == kMarker) {
        word = 0;
        return key;
      }
    ADD_FAILURE() << "no key for " << ref;
    return {};
  }

  // An open project of OS version os, offline, that the controller also holds.
  void OpenBlankProject(uint16_t os) {
    PLC->ClearProgram();
    PLC->ResetProgramState(16, os);
    TPLCMem& m = *PLC->ProjectMem;
    m.Image[0x1A8] = 0xFF;  // no program station
    m.SnapshotIDBlock();
    m.UpdateHeaderSum();
    std::copy(m.Image, m.Image + 0x10000, controller->memory.begin());
    Form().SetLinkState(1);
    Form().ProjectName = "Mine";
  }
  // The TCP controller connected directly, as a finished "联机" leaves it.
  void ConnectNet(uint16_t cpu) {
    ASSERT_NO_FATAL_FAILURE(peer_link::AimTcpAt(net->Port()));
    controller->cpu = cpu;
    ASSERT_NO_FATAL_FAILURE(peer_link::ConnectTcp(cpu));
    Form().SetLinkState(5);
  }

  // A shortcut pressed on the main form, which has the focus again once the
  // dialogs before it have gone.
  static void Shortcut(int key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    Quillon->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Quillon));
    Key(key, mods);
  }
  // A PLC-menu item clicked, its state brought up to date as opening the menu does.
  void ClickPlc(QAction* item) {
    Form().UpdateActions();
    ASSERT_TRUE(item->isEnabled()) << item->objectName().toStdString();
    ClickMenu(Form().MMPLC, item);
  }

  // The dialogs run through the modal hook: the test's step for its kind,
  // else the manager closes with OK, the transfer runs, the rest cancels.
  int Answer(QDialog& d) {
    const auto step = steps.find(d.objectName());
    if (step != steps.end()) {
      const std::function<int(QDialog&)> work = step->second;
      return work(d);
    }
    if (auto* link = dynamic_cast<TFormLink*>(&d)) {
      QTest::mouseClick(link->BitBtnOK, Qt::LeftButton);
      return d.result();
    }
    if (dynamic_cast<TFormOnline*>(&d) != nullptr) return d.exec();
    return int(QDialog::Rejected);
  }

  bool WasShown(const char* pattern) const {
    return std::any_of(seen.begin(), seen.end(),
                       [pattern](const SeenBox& b) { return MatchesText(b.text, pattern); });
  }
  QStringList Texts() const {
    QStringList t;
    for (const SeenBox& b : seen) t << b.text;
    return t;
  }
  std::vector<std::string> Bodies() { return net->BodiesSince(bodiesSeen_); }
  void MarkBodies() { bodiesSeen_ = net->RequestCount(); }
  static bool AnyStartsWith(const std::vector<std::string>& bodies, const std::string& prefix) {
    return std::any_of(bodies.begin(), bodies.end(),
                       [&](const std::string& b) { return b.rfind(prefix, 0) == 0; });
  }

  // The TCP controller's parts outlive the peer that answers with them.
  std::shared_ptr<peer::TransferController> controller = std::make_shared<peer::TransferController>();
  std::shared_ptr<peer::RegisterController> registers =
      std::make_shared<peer::RegisterController>(std::make_shared<peer::FakeController>());
  std::mutex burnMutex;  // the peer's thread reads what the test sets
  std::optional<std::pair<char, unsigned>> commandKey;
  uint16_t burnOutcome = 0x556A;
  std::unique_ptr<peer::ControllerPeer> net;
  // A serial line, when the test has one: it goes after the link is closed.
  std::unique_ptr<peer::ControllerPeer> line;
  std::map<QString, std::function<int(QDialog&)>> steps;  // by the dialog's object name
  std::vector<SeenBox> seen;
  std::map<std::string, QMessageBox::StandardButton> answers;
  QString shotOfBox;  // the box kept in a screenshot (with QUILLON_SHOT_DIR)

 private:
  TMsgBoxAnswer previousBox_;
  size_t bodiesSeen_ = 0;
};

// --- The station search of the connection manager ---

TEST_F(LinkDialogRoads, TheConnectionManagersStationButtonFindsAndPicksAStation) {
  // A multi-drop line on which only station 5 answers.
  line = peer::ControllerPeer::OpenPty();
  auto station5 = std::make_shared<peer::FakeController>();
  line->SetScript([station5](const std::string& request) {
    return request.substr(1, 2) == "05" ? station5->Respond(request) : peer::Answer{};
  });
  WriteProfiles(line->DevicePath());
  answers["是否开启对应专案档案?"] = QMessageBox::No;  // no project file: the controller is to be read

  QString stationLabel;
  QStringList found;
  std::vector<std::pair<QString, int>> managerRows;
  steps["FormSchPLCSer"] = [](QDialog& d) {
    auto& search = static_cast<TFormSchPLCSer&>(d);
    EXPECT_TRUE(search.GroupBox1->isHidden()) << "only the range is asked";
    // Stations 4-6; each probe waits 0.3 s, longer than the 0.1 s of quiet
    // after which the serial port hands over what it read.
    for (auto [edit, text] :
         {std::pair{search.EditSchPLCSNo, "4"}, std::pair{search.EditSchPLCENo, "6"},
          std::pair{search.EditSchPLCTimeOut, "3"}, std::pair{search.EditSchPLCRetry, "1"}}) {
      edit->selectAll();
      QTest::keyClicks(edit, text);
    }
    QTest::mouseClick(search.BitBtnOK, Qt::LeftButton);
    return d.result();
  };
  steps["FormSchPLCSTs"] = [&](QDialog& d) {
    auto& stations = static_cast<TFormSchPLCSTs&>(d);
    QTest::mouseClick(stations.ButtonSTsCheck, Qt::LeftButton);
    for (int i = 0; i < stations.ListView->topLevelItemCount(); ++i)
      found << stations.ListView->topLevelItem(i)->text(0) + "|" +
                   stations.ListView->topLevelItem(i)->text(1);
    if (stations.ListView->topLevelItemCount() > 0) {
      QTreeWidget* list = stations.ListView;
      QCoreApplication::processEvents();  // the list lays its new rows out
      const QPoint at = list->visualItemRect(list->topLevelItem(0)).center();
      QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
      QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
    }
    stationLabel = stations.LabelSelectSTNo->text();
    ScreenShot("station_search");
    QTest::mouseClick(stations.BitBtnOK, Qt::LeftButton);
    return d.result();
  };
  steps["FormLink"] = [&](QDialog& d) {
    auto& manager = static_cast<TFormLink&>(d);
    // On the network profile the button refuses.
    QTest::mouseClick(manager.ButtonStation, Qt::LeftButton);
    // The serial profile chosen with the keyboard, then the button by its key.
    manager.ComboBoxName->setFocus();
    QTest::keyClick(manager.ComboBoxName, Qt::Key_Down);
    EXPECT_EQ(manager.ComboBoxName->currentText(), "Com");
    ScreenShot("connection_manager");
    manager.ButtonStation->setFocus();
    QTest::keyClick(manager.ButtonStation, Qt::Key_Space);
    for (int i = 0; i < manager.ListView->topLevelItemCount(); ++i)
      managerRows.emplace_back(manager.ListView->topLevelItem(i)->text(0),
                               manager.ListView->topLevelItem(i)->text(1).toInt());
    QTest::mouseClick(manager.BitBtnCancel, Qt::LeftButton);
    return d.result();
  };
  ASSERT_NO_FATAL_FAILURE(Shortcut(Qt::Key_F12));  // "联机" without a project

  ASSERT_TRUE(WasShown("是否开启对应专案档案?")) << Texts().join("|").toStdString();
  ASSERT_GE(seen.size(), 2u);
  EXPECT_EQ(seen[1].text, "联机的硬件媒介必需为RS-232!");
  EXPECT_EQ(seen[1].caption, "PLC联机检知");
  EXPECT_EQ(found, QStringList{"  5|"}) << line->Log();
  EXPECT_EQ(stationLabel, "5");
  ASSERT_FALSE(managerRows.empty());
  EXPECT_EQ(managerRows[0], (std::pair<QString, int>{"工作站号码", 5})) << "the profile took the station";
  EXPECT_EQ(Dialogs, (QStringList{"FormLink", "FormSchPLCSTs", "FormSchPLCSer"}));
}

// A fresh setup has no "Link.ini": the first "联机" says so and goes on to
// the empty connection manager, where the first profile is added through the
// wizard; the link opens with it, and the program's end writes the profile.
TEST_F(LinkDialogRoads, TheFirstLinkOfAFreshSetupGoesOnToAddTheFirstProfile) {
  OpenBlankProject(1300);
  controller->cpu = 1300;
  ASSERT_FALSE(QFile::exists(ProgramDir() + "/Link.ini"));
  answers["目前项目与联机PLC资料不一致,是否要重新将项目重新存入PLC?"] = QMessageBox::Yes;
  int profilesShown = -1;
  steps["FormLink"] = [&](QDialog& d) {
    auto& manager = static_cast<TFormLink&>(d);
    profilesShown = manager.ComboBoxName->count();
    ScreenShot("first_link_manager");
    QTest::mouseClick(manager.BitBtnAdd, Qt::LeftButton);
    QTest::mouseClick(manager.BitBtnOK, Qt::LeftButton);
    return d.result();
  };
  steps["FormLinkWizard"] = [this](QDialog& d) {
    auto& w = static_cast<TFormLinkWizard&>(d);
    QTest::mouseClick(w.BitBtnNext, Qt::LeftButton);  // the proposed name
    QTest::mouseClick(w.RadioButtonInternet, Qt::LeftButton, {},
                      QPoint(8, w.RadioButtonInternet->height() / 2));
    QTest::mouseClick(w.BitBtnNext, Qt::LeftButton);
    QTest::mouseClick(w.Network.RadioButtonTCP, Qt::LeftButton, {},
                      QPoint(8, w.Network.RadioButtonTCP->height() / 2));
    QTest::keyClicks(w.Network.ComboBoxIP, "127.0.0.1");
    w.Network.EditPort->selectAll();
    QTest::keyClicks(w.Network.EditPort, QString::number(net->Port()));
    QTest::mouseClick(w.BitBtnNext, Qt::LeftButton);
    return d.result();
  };
  ASSERT_NO_FATAL_FAILURE(Shortcut(Qt::Key_F12));
  ASSERT_FALSE(seen.empty());
  EXPECT_EQ(seen.front().text, "Open Link.ini Error");
  EXPECT_EQ(seen.front().caption, "File Error");
  EXPECT_EQ(seen.front().icon, QMessageBox::Critical);
  EXPECT_EQ(profilesShown, 0) << "the manager starts empty";
  EXPECT_EQ(Dialogs.mid(0, 2), (QStringList{"FormLink", "FormLinkWizard"}));
  EXPECT_EQ(Form().LinkState, 5) << Texts().join("|").toStdString();
  EXPECT_TRUE(PLC->Connected());
  // The program's end: the manager goes and writes its file.
  PLC->CloseLink();
  PLC->SetConnected(false);
  delete FormLink;
  QFile ini(ProgramDir() + "/Link.ini");
  ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
  const QString text = QString::fromLocal8Bit(ini.readAll());
  EXPECT_TRUE(text.contains("TYPE=TCP")) << text.toStdString();
  EXPECT_TRUE(text.contains("PORT=" + QString::number(net->Port()))) << text.toStdString();
}

// Without a placement of its own the station window comes up over the middle
// of the main window, also after a run that made it and never showed it; a
// place the user gave it stays for the next run.
TEST_F(LinkDialogRoads, TheStationWindowOpensOverTheMainWindowUntilItHasAPlaceOfItsOwn) {
  WriteProfiles("/dev/ttyS0");  // "Com": the window works on a serial profile
  answers["是否开启对应专案档案?"] = QMessageBox::No;
  Quillon->setGeometry(60, 40, 700, 520);  // within the screen, its middle away from the screen's
  QPoint shownAt, middle, moveBy;
  QStringList help;
  steps["FormSchPLCSTs"] = [&](QDialog& d) {
    shownAt = d.pos();
    middle = d.frameGeometry().center();
    ScreenShot("station_window");
    // Its help button: there, and the window has no topic to show.
    QPushButton* button = static_cast<TFormSchPLCSTs&>(d).BitBtnHelp;
    QTest::mouseClick(button, Qt::LeftButton);
    help << button->text() << (button->isVisible() && d.isVisible() ? "open" : "closed");
    d.move(d.pos() + moveBy);
    QTest::mouseClick(static_cast<TFormSchPLCSTs&>(d).BitBtnCancel, Qt::LeftButton);
    return d.result();
  };
  bool toStations = false;
  steps["FormLink"] = [&](QDialog& d) {
    auto& manager = static_cast<TFormLink&>(d);
    if (toStations) {
      manager.ComboBoxName->setFocus();
      QTest::keyClick(manager.ComboBoxName, Qt::Key_Down);
      QTest::mouseClick(manager.ButtonStation, Qt::LeftButton);
    }
    QTest::mouseClick(manager.BitBtnCancel, Qt::LeftButton);
    return d.result();
  };
  // "联机", the manager left (by way of the station window), and the run's
  // end, where the manager and the station window go.
  const auto run = [&](bool stations) {
    toStations = stations;
    shownAt = middle = QPoint(-1, -1);
    ASSERT_NO_FATAL_FAILURE(Shortcut(Qt::Key_F12));
    delete FormLink;
    ASSERT_EQ(FormSchPLCSTs, nullptr);
  };
  ASSERT_NO_FATAL_FAILURE(run(false));
  moveBy = QPoint(30, 20);
  ASSERT_NO_FATAL_FAILURE(run(true));
  // A window manager's frame may still be on its way: a few pixels either way.
  EXPECT_LE((middle - Quillon->frameGeometry().center()).manhattanLength(), 40)
      << "shown at " << shownAt.x() << "," << shownAt.y();
  const QPoint placed = shownAt + moveBy;
  moveBy = QPoint();
  ASSERT_NO_FATAL_FAILURE(run(true));
  EXPECT_EQ(shownAt, placed) << "where the user left it";
  EXPECT_EQ(help.mid(0, 2), (QStringList{QString::fromUtf8("辅助(&H)"), "open"}));
}

// --- The port dialogs of an OEM configuration ---

class OemPortRoads : public LinkDialogRoads {
 protected:
  // The OEM configuration beside the program: number 7 with its own port
  // defaults (ports 1 and 2), and the port-default file they name.
  void ShipProgramFiles() override {
    LinkDialogRoads::ShipProgramFiles();
    Ship("quillon.ciy", "[OEMNo]\r\nTag=7\r\n");
    Ship("quillon7.ciy", "[OEMNo]\r\nTag=7\r\n[OEMPtDef]\r\nNewDef=1\r\nPort1En=1\r\nPort2En=1\r\n");
    std::ofstream(ProgramFile("Modules007.ini"))
        << "[PortsNewDef]\nPort1NewDef=1\nPort1Para=0x565B\nPort1ParaFix=1\nPort1ProtoItem=2\n"
        << "Port1ProtoItemFix=1\nPort2ProtoItem=1\nProtoMsg=OEM Link\n";
  }
  // Enciphers text into the program folder as an OEM build ships it.
  void Ship(const char* name, const std::string& text) {
    const AnsiString plain = ProgramFile("plain.tmp");
    std::ofstream(plain, std::ios::binary) << text;
    TCryptLib cipher("602958", 9271, 8294, true);
    cipher.Infile = plain;
    cipher.Outfile = ProgramFile(name);
    cipher.EncryptFile();
    std::remove(plain.c_str());
  }
};

TEST_F(OemPortRoads, ThePortDialogsTakeTheOemDefaults) {
  ASSERT_TRUE(Form().Naming.Oem.Active);
  ASSERT_NO_FATAL_FAILURE(ConnectNet(1100));

  struct PortView {
    QString baud;
    bool baudEnabled = true, parityEnabled = true;
    int protocol = -1;
    bool protocolEnabled = true;
    QString firstEntry;
  } port;
  steps["FormPortSetup"] = [&port](QDialog& d) {
    auto& f = static_cast<TFormPortSetup&>(d);
    port = {f.ComboBoxBaudRate->currentText(), f.ComboBoxBaudRate->isEnabled(),
            f.ComboBoxParity->isEnabled(),     f.ComboBoxProtoc->currentIndex(),
            f.ComboBoxProtoc->isEnabled(),     f.ComboBoxProtoc->itemText(0)};
    QTest::mouseClick(f.BitBtnCancel, Qt::LeftButton);
    return d.result();
  };
  ASSERT_NO_FATAL_FAILURE(ClickPlc(Form().ActionSetupPort1));
  EXPECT_EQ(port.baud, "57600") << "the OEM's word written on opening and read back";
  EXPECT_FALSE(port.baudEnabled);
  EXPECT_FALSE(port.parityEnabled);
  EXPECT_EQ(port.protocol, 2);
  EXPECT_FALSE(port.protocolEnabled);
  EXPECT_EQ(port.firstEntry, "OEM Link");

  std::vector<std::pair<int, bool>> boxes;
  QString firstEntry;
  steps["FormProtocol"] = [&](QDialog& d) {
    auto& f = static_cast<TFormProtocol&>(d);
    for (QComboBox* box : f.ComboBoxPort) boxes.emplace_back(box->currentIndex(), box->isEnabled());
    firstEntry = f.ComboBoxPort[3]->itemText(0);
    QTest::mouseClick(f.BitBtnCancel, Qt::LeftButton);
    return d.result();
  };
  ASSERT_NO_FATAL_FAILURE(ClickPlc(Form().ActionSetProtocol));
  ASSERT_EQ(boxes.size(), 4u);
  EXPECT_EQ(boxes[0], (std::pair<int, bool>{2, false}));
  EXPECT_EQ(boxes[1], (std::pair<int, bool>{1, true}));
  EXPECT_EQ(boxes[2].first, 0);
  EXPECT_EQ(firstEntry, "OEM Link");
}

// --- The MEMORY_PACK burn and going offline ---

TEST_F(LinkDialogRoads, ABurnSettlesTheMemoryPackButNotTheFlashSave) {
  // A controller of a CPU that keeps a Flash copy, with a MEMORY_PACK.
  OpenBlankProject(1300);
  controller->cpu = 1300;
  controller->statusByte0 = 0x08;
  WriteProfiles();
  answers["Ladder is Error!!,\n是否存贮至PLC?"] =
      QMessageBox::Yes;  // the empty program's header question, if asked
  ASSERT_NO_FATAL_FAILURE(ClickMenu(Form().MMFile, Form().ActionSaveAsToPLC, Form().MMSaveAs));
  ASSERT_EQ(Form().LinkState, 5) << Texts().join("|").toStdString();
  EXPECT_TRUE(WasShown("PLC存在MEMORY_PACK!\n 离线前执行烧录至MEMORY_PACK"))
      << "the download notes the MEMORY_PACK";
  WatchBurns(PeerKey("R4052"));
  // An edit after the download: the controller's Flash copy is behind.
  Form().SetModified(true, '2');
  ASSERT_TRUE(PLC->FlashOutOfDate);

  // The burn, from the PLC menu: the wizard's two steps, the wait box.
  steps["FormFlash"] = [](QDialog& d) {
    auto& w = static_cast<TFormFlash&>(d);
    QTest::mouseClick(w.BitBtnNext, Qt::LeftButton);
    QTest::mouseClick(w.BitBtnNext, Qt::LeftButton);  // "开始"
    return d.result();
  };
  shotOfBox = "烧录MEMORY_PACK完成!";
  seen.clear();
  ASSERT_NO_FATAL_FAILURE(ClickPlc(Form().ActionFlash));
  ASSERT_FALSE(seen.empty());
  EXPECT_EQ(seen.back().text, "烧录MEMORY_PACK完成!") << Texts().join("|").toStdString();
  EXPECT_EQ(seen.back().caption, "烧录MEMORY_PACK");
  EXPECT_EQ(seen.back().icon, QMessageBox::Information);

  // "离线" asks nothing about the burn and still saves the Flash copy.
  seen.clear();
  MarkBodies();
  ASSERT_NO_FATAL_FAILURE(Shortcut(Qt::Key_F12, Qt::ControlModifier));
  EXPECT_FALSE(WasShown("PLC存在MEMORY_PACK且编辑后尚未执行烧录!\n 是否进入MEMORY_PACK烧录?"))
      << Texts().join("|").toStdString();
  EXPECT_TRUE(AnyStartsWith(Bodies(), "33")) << "the Flash save went out";
  EXPECT_EQ(Form().LinkState, 1);
}

TEST_F(LinkDialogRoads, AFailedCompareKeepsTheBurnAskedForUntilTheLinkCloses) {
  OpenBlankProject(1300);
  controller->cpu = 1300;
  controller->statusByte0 = 0x08;
  WriteProfiles();
  answers["Ladder is Error!!,\n是否存贮至PLC?"] = QMessageBox::Yes;
  ASSERT_NO_FATAL_FAILURE(ClickMenu(Form().MMFile, Form().ActionSaveAsToPLC, Form().MMSaveAs));
  ASSERT_EQ(Form().LinkState, 5) << Texts().join("|").toStdString();
  // The controller burns but its comparison of the registers fails.
  WatchBurns(PeerKey("R4052"), 0x556C);
  steps["FormFlash"] = [](QDialog& d) {
    auto& w = static_cast<TFormFlash&>(d);
    QTest::mouseClick(w.BitBtnNext, Qt::LeftButton);
    QTest::mouseClick(w.BitBtnNext, Qt::LeftButton);
    return d.result();
  };
  shotOfBox = "烧录MEMORY_PACK资料比对错误!";
  seen.clear();
  ASSERT_NO_FATAL_FAILURE(ClickPlc(Form().ActionFlash));
  ASSERT_FALSE(seen.empty());
  EXPECT_EQ(seen.back().text, "烧录MEMORY_PACK资料比对错误!") << Texts().join("|").toStdString();
  EXPECT_EQ(seen.back().caption, "烧录MEMORY_PACK");
  EXPECT_EQ(seen.back().icon, QMessageBox::Critical);

  // "离线" asks about the burn still; No leaves the link.
  seen.clear();
  answers["PLC存在MEMORY_PACK且编辑后尚未执行烧录!\n 是否进入MEMORY_PACK烧录?"] = QMessageBox::No;
  ASSERT_NO_FATAL_FAILURE(Shortcut(Qt::Key_F12, Qt::ControlModifier));
  EXPECT_TRUE(WasShown("PLC存在MEMORY_PACK且编辑后尚未执行烧录!\n 是否进入MEMORY_PACK烧录?"))
      << Texts().join("|").toStdString();
  ASSERT_EQ(Form().LinkState, 1);

  // Online again with the project, then offline: no download since, no question.
  steps.clear();
  ASSERT_NO_FATAL_FAILURE(Shortcut(Qt::Key_F12));
  ASSERT_EQ(Form().LinkState, 5) << Texts().join("|").toStdString();
  seen.clear();
  ASSERT_NO_FATAL_FAILURE(Shortcut(Qt::Key_F12, Qt::ControlModifier));
  EXPECT_FALSE(WasShown("PLC存在MEMORY_PACK且编辑后尚未执行烧录!\n 是否进入MEMORY_PACK烧录?"))
      << Texts().join("|").toStdString();
  EXPECT_EQ(Form().LinkState, 1);
}

TEST_F(LinkDialogRoads, WhatTheFlashCopyLacksOutlivesGoingOfflineFromARunningController) {
  // A controller that keeps a Flash copy, holding the project.
  OpenBlankProject(1300);
  controller->cpu = 1300;
  WriteProfiles();
  answers["Ladder is Error!!,\n是否存贮至PLC?"] = QMessageBox::Yes;
  answers["PLC运转中但语法NOT_OK!请STOP后重新RUN\n 是否要离线?"] = QMessageBox::Yes;
  ASSERT_NO_FATAL_FAILURE(ClickMenu(Form().MMFile, Form().ActionSaveAsToPLC, Form().MMSaveAs));
  ASSERT_EQ(Form().LinkState, 5) << Texts().join("|").toStdString();
  // Switched to RUN at the controller, which the idle poll sees; then an edit
  // of the program: the Flash copy lacks the configuration and the program.
  {
    std::lock_guard<std::mutex> lock(controller->mutex);
    controller->running = true;
  }
  ASSERT_TRUE(QTest::qWaitFor([] { return PLC->IsRun(); }, 20000));
  Form().SetModified(true, '2');
  ASSERT_TRUE(PLC->FlashOutOfDate);

  // "离线" while it runs: nothing can go to its Flash now.
  MarkBodies();
  ASSERT_NO_FATAL_FAILURE(Shortcut(Qt::Key_F12, Qt::ControlModifier));
  ASSERT_EQ(Form().LinkState, 1) << Texts().join("|").toStdString();
  EXPECT_FALSE(AnyStartsWith(Bodies(), "33")) << "no Flash save while running";

  // Stopped at its switch and online again: "程序储存至Flash" still offers
  // both parts, and saves both.
  {
    std::lock_guard<std::mutex> lock(controller->mutex);
    controller->running = false;
  }
  ASSERT_NO_FATAL_FAILURE(Shortcut(Qt::Key_F12));
  ASSERT_EQ(Form().LinkState, 5) << Texts().join("|").toStdString();
  std::string offered;
  steps["FormFlashWrite"] = [&offered](QDialog& d) {
    offered = d.findChild<QRadioButton*>("RadioButtonPart")->isChecked() ? "part:" : "all:";
    for (const char* box : {"CheckBoxConfig", "CheckBoxLadder", "CheckBoxROR", "CheckBoxDoc"})
      if (d.findChild<QCheckBox*>(box)->isChecked()) offered += std::string(box + 8) + ",";
    d.accept();
    return d.result();
  };
  MarkBodies();
  ASSERT_NO_FATAL_FAILURE(ClickPlc(Form().ActionFlashWrite));
  EXPECT_EQ(offered, "part:Config,Ladder,");
  const std::vector<std::string> bodies = Bodies();
  EXPECT_TRUE(AnyStartsWith(bodies, "335A3C1")) << "configuration";
  EXPECT_TRUE(AnyStartsWith(bodies, "335A3C2")) << "program";
  EXPECT_FALSE(PLC->FlashOutOfDate);
}

// --- A PC port that will not open again ---

TEST_F(LinkDialogRoads, APortThatWillNotReopenIsReportedAndTheDialogStays) {
  // The link runs over a serial line reached through a link of the file
  // system, which goes before OK: the port can't be opened again.
  line = peer::ControllerPeer::OpenPty();
  auto lineController = std::make_shared<peer::FakeController>();
  auto lineRegisters = std::make_shared<peer::RegisterController>(lineController);
  line->SetScript([lineRegisters](const std::string& q) { return lineRegisters->Respond(q); });
  const QString alias = ProgramDir() + "/ttyPLC";
  ASSERT_TRUE(QFile::link(QString::fromStdString(line->DevicePath()), alias));
  WriteProfiles(alias.toStdString());
  OpenBlankProject(0x450);
  // The shortest wait of the link's settings: the dead link's last request gives up soon.
  PLC->TimeOut = 1;
  PLC->Retry = 1;
  Form().LinkForm().ComboBoxName->setCurrentIndex(1);
  ASSERT_TRUE(Form().OpenLink(*Form().SelectedLinkProfile()));
  PLC->SetConnected(true);
  PLC->SetCPUType(1100);
  PLC->RefreshStatus(false);
  ASSERT_EQ(PLC->PortNo, 1) << "the link runs through port 1";

  bool stayed = false, linkChecked = false;
  QString baud;
  steps["FormPortSetup"] = [&](QDialog& d) {
    auto& f = static_cast<TFormPortSetup&>(d);
    linkChecked = f.CheckBoxLink->isVisible() && f.CheckBoxLink->isChecked();
    f.ComboBoxBaudRate->setFocus();
    QTest::keyClicks(f.ComboBoxBaudRate, "19200");
    baud = f.ComboBoxBaudRate->currentText();
    QFile::remove(alias);
    QTest::mouseClick(f.BitBtnOK, Qt::LeftButton);
    stayed = f.isVisible();
    QTest::mouseClick(f.BitBtnCancel, Qt::LeftButton);
    return d.result();
  };
  ASSERT_NO_FATAL_FAILURE(ClickPlc(Form().ActionSetupPort1));
  EXPECT_TRUE(linkChecked);
  EXPECT_EQ(baud, "19200");
  // The word never read back on the new line: nothing says done, and the
  // profile keeps the line the PC could still open.
  ASSERT_EQ(seen.size(), 1u) << Texts().join("|").toStdString();
  EXPECT_EQ(seen[0].text, "通讯端口开启发生错误,请检查设定或其它程序是否有使用通讯端口!");
  EXPECT_EQ(seen[0].caption, "联机至PLC");
  EXPECT_EQ(seen[0].icon, QMessageBox::Critical);
  EXPECT_TRUE(stayed) << "the dialog stays for another choice or Cancel";
  EXPECT_FALSE(PLC->MonitorPaused) << "the monitor runs again";
  EXPECT_EQ(Form().SelectedLinkProfile()->ValueA, 9600) << "the profile keeps the line the PC is on";
  EXPECT_EQ(Form().LinkState, 1) << "no line of the PC carries the link: it ended offline";
}

}  // namespace
