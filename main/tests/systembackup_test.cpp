// "系统备份 ..." on the real main form joined to a controller on 127.0.0.1:
// its Update rule, the refusals before any dialog, the file-register box by
// CPU type and the cancel path.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "editor/dialogs/TFormPassword.h"
#include "frame/TFormFileDes.h"
#include "frame/TFormPLCSysBackPsw.h"
#include "frame/TFormPLCSysBackSet.h"
#include "frame/core/BackupImage.h"
#include "frame/core/ProgramState.h"
#include "link/TFormLink.h"
#include "link/TFormPLCSysBack.h"
#include "model/CryptLib.h"
#include "platform/StringTable.h"
#include "support/BackupPeer.h"
#include "support/CommandFixture.h"
#include "support/RegisterPeer.h"
#include "tvwin/BtnPanel.h"
#include "widgets/ModalHook.h"

namespace {

using command_test::ModalSteps;
constexpr uint16_t kProgramIdField = 132;

class SystemBackupTest : public BackupPeerTest {
 protected:
  struct WrittenBackup {
    bool Deciphered = false;
    TTagFileHeader Header{};
    TBackupContent Content;
    TBackupRead Read;
  };
  // The backup file at path deciphered and parsed.
  WrittenBackup ReadWritten(const std::string& path) const {
    WrittenBackup file;
    std::vector<uint8_t> plain;
    file.Deciphered = form->CryptLib1.DecryptFileData(ReadAll(path), plain);
    if (file.Deciphered) file.Read = ParseBackupImage(plain.data(), plain.size(), file.Header, file.Content);
    return file;
  }

  // As the user does: the menu's Update rule, then the command.
  void Run() {
    form->UpdateSystemBackupActions();
    form->ActionReadSysToFile->trigger();
  }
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
  EXPECT_EQ(captions[0], QString::fromUtf8("程序编辑"));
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

// Without a place of its own the area window comes up over the middle of the
// main window, also after a run that made it and never showed it; the place
// the user gave it stays for the next run.
TEST_F(SystemBackupTest, TheAreaWindowOpensOverTheMainWindowUntilItHasAPlaceOfItsOwn) {
  // Away from the middle of the screen.
  form->setGeometry(300, 250, 400, 300);
  form->show();
  form->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
  // A run that made the window at its start and never showed it.
  FormPLCSysBackSet = new TFormPLCSysBackSet();
  delete FormPLCSysBackSet;
  FormPLCSysBackSet = nullptr;

  QPoint shownAt, middle, moveBy;
  answerDialog = [&](QDialog& d) {
    if (dynamic_cast<TFormPLCSysBackSet*>(&d) == nullptr) return int(QDialog::Rejected);
    shownAt = d.pos();
    middle = d.frameGeometry().center();
    d.move(d.pos() + moveBy);
    return int(QDialog::Rejected);
  };
  // One run of the program: the command, then the program's end.
  const auto run = [&] {
    shownAt = middle = QPoint(-1, -1);
    Run();
    delete FormPLCSysBackSet;
    FormPLCSysBackSet = nullptr;
  };
  moveBy = QPoint(30, 20);
  run();
  EXPECT_LE((middle - form->frameGeometry().center()).manhattanLength(), 4)
      << "shown at " << shownAt.x() << "," << shownAt.y();
  const QPoint placed = shownAt + moveBy;
  moveBy = QPoint();
  run();
  EXPECT_EQ(shownAt, placed) << "where the user left it";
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
  EXPECT_EQ(boxes[0], QString::fromUtf8("取消备份!"));
  EXPECT_EQ(captions[0], QString::fromUtf8("系统备份"));
  EXPECT_TRUE(form->TimerClock->isActive()) << "the link stays online: its clock polls again";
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
  EXPECT_EQ(boxes[0], QString::fromUtf8("备份完成!"));
  EXPECT_EQ(captions[0], QString::fromUtf8("系统备份"));

  const WrittenBackup file = ReadWritten(path);
  ASSERT_TRUE(file.Deciphered);
  EXPECT_TRUE(file.Read.CrcOk);
  EXPECT_TRUE(file.Read.EndRead);
  EXPECT_EQ(file.Content.Description, "");
  EXPECT_FALSE(file.Content.HasState);
  EXPECT_EQ(file.Content.ImageRecords.size(), 2u) << "the split image of an OS 0x500 project";
  EXPECT_TRUE(file.Content.Contacts.empty());
  EXPECT_TRUE(file.Content.Registers1.empty());
  EXPECT_EQ(file.Header[192] | file.Header[193] << 8, 325);
  for (size_t i : {202, 206, 208, 215}) EXPECT_EQ(file.Header[i], 0) << i;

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
  EXPECT_EQ(boxes[0], QString::fromUtf8("档案错误,取消备份!"));
  EXPECT_EQ(ReadAll(path), before);
  std::filesystem::remove_all(dir);
}

// The project's program ID and password, stored as the project keeps them.
void SetSecrets(const AnsiString& id, const AnsiString& password) {
  TPLCMem& m = *PLC->ProjectMem;
  m.SetProgramID(id);
  m.ScrambleTextField(kProgramIdField);
  m.SetPassword(password, kProgramPassword);
  m.ScrambleTextField(m.GetPasswordOffset(kProgramPassword));
}

// The password dialog (run as its own modal loop) typed into and closed.
ModalSteps::Step Type(const char* text) {
  return [text](QDialog& d) {
    auto& f = static_cast<TFormPassword&>(d);
    f.Edit1->clear();
    QTest::keyClicks(f.Edit1, text);
    f.TvBtnPanel->OkButton()->click();
  };
}
void CancelPassword(QDialog& d) { static_cast<TFormPassword&>(d).TvBtnPanel->CancelButton()->click(); }

// Areas chosen from the list given (the others cleared); the protection
// dialog answered with the kind given.
bool AnswerAreas(QDialog& d, std::initializer_list<const char*> names) {
  auto* set = dynamic_cast<TFormPLCSysBackSet*>(&d);
  if (set == nullptr) return false;
  for (QCheckBox* b : set->findChildren<QCheckBox*>()) {
    bool on = false;
    for (const char* n : names) on = on || b->objectName() == n;
    b->setChecked(on);
  }
  return true;
}

// A wrong program ID is refused (4421) and asked for again; a wrong
// password (4103) likewise; the right ones lead on to the protection.
TEST_F(SystemBackupTest, WrongProgramIdAndPasswordAreAskedAgain) {
  SetSecrets("ID1234", "PW77");
  ModalSteps modal;
  modal.Add(Type("ID9999"));
  modal.Add(Type("ID1234"));
  modal.Add(Type("PW00"));
  modal.Add(Type("PW77"));
  bool protectionOffered = false;
  answerDialog = [&](QDialog& d) {
    if (AnswerAreas(d, {"LabelBackPLCSys", "LabelBackLad"})) return int(QDialog::Accepted);
    if (auto* psw = dynamic_cast<TFormPLCSysBackPsw*>(&d)) protectionOffered = psw->RadioButton2->isEnabled();
    return int(QDialog::Rejected);
  };
  Run();
  ASSERT_EQ(modal.shown.size(), 4u);
  EXPECT_EQ(modal.shown,
            (std::vector<QString>{QString::fromUtf8("输入程序ID"), QString::fromUtf8("输入程序ID"),
                                  QString::fromUtf8("输入程序密码"), QString::fromUtf8("输入程序密码")}));
  EXPECT_TRUE(protectionOffered) << "a program password makes protection possible";
  ASSERT_EQ(boxes.size(), 3u) << Boxes();
  EXPECT_EQ(boxes[0], QString::fromUtf8("程序ID错误!"));
  EXPECT_EQ(boxes[1], QString::fromUtf8("程序密码错误!"));
  EXPECT_EQ(boxes[2], QString::fromUtf8("取消备份!")) << "Cancel in the protection dialog";

  // Cancel at the program ID ends silently.
  modal.Add(CancelPassword);
  boxes.clear();
  dialogs.clear();
  Run();
  EXPECT_TRUE(boxes.empty()) << Boxes();
  EXPECT_EQ(dialogs.size(), 1u);
}

// Protection chosen when the password is not given: 4442 under 4426, and the
// backup goes on unprotected; a protected one carries the password.
TEST_F(SystemBackupTest, ProtectionWithoutThePasswordGoesOnUnprotected) {
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / "quillon_systembackup_psw";
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  SetSecrets("", "PW77");
  for (const bool given : {false, true}) {
    SCOPED_TRACE(given);
    const std::string path = (dir / (given ? "p.jsb" : "u.jsb")).string();
    ModalSteps modal;
    modal.Add(given ? Type("PW77") : ModalSteps::Step(CancelPassword));
    answerDialog = [&](QDialog& d) {
      if (AnswerAreas(d, {})) return int(QDialog::Accepted);
      if (auto* psw = dynamic_cast<TFormPLCSysBackPsw*>(&d)) psw->RadioButton2->setChecked(true);
      if (auto* files = dynamic_cast<QFileDialog*>(&d)) files->selectFile(QString::fromStdString(path));
      if (dynamic_cast<TFormPLCSysBack*>(&d)) return AwaitProgress(d);
      return int(QDialog::Accepted);
    };
    boxes.clear();
    captions.clear();
    Run();
    EXPECT_EQ(modal.shown, std::vector<QString>{QString::fromUtf8("输入程序密码")});
    const std::vector<QString> expected =
        given ? std::vector<QString>{QString::fromUtf8("备份完成!")}
              : std::vector<QString>{QString::fromUtf8("取消备份!"), QString::fromUtf8("备份完成!")};
    EXPECT_EQ(boxes, expected) << Boxes();
    if (!given) {
      EXPECT_EQ(captions.front(), QString::fromUtf8("备份转成无密码保护"));
    }

    const WrittenBackup file = ReadWritten(path);
    ASSERT_TRUE(file.Deciphered);
    EXPECT_TRUE(file.Read.CrcOk);
    EXPECT_EQ(file.Header[206], given ? 1 : 0);
    EXPECT_EQ(std::string(file.Header.begin() + 208, file.Header.begin() + 216),
              given ? std::string("PW77\0\0\0\0", 8) : std::string(8, '\0'));
  }
  std::filesystem::remove_all(dir);
}

// The controller stops answering during the read: the link gives up (its
// retry question answered No), the progress window closes with Cancel, and
// the backup ends with 4442 and the transfer ended; no file.
TEST_F(SystemBackupTest, AFailedReadEndsWithoutAFile) {
  const std::filesystem::path path = std::filesystem::temp_directory_path() / "quillon_systembackup_fail.jsb";
  std::filesystem::remove(path);
  answerDialog = [&](QDialog& d) {
    if (AnswerAreas(d, {"LabelBackReg"})) {
      peer->SetScript([](const std::string&) { return peer::Answer{}; });
      return int(QDialog::Accepted);
    }
    if (auto* files = dynamic_cast<QFileDialog*>(&d))
      files->selectFile(QString::fromStdString(path.string()));
    if (dynamic_cast<TFormPLCSysBack*>(&d)) return AwaitProgress(d, [] { PLC->OnClockTick(); });
    return int(QDialog::Accepted);
  };
  answer = QMessageBox::No;
  Run();
  ASSERT_FALSE(boxes.empty());
  EXPECT_EQ(boxes.back(), QString::fromUtf8("取消备份!")) << Boxes();
  EXPECT_EQ(captions.back(), QString::fromUtf8("系统备份"));
  EXPECT_NE(PLC->LinkResult, 0);
  EXPECT_EQ(PLC->Job, pjMonitor) << "the transfer ended";
  EXPECT_FALSE(std::filesystem::exists(path));
}

// Every area of controllers of both families through the whole chain: the
// records each CPU gives, and the words exactly as the whole-controller
// table holds them.
TEST_F(SystemBackupTest, EveryAreaThroughTheWholeChain) {
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / "quillon_systembackup_all";
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  struct Case {
    uint16_t cpu;
    bool extra, fileRegs;
  };
  // Online, the controller holds the project's program (the link checks it now and then).
  controller->mirror = PLC->ProjectMem->Image;
  for (const Case c : {Case{900, false, false}, Case{1100, true, true}, Case{1300, true, false}}) {
    SCOPED_TRACE(c.cpu);
    Connect(c.cpu, 3);
    for (size_t i = 0; i < registers->regFile.size(); ++i) registers->regFile[i] = uint16_t(0x100 + i);
    registers->SetWord('>', 0, 0x1234);     // R0
    registers->SetWord('=', 0, 0x0D00);     // D0
    registers->SetWord('>', 5000, 0x5000);  // R5000
    const std::string path = (dir / (std::to_string(c.cpu) + ".jsb")).string();
    answerDialog = [&](QDialog& d) {
      if (auto* set = dynamic_cast<TFormPLCSysBackSet*>(&d)) {
        // What a user can reach: the boxes shown.
        for (QCheckBox* b : set->findChildren<QCheckBox*>())
          b->setChecked(b != set->LabelBackLad && !b->isHidden());
        return int(QDialog::Accepted);
      }
      if (auto* files = dynamic_cast<QFileDialog*>(&d)) files->selectFile(QString::fromStdString(path));
      if (auto* des = dynamic_cast<TFormFileDes*>(&d)) des->Memo1->setPlainText(QString::fromUtf8("全部"));
      if (dynamic_cast<TFormPLCSysBack*>(&d)) return AwaitProgress(d);
      return int(QDialog::Accepted);
    };
    boxes.clear();
    Run();
    ASSERT_EQ(boxes, std::vector<QString>{QString::fromUtf8("备份完成!")}) << Boxes();

    const WrittenBackup file = ReadWritten(path);
    ASSERT_TRUE(file.Deciphered);
    EXPECT_TRUE(file.Read.CrcOk);
    EXPECT_TRUE(file.Read.EndRead);
    EXPECT_EQ(file.Read.BadChecks, 0);
    EXPECT_EQ(file.Content.Description, "\xC8\xAB\xB2\xBF");  // "全部"
    EXPECT_TRUE(file.Content.HasState);
    EXPECT_EQ(file.Content.State[0], PLC->ReadStationNumber());
    EXPECT_TRUE(file.Content.ImageRecords.empty());

    TBackupContent expected;
    TakeBackupAreas(PLC->SysBackupTable, {true, true, true, true, true, c.fileRegs, c.extra}, expected);
    EXPECT_EQ(file.Content.Registers1, expected.Registers1);
    EXPECT_EQ(file.Content.Registers2, expected.Registers2);
    EXPECT_EQ(file.Content.Registers3, expected.Registers3);
    EXPECT_EQ(file.Content.Contacts, expected.Contacts);
    EXPECT_EQ(file.Content.SpecialRegisters, expected.SpecialRegisters);
    EXPECT_EQ(file.Content.Counters32, expected.Counters32);
    EXPECT_EQ(file.Content.ExtraRegisters.size(), c.extra ? 1024u : 0u);
    EXPECT_EQ(file.Content.FileRegisters.size(), c.fileRegs ? expected.FileRegisters.size() : 0u);
    EXPECT_FALSE(expected.FileRegisters.empty() && c.fileRegs);
    ASSERT_EQ(file.Content.Registers1.size(), 3840u);
    EXPECT_EQ(file.Content.Registers1[0], c.cpu < 1024 ? 0x100 : 0x1234) << "R0 as the controller holds it";
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
