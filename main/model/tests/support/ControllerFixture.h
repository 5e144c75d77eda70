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
#include "peer/FakeController.h"
#include "peer/PeerScript.h"
#include "support/LinkTestHost.h"
#include "support/RecordingHost.h"

namespace model_test {

using FakeController = peer::FakeController;

class ControllerTest : public testing::Test {
 protected:
  void SetUp() override {
    peer = peer::ControllerPeer::ListenTcp();
    peer->SetScript([c = controller](const std::string& r) { return c->Respond(r); });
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
  // A request sent without a wait: its answer is taken.
  void Answered() {
    for (int pumps = 0; plc.AwaitingReply && pumps < 16; ++pumps) link.Pump(0);
  }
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
