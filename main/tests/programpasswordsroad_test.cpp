// A project protected by a main-program password and a data password, set
// from the 密码设定 menu of the real main form: saved and opened again, and
// written to the simulated controller process and read back from it, it
// opens; its main-program unit asks for its password, its data tables for
// theirs; a wrong entry is refused, the right one opens them.
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

#include "frame/TFormDockProjView.h"
#include "frame/core/ProgramState.h"
#include "support/MenuPick.h"
#include "support/PasswordRoad.h"
#include "tables/TFormImportTable.h"
#include "tvwin/BtnPanel.h"

namespace {

using password_road::PasswordRoad;

constexpr char kMainText[] = "MAIN7", kDataText[] = "DATA7";

class ProgramPasswordsRoad : public PasswordRoad {
 protected:
  void SetUp() override {
    PasswordRoad::SetUp();
    answerDialog = [this](QDialog& d) {
      if (dynamic_cast<TFormImportTable*>(&d) == nullptr) return -1;
      ++imports;
      return int(QDialog::Rejected);
    };
  }

 public:
  // The main-program unit double-clicked in the project tree.
  void OpenMainUnit() { DoubleClickNode(FormDockProjView->FindFixedNode(10)->child(0)); }
  bool MainUnitShown() const { return Editor() != nullptr && Edit().Section == PLC->MainSections.Objects(0); }
  // 汇入 资料表格 from the Project menu's tables.
  void ImportTables() {
    Form().UpdateActions();
    menu_pick::Pick(Form().findChild<QMenu*>("MMImportTable"), Form().ActionImportTable);
  }
  bool ImportShown() const { return imports > 0; }

 protected:
  // Each locked part asks for its password: a wrong one shows 4103 and keeps
  // it shut, the right one opens it.
  void ExpectEachAskedAndOpened() {
    const struct {
      const char* name;
      void (ProgramPasswordsRoad::*open)();
      bool (ProgramPasswordsRoad::*opened)() const;
      int lock;
      const char *caption, *right;
    } parts[] = {
        {"main-program unit", &ProgramPasswordsRoad::OpenMainUnit, &ProgramPasswordsRoad::MainUnitShown,
         kMainPassword, "输入主程序密码", kMainText},
        {"data tables", &ProgramPasswordsRoad::ImportTables, &ProgramPasswordsRoad::ImportShown,
         kDataPassword, "数据密码", kDataText},
    };
    for (const auto& p : parts) {
      SCOPED_TRACE(p.name);
      imports = 0;
      shown.clear();
      EXPECT_EQ(Asked([&] { (this->*p.open)(); }, "WRONG1"), QString::fromUtf8(p.caption));
      EXPECT_EQ(shown, QStringList{QString::fromUtf8("程序密码错误!")});
      EXPECT_FALSE((this->*p.opened)());
      EXPECT_TRUE(PLC->PasswordFlags[p.lock]);
      shown.clear();
      EXPECT_EQ(Asked([&] { (this->*p.open)(); }, p.right), QString::fromUtf8(p.caption));
      EXPECT_TRUE(shown.isEmpty()) << shown.join("|").toStdString();
      EXPECT_TRUE((this->*p.opened)());
      EXPECT_FALSE(PLC->PasswordFlags[p.lock]);
    }
  }

  int imports = 0;  // the import dialog shown
};

TEST_F(ProgramPasswordsRoad, AProjectWithMainProgramAndDataPasswordsOpensAndAsksForThem) {
  ASSERT_NO_FATAL_FAILURE(StartController());
  const std::vector<bool> locked{false, true, false, true};
  Then("both passwords set and the project saved", [&] {
    OpenFixtureProject("counter.qxl");
    // The clock's salt that turns the main password's last stored byte into
    // 0 ('M' + (0xE6 ^ 0x55) wraps to 0): the password must still be seen.
    PLC->ProjectMem->SaltTick = [] { return 0xE600u; };
    SetField(Form().ActionMainPsw, kMainText, "变更主程序密码完成!");
    SetField(Form().ActionDataPsw, kDataText, "变更数据密码完成!");
    Key(Qt::Key_S, Qt::ControlModifier);
    ASSERT_FALSE(Form().Modified);
  });
  Then("opened again from the file: it opens, both parts locked", [&] {
    shown.clear();
    Key(Qt::Key_O, Qt::ControlModifier);
    ASSERT_EQ(Form().LinkState, 1) << shown.join("|").toStdString();
    EXPECT_TRUE(shown.isEmpty()) << shown.join("|").toStdString();
    ASSERT_EQ(Locks(), locked);
    EXPECT_FALSE(MainUnitShown());
  });
  Then("each part asks for its own password", [&] { ExpectEachAskedAndOpened(); });
  Then("联机 writes the project to the controller", [&] {
    answers["目前项目与联机PLC资料不一致,是否要重新将项目重新存入PLC?"] = QMessageBox::Yes;
    ClickPlc(Form().ActionOnLine);
    ASSERT_EQ(Form().LinkState, 5) << shown.join("|").toStdString();
    ClickPlc(Form().ActionOffLine);
    ASSERT_EQ(Form().LinkState, 1);
  });
  Then("从PLC开启 reads it back: it opens, both parts locked", [&] {
    answers["资料已变更! 是否要存盘?"] = QMessageBox::No;
    answers["是否开启对应专案档案?"] = QMessageBox::No;
    shown.clear();
    ClickMenu(Form().MMFile, Form().ActionOpenFromPLC, Form().MMOpen);
    ASSERT_EQ(Form().LinkState, 5) << shown.join("|").toStdString();
    EXPECT_FALSE(WasShown("档案中存有%s")) << shown.join("|").toStdString();
    ASSERT_EQ(Locks(), locked);
  });
  Then("each part asks for its own password again", [&] { ExpectEachAskedAndOpened(); });
}

}  // namespace
