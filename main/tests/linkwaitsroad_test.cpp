// How long a request waits, on the real main form offscreen against a
// controller in this process on 127.0.0.1, with the diagnosis page's reads
// and writes as the requests: the time a box of the link stands is no
// waiting (a refusal's box held past the time-out, 4303 answered 是 after a
// while, bring no 4304), but a request sent while a box stands waits for
// itself: unanswered, it is asked about and the box closes after it; a
// request out keeps the link's clock running under the page's entry dialog,
// so it is asked about in time; and after 取消 of a register restore whose block
// the controller never answered, the next request's reply is its own: the
// request goes out once.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <fstream>
#include <mutex>
#include <string>
#include <vector>

#include "frame/core/RegBackupFile.h"
#include "support/DiagnosisRoad.h"

namespace {

using namespace controller_road;

constexpr uint16_t kCpu = 0x500;
constexpr const char* kAskAfterTicks = "联机发生错误,是否继续尝试联机?";
constexpr const char* kAskAfterWait = "联机发生错误*,是否继续尝试联机?";
constexpr const char* kIllegalValue = "不合法数值";
constexpr const char* kStopToEdit = "PLC运转中,无法进行程序编辑!\n是否停止PLC并继续编辑?";
const std::string kPageRead = "0112340000";

class LinkWaits : public DiagnosisRoad {
 protected:
  void SetUp() override {
    DiagnosisRoad::SetUp();
    retry_ = PLC->Retry;
    // A waiting request gives up after two seconds.
    PLC->Retry = 2;
    answers[kAskAfterTicks] = QMessageBox::Yes;
  }
  void TearDown() override {
    SetMsgBoxAnswer(road_);
    PLC->Retry = retry_;
    DiagnosisRoad::TearDown();
  }

  // Online, the page with item 1234 read every refresh seconds (0: never).
  TFormDockSysCdMoniPage& OnlineWithThePage(const char* refresh) {
    EXPECT_NO_FATAL_FAILURE(GoOnline(kCpu));
    TFormDockSysCdMoniPage& page = DiagnosisPage();
    if (page.CurrentPage == nullptr || page.CurrentPage->FindItem(0, 1) == nullptr)
      TypeIntoPage(0, 1, "1", "234");
    SetRefreshPeriod(page, refresh);
    shown.clear();
    return page;
  }
  // The box whose text is text stands ms before the user answers it.
  void HoldBox(const char* text, int ms) {
    road_ = SetMsgBoxAnswer({});
    SetMsgBoxAnswer([this, text, ms](QMessageBox& box) {
      if (box.text() == QString::fromUtf8(text)) QTest::qWait(ms);
      return road_(box);
    });
  }

  TMsgBoxAnswer road_;
  int32_t retry_ = 5;
};

// The page's read refused with a warning digit: its box stands three
// seconds, longer than a wait's two. The reply came: no 4304 after it.
TEST_F(LinkWaits, ARefusalsBoxHeldPastTheTimeOutIsNoTimeOut) {
  OnlineWithThePage("1");
  HoldBox(kIllegalValue, 3000);
  Refuse(kPageRead, 2);
  ASSERT_TRUE(QTest::qWaitFor([this] { return WasShown(kIllegalValue); }, 5000));
  QTest::qWait(1500);
  EXPECT_FALSE(WasShown(kAskAfterWait)) << shown.join("|").toStdString();
  EXPECT_FALSE(WasShown(kAskAfterTicks));
  EXPECT_EQ(PLC->LinkResult, 0);
  EXPECT_EQ(Form().LinkState, 5);
}

// The clock's poll goes unanswered; a second and more later the page reads
// (its window activated) and waits behind it. 4303 comes, and stands a
// second and a half before 是: the wait behind it starts its time-out again,
// so no 4304 follows, and the page's read goes out.
TEST_F(LinkWaits, AWaitBehindTheClocksQuestionStartsItsTimeOutAgain) {
  TFormDockSysCdMoniPage& page = OnlineWithThePage("0");
  ASSERT_TRUE(page.Floating());
  HoldBox(kAskAfterTicks, 1500);
  Silence(2, "02");
  ASSERT_TRUE(QTest::qWaitFor([this] { return SilenceLeft() == 1; }, 3000)) << "the poll is out";
  QTest::qWait(1300);
  Mark();
  QTimer::singleShot(0, &page, [&page] {
    QEvent activate(QEvent::WindowActivate);
    QApplication::sendEvent(&page, &activate);
  });
  ASSERT_TRUE(QTest::qWaitFor([this] { return WasShown(kAskAfterTicks); }, 8000))
      << shown.join("|").toStdString();
  ASSERT_TRUE(QTest::qWaitFor([] { return !PLC->Busy; }, 8000));
  QTest::qWait(500);
  EXPECT_FALSE(WasShown(kAskAfterWait)) << shown.join("|").toStdString();
  EXPECT_EQ(shown.count(QString::fromUtf8(kAskAfterTicks)), 1);
  const std::vector<std::string> after = Bodies();
  EXPECT_NE(std::find(after.begin(), after.end(), kPageRead), after.end()) << "the page read";
  EXPECT_EQ(PLC->LinkResult, 0);
  EXPECT_EQ(Form().LinkState, 5);
}

// The clock's poll goes unanswered; a second and more later the user types
// a reference into the page, whose entry dialog rests the link's clock. The
// poll is out: its resends and its question come from the clock's ticks,
// and the page's read waits behind it. The clock runs on under the dialog,
// the poll is asked about (4303, 是) before the read's own time-out and the
// read goes out. Before, the clock stood still from the dialog to 4304.
TEST_F(LinkWaits, APollOutKeepsTheClockRunningUnderThePagesEntryDialog) {
  TFormDockSysCdMoniPage& page = OnlineWithThePage("0");
  Silence(2, "02");
  ASSERT_TRUE(QTest::qWaitFor([this] { return SilenceLeft() == 1; }, 3000)) << "the poll is out";
  QTest::qWait(1300);
  Mark();
  bool underDialog = false;
  answerDialog = [this, &underDialog](QDialog& d) {
    auto* input = dynamic_cast<TFormInputName*>(&d);
    if (input == nullptr) return -1;
    underDialog = Form().TimerClock->isActive();
    EXPECT_TRUE(QTest::qWaitFor([&] { return input->EditName->text() == "1"; }, 2000));
    input->EditName->deselect();
    QTest::keyClicks(input->EditName, "000");
    return int(QDialog::Accepted);
  };
  page.StringGrid->setCurrentIndex(page.GridModel->PageIndex(0, 2));
  QTest::keyClicks(page.StringGrid, "1");
  EXPECT_TRUE(underDialog) << "the clock ran under the dialog";
  ASSERT_TRUE(QTest::qWaitFor([] { return !PLC->Busy; }, 8000));
  QTest::qWait(500);
  EXPECT_EQ(shown, QStringList{QString::fromUtf8(kAskAfterTicks)});
  const std::vector<std::string> after = Bodies();
  EXPECT_NE(std::find(after.begin(), after.end(), "0110000000"), after.end()) << "the page read";
  EXPECT_EQ(page.GridModel->Cell(0, 2), "1000");
  EXPECT_TRUE(Form().TimerClock->isActive());
  EXPECT_EQ(PLC->LinkResult, 0);
  EXPECT_EQ(Form().LinkState, 5);
}

// 缓存器还原 on a running controller asks whether to stop it (a box of the
// link). While the user reads it the page reads, from the box's own loop,
// and the controller leaves the read unanswered twice: the box stands
// beneath that request's wait, so its time is the request's own: the read is
// asked about (the wait's 4304 comes first here, 是), sent again, its reply
// taken, and the box then answered (否). Before, the box paused the wait above it: nothing asked
// about the read, and neither it nor the box ever ended.
TEST_F(LinkWaits, ARequestSentWhileALinkBoxStandsIsAskedAbout) {
  TFormDockSysCdMoniPage& page = OnlineWithThePage("1");
  ASSERT_TRUE(page.isVisible());
  {
    std::lock_guard<std::mutex> lock(controller->mutex);
    controller->running = true;
  }
  ASSERT_TRUE(QTest::qWaitFor([] { return PLC->IsRun(); }, 5000));
  bool asked = false, rescued = false;
  road_ = SetMsgBoxAnswer({});
  SetMsgBoxAnswer([&](QMessageBox& box) {
    if (box.text() != QString::fromUtf8(kStopToEdit)) return road_(box);
    shown << box.text();
    Mark();
    Silence(2, kPageRead);
    // Should nothing ask about the read, the box is let go, and the test fails.
    const auto askedAbout = [this] { return WasShown(kAskAfterTicks) || WasShown(kAskAfterWait); };
    QTimer::singleShot(15000, &box, [&] {
      if (askedAbout()) return;
      rescued = true;
      PLC->ModalPause = false;
    });
    asked = QTest::qWaitFor([&] { return askedAbout() && !PLC->Busy; }, 12000);
    return QMessageBox::No;
  });
  ClickPlc(Form().ActionReadFileToReg);
  EXPECT_TRUE(WasShown(kStopToEdit)) << shown.join("|").toStdString();
  EXPECT_FALSE(rescued) << "the read sent under the box was never asked about";
  EXPECT_TRUE(asked) << shown.join("|").toStdString();
  EXPECT_EQ(SilenceLeft(), 0);
  const std::vector<std::string> bodies = Bodies();
  EXPECT_GE(std::count(bodies.begin(), bodies.end(), kPageRead), 2) << "sent again after the silence";
  EXPECT_FALSE(WasShown("还原完成!"));
  EXPECT_EQ(PLC->LinkResult, 0);
  EXPECT_EQ(Form().LinkState, 5);
  EXPECT_FALSE(PLC->ModalPause || PLC->Busy);
}

// 缓存器还原 given up (取消) while its block goes unanswered; right after it
// a value is written on the page: the write's reply is its own, not the
// block's, so the write goes out once and is done.
TEST_F(LinkWaits, AfterCancelTheNextRequestGoesOutOnce) {
  OnlineWithThePage("0");
  const QString path = files.path() + "/zeros.xrd";
  const std::vector<uint16_t> words(size_t(reg_backup::kBlocks) * reg_backup::kBlockWords, 0);
  const std::vector<uint8_t> bytes = reg_backup::Pack(words.data());
  std::ofstream(path.toStdString(), std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  watchProgress = [&](QDialog&, QAbstractButton& cancel) {
    EXPECT_TRUE(QTest::qWaitFor([] { return PLC->BlockIndex >= 2; }, 5000));
    Silence(1);
    EXPECT_TRUE(QTest::qWaitFor([this] { return SilenceLeft() == 0; }, 5000));
    QTest::mouseClick(&cancel, Qt::LeftButton);
  };
  WithFile(path, [&] { ClickPlc(Form().ActionReadFileToReg); });
  ASSERT_TRUE(WasShown("取消还原!")) << shown.join("|").toStdString();
  Mark();
  TypeIntoPage(2, 1, "5", "");
  QTest::qWait(2500);
  const std::vector<std::string> after = Bodies();
  const auto writes = std::count_if(after.begin(), after.end(),
                                    [](const std::string& b) { return b.rfind("031234", 0) == 0; });
  EXPECT_EQ(writes, 1) << "the write went out once";
  EXPECT_FALSE(WasShown(kAskAfterWait)) << shown.join("|").toStdString();
  EXPECT_FALSE(WasShown(kAskAfterTicks));
  {
    std::lock_guard<std::mutex> lock(controller->mutex);
    EXPECT_EQ(controller->memory[0x1234] | controller->memory[0x1235] << 8, 5) << "the controller took it";
  }
  EXPECT_EQ(PLC->LinkResult, 0);
}

}  // namespace
