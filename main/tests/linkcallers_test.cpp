// The main window's commands through the real controller link: the form's
// own transports, clock and pump, a TCP client to a scripted controller on
// 127.0.0.1. The bodies are those the commands' own tests expect of them.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QMenu>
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
#include "peer/RegisterController.h"
#include "support/CommandFixture.h"
#include "support/MenuPick.h"
#include "support/PeerFormFixture.h"
#include "support/PeerLink.h"
#include "support/ProgramWritePeer.h"
#include "tables/TFormTableConfig.h"
#include "tables/core/TableSource.h"

namespace {

using command_test::ModalSteps;
using command_test::Text;
using List = std::vector<std::string>;

class LinkCallers : public PeerFormTest {
 protected:
  void SetUp() override {
    FrameTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(OpenForm([w = writes](const std::string& r) { return w->Respond(r); }, 0x500));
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
  std::shared_ptr<peer::RegisterController> registers =
      std::make_shared<peer::RegisterController>(controller);
  std::shared_ptr<program_peer::ProgramWrites> writes =
      std::make_shared<program_peer::ProgramWrites>(controller, registers);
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

// A table among the read-only registers is the controller's read-only
// program area (from which its registers are loaded) as well as the live
// registers; another table is the live registers only.
TEST_F(LinkCallers, TablesUpdatedFromTheirSettingsReachTheReadOnlyAreaAndTheRegisters) {
  TPLCMem& m = *PLC->ProjectMem;
  m.SetRORSize(100);
  m.UpdateChecksums(false);
  form->Tables.RORSize = 100;
  StoreRecordWords(form->Tables.NewTable(tfNoDialog, ttUReg, "Speeds", "R5002")->Data,
                   {0x1111, 0x2222, 0x3333});
  StoreRecordWords(form->Tables.NewTable(tfNoDialog, ttUReg, "Live", "R100")->Data, {0x4444});
  form->UpdateCommandActions();
  modal.Add([](QDialog& d) {
    auto& settings = dynamic_cast<TFormTableConfig&>(d);
    ASSERT_TRUE(settings.BitBtnUpdatePLC->isEnabled());
    QTest::mouseClick(settings.BitBtnUpdatePLC, Qt::LeftButton);
    d.accept();
  });
  ASSERT_NO_FATAL_FAILURE(menu_pick::Pick(form->findChild<QMenu*>("MMTables"), form->ActionTableAdj));
  ASSERT_EQ(modal.shown.size(), 1u);
  const unsigned head = m.GetRORHead();
  EXPECT_EQ(writes->Word(head + 4), 0x1111);
  EXPECT_EQ(writes->Word(head + 6), 0x2222);
  EXPECT_EQ(writes->Word(head + 8), 0x3333);
  EXPECT_EQ(writes->Word(head + 2), 0xFFFF) << "nothing but the table";
  EXPECT_EQ(registers->Word('>', 5002), 0x1111);
  EXPECT_EQ(registers->Word('>', 5004), 0x3333);
  EXPECT_EQ(registers->Word('>', 100), 0x4444);
}

// The controller refuses the read-only area of both tables there with error
// digit 1, which the link drops without a word: the settings window says
// once that the controller did not take the values, and the other writes
// still go.
TEST_F(LinkCallers, RefusedTableWritesAreToldOnce) {
  TPLCMem& m = *PLC->ProjectMem;
  m.SetRORSize(100);
  m.UpdateChecksums(false);
  form->Tables.RORSize = 100;
  StoreRecordWords(form->Tables.NewTable(tfNoDialog, ttUReg, "Speeds", "R5002")->Data, {0x1111, 0x2222});
  StoreRecordWords(form->Tables.NewTable(tfNoDialog, ttUReg, "Limits", "R5010")->Data, {0x5555});
  StoreRecordWords(form->Tables.NewTable(tfNoDialog, ttUReg, "Live", "R100")->Data, {0x4444});
  {
    std::lock_guard<std::mutex> lock(controller->mutex);
    controller->refuseCommand = "0F";
    controller->refuseDigit = 1;
    controller->refusalsLeft = 2;
  }
  form->UpdateCommandActions();
  modal.Add([](QDialog& d) {
    QTest::mouseClick(dynamic_cast<TFormTableConfig&>(d).BitBtnUpdatePLC, Qt::LeftButton);
    d.accept();
  });
  ASSERT_NO_FATAL_FAILURE(menu_pick::Pick(form->findChild<QMenu*>("MMTables"), form->ActionTableAdj));
  EXPECT_EQ(Boxes, QStringList{QString::fromUtf8("PLC未接受写入的数值!")});
  EXPECT_EQ(controller->refusalsLeft, 0) << "both refused";
  EXPECT_EQ(registers->Word('>', 100), 0x4444);
  EXPECT_EQ(registers->Word('>', 5010), 0x5555) << "the live register still written";
}

TEST_F(LinkCallers, StoppingForAnEditGoesToTheController) {
  controller->running = true;
  ASSERT_TRUE(PLC->PollStatus());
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
  window.StringGrid->setCurrentIndex(window.GridModel->PageIndex(1, 1));
  QTest::keyClicks(window.StringGrid, "tf");
  EXPECT_EQ(Bodies(), (List{"103X0000", "104X0000"}));
  window.hide();
}

}  // namespace
