// The simulator answering the program reads of the protection commands and
// of a RUN-mode edit, on the real main form after a real controller was
// online: the commands read the simulated program, not a reply the
// controller left behind, and the simulation goes on.
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>
#include <vector>

#include "editor/dialogs/TFormPwd.h"
#include "support/LinkRoad.h"

namespace {

using link_road::LinkRoad;
using main_form_test::OnNextDialog;

using Bytes = std::vector<uint8_t>;

class SimulatedReadsRoad : public LinkRoad {
 protected:
  void SetUp() override {
    LinkRoad::SetUp();
    Form().SimulatorDir = QUILLON_BIN_DIR;
  }

  // 程序密码 and then 程序ID set from the Project menu, with a salt that
  // does not depend on the clock; image bytes 128-255 as they are then.
  Bytes SetPasswordAndProgramId() {
    PLC->ProjectMem->SaltTick = [] { return 0x3A5Cu; };
    QMenu* protection = Form().ActionProjectInfo->menu();
    for (QAction* item : {Form().ActionPassword, Form().ActionLadID}) {
      OnNextDialog([](QDialog& d) {
        auto& f = static_cast<TFormPwd&>(d);
        QTest::keyClicks(f.EditNewPwd, "AB12");
        QTest::keyClicks(f.EditVerify, "AB12");
        f.BitBtnOK->click();
      });
      Form().UpdateActions();
      ClickMenu(Form().MMProject, item, protection);
    }
    const uint8_t* image = PLC->ProjectMem->Image;
    return Bytes(image + 128, image + 256);
  }
  void StartSimulation() {
    ClickPlc(Form().ActionSimuLad);
    ASSERT_TRUE(PLC->Simulating());
  }
};

TEST_F(SimulatedReadsRoad, ProtectionAndRunModeEditsReadTheSimulatedProgram) {
  ASSERT_NO_FATAL_FAILURE(StartController());
  ASSERT_NO_FATAL_FAILURE(OpenFixtureProject("counter.qxl"));
  Bytes offline;
  // The project's file keeps its own OS version (0x400): the download gives
  // the open project the controller's and marks it, which is not saved.
  Then("储存至PLC and 离线", [&] {
    ClickMenu(Form().MMFile, Form().ActionSaveAsToPLC, Form().MMSaveAs);
    ASSERT_EQ(Form().LinkState, 5) << shown.join("|").toStdString();
    ClickPlc(Form().ActionOffLine);
    ASSERT_EQ(Form().LinkState, 1);
    EXPECT_TRUE(Form().Modified) << "the project took the controller's OS version";
  });
  Then("offline, 程序密码 and 程序ID change the project's protection bytes", [&] {
    offline = SetPasswordAndProgramId();
    EXPECT_TRUE(WasShown("变更程序密码完成!")) << shown.join("|").toStdString();
    EXPECT_TRUE(WasShown("变更程序ID完成!"));
  });
  Then("the project's file opened again", [&] {
    answers["资料已变更! 是否要存盘?"] = QMessageBox::No;
    ClickMenu(Form().MMFile, Form().ActionOpenFromFile, Form().MMOpen);
    ASSERT_EQ(Form().LinkState, 1);
    ASSERT_FALSE(Form().Modified);
  });
  Then("simulating, the same commands find the simulated program the project's", [&] {
    StartSimulation();
    const int state = Form().LinkState;
    shown.clear();
    const Bytes simulated = SetPasswordAndProgramId();
    EXPECT_FALSE(WasShown("目前项目与联机PLC资料不一致或PLC程序密码封锁!\n 请重新联机"))
        << shown.join("|").toStdString();
    EXPECT_TRUE(WasShown("变更程序密码完成!")) << shown.join("|").toStdString();
    EXPECT_TRUE(WasShown("变更程序ID完成!"));
    EXPECT_TRUE(PLC->Simulating());
    EXPECT_EQ(Form().LinkState, state) << "the main window stays with the simulator";
    ASSERT_EQ(simulated.size(), offline.size());
    const auto differs = std::mismatch(simulated.begin(), simulated.end(), offline.begin()).first;
    EXPECT_TRUE(differs == simulated.end())
        << "the fields read back are the ones written; image byte " << 128 + (differs - simulated.begin());
  });
  // While simulating, an edit in RUN enters RUN-mode editing by itself.
  Then("执行, a contact changed, 编辑区块存入PLC: nothing to correct", [&] {
    ClickPlc(Form().ActionRun);
    ASSERT_TRUE(PLC->IsRun());
    WriteARunModeEdit();
    EXPECT_TRUE(PLC->Simulating());
  });
}

}  // namespace
