// The main window's commands through the real controller link: the form's
// own transports, clock and pump, a TCP client to a scripted controller on
// 127.0.0.1. The bodies are those the commands' own tests expect of them.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <memory>
#include <string>
#include <vector>

#include "editor/dialogs/TFormPwd.h"
#include "link/LinkTransports.h"
#include "monitor/StatusGridModel.h"
#include "monitor/TFormDockStatusPage.h"
#include "peer/ControllerPeer.h"
#include "peer/FakeController.h"
#include "support/CommandFixture.h"
#include "support/PeerFormFixture.h"
#include "support/PeerLink.h"
#include "tables/core/TableSource.h"

namespace {

using command_test::ModalSteps;
using command_test::Text;
using List = std::vector<std::string>;

class LinkCallers : public PeerFormTest {
 protected:
  void SetUp() override {
    FrameTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(
        OpenForm([c = controller](const std::string& r) { return c->Respond(r); }, 0x500));
    PLC->ClearDocFlags();
    PLC->ProjectMem->SaltTick = [] { return 0x3A5Cu; };
    PLC->ProjectMem->SnapshotIDBlock();
    form->LinkState = 1;
    form->Modified = false;
    Online();
  }
  void TearDown() override {
    CloseForm();
    FrameTest::TearDown();
  }

  // The link opens to the controller and reads its status (access word 0xA5C3).
  void Online() {
    controller->cpu = 0x500;
    ASSERT_NO_FATAL_FAILURE(peer_link::ConnectTcp(0x500));
    ASSERT_EQ(PLC->AccessWord(), 0xA5C3);
    form->LinkState = 2;
    form->UpdateCommandActions();
    seen_ = peer->RequestCount();
  }
  List Bodies() { return peer->BodiesSince(seen_); }

  std::shared_ptr<peer::FakeController> controller = std::make_shared<peer::FakeController>();
  ModalSteps modal;

 private:
  size_t seen_ = 0;
};

TEST_F(LinkCallers, APlcIdChangeSendsTheOldValueThenTheNewOne) {
  controller->statusByte2 = 0x01;  // the controller has a PLC ID
  PLC->RefreshStatus(false);
  Bodies();
  modal.Add([](QDialog& d) {
    auto& f = static_cast<TFormPwd&>(d);
    QTest::keyClicks(f.EditOldPwd, "old1");
    f.BitBtnOK->click();
  });
  form->ActionPLCIDExecute();
  EXPECT_EQ(modal.shown, std::vector<QString>{QString::fromUtf8("变更PLC ID密码")});
  EXPECT_EQ(Bodies(), (List{"02", "255A3C8OLD1    ", "255A3C0" + std::string(8, '\xFF')}));
  EXPECT_EQ(Boxes, QStringList{QString::fromUtf8("PLC ID除能!")});
}

TEST_F(LinkCallers, ATableWriteGoesLiveToTheRegisters) {
  TTableInf* t = form->Tables.NewTable(tfNoDialog, ttUReg, "T", "R100");
  ASSERT_NE(t, nullptr);
  StoreRecordWords(t->Data, {1, 2, 3});
  EXPECT_TRUE(form->WriteTableToPLC(true, t, false, false));
  EXPECT_EQ(Bodies(), List{"170103>0064000100020003"});
}

TEST_F(LinkCallers, StoppingForAnEditGoesToTheController) {
  controller->running = true;
  PLC->PollStatus();
  ASSERT_TRUE(PLC->IsRun());
  Bodies();
  EXPECT_TRUE(form->CommandLink->SetPLCRun(false));
  EXPECT_EQ(Bodies(), (List{"1A0", "02"}));
  EXPECT_FALSE(PLC->IsRun());
}

TEST_F(LinkCallers, AStatusPageForcesAnElementOnTheController) {
  TFormDockStatusPage& window = form->StatusPageForm();
  TTvStatusPage* page = window.AddPage("Main");
  ASSERT_NE(page, nullptr);
  ASSERT_NE(page->AddItem("X0", 0, 1), nullptr);
  window.ActionRefreshExecute();
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  window.StringGrid->setFocus();
  window.StringGrid->setCurrentIndex(window.GridModel->index(1, 1));
  QTest::keyClicks(window.StringGrid, "tf");
  EXPECT_EQ(Bodies(), (List{"103X0000", "104X0000"}));
  window.hide();
}

}  // namespace
