#pragma once
// The central PLC object linked through a TCP client to a scripted controller
// on 127.0.0.1 (testing/peer), with the test's clock, a main window and the
// RUN-mode edit dialogs answering as the test sets. The controller keeps a
// RUN flag, its program memory and a status reply with access word 0xA5C3
// (requests carry "5A3C").
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "model/TTvPLC.h"
#include "peer/ControllerPeer.h"
#include "peer/PeerScript.h"
#include "support/LinkTestHost.h"
#include "support/RecordingHost.h"

namespace model_test {

// The controller's side: state the script answers from, shared with the test.
struct FakeController {
  std::mutex mutex;
  bool running = false;
  bool staysInStop = false;
  uint16_t cpu = 1100;
  uint16_t access = 0xA5C3;
  uint8_t portNo = 1, editPortNo = 1;
  uint8_t statusByte0 = 0;  // besides the RUN bit
  uint8_t sequence = 0;
  std::vector<uint8_t> memory = std::vector<uint8_t>(65536, 0xFF);
  // Requests whose command this is get error digit 1 (refused) or another digit.
  std::string refuseCommand;
  int refuseDigit = 1;
  int refusalsLeft = 0;
  // The data of a "3D" reply after its four characters.
  std::string moduleCodes;

  static std::string Hex2(unsigned v) {
    char b[3];
    std::snprintf(b, sizeof b, "%02X", v & 0xFF);
    return b;
  }
  static std::string Hex4(unsigned v) { return Hex2(v >> 8) + Hex2(v); }

  std::string StatusData() const {
    std::string d;
    d += char('0' + portNo);
    d += char('0' + editPortNo);
    d += Hex2(unsigned(running) | statusByte0) + "000000";  // status bytes
    d += "0";                                               // 16
    d += "0";                                               // 17 model kind
    d += "2";                                               // 18 I/O size code
    d += "0000";                                            // 19-22
    d += "00";                                              // 23, 24
    d += Hex4(cpu);                                         // 25-28
    d += "00000";                                           // 29-33
    d += "0000";                                            // 34-37
    d += "43";                                              // 38-39
    d += "1";                                               // 40
    d += "40";                                              // 41-42
    d += "1F001E0001FF";                                    // 43-54
    d += Hex2(sequence);                                    // 55-56
    d += "00";                                              // 57-58
    d += Hex4(access);                                      // 59-62
    return d;
  }

  peer::Answer Answer(const std::string& request) {
    std::lock_guard<std::mutex> lock(mutex);
    const std::string body = peer::BodyOf(request);
    const std::string cmd = body.substr(0, 2);
    const auto reply = [&](const std::string& data) {
      return peer::Answer{{peer::ReplyTo(request, 0, data)}, false};
    };
    if (cmd == refuseCommand && refusalsLeft > 0) {
      --refusalsLeft;
      return {{peer::ReplyTo(request, refuseDigit)}, false};
    }
    if (cmd == "02") return reply(Hex2(unsigned(running) | statusByte0) + "000000");
    if (cmd == "00") return reply(StatusData());
    if (cmd == "1A") {
      if (!staysInStop) running = body.size() > 2 && body[2] == '1';
      return reply("");
    }
    if (cmd == "36") return reply("05");
    if (cmd == "3D") return reply("0000" + moduleCodes);
    if (cmd == "11" && body.size() >= 14) {
      const unsigned count = std::stoul(body.substr(7, 2), nullptr, 16);
      const unsigned at = std::stoul(body.substr(10, 4), nullptr, 16);
      std::string data;
      for (unsigned i = 0; i < (count == 0 ? 256 : count); ++i) data += Hex2(memory[(at + i) & 0xFFFF]);
      return reply(data);
    }
    return reply("");
  }
};

class ControllerTest : public testing::Test {
 protected:
  void SetUp() override {
    peer = peer::ControllerPeer::ListenTcp();
    peer->SetScript([c = controller](const std::string& r) { return c->Answer(r); });
    ModelHost h = link.Host();
    h.mainWindow = &window;
    h.editors = &window;
    h.modules = &window.modules;
    h.runGuard = &guard;
    plc.SetHost(h);
    link.Attach(plc);
    link.ConnectTcp(peer->Port());
    plc.TimeOut = 1;
    plc.Retry = 5;
    plc.ResetProgramState(16, 0x400);
    ASSERT_TRUE(plc.OpenTCPClient());
    plc.SetConnected(true);
  }

  // Connects as a controller of that CPU type whose status was read.
  void Online(uint16_t cpu) {
    controller->cpu = cpu;
    plc.SetCPUType(cpu);
    if (cpu >= 1024) {
      plc.RefreshStatus(false);
      ASSERT_TRUE(plc.StatusValid);
    }
    Forget();
  }
  // The bodies the controller received, and forgetting them.
  std::vector<std::string> Bodies() const {
    std::vector<std::string> out;
    const std::vector<std::string> requests = peer->Requests();
    for (size_t i = seen_; i < requests.size(); ++i) out.push_back(peer::BodyOf(requests[i]));
    return out;
  }
  void Forget() { seen_ = peer->RequestCount(); }
  std::vector<std::string> Frames() const {
    const std::vector<std::string> requests = peer->Requests();
    return {requests.begin() + long(seen_), requests.end()};
  }
  uint8_t* Image() { return plc.ProjectMem->Image; }

  struct Guard final : ModelRunGuard {
    Choice choice = Cancel;
    bool warnOK = true;
    int abandon = 1;
    std::vector<std::string> calls;
    Choice AskRunEditMode() override {
      calls.push_back("mode");
      return choice;
    }
    bool WarnRunEdit() override {
      calls.push_back("warn");
      return warnOK;
    }
    void SetRunEditWarned() override { calls.push_back("warned"); }
    void SetRunEditMode(bool on) override { calls.push_back(on ? "option on" : "option off"); }
    int AbandonRunEditBlock() override {
      calls.push_back("abandon");
      return abandon;
    }
  };

  std::shared_ptr<FakeController> controller = std::make_shared<FakeController>();
  std::unique_ptr<peer::ControllerPeer> peer;
  LinkTestHost link;
  RecordingHost window;
  Guard guard;
  TTvPLC plc;

 private:
  size_t seen_ = 0;
};

}  // namespace model_test
