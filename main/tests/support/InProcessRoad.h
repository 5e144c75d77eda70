#pragma once
// The backup, restore and register commands on the user's road (ControllerRoad.h)
// against a controller in this process on 127.0.0.1: the register requests
// to a controller that keeps registers and its register file, the rest to
// one that keeps a program and its status. The link is joined as a
// finished 联机 leaves it; the controller refuses a request or leaves
// requests unanswered on cue, and the test sees every request it got.
#include <fstream>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "link/TFormLink.h"
#include "model/TTvPLC.h"
#include "peer/ControllerPeer.h"
#include "peer/PeerScript.h"
#include "peer/RegisterController.h"
#include "peer/TransferController.h"
#include "support/ControllerRoad.h"
#include "support/PeerLink.h"

namespace controller_road {

class InProcessRoad : public ControllerRoad {
 protected:
  void SetUp() override {
    ControllerRoad::SetUp();
    peer_ = peer::ControllerPeer::ListenTcp();
    peer_->SetScript([this](const std::string& request) { return Respond(request); });
  }
  void TearDown() override {
    ControllerRoad::TearDown();
    peer_.reset();
  }

  // The open project (else road.qxl, its unit on screen), and the controller
  // (CPU type cpu, holding the project's program) joined as a finished 联机 leaves the
  // link: online over TCP, the transfer idle, the clock polling, the link
  // manager's profile aimed at it.
  void GoOnline(uint16_t cpu) {
    if (Form().LinkState == 0) ASSERT_NO_FATAL_FAILURE(OpenRoadProject());
    {
      std::lock_guard<std::mutex> lock(controller->mutex);
      controller->cpu = cpu;
      controller->mirror = PLC->ProjectMem->Image;
    }
    std::ofstream(ProgramFile("Link.ini")) << "[LINK]\nL00=Net\nDefault=Net\n[Net]\nNAME=Net\nTYPE=TCP\n"
                                           << "STATION=1\nIP=127.0.0.1\nPORT=" << peer_->Port() << "\n";
    ASSERT_TRUE(Form().LinkForm().LoadProfiles());
    ASSERT_NE(Form().LinkForm().SelectedProfile(), nullptr);
    ASSERT_NO_FATAL_FAILURE(peer_link::AimTcpAt(peer_->Port()));
    ASSERT_TRUE(PLC->OpenTCPClient());
    PLC->SetConnected(true);
    PLC->SetCPUType(cpu);
    PLC->RefreshStatus(false);
    PLC->XferMode = xmIdle;
    PLC->LinkResult = 0;
    Form().SetLinkState(5);
    Form().TimerClock->start(PLC->TimeOut * 1000);
  }

  // The controller's answer to a request: refused or left unanswered when
  // the test said so, else by the controller that keeps what it asks for.
  peer::Answer Respond(const std::string& request) {
    const std::string body = peer::BodyOf(request);
    {
      std::lock_guard<std::mutex> lock(cueMutex_);
      if (silentLeft_ > 0 && body.rfind(silentPrefix_, 0) == 0) {
        --silentLeft_;
        return {};
      }
      if (!refusedPrefix_.empty() && body.rfind(refusedPrefix_, 0) == 0) {
        refusedPrefix_.clear();
        return {{peer::ReplyTo(request, refusedDigit_)}, false};
      }
      if (!wrongEchoPrefix_.empty() && body.rfind(wrongEchoPrefix_, 0) == 0) {
        wrongEchoPrefix_.clear();
        // The echo of a command the link never sends, so that no request
        // out meanwhile takes it for its own.
        const uint8_t station = uint8_t(std::stoi(request.substr(1, 2), nullptr, 16));
        return {{peer::Frame(station, "7E0")}, false, 0, wrongEchoLateMs_};
      }
    }
    int late = 0;
    {
      std::lock_guard<std::mutex> lock(cueMutex_);
      if (lateLeft_ > 0 && body.rfind(latePrefix_, 0) == 0) {
        --lateLeft_;
        late = lateMs_;
      }
    }
    static const char* const kRegisterCommands[] = {"06", "0A", "0C", "15", "17", "20",
                                                    "21", "22", "23", "30", "34"};
    for (const char* command : kRegisterCommands)
      if (body.rfind(command, 0) == 0) {
        peer::Answer answer = registers->Respond(request);
        answer.lateMs = late;
        return answer;
      }
    peer::Answer answer = controller->Respond(request);
    answer.lateMs = late;
    return answer;
  }

  // The next request whose body begins with prefix is refused with digit.
  void Refuse(const std::string& prefix, int digit = 1) {
    std::lock_guard<std::mutex> lock(cueMutex_);
    refusedPrefix_ = prefix;
    refusedDigit_ = digit;
  }
  // The next request whose body begins with prefix is answered lateMs late
  // with the echo of a command nobody sent.
  void AnswerLateWithWrongEcho(const std::string& prefix, int lateMs) {
    std::lock_guard<std::mutex> lock(cueMutex_);
    wrongEchoPrefix_ = prefix;
    wrongEchoLateMs_ = lateMs;
  }
  // The next count requests whose body begins with prefix are answered as
  // ever, each lateMs late (the answers after them wait behind them).
  void AnswerLate(const std::string& prefix, int lateMs, int count) {
    std::lock_guard<std::mutex> lock(cueMutex_);
    latePrefix_ = prefix;
    lateMs_ = lateMs;
    lateLeft_ = count;
  }
  bool WrongEchoPending() {
    std::lock_guard<std::mutex> lock(cueMutex_);
    return !wrongEchoPrefix_.empty();
  }
  // The next count requests (whatever they ask, or those whose body begins
  // with prefix) go unanswered.
  void Silence(int count, const std::string& prefix = "") {
    std::lock_guard<std::mutex> lock(cueMutex_);
    silentLeft_ = count;
    silentPrefix_ = prefix;
  }
  // Requests still to go unanswered.
  int SilenceLeft() {
    std::lock_guard<std::mutex> lock(cueMutex_);
    return silentLeft_;
  }
  // The refusal asked for has not come yet.
  bool RefusalPending() {
    std::lock_guard<std::mutex> lock(cueMutex_);
    return !refusedPrefix_.empty();
  }

  // Where the controller keeps a register: the area character of its link
  // text and the number its digits give.
  std::pair<char, unsigned> RegisterKey(const char* ref) const {
    const std::string text = LinkTextOf(ref, PLC->CPUType());
    const bool letter = text[0] >= 'A' && text[0] <= 'Z';
    return {text[0], unsigned(std::stoul(text.substr(1), nullptr, letter ? 10 : 16))};
  }
  uint16_t Register(const char* ref) {
    const auto key = RegisterKey(ref);
    return registers->Word(key.first, key.second);
  }
  void SetRegister(const char* ref, uint16_t value) {
    const auto key = RegisterKey(ref);
    registers->SetWord(key.first, key.second, value);
  }

  // Every register a word of its own, so that a word read into another's place shows.
  void EveryRegisterAWordOfItsOwn() {
    registers->initialWord = [](char area, unsigned number) {
      return uint16_t((uint8_t(area) << 8) ^ (number * 40503u + 7u));
    };
  }

  // The bodies of the requests since the last call (or Mark()).
  std::vector<std::string> Bodies() { return peer_->BodiesSince(seen_); }
  void Mark() { seen_ = peer_->RequestCount(); }

  std::shared_ptr<peer::TransferController> controller = std::make_shared<peer::TransferController>();
  std::shared_ptr<peer::RegisterController> registers =
      std::make_shared<peer::RegisterController>(std::make_shared<peer::FakeController>());
  std::unique_ptr<peer::ControllerPeer> peer_;

 private:
  std::mutex cueMutex_;
  std::string refusedPrefix_, silentPrefix_, wrongEchoPrefix_, latePrefix_;
  int refusedDigit_ = 1, wrongEchoLateMs_ = 0, lateMs_ = 0, lateLeft_ = 0;
  int silentLeft_ = 0;
  size_t seen_ = 0;
};

}  // namespace controller_road
