// "系统备份 ..." on the real main form joined to a controller on 127.0.0.1:
// its Update rule, the refusals before any dialog, the file-register box by
// CPU type and the cancel path.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QRadioButton>
#include <QTimer>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "frame/ModalHook.h"
#include "frame/TFormFileDes.h"
#include "frame/TFormPLCSysBackPsw.h"
#include "frame/TFormPLCSysBackSet.h"
#include "frame/core/BackupImage.h"
#include "frame/core/CryptLib.h"
#include "link/TFormLink.h"
#include "link/TFormPLCSysBack.h"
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
    if (!shown) {
      EXPECT_FALSE(checked);
    }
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

// Only the program: the areas, protection, file and description answered;
// the progress window runs until the transfer ends.
void AnswerProgramOnly(QDialog& d, const std::string& path, const char* description) {
  if (auto* set = dynamic_cast<TFormPLCSysBackSet*>(&d)) {
    for (QCheckBox* b : {set->LabelBackPLCSys, set->LabelBackDiscr, set->LabelBackSDiscr, set->LabelBackReg,
                         set->LabelBackSReg, set->LabelBackTCReg, set->LabelBackFReg})
      b->setChecked(false);
    set->LabelBackLad->setChecked(true);
  } else if (auto* files = dynamic_cast<QFileDialog*>(&d)) {
    files->selectFile(QString::fromStdString(path));
  } else if (auto* des = dynamic_cast<TFormFileDes*>(&d)) {
    des->Memo1->setPlainText(QString::fromUtf8(description));
  } else if (dynamic_cast<TFormPLCSysBack*>(&d)) {
    for (int i = 0; i < 100 && d.result() == 0 && d.isVisible(); ++i) QTest::qWait(20);
    return;
  }
}

std::vector<uint8_t> ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), {});
}

TEST_F(SystemBackupTest, ProgramOnlyBackupWritesTheEncipheredFile) {
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / "quillon_systembackup_test";
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  const std::string path = (dir / "a.jsb").string();
  answerDialog = [&](QDialog& d) {
    AnswerProgramOnly(d, path, "");
    if (dynamic_cast<TFormPLCSysBack*>(&d)) return d.result() ? d.result() : int(QDialog::Accepted);
    return int(QDialog::Accepted);
  };
  Run();
  ASSERT_EQ(boxes.size(), 1u) << Boxes();
  EXPECT_EQ(boxes[0], Text(4444));
  EXPECT_EQ(captions[0], Text(4438));

  std::vector<uint8_t> plain;
  ASSERT_TRUE(form->CryptLib1.DecryptFileData(ReadAll(path), plain));
  TTagFileHeader header{};
  TBackupContent content;
  const TBackupRead read = ParseBackupImage(plain.data(), plain.size(), header, content);
  EXPECT_TRUE(read.CrcOk);
  EXPECT_TRUE(read.EndRead);
  EXPECT_EQ(content.Description, "");
  EXPECT_FALSE(content.HasState);
  EXPECT_EQ(content.ImageRecords.size(), 2u) << "the split image of an OS 0x500 project";
  EXPECT_TRUE(content.Contacts.empty());
  EXPECT_TRUE(content.Registers1.empty());
  EXPECT_EQ(header[192] | header[193] << 8, 325);
  for (size_t i : {202, 206, 208, 215}) EXPECT_EQ(header[i], 0) << i;

  // A file that can't be written (its folder is gone): 4443, and the backup
  // already written stays whole.
  const std::vector<uint8_t> before = ReadAll(path);
  answerDialog = [&](QDialog& d) {
    AnswerProgramOnly(d, (dir / "gone" / "a.jsb").string(), "x");
    if (dynamic_cast<TFormPLCSysBack*>(&d)) return d.result() ? d.result() : int(QDialog::Accepted);
    return int(QDialog::Accepted);
  };
  boxes.clear();
  captions.clear();
  Run();
  ASSERT_EQ(boxes.size(), 1u) << Boxes();
  EXPECT_EQ(boxes[0], Text(4443));
  EXPECT_EQ(ReadAll(path), before);
  std::filesystem::remove_all(dir);
}

}  // namespace
