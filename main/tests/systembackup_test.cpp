// "系统备份 ..." on the real main form joined to a controller on 127.0.0.1:
// its Update rule, the refusals before any dialog, the file-register box by
// CPU type and the cancel path.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QProgressBar>
#include <QRadioButton>
#include <QTimer>

#include "frame/ModalHook.h"
#include "frame/TFormPLCSysBackPsw.h"
#include "frame/TFormPLCSysBackSet.h"
#include "link/TFormLink.h"
#include "platform/StringTable.h"
#include "support/RegisterPeer.h"

namespace {

class SystemBackupTest : public RegisterPeerTest {
 protected:
  void SetUp() override {
    RegisterPeerTest::SetUp();
    form->SetLinkState(2);
    TFormLink& link = form->LinkForm();
    if (link.SelectedProfile() == nullptr) {
      LinkIniInf p;
      p.Name = "PLC1";
      p.Type = "TCP";
      link.Profiles = {p};
      link.ComboBoxName->clear();
      link.ComboBoxName->addItem("PLC1");
      link.ComboBoxName->setCurrentIndex(0);
    }
    boxes.clear();
    captions.clear();
    previousModal = SetModalAnswer([this](QDialog& d) {
      dialogs.push_back(d.objectName());
      return answerDialog ? answerDialog(d) : int(QDialog::Rejected);
    });
  }
  void TearDown() override {
    SetModalAnswer(previousModal);
    RegisterPeerTest::TearDown();
  }
  // As the user does: the menu's Update rule, then the command.
  void Run() {
    form->UpdateSystemBackupActions();
    form->ActionReadSysToFile->trigger();
  }
  std::string Boxes() const {
    std::string s;
    for (const QString& b : boxes) s += b.toStdString() + "|";
    return s + std::to_string(form->ActionReadSysToFile->isEnabled());
  }
  static QString Text(int id) { return QString::fromStdString(LoadStrUtf8(id)); }

  TModalAnswer previousModal, answerDialog;
  std::vector<QString> dialogs;
};

TEST_F(SystemBackupTest, UpdateRule) {
  struct Case {
    TLinkState state;
    bool connected;
    uint16_t cpu;
    bool enabled;
  };
  const Case kCases[] = {
      {2, true, 656, true},   {3, true, 1100, true},   {2, true, 655, false},
      {1, true, 1100, false}, {2, false, 1100, false},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::Message() << int(c.state) << " " << c.connected << " " << c.cpu);
    form->LinkState = c.state;
    PLC->SetConnected(c.connected);
    PLC->SetCPUType(c.cpu);
    form->UpdateSystemBackupActions();
    EXPECT_EQ(form->ActionReadSysToFile->isEnabled(), c.enabled);
  }
}

TEST_F(SystemBackupTest, UnfinishedBlocksRefuseBeforeAnyDialog) {
  form->ProgramBlockPending = true;
  Run();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(captions[0], Text(4249));
  EXPECT_TRUE(dialogs.empty());
}

TEST_F(SystemBackupTest, FileRegisterBoxOnlyFor1024To1279) {
  for (const auto& [cpu, shown] :
       {std::pair<uint16_t, bool>{1024, true}, {1279, true}, {1100, true}, {1280, false}, {900, false}}) {
    SCOPED_TRACE(cpu);
    Connect(cpu, 3);
    bool visible = !shown, checked = !shown;
    answerDialog = [&](QDialog& d) {
      if (auto* set = dynamic_cast<TFormPLCSysBackSet*>(&d)) {
        visible = !set->LabelBackFReg->isHidden();
        checked = set->LabelBackFReg->isChecked();
      }
      return int(QDialog::Rejected);
    };
    dialogs.clear();
    boxes.clear();
    Run();
    ASSERT_EQ(dialogs.size(), 1u) << "the area dialog, cancelled; " << Boxes();
    EXPECT_EQ(visible, shown);
    if (!shown) EXPECT_FALSE(checked);
    EXPECT_TRUE(boxes.empty()) << "Cancel in the area dialog stops silently";
  }
}

TEST_F(SystemBackupTest, CancelInTheProtectionDialogTakesTheCancelPath) {
  answerDialog = [](QDialog& d) {
    if (auto* set = dynamic_cast<TFormPLCSysBackSet*>(&d)) {
      // No program and no state: nothing to ask before the protection.
      set->LabelBackLad->setChecked(false);
      set->LabelBackPLCSys->setChecked(false);
      return int(QDialog::Accepted);
    }
    if (auto* psw = dynamic_cast<TFormPLCSysBackPsw*>(&d)) {
      // A project without a program password: protection can't be chosen.
      EXPECT_FALSE(psw->RadioButton2->isEnabled());
      EXPECT_TRUE(psw->RadioButton1->isChecked());
    }
    return int(QDialog::Rejected);
  };
  form->TimerClock->start(1000);
  form->Gauge->show();
  Run();
  EXPECT_EQ(dialogs.size(), 2u);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0], Text(4442));
  EXPECT_EQ(captions[0], Text(4438));
  EXPECT_FALSE(form->TimerClock->isActive());
  EXPECT_TRUE(form->Gauge->isHidden());
}

}  // namespace
