// 通讯参数 and 通讯协议 on the real main form against a controller in this
// process: a word is written only after it was read, a success text follows
// only words the controller took, and a dialog's OK after the link ended
// sends nothing. Over a serial line on a pseudo-terminal the PC's port and
// the link's profile move with the port the link runs on (from 通讯参数 and
// from 系统还原) only once the new word reads back on the new line: with a
// controller that answers and then switches, one that switches silently,
// and one that keeps its word.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <algorithm>
#include <fstream>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "frame/TFormPLCSysBackSet.h"
#include "link/TFormLink.h"
#include "link/TFormPortSetup.h"
#include "link/TFormProtocol.h"
#include "peer/ControllerPeer.h"
#include "support/InProcessRoad.h"
#include "tvwin/Comm.h"

namespace {

using namespace controller_road;

constexpr uint16_t kCpu = 1100;
constexpr const char* kDone = "通讯参数设定完成!";
constexpr const char* kProtocolDone = "设定完成!";
constexpr const char* kReadFailed = "读回PLC缓存器失败!";
constexpr const char* kNotTaken = "PLC未接受写入的数值!";
constexpr const char* kLinkFailed = "联机发生错误或取消联机动作!";
constexpr const char* kRetryWait = "联机发生错误*,是否继续尝试联机?";
constexpr const char* kRetryTicks = "联机发生错误,是否继续尝试联机?";
constexpr const char* kModbusAsk = "目前PLC联机之通讯端口在系统还原文件内之设定为ModBus通讯协议*";

QStringList Texts(std::initializer_list<const char*> texts) {
  QStringList list;
  for (const char* t : texts) list << QString::fromUtf8(t);
  return list;
}

class PortSettings : public InProcessRoad {
 protected:
  // The body of a write of ref.
  static std::string WriteOf(const char* ref) {
    std::string text = LinkTextOf(ref, kCpu);
    if (text[0] >= '4' && text[0] <= '7') text[0] = char(text[0] - 4);
    return "170101" + text;
  }
  // The body of a read of ref alone.
  static std::string ReadOf(const char* ref) { return "150101" + LinkTextOf(ref, kCpu); }
  bool Sent(const std::string& prefix) {
    for (const std::string& b : Bodies())
      if (b.rfind(prefix, 0) == 0) return true;
    return false;
  }
  // The dialog of port 2, the link's own port, opened from the PLC menu; in
  // it, choose() and then whatever the test does (its OK).
  void OnPortDialog(const std::function<void(TFormPortSetup&)>& use) {
    answerDialog = [use](QDialog& d) {
      auto* f = dynamic_cast<TFormPortSetup*>(&d);
      if (f == nullptr) return -1;
      use(*f);
      if (f->isVisible()) f->BitBtnCancel->click();
      return d.result();
    };
    ClickPlc(Form().ActionSetupPort2);
    answerDialog = [this](QDialog& d) { return AnswerBackupDialogs(d); };
  }
  static void Choose57600(TFormPortSetup& f) {
    f.ComboBoxBaudRate->setCurrentIndex(f.ComboBoxBaudRate->findText("57600"));
    f.ComboBoxParity->setCurrentIndex(0);
    f.ComboBoxDataBit->setCurrentIndex(1);
    f.ComboBoxStopBit->setCurrentIndex(0);
  }
  // Every request from now on unanswered, until the link gives up (4303 No).
  void LetTheLinkEnd() {
    answers[kRetryTicks] = QMessageBox::No;
    answers[kRetryWait] = QMessageBox::No;
    PLC->Retry = 1;
    Silence(1000);
    ASSERT_TRUE(QTest::qWaitFor([this] { return Form().LinkState == 1; }, 20000))
        << shown.join("|").toStdString() << " result " << PLC->LinkResult << " await " << PLC->AwaitingReply
        << " mode " << int(PLC->XferMode) << " clock " << Form().TimerClock->isActive();
    Silence(0);
  }
};

// Port 2's OK, the controller refusing, falling silent or dropping: nothing
// says done unless every word went through, and the dialog's words are those
// the controller holds.
TEST_F(PortSettings, OkSaysDoneOnlyWhenEveryWordWasTaken) {
  struct Row {
    const char* name;
    std::function<void()> fault;  // set up before OK
    QStringList shown;
    uint16_t word;  // R4158 afterwards
    int linkState;
  };
  const Row rows[] = {
      {"taken", [] {}, Texts({kDone}), 0x564B, 5},
      {"the word refused (digit 1)", [this] { Refuse(WriteOf("R4158")); }, Texts({kNotTaken}), 0x5621, 5},
      {"the word refused (digit 2)", [this] { Refuse(WriteOf("R4158"), 2); }, Texts({"不合法数值"}), 0x5621,
       5},
      {"a timing refused: the word after it not sent", [this] { Refuse(WriteOf("R4159")); },
       Texts({kNotTaken}), 0x5621, 5},
      {"silent, 4304 Yes, then answered",
       [this] {
         answers[kRetryWait] = QMessageBox::Yes;
         answers[kRetryTicks] = QMessageBox::Yes;
         Silence(1, WriteOf("R4158"));
       },
       Texts({kRetryWait, kDone}), 0x564B, 5},
      {"silent, 4304 No",
       [this] {
         answers[kRetryWait] = QMessageBox::No;
         answers[kRetryTicks] = QMessageBox::No;
         Silence(1000, WriteOf("R4158"));
       },
       Texts({kRetryWait, kLinkFailed}), 0x5621, 1},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    if (Form().LinkState != 5) ASSERT_NO_FATAL_FAILURE(GoOnline(kCpu));
    PLC->Retry = 1;
    SetRegister("R4158", 0x5621);
    SetRegister("R4159", 0x0305);
    shown.clear();
    OnPortDialog([&](TFormPortSetup& f) {
      Choose57600(f);
      r.fault();
      QTest::mouseClick(f.BitBtnOK, Qt::LeftButton);
    });
    Silence(0);
    // The clock's 4303 may come too while the transport restarts after 4304 Yes: one question.
    QStringList boxes;
    for (const QString& s : shown) {
      const QString box =
          s.contains(QString::fromUtf8("是否继续尝试联机")) ? QString::fromUtf8(kRetryWait) : s;
      if (boxes.isEmpty() || boxes.back() != box) boxes << box;
    }
    EXPECT_EQ(boxes, r.shown);
    EXPECT_EQ(Register("R4158"), r.word);
    EXPECT_EQ(Form().LinkState, r.linkState);
    EXPECT_FALSE(RefusalPending());
  }
}

// The link ends while the dialog stands (the controller fell silent, 4303
// No): OK tells the link's end and sends nothing; so does 通讯协议's.
TEST_F(PortSettings, AnOkAfterTheLinkEndedSendsNothing) {
  ASSERT_NO_FATAL_FAILURE(GoOnline(kCpu));
  OnPortDialog([&](TFormPortSetup& f) {
    Choose57600(f);
    ASSERT_NO_FATAL_FAILURE(LetTheLinkEnd());
    shown.clear();
    Mark();
    QTest::mouseClick(f.BitBtnOK, Qt::LeftButton);
  });
  EXPECT_EQ(shown, Texts({kLinkFailed}));
  EXPECT_TRUE(Bodies().empty());

  ASSERT_NO_FATAL_FAILURE(GoOnline(kCpu));
  answerDialog = [&](QDialog& d) {
    auto* f = dynamic_cast<TFormProtocol*>(&d);
    if (f == nullptr) return -1;
    f->ComboBoxPort[1]->setCurrentIndex(1);
    [&] { ASSERT_NO_FATAL_FAILURE(LetTheLinkEnd()); }();
    shown.clear();
    Mark();
    QTest::mouseClick(f->BitBtnOK, Qt::LeftButton);
    return d.result();
  };
  ClickPlc(Form().ActionSetProtocol);
  EXPECT_EQ(shown, Texts({kLinkFailed}));
  EXPECT_TRUE(Bodies().empty());
}

// 通讯协议: R4047 read before it is written, "设定完成!" only after the
// controller took it; Modbus on the link's own port ends the link offline,
// without a question, whether the controller answers or not.
TEST_F(PortSettings, TheProtocolWordIsReadFirstAndTheLinksOwnPortEndsTheLink) {
  struct Row {
    const char* name;
    int port;  // whose box is set to Modbus RTU (1: the link's own)
    std::function<void()> fault;
    QStringList shown;
    uint16_t word;  // R4047 afterwards
    int linkState;
  };
  const Row rows[] = {
      {"taken", 2, [] {}, Texts({kProtocolDone}), 0x5608, 5},
      {"read refused", 2,
       [this] {
         Refuse(
             "1501"
             "01" +
             LinkTextOf("R4047", kCpu));
       },
       Texts({kReadFailed}), 0x5600, 5},
      {"write refused", 2, [this] { Refuse(WriteOf("R4047")); }, Texts({kNotTaken}), 0x5600, 5},
      {"the link's port, answered", 1, [] {}, Texts({kModbusAsk, kProtocolDone}), 0x5602, 1},
      {"the link's port, silent", 1, [this] { Silence(1000, WriteOf("R4047")); },
       Texts({kModbusAsk, kProtocolDone}), 0x5600, 1},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    if (Form().LinkState != 5) ASSERT_NO_FATAL_FAILURE(GoOnline(kCpu));
    SetRegister("R4047", 0x5600);
    answers[kModbusAsk] = QMessageBox::Yes;
    shown.clear();
    answerDialog = [&](QDialog& d) {
      auto* f = dynamic_cast<TFormProtocol*>(&d);
      if (f == nullptr) return -1;
      f->ComboBoxPort[r.port - 1]->setCurrentIndex(1);
      r.fault();
      QTest::mouseClick(f->BitBtnOK, Qt::LeftButton);
      if (f->isVisible()) f->BitBtnCancel->click();
      return d.result();
    };
    ClickPlc(Form().ActionSetProtocol);
    answerDialog = [this](QDialog& d) { return AnswerBackupDialogs(d); };
    Silence(0);
    QStringList boxes;
    for (const QString& s : shown)
      boxes << (s.startsWith(QString::fromUtf8("目前PLC联机之通讯端口")) ? QString::fromUtf8(kModbusAsk) : s);
    EXPECT_EQ(boxes, r.shown);
    EXPECT_EQ(Register("R4047"), r.word);
    EXPECT_EQ(Form().LinkState, r.linkState);
    EXPECT_FALSE(RefusalPending());
  }
}

// A word the controller refused, or did not give before the link gave up,
// when the dialog opened is told then, and OK never writes it: its boxes
// showed 0, not the controller's word. The words that were read are written,
// and OK ends with the read's failure instead of the done text.
TEST_F(PortSettings, AWordNotReadWhenTheDialogOpenedIsNeverWritten) {
  struct Row {
    const char* name;
    bool protocol;       // 通讯协议, else 通讯参数 of port 2
    const char* unread;  // the register whose read at the opening fails
    bool silent;         // unanswered and given up (4304 No), else refused with digit 1
    QStringList shown;
    const char* written;  // a word read and written all the same (or none)
    uint16_t writtenWord;
  };
  const Row rows[] = {
      {"通讯参数, a timing word refused", false, "R4159", false, Texts({kLinkFailed, kReadFailed}), "R4158",
       0x564B},
      {"通讯参数, the parameter word refused", false, "R4158", false, Texts({kLinkFailed, kReadFailed}),
       nullptr, 0},
      {"通讯协议, the protocol word refused", true, "R4047", false, Texts({kLinkFailed, kReadFailed}),
       nullptr, 0},
      // The link has ended when OK is clicked: told again, nothing sent.
      {"通讯协议, the protocol word given up", true, "R4047", true,
       Texts({kRetryWait, kLinkFailed, kLinkFailed}), nullptr, 0},
  };
  const std::pair<const char*, uint16_t> before[] = {{"R4047", 0x5608}, {"R4158", 0x5621}, {"R4159", 0x0305}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    if (Form().LinkState != 5) ASSERT_NO_FATAL_FAILURE(GoOnline(kCpu));
    for (const auto& [ref, word] : before) SetRegister(ref, word);
    shown.clear();
    if (r.silent) {
      answers[kRetryWait] = answers[kRetryTicks] = QMessageBox::No;
      PLC->Retry = 1;
      Silence(1000, ReadOf(r.unread));
    } else {
      Refuse(ReadOf(r.unread));
    }
    Mark();
    answerDialog = [this](QDialog& d) {
      auto* port = dynamic_cast<TFormPortSetup*>(&d);
      auto* protocol = dynamic_cast<TFormProtocol*>(&d);
      if (port == nullptr && protocol == nullptr) return -1;
      Silence(0);
      if (port != nullptr) Choose57600(*port);
      QTest::mouseClick(port != nullptr ? port->BitBtnOK : protocol->BitBtnOK, Qt::LeftButton);
      if (d.isVisible()) (port != nullptr ? port->BitBtnCancel : protocol->BitBtnCancel)->click();
      return d.result();
    };
    ClickPlc(r.protocol ? Form().ActionSetProtocol : Form().ActionSetupPort2);
    answerDialog = [this](QDialog& d) { return AnswerBackupDialogs(d); };
    Silence(0);
    QStringList boxes;
    for (const QString& s : shown) {
      const bool retry = s.contains(QString::fromUtf8("是否继续尝试联机"));
      if (!retry || boxes.isEmpty() || boxes.back() != QString::fromUtf8(kRetryWait))
        boxes << (retry ? QString::fromUtf8(kRetryWait) : s);
    }
    EXPECT_EQ(boxes, r.shown);
    EXPECT_FALSE(Sent(WriteOf(r.unread))) << "the unread word is not written";
    for (const auto& [ref, word] : before)
      if (r.written == nullptr || std::string(ref) != r.written) EXPECT_EQ(Register(ref), word) << ref;
    if (r.written != nullptr) EXPECT_EQ(Register(r.written), r.writtenWord);
    EXPECT_FALSE(RefusalPending()) << "the opening read went out";
    answers.erase(kRetryWait);
    answers.erase(kRetryTicks);
  }
}

// --- the link's own serial line ---

// A controller on a pseudo-terminal that hears only frames sent at its
// port's rate and stop bits, kept in its port 1 word R4146 (a
// pseudo-terminal carries no parity and always 8 data bits).
class SerialPortMove : public PortSettings {
 protected:
  enum class Switch { AfterAnswer, Silently, Never };

  void SetUp() override {
    PortSettings::SetUp();
    const std::string text = LinkTextOf("R4146", kCpu);
    const bool letter = text[0] >= 'A' && text[0] <= 'Z';
    portKey_ = {text[0], unsigned(std::stoul(text.substr(1), nullptr, letter ? 10 : 16))};
    portWrite_ = WriteOf("R4146");
    line_ = peer::ControllerPeer::OpenPty();
    line_->SetScript([this](const std::string& request) { return OnLine(request); });
  }
  void TearDown() override {
    PortSettings::TearDown();
    line_.reset();
  }

  // 联机 over the line at 9600, even parity, 7 data bits, 1 stop bit.
  void GoOnlineOverTheLine() {
    {
      auto blank = std::make_unique<TPLCMem>();
      blank->Init(16, kCpu & 0xFFF0);
      std::lock_guard<std::mutex> lock(controller->mutex);
      controller->memory.assign(blank->Image, blank->Image + TPLCMem::kImageSize);
      controller->mirror = nullptr;
      controller->cpu = kCpu;
      controller->portNo = controller->editPortNo = 1;
    }
    SetRegister("R4146", 0x5621);
    std::ofstream(ProgramFile("Link.ini"))
        << "[LINK]\nL00=Line\nDefault=Line\n[Line]\nNAME=Line\nTYPE=RS232\nSTATION=1\nPORT="
        << line_->DevicePath() << "\nBAUD=9600\nPARITY=2\nDATA=2\nSTOP=0\n";
    ASSERT_TRUE(Form().LinkForm().LoadProfiles());
    answers["是否开启对应专案档案?"] = QMessageBox::No;
    ClickMenu(Form().MMFile, Form().ActionOpenFromPLC, Form().MMOpen);
    ASSERT_EQ(Form().LinkState, 2) << shown.join("|").toStdString();
    ASSERT_EQ(PLC->Medium, lmSerial);
    shown.clear();
  }
  void SetSwitch(Switch s) {
    std::lock_guard<std::mutex> lock(lineMutex_);
    switch_ = s;
  }
  static peer::ControllerPeer::Line LineOfWord(uint16_t word) {
    static constexpr uint32_t kBauds[16] = {4800, 9600,  19200, 38400, 76800,  153600, 307200, 614400,
                                            7200, 14400, 28800, 57600, 115200, 230400, 921600, 9600};
    return {kBauds[word & 0x0F], (word & 0x10) ? 2 : 1};
  }
  peer::ControllerPeer::Line Heard() {
    std::lock_guard<std::mutex> lock(lineMutex_);
    return heard_;
  }
  void HearAgain(const peer::ControllerPeer::Line& line) {
    std::lock_guard<std::mutex> lock(lineMutex_);
    heard_ = line;
  }

  // The PC, the profile and the controller on the line of 0x5642 (19200, 8
  // data bits, no parity, 1 stop bit) when moved, else on the old one (9600,
  // 7 data bits, even parity); the link goes on, its polls answered with
  // nothing asked. Then 离线, the controller hearing the old line again.
  void ExpectOnTheLineAndGoOffline(bool moved, const LinkIniInf& profile) {
    const uint32_t baud = moved ? 19200 : 9600;
    EXPECT_EQ(Form().Comm->BaudRate(), baud);
    EXPECT_EQ(Form().Comm->ByteSize(), moved ? TByteSize::_8 : TByteSize::_7);
    EXPECT_EQ(Form().Comm->StopBits(), TStopBits::_1);
    EXPECT_EQ(profile.ValueA, int32_t(baud));
    EXPECT_EQ(profile.DataBits, moved ? 3 : 2);
    EXPECT_EQ(profile.ValueB, moved ? 0 : 2);
    EXPECT_EQ(profile.StopBits, 0);
    EXPECT_EQ(Register("R4146"), moved ? 0x5642 : 0x5621);
    EXPECT_EQ(Heard(), LineOfWord(Register("R4146"))) << "the controller hears the PC";
    EXPECT_EQ(Form().LinkState, 2);
    const size_t before = line_->ServedCount();
    EXPECT_TRUE(QTest::qWaitFor([&] { return line_->ServedCount() > before + 1; }, 5000));
    EXPECT_FALSE(WasShown("联机发生错误*"));
    EXPECT_EQ(PLC->LinkResult, 0);
    answers["资料已变更! 是否要存盘?"] = QMessageBox::No;
    ClickPlc(Form().ActionOffLine);
    HearAgain({9600, 1});
  }

  std::unique_ptr<peer::ControllerPeer> line_;

 private:
  // The port 1 word as the controller keeps it (read on the controller's thread).
  uint16_t PortWord() { return registers->Word(portKey_.first, portKey_.second); }
  peer::Answer OnLine(const std::string& request) {
    peer::ControllerPeer::Line now;
    if (!line_->LineSettings(now)) return {};
    std::unique_lock<std::mutex> lock(lineMutex_);
    // Frames at other settings are noise to a real port.
    if (!(now == heard_)) return {};
    const std::string body = peer::BodyOf(request);
    if (body.rfind(portWrite_, 0) != 0 || switch_ == Switch::Never) {
      lock.unlock();
      return Respond(request);
    }
    const Switch s = switch_;
    lock.unlock();
    peer::Answer answer = Respond(request);
    lock.lock();
    heard_ = LineOfWord(PortWord());
    return s == Switch::AfterAnswer ? answer : peer::Answer{};
  }

  std::pair<char, unsigned> portKey_;
  std::string portWrite_;
  std::mutex lineMutex_;
  Switch switch_ = Switch::AfterAnswer;
  peer::ControllerPeer::Line heard_{9600, 1};
};

TEST_F(SerialPortMove, ThePcAndTheProfileFollowOnlyAWordThatReadsBackOnTheNewLine) {
  struct Row {
    const char* name;
    Switch how;
    QStringList shown;
    bool moved;
  };
  const Row rows[] = {
      {"answers, then switches", Switch::AfterAnswer, Texts({kDone}), true},
      {"switches silently", Switch::Silently, Texts({kDone}), true},
      {"keeps its word, silently", Switch::Never, Texts({kNotTaken}), false},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    ASSERT_NO_FATAL_FAILURE(GoOnlineOverTheLine());
    SetSwitch(r.how);
    if (r.how == Switch::Never) Silence(1, WriteOf("R4146"));
    LinkIniInf& profile = *Form().LinkForm().SelectedProfile();
    bool linkPort = false;
    answerDialog = [&](QDialog& d) {
      auto* f = dynamic_cast<TFormPortSetup*>(&d);
      if (f == nullptr) return -1;
      linkPort = f->CheckBoxLink->isVisible() && f->CheckBoxLink->isChecked();
      f->ComboBoxBaudRate->setCurrentIndex(f->ComboBoxBaudRate->findText("19200"));
      f->ComboBoxParity->setCurrentIndex(0);
      f->ComboBoxDataBit->setCurrentIndex(1);
      f->ComboBoxStopBit->setCurrentIndex(0);
      QTest::mouseClick(f->BitBtnOK, Qt::LeftButton);
      if (f->isVisible()) f->BitBtnCancel->click();
      return d.result();
    };
    ClickPlc(Form().ActionSetupPort1);
    answerDialog = [this](QDialog& d) { return AnswerBackupDialogs(d); };
    Silence(0);
    EXPECT_TRUE(linkPort) << "the link's own port";
    EXPECT_EQ(shown, r.shown);
    ExpectOnTheLineAndGoOffline(r.moved, profile);
  }
}

// 系统还原 of a backup whose special registers give the link's port another
// word (19200, 8 data bits, no parity) than the controller holds: the areas
// are written with the port's word kept, and only then the word goes to the
// controller with the PC's port moving along. The PC and the profile follow
// only a word that reads back on the new line; one the controller keeps is
// told as not taken, with no "还原完成!" after it, and the link goes on at
// the old line.
TEST_F(SerialPortMove, ARestoreMovesThePcOnlyWithAWordThatReadsBackOnTheNewLine) {
  struct Row {
    const char* name;
    Switch how;
    bool moved;
  };
  const Row rows[] = {
      {"answers, then switches", Switch::AfterAnswer, true},
      {"switches silently", Switch::Silently, true},
      {"keeps its word, silently", Switch::Never, false},
  };
  int n = 0;
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    ASSERT_NO_FATAL_FAILURE(GoOnlineOverTheLine());
    // The backup holds another word for port 1 than the controller does now.
    const QString file = files.path() + QString("/port%1.jsb").arg(++n);
    SetRegister("R4146", 0x5642);
    ASSERT_NO_FATAL_FAILURE(Backup(file, false, {FormPLCSysBackSet->LabelBackSReg}));
    SetRegister("R4146", 0x5621);
    SetSwitch(r.how);
    if (r.how == Switch::Never) Silence(1, WriteOf("R4146"));
    LinkIniInf& profile = *Form().LinkForm().SelectedProfile();
    Mark();
    size_t lineMark = line_->RequestCount();
    Restore(file);
    Silence(0);
    EXPECT_EQ(WasShown(kRestoreDone), r.moved) << shown.join("|").toStdString();
    EXPECT_EQ(WasShown(kNotTaken), !r.moved) << shown.join("|").toStdString();
    EXPECT_FALSE(WasShown("联机发生错误*"));
    const std::vector<std::string> onLine = line_->BodiesSince(lineMark);
    EXPECT_EQ(std::count_if(onLine.begin(), onLine.end(),
                            [](const std::string& b) { return b.rfind(WriteOf("R4146"), 0) == 0; }),
              1)
        << "the word went out once, on its own, after the areas";
    ExpectOnTheLineAndGoOffline(r.moved, profile);
  }
}

}  // namespace
