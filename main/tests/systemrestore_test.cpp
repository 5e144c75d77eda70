// "系统还原 ..." on the real main form joined to a controller on 127.0.0.1:
// backups written by the backup command and by hand go back into the
// controller; the reader's refusals, the register backup, the passwords.
#include <fcntl.h>
#include <termios.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <ostream>
#include <set>

#include "editor/TFormDockMessage.h"
#include "editor/TTvSectionList.h"
#include "frame/BackupPasswordForms.h"
#include "frame/MessagePane.h"
#include "frame/TFormFileDes.h"
#include "frame/TFormPLCSysBackSet.h"
#include "frame/core/BackupImage.h"
#include "frame/core/BackupRestore.h"
#include "frame/core/ImageRecords.h"
#include "frame/core/RegBackupFile.h"
#include "link/TFormPLCSysBack.h"
#include "model/ImageBytes.h"
#include "model/TableType.h"
#include "monitor/TFormDockStatusPage.h"
#include "platform/Gbk.h"
#include "platform/QtGbk.h"
#include "quillcore/Quillcore18.h"
#include "support/BackupPeer.h"
#include "support/MenuPick.h"
#include "support/ProgramNets.h"
#include "tables/core/ExchangeFile.h"
#include "tvutil/Crc16.h"
#include "tvwin/BtnPanel.h"
#include "tvwin/Comm.h"
#include "widgets/TFormDataView.h"

namespace {

namespace fs = std::filesystem;

uint16_t CRC16Of(const std::vector<uint8_t>& b) { return CRC16(b.data(), b.size(), 0xFFFF); }

class SystemRestoreTest : public BackupPeerTest {
 protected:
  void SetUp() override {
    BackupPeerTest::SetUp();
    dir = fs::temp_directory_path() / "quillon_systemrestore_test";
    fs::remove_all(dir);
    fs::create_directories(dir);
    // Online, the controller holds the project's program.
    controller->mirror = PLC->ProjectMem->Image;
    answer = QMessageBox::No;  // the closing question whether the PLC is to run
    answerDialog = [this](QDialog& d) { return Answer(d); };
  }
  void TearDown() override {
    fs::remove_all(dir);
    BackupPeerTest::TearDown();
  }
  void Restore(const fs::path& file) {
    chosen = file.string();
    form->UpdateSystemBackupActions();
    form->ActionReadFileToSys->trigger();
  }
  // The file chosen, the description and progress answered; what else the
  // test answers in more.
  int Answer(QDialog& d) {
    if (auto* files = dynamic_cast<QFileDialog*>(&d)) files->selectFile(QString::fromStdString(chosen));
    if (auto* des = dynamic_cast<TFormFileDes*>(&d)) {
      description = des->Memo1->toPlainText();
      descriptionReadOnly = des->Memo1->isReadOnly();
    }
    if (more) {
      const int r = more(d);
      if (r >= 0) return r;
    }
    if (dynamic_cast<TFormPLCSysBack*>(&d)) {
      for (QLabel* l : {progress().LabelbBackPLCSys, progress().LabelBackLad, progress().LabelBackDiscr,
                        progress().LabelBackSDiscr, progress().LabelBackReg, progress().LabelBackSReg,
                        progress().LabelBackTCReg, progress().LabelBackFReg})
        enabled += l->isEnabled() ? "1" : "0";
      return AwaitProgress(d);
    }
    return int(QDialog::Accepted);
  }
  static TFormPLCSysBack& progress() { return *FormPLCSysBack; }
  // A backup of the registers alone into file: the settings dialog and the
  // file dialog answered; true when d was one of them (the settings dialog
  // is then accepted, the file dialog goes on as ever).
  static bool AnswerRegisterBackup(QDialog& d, const fs::path& file) {
    if (auto* set = dynamic_cast<TFormPLCSysBackSet*>(&d)) {
      for (QCheckBox* b : set->findChildren<QCheckBox*>()) b->setChecked(b == set->LabelBackReg);
      return true;
    }
    if (auto* files = dynamic_cast<QFileDialog*>(&d))
      files->selectFile(QString::fromStdString(file.string()));
    return false;
  }

  // A plain backup of content with the project's header, enciphered as the
  // backup command writes it.
  fs::path Write(const char* name, const TBackupContent& content, const TTagFileHeader* header = nullptr,
                 const std::function<void(std::vector<uint8_t>&)>& change = {}) {
    TTagFileHeader h = header ? *header : MakeFileHeader(form->Naming, form->ModelName, *PLC->ProjectMem);
    std::vector<uint8_t> plain = BuildBackupImage(h, content);
    if (change) change(plain);
    const fs::path path = dir / name;
    std::vector<uint8_t> file = form->CryptLib1.EncryptFileData(plain);
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(file.data()), std::streamsize(file.size()));
    return path;
  }
  // The main form's link closed and no project open; the connection
  // manager's profile aimed at the controller for a link of a command's own.
  void GoOffline() {
    PLC->CloseLink();
    PLC->SetConnected(false);
    form->SetLinkState(0);
    LinkIniInf& profile = *form->LinkForm().SelectedProfile();
    profile.Type = "TCP";
    profile.Address = "127.0.0.1";
    profile.ValueA = peer->Port();
  }
  // Registers the peer keeps, by register name.
  uint16_t PeerWord(const char* ref) { return Word(ref); }

  fs::path dir;
  std::string chosen;
  std::function<int(QDialog&)> more;
  QString description;
  bool descriptionReadOnly = false;
  std::string enabled;  // the area labels as the progress window showed them
};

TEST_F(SystemRestoreTest, RegistersOfABackupGoBackIntoABlankController) {
  // Keys first (finding one writes a marker), then the values the controller holds.
  const char* const kRefs[] = {"R0", "R3839", "D0", "D3071", "R5000", "R8071"};
  for (const char* r : kRefs) Key(r);
  uint16_t v = 0x1100;
  for (const char* r : kRefs) Set(r, ++v);
  const fs::path file = dir / "full.jsb";
  answerDialog = [&](QDialog& d) {
    if (AnswerRegisterBackup(d, file)) return int(QDialog::Accepted);
    if (auto* des = dynamic_cast<TFormFileDes*>(&d)) des->Memo1->setPlainText("nightly");
    if (dynamic_cast<TFormPLCSysBack*>(&d)) return AwaitProgress(d);
    return int(QDialog::Accepted);
  };
  form->UpdateSystemBackupActions();
  form->ActionReadSysToFile->trigger();
  ASSERT_EQ(boxes, std::vector<QString>{QString::fromUtf8("备份完成!")}) << Boxes();

  // A blank controller.
  for (const char* r : kRefs) Set(r, 0);
  boxes.clear();
  answerDialog = [this](QDialog& d) { return Answer(d); };
  Restore(file);
  EXPECT_EQ(description, "nightly");
  EXPECT_TRUE(descriptionReadOnly);
  EXPECT_EQ(enabled, "00001000") << "only the general registers";
  ASSERT_GE(boxes.size(), 2u) << Boxes();
  EXPECT_EQ(boxes[0], QString::fromUtf8("还原完成!"));
  EXPECT_EQ(boxes[1], QString::fromUtf8("请确认PLC是否要执行运转!"));
  v = 0x1100;
  for (const char* r : kRefs) EXPECT_EQ(PeerWord(r), ++v) << r;

  // Cancel at the description: nothing written.
  for (const char* r : kRefs) Set(r, 0);
  more = [](QDialog& d) { return dynamic_cast<TFormFileDes*>(&d) ? int(QDialog::Rejected) : -1; };
  boxes.clear();
  enabled.clear();
  Restore(file);
  EXPECT_TRUE(boxes.empty()) << Boxes();
  EXPECT_TRUE(enabled.empty()) << "no progress window";
  for (const char* r : kRefs) EXPECT_EQ(PeerWord(r), 0) << r;
}

// The restore's open dialog offers system and register backups; the
// backup's save dialog writes system backups. Both chosen from the PLC menu.
TEST_F(SystemRestoreTest, TheBackupFileDialogsTitlesAndFilters) {
  struct Seen {
    QString title;
    QStringList filters;
    QString suffix;
  };
  std::vector<Seen> seen;
  answerDialog = [&](QDialog& d) {
    if (auto* files = dynamic_cast<QFileDialog*>(&d)) {
      seen.push_back({files->windowTitle(), files->nameFilters(), files->defaultSuffix()});
      return int(QDialog::Rejected);
    }
    return int(QDialog::Accepted);
  };
  form->UpdateSystemBackupActions();
  menu_pick::Pick(form->PlcMenu(), form->ActionReadFileToSys);
  menu_pick::Pick(form->PlcMenu(), form->ActionReadSysToFile);
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].title, QString::fromUtf8("开启PLC系统备份文件"));
  EXPECT_EQ(seen[0].filters,
            (QStringList{"System File [*.jsb,*.xrd] (*.jsb *.JSB *.xrd *.XRD)", "All Files [*.*] (*.*)"}));
  EXPECT_EQ(seen[0].suffix, "jsb");
  EXPECT_EQ(seen[1].title, QString::fromUtf8("储存PLC系统备份文件"));
  EXPECT_EQ(seen[1].filters, (QStringList{"System File [*.jsb] (*.jsb)", "All Files [*.*] (*.*)"}));
  EXPECT_EQ(seen[1].suffix, "jsb");
}

// The reader refuses, a row each; nothing reaches the controller.
TEST_F(SystemRestoreTest, ReaderRefusals) {
  Key("R0");
  TBackupContent c;
  c.Description = "x";
  c.Registers1.assign(3840, 0x4242);
  TTagFileHeader badTitle = MakeFileHeader(form->Naming, form->ModelName, *PLC->ProjectMem);
  badTitle[0] ^= 0x20;
  struct Case {
    const char* name;
    std::function<fs::path()> make;
    const char *text, *caption;
  };
  const Case kCases[] = {
      {"changed byte",
       [&] { return Write("crc.jsb", c, nullptr, [](std::vector<uint8_t>& b) { b[400] ^= 1; }); },
       "档案之检查码有误,取消还原!", "系统备份"},
      {"other cipher password",
       [&] {
         TCryptLib other("OTHER", 1234, 5678, true);
         const std::vector<uint8_t> plain =
             BuildBackupImage(MakeFileHeader(form->Naming, form->ModelName, *PLC->ProjectMem), c);
         const std::vector<uint8_t> file = other.EncryptFileData(plain);
         const fs::path p = dir / "other.jsb";
         std::ofstream(p, std::ios::binary)
             .write(reinterpret_cast<const char*>(file.data()), std::streamsize(file.size()));
         return p;
       },
       "档案错误,取消还原!", "系统还原"},
      {"refused title", [&] { return Write("title.jsb", c, &badTitle); }, "档案格式有错误,无法开启档案!::1",
       "系统还原"},
      {"cut inside a record",
       [&] {
         return Write("cut.jsb", c, nullptr, [](std::vector<uint8_t>& b) {
           b.resize(2000);
           const uint16_t crc = CRC16Of(b);
           b.push_back(uint8_t(crc));
           b.push_back(uint8_t(crc >> 8));
         });
       },
       "档案格式有错误,无法开启档案!", "开启档案"},
      {"unknown tag",
       [&] {
         return Write("tag.jsb", c, nullptr, [](std::vector<uint8_t>& b) {
           b[256] = 0x77;  // the description's tag
           b.resize(b.size() - 2);
           const uint16_t crc = CRC16Of(b);
           b.push_back(uint8_t(crc));
           b.push_back(uint8_t(crc >> 8));
         });
       },
       "档案中存有Quillon_V%d.%02d以上之版本才能编辑之资料!", "开启档案"},
      {"missing file", [&] { return dir / "none.jsb"; }, "档案错误,取消还原!", "系统还原"},
  };
  for (const Case& k : kCases) {
    SCOPED_TRACE(k.name);
    Set("R0", 7);
    boxes.clear();
    captions.clear();
    enabled.clear();
    Restore(k.make());
    ASSERT_EQ(boxes.size(), 1u) << Boxes();
    // Whole texts, but the one filled with the file's version.
    const QString text = QString::fromUtf8(k.text);
    if (text.contains('%'))
      EXPECT_TRUE(boxes[0].startsWith(text.left(6))) << boxes[0].toStdString();
    else
      EXPECT_EQ(boxes[0], text);
    EXPECT_EQ(captions[0], QString::fromUtf8(k.caption));
    EXPECT_TRUE(enabled.empty()) << "no transfer";
    EXPECT_EQ(PeerWord("R0"), 7);
  }
  EXPECT_FALSE(fs::exists(fs::current_path() / "backtmp.jbk"));
}

// A register backup (any case of ".xrd"): only the general registers, no
// password or description; a file of another size is refused.
TEST_F(SystemRestoreTest, RegisterBackupWritesOnlyTheGeneralRegisters) {
  Key("R0");
  Key("D0");
  std::vector<uint16_t> words(reg_backup::kBlocks * reg_backup::kBlockWords, 0);
  words[0] = 0x0A0A;         // R0
  words[108 * 64] = 0x0D0D;  // D0
  const std::vector<uint8_t> bytes = reg_backup::Pack(words.data());
  const fs::path file = dir / "regs.XRD";
  std::ofstream(file, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  Restore(file);
  EXPECT_EQ(enabled, "00001000");
  EXPECT_EQ(PeerWord("R0"), 0x0A0A);
  EXPECT_EQ(PeerWord("D0"), 0x0D0D);
  EXPECT_TRUE(description.isEmpty()) << "no description shown";
  for (const QString& d : dialogs) EXPECT_NE(d, "FormPasswordA");

  const fs::path shorter = dir / "short.xrd";
  std::ofstream(shorter, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), 1000);
  boxes.clear();
  enabled.clear();
  Restore(shorter);
  EXPECT_EQ(boxes, std::vector<QString>{QString::fromUtf8("档案错误,取消还原!")});
  EXPECT_TRUE(enabled.empty());
}

// A protected backup takes its program password or the encrypted password
// of the key value shown; wrong entries are told and asked again. A header
// that marks no protection but carries a password ends without a word.
TEST_F(SystemRestoreTest, BackupPasswords) {
  Key("R0");
  TBackupContent c;
  c.Registers1.assign(3840, 0x5151);
  TTagFileHeader h = MakeFileHeader(form->Naming, form->ModelName, *PLC->ProjectMem);
  SetBackupHeaderFields(h, "", "PW7788");
  const fs::path file = Write("psw.jsb", c, &h);

  struct Entry {
    bool encrypted;
    std::string text;  // "*" the encrypted password of the key shown
  };
  struct Case {
    const char* name;
    std::vector<Entry> entries;
    std::vector<const char*> boxesBefore;  // before "还原完成!"
    bool written;
  };
  const Case kCases[] = {
      {"program password", {{false, "PW7788"}}, {}, true},
      {"wrong then right", {{false, "PW0000"}, {false, "PW7788"}}, {"程序密码错误!"}, true},
      {"encrypted", {{true, "*"}}, {}, true},
      {"wrong encrypted then cancel", {{true, "ABCDEF"}}, {"加密密码错误!"}, false},
  };
  std::set<QString> runKeys;  // the key value shown by each run
  for (const Case& k : kCases) {
    SCOPED_TRACE(k.name);
    Set("R0", 0);
    size_t asked = 0;
    std::vector<QString> keys;
    more = [&](QDialog& d) {
      auto* f = dynamic_cast<TFormPasswordA*>(&d);
      if (f == nullptr) return -1;
      EXPECT_TRUE(f->Edit1->text().isEmpty());
      keys.push_back(f->LabelRand->text());
      if (asked >= k.entries.size()) return int(QDialog::Rejected);
      const Entry& e = k.entries[asked++];
      (e.encrypted ? f->RadioButton2 : f->RadioButton1)->click();
      const AnsiString text =
          e.text == "*" ? MakeEncryptedPassword(ToGbk(f->LabelRand->text()), "PW7788", form->CryptLib2)
                        : e.text;
      QTest::keyClicks(f->Edit1, FromGbk(text));
      return int(QDialog::Accepted);
    };
    boxes.clear();
    Restore(file);
    std::vector<QString> expected;
    for (const char* text : k.boxesBefore) expected.push_back(QString::fromUtf8(text));
    if (k.written) expected.push_back(QString::fromUtf8("还原完成!"));
    EXPECT_EQ(std::vector<QString>(boxes.begin(), boxes.begin() + std::min(boxes.size(), expected.size())),
              expected)
        << Boxes();
    EXPECT_EQ(PeerWord("R0"), k.written ? 0x5151 : 0);
    for (const QString& key : keys) EXPECT_EQ(key, keys.front()) << "one key value a run";
    if (!keys.empty()) runKeys.insert(keys.front());
    QTest::qWait(5);
  }

  EXPECT_EQ(runKeys.size(), std::size(kCases)) << "a new key value each run";

  // Unprotected with a password text: ends silently.
  TTagFileHeader odd = h;
  odd[206] = 0;
  more = {};
  Set("R0", 0);
  boxes.clear();
  dialogs.clear();
  Restore(Write("odd.jsb", c, &odd));
  EXPECT_TRUE(boxes.empty()) << Boxes();
  EXPECT_EQ(PeerWord("R0"), 0);
}

// The request bodies the controller got since seen.
std::vector<std::string> BodiesSince(peer::ControllerPeer& p, size_t& seen) { return p.BodiesSince(seen); }

// The program of a backup is downloaded to the controller, its station
// becomes the link's; afterwards the project goes offline and closes.
TEST_F(SystemRestoreTest, AProgramBackupIsDownloadedAndTheProjectCloses) {
  Connect(0x520, 3);  // of the project's 5.x family
  TPLCMem& m = *PLC->ProjectMem;
  for (size_t i = 0x30; i < 0x38; ++i) m.Image[i] = uint8_t('A' + i - 0x30);
  m.Image[424] = 9;  // the program's station
  std::vector<uint8_t> saved(m.Image, m.Image + kProjectImageSize);
  TBackupContent c;
  c.ImageRecords = MakeImageRecords(m.Image, m.OSVersion);
  const fs::path file = Write("program.jsb", c);
  // The project holds another program now.
  for (size_t i = 0x30; i < 0x38; ++i) m.Image[i] = 0xFF;
  Restore(file);
  EXPECT_EQ(enabled, "01000000") << "only the program";
  ASSERT_GE(boxes.size(), 1u) << Boxes();
  EXPECT_EQ(boxes[0], QString::fromUtf8("还原完成!"));
  // The download carries the backup's bytes (hex digits in the write requests).
  std::string bytes;
  for (size_t i = 0x30; i < 0x38; ++i) bytes += Format("%02X", saved[i]);
  bool carried = false;
  for (const std::string& r : peer->Requests())
    carried = carried || peer::BodyOf(r).find(bytes) != std::string::npos;
  EXPECT_TRUE(carried) << bytes;
  EXPECT_EQ(PLC->StationNo, 9);
  EXPECT_EQ(form->LinkForm().SelectedProfile()->Station, 9);
  EXPECT_LT(form->LinkState, 2) << "offline";
  // A stopped controller of the 0x500 family saves to Flash at the end.
  bool flashSave = false;
  for (const std::string& r : peer->Requests()) flashSave = flashSave || peer::BodyOf(r).rfind("33", 0) == 0;
  EXPECT_TRUE(flashSave);
}

// The program's station refused: the program never reaches the controller,
// nothing is written, no "还原完成!", and the project, given up for the
// backup's program, closes as after the restore.
TEST_F(SystemRestoreTest, AProgramsStationRefusedWritesNothingAndClosesTheProject) {
  Connect(0x520, 3);
  TPLCMem& m = *PLC->ProjectMem;
  for (size_t i = 0x30; i < 0x38; ++i) m.Image[i] = uint8_t('A' + i - 0x30);
  m.Image[424] = 9;  // the program's station
  TBackupContent c;
  c.ImageRecords = MakeImageRecords(m.Image, m.OSVersion);
  const fs::path file = Write("program.jsb", c);
  for (size_t i = 0x30; i < 0x38; ++i) m.Image[i] = 0xFF;
  const uint8_t station = PLC->StationNo;
  {
    std::lock_guard<std::mutex> lock(registers->mutex);
    registers->faultPrefix = "25" + std::string(Format("%04X", uint16_t(~PLC->AccessWord()))) + "7";
    registers->faultDigit = 1;
  }
  size_t seen = peer->RequestCount();
  Restore(file);
  {
    std::lock_guard<std::mutex> lock(registers->mutex);
    EXPECT_TRUE(registers->faultPrefix.empty()) << "the station went out";
  }
  EXPECT_EQ(boxes, std::vector<QString>{QString::fromUtf8("PLC未接受写入的数值!")}) << Boxes();
  EXPECT_TRUE(enabled.empty()) << "no area written";
  const std::vector<std::string> bodies = peer->BodiesSince(seen);
  // The station request, and the close of the link as the project closes.
  std::vector<std::string> commands;
  for (const std::string& b : bodies) commands.push_back(b.substr(0, 2));
  EXPECT_EQ(commands, (std::vector<std::string>{"25", "3F"}));
  EXPECT_EQ(PLC->StationNo, station);
  EXPECT_EQ(form->LinkForm().SelectedProfile()->Station, station);
  EXPECT_EQ(form->LinkState, 0) << "the project closed";
  EXPECT_FALSE(PLC->Connected());
}

// The download that puts the backup's program into the controller, its
// first block refused or unanswered (No to going on): the restore ends
// there, told once, with no "还原完成!" and no RUN question; nothing of the
// restore is written after the block, the project given up for the backup's
// program closes, and the link is left idle, the progress window closed.
TEST_F(SystemRestoreTest, AProgramDownloadNotTakenEndsTheRestoreWithoutDone) {
  const int retry = PLC->Retry;
  PLC->Retry = 1;
  form->TimerClock->start(250);
  TPLCMem& m = *PLC->ProjectMem;
  for (size_t i = 0x30; i < 0x38; ++i) m.Image[i] = uint8_t('A' + i - 0x30);
  TBackupContent c;
  c.ImageRecords = MakeImageRecords(m.Image, m.OSVersion);
  c.Registers1.assign(3840, 1);  // the registers follow the program
  const fs::path file = Write("program.jsb", c);
  const struct {
    const char* name;
    int digit;  // 0: no answer
    QString told;
  } rows[] = {
      {"digit 1", 1, QString::fromUtf8("PLC未接受写入的数值!")},
      {"digit 2", 2, QString::fromUtf8("不合法数值")},
      {"no answer, No to going on", 0, QString::fromUtf8("联机发生错误,是否继续尝试联机?")},
  };
  // What writes something into the controller.
  const std::set<std::string> writes = {"0A", "0C", "12", "13", "17", "1A", "22", "23", "25", "33"};
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    // A project online again where the row before closed it.
    PLC->ResetProgramState(16, 0x500);
    form->SetLinkState(2);
    ASSERT_NO_FATAL_FAILURE(Connect(0x520, 3));
    controller->mirror = PLC->ProjectMem->Image;
    boxes.clear();
    answer = QMessageBox::No;  // to going on, and to the RUN question if it came
    registers->Fail("13", r.digit);
    // The window closes by itself: the user need not give 取消.
    bool stood = false;
    more = [&stood](QDialog& d) {
      if (dynamic_cast<TFormPLCSysBack*>(&d) == nullptr) return -1;
      const int result = AwaitProgress(d);
      stood = d.isVisible();
      return result;
    };
    size_t seen = peer->RequestCount();
    Restore(file);
    more = nullptr;
    EXPECT_TRUE(registers->Heal()) << "the block went out";
    EXPECT_FALSE(stood) << "the progress window stood at the block";
    EXPECT_EQ(boxes, std::vector<QString>{r.told}) << Boxes();
    const std::vector<std::string> bodies = peer->BodiesSince(seen);
    const auto block = std::find_if(bodies.begin(), bodies.end(),
                                    [](const std::string& b) { return b.rfind("13", 0) == 0; });
    ASSERT_NE(block, bodies.end()) << "no block went out";
    // Copies of the unanswered block are the link's own resends.
    for (auto b = block + 1; b != bodies.end(); ++b)
      EXPECT_TRUE(*b == *block || writes.count(b->substr(0, 2)) == 0) << "written after the block: " << *b;
    // The project given up for the backup's program closes, and the link with it.
    EXPECT_EQ(form->LinkState, 0);
    EXPECT_FALSE(PLC->Connected());
    EXPECT_EQ(PLC->Job, pjMonitor) << "no chain job";
    EXPECT_EQ(PLC->XferMode, xmIdle);
    EXPECT_FALSE(PLC->Busy);
    EXPECT_FALSE(PLC->Waiting);
    EXPECT_FALSE(progress().isVisible());
    EXPECT_FALSE(form->Gauge->isVisible());
  }
  PLC->Retry = retry;
}

// What shows the project: its open editor windows, tables and message lines.
struct ProjectViews {
  size_t editors = 0;
  int tables = 0, messages = 0;
  bool operator==(const ProjectViews&) const = default;
};
std::ostream& operator<<(std::ostream& os, const ProjectViews& v) {
  return os << v.editors << " editors, " << v.tables << " tables, " << v.messages << " messages";
}

class RestoreWithEditors : public SystemRestoreTest {
 protected:
  void SetUp() override {
    SystemRestoreTest::SetUp();
    Connect(0x520, 3);
    form->resize(900, 600);
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    // The project as a user has it: a unit in an editor of its own, a table,
    // a finding listed against a network.
    ASSERT_TRUE(frame_test::LayNets({frame_test::Plain(), frame_test::Plain()}));
    ASSERT_GT(PLC->MainSections.Count(), 0);
    TTvSection& unit = *PLC->MainSections.Objects(0);
    form->SectionList().ShowSection(&unit);
    ASSERT_NE(form->Tables.NewTable(tfNoDialog, ttUReg, "Plant", "R100"), nullptr);
    MessagePane(*form).AddMessage(unit.Nets[0]->Start, 0, 0, "finding");
    ASSERT_EQ(Views(), (ProjectViews{1, 1, 1}));
    TBackupContent c;
    c.ImageRecords = MakeImageRecords(PLC->ProjectMem->Image, PLC->ProjectMem->OSVersion);
    file = Write("program.jsb", c);
  }
  ProjectViews Views() const {
    return {form->SectionList().Windows.size(), form->Tables.Count(),
            FormDockMessage ? FormDockMessage->ListBox->count() : 0};
  }
  // "系统还原 ..." chosen from the PLC menu.
  void RestoreFromTheMenu() {
    chosen = file.string();
    form->UpdateSystemBackupActions();
    menu_pick::Pick(form->PlcMenu(), form->ActionReadFileToSys);
  }
  fs::path file;
};

// A program backup restored with the project's editors open: they close,
// with the tables and the message lines, before the program they show is
// freed, so nothing drawn behind the restore's windows reads a freed unit.
TEST_F(RestoreWithEditors, TheProjectsViewsCloseBeforeItsProgramIsReplaced) {
  std::vector<std::pair<std::string, ProjectViews>> seen;
  more = [&](QDialog& d) {
    const bool description = dynamic_cast<TFormFileDes*>(&d) != nullptr;
    if (description || dynamic_cast<TFormPLCSysBack*>(&d) != nullptr) {
      seen.emplace_back(description ? "description" : "progress", Views());
      // Behind a modal window the main window still repaints.
      for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible()) w->grab();
    }
    return -1;
  };
  RestoreFromTheMenu();
  ASSERT_EQ(seen.size(), 2u) << Boxes();
  for (const auto& [when, views] : seen) EXPECT_EQ(views, ProjectViews{}) << when;
  ASSERT_FALSE(boxes.empty());
  EXPECT_EQ(boxes[0], QString::fromUtf8("还原完成!"));
  EXPECT_EQ(form->LinkState, 0) << "the project closes after its program was restored";
}

// The project's status page, shown and watching a register, closes with the
// project's other views once the restore gives the project up: by the time
// the restore asks whether the controller is to run, it is neither on screen
// nor watching.
TEST_F(RestoreWithEditors, TheProjectsStatusPageClosesWithItsOtherViews) {
  TFormDockStatusPage& page = form->StatusPageForm();
  ASSERT_NE(page.AddPage("Plant"), nullptr);
  EntryCell cell;
  ASSERT_TRUE(page.AddRefToken(cell, "R100"));
  form->ShowDockForm(&page);
  ASSERT_TRUE(QTest::qWaitFor([&page] { return page.isVisible(); }, 2000));
  ASSERT_GT(page.MonitorRefs.Count(), 0);
  struct {
    bool asked = false, shown = true;
    int pages = -1, watched = -1;
  } atRun;
  const TMsgBoxAnswer recorder = SetMsgBoxAnswer({});
  SetMsgBoxAnswer([&](QMessageBox& box) {
    if (box.text() == QString::fromUtf8("请确认PLC是否要执行运转!"))
      atRun = {true, page.isVisible(), page.Pages.Count(), page.MonitorRefs.Count()};
    return recorder(box);
  });
  RestoreFromTheMenu();
  SetMsgBoxAnswer(recorder);
  ASSERT_TRUE(atRun.asked) << Boxes();
  EXPECT_FALSE(atRun.shown);
  EXPECT_EQ(atRun.pages, 0);
  EXPECT_EQ(atRun.watched, 0);
  EXPECT_EQ(form->LinkState, 0);
}

// Stopped before the project is given up, the restore leaves it open with
// everything it shows: a running controller that is not to be stopped, or
// the question to save the changed project cancelled.
TEST_F(RestoreWithEditors, StoppedBeforeTheProjectIsGivenUpItStaysOpen) {
  struct Case {
    const char* name;
    bool running, modified;
    QMessageBox::StandardButton answer;
    const char* asked;
  };
  const Case kCases[] = {
      {"the controller is not to stop", true, false, QMessageBox::No, "请确认PLC是否要停止运转!"},
      {"saving the project cancelled", false, true, QMessageBox::Cancel, "资料已变更! 是否要存盘?"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    {
      std::lock_guard<std::mutex> lock(controller->mutex);
      controller->running = c.running;
    }
    PLC->RefreshStatus(false);
    form->SetModified(c.modified, kNoArea);
    answer = c.answer;
    boxes.clear();
    enabled.clear();
    RestoreFromTheMenu();
    ASSERT_FALSE(boxes.empty());
    EXPECT_EQ(boxes.back(), QString::fromUtf8(c.asked));
    EXPECT_TRUE(enabled.empty()) << "nothing written";
    EXPECT_EQ(form->LinkState, 2);
    EXPECT_EQ(Views(), (ProjectViews{1, 1, 1}));
    EXPECT_EQ(form->Modified, c.modified);
  }
}

// The ModBus guard: a file whose R4047 puts the port in use on ModBus asks
// first (No: nothing written); Yes keeps the controller's R4047, and the
// port in use keeps its register while the other special registers are
// written from the file.
TEST_F(SystemRestoreTest, TheLinksPortKeepsItsProtocolAndSettings) {
  Connect(1100, 3);
  form->SetLinkState(5);  // over the network: the port's new value is not moved to at the end
  for (const char* r : {"R4047", "R4043", "R4000"}) Key(r);
  TBackupContent c;
  c.SpecialRegisters.assign(328, 0);
  c.SpecialRegisters[4047 - 3840] = 0x5508;  // ModBus on port 3
  c.SpecialRegisters[4043 - 3840] = 0x0777;  // port 3's settings
  c.SpecialRegisters[4000 - 3840] = 0x4000;
  const fs::path file = Write("modbus.jsb", c);
  for (const auto& [yes, written] : {std::pair<bool, bool>{false, false}, {true, true}}) {
    SCOPED_TRACE(yes);
    Set("R4047", 0x0001);
    Set("R4043", 0x0123);
    Set("R4000", 0);
    answer = QMessageBox::No;
    boxes.clear();
    enabled.clear();
    more = [&, yes = yes](QDialog& d) {
      if (dynamic_cast<TFormFileDes*>(&d) != nullptr) {
        answer = yes ? QMessageBox::Yes : QMessageBox::No;
        return int(QDialog::Accepted);
      }
      if (dynamic_cast<TFormPLCSysBack*>(&d)) answer = QMessageBox::No;  // then: run the PLC?
      return -1;
    };
    Restore(file);
    ASSERT_FALSE(boxes.empty());
    EXPECT_EQ(boxes[0], QString::fromUtf8(
                            "目前PLC联机之通讯端口在系统还原文件内之设定为ModBus通讯协议,"
                            "执行系统还原文件后将无法继续联机(Quillon须使用Tovrin通讯协议)!\n是否要继续?"));
    EXPECT_EQ(captions[0], QString::fromUtf8("系统还原"));
    EXPECT_EQ(!enabled.empty(), written);
    EXPECT_EQ(PeerWord("R4000"), written ? 0x4000 : 0);
    EXPECT_EQ(PeerWord("R4047"), 0x0001) << "the controller's protocol kept";
    EXPECT_EQ(PeerWord("R4043"), 0x0123) << "the port in use kept";
  }
}

// The station of the state block becomes the link's; the PLC ID of the
// backup is sent after the write; a running controller is asked to stop
// first (No ends).
TEST_F(SystemRestoreTest, StationPlcIdAndARunningController) {
  TBackupContent c;
  c.HasState = true;
  c.State[0] = 7;
  c.Link.Texts = {"PLC1", "TCP", "", "", "", ""};
  TTagFileHeader h = MakeFileHeader(form->Naming, form->ModelName, *PLC->ProjectMem);
  SetBackupHeaderFields(h, "ID123456", "");
  const fs::path file = Write("state.jsb", c, &h);
  size_t seen = 0;
  BodiesSince(*peer, seen);
  Restore(file);
  EXPECT_EQ(enabled, "10000000");
  EXPECT_EQ(PLC->StationNo, 7);
  ASSERT_NE(form->LinkForm().SelectedProfile(), nullptr);
  EXPECT_EQ(form->LinkForm().SelectedProfile()->Station, 7);
  const std::string id = Format("25%04X0", uint16_t(~PLC->AccessWord())) + "ID123456";
  const std::vector<std::string> bodies = BodiesSince(*peer, seen);
  EXPECT_NE(std::find(bodies.begin(), bodies.end(), id), bodies.end()) << "the PLC ID request";

  // Running: 4111, and No leaves the controller alone.
  {
    std::lock_guard<std::mutex> lock(controller->mutex);
    controller->running = true;
  }
  PLC->RefreshStatus(false);
  boxes.clear();
  enabled.clear();
  Restore(file);
  EXPECT_EQ(boxes, std::vector<QString>{QString::fromUtf8("请确认PLC是否要停止运转!")}) << Boxes();
  EXPECT_TRUE(enabled.empty());
}

// The requests after "还原完成!" that the controller refuses are told once
// each: the RUN asked for, and the Flash save of the CPUs that keep one.
TEST_F(SystemRestoreTest, ARefusalAfterTheRestoreIsTold) {
  const QString done = QString::fromUtf8("还原完成!"), askRun = QString::fromUtf8("请确认PLC是否要执行运转!");
  const struct {
    const char* name;
    uint16_t cpu;
    const char* refused;  // the command the controller refuses once
    int digit;
    QMessageBox::StandardButton run;  // the answer to the RUN question
    QString told;
  } rows[] = {
      {"the RUN, digit 1", 1100, "1A", 1, QMessageBox::Yes, QString::fromUtf8("PLC未接受写入的数值!")},
      {"the RUN, digit 2", 1100, "1A", 2, QMessageBox::Yes, QString::fromUtf8("不合法数值")},
      {"the Flash save, digit 1", 0x500, "33", 1, QMessageBox::No, QString::fromUtf8("PLC未接受写入的数值!")},
  };
  TBackupContent c;
  c.Registers1.assign(3840, 0);
  const fs::path file = Write("registers.jsb", c);
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    ASSERT_NO_FATAL_FAILURE(Connect(r.cpu, 3));
    {
      std::lock_guard<std::mutex> lock(controller->mutex);
      controller->running = false;
      controller->refuseCommand = r.refused;
      controller->refuseDigit = r.digit;
      controller->refusalsLeft = 1;
    }
    answer = r.run;
    boxes.clear();
    Restore(file);
    EXPECT_EQ(boxes, (std::vector<QString>{done, askRun, r.told})) << Boxes();
    std::lock_guard<std::mutex> lock(controller->mutex);
    EXPECT_EQ(controller->refusalsLeft, 0) << "the request went out";
    EXPECT_FALSE(controller->running);
    controller->refusalsLeft = 0;
  }
  EXPECT_FALSE(PLC->IsRun());
}

// Each write of the restore beside its areas (the station before them, the
// PLC ID and the other ports' words after them) that the controller refuses
// or leaves unanswered (4304 answered No) ends the restore: told once, no
// "还原完成!", no RUN question, and nothing written after it.
TEST_F(SystemRestoreTest, AWriteOfTheRestoreNotTakenEndsItWithoutDone) {
  form->SetLinkState(5);  // over the network: the port in use keeps its word
  const int retry = PLC->Retry;
  PLC->Retry = 1;
  Key("R4047");
  // The body of a write to ref, up to its value.
  const auto writeOf = [this](const char* ref) {
    size_t seen = peer->RequestCount();
    EXPECT_TRUE(PLC->WriteRegister(ref, 0x1234, false));
    const std::vector<std::string> bodies = peer->BodiesSince(seen);
    EXPECT_FALSE(bodies.empty());
    const std::string body = bodies.empty() ? std::string() : bodies.back();
    EXPECT_EQ(body.substr(body.size() - 4), "1234");
    return body.substr(0, body.size() - 4);
  };
  const std::string access = Format("%04X", uint16_t(~PLC->AccessWord()));
  const std::string station = "25" + access + "7", plcId = "25" + access + "0", r4047 = writeOf("R4047");
  const QString notTaken = QString::fromUtf8("PLC未接受写入的数值!"),
                invalid = QString::fromUtf8("不合法数值");
  const QString noAnswer = QString::fromUtf8("联机发生错误*,是否继续尝试联机?"),
                linkFailed = QString::fromUtf8("联机发生错误或取消联机动作!");
  const struct {
    const char* name;
    std::string prefix;  // the request not taken
    int digit;           // 0: no answer, 4304 answered No
    bool areasWritten;
  } rows[] = {
      {"the station, digit 1", station, 1, false},
      {"the station, digit 2", station, 2, false},
      {"the station, no answer", station, 0, false},
      {"the PLC ID, digit 1", plcId, 1, true},
      {"the PLC ID, no answer", plcId, 0, true},
      {"R4047, digit 1", r4047, 1, true},
      {"R4047, digit 2", r4047, 2, true},
      {"R4047, no answer", r4047, 0, true},
  };
  TBackupContent c;
  c.HasState = true;
  c.State[0] = 7;
  c.State[20] = 0x02;  // R4047 of the state block
  c.Link.Texts = {"PLC1", "TCP", "", "", "", ""};
  TTagFileHeader h = MakeFileHeader(form->Naming, form->ModelName, *PLC->ProjectMem);
  h[177] = 0x40;  // of the newer family: the port words go too
  SetBackupHeaderFields(h, "ID123456", "");
  const fs::path file = Write("state.jsb", c, &h);
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    if (!PLC->Connected()) {
      ASSERT_NO_FATAL_FAILURE(Connect(1100, 3));
      form->SetLinkState(5);
    }
    PLC->StationNo = 1;
    form->LinkForm().SelectedProfile()->Station = 1;
    Set("R4047", 0x1111);
    registers->Fail(r.prefix, r.digit);
    answer = QMessageBox::No;  // 4304, and the RUN question if it came
    boxes.clear();
    enabled.clear();
    size_t seen = peer->RequestCount();
    Restore(file);
    EXPECT_TRUE(registers->Heal()) << "the request went out";
    std::vector<QString> shown;
    for (const QString& b : boxes)
      shown.push_back(b.contains(QString::fromUtf8("是否继续尝试联机")) ? noAnswer : b);
    const std::vector<QString> told = r.digit == 1   ? std::vector<QString>{notTaken}
                                      : r.digit == 2 ? std::vector<QString>{invalid}
                                                     : std::vector<QString>{noAnswer, linkFailed};
    EXPECT_EQ(shown, told) << Boxes();
    EXPECT_EQ(!enabled.empty(), r.areasWritten);
    const std::vector<std::string> bodies = peer->BodiesSince(seen);
    const auto sent = [&](const std::string& prefix) {
      return std::count_if(bodies.begin(), bodies.end(),
                           [&](const std::string& b) { return b.rfind(prefix, 0) == 0; });
    };
    if (r.digit != 0) EXPECT_EQ(sent(r.prefix), 1) << "not sent again";
    if (r.prefix == station) {
      EXPECT_EQ(sent(plcId), 0);
      if (r.digit != 0) EXPECT_EQ(PLC->StationNo, 1) << "a number refused is not the link's";
      EXPECT_EQ(form->LinkForm().SelectedProfile()->Station, PLC->StationNo);
    }
    if (r.prefix != r4047) EXPECT_EQ(sent(r4047), 0);
    EXPECT_EQ(PeerWord("R4047"), 0x1111) << "nothing written after the write not taken";
    std::lock_guard<std::mutex> lock(controller->mutex);
    EXPECT_FALSE(controller->running);
  }
  PLC->Retry = retry;
}

// A memory pack is told first; the encrypted password made on demand; a
// register backup of the other family offers to swap the bytes.
TEST_F(SystemRestoreTest, MemoryPackEncryptedPasswordAndByteOrder) {
  {
    std::lock_guard<std::mutex> lock(controller->mutex);
    controller->statusByte0 = 0x08;
  }
  PLC->RefreshStatus(false);
  more = [](QDialog& d) { return dynamic_cast<QFileDialog*>(&d) ? int(QDialog::Rejected) : -1; };
  Restore(dir / "none.jsb");
  EXPECT_EQ(boxes, std::vector<QString>{QString::fromUtf8("PLC存在MEMORY_PACK!")});
  EXPECT_EQ(captions, std::vector<QString>{QString::fromUtf8("MEMORY_PACK信息")});
  {
    std::lock_guard<std::mutex> lock(controller->mutex);
    controller->statusByte0 = 0;
  }
  PLC->RefreshStatus(false);

  // "加密密码产生": the password cut to 6 characters, the key to the rest of 12.
  more = [](QDialog& d) {
    if (auto* f = dynamic_cast<TFormPasswordB*>(&d)) {
      QTest::keyClicks(f->Edit1, "pw7788xx");
      QTest::keyClicks(f->Edit2, "abcdef123");
      return int(QDialog::Accepted);
    }
    return -1;
  };
  boxes.clear();
  captions.clear();
  form->MMSysFilePswRand->trigger();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(captions[0], QString::fromUtf8("加密密码"));
  EXPECT_EQ(boxes[0].toStdString(), MakeEncryptedPassword("ABCDEF", "PW7788", form->CryptLib2));

  // A 3.x backup restored into a 4.x controller: Yes swaps the bytes.
  more = {};
  Key("R0");
  TBackupContent c;
  c.Registers1.assign(3840, 0);
  c.Registers1[0] = 0x1234;
  TTagFileHeader old = MakeFileHeader(form->Naming, form->ModelName, *PLC->ProjectMem);
  old[177] = 0x30;
  const fs::path file = Write("old.jsb", c, &old);
  for (const auto& [yes, r0] : {std::pair<bool, uint16_t>{true, 0x3412}, {false, 0x1234}}) {
    answer = yes ? QMessageBox::Yes : QMessageBox::No;
    more = [&](QDialog& d) {
      if (dynamic_cast<TFormFileDes*>(&d)) answer = QMessageBox::No;
      return -1;
    };
    boxes.clear();
    captions.clear();
    Restore(file);
    ASSERT_FALSE(boxes.empty());
    const AnsiString v3 = form->Naming.SeriesName(1), v4 = form->Naming.SeriesName(2);
    EXPECT_EQ(boxes[0],
              FromGbk(Format(Utf8ToGbk("原先缓存器备份为%s-PLC(v3.x),目前联机为%s-PLC(v4.x)?").c_str(),
                             v3.c_str(), v4.c_str())));
    EXPECT_EQ(PeerWord("R0"), r0);
  }
}

// Over a serial link the PC's port follows the new settings of the port in
// use once the areas are written (the RS232 profile too); a rate the PC
// can't take is refused and leaves port and controller as they were.
TEST_F(SystemRestoreTest, TheSerialPortFollowsThePortInUse) {
  Connect(1100, 3);  // the link runs through port 3 (R4043)
  Key("R4043");
  const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
  ASSERT_GE(master, 0);
  ASSERT_EQ(::grantpt(master), 0);
  ASSERT_EQ(::unlockpt(master), 0);
  const std::string slave = ::ptsname(master);
  TComm& comm = *form->Comm;
  comm.CommName = slave;
  comm.SetBaudRate(9600);
  comm.StartComm();
  LinkIniInf& profile = *form->LinkForm().SelectedProfile();
  profile.Type = "RS232";
  profile.ValueA = 9600;
  auto speed = [&] {
    termios t{};
    EXPECT_EQ(::tcgetattr(master, &t), 0);
    return ::cfgetospeed(&t);
  };
  // The body of the port's word write, up to its value.
  size_t seen = peer->RequestCount();
  ASSERT_TRUE(PLC->WriteRegister("R4043", 0x1234, false));
  std::string r4043 = peer->BodiesSince(seen).back();
  ASSERT_EQ(r4043.substr(r4043.size() - 4), "1234");
  r4043.resize(r4043.size() - 4);
  uint16_t word = 0;
  ASSERT_TRUE(PLC->ReadRegisters("R4043", &word, 1));
  const std::string read4043 = peer->BodiesSince(seen).back();
  const QString done = QString::fromUtf8("还原完成!"), askRun = QString::fromUtf8("请确认PLC是否要执行运转!");
  // 0x56 marks the new layout: rate index in bits 0-3, 8 data bits 0x40,
  // even parity 0x20, 2 stop bits 0x10 (clear here: one); a pty keeps only
  // the rate, the port's settings tell the rest. The move is the restore's
  // last write: a rate the PC can't take, or a word the controller refused,
  // ends it without "还原完成!". The port's word not read before the areas
  // ends the restore before them: the file's word would go with the areas.
  const struct {
    uint16_t word;
    std::string refused;  // the request refused with digit 1
    std::vector<QString> boxes;
  } rows[] = {
      {0x566B, "", {done, askRun}},
      {0x5634, "", {QString::fromUtf8("设定通讯参数(通讯速率),导致目前联机无法正常运作!")}},
      {0x566B, r4043, {QString::fromUtf8("PLC未接受写入的数值!")}},
      {0x566B, read4043, {QString::fromUtf8("联机发生错误或取消联机动作!")}},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(testing::Message() << r.word << " refused: " << r.refused);
    const bool moved = r.boxes.back() == askRun;
    Set("R4043", 0x5601);
    if (!r.refused.empty()) {
      std::lock_guard<std::mutex> lock(registers->mutex);
      registers->faultPrefix = r.refused;
      registers->faultDigit = 1;
    }
    TBackupContent content;
    content.SpecialRegisters.assign(328, 0);
    content.SpecialRegisters[4043 - 3840] = r.word;
    const fs::path file = Write("port.jsb", content);
    const speed_t before = speed();
    boxes.clear();
    captions.clear();
    enabled.clear();
    Restore(file);
    EXPECT_EQ(boxes, r.boxes) << Boxes();
    EXPECT_EQ(enabled.empty(), r.refused == read4043) << "the areas written";
    if (r.word == 0x5634) {
      EXPECT_EQ(captions.back(), QString::fromUtf8("通讯参数设定"));
    }
    Settle();
    EXPECT_EQ(PeerWord("R4043"), moved ? r.word : 0x5601);
    EXPECT_EQ(speed(), moved ? speed_t(B57600) : before);
    if (moved) {
      EXPECT_EQ(comm.Parity(), TParity::Even);
      EXPECT_EQ(comm.ByteSize(), TByteSize::_8);
      EXPECT_EQ(comm.StopBits(), TStopBits::_1);
    }
  }
  EXPECT_EQ(profile.ValueA, 57600);
  EXPECT_EQ(profile.ValueB, 2);
  EXPECT_EQ(profile.DataBits, 3);
  EXPECT_EQ(profile.StopBits, 0);
  comm.StopComm();
  ::close(master);
}

// The switch of the link's own port to ModBus ends the link, so it is the
// restore's last write: the RUN question comes before it, and "还原完成!"
// only once the controller did not refuse it. A refused switch is told and
// the link goes on.
TEST_F(SystemRestoreTest, TheLinksPortSwitchedToModbusIsTheRestoresLastWrite) {
  Connect(1100, 3);  // the link runs through port 3 (R4043)
  for (const char* r : {"R4047", "R4043"}) Key(r);
  const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
  ASSERT_GE(master, 0);
  ASSERT_EQ(::grantpt(master), 0);
  ASSERT_EQ(::unlockpt(master), 0);
  TComm& comm = *form->Comm;
  comm.CommName = ::ptsname(master);
  comm.SetBaudRate(9600);
  comm.StartComm();
  LinkIniInf& profile = *form->LinkForm().SelectedProfile();
  profile.Type = "RS232";
  profile.ValueA = 9600;
  size_t seen = peer->RequestCount();
  ASSERT_TRUE(PLC->WriteRegister("R4047", 0x1234, false));
  std::string r4047 = peer->BodiesSince(seen).back();
  ASSERT_EQ(r4047.substr(r4047.size() - 4), "1234");
  r4047.resize(r4047.size() - 4);
  TBackupContent c;
  c.SpecialRegisters.assign(328, 0);
  c.SpecialRegisters[4047 - 3840] = 0x5508;  // ModBus on port 3
  c.SpecialRegisters[4043 - 3840] = 0x566B;
  const fs::path file = Write("modbus.jsb", c);
  const QString askModbus = QString::fromUtf8(
      "目前PLC联机之通讯端口在系统还原文件内之设定为ModBus通讯协议,"
      "执行系统还原文件后将无法继续联机(Quillon须使用Tovrin通讯协议)!\n是否要继续?");
  const QString askRun = QString::fromUtf8("请确认PLC是否要执行运转!");
  for (const bool refused : {false, true}) {
    SCOPED_TRACE(refused ? "refused" : "taken");
    if (!PLC->Connected()) ASSERT_NO_FATAL_FAILURE(Connect(1100, 3));
    form->SetLinkState(2);
    Set("R4047", 0x0001);
    Set("R4043", 0x5601);
    if (refused) {
      std::lock_guard<std::mutex> lock(registers->mutex);
      registers->faultPrefix = r4047;
      registers->faultDigit = 1;
    }
    more = [this](QDialog& d) {
      if (dynamic_cast<TFormFileDes*>(&d) != nullptr) answer = QMessageBox::Yes;    // go on with ModBus
      if (dynamic_cast<TFormPLCSysBack*>(&d) != nullptr) answer = QMessageBox::No;  // then: no RUN
      return -1;
    };
    boxes.clear();
    Restore(file);
    more = {};
    const QString last = refused ? QString::fromUtf8("PLC未接受写入的数值!") : QString::fromUtf8("还原完成!");
    EXPECT_EQ(boxes, (std::vector<QString>{askModbus, askRun, last})) << Boxes();
    EXPECT_EQ(PeerWord("R4043"), 0x566B) << "the port's word before the switch";
    EXPECT_EQ(PeerWord("R4047"), refused ? 0x0001 : 0x5508);
    EXPECT_EQ(PLC->Connected(), refused) << "the switch ends the link";
  }
  comm.StopComm();
  ::close(master);
}

// Cancel in the progress window: the gauge hides, the transfer ends, and the
// link, which stays online, polls again; no "还原完成!".
TEST_F(SystemRestoreTest, CancelInTheProgressWindowEndsTheTransfer) {
  TBackupContent c;
  c.Registers1.assign(3840, 1);
  const fs::path file = Write("cancel.jsb", c);
  more = [](QDialog& d) {
    auto* p = dynamic_cast<TFormPLCSysBack*>(&d);
    if (p == nullptr) return -1;
    p->BitBtnCancel->click();
    return AwaitProgress(d);
  };
  form->TimerClock->start(1000);
  form->Gauge->show();
  Restore(file);
  EXPECT_TRUE(boxes.empty()) << Boxes();
  EXPECT_TRUE(form->TimerClock->isActive());
  EXPECT_TRUE(form->Gauge->isHidden());
  EXPECT_EQ(PLC->Job, pjMonitor) << "the transfer ended";
  EXPECT_EQ(PLC->LinkResult, 0);
}

// A block of the system restore or backup that the controller refuses holds
// the progress window until 取消: the window tells the refusal in the hint of
// the block's area, in the words its box would use (it showed the block's
// range only, and nothing told the refusal), and nothing goes after the block.
TEST_F(SystemRestoreTest, ARefusedBlockIsToldInTheProgressWindow) {
  // Waits until the window stands on the refusal, notes what the registers'
  // hint shows, and gives 取消.
  QString hint;
  const auto standThenCancel = [&hint](QDialog& d) {
    auto* p = dynamic_cast<TFormPLCSysBack*>(&d);
    if (p == nullptr) return -1;
    EXPECT_TRUE(QTest::qWaitFor([] { return PLC->SysChainRefusal() != 0; }, 5000)) << "no refusal came";
    QTest::qWait(300);
    hint = p->LabelBackRHint->text();
    p->BitBtnCancel->click();
    return AwaitProgress(d);
  };
  form->TimerClock->start(1000);
  {
    SCOPED_TRACE("restore");
    TBackupContent c;
    c.Registers1.assign(3840, 1);
    const fs::path file = Write("refused.jsb", c);
    more = standThenCancel;
    size_t seen = peer->RequestCount();
    registers->Fail("17", 1);
    Restore(file);
    EXPECT_TRUE(registers->Heal()) << "the block went out";
    EXPECT_EQ(hint, QString::fromUtf8("PLC未接受写入的数值!"));
    EXPECT_TRUE(boxes.empty()) << Boxes();
    const std::vector<std::string> bodies = peer->BodiesSince(seen);
    EXPECT_EQ(std::count_if(bodies.begin(), bodies.end(),
                            [](const std::string& b) { return b.rfind("17", 0) == 0; }),
              1)
        << "a block written after the refused one";
    EXPECT_EQ(PLC->Job, pjMonitor) << "the transfer ended";
    EXPECT_EQ(PLC->LinkResult, 0);
  }
  {
    SCOPED_TRACE("backup");
    const fs::path file = dir / "refused-read.jsb";
    hint.clear();
    boxes.clear();
    answerDialog = [&](QDialog& d) {
      if (AnswerRegisterBackup(d, file)) return int(QDialog::Accepted);
      const int r = standThenCancel(d);
      return r >= 0 ? r : int(QDialog::Accepted);
    };
    registers->Fail("15", 1);
    form->UpdateSystemBackupActions();
    form->ActionReadSysToFile->trigger();
    EXPECT_TRUE(registers->Heal()) << "the block went out";
    EXPECT_EQ(hint, QString::fromUtf8("联机发生错误或取消联机动作!"));
    EXPECT_EQ(boxes, std::vector<QString>{QString::fromUtf8("取消备份!")}) << Boxes();
    EXPECT_FALSE(fs::exists(file));
    EXPECT_EQ(PLC->Job, pjMonitor) << "the transfer ended";
    EXPECT_EQ(PLC->LinkResult, 0);
  }
}

// A backup of another model class: the project keeps its class, unless the
// program is of the MA/MB kind and the project's class is not MC (1169,
// nothing written).
TEST_F(SystemRestoreTest, AnotherModelClass) {
  Connect(0x520, 3);
  TPLCMem& m = *PLC->ProjectMem;
  const bool mamb = GetLadIsMAMBType(CodeWords(m.Image), m.GetMemWords());
  TBackupContent c;
  c.ImageRecords = MakeImageRecords(m.Image, m.OSVersion);
  TTagFileHeader h = MakeFileHeader(form->Naming, form->ModelName, m);
  h[176] = 64;
  const fs::path file = Write("class.jsb", c, &h);
  const uint8_t before = m.ModelClass;
  ASSERT_NE(before, 64);
  Restore(file);
  ASSERT_FALSE(boxes.empty());
  if (mamb) {
    EXPECT_EQ(boxes[0],
              FromGbk(Format(Utf8ToGbk("目前连线PLC型号 [%s] 与专案 [%s] 不同!").c_str(), "MA", "MC")));
    EXPECT_EQ(captions[0], QString::fromUtf8("系统还原"));
    EXPECT_TRUE(enabled.empty()) << "nothing written";
  } else {
    EXPECT_EQ(boxes[0], QString::fromUtf8("还原完成!"));
  }
  EXPECT_EQ(PLC->ProjectMem->ModelClass, before);
}

// The backup's program is judged in its own layout: an MC model's interrupt
// label far into a 4.x program still counts when the project open is of the
// older, shorter layout (and of another class).
TEST_F(SystemRestoreTest, AnMcProgramIsJudgedInItsOwnLayout) {
  Connect(0x420, 3);
  TPLCMem& m = *PLC->ProjectMem;
  ASSERT_TRUE(m.Init(64, 0x420));
  constexpr auto chars = [](char a, char b) { return uint16_t((a << 7) | b); };
  // Text networks reach past the older layout's end; the label "INT0" follows.
  std::vector<frame_test::NetCode> nets(70, frame_test::TextNet(std::string(400, 'x')));
  nets.push_back(frame_test::Code({0xEF00 | 'I', chars('N', 'T'), chars('0', 0), 0, 0x4000, 0xC100}));
  ASSERT_TRUE(frame_test::LayNets(nets));
  ASSERT_TRUE(GetLadIsMAMBType(CodeWords(m.Image), m.GetMemWords()));
  TBackupContent c;
  c.ImageRecords = MakeImageRecords(m.Image, m.OSVersion);
  const TTagFileHeader h = MakeFileHeader(form->Naming, form->ModelName, m);
  const fs::path file = Write("mc.jsb", c, &h);
  ASSERT_TRUE(m.Init(16, 0x300));
  ASSERT_TRUE(frame_test::LayNets({frame_test::Plain()}));
  Restore(file);
  const QString refused = QString::fromUtf8("目前连线PLC型号 [MA] 与专案 [MC] 不同!");
  EXPECT_TRUE(std::find(boxes.begin(), boxes.end(), refused) != boxes.end()) << Boxes();
  EXPECT_TRUE(enabled.empty()) << "nothing written";
  EXPECT_EQ(PLC->ProjectMem->ModelClass, 16);
  EXPECT_EQ(PLC->ProjectMem->OSVersion, 0x300);
}

// The communication-mode restore: no project online, the restore opens a
// link of its own through the connection manager's profile and writes the
// backup; the caller closes the link.
TEST_F(SystemRestoreTest, CommunicationModeRestoreOpensItsOwnLink) {
  Key("R0");
  Set("R0", 0);
  TBackupContent c;
  c.Registers1.assign(3840, 0);
  c.Registers1[0] = 0x6060;
  chosen = Write("comm.jsb", c).string();
  GoOffline();
  EXPECT_TRUE(form->RestoreSysFile(false));
  EXPECT_EQ(enabled, "00001000");
  ASSERT_FALSE(boxes.empty()) << Boxes();
  EXPECT_EQ(boxes[0], QString::fromUtf8("还原完成!"));
  PLC->CloseLink();
  EXPECT_EQ(registers->Word(Key("R0").first, Key("R0").second), 0x6060);
  bool managerShown = false;
  for (const QString& d : dialogs) managerShown = managerShown || d == form->LinkForm().objectName();
  EXPECT_TRUE(managerShown);
}

// The register comparison reads its backup here: registers without the
// program or a conversion question, and the family they were taken from.
TEST_F(SystemRestoreTest, TheRegisterComparisonReadsItsBackup) {
  TBackupContent regs;
  regs.Registers1.assign(3840, 0x0102);
  TBackupContent program;
  program.ImageRecords = MakeImageRecords(PLC->ProjectMem->Image, PLC->ProjectMem->OSVersion);
  TTagFileHeader older = MakeFileHeader(form->Naming, form->ModelName, *PLC->ProjectMem);
  older[177] = 0x30;
  struct Case {
    const char* name;
    fs::path file;
    bool read;
    uint16_t cpu;
  };
  const Case kCases[] = {
      {"4.x registers", Write("r4.jsb", regs), true, 0x400},
      {"3.x registers", Write("r3.jsb", regs, &older), true, 0x300},
      {"only a program", Write("p.jsb", program), false, 0},
  };
  for (const Case& k : kCases) {
    SCOPED_TRACE(k.name);
    chosen = k.file.string();
    boxes.clear();
    uint16_t cpu = 0;
    EXPECT_EQ(form->ReadRegisterBackup(cpu), k.read);
    if (k.read) {
      EXPECT_EQ(cpu, k.cpu);
    }
    EXPECT_TRUE(boxes.empty()) << "no conversion question: " << Boxes();
    EXPECT_FALSE(FormPLCSysBack->LabelBackLad->isEnabled()) << "the program is not loaded";
  }
  EXPECT_EQ(PLC->SysBackupTable[4066], 0x0102);
}

// The PLC menu's commands that meet the controller with the main form's
// link closed: "系统还原 ..." with no project open and "缓存器比较"; each
// opens a link through the connection manager's profile, aimed at the
// controller on 127.0.0.1, and closes it again.
class CommModeBackupTest : public SystemRestoreTest {
 protected:
  void SetUp() override {
    SystemRestoreTest::SetUp();
    // The peer's keys are found through the link, before it closes.
    Key("R0");
    Key("D3072");
    GoOffline();
    // The register list is one of the forms the program makes at start-up.
    if (FormDataView == nullptr) dataView = std::make_unique<TFormDataView>();
    if (dataView) FormDataView = dataView.get();
  }
  void TearDown() override {
    if (dataView) FormDataView = nullptr;
    dataView.reset();
    SystemRestoreTest::TearDown();
  }
  // The command clicked in the PLC menu.
  void Pick(QAction* action) {
    form->UpdateControllerActions();
    ASSERT_NO_FATAL_FAILURE(menu_pick::Pick(form->PlcMenu(), action));
  }
  // The link closed, the link state as expected, the clock left stopped.
  void ExpectClosed(TLinkState state) {
    EXPECT_EQ(PLC->Medium, lmNone);
    EXPECT_FALSE(PLC->Connected());
    EXPECT_EQ(form->LinkState, state);
    EXPECT_FALSE(form->TimerClock->isActive());
  }
  // Where a dialog came among those shown (dialogs.size() when it never did).
  size_t Shown(const QString& name) const {
    return size_t(std::find(dialogs.begin(), dialogs.end(), name) - dialogs.begin());
  }
  QString Manager() const { return form->LinkForm().objectName(); }
  // A register backup (".xrd") whose R0 is r0, everything else 0.
  fs::path WriteXrd(uint16_t r0) {
    std::vector<uint16_t> words(size_t(reg_backup::kBlocks) * reg_backup::kBlockWords, 0);
    words[0] = r0;
    const std::vector<uint8_t> bytes = reg_backup::Pack(words.data());
    const fs::path path = dir / "regs.xrd";
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return path;
  }

  std::unique_ptr<TFormDataView> dataView;
};

TEST_F(CommModeBackupTest, TheRestoreFromThePlcMenuLeavesNeitherLinkNorProject) {
  form->SetLinkState(1);
  form->UpdateControllerActions();
  EXPECT_FALSE(form->ActionCommRestore->isEnabled()) << "only with no project open";
  form->SetLinkState(0);

  Set("R0", 0);
  TBackupContent c;
  c.Registers1.assign(3840, 0);
  c.Registers1[0] = 0x6060;
  chosen = Write("comm.jsb", c).string();
  Pick(form->ActionCommRestore);
  EXPECT_EQ(PeerWord("R0"), 0x6060);
  EXPECT_EQ(boxes, (std::vector<QString>{QString::fromUtf8("还原完成!"),
                                         QString::fromUtf8("请确认PLC是否要执行运转!")}))
      << Boxes();
  EXPECT_LT(Shown(form->OpenDialogJSB->objectName()), Shown(Manager())) << "the file before the link";
  EXPECT_LT(Shown(Manager()), Shown(FormPLCSysBack->objectName()));
  ExpectClosed(0);

  // The file dialog cancelled: no link is opened.
  more = [](QDialog& d) { return dynamic_cast<QFileDialog*>(&d) ? int(QDialog::Rejected) : -1; };
  dialogs.clear();
  boxes.clear();
  const size_t requests = peer->Requests().size();
  Pick(form->ActionCommRestore);
  EXPECT_EQ(Shown(Manager()), dialogs.size());
  EXPECT_TRUE(boxes.empty()) << Boxes();
  EXPECT_EQ(peer->Requests().size(), requests);
  ExpectClosed(0);
}

// A program restored into a controller with a MEMORY_PACK is to be burnt
// there later: said once the restore is done, and only then.
TEST_F(CommModeBackupTest, AProgramRestoredBesideAMemoryPackIsToBeBurnt) {
  TPLCMem& m = *PLC->ProjectMem;
  TBackupContent program;
  program.ImageRecords = MakeImageRecords(m.Image, m.OSVersion);
  TBackupContent regs;
  regs.Registers1.assign(3840, 0);
  struct Case {
    const char* name;
    const TBackupContent* content;
    uint8_t status0;
    bool burn;
  };
  const Case kCases[] = {
      {"program, pack", &program, 0x08, true},
      {"program, no pack", &program, 0x00, false},
      {"registers only, pack", &regs, 0x08, false},
  };
  for (const Case& k : kCases) {
    SCOPED_TRACE(k.name);
    {
      std::lock_guard<std::mutex> lock(controller->mutex);
      controller->cpu = 0x520;  // of the project's 5.x family
      controller->statusByte0 = k.status0;
    }
    chosen = Write("pack.jsb", *k.content).string();
    boxes.clear();
    captions.clear();
    Pick(form->ActionCommRestore);
    ASSERT_FALSE(boxes.empty());
    EXPECT_EQ(boxes[0], QString::fromUtf8("还原完成!")) << Boxes();
    const bool burn =
        boxes.back() == QString::fromUtf8("PLC存在MEMORY_PACK!\n 重新联机后执行烧录至MEMORY_PACK");
    EXPECT_EQ(burn, k.burn) << Boxes();
    if (burn) {
      EXPECT_EQ(captions.back(), QString::fromUtf8("MEMORY_PACK信息"));
    }
    ExpectClosed(0);
  }
}

// "缓存器比较": the backup is chosen first, then the link opens; the same
// registers give the information, others their list. The file holds no
// D3072-D4095, so the controller's values there make no difference.
TEST_F(CommModeBackupTest, TheRegisterComparisonFromThePlcMenu) {
  PLC->SetConnected(true);
  form->UpdateControllerActions();
  EXPECT_FALSE(form->ActionCmpPLCReg->isEnabled()) << "not while connected";
  PLC->SetConnected(false);
  form->SetLinkState(1);  // a project open, offline
  Set("R0", 0x1234);
  Set("D3072", 0x0042);
  QString listed;
  QStringList help;  // the list's Help button "说明": there, and no command behind it
  more = [&](QDialog& d) {
    auto* view = dynamic_cast<TFormDataView*>(&d);
    if (!view) return -1;
    listed = view->Memo->toPlainText();
    QPushButton* button = view->TvBtnPanel1->HelpButton();
    help << button->text() << (button->isVisible() ? "shown" : "hidden");
    QTest::mouseClick(button, Qt::LeftButton);
    help << (view->isVisible() ? "open" : "closed");
    return -1;
  };
  struct Case {
    uint16_t r0;
    std::vector<QString> boxes;
    QString listed;
  };
  // A register backup carries no family mark: read as the older family's,
  // it is warned about against this controller, and compared all the same.
  const AnsiString v3 = form->Naming.SeriesName(1), v4 = form->Naming.SeriesName(2);
  const QString warning =
      FromGbk(Format(Utf8ToGbk("备份程序为%s(v3.x)机型,PLC为%s(v4.x)机型!").c_str(), v3.c_str(), v4.c_str()));
  const Case kCases[] = {
      {0x1234, {warning, QString::fromUtf8("程序检查相同")}, ""},
      {0x1230, {warning}, QString::fromUtf8("缓存器地址: R0000:1230H PLC:1234H ")},
  };
  for (const Case& k : kCases) {
    SCOPED_TRACE(k.r0);
    chosen = WriteXrd(k.r0).string();
    boxes.clear();
    dialogs.clear();
    listed.clear();
    Pick(form->ActionCmpPLCReg);
    EXPECT_EQ(boxes, k.boxes) << Boxes();
    EXPECT_EQ(listed, k.listed);
    if (!k.listed.isEmpty()) EXPECT_EQ(help, (QStringList{QString::fromUtf8("说明"), "shown", "open"}));
    help.clear();
    EXPECT_LT(Shown(form->OpenDialogJSB->objectName()), Shown(Manager())) << "the file before the link";
    ExpectClosed(1);
  }
}

// "缓存器比较" whose register read the controller refuses or never answers:
// no result (neither "程序检查相同" nor a list), the reason told once, and
// the link of the command's own closed again.
TEST_F(CommModeBackupTest, ARegisterComparisonWithoutTheRegistersShowsNoResult) {
  PLC->SetConnected(false);
  form->SetLinkState(1);
  const AnsiString v3 = form->Naming.SeriesName(1), v4 = form->Naming.SeriesName(2);
  const QString warning =
      FromGbk(Format(Utf8ToGbk("备份程序为%s(v3.x)机型,PLC为%s(v4.x)机型!").c_str(), v3.c_str(), v4.c_str()));
  const QString linkFailed = QString::fromUtf8("联机发生错误或取消联机动作!");
  const struct {
    const char* name;
    int digit;  // of the refusal; 0: no answer, 4304 answered No
    std::vector<QString> boxes;
  } kCases[] = {
      {"refused, digit 1", 1, {warning, linkFailed}},
      {"refused, digit 2", 2, {warning, QString::fromUtf8("不合法数值")}},
      {"unanswered, No", 0, {warning, QString::fromUtf8("联机发生错误*,是否继续尝试联机?"), linkFailed}},
  };
  bool listed = false;
  more = [&listed](QDialog& d) {
    listed = listed || dynamic_cast<TFormDataView*>(&d) != nullptr;
    return -1;
  };
  chosen = WriteXrd(0x1230).string();
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    registers->Fail("15", c.digit);
    answer = QMessageBox::No;
    boxes.clear();
    listed = false;
    const size_t before = peer->Requests().size();
    Pick(form->ActionCmpPLCReg);
    EXPECT_EQ(boxes, c.boxes) << Boxes();
    EXPECT_FALSE(listed) << "a list of differences";
    const std::vector<std::string> sent = peer->Requests();
    EXPECT_TRUE(std::any_of(sent.begin() + long(before), sent.end(), [](const std::string& f) {
      return peer::BodyOf(f).rfind("15", 0) == 0;
    })) << "the registers were asked for";
    ExpectClosed(1);
  }
  registers->Heal();
}

// A backup without registers, or none chosen, ends the comparison before
// the link is asked for.
TEST_F(CommModeBackupTest, TheRegisterComparisonNeedsABackupWithRegisters) {
  TBackupContent program;
  program.ImageRecords = MakeImageRecords(PLC->ProjectMem->Image, PLC->ProjectMem->OSVersion);
  const fs::path onlyProgram = Write("p.jsb", program);
  for (const bool cancel : {false, true}) {
    SCOPED_TRACE(cancel);
    chosen = onlyProgram.string();
    more = [cancel](QDialog& d) {
      return cancel && dynamic_cast<QFileDialog*>(&d) ? int(QDialog::Rejected) : -1;
    };
    dialogs.clear();
    const size_t requests = peer->Requests().size();
    Pick(form->ActionCmpPLCReg);
    EXPECT_EQ(Shown(Manager()), dialogs.size()) << "no connection manager";
    EXPECT_EQ(peer->Requests().size(), requests);
    EXPECT_EQ(PLC->Medium, lmNone);
    EXPECT_EQ(form->LinkState, 0);
  }
}

}  // namespace
