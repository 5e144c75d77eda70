// The project tree's I/O numbering on the real main form against a scripted
// controller over TCP that holds expansion modules: a project read from it
// takes its modules; its list is shown with the marks of the comparison (a
// module that needs a newer OS, project modules that differ); and the I/O
// configuration asks which list it follows only when analog modules differ.
#include <gtest/gtest.h>

#include <QFile>
#include <QListWidget>
#include <QTreeWidget>

#include "frame/TFormDockProjView.h"
#include "frame/TFormSectionSeq.h"
#include "hardware/TFormIOSel.h"
#include "model/ModuleEntry.h"
#include "support/PeerRoad.h"
#include "support/TreePopup.h"

namespace {

using peer_road::PeerRoad;

constexpr int kProjectList = 22, kPlcList = 23;
constexpr int kListImage = 77, kDiffersImage = 79, kNewerOSImage = 80, kModuleImage = 76, kMainUnitImage = 75;

// Module codes the controller reports ("3D"): Vks-6AD (analog), Vks-8EX and
// a digital module of our own that needs OS 0x490.
constexpr const char* kControllerModules = "100114";

class PlcIoBranch : public PeerRoad {
 protected:
  // The shipped module database with a module that needs a newer OS than the controller's (0x480).
  void ShipProgramFiles() override {
    ShipModules();
    QFile f(ProgramDir() + "/Modules.ini");
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    QByteArray text = f.readAll();
    ASSERT_TRUE(text.contains("I0009=IOB_Jq\n"));
    text.replace("I0009=IOB_Jq\n", "I0009=IOB_Jq\nI0010=IO_New\n");
    text +=
        "\n[IO_New]\nType=I/O\nI0000=Vks-8EXN\n[Vks-8EXN]\nMinOSVer=1168\nMaxOSVer=79\nDI=8\nAuxChMap=20\n";
    f.resize(0);
    f.write(text);
  }

  // The captions of a list's module nodes and their pictures.
  static QStringList Captions(int list) {
    QStringList out;
    const QTreeWidgetItem* node = FormDockProjView->FindFixedNode(list);
    for (int i = 0; node != nullptr && i < node->childCount(); ++i) out << node->child(i)->text(0);
    return out;
  }
  static std::vector<int> Images(int list) {
    std::vector<int> out;
    const QTreeWidgetItem* node = FormDockProjView->FindFixedNode(list);
    for (int i = 0; node != nullptr && i < node->childCount(); ++i)
      out.push_back(TFormDockProjView::ImageOf(node->child(i)));
    return out;
  }
  static int ListImage(int list) { return TFormDockProjView::ImageOf(FormDockProjView->FindFixedNode(list)); }
  QStringList ProjectModules() const {
    QStringList out;
    for (const TModuleEntry& e : *Form().IOModules) out << QString::fromStdString(ModuleEntryText(e));
    return out;
  }

  // 移除模块 from the Project menu, the module chosen by its name.
  void RemoveModule(const QString& name) {
    answerDialog = [name](QDialog& d) {
      auto* list = dynamic_cast<TFormSectionSeq*>(&d);
      if (list == nullptr) return -1;
      const QList<QListWidgetItem*> rows = list->ListBoxItem->findItems(name, Qt::MatchExactly);
      EXPECT_EQ(rows.size(), 1) << name.toStdString();
      if (!rows.isEmpty()) list->ListBoxItem->setCurrentItem(rows[0]);
      list->BitBtnOk->click();
      return int(d.result());
    };
    Form().UpdateActions();
    ClickMenu(Form().MMProject, Form().ActionDelModul);
    answerDialog = nullptr;
  }
  // Opened from the controller (从PLC开启, no project file), then Vks-8EX taken out of
  // the project's list so that it differs from the controller's.
  void OpenFromThePlcWithoutOneModule() {
    ASSERT_NO_FATAL_FAILURE(StartPeer(0x480));
    controller->moduleCodes = kControllerModules;
    answers["是否开启对应专案档案?"] = QMessageBox::No;
    ClickMenu(Form().MMFile, Form().ActionOpenFromPLC, Form().MMOpen);
    ASSERT_EQ(Form().LinkState, 5) << shown.join("|").toStdString();
    ASSERT_NO_FATAL_FAILURE(RemoveModule("Vks-8EX"));
  }
  // I/O组态 from the Project menu: whether the list question came, and
  // whether the configuration dialog opened (it is closed with Cancel).
  void ConfigureIO(bool& asked, bool& opened) {
    asked = opened = false;
    answerDialog = [&asked](QDialog& d) {
      if (dynamic_cast<TFormIOSel*>(&d) == nullptr) return -1;
      asked = true;
      d.reject();
      return int(QDialog::Rejected);
    };
    Form().IOConfigDialog = [&opened](uint8_t, uint8_t*, uint8_t*, uint16_t*, const IoModuleList*,
                                      const IoModuleNames*, const AnsiString&) {
      opened = true;
      return false;
    };
    Form().UpdateActions();
    ClickMenu(Form().MMProject, Form().ActionIOConfig);
    answerDialog = nullptr;
  }
};

TEST_F(PlcIoBranch, TheControllersModulesListedMarkedAndComparedWithTheProjects) {
  ASSERT_NO_FATAL_FAILURE(StartPeer(0x480));
  controller->moduleCodes = kControllerModules;
  Then("联机至PLC: the project takes the controller's modules", [&] {
    answers["是否开启对应专案档案?"] = QMessageBox::No;
    ClickMenu(Form().MMFile, Form().ActionOpenFromPLC, Form().MMOpen);
    ASSERT_EQ(Form().LinkState, 5) << shown.join("|").toStdString();
    EXPECT_EQ(ProjectModules(), (QStringList{"Vks-6AD", "Vks-8EX", "Vks-8EXN"}));
  });
  Then("the PLC I/O branch lists the controller's model and modules, the newer one marked", [&] {
    const QStringList plc = Captions(kPlcList);
    ASSERT_EQ(plc.size(), 4) << plc.join("|").toStdString();
    EXPECT_TRUE(plc[0].startsWith("0.Vks-")) << plc[0].toStdString();
    EXPECT_EQ(plc[1], "1.Vks-6AD :");
    EXPECT_EQ(plc[2], "2.Vks-8EX :");
    EXPECT_EQ(plc[3], "3.Vks-8EXN : (v4.90) ");
    EXPECT_EQ(Images(kPlcList),
              (std::vector<int>{kMainUnitImage, kModuleImage, kModuleImage, kNewerOSImage}));
    EXPECT_EQ(ListImage(kPlcList), kNewerOSImage);
    // Each module node holds its element ranges.
    const QTreeWidgetItem* exp = FormDockProjView->FindFixedNode(kPlcList)->child(2);
    ASSERT_EQ(exp->childCount(), 1);
    EXPECT_TRUE(exp->child(0)->text(0).startsWith("DI:X")) << exp->child(0)->text(0).toStdString();
  });
  Then("the project's branch lists the same and carries no difference", [&] {
    const QStringList project = Captions(kProjectList);
    ASSERT_EQ(project.size(), 4) << project.join("|").toStdString();
    EXPECT_EQ(project.mid(1), (QStringList{"1.Vks-6AD :", "2.Vks-8EX :", "3.Vks-8EXN :"}));
    EXPECT_EQ(ListImage(kProjectList), kListImage);
    FormDockProjView->FindFixedNode(6)->setExpanded(true);
    for (int list : {kProjectList, kPlcList}) FormDockProjView->FindFixedNode(list)->setExpanded(true);
    ScreenShot("plcio_branch");
  });
  Then("a digital module only the controller has: I/O组态 opens without the question", [&] {
    ASSERT_NO_FATAL_FAILURE(RemoveModule("Vks-8EXN"));
    ASSERT_EQ(ProjectModules(), (QStringList{"Vks-6AD", "Vks-8EX"}));
    EXPECT_EQ(ListImage(kProjectList), kDiffersImage);
    bool asked = false, opened = false;
    ConfigureIO(asked, opened);
    EXPECT_FALSE(asked);
    EXPECT_TRUE(opened);
  });
  Then("an analog module that differs: I/O组态 asks which list first", [&] {
    ASSERT_NO_FATAL_FAILURE(RemoveModule("Vks-6AD"));
    ASSERT_EQ(ProjectModules(), QStringList{"Vks-8EX"});
    EXPECT_EQ(Images(kProjectList), (std::vector<int>{kMainUnitImage, kDiffersImage}));
    FormDockProjView->FindFixedNode(kProjectList)->setExpanded(true);
    ScreenShot("plcio_differs");
    bool asked = false, opened = false;
    ConfigureIO(asked, opened);
    EXPECT_TRUE(asked);
    EXPECT_FALSE(opened) << "the question was cancelled";
  });
}

// 从PLC加载 on the project's I/O list: the controller's modules replace the project's; a
// controller that refuses, or says nothing, leaves the project's list as it was.
TEST_F(PlcIoBranch, LoadFromThePlcTakesTheControllersModules) {
  ASSERT_NO_FATAL_FAILURE(OpenFromThePlcWithoutOneModule());
  ASSERT_EQ(ProjectModules(), (QStringList{"Vks-6AD", "Vks-8EXN"}));
  Then("the controller refuses: the project's list stays", [&] {
    controller->refuseCommand = "3D";
    controller->refusalsLeft = 1000;
    Mark();
    ASSERT_NO_FATAL_FAILURE(tree_popup::Click(kProjectList, "ActionSamePLCModul"));
    const std::vector<std::string> sent = Commands();
    ASSERT_FALSE(sent.empty()) << shown.join("|").toStdString();
    EXPECT_EQ(sent.front(), "3D");
    EXPECT_EQ(ProjectModules(), (QStringList{"Vks-6AD", "Vks-8EXN"}));
    controller->refusalsLeft = 0;
  });
  Then("the controller answers: its modules become the project's, the tree shows them", [&] {
    Mark();
    ASSERT_NO_FATAL_FAILURE(tree_popup::Click(kProjectList, "ActionSamePLCModul"));
    EXPECT_EQ(Commands(), std::vector<std::string>{"3D"});
    EXPECT_EQ(ProjectModules(), (QStringList{"Vks-6AD", "Vks-8EX", "Vks-8EXN"}));
    EXPECT_EQ(Captions(kProjectList).mid(1), (QStringList{"1.Vks-6AD :", "2.Vks-8EX :", "3.Vks-8EXN :"}));
    EXPECT_EQ(ListImage(kProjectList), kListImage);
  });
  Then("the controller says nothing: the project's list stays", [&] {
    ASSERT_NO_FATAL_FAILURE(RemoveModule("Vks-6AD"));
    Silence("3D", 1000);
    answers["联机发生错误*,是否继续尝试联机?"] = QMessageBox::No;
    shown.clear();
    ASSERT_NO_FATAL_FAILURE(tree_popup::Click(kProjectList, "ActionSamePLCModul"));
    EXPECT_TRUE(shown.contains(QString::fromUtf8("联机发生错误*,是否继续尝试联机?")))
        << shown.join("|").toStdString();
    EXPECT_EQ(ProjectModules(), (QStringList{"Vks-8EX", "Vks-8EXN"})) << shown.join("|").toStdString();
  });
}

TEST_F(PlcIoBranch, AProjectWithAListOfItsOwnKeepsItOnline) {
  ASSERT_NO_FATAL_FAILURE(OpenFromThePlcWithoutOneModule());
  // 离线 and 联机 again: the project's own list stays; the controller's is read anew.
  ClickPlc(Form().ActionOffLine);
  ASSERT_EQ(Form().LinkState, 1);
  EXPECT_TRUE(Captions(kPlcList).isEmpty()) << "offline: no controller list";
  Mark();
  ClickPlc(Form().ActionOnLine);
  ASSERT_EQ(Form().LinkState, 5) << shown.join("|").toStdString();
  const std::vector<std::string> commands = Commands();
  EXPECT_NE(std::find(commands.begin(), commands.end(), "3D"), commands.end());
  EXPECT_EQ(ProjectModules(), (QStringList{"Vks-6AD", "Vks-8EXN"}));
  EXPECT_EQ(Captions(kPlcList).size(), 4);
  EXPECT_EQ(ListImage(kProjectList), kDiffersImage);
}

// 联机 with a controller that says nothing to the module read, the link
// given up at the question: the I/O branch is listed as offline, with no
// module marked differing from a controller that is gone.
TEST_F(PlcIoBranch, AModuleReadThatEndsTheLinkListsTheBranchOffline) {
  ASSERT_NO_FATAL_FAILURE(OpenFromThePlcWithoutOneModule());
  ASSERT_EQ(ListImage(kProjectList), kDiffersImage) << "online, the lists differ";
  ClickPlc(Form().ActionOffLine);
  ASSERT_EQ(Form().LinkState, 1);
  Silence("3D", 1000);
  answers["联机发生错误*,是否继续尝试联机?"] = QMessageBox::No;
  shown.clear();
  ClickPlc(Form().ActionOnLine);
  EXPECT_TRUE(shown.contains(QString::fromUtf8("联机发生错误*,是否继续尝试联机?")))
      << shown.join("|").toStdString();
  EXPECT_FALSE(PLC->Connected());
  EXPECT_TRUE(Captions(kPlcList).isEmpty()) << Captions(kPlcList).join("|").toStdString();
  EXPECT_EQ(ListImage(kProjectList), kListImage);
  for (int image : Images(kProjectList)) EXPECT_NE(image, kDiffersImage);
  EXPECT_EQ(Captions(kProjectList).mid(1), (QStringList{"1.Vks-6AD :", "2.Vks-8EXN :"}));
}

}  // namespace

namespace {

// 联机 with a controller that refuses the module read: the user is told the
// read failed, rather than shown a PLC I/O branch without modules as if the
// controller had none.
TEST_F(PlcIoBranch, AModuleReadRefusedAtTheLinkIsTold) {
  ASSERT_NO_FATAL_FAILURE(OpenFromThePlcWithoutOneModule());
  ClickPlc(Form().ActionOffLine);
  ASSERT_EQ(Form().LinkState, 1);
  controller->refuseCommand = "3D";
  controller->refusalsLeft = 1;
  shown.clear();
  ClickPlc(Form().ActionOnLine);
  ASSERT_EQ(Form().LinkState, 5) << shown.join("|").toStdString();
  EXPECT_EQ(shown, QStringList{QString::fromUtf8("联机发生错误或取消联机动作!")});
  EXPECT_EQ(Captions(kPlcList).size(), 1) << "the controller's model only, nothing read";
}

}  // namespace
