// The register commands on the user's road, on the real main form offscreen
// against a controller in this process on 127.0.0.1 that keeps registers and
// its register file, the link joined as a finished 联机 leaves it. While a
// status page watches R100 the controller holds back the reply to every
// request that names R100 until the next request comes in, so that a
// command's first request meets a monitoring reply still on its way:
// 系统备份 at an older and a newer CPU and 缓存器备份 still read every
// register where the controller holds it, as 缓存器备份 does when a block's
// reply is held until its resent copy comes in. A register-file block the
// controller refuses holds the window until 取消; a restore to a CPU that
// keeps no D registers there ends after the R blocks, done.
#include <QFile>
#include <QLabel>
#include <QTest>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "frame/TFormProgress.h"
#include "frame/core/RegBackupFile.h"
#include "link/TFormLink.h"
#include "model/TTvPLC.h"
#include "peer/ControllerPeer.h"
#include "peer/FakeController.h"
#include "peer/FaultPlan.h"
#include "peer/RegisterController.h"
#include "support/InProcessRoad.h"

namespace {

using namespace controller_road;

constexpr int kHoldMs = 200;
constexpr size_t kRegFileWords = size_t(reg_backup::kBlocks) * reg_backup::kBlockWords;
constexpr uint16_t kOlderCpu = 900, kNewerCpu = 1100;

// A run of elements in SysBackupTable: their letter, the first one's
// number, how many, and the first cell.
struct NamedArea {
  std::string letter;
  unsigned first, count;
  size_t cell;
};
// What an older CPU's backup reads by the elements' names, as far as the
// controller here tells the names apart: X, Y, S, M and R3840-R4167.
const NamedArea kNamedAreas[] = {{"X", 0, 256, 0},
                                 {"Y", 0, 256, 256},
                                 {"S", 0, 1000, 1064},
                                 {"M", 0, 2002, 2064},
                                 {"R", 3840, 328, 14050}};
// What a newer CPU's backup reads in blocks of 64 registers.
const NamedArea kBlockAreas[] = {
    {"R", 0, 3840, 4066}, {"R", 5000, 3072, 7906}, {"D", 0, 3072, 10978}, {"D", 3072, 1024, 14946}};

class RegisterRoad : public InProcessRoad {
 protected:
  void SetUp() override {
    InProcessRoad::SetUp();
    EveryRegisterAWordOfItsOwn();
    for (size_t i = 0; i < registers->regFile.size(); ++i) registers->regFile[i] = uint16_t(0x1000 + 3 * i);
  }

  // Online as InProcessRoad::GoOnline leaves it, the controller holding back
  // each reply to a request that names R100 (holdMs).
  void GoOnline(uint16_t cpu, int holdMs = kHoldMs) {
    ASSERT_NO_FATAL_FAILURE(InProcessRoad::GoOnline(cpu));
    peer_->SetScript(peer::HoldingReplies([this](const std::string& q) { return Respond(q); },
                                          LinkTextOf("R100", cpu), holdMs));
  }
  // Requests whose replies the controller held back.
  size_t HeldRequests(uint16_t cpu) const {
    const std::string r100 = LinkTextOf("R100", cpu);
    size_t held = 0;
    for (const std::string& q : peer_->Requests()) held += peer::BodyOf(q).find(r100) != std::string::npos;
    return held;
  }
  // R100 watched on a status page; its requests reach the controller.
  void WatchR100Held(uint16_t cpu) {
    ASSERT_NO_FATAL_FAILURE(WatchR100OnAStatusPage());
    const size_t before = HeldRequests(cpu);
    ASSERT_TRUE(QTest::qWaitFor([&] { return HeldRequests(cpu) >= before + 2; }, 5000));
  }
  // The words the controller holds for a run of elements, found by their link
  // texts as it finds them: in decimal after a letter, in hexadecimal after a code.
  std::vector<uint16_t> ByName(const NamedArea& a, uint16_t cpu) {
    std::vector<uint16_t> words(a.count);
    for (unsigned i = 0; i < a.count; ++i) {
      const std::string text = LinkTextOf((a.letter + std::to_string(a.first + i)).c_str(), cpu);
      const bool letter = text[0] >= 'A' && text[0] <= 'Z';
      words[i] = registers->Word(text[0], unsigned(std::stoul(text.substr(1), nullptr, letter ? 10 : 16)));
    }
    return words;
  }
  // The register file as the controller holds it, in the cells of SysBackupTable.
  std::vector<uint16_t> RegFile() {
    std::lock_guard<std::mutex> lock(registers->mutex);
    return registers->regFile;
  }
  // A register backup file of these words, chosen by the next file dialog.
  QString RegisterFile(const std::vector<uint16_t>& words) {
    const QString path = files.path() + "/restore.xrd";
    const std::vector<uint8_t> bytes = reg_backup::Pack(words.data());
    std::ofstream(path.toStdString(), std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return path;
  }
};

// The cells of table from first on that differ from the words of want, told.
std::string Differences(const std::vector<uint16_t>& table, size_t first, const std::vector<uint16_t>& want) {
  return CellDifferences(table, first, want.size(),
                         [&](size_t cell) { return CellWant{want[cell - first]}; });
}

// 系统备份 of every area the dialog offers, twice, each backup's first request
// meeting a held monitoring reply: the registers read where the controller
// holds them, and both backups read the same in every cell.
class RegisterRoadCpu : public RegisterRoad, public testing::WithParamInterface<uint16_t> {};

TEST_P(RegisterRoadCpu, BackupsWhileAStatusPageWatchesReadEveryCellInPlace) {
  const uint16_t cpu = GetParam();
  ASSERT_NO_FATAL_FAILURE(GoOnline(cpu));
  std::vector<uint16_t> first;
  Then("a status page watching R100", [&] { WatchR100Held(cpu); });
  Then("系统备份: the registers as the controller holds them", [&] {
    Backup(files.path() + "/first.jsb", false);
    first = PLC->SysBackupTable;
    if (cpu < 1024) {
      // Bits and R3840-R4167 come by name, the others as the register file's blocks.
      for (const NamedArea& a : kNamedAreas) {
        SCOPED_TRACE(a.letter);
        EXPECT_EQ(Differences(first, a.cell, ByName(a, cpu)), "");
      }
      EXPECT_EQ(Differences(first, TTvPLC::kRegFileFirstCell, RegFile()), "");
      return;
    }
    // The registers come in blocks of 64 by their link texts.
    for (const NamedArea& a : kBlockAreas) {
      SCOPED_TRACE(a.letter);
      EXPECT_EQ(Differences(first, a.cell, ByName(a, cpu)), "");
    }
  });
  Then("系统备份 again reads the same", [&] {
    std::fill(PLC->SysBackupTable.begin(), PLC->SysBackupTable.end(), uint16_t(0));
    Backup(files.path() + "/again.jsb", false);
    EXPECT_EQ(Differences(PLC->SysBackupTable, 0, first), "");
    EXPECT_EQ(PLC->CmdErrors, 0) << "no reply met another request";
  });
}

INSTANTIATE_TEST_SUITE_P(OlderAndNewer, RegisterRoadCpu, testing::Values(kOlderCpu, kNewerCpu),
                         [](const testing::TestParamInfo<uint16_t>& p) {
                           return "Cpu" + std::to_string(p.param);
                         });

// 缓存器备份 whose first request meets a held monitoring reply: the file holds
// the register file as the controller does, twice over; 缓存器还原 of other
// words, meeting one too, leaves them in the controller's register file.
TEST_F(RegisterRoad, RegisterBackupAndRestoreWhileAStatusPageWatchesKeepEveryWordInPlace) {
  ASSERT_NO_FATAL_FAILURE(GoOnline(kOlderCpu));
  Then("a status page watching R100", [&] { WatchR100Held(kOlderCpu); });
  // 缓存器备份 into each file.
  for (const char* name : {"first.xrd", "again.xrd"}) {
    Then(name, [&] {
      const QString path = files.path() + "/" + name;
      shown.clear();
      WithFile(path, [this] { ClickPlc(Form().ActionReadRegToFile); });
      EXPECT_EQ(shown, QStringList{QString::fromUtf8(kBackupDone)});
      QFile file(path);
      ASSERT_TRUE(file.open(QIODevice::ReadOnly));
      const QByteArray bytes = file.readAll();
      std::vector<uint16_t> words(kRegFileWords);
      ASSERT_TRUE(reg_backup::Unpack(reinterpret_cast<const uint8_t*>(bytes.constData()),
                                     size_t(bytes.size()), words.data()));
      EXPECT_EQ(Differences(words, 0, RegFile()), "");
      EXPECT_EQ(PLC->CmdErrors, 0) << "no reply met another request";
    });
  }
  Then("缓存器还原 of other words", [&] {
    std::vector<uint16_t> words(kRegFileWords);
    for (size_t i = 0; i < words.size(); ++i) words[i] = uint16_t(0x7000 + 5 * i);
    shown.clear();
    WithFile(RegisterFile(words), [this] { ClickPlc(Form().ActionReadFileToReg); });
    EXPECT_EQ(shown, QStringList{QString::fromUtf8(kRestoreDone)});
    EXPECT_EQ(Differences(RegFile(), 0, words), "");
    EXPECT_EQ(PLC->CmdErrors, 0) << "no reply met another request";
  });
}

// 缓存器备份 where one block's first request goes unanswered for a while:
// its reply held until the resent copy comes in (then both copies are
// answered, the second reply arriving as the next block is asked for), or
// never sent (only the resent copy answered). Either way every block of the
// file holds the controller's words in their own place, and it says done.
TEST_F(RegisterRoad, ARegisterBackupWhoseBlockIsAskedForTwiceKeepsEveryBlockInPlace) {
  ASSERT_NO_FATAL_FAILURE(InProcessRoad::GoOnline(kOlderCpu));
  auto plan = std::make_shared<peer::FaultPlan>();
  peer_->SetScript(peer::FaultyReplies([this](const std::string& q) { return Respond(q); }, plan));
  // The ordinal counts the requests of a command from the backup's start.
  const char* const kFaults[] = {"20.7=hold", "20.1=hold", "21.3=hold", "21.48=hold", "20.7=silent:1"};
  for (const char* text : kFaults) {
    SCOPED_TRACE(text);
    const std::optional<peer::PeerFault> fault = peer::ParseFault(text);
    ASSERT_TRUE(fault);
    const QString path = files.path() + "/twice.xrd";
    QFile::remove(path);
    plan->StartStep({*fault});
    shown.clear();
    WithFile(path, [this] { ClickPlc(Form().ActionReadRegToFile); });
    EXPECT_EQ(plan->Fired().size(), 1u);
    EXPECT_EQ(shown, QStringList{QString::fromUtf8(kBackupDone)});
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    std::vector<uint16_t> words(kRegFileWords);
    ASSERT_TRUE(reg_backup::Unpack(reinterpret_cast<const uint8_t*>(bytes.constData()), size_t(bytes.size()),
                                   words.data()));
    EXPECT_EQ(Differences(words, 0, RegFile()), "");
    EXPECT_EQ(PLC->Job, pjMonitor);
    EXPECT_EQ(PLC->LinkResult, 0) << "the link is idle";
  }
}

// A register-file block the controller refuses: the window stands and its
// label tells the refusal (digit 1 as values not taken, another digit by its
// own text, after its box), until 取消; then the command says it was
// cancelled, a backup writes no file, and the link stays online, idle, and
// polls again.
TEST_F(RegisterRoad, ARefusedRegisterFileBlockHoldsTheWindowUntilCancel) {
  ASSERT_NO_FATAL_FAILURE(GoOnline(kOlderCpu));
  const QString backup = files.path() + "/refused.xrd";
  const QString restore = RegisterFile(std::vector<uint16_t>(kRegFileWords, 0x5A5A));
  // A backup made before: a failed one leaves it as it was.
  const QString previous = files.path() + "/previous.xrd";
  const QByteArray previousBytes("the backup before");
  {
    QFile file(previous);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(previousBytes);
  }
  struct Case {
    const char* refused;  // the request the controller refuses
    int digit;
    QAction* TQuillon::*command;
    const QString* file;
    const char* told;  // in the window's label
    const char* shown;
  };
  const Case kCases[] = {
      // A read not given is told as the link's failure, a write as not taken.
      {"2000", 1, &TQuillon::ActionReadRegToFile, &previous, "联机发生错误或取消联机动作!", "取消备份!"},
      {"2200", 1, &TQuillon::ActionReadFileToReg, &restore, "PLC未接受写入的数值!", "取消还原!"},
      {"2000", 14, &TQuillon::ActionReadRegToFile, &backup, "Reject access", "Reject access|取消备份!"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::string(c.refused) + " " + std::to_string(c.digit));
    Refuse(c.refused, c.digit);
    bool told = false, stood = false;
    watchProgress = [&](QDialog& w, QAbstractButton& cancel) {
      const QLabel& label = *static_cast<TFormProgress&>(w).Label;
      told = QTest::qWaitFor([&] { return label.text() == QString::fromUtf8(c.told); }, 5000);
      // The clock ticks past: the window still stands, at the refused block.
      const uint8_t job = PLC->Job;
      QTest::qWait(1500);
      stood = w.isVisible() && PLC->Job == job && label.text() == QString::fromUtf8(c.told);
      QTest::mouseClick(&cancel, Qt::LeftButton);
    };
    shown.clear();
    WithFile(*c.file, [&] { ClickPlc(Form().*c.command); });
    EXPECT_TRUE(told);
    EXPECT_TRUE(stood);
    EXPECT_EQ(shown.join("|").toStdString(), c.shown);
    EXPECT_EQ(PLC->Job, pjMonitor) << "the job ended";
    EXPECT_EQ(PLC->LinkResult, 0) << "the link is idle";
    EXPECT_EQ(Form().LinkState, 5);
    EXPECT_TRUE(PLC->Connected());
    const size_t before = peer_->RequestCount();
    EXPECT_TRUE(QTest::qWaitFor([&] { return peer_->RequestCount() > before && !PLC->AwaitingReply; }, 3000))
        << "the link polls the controller again";
  }
  EXPECT_FALSE(QFile::exists(backup));
  QFile kept(previous);
  ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
  EXPECT_EQ(kept.readAll(), previousBytes);
}

// 缓存器还原 to a CPU below 0x300, whose register file holds no D registers:
// the R blocks are written and the restore ends there, done.
TEST_F(RegisterRoad, ARestoreToACpuWithoutDRegistersEndsAfterTheRBlocks) {
  constexpr uint16_t kCpuWithoutD = 0x2A0;
  ASSERT_NO_FATAL_FAILURE(GoOnline(kCpuWithoutD));
  std::vector<uint16_t> words(kRegFileWords);
  for (size_t i = 0; i < words.size(); ++i) words[i] = uint16_t(0xA000 + i);
  const std::vector<uint16_t> before = RegFile();
  shown.clear();
  WithFile(RegisterFile(words), [this] { ClickPlc(Form().ActionReadFileToReg); });
  EXPECT_EQ(shown, QStringList{QString::fromUtf8(kRestoreDone)});
  const std::vector<uint16_t> after = RegFile();
  constexpr size_t kRWords = 108 * reg_backup::kBlockWords;
  EXPECT_TRUE(std::equal(after.begin(), after.begin() + kRWords, words.begin())) << "R0-R3839, R5000-R8071";
  EXPECT_TRUE(std::equal(after.begin() + kRWords, after.end(), before.begin() + kRWords)) << "no D register";
}

}  // namespace
