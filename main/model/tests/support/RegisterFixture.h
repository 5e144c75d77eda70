#pragma once
// The controller test with a controller that keeps registers and the
// register file (testing/peer's RegisterController), and the pumping of
// requests sent without a wait: one reply at a time.
#include <chrono>
#include <memory>
#include <string>
#include <thread>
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
  // The bodies of the requests sent since the last look, once the
  // controller has seen count of them (its own thread reads them).
  std::vector<std::string> Sent(size_t count) {
    return SentUntil([count](const std::vector<std::string>& b) { return b.size() >= count; });
  }
  template <class Done>
  std::vector<std::string> SentUntil(Done done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    while (!done(Bodies()) && std::chrono::steady_clock::now() < deadline) std::this_thread::yield();
    std::vector<std::string> bodies = Bodies();
    Forget();
    return bodies;
  }
  // Takes replies while requests are outstanding, at most limit of them.
  void RunJob(int limit) {
    for (int i = 0; i < limit && plc.AwaitingReply; ++i) Exchange();
  }

  std::shared_ptr<peer::RegisterController> registers =
      std::make_shared<peer::RegisterController>(controller);
};

}  // namespace model_test
