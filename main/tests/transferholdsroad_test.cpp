// No request cuts into a transfer, on the real main form offscreen with the
// diagnosis page open and reading each second (a page outlives its project,
// so one left open does the same): every command that moves the controller
// block by block runs to its end over TCP with one of its requests left
// unanswered midway (the link resends it), and 储存至PLC and 从PLC开启 over a
// serial line at 115200 baud. While a transfer holds the link the page reads
// nothing (its words stay as shown); afterwards it reads again. What the
// commands moved is read back from the controller; 程序比对 reads every
// block once, in order, with one read left unanswered while the page ticks.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QSignalSpy>
#include <QTest>
#include <algorithm>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "frame/TFormPLCSysBackSet.h"
#include "frame/TFormProgress.h"
#include "frame/core/RegBackupFile.h"
#include "link/TFormOnline.h"
#include "link/TFormPLCSysBack.h"
#include "support/DiagnosisRoad.h"

namespace {

using namespace controller_road;

// The page's item and the request that reads it.
const std::string kPageRead = "0112340000";
constexpr const char* kSameProgram = "程序检查相同";

class TransferHolds : public DiagnosisRoad {
 protected:
  void SetUp() override {
    DiagnosisRoad::SetUp();
    EveryRegisterAWordOfItsOwn();
    for (size_t i = 0; i < registers->regFile.size(); ++i) registers->regFile[i] = uint16_t(0x3000 + 7 * i);
  }

  // The road's project opened, and the controller, of the project's OS and
  // kind, holding nothing yet; the connection manager's profile aimed at it
  // over TCP.
  void OfflineWithTheController() {
    ASSERT_NO_FATAL_FAILURE(OpenRoadProject());
    {
      std::lock_guard<std::mutex> lock(controller->mutex);
      controller->cpu = PLC->ProjectMem->OSVersion;
      controller->statusByte0 = 0x20;  // a main unit of the MA kind, as the project
      controller->mirror = nullptr;
    }
    ASSERT_GE(controller->cpu, 1024);
    std::ofstream(ProgramFile("Link.ini")) << "[LINK]\nL00=Net\nDefault=Net\n[Net]\nNAME=Net\nTYPE=TCP\n"
                                           << "STATION=1\nIP=127.0.0.1\nPORT=" << peer_->Port() << "\n";
    ASSERT_TRUE(Form().LinkForm().LoadProfiles());
  }

  // The page with item 1234 on its first place, reading each second.
  void PageReadingEachSecond() {
    TFormDockSysCdMoniPage& page = DiagnosisPage();
    if (page.CurrentPage == nullptr || page.CurrentPage->FindItem(0, 1) == nullptr)
      TypeIntoPage(0, 1, "1", "234");
    SetRefreshPeriod(page, "1");
    ASSERT_EQ(page.TimerRefresh->interval(), 1000);
    ASSERT_TRUE(page.isVisible());
    answerDialog = [this](QDialog& d) { return AnswerWatched(d); };
  }

  // The transfer windows run as ever; midway one request goes unanswered
  // (when asked), and what the controller received while the window showed
  // is kept, with the page's refreshes meanwhile.
  int AnswerWatched(QDialog& d) {
    QAbstractButton* cancel = nullptr;
    if (auto* w = dynamic_cast<TFormOnline*>(&d)) cancel = w->BitBtnCancel;
    if (auto* w = dynamic_cast<TFormPLCSysBack*>(&d)) cancel = w->BitBtnCancel;
    if (auto* w = dynamic_cast<TFormProgress*>(&d)) cancel = w->BitBtnCancel;
    if (cancel == nullptr) return AnswerBackupDialogs(d);
    ++windows;
    peer::ControllerPeer& peer = *watched();
    const size_t from = peer.RequestCount();
    QSignalSpy refreshes(FormDockSysCdMoniPage->TimerRefresh, &QTimer::timeout);
    if (silenceMidway)
      QTimer::singleShot(0, &d, [this, &d, &peer, from] {
        if (QTest::qWaitFor([&] { return !d.isVisible() || peer.RequestCount() >= from + 6; }, 10000) &&
            d.isVisible())
          Silence(1);
      });
    const int result = RunTransferWindow(d, *cancel);
    const std::vector<std::string> requests = peer.Requests();
    for (size_t i = from; i < requests.size(); ++i) during.push_back(peer::BodyOf(requests[i]));
    pageRefreshes += refreshes.count();
    return result;
  }

  // Runs one command of the road with the window watched; its texts.
  void Run(const char* name, const std::function<void()>& command) {
    SCOPED_TRACE(name);
    during.clear();
    pageRefreshes = windows = 0;
    shown.clear();
    command();
    EXPECT_EQ(windows, 1) << "one transfer window";
    EXPECT_GE(pageRefreshes, 1) << "the page's clock ran while the transfer did";
    // The transfer's requests up to its last; the link's idle poll ends it.
    const auto last = std::find_if(during.rbegin(), during.rend(),
                                   [](const std::string& b) { return b != kPageRead && b != "02"; });
    EXPECT_GT(during.rend() - last, 8);
    EXPECT_EQ(std::count(during.begin(), last.base(), kPageRead), 0) << "the page read beside the transfer";
    EXPECT_EQ(PLC->LinkResult, 0);
    EXPECT_EQ(PLC->Job, pjMonitor);
  }

  // The page reads its word again once no transfer holds the link.
  void ThePageReadsAgain() {
    peer::ControllerPeer& peer = *watched();
    const size_t from = peer.RequestCount();
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
          const std::vector<std::string> r = peer.Requests();
          return std::any_of(r.begin() + ptrdiff_t(std::min(from, r.size())), r.end(),
                             [](const std::string& q) { return peer::BodyOf(q) == kPageRead; });
        },
        5000))
        << "the page reads again";
  }

  // A file in the test's folder.
  QString File(const char* name) const { return files.path() + "/" + name; }

  bool silenceMidway = true;
  // The controller's end of the link the commands use.
  std::function<peer::ControllerPeer*()> watched = [this] { return peer_.get(); };
  int windows = 0, pageRefreshes = 0;
  std::vector<std::string> during;
};

TEST_F(TransferHolds, EveryTransferRunsToItsEndBesideAReadingDiagnosisPage) {
  ASSERT_NO_FATAL_FAILURE(OfflineWithTheController());
  ASSERT_NO_FATAL_FAILURE(PageReadingEachSecond());
  const auto registerFile = [this] { return std::vector<uint16_t>(registers->regFile); };

  Then("储存至PLC", [&] {
    Run("储存至PLC", [&] { Download(5); });
    ThePageReadsAgain();
  });
  std::vector<uint16_t> fileWords;
  Then("系统备份 of the registers, 缓存器备份", [&] {
    Run("系统备份", [&] { Backup(File("registers.jsb"), false, {FormPLCSysBackSet->LabelBackReg}); });
    Run("缓存器备份",
        [&] { WithFile(File("registers.xrd"), [&] { ClickPlc(Form().ActionReadRegToFile); }); });
    EXPECT_EQ(shown, QStringList{QString::fromUtf8(kBackupDone)});
    fileWords = registerFile();
  });
  Then("缓存器还原 over registers changed since", [&] {
    std::fill(registers->regFile.begin(), registers->regFile.end(), uint16_t(0));
    Run("缓存器还原",
        [&] { WithFile(File("registers.xrd"), [&] { ClickPlc(Form().ActionReadFileToReg); }); });
    EXPECT_EQ(shown, QStringList{QString::fromUtf8(kRestoreDone)});
    EXPECT_TRUE(registerFile() == fileWords) << "every block back in the controller";
  });
  Then("系统还原 of the registers over a register changed since", [&] {
    const uint16_t r100 = Register("R100");
    SetRegister("R100", uint16_t(r100 ^ 0x5A5A));
    Run("系统还原", [&] { Restore(File("registers.jsb")); });
    EXPECT_TRUE(WasShown(kRestoreDone)) << shown.join("|").toStdString();
    EXPECT_EQ(Register("R100"), r100);
    ThePageReadsAgain();
  });
  Then("离线 and 程序比对: the controller holds the project's program", [&] {
    ClickPlc(Form().ActionOffLine);
    ASSERT_EQ(Form().LinkState, 1);
    shown.clear();
    // The comparison reads the program block by block; one read goes
    // unanswered, and the page's clock runs while the link waits to send
    // it again.
    peer::ControllerPeer& peer = *watched();
    const size_t from = peer.RequestCount();
    const std::string silenced = "115A3C10000800";
    Silence(1, silenced);
    QSignalSpy refreshes(FormDockSysCdMoniPage->TimerRefresh, &QTimer::timeout);
    ClickPlc(Form().ActionCmpPLCLad);
    EXPECT_EQ(shown, QStringList{QString::fromUtf8(kSameProgram)});
    EXPECT_GE(refreshes.count(), 1) << "the page's clock ran while the comparison did";
    // Each block read once and in order, the silenced one sent again; no
    // other request between the first read and the last.
    std::vector<std::string> reads;
    for (size_t i = from; i < peer.Requests().size(); ++i) reads.push_back(peer::BodyOf(peer.Requests()[i]));
    const auto first =
        std::find_if(reads.begin(), reads.end(), [](const std::string& b) { return b.rfind("11", 0) == 0; });
    const auto last = std::find_if(reads.rbegin(), reads.rend(),
                                   [](const std::string& b) { return b.rfind("11", 0) == 0; });
    ASSERT_TRUE(first != reads.end());
    reads = std::vector<std::string>(first, last.base());
    EXPECT_EQ(std::count(reads.begin(), reads.end(), silenced), 2);
    reads.erase(std::find(reads.begin(), reads.end(), silenced));
    EXPECT_TRUE(std::is_sorted(reads.begin(), reads.end()));
    EXPECT_TRUE(std::adjacent_find(reads.begin(), reads.end()) == reads.end()) << "a block read twice";
    EXPECT_TRUE(std::all_of(reads.begin(), reads.end(), [](const std::string& b) {
      return b.rfind("115A3C1", 0) == 0;
    })) << "a request cut into the comparison";
    EXPECT_GT(reads.size(), 8u);
  });
  Then("从PLC开启, and 程序比对 of what it read", [&] {
    Run("从PLC开启", [&] { ReadController(); });
    ASSERT_NO_FATAL_FAILURE(ExpectOfflineSameProgram());
  });
  Then("系统备份 and 系统还原 with the program", [&] {
    ASSERT_NO_FATAL_FAILURE(GoOnline(PLC->ProjectMem->OSVersion));
    Run("系统备份", [&] { Backup(File("program.jsb"), true, {FormPLCSysBackSet->LabelBackReg}); });
    Run("系统还原", [&] { Restore(File("program.jsb")); });
    EXPECT_TRUE(WasShown(kRestoreDone)) << shown.join("|").toStdString();
  });
}

// The same at a serial line's pace (115200 baud), with no fault: the page's
// clock runs while the blocks go out.
TEST_F(TransferHolds, OverASerialLineAt115200TheTransfersRunToTheirEnd) {
  ASSERT_NO_FATAL_FAILURE(OfflineWithTheController());
  const auto line = peer::ControllerPeer::OpenPty(115200);
  line->SetScript([this](const std::string& request) { return Respond(request); });
  std::ofstream(ProgramFile("Link.ini"))
      << "[LINK]\nL00=Line\nDefault=Line\n[Line]\nNAME=Line\nTYPE=RS232\n"
      << "STATION=1\nPORT=" << line->DevicePath() << "\nBAUD=115200\nPARITY=0\nDATA=3\nSTOP=0\n";
  ASSERT_TRUE(Form().LinkForm().LoadProfiles());
  ASSERT_NO_FATAL_FAILURE(PageReadingEachSecond());
  silenceMidway = false;
  watched = [&line] { return line.get(); };
  Then("储存至PLC", [&] {
    Run("储存至PLC", [&] { Download(2); });
    ThePageReadsAgain();
  });
  Then("离线, 从PLC开启 and 程序比对 of what it read", [&] {
    ClickPlc(Form().ActionOffLine);
    answers["是否开启对应专案档案?"] = QMessageBox::No;
    Run("从PLC开启", [&] { ClickMenu(Form().MMFile, Form().ActionOpenFromPLC, Form().MMOpen); });
    ASSERT_EQ(Form().LinkState, 2) << shown.join("|").toStdString();
    ASSERT_NO_FATAL_FAILURE(ExpectOfflineSameProgram());
  });
}

}  // namespace
