#pragma once
// The connection manager's surroundings for tests: its own program folder
// for "Link.ini", a host that records what the manager asks of the main
// window, boxes answered from a queue, and a central PLC object whose link
// runs on a clock the test owns (each pump handles what has arrived, lets the
// test settle what is under way, then moves the clock on).
#include <gtest/gtest.h>

#include <QApplication>
#include <QEventLoop>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimer>
#include <deque>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "link/LinkManagerHost.h"
#include "model/QuietLinkForms.h"
#include "model/TTvPLC.h"
#include "platform/Gbk.h"
#include "support/TestClockTimer.h"
#include "tvutil/MsgBoxHook.h"

class LinkTestHost final : public LinkManagerHost,
                           public TestClockTimer,
                           public ModelWait,
                           public ModelNotices,
                           public ModelStatusBar,
                           public QuietLinkForms {
 public:
  LinkTestHost() : TestClockTimer(1000) {
    Attach(nullptr);
    plc.TimeOut = 1;
    plc.Retry = 5;
  }
  // The link's parts are this host's; transport moves the bytes (nullptr: none).
  void Attach(ModelTransport* transport) {
    ModelHost h;
    h.notices = this;
    h.statusBar = this;
    h.linkForms = this;
    h.clock = this;
    h.timers = this;
    h.wait = this;
    h.transport = transport;
    plc.SetHost(h);
  }

  // --- LinkManagerHost ---
  bool RunWizard(const AnsiString& name, const std::vector<AnsiString>& addresses,
                 LinkWizardFields& f) override {
    wizardNames.push_back(GbkToUtf8(name));
    wizardAddresses = addresses;
    if (!wizardAnswer) return false;
    f = *wizardAnswer;
    return true;
  }
  bool RunSearchWindow(const AnsiString& defaultPort, ProbeSearch& s) override {
    searchPorts.push_back(defaultPort);
    if (!searchAnswer) return false;
    s = *searchAnswer;
    plc.ProbeRetry = probeLimit;
    SetInterval(LinkTimer::Clock, searchTimeOut * 100);
    return true;
  }
  void RunAdvanceSettings() override { ++advanceShown; }
  void RunStationSearch() override { ++stationSearchShown; }
  bool OpenLink(const LinkIniInf& p) override {
    opened.push_back(p);
    return openLink ? openLink(p) : false;
  }
  std::vector<AnsiString> ModemNames() const override { return {"Modem A", "Modem B"}; }
  bool EditModemLine(int) override { return false; }
  std::vector<SerialPortEntry> SerialPorts() const override { return serialPorts; }
  void SetPanelText(int panel, const AnsiString& text) override { panels[panel] = text; }
  const LinkAutoNet* AutoNet() const override { return nullptr; }
  TTvPLC& PLC() override { return plc; }
  ModelTimers& Timers() override { return *this; }

  // --- the link's pauses and pump ---
  void Pause(uint32_t ms) override { now += ms; }
  void Pump(uint32_t maxMs) override {
    QEventLoop loop;
    QTimer::singleShot(2, &loop, &QEventLoop::quit);
    loop.exec();
    if (settle) settle();
    Advance(plc, maxMs);
  }

  // --- the link's notices and forms ---
  void ShowMessage(const AnsiString&) override {}
  void ShowDebugMessage(const AnsiString&) override {}
  int ShowBox(const AnsiString& text, int captionId, int) override {
    linkBoxes.push_back(std::to_string(captionId) + ":" + text);
    return 7;
  }

  TTvPLC plc;
  // Run by each pump before the clock moves: lets what the controller is
  // doing in real time (reading a request, sending its reply) land first.
  std::function<void()> settle;

  std::optional<LinkWizardFields> wizardAnswer;
  std::vector<std::string> wizardNames;
  std::vector<AnsiString> wizardAddresses;
  std::optional<ProbeSearch> searchAnswer;
  int probeLimit = 0;
  uint32_t searchTimeOut = 1;  // x 100 ms
  std::vector<AnsiString> searchPorts;
  int advanceShown = 0;
  int stationSearchShown = 0;
  std::function<bool(const LinkIniInf&)> openLink;
  std::vector<SerialPortEntry> serialPorts;  // the devices present
  std::vector<LinkIniInf> opened;
  std::map<int, AnsiString> panels;
  std::vector<std::string> linkBoxes;
};

// A box seen by the test: its text, caption and buttons.
struct SeenBox {
  std::string text, caption;
  QMessageBox::StandardButtons buttons;
};

class LinkManagerTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    oldDir_ = qgetenv("QUILLON_PROGRAM_DIR");
    qputenv("QUILLON_PROGRAM_DIR", dir_.path().toLocal8Bit());
    oldAnswer_ = SetMsgBoxAnswer([this](QMessageBox& box) {
      boxes.push_back({box.text().toStdString(), box.windowTitle().toStdString(), box.standardButtons()});
      if (answers.empty())
        return box.defaultButton() ? box.standardButton(box.defaultButton()) : QMessageBox::Ok;
      const QMessageBox::StandardButton a = answers.front();
      answers.pop_front();
      return a;
    });
  }
  void TearDown() override {
    SetMsgBoxAnswer(oldAnswer_);
    qputenv("QUILLON_PROGRAM_DIR", oldDir_);
  }

  std::string File(const char* name) const { return (dir_.path() + "/" + name).toStdString(); }
  void WriteLinkIni(const std::string& utf8, const char* name = "Link.ini") const {
    std::ofstream(File(name), std::ios::binary) << Utf8ToGbk(utf8);
  }
  std::string ReadLinkIni() const {
    std::ifstream in(File("Link.ini"), std::ios::binary);
    return GbkToUtf8(std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()));
  }

  LinkTestHost host;
  std::vector<SeenBox> boxes;
  std::deque<QMessageBox::StandardButton> answers;

 private:
  QTemporaryDir dir_;
  QByteArray oldDir_;
  TMsgBoxAnswer oldAnswer_;
};
