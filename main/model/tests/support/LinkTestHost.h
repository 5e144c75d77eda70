#pragma once
// A host for the link side of the central PLC object: transports that hand
// every written byte to the in-memory controller (testing/peer) and queue its
// answers for the test to deliver, a clock the test owns (pauses advance it),
// and recorded panels, boxes, timers and trace lines.
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "model/ModelHost.h"
#include "peer/PeerScript.h"

class TTvPLC;

namespace model_test {

class LinkTestHost final : public ModelTransport,
                           public ModelClock,
                           public ModelTimers,
                           public ModelWait,
                           public ModelLinkForms,
                           public ModelNotices,
                           public ModelStatusBar {
 public:
  ModelHost Host();
  // From now on the link's bytes go to a controller on 127.0.0.1 at port
  // (testing/peer's TCP server), and a waiting pump takes its answers there.
  void ConnectTcp(uint16_t port);
  ~LinkTestHost() override;
  // The object whose receive entry and clock tick the pump drives.
  void Attach(TTvPLC& plc) { plc_ = &plc; }
  // The link's host from now on, with one tick to wait per retry, five
  // retries and the main form's clock running at period.
  void TakeLink(TTvPLC& plc, uint32_t period);
  // The controller answers its second request with another command's echo,
  // the others normally.
  void EchoWrongToTheSecondRequest();

  // --- what the test sets ---
  peer::PipePeer controller;
  uint32_t now = 1000;
  std::vector<std::string> modemLines;  // line devices
  bool modemOpens = true;
  bool serialStarts = true;
  bool clientConnected = true;
  int boxAnswer = 6;  // IDYES, when boxAnswers is empty
  std::deque<int> boxAnswers;
  // Every text written to a status panel, in order: "<panel>:<text>".
  std::vector<std::string> panelWrites;
  // Runs once at the next pump (from inside a wait).
  std::function<void()> onPump;
  // Runs once at the next pause (from inside a transport's restart).
  std::function<void()> onPause;

  // --- what the link did ---
  // "open 1", "close 4", "rebind 3", "modem <name>", "pause <ms> at <now>", in order.
  std::vector<std::string> events;
  std::vector<std::string> written;  // every write, by medium and bytes: "<medium>:<bytes>"
  std::vector<uint32_t> writeTimes;  // the clock at each write
  std::deque<std::string> inbox;     // the controller's chunks not yet delivered
  std::map<int, AnsiString> panels;
  std::vector<std::string> boxes;  // "<caption>:<text>"
  std::vector<uint32_t> boxTimes;  // the clock at each box
  std::vector<uint32_t> ticks;     // the clock at each clock tick
  int runPopups = 0;
  bool specificModels = false;
  uint16_t lowOS = 0, highOS = 0;
  std::vector<AnsiString> messages;  // plain messages
  std::vector<AnsiString> traceLines;
  std::map<int, bool> timerEnabled;
  std::map<int, uint32_t> timerInterval;
  int clockRestarts = 0;
  std::vector<std::string> gauge;  // each gauge position shown, or "hidden"
  std::vector<AnsiString> progressLabels;
  // The system-backup window's enabled area labels, and its hints in order.
  std::set<SysBackArea> sysBackAreas = {SysBackArea::Ladder,           SysBackArea::Bits,
                                        SysBackArea::SpecialBits,      SysBackArea::Registers,
                                        SysBackArea::SpecialRegisters, SysBackArea::TimerCounter,
                                        SysBackArea::FileRegisters};
  std::vector<AnsiString> sysBackHints;
  // The comparisons' progress window: "show <caption>", positions, "close";
  // the user cancels once this many positions were shown (-1 never).
  std::vector<std::string> compareProgress;
  int cancelAfter = -1;
  // The last summary's counts and report lines, and the register lines shown.
  std::vector<AnsiString> summaryCounts, reportLines, registerDiffs;
  int summaries = 0;
  int roundsDone = 0;

  // Hands queued chunks to RecvData one by one (answers to resends join the
  // queue); the results in order. Stops after limit chunks.
  std::vector<int> Deliver(TTvPLC& plc, size_t limit = 64);
  // Pumps (delivering answers, firing clock ticks) until the clock reaches until.
  void RunUntil(uint32_t until);
  // Writes of one medium, bytes only.
  std::vector<std::string> Written(TLinkMedium medium) const;

  // ModelTransport
  bool Open(TLinkMedium medium) override;
  void Close(TLinkMedium medium) override;
  bool Write(TLinkMedium medium, const uint8_t* bytes, size_t count) override;
  bool Active(TLinkMedium medium) const override;
  void Rebind(TLinkMedium medium) override;
  bool HasModemLine(const AnsiString& name) const override;
  bool OpenModemLine(const AnsiString& name) override;
  // ModelClock
  uint32_t Now() const override { return now; }
  // ModelTimers
  void SetEnabled(LinkTimer timer, bool enabled) override;
  bool Enabled(LinkTimer timer) const override;
  void SetInterval(LinkTimer timer, uint32_t ms) override { timerInterval[int(timer)] = ms; }
  uint32_t Interval(LinkTimer timer) const override;
  void Pause(uint32_t ms) override;
  // ModelWait
  // One chunk of the controller's when one waits; else the clock moves on by
  // maxMs or to the clock timer's next tick, which fires.
  void Pump(uint32_t maxMs) override;
  // ModelLinkForms
  void ActionOffLine() override { events.push_back("offline"); }
  void SetLinkState(uint8_t state) override { events.push_back("linkstate " + std::to_string(state)); }
  void UpdateStatusImages() override {}
  void Beep() override { events.push_back("beep"); }
  bool TraceLinkTicked() const override { return false; }
  void AddTraceLine(const AnsiString& line) override { traceLines.push_back(line); }
  bool DebugMode() const override { return false; }
  bool BlockOperationRunning() const override { return false; }
  void SetRunPopup(bool) override { ++runPopups; }
  bool SpecificModelRange(uint16_t& low, uint16_t& high) const override {
    low = lowOS;
    high = highOS;
    return specificModels;
  }
  bool IsUnknownOemModule(const AnsiString&) const override { return false; }
  void SetGauge(bool visible, int position) override {
    gauge.push_back(visible ? std::to_string(position) : std::string("hidden"));
  }
  void ShowProgressLabel(const AnsiString& text) override { progressLabels.push_back(text); }
  bool SysBackAreaEnabled(SysBackArea area) const override { return sysBackAreas.count(area) != 0; }
  void ShowSysBackHint(SysBackArea, const AnsiString& text) override {
    if (sysBackHints.empty() || sysBackHints.back() != text) sysBackHints.push_back(text);
  }
  void MonitorRoundDone() override { ++roundsDone; }
  void ShowCompareProgress(int captionId) override {
    compareProgress.push_back("show " + std::to_string(captionId));
  }
  void SetCompareProgress(int position) override {
    compareProgress.push_back(std::to_string(position));
    if (cancelAfter > 0) --cancelAfter;
  }
  bool CompareCancelled() const override { return cancelAfter == 0; }
  void CloseCompareProgress() override { compareProgress.push_back("close"); }
  void ShowCompareSummary(const std::vector<AnsiString>& counts,
                          const std::vector<AnsiString>& lines) override {
    ++summaries;
    summaryCounts = counts;
    reportLines = lines;
  }
  void ShowRegisterDiffs(const std::vector<AnsiString>& lines) override { registerDiffs = lines; }
  // ModelNotices
  void ShowMessage(const AnsiString& text) override { messages.push_back(text); }
  void ShowDebugMessage(const AnsiString&) override {}
  int ShowBox(const AnsiString& text, int captionId, int flags) override;
  // ModelStatusBar
  void SetPanelText(int panel, const AnsiString& text) override {
    panels[panel] = text;
    panelWrites.push_back(std::to_string(panel) + ":" + text);
  }

 private:
  // An answer of the TCP controller, when one comes within a while.
  bool PumpTcp();
  bool clientActive_ = false;
  int tcpFd_ = -1;
  TTvPLC* plc_ = nullptr;
  uint32_t nextTick_ = 0;
};

}  // namespace model_test
