#pragma once
// The controller fixture with a controller that takes and gives whole
// programs (peer::TransferController), a password dialog and a progress
// record of the transfer steps, and a way to run a transfer chain to its end.
#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "model/TTvPLC.h"
#include "peer/TransferController.h"
#include "support/AnsweredTransferForms.h"
#include "support/ControllerFixture.h"

namespace model_test {

class TransferTest : public ControllerTest {
 protected:
  void SetUp() override {
    ControllerTest::SetUp();
    peer->SetScript([c = transfer](const std::string& r) { return c->Respond(r); });
    ModelHost h = plc.Host();
    h.transferForms = &forms;
    plc.SetHost(h);
    for (uint8_t job : {1, 2, 3, 4, 5, 6, 7, 8, 9, 32}) {
      auto step = plc.JobSteps[job];
      plc.JobSteps[job] = [this, step] {
        const int r = step();
        progress.push_back(plc.StepCount);
        return r;
      };
    }
  }

  // Replies are taken until no request is outstanding.
  void Run() {
    for (int pumps = 0; plc.AwaitingReply && pumps < 4000; ++pumps) link.Pump(0);
  }
  // The bodies received, with each block write or read cut after its address.
  std::vector<std::string> Heads() const {
    std::vector<std::string> out;
    for (const std::string& b : Bodies()) out.push_back(b.size() > 14 ? b.substr(0, 14) : b);
    return out;
  }

  std::shared_ptr<peer::TransferController> transfer = std::make_shared<peer::TransferController>();
  AnsweredTransferForms forms;
  std::vector<int> progress;
};

}  // namespace model_test
