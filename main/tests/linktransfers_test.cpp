// Whole-program transfers through the main window's own link (its transports,
// clock and pump) to a controller on 127.0.0.1: the program password typed
// into the real password dialog, and a download the program side asks for.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "editor/dialogs/TFormPassword.h"
#include "link/LinkTransports.h"
#include "peer/ControllerPeer.h"
#include "peer/TransferController.h"
#include "support/CommandFixture.h"
#include "support/PeerFormFixture.h"
#include "support/PeerLink.h"
#include "tvwin/BtnPanel.h"

namespace {

using command_test::ModalSteps;
using command_test::Text;
using List = std::vector<std::string>;

class LinkTransfers : public PeerFormTest {
 protected:
  void SetUp() override {
    FrameTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(
        OpenForm([c = controller](const std::string& r) { return c->Respond(r); }, 0x400));
    // The controller holds the program of a fresh project.
    std::copy(PLC->ProjectMem->Image, PLC->ProjectMem->Image + 0x10000, controller->memory.begin());
    form->LinkState = 1;
    controller->cpu = 1152;
    controller->statusVersion = 0x45;
    ASSERT_NO_FATAL_FAILURE(peer_link::ConnectTcp(1152));
    seen_ = peer->RequestCount();
  }
  void TearDown() override {
    CloseForm();
    FrameTest::TearDown();
  }
  // The form's event loop takes the replies until none is awaited.
  void Run() {
    for (int i = 0; PLC->AwaitingReply && i < 2000; ++i) QTest::qWait(1);
  }
  List Bodies() { return peer->BodiesSince(seen_); }

  std::shared_ptr<peer::TransferController> controller = std::make_shared<peer::TransferController>();
  ModalSteps modal;

 private:
  size_t seen_ = 0;
};

TEST_F(LinkTransfers, ProgramPasswordIsTypedIntoThePasswordDialog) {
  controller->statusByte2 = 0x04;  // a program password is set
  PLC->RefreshStatus(false);
  Bodies();
  QString edit2Shown;
  modal.Add([&](QDialog& d) {
    auto& f = static_cast<TFormPassword&>(d);
    edit2Shown = f.Edit2->isVisible() ? "shown" : "hidden";
    QTest::keyClicks(f.Edit1, "ab12cdefXYZ");  // no more than 8 characters go in
    EXPECT_EQ(f.Edit1->text(), "AB12CDEF");
    f.Edit1->clear();
    QTest::keyClicks(f.Edit1, "ab12");
    f.TvBtnPanel->OkButton()->click();
  });
  ASSERT_TRUE(PLC->StartReadFromPLC(1));
  Run();
  ASSERT_EQ(modal.shown.size(), 1u);
  EXPECT_EQ(modal.shown[0], QString::fromUtf8("输入程序密码"));
  EXPECT_EQ(edit2Shown, "hidden");
  const List bodies = Bodies();
  ASSERT_GE(bodies.size(), 7u);
  EXPECT_EQ((List(bodies.begin() + 3, bodies.begin() + 6)), (List{"00", "255A3C:AB12    ", "00"}));
  EXPECT_EQ(bodies[6].substr(0, 14), "115A3C10000000");
  EXPECT_EQ(PLC->LinkResult, 0);
  EXPECT_EQ(PLC->XferMode, xmIdle);

  // Cancel ends the read with -1.
  modal.Add([](QDialog& d) { static_cast<TFormPassword&>(d).TvBtnPanel->CancelButton()->click(); });
  ASSERT_TRUE(PLC->StartReadFromPLC(1));
  Run();
  EXPECT_EQ(PLC->LinkResult, -1);
}

TEST_F(LinkTransfers, ProgramSideDownloadRunsTheWholeChain) {
  ASSERT_TRUE(PLC->WriteProgramToPLC());
  const List bodies = Bodies();
  ASSERT_GE(bodies.size(), 10u);
  EXPECT_EQ((List(bodies.begin(), bodies.begin() + 4)), (List{"02", "2A", "00", "12"}));
  EXPECT_EQ(bodies[9].substr(0, 14), "135A3C1000A700");
  EXPECT_EQ(PLC->XferMode, xmIdle);
  EXPECT_EQ(0, std::memcmp(controller->memory.data(), PLC->ProjectMem->Image, 512));
}

}  // namespace
