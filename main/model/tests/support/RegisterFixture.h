#pragma once
// The controller test with a controller that keeps registers and the
// register file (testing/peer's RegisterController), and the pumping of
// requests sent without a wait: one reply at a time.
#include <memory>
#include <string>
#include <vector>

#include "peer/RegisterController.h"
#include "support/ControllerFixture.h"

namespace model_test {

class RegisterTest : public ControllerTest {
 protected:
  void SetUp() override {
    ControllerTest::SetUp();
    peer->SetScript([r = registers](const std::string& q) { return r->Respond(q); });
  }

  // Takes one reply of the controller (its step may send the next request).
  void Exchange() {
    const int32_t before = plc.RecvTotal;
    for (int i = 0; i < 8 && plc.RecvTotal == before; ++i) link.Pump(0);
  }
  // Takes replies while requests are outstanding, at most limit of them.
  void RunJob(int limit) {
    for (int i = 0; i < limit && plc.AwaitingReply; ++i) Exchange();
  }

  std::shared_ptr<peer::RegisterController> registers =
      std::make_shared<peer::RegisterController>(controller);
};

}  // namespace model_test
