// The bytes of every register on its way through 系统备份 and 系统还原 on the
// real main form, against a controller on 127.0.0.1 that keeps registers: a
// register holding 0xA1B2 (and C200 holding 0xA1B2C3D4) goes from the
// controller's reply into the file as the reply gives it (an older
// controller's timers and counters as its words, low byte first), and from the
// file into the restore's write requests as it came; a file an earlier build
// wrote of the same backup restores the same requests. A file of this build
// is never taken for an earlier build's, whatever its port registers hold.
#include <QCheckBox>
#include <QFileDialog>
#include <QPlainTextEdit>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "frame/TFormFileDes.h"
#include "frame/TFormPLCSysBackSet.h"
#include "frame/core/BackupImage.h"
#include "frame/core/tests/support/BackupRecords.h"
#include "link/TFormPLCSysBack.h"
#include "model/CryptLib.h"
#include "peer/ControllerPeer.h"
#include "support/BackupPeer.h"
#include "support/MenuPick.h"
#include "tvutil/OperandRef.h"
#include "tvutil/RefCodes.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

constexpr uint16_t kOlderCpu = 900, kNewerCpu = 1100;
constexpr uint16_t kValue = 0xA1B2;
constexpr uint32_t kValue32 = 0xA1B2C3D4;
constexpr int kOnlineTcp = 5;

// One element the test follows: its type and number, and the area's record.
struct Element {
  const char* name;
  unsigned char type;
  uint32_t number;
  uint16_t tag;
  bool newerOnly;
};
const Element kElements[] = {
    {"R0", otR, 0, rtBackupRegisters1, false},       {"R3840", otR, 3840, rtBackupSpecialRegisters, false},
    {"T0", otTV, 0, rtBackupTimers, false},          {"C0", otCV, 0, rtBackupCounters16, false},
    {"C200", otC32, 200, rtBackupCounters32, false}, {"D3072", otD, 3072, rtBackupExtraRegisters, true},
    {"F0", otF, 0, rtBackupFileRegisters, true},
};
// The port registers a newer controller keeps its ports' settings in.
const std::pair<const char*, uint16_t> kPortSettings[] = {
    {"R4050", 0x5506}, {"R4146", 0x5607}, {"R4158", 0x5605}, {"R4043", 0x5508}, {"R4044", 0x5501}};

class BackupByteOrderTest : public BackupPeerTest {
 protected:
  void SetUp() override {
    BackupPeerTest::SetUp();
    dir = fs::temp_directory_path() / "quillon_backupbyteorder_test";
    fs::remove_all(dir);
    fs::create_directories(dir);
    registers->everyItem = true;
  }
  void TearDown() override {
    fs::remove_all(dir);
    BackupPeerTest::TearDown();
  }
  // A controller of this CPU type, online over TCP with a project of its family.
  void UseCpu(uint16_t cpu) {
    cpu_ = cpu;
    PLC->ResetProgramState(16, Newer() ? 0x500 : 0x3A0);
    Connect(cpu, 3);
    form->SetLinkState(kOnlineTcp);
    controller->mirror = PLC->ProjectMem->Image;
  }
  uint16_t Cpu() const { return cpu_; }
  bool Newer() const { return cpu_ >= 1024; }

  // The name the system's requests give an element: the first five-character
  // name of its link text.
  std::string LinkText(const Element& e) const {
    char text[32] = {};
    EXPECT_TRUE(TypeToLinkStrVer(text, e.type, e.number, Cpu())) << e.name;
    std::string rest(text);
    for (size_t end; !rest.empty(); rest.erase(0, end + 1)) {
      end = std::min(rest.find_first_of(" ,"), rest.size());
      if (end == 5) return rest.substr(0, 5);
    }
    ADD_FAILURE() << e.name;
    return "?????";
  }
  // The controller's words of an element as it finds them by name: a letter's
  // digits count in decimal, a code's in hexadecimal; a 32-bit counter has
  // two, the high one first (an older controller's "CRnnn" keeps them at 2n
  // and 2n + 1 of 'C').
  std::vector<std::pair<char, unsigned>> Keys(const Element& e) const {
    const std::string t = LinkText(e);
    const bool letter = t[0] >= 'A' && t[0] <= 'Z';
    unsigned n = unsigned(std::strtoul(t.c_str() + 1, nullptr, letter ? 10 : 16));
    char area = t[0];
    if (e.type == otC32 && t.rfind("CR", 0) == 0) {
      n = 2 * unsigned(std::strtoul(t.c_str() + 2, nullptr, 10));
      area = 'C';
    }
    if (e.type == otC32) return {{area, n}, {area, n + 1}};
    return {{area, n}};
  }
  // An older controller's general registers are its register file's blocks.
  bool InRegisterFile(const Element& e) const { return !Newer() && e.tag == rtBackupRegisters1; }
  void SetElement(const Element& e, uint32_t value) {
    if (InRegisterFile(e)) {
      std::lock_guard<std::mutex> lock(registers->mutex);
      registers->regFile[e.number] = uint16_t(value);
      return;
    }
    const auto keys = Keys(e);
    if (keys.size() == 2) {
      registers->SetWord(keys[0].first, keys[0].second, uint16_t(value >> 16));
      registers->SetWord(keys[1].first, keys[1].second, uint16_t(value));
    } else {
      registers->SetWord(keys[0].first, keys[0].second, uint16_t(value));
    }
  }
  uint32_t ElementValue(const Element& e) {
    if (InRegisterFile(e)) {
      std::lock_guard<std::mutex> lock(registers->mutex);
      return registers->regFile[e.number];
    }
    const auto keys = Keys(e);
    if (keys.size() == 2)
      return uint32_t(registers->Word(keys[0].first, keys[0].second)) << 16 |
             registers->Word(keys[1].first, keys[1].second);
    return registers->Word(keys[0].first, keys[0].second);
  }
  std::vector<const Element*> Followed() const {
    std::vector<const Element*> list;
    for (const Element& e : kElements)
      if (Newer() || !e.newerOnly) list.push_back(&e);
    return list;
  }

  // 系统备份 from the PLC menu: the register areas (no program, contacts or
  // state), into path.
  void Backup(const fs::path& path) {
    answerDialog = [&](QDialog& d) {
      if (auto* set = dynamic_cast<TFormPLCSysBackSet*>(&d)) {
        for (QCheckBox* b : set->findChildren<QCheckBox*>())
          b->setChecked(!b->isHidden() && (b == set->LabelBackReg || b == set->LabelBackSReg ||
                                           b == set->LabelBackTCReg || b == set->LabelBackFReg));
        return int(QDialog::Accepted);
      }
      if (auto* files = dynamic_cast<QFileDialog*>(&d))
        files->selectFile(QString::fromStdString(path.string()));
      if (dynamic_cast<TFormPLCSysBack*>(&d)) return AwaitProgress(d);
      return int(QDialog::Accepted);
    };
    boxes.clear();
    form->UpdateSystemBackupActions();
    menu_pick::Pick(form->PlcMenu(), form->ActionReadSysToFile);
  }
  // 系统还原 from the PLC menu with the file at path; the request bodies the
  // controller got meanwhile. The questions before the description get
  // answer, those after it (whether the PLC is to run) No.
  std::vector<std::string> Restore(const fs::path& path) {
    answerDialog = [&](QDialog& d) {
      if (auto* files = dynamic_cast<QFileDialog*>(&d))
        files->selectFile(QString::fromStdString(path.string()));
      if (dynamic_cast<TFormFileDes*>(&d)) answer = QMessageBox::No;
      if (dynamic_cast<TFormPLCSysBack*>(&d)) return AwaitProgress(d);
      return int(QDialog::Accepted);
    };
    boxes.clear();
    size_t seen = peer->Requests().size();
    form->UpdateSystemBackupActions();
    menu_pick::Pick(form->PlcMenu(), form->ActionReadFileToSys);
    return peer->BodiesSince(seen);
  }
  Bytes Plain(const fs::path& path) const {
    Bytes plain;
    EXPECT_TRUE(form->CryptLib1.DecryptFileData(ReadAll(path.string()), plain));
    return plain;
  }
  // The request that writes an element's value, found by its name (or an
  // older controller's register block) followed by the value's digits.
  bool Written(const std::vector<std::string>& bodies, const Element& e, const std::string& digits) const {
    const std::string want = InRegisterFile(e) ? "2200" + digits : LinkText(e) + digits;
    for (const std::string& b : bodies)
      if ((InRegisterFile(e) ? b.rfind(want, 0) == 0 : b.find(want) != std::string::npos) &&
          b.rfind("15", 0) != 0 && b.rfind("06", 0) != 0)
        return true;
    return false;
  }

  fs::path dir;
  uint16_t cpu_ = kNewerCpu;
};

class BackupByteOrder : public BackupByteOrderTest, public testing::WithParamInterface<uint16_t> {
 protected:
  void SetUp() override {
    BackupByteOrderTest::SetUp();
    UseCpu(GetParam());
  }
};

TEST_P(BackupByteOrder, EveryRegisterKeepsTheRepliesBytesFromFrameToFileToFrame) {
  for (const Element* e : Followed()) SetElement(*e, e->type == otC32 ? kValue32 : kValue);
  if (Newer())
    for (const auto& [ref, value] : kPortSettings) Set(ref, value);
  const fs::path file = dir / "regs.jsb";
  Backup(file);
  ASSERT_EQ(boxes, std::vector<QString>{QString::fromUtf8("备份完成!")}) << Boxes();

  // The file: the reply's bytes, or an older controller's words.
  const Bytes plain = Plain(file);
  ASSERT_FALSE(plain.empty());
  const Bytes kReply = {0xA1, 0xB2}, kWord = {0xB2, 0xA1};
  struct Want {
    uint16_t tag;
    Bytes older, newer;
  };
  const Want kWant[] = {
      {rtBackupRegisters1, kReply, kReply},
      {rtBackupSpecialRegisters, kReply, kReply},
      {rtBackupTimers, kWord, kReply},
      {rtBackupCounters16, kWord, kReply},
      {rtBackupCounters32, {0xD4, 0xC3, 0xB2, 0xA1}, {0xA1, 0xB2, 0xC3, 0xD4}},
      {rtBackupExtraRegisters, {}, kReply},
      {rtBackupFileRegisters, {}, kReply},
  };
  for (const Want& w : kWant) {
    SCOPED_TRACE(testing::Message() << std::hex << w.tag);
    const Bytes& want = Newer() ? w.newer : w.older;
    const Bytes payload = backup_records::Payload(plain, w.tag);
    if (want.empty()) {
      EXPECT_TRUE(payload.empty());
      continue;
    }
    ASSERT_GE(payload.size(), want.size());
    EXPECT_EQ(Bytes(payload.begin(), payload.begin() + ptrdiff_t(want.size())), want);
  }

  // A blank controller gets the same words back, in requests that carry the
  // reply's digits.
  std::vector<fs::path> restores = {file};
  if (Newer()) {
    // The same backup as an earlier build wrote it.
    Bytes earlier = plain;
    backup_records::ToEarlierBuildsOrder(earlier);
    const Bytes enciphered = form->CryptLib1.EncryptFileData(earlier);
    restores.push_back(dir / "earlier.jsb");
    std::ofstream(restores.back(), std::ios::binary)
        .write(reinterpret_cast<const char*>(enciphered.data()), std::streamsize(enciphered.size()));
  }
  for (const fs::path& path : restores) {
    SCOPED_TRACE(path.filename().string());
    for (const Element* e : Followed()) SetElement(*e, 0);
    const std::vector<std::string> bodies = Restore(path);
    ASSERT_FALSE(boxes.empty()) << Boxes();
    EXPECT_EQ(boxes[0], QString::fromUtf8("还原完成!"));
    for (const Element* e : Followed()) {
      SCOPED_TRACE(e->name);
      EXPECT_TRUE(Written(bodies, *e, e->type == otC32 ? "A1B2C3D4" : "A1B2")) << LinkText(*e);
      EXPECT_EQ(ElementValue(*e), e->type == otC32 ? kValue32 : kValue);
    }
  }
}

// A newer controller whose port registers hold words that would read as port
// settings only low byte first (0x2100, read 0x0021): its backup, made by this
// build, restores every register as it was.
TEST_F(BackupByteOrderTest, AFileOfThisBuildIsNeverTakenForAnEarlierBuilds) {
  UseCpu(kNewerCpu);
  for (const Element* e : Followed()) SetElement(*e, e->type == otC32 ? kValue32 : kValue);
  for (const auto& [ref, value] : kPortSettings) Set(ref, 0x2100);
  const fs::path file = dir / "ours.jsb";
  Backup(file);
  ASSERT_EQ(boxes, std::vector<QString>{QString::fromUtf8("备份完成!")}) << Boxes();
  for (const Element* e : Followed()) SetElement(*e, 0);
  Set("R4050", 0);
  Restore(file);
  ASSERT_FALSE(boxes.empty()) << Boxes();
  EXPECT_EQ(boxes[0], QString::fromUtf8("还原完成!"));
  for (const Element* e : Followed())
    EXPECT_EQ(ElementValue(*e), e->type == otC32 ? kValue32 : kValue) << e->name;
  EXPECT_EQ(Word("R4050"), 0x2100) << "a port not in use, as the file holds it";
}

// An older controller's backup restored into a newer one, its conversion
// agreed to: the general registers take the newer family's byte order; the
// special registers, timers and counters, values in both families, stay.
TEST_F(BackupByteOrderTest, AnOlderControllersBackupGoesIntoANewerOneWithItsValues) {
  UseCpu(kOlderCpu);
  const std::vector<const Element*> followed = Followed();
  for (const Element* e : followed) SetElement(*e, e->type == otC32 ? kValue32 : kValue);
  const fs::path file = dir / "older.jsb";
  Backup(file);
  ASSERT_EQ(boxes, std::vector<QString>{QString::fromUtf8("备份完成!")}) << Boxes();

  UseCpu(kNewerCpu);
  for (const Element* e : followed) SetElement(*e, 0);
  answer = QMessageBox::Yes;  // the conversion
  const std::vector<std::string> bodies = Restore(file);
  ASSERT_GE(boxes.size(), 2u) << Boxes();
  EXPECT_EQ(boxes[0], QString::fromUtf8("原先缓存器备份为Vke-PLC(v3.x),目前联机为Vks-PLC(v4.x)?"));
  EXPECT_EQ(boxes[1], QString::fromUtf8("还原完成!"));
  for (const Element* e : followed) {
    SCOPED_TRACE(e->name);
    const bool general = e->tag == rtBackupRegisters1;
    EXPECT_TRUE(Written(bodies, *e, e->type == otC32 ? "A1B2C3D4" : general ? "B2A1" : "A1B2"));
    // (The controller here keeps a 32-bit counter's low word where the next one's high word goes.)
    if (e->type != otC32) EXPECT_EQ(ElementValue(*e), general ? 0xB2A1 : kValue);
  }
}

INSTANTIATE_TEST_SUITE_P(OlderAndNewer, BackupByteOrder, testing::Values(kOlderCpu, kNewerCpu),
                         [](const testing::TestParamInfo<uint16_t>& i) {
                           return "Cpu" + std::to_string(i.param);
                         });

}  // namespace
