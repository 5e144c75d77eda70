// The ladder editor's element commands and online edits through the real
// controller link: Qt transports, the link clock and the event-loop pump, a
// TCP client to a scripted controller on 127.0.0.1.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "editor/core/tests/support/EditorPrograms.h"
#include "link/LinkTiming.h"
#include "link/LinkTransports.h"
#include "peer/ControllerPeer.h"
#include "peer/FakeController.h"
#include "support/LadderFixture.h"
#include "tvutil/MsgBox.h"

namespace {

using namespace ladder_test;
using editor_test::kX0;
using List = std::vector<std::string>;
using Box = editor_test::EditorTestHost::Box;

// Joins the ladder editor's fixture to a real TCP link. The transports, the clock and the wait
// object are members, so they outlive the link that TearDown closes.
class LinkEditor : public LadderTest {
 protected:
  void SetUp() override {
    LadderTest::SetUp();
    peer = peer::ControllerPeer::ListenTcp();
    peer->SetScript([c = controller](const std::string& r) { return c->Respond(r); });
    transports.endpoints.tcpPort = peer->Port();
    // The lambda looks up plc when bytes arrive, so it can be set here before a test has built its
    // program.
    transports.SetReceiver([this](const uint8_t* bytes, int count) { return plc->RecvData(bytes, count); });
  }
  void TearDown() override {
    // A test may end before plc is made; then there is nothing to close.
    if (plc) plc->CloseLink();
    LadderTest::TearDown();
  }

  // The program built, the editor's central object linked to the controller.
  void Online(const std::vector<editor_test::Words>& program, bool running) {
    Build(program);
    // The editor's host record is kept and only its link parts are filled in. It must be handed
    // over before OpenTCPClient, which needs the transport.
    ModelHost h = host.Model();
    h.link = plc.get();
    h.transport = &transports;
    h.clock = &clock;
    h.wait = &wait;
    plc->SetHost(h);
    controller->cpu = 0x471;
    controller->running = running;
    ASSERT_TRUE(plc->OpenTCPClient());
    plc->SetConnected(true);
    plc->SetCPUType(0x471);
    // Asks the controller for its state, so StatusValid and IsRun come from a real reply and not
    // from the flags set here.
    plc->RefreshStatus(false);
    ASSERT_TRUE(plc->StatusValid);
    ASSERT_EQ(plc->IsRun(), running);
    host.connected = true;
    host.running = running;
    // Taken after the status exchange, so that Bodies gives only the requests caused by the test's
    // own commands.
    seen_ = peer->RequestCount();
  }
  List Bodies() { return peer->BodiesSince(seen_); }
  TFormLadderEdit& Window() { return forms.empty() ? Open() : Form(); }

  std::shared_ptr<peer::FakeController> controller = std::make_shared<peer::FakeController>();
  std::unique_ptr<peer::ControllerPeer> peer;
  LinkTransports transports{nullptr, nullptr};
  SteadyLinkClock clock;
  EventLoopWait wait;

 private:
  size_t seen_ = 0;
};

TEST_F(LinkEditor, ElementCommandsReachTheController) {
  Online({{0x4005, 0xC100}}, false);  // ORG X5, OUT Y0
  // Column 10 holds the coil Y0 and column 0 the contact X5, so the two requests name Y0000 and
  // X0005 in this order.
  ASSERT_TRUE(Window().GotoNet(0, 10, 0));
  ASSERT_TRUE(Window().ForceOn());
  ASSERT_TRUE(Window().GotoNet(0, 0, 0));
  ASSERT_TRUE(Window().NodeDisable());
  EXPECT_EQ(Bodies(), (List{"103Y0000", "101X0005"}));
}

TEST_F(LinkEditor, AnOnlineEditOfARunningControllerIsCheckedAndCorrected) {
  Online({{0x4005, 0xC100}, {0x4006, 0xC101}}, true);
  controller->mirror = plc->ProjectMem->Image;
  // The controller holds the project's image except for byte 300, where the lowest bit is turned
  // over; the check after the edit has one difference to find.
  controller->differs[300] = uint8_t(plc->ProjectMem->Image[300] ^ 0x01);
  ASSERT_TRUE(Window().GotoNet(0, 1, 0));
  TTvSectionEdit& edit = *Window().CurEdit;
  ASSERT_TRUE(edit.PutElement(0, quillcore::nkContact, kX0 + 5, false));
  const List b = Bodies();
  ASSERT_GE(b.size(), 2u);
  EXPECT_EQ(b[0], std::string(edit.RunEditText)) << "the editor's request as it built it";
  EXPECT_EQ(b[0].substr(0, 8), "1D5A3C01");
  // The correction writes a word, not a byte: 012B is 299, and the bytes at 300 and 299 follow,
  // the higher address first.
  const std::string writeBack = "03012B" + peer::FakeController::Hex2(plc->ProjectMem->Image[300]) +
                                peer::FakeController::Hex2(plc->ProjectMem->Image[299]);
  int reads = 0, writes = 0;
  for (const std::string& body : b) {
    reads += body.compare(0, 2, "11") == 0;
    writes += body == writeBack;
  }
  EXPECT_GE(reads, 2) << "the changed network and the system block were read";
  EXPECT_EQ(writes, 1) << "the project's word where the controller's byte differed";
  EXPECT_EQ(host.boxes, (std::vector<Box>{{4478, 4245, MB_ICONINFORMATION}}));
}

}  // namespace
