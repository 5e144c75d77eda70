// A project whose subprograms are locked by their password, taken online to
// the simulated controller process and back on the real main form: going
// offline, and comparing with the controller, leave each unit locked or open
// as the user left it; only what was typed for the controller is forgotten.
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include "editor/dialogs/TFormInputName.h"
#include "editor/dialogs/TFormPassword.h"
#include "editor/dialogs/TFormPwd.h"
#include "frame/core/ProgramState.h"
#include "support/LinkRoad.h"
#include "tvwin/BtnPanel.h"

namespace {

using link_road::LinkRoad;
using main_form_test::OnNextDialog;

constexpr char kSubText[] = "SUB22";  // the subprograms' password

class UnitLocksRoad : public LinkRoad {
 protected:
  // The project's unit locks: program, main program, subprograms, data.
  static std::vector<bool> Locks() { return std::vector<bool>(PLC->PasswordFlags, PLC->PasswordFlags + 4); }
  // What was typed for the controller's password, and whether it was taken.
  static bool ControllerPasswordState() {
    return PLC->PasswordPending || PLC->PasswordAccepted || PLC->UnlockedByPassword;
  }

  // The counter project with a subprogram unit and a subprogram password,
  // saved and opened again: its subprograms locked as in any project read
  // from a file.
  void OpenLockedProject() {
    QString path;
    CopyFixtureProject("counter.qxl", path);
    FilePath = path;
    Key(Qt::Key_O, Qt::ControlModifier);
    ASSERT_EQ(Form().LinkState, 1);
    if (PLC->SubSections.Count() == 0) {
      OnNextDialog([](QDialog&) { QTest::keyClick(FormInputName->EditName, Qt::Key_Return); });
      ClickMenu(Form().MMProject, Form().ActionAddSubSection, SubUnitsMenu());
      ASSERT_EQ(PLC->SubSections.Count(), 1);
    }
    // 程序密码, for the subprograms only.
    OnNextDialog([](QDialog& d) {
      auto& f = static_cast<TFormPwd&>(d);
      QTest::keyClicks(f.EditNewPwd, kSubText);
      QTest::keyClicks(f.EditVerify, kSubText);
      f.CheckBoxSub->setChecked(true);
      f.BitBtnOK->click();
    });
    Form().UpdateActions();
    ClickMenu(Form().MMProject, Form().ActionPassword, Form().ActionProjectInfo->menu());
    ASSERT_TRUE(WasShown("变更程序密码完成!")) << shown.join("|").toStdString();
    ASSERT_TRUE(Form().Modified);
    Key(Qt::Key_S, Qt::ControlModifier);
    ASSERT_FALSE(Form().Modified);
    Key(Qt::Key_O, Qt::ControlModifier);
    ASSERT_EQ(Form().LinkState, 1);
    ASSERT_EQ(Locks(), (std::vector<bool>{false, false, true, false}));
  }
  // The Project menu's submenu of the subprogram units.
  QMenu* SubUnitsMenu() const {
    for (QMenu* menu : Form().MMProject->findChildren<QMenu*>())
      if (menu->actions().contains(Form().ActionAddSubSection)) return menu;
    ADD_FAILURE() << "no subprogram units menu";
    return nullptr;
  }
  // The subprogram unit double-clicked in the project tree; the password
  // dialog, when it comes, gets `typed` (nullptr: Cancel). Whether it came.
  bool OpenSubUnit(const char* typed) {
    bool asked = false;
    // The entry dialog runs its own loop: it is answered from the loop.
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
      auto* entry = dynamic_cast<TFormPassword*>(QApplication::activeModalWidget());
      if (entry == nullptr || asked) return;
      asked = true;
      EXPECT_EQ(entry->windowTitle(), QString::fromUtf8("输入子程序密码"));
      if (typed == nullptr) {
        entry->TvBtnPanel->CancelButton()->click();
      } else {
        QTest::keyClicks(entry->Edit1, typed);
        entry->TvBtnPanel->OkButton()->click();
      }
    });
    poll.start(5);
    DoubleClickNode(FormDockProjView->FindFixedNode(11)->child(0));
    return asked;
  }
  // Whether the subprogram unit is the one the editor shows.
  bool SubUnitShown() const { return Editor() != nullptr && Edit().Section == PLC->SubSections.Objects(0); }
};

TEST_F(UnitLocksRoad, GoingOfflineAndComparingKeepTheUnitsAsTheUserLeftThem) {
  ASSERT_NO_FATAL_FAILURE(StartController());
  ASSERT_NO_FATAL_FAILURE(OpenLockedProject());
  const std::vector<bool> before = Locks();
  Then("联机 finds another program and, with Yes, writes the project", [&] {
    answers["目前项目与联机PLC资料不一致,是否要重新将项目重新存入PLC?"] = QMessageBox::Yes;
    ClickPlc(Form().ActionOnLine);
    ASSERT_EQ(Form().LinkState, 5) << shown.join("|").toStdString();
    ASSERT_TRUE(PLC->Connected());
  });
  Then("离线 leaves the subprograms locked", [&] {
    ClickPlc(Form().ActionOffLine);
    ASSERT_EQ(Form().LinkState, 1);
    EXPECT_EQ(Locks(), before);
    EXPECT_FALSE(ControllerPasswordState());
  });
  Then("the subprogram unit opened from the tree asks for its password; Cancel keeps it shut", [&] {
    EXPECT_TRUE(OpenSubUnit(nullptr));
    EXPECT_FALSE(SubUnitShown());
    EXPECT_EQ(Locks(), before);
  });
  Then("with its password it opens", [&] {
    EXPECT_TRUE(OpenSubUnit(kSubText));
    EXPECT_TRUE(SubUnitShown());
    EXPECT_EQ(Locks(), (std::vector<bool>{false, false, false, false}));
  });
  Then("程序比对, the controller's subprogram password given, finds the same program", [&] {
    OnNextDialog([](QDialog& d) {
      EXPECT_EQ(d.windowTitle(), QString::fromUtf8("输入子程序密码(PLC)"));
      auto& entry = static_cast<TFormPassword&>(d);
      QTest::keyClicks(entry.Edit1, kSubText);
      entry.TvBtnPanel->OkButton()->click();
    });
    shown.clear();
    ClickPlc(Form().ActionCmpPLCLad);
    EXPECT_EQ(shown, QStringList{QString::fromUtf8("程序检查相同")});
    EXPECT_EQ(Locks(), (std::vector<bool>{false, false, false, false}));
    EXPECT_FALSE(ControllerPasswordState());
    EXPECT_FALSE(OpenSubUnit(nullptr)) << "nothing asked";
  });
  Then("a project opened again locks its subprograms, and 程序比对 asks before it links", [&] {
    answers["资料已变更! 是否要存盘?"] = QMessageBox::No;
    ClickMenu(Form().MMFile, Form().ActionOpenFromFile, Form().MMOpen);
    ASSERT_EQ(Form().LinkState, 1);
    ASSERT_EQ(Locks(), before);
    bool asked = false;
    OnNextDialog([&](QDialog& d) {
      asked = d.windowTitle() == QString::fromUtf8("输入子程序密码");
      static_cast<TFormPassword&>(d).TvBtnPanel->CancelButton()->click();
    });
    ClickPlc(Form().ActionCmpPLCLad);
    EXPECT_TRUE(asked);
    EXPECT_EQ(Locks(), before);
  });
}

}  // namespace
