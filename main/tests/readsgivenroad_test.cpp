// A window shows as the controller's only what the controller gave, on the
// real main form over TCP to a controller in the test: the MEMORY_PACK
// wizard's read-back of the range header and load mode (an older
// controller's Flash: of its header), refused, given up or answered short,
// is told once and shows nothing (the wizard stays on the step the user was
// at); a burn the controller refused leaves the wizard open; 通讯参数 tells
// a reply short of its words when it opens; and the temporary link takes
// no short system information for an answer.
#include <gtest/gtest.h>

#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTest>
#include <QTreeWidget>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "link/TFormFlash.h"
#include "link/TFormFlashWait.h"
#include "link/TFormPortSetup.h"
#include "support/RefusalRoad.h"
#include "tvutil/OperandRef.h"
#include "tvutil/RefCodes.h"

namespace {

using refusal_road::kCpu;
using refusal_road::kLinkFailed;
using refusal_road::kNotTaken;

constexpr const char* kRetry = "联机发生错误*,是否继续尝试联机?";  // 4304; 4303 is shown as it
constexpr const char* kRetryTicks = "联机发生错误,是否继续尝试联机?";
constexpr const char* kBurnDone = "烧录MEMORY_PACK完成!";
constexpr uint16_t kHasData = 0xA66A, kLoadOnce = 0x5530;
constexpr uint16_t kNewFamily = 1024;
constexpr uint16_t kOlderCpu = 900;  // an older controller with a Flash

class ReadsGiven : public refusal_road::RefusalRoad {
 protected:
  static std::string LinkText(const char* ref, uint16_t cpu = kCpu) {
    unsigned char type = 0;
    uint32_t number = 0;
    char text[16] = {};
    EXPECT_TRUE(StrToType(ref, type, number) && TypeToLinkStrVer(text, type, number, cpu)) << ref;
    return text;
  }
  // The body of a read of count words from ref (the older family's "30" below CPU 1024).
  static std::string ReadOf(const char* ref, int count, uint16_t cpu = kCpu) {
    char head[8];
    std::snprintf(head, sizeof head, cpu < kNewFamily ? "30%02X" : "1501%02X", count);
    return head + LinkText(ref, cpu);
  }
  void SetRegister(const char* ref, uint16_t value, uint16_t cpu = kCpu) {
    const std::string text = LinkText(ref, cpu);
    const bool letter = text[0] >= 'A' && text[0] <= 'Z';
    registers->SetWord(text[0], unsigned(std::stoul(text.substr(1), nullptr, letter ? 10 : 16)), value);
  }
  // The controller's MEMORY_PACK (an older one's Flash) holds one range,
  // R0-R3, loaded once after an initialisation.
  void ControllerHoldsOneRange(uint16_t cpu = kCpu) {
    SetRegister("R4030", kHasData, cpu);
    SetRegister("R4031", 1, cpu);
    SetRegister("R4032", 4, cpu);
    SetRegister("R4033", 0, cpu);
    if (cpu >= kNewFamily) SetRegister("R4046", kLoadOnce, cpu);
  }
  static int Count(const std::vector<std::string>& bodies, const std::string& prefix) {
    return int(std::count_if(bodies.begin(), bodies.end(),
                             [&](const std::string& b) { return b.rfind(prefix, 0) == 0; }));
  }
  // Requests that begin with prefix go unanswered, and the link's questions are answered No.
  void GiveUp(const std::string& prefix) {
    PLC->Retry = 1;
    answers[kRetry] = answers[kRetryTicks] = QMessageBox::No;
    Silence(prefix, 1000);
  }
  void ForgetRetryAnswers() {
    answers.erase(kRetry);
    answers.erase(kRetryTicks);
  }
  // From now on the controller answers requests beginning with prefix with
  // these data digits alone (fewer than asked for), count times; everything
  // else as ever. The refusals and silences of PeerRoad end with it.
  void AnswerShort(const std::string& prefix, const std::string& data, int count) {
    {
      std::lock_guard<std::mutex> lock(shortMutex_);
      shortPrefix_ = prefix;
      shortData_ = data;
      shortLeft_ = count;
      shortened_ = 0;
    }
    peer->SetScript([this](const std::string& request) {
      {
        std::lock_guard<std::mutex> lock(shortMutex_);
        if (shortLeft_ > 0 && peer::BodyOf(request).rfind(shortPrefix_, 0) == 0) {
          --shortLeft_;
          ++shortened_;
          return peer::Answer{{peer::ReplyTo(request, 0, shortData_)}, false};
        }
      }
      return AnswerAsEver(request);
    });
  }
  int Shortened() {
    std::lock_guard<std::mutex> lock(shortMutex_);
    return shortened_;
  }
  static void Click(QRadioButton* radio) {
    QTest::mouseClick(radio, Qt::LeftButton, {}, QPoint(6, radio->height() / 2));
  }

  // What the wizard showed after its burn was chosen and Next clicked.
  struct ReadBack {
    int page = -1;
    int rows = -1;
    bool loadOnce = false;
    QStringList firstRange;  // the first row's start, end and length
  };
  // The wizard opened from the menu, its burn chosen (an older controller's
  // Flash: Next, and the first chip of the list clicked); before Next,
  // fault(); then, unless again is false, Next clicked once more with the
  // controller answering as ever. What it showed after each Next.
  std::pair<ReadBack, ReadBack> BurnReadBack(const std::function<void()>& fault, bool again) {
    std::pair<ReadBack, ReadBack> seen;
    answerDialog = [&](QDialog& d) {
      auto* flash = dynamic_cast<TFormFlash*>(&d);
      if (flash == nullptr) return -1;
      EXPECT_TRUE(QTest::qWaitForWindowExposed(flash));
      // The load mode shown before any read: the other one than the controller's.
      if (PLC->CPUType() >= kNewFamily) Click(flash->RadioButtonAllBack);
      Click(flash->RadioButtonWrite);
      if (PLC->CPUType() < kNewFamily) {
        QTest::mouseClick(flash->BitBtnNext, Qt::LeftButton);
        QTreeWidget& chips = *flash->ListView;
        EXPECT_GT(chips.topLevelItemCount(), 0);
        QTest::mouseClick(chips.viewport(), Qt::LeftButton, {},
                          chips.visualItemRect(chips.topLevelItem(0)).center());
      }
      const int before = flash->PageControl->currentIndex();
      const auto look = [flash] {
        ReadBack seen{flash->PageControl->currentIndex(),
                      flash->ListViewItem->topLevelItemCount(),
                      flash->RadioButtonOneBack->isChecked(),
                      {}};
        if (const QTreeWidgetItem* row = flash->ListViewItem->topLevelItem(0))
          seen.firstRange = QStringList{row->text(0), row->text(1), row->text(2)};
        return seen;
      };
      fault();
      Mark();
      QTest::mouseClick(flash->BitBtnNext, Qt::LeftButton);
      seen.first = look();
      if (again) {
        Silence("", 0);
        RefuseNothing();
        Refuse("", 0, 0);
        ForgetRetryAnswers();
        // Only from the step before the ranges' page: there Next would burn.
        if (PLC->Connected() && seen.first.page == before) {
          QTest::mouseClick(flash->BitBtnNext, Qt::LeftButton);
          seen.second = look();
        }
      }
      if (flash->isVisible()) QTest::mouseClick(flash->BitBtnCancel, Qt::LeftButton);
      return d.result();
    };
    ClickPlc(Form().ActionFlash);
    answerDialog = nullptr;
    return seen;
  }

 private:
  std::mutex shortMutex_;
  std::string shortPrefix_, shortData_;
  int shortLeft_ = 0, shortened_ = 0;
};

// The read-back the ranges' page shows: the load mode and the header. A
// read not given is told once with 4101, the wizard stays on its first page
// with no range and the load mode as it was (the ranges' page would show an
// empty header as the controller's); Next again, answered, reads it.
TEST_F(ReadsGiven, AHeaderNotGivenShowsNoRanges) {
  const struct {
    const char* name;
    std::function<void()> fault;
    QStringList shown;
    bool online;  // afterwards
  } cases[] = {
      {"the header refused", [this] { Refuse(ReadOf("R4030", 10), 0, 1); }, {kLinkFailed}, true},
      {"the load mode refused", [this] { Refuse(ReadOf("R4046", 1), 0, 1); }, {kLinkFailed}, true},
      {"the header unanswered, 4304 answered No",
       [this] { GiveUp(ReadOf("R4030", 10)); },
       {kRetry, kLinkFailed},
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_NO_FATAL_FAILURE(OnlineWith());
    ControllerHoldsOneRange();
    const auto [failed, answered] = BurnReadBack(c.fault, true);
    QStringList boxes;
    for (const QString& s : shown)
      boxes << (s.contains(QString::fromUtf8("是否继续尝试联机")) ? QString::fromUtf8(kRetry) : s);
    EXPECT_EQ(boxes, c.shown);
    EXPECT_EQ(failed.page, 0) << "the wizard stays where the user was";
    EXPECT_EQ(failed.rows, 0) << "no range from words never read";
    EXPECT_FALSE(failed.loadOnce) << "the load mode as the user left it";
    Silence("", 0);
    Refuse("", 0, 0);
    ForgetRetryAnswers();
    if (c.online) {
      EXPECT_EQ(answered.page, 2);
      EXPECT_EQ(answered.rows, 1) << "the controller's range, read";
      EXPECT_TRUE(answered.loadOnce) << "the controller's load mode, read";
      ExpectIdleOnline();
    } else {
      EXPECT_EQ(Form().LinkState, 1);
      EXPECT_FALSE(PLC->Connected());
    }
    EXPECT_EQ(Count(Bodies(), "3B"), 0);
  }
}

// An older controller's Flash: the header is read when a chip is chosen
// and Next clicked. Answered, the ranges' page shows the range read; refused
// with digit 1, or unanswered and 4304 answered No, it is told once with
// 4101, and the wizard stays on the chips' page with no range; Next again,
// answered, reads it.
TEST_F(ReadsGiven, AnOlderControllersHeaderNotGivenShowsNoRanges) {
  const std::string header = ReadOf("R4030", 14, kOlderCpu);
  const struct {
    const char* name;
    std::function<void()> fault;
    QStringList shown;
    int page;     // after the first Next
    bool online;  // afterwards
  } cases[] = {
      {"answered", [] {}, {}, 2, true},
      {"refused with digit 1", [&] { Refuse(header, 0, 1); }, {kLinkFailed}, 1, true},
      {"unanswered, 4304 answered No", [&] { GiveUp(header); }, {kRetry, kLinkFailed}, 1, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_NO_FATAL_FAILURE(OnlineWith({}, kOlderCpu));
    {
      // Register reads answered (status byte 1, bit 0).
      std::lock_guard<std::mutex> lock(controller->mutex);
      controller->statusByte1 = 1;
    }
    ASSERT_TRUE(QTest::qWaitFor([] { return (PLC->StatusBytes[1] & 1) != 0; }, 5000));
    ControllerHoldsOneRange(kOlderCpu);
    shown.clear();
    const auto [first, again] = BurnReadBack(c.fault, true);
    QStringList boxes;
    for (const QString& s : shown)
      boxes << (s.contains(QString::fromUtf8("是否继续尝试联机")) ? QString::fromUtf8(kRetry) : s);
    EXPECT_EQ(boxes, c.shown);
    EXPECT_EQ(first.page, c.page);
    const QStringList range = {"R0", "R3", "4"};
    if (c.page == 2) {
      EXPECT_EQ(first.rows, 1);
      EXPECT_EQ(first.firstRange, range) << "the controller's range, read";
    } else {
      EXPECT_EQ(first.rows, 0) << "no range from words never read";
    }
    Silence("", 0);
    Refuse("", 0, 0);
    ForgetRetryAnswers();
    if (c.online) {
      if (c.page != 2) {
        EXPECT_EQ(again.page, 2);
        EXPECT_EQ(again.rows, 1);
        EXPECT_EQ(again.firstRange, range) << "the controller's range, read";
      }
      ExpectIdleOnline();
    } else {
      EXPECT_EQ(Form().LinkState, 1);
      EXPECT_FALSE(PLC->Connected());
    }
    EXPECT_EQ(Count(Bodies(), "0A"), 0) << "nothing written";
  }
}

// A header holding a system backup: which kind (with the PLC ID or
// without) comes from the status read after it. That read refused: told
// once, and no backup is shown as the controller's.
TEST_F(ReadsGiven, ABackupKindNotGivenShowsNoBackup) {
  ASSERT_NO_FATAL_FAILURE(OnlineWith());
  SetRegister("R4030", kHasData);
  SetRegister("R4031", 1);
  SetRegister("R4032", 0x7FF7);
  bool backupShown = true, backupRead = false;
  answerDialog = [&](QDialog& d) {
    auto* flash = dynamic_cast<TFormFlash*>(&d);
    if (flash == nullptr) return -1;
    EXPECT_TRUE(QTest::qWaitForWindowExposed(flash));
    Click(flash->RadioButtonWrite);
    RefuseAfter(ReadOf("R4030", 10), "02", 1);
    QTest::mouseClick(flash->BitBtnNext, Qt::LeftButton);
    const int page = flash->PageControl->currentIndex();
    EXPECT_EQ(page, 0) << "the wizard stays where the user was";
    backupShown = flash->RadioButtonSysBack->isChecked() || flash->RadioButtonSysBackN->isChecked();
    Refuse("", 0, 0);
    // Only from the first page: on the ranges' page Next would burn.
    if (page == 0) {
      QTest::mouseClick(flash->BitBtnNext, Qt::LeftButton);
      EXPECT_EQ(flash->PageControl->currentIndex(), 2);
      backupRead = flash->RadioButtonSysBack->isChecked() || flash->RadioButtonSysBackN->isChecked();
    }
    if (flash->isVisible()) QTest::mouseClick(flash->BitBtnCancel, Qt::LeftButton);
    return d.result();
  };
  ClickPlc(Form().ActionFlash);
  answerDialog = nullptr;
  EXPECT_EQ(shown, QStringList{kLinkFailed});
  EXPECT_FALSE(backupShown);
  EXPECT_TRUE(backupRead) << "the controller's backup, read";
  ExpectIdleOnline();
}

// A header answered with fewer words than asked is a header not given. The
// link's monitoring error box tells the first short reply of an online
// session; the next one, which the link lets pass, is told with 4101.
TEST_F(ReadsGiven, AHeaderAnsweredShortShowsNoRanges) {
  ASSERT_NO_FATAL_FAILURE(OnlineWith());
  ControllerHoldsOneRange();
  const QStringList told[] = {{"Monitting Error!!:R4032"}, {kLinkFailed}};
  for (const QStringList& shownOnce : told) {
    SCOPED_TRACE(shownOnce.join("").toStdString());
    shown.clear();
    const auto [failed, answered] =
        BurnReadBack([this] { AnswerShort(ReadOf("R4030", 10), "A66A0001", 1); }, true);
    EXPECT_EQ(Shortened(), 1);
    EXPECT_EQ(shown, shownOnce);
    EXPECT_EQ(failed.page, 0);
    EXPECT_EQ(failed.rows, 0);
    EXPECT_FALSE(failed.loadOnce);
    EXPECT_EQ(answered.page, 2);
    EXPECT_EQ(answered.rows, 1);
    ExpectIdleOnline();
  }
}

// The controller's own system backup ("3B") refused: told once, and the
// wizard stays open on the ranges' page with the backup still chosen;
// nothing says the burn was done and no wait box polls for it.
TEST_F(ReadsGiven, ARefusedBurnLeavesTheWizardWhereItWas) {
  const struct {
    int digit;
    QStringList shown;
  } cases[] = {
      {1, {kNotTaken}},
      {2, {QString::fromUtf8("不合法数值")}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.digit);
    ASSERT_NO_FATAL_FAILURE(OnlineWith());
    bool stayed = false, backupChosen = false, waited = false;
    int page = -1;
    answerDialog = [&](QDialog& d) {
      if (dynamic_cast<TFormFlashWait*>(&d) != nullptr) waited = true;
      auto* flash = dynamic_cast<TFormFlash*>(&d);
      if (flash == nullptr) return -1;
      ToTheBurnRanges(*flash);
      Click(flash->RadioButtonSysBack);
      RefuseWith(c.digit, "3B", 0, 1);
      Mark();
      QTest::mouseClick(flash->BitBtnNext, Qt::LeftButton);  // 开始
      stayed = flash->isVisible();
      page = flash->PageControl->currentIndex();
      backupChosen = flash->RadioButtonSysBack->isChecked();
      if (stayed) QTest::mouseClick(flash->BitBtnCancel, Qt::LeftButton);
      return d.result();
    };
    ClickPlc(Form().ActionFlash);
    answerDialog = nullptr;
    EXPECT_EQ(Refused(), 1) << "the burn went out";
    Refuse("", 0, 0);
    EXPECT_EQ(shown, c.shown);
    EXPECT_TRUE(stayed) << "the wizard stays open";
    EXPECT_EQ(page, 2);
    EXPECT_TRUE(backupChosen);
    EXPECT_FALSE(waited) << "no wait box for a burn not taken";
    EXPECT_EQ(Count(Bodies(), ReadOf("R4052", 1)), 0) << "nothing polls the burn's result";
    ExpectIdleOnline();
  }
}

// 通讯参数 opening with its words answered short: told when the dialog
// opens, as a refused read is, not first at OK. The first short reply of
// an online session has the link's monitoring error box; later ones are
// told with 4101.
TEST_F(ReadsGiven, APortDialogAnsweredShortSaysSoWhenItOpens) {
  ASSERT_NO_FATAL_FAILURE(OnlineWith());
  const QStringList told[] = {{"Monitting Error!!:R4146"}, {kLinkFailed}};
  for (const QStringList& atOpeningOnce : told) {
    SCOPED_TRACE(atOpeningOnce.join("").toStdString());
    shown.clear();
    QStringList atOpening;
    bool opened = false;
    answerDialog = [&](QDialog& d) {
      auto* f = dynamic_cast<TFormPortSetup*>(&d);
      if (f == nullptr) return -1;
      opened = true;
      atOpening = shown;
      QTest::mouseClick(f->BitBtnCancel, Qt::LeftButton);
      return d.result();
    };
    AnswerShort("1501", "", 1000);
    ClickPlc(Form().ActionSetupPort1);
    answerDialog = nullptr;
    ASSERT_TRUE(opened);
    EXPECT_GE(Shortened(), 1) << "the dialog read its words";
    EXPECT_EQ(atOpening, atOpeningOnce);
    EXPECT_EQ(shown, atOpeningOnce) << "told once";
    AnswerShort("", "", 0);
    ExpectIdleOnline();
  }
}

// The temporary link's system information answered without the OS byte is
// no answer: the link asks again, and the command goes on with the full
// answer as with no fault.
TEST_F(ReadsGiven, ATemporaryLinkAsksAgainForAShortOpening) {
  const struct {
    const char* name;
    QAction* TQuillon::*command;
    const char* shown;  // the command's own result
    const char* sent;   // a request of the command after its opening
  } cases[] = {
      {"程序比对", &TQuillon::ActionCmpPLCLad, "程序检查相同", "11"},
      {"the communication-mode 执行", &TQuillon::ActionCommRun, "运转", "1A"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_NO_FATAL_FAILURE(OnlineWith());
    ClickPlc(Form().ActionOffLine);
    ASSERT_EQ(Form().LinkState, 1);
    shown.clear();
    AnswerShort("2A", "", 3);
    Mark();
    ClickPlc(Form().*c.command);
    EXPECT_EQ(Shortened(), 3);
    EXPECT_EQ(shown, QStringList{QString::fromUtf8(c.shown)});
    const std::vector<std::string> bodies = Bodies();
    EXPECT_EQ(Count(bodies, "2A"), 4) << "asked again until answered";
    EXPECT_GE(Count(bodies, c.sent), 1);
    EXPECT_EQ(Form().LinkState, 1);
    EXPECT_FALSE(PLC->Connected());
    AnswerShort("", "", 0);
  }
}

}  // namespace
