// The port parameter and port protocol dialogs and the Flash wait box against a controller on
// 127.0.0.1 that keeps registers: what they show of its words, and the
// words they write back.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <termios.h>
#include <unistd.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "link/LinkTransports.h"
#include "link/TFormFlashWait.h"
#include "link/TFormLink.h"
#include "link/TFormPortSetup.h"
#include "link/TFormProtocol.h"
#include "peer/ControllerPeer.h"
#include "peer/FakeController.h"
#include "peer/RegisterController.h"
#include "platform/QtGbk.h"
#include "platform/StringTable.h"
#include "support/LinkManagerFixture.h"
#include "support/RegisterPeer.h"
#include "tvutil/MsgBoxHook.h"

namespace {

// Holds at most one dialog of each kind, so a port dialog and a protocol dialog can be open
// together. Both are built on the base fixture's form and talk to the register-keeping controller,
// whose words the tests set before opening and read back after a click.
class RegisterDialogs : public RegisterPeerTest {
 protected:
  // The dialogs go before the base teardown can take away the form they were built on. A Qt parent
  // deletes its children, and the unique_ptrs would then delete them a second time.
  void TearDown() override {
    dialog.reset();
    protocol.reset();
    RegisterPeerTest::TearDown();
  }

  // The new dialog replaces the last one, which is destroyed in the assignment, so a reference
  // from an earlier call is dead after the next. Port and Port2H are set before show(), as the
  // dialog picks its registers by them.
  TFormPortSetup& OpenPort(int port, int port2H = 0) {
    dialog = std::make_unique<TFormPortSetup>(form.get());
    dialog->Port = port;
    dialog->Port2H = port2H;
    dialog->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
    return *dialog;
  }
  // Like OpenPort, this ends the life of the protocol dialog returned before. The os value settles
  // which upper ports can be chosen: 0x500 by default, while 0x3A0 leaves ports 3 and 4 disabled.
  TFormProtocol& OpenProtocol(uint16_t os = 0x500) {
    protocol = std::make_unique<TFormProtocol>(form.get());
    protocol->EnableUpperPorts(os);
    protocol->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(protocol.get()));
    return *protocol;
  }
  // Picks by the visible text, so a test doesn't hang on the order of the entries. ASSERT_GE
  // leaves this helper alone: on a missing text the failure is recorded, the box keeps its choice
  // and the calling test goes on.
  static void Choose(QComboBox* box, const QString& text) {
    const int i = box->findText(text);
    ASSERT_GE(i, 0) << text.toStdString();
    box->setCurrentIndex(i);
  }

  std::unique_ptr<TFormPortSetup> dialog;
  std::unique_ptr<TFormProtocol> protocol;
};

TEST_F(RegisterDialogs, AnUnsetWordShowsTheDefaultFraming) {
  // The word must be in place before the dialog opens and reads it. The framing expected for 0 is
  // the one 0x5621 spells out: 9600, even parity, 7 data bits, 1 stop bit.
  Set("R4146", 0);
  TFormPortSetup& d = OpenPort(1);
  EXPECT_EQ(d.ComboBoxBaudRate->currentText(), "9600");
  EXPECT_EQ(d.ComboBoxParity->currentText(), QString::fromUtf8("偶同位"));
  EXPECT_EQ(d.ComboBoxDataBit->currentText(), QString::fromUtf8("7个位"));
  EXPECT_EQ(d.ComboBoxStopBit->currentText(), QString::fromUtf8("1个位"));
  EXPECT_EQ(d.windowTitle(), QString::fromUtf8("通讯参数设定") + " - Port1");
}

TEST_F(RegisterDialogs, OkWritesTheWordOfTheChoices) {
  // The low byte holds the baud code in bits 0-3, a second stop bit in bit 4, parity on in bit 5,
  // 8 data bits in bit 6 and odd parity in bit 7. 38400 (3) with odd parity, 7 bits and 1 stop bit
  // gives 0x20 + 0x80 + 3 = 0xA3; 57600 (0xB) with no parity, 8 bits and 2 stop bits gives 0x40 +
  // 0x10 + 0xB = 0x5B. Port 2 is kept in R4161 or R4158, depending on port2H.
  const struct {
    int port, port2H;
    const char* baud;
    int parity, dataBits, stopBits;
    const char* reg;
    uint16_t word;
  } cases[] = {
      {1, 0, "57600", 0, 1, 1, "R4146", 0x565B},  {1, 0, "38400", 1, 0, 0, "R4146", 0x56A3},
      {0, 0, "115200", 0, 0, 0, "R4050", 0x562C},  // the framing boxes don't count
      {2, 1, "38400", 2, 1, 0, "R4161", 0x5663},  {2, 0, "4800", 0, 1, 0, "R4158", 0x5640},
  };
  for (const auto& c : cases) {
    // Zero differs from each expected word, so the wait below can't be met by what an earlier case
    // left in the same register.
    Set(c.reg, 0);
    TFormPortSetup& d = OpenPort(c.port, c.port2H);
    Choose(d.ComboBoxBaudRate, c.baud);
    if (c.port != 0) {
      d.ComboBoxParity->setCurrentIndex(c.parity);
      d.ComboBoxDataBit->setCurrentIndex(c.dataBits);
      d.ComboBoxStopBit->setCurrentIndex(c.stopBits);
    } else {
      EXPECT_FALSE(d.ComboBoxParity->isEnabled());
    }
    // Cleared before the click, so that back() below is a box of this case.
    boxes.clear();
    QTest::mouseClick(d.BitBtnOK, Qt::LeftButton);
    EXPECT_TRUE(QTest::qWaitFor([&] { return Word(c.reg) == c.word; }, 3000))
        << c.reg << " " << std::hex << Word(c.reg);
    ASSERT_FALSE(boxes.empty());
    EXPECT_EQ(boxes.back(), QString::fromUtf8("通讯参数设定完成!"));
    EXPECT_FALSE(d.isVisible());
  }
}

TEST_F(RegisterDialogs, AnOlderWordWithoutEntryIsRefusedOnOk) {
  Connect(0x370, 0);
  // Older controllers are addressed by another register key. It is kept to read the same register
  // back at the end.
  const auto key = OlderSet("R4146", 0x5506);
  TFormPortSetup& d = OpenPort(1);
  EXPECT_EQ(d.ComboBoxBaudRate->currentIndex(), -1);
  EXPECT_FALSE(d.EditRxDelay->isVisible()) << "older controllers have no timings";
  boxes.clear();
  QTest::mouseClick(d.BitBtnOK, Qt::LeftButton);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0], QString::fromUtf8("参数设定未完成,请重新设定!"));
  EXPECT_EQ(captions[0], QString::fromUtf8("通讯参数设定"));
  EXPECT_TRUE(d.isVisible());
  // The refused OK has written nothing: the word is still the one with no matching entry.
  EXPECT_EQ(registers->Word(key.first, key.second), 0x5506);
}

TEST_F(RegisterDialogs, ProtocolBoxFollowsAndChangesTheProtocolWord) {
  Connect(1060, 1);
  // The 0x55 form has one bit per port, bit n for port n: 0x5504 is port 2 alone. The 0x56 form
  // has two bits per port from bit 0 up, 2 for entry 1 and 3 for entry 2. Choosing entry 2 for
  // port 3 over 0x5504 keeps port 2 as 2 << 2 = 8 and adds 3 << 4 = 0x30, hence 0x5638.
  const struct {
    int port;
    uint16_t word;
    int shown;
    int chosen;
    uint16_t written;
  } cases[] = {
      {2, 0x5504, 1, 1, 0x5608},  // converted to the two-bit form
      {3, 0x5504, 0, 2, 0x5638},
      {2, 0x5504, 1, 0, 0},  // own protocol everywhere: 0
      {4, 0x56C0, 2, 2, 0x56C0},
  };
  for (const auto& c : cases) {
    Set("R4047", c.word);
    // A framing that has an entry in each box, so that OK isn't refused for the port parameters
    // and the protocol word is what the case turns on.
    Set(port_params::RegistersOf(c.port, false).param, 0x5621);
    TFormPortSetup& d = OpenPort(c.port);
    EXPECT_EQ(d.ComboBoxProtoc->count(), 3);
    EXPECT_EQ(d.ComboBoxProtoc->currentIndex(), c.shown) << c.port << " " << std::hex << c.word;
    d.ComboBoxProtoc->setCurrentIndex(c.chosen);
    QTest::mouseClick(d.BitBtnOK, Qt::LeftButton);
    // The last case leaves the word as it was, so there is no change to wait for as in the framing
    // test.
    Settle();
    EXPECT_EQ(Word("R4047"), c.written) << c.port << " " << std::hex << c.word;
  }
  Set("R4047", 0x5504);
  EXPECT_EQ(OpenPort(2).ComboBoxProtoc->currentText(), "ModBus RTU(Slave)");
}

// Two ports share a register, one byte each, so a write for port 1 has to merge its byte with the
// one already there.
TEST_F(RegisterDialogs, TimingsAndFlagsKeepTheRegistersOtherByte) {
  Set("R4146", 0x5621);
  Set("R4040", 0x0012);  // port 0's delay in the low byte
  Set("R4147", 0x0305);
  Set("R4155", 0x0100);  // port 2's station check
  Set("R4149", 0x0001);
  TFormPortSetup& d = OpenPort(1);
  EXPECT_EQ(d.EditRxDelay->text(), "0");
  EXPECT_EQ(d.EditTxDelay->text(), "3");
  EXPECT_EQ(d.EditRxDetect->text(), "5");
  EXPECT_TRUE(d.GroupBoxModem->isVisible());
  // 300 is 0x12C and doesn't fit a byte: 0x2C is what lands in the high byte of R4040, above port
  // 0's 0x12.
  d.EditRxDelay->setText("300");
  d.EditTxDelay->setText("x");  // not a number: 0
  d.CheckBoxCheckSTNo->setChecked(true);
  Connect(1100, 3);  // the modem choice is free away from the link's port
  d.RadioButtonLadder->click();
  EXPECT_EQ(d.ComboBoxDataBit->currentIndex(), 1) << "over a modem: 8 data bits";
  EXPECT_EQ(d.ComboBoxParity->currentIndex(), 0) << "and no parity";
  QTest::mouseClick(d.BitBtnOK, Qt::LeftButton);
  Settle();
  EXPECT_EQ(Word("R4040"), 0x2C12);
  EXPECT_EQ(Word("R4147"), 0x0005);
  EXPECT_EQ(Word("R4155"), 0x0101);
  // The ladder choice puts 0xAA in the high byte; the low byte 01 was there before.
  EXPECT_EQ(Word("R4149"), 0xAA01);
  // 9600 (1) with 8 data bits (0x40), no parity and 1 stop bit: the framing the modem choice
  // forced, in place of 0x5621.
  EXPECT_EQ(Word("R4146"), 0x5641);
}

TEST_F(RegisterDialogs, ModbusOrModemOnTheLinksOwnPortIsRefused) {
  Connect(1100, 1);
  Set("R4146", 0x5621);
  Set("R4047", 0);
  const auto before = Word("R4146");
  // The first round chooses another protocol, the second a modem mode. Each gets a new dialog, as
  // the refused one stays open with its choices.
  for (int which = 0; which < 2; ++which) {
    TFormPortSetup& d = OpenPort(1);
    if (which == 0)
      d.ComboBoxProtoc->setCurrentIndex(1);
    else
      d.RadioButtonCPULink->click();
    // A new baud rate as well, so that a write slipping past the refusal would show in R4146.
    Choose(d.ComboBoxBaudRate, "19200");
    boxes.clear();
    QTest::mouseClick(d.BitBtnOK, Qt::LeftButton);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], QString::fromUtf8("设定通讯参数(通讯协议或调制解调器),导致目前联机无法正常运作!"));
    EXPECT_TRUE(d.isVisible());
    Settle();
    EXPECT_EQ(Word("R4146"), before);
    EXPECT_EQ(Word("R4047"), 0);
  }
}

TEST_F(RegisterDialogs, TheLinksOwnPortTakesThePcAndTheProfileAlong) {
  // The link runs over a serial line (a pseudo-terminal) through port 1.
  auto serial = peer::ControllerPeer::OpenPty();
  serial->SetScript([r = registers](const std::string& q) { return r->Respond(q); });
  {
    QFile ini(ProgramDir() + "/Link.ini");
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write(("[LINK]\nL00=P1\nDefault=P1\n[P1]\nTYPE=RS232\nSTATION=1\nPORT=" + serial->DevicePath() +
               "\nBAUD=9600\nPARITY=2\nDATA=2\nSTOP=0\n")
                  .c_str());
  }
  LinkTestHost host;
  TFormLink manager(host);
  ASSERT_NE(manager.SelectedProfile(), nullptr);
  FormLink = &manager;
  Quillon = form.get();  // the program's serial component is the main form's
  // The fixture's own link is closed first, then the profile's serial line is opened in its place.
  PLC->CloseLink();
  ASSERT_TRUE(form->OpenLink(*manager.SelectedProfile()));
  PLC->SetConnected(true);
  PLC->SetCPUType(1100);
  // The link's port is now the dialog's port, the case in which the link checkbox is shown and
  // ticked.
  PLC->PortNo = 1;
  keys.clear();  // the serial link's peer keeps registers of its own
  Set("R4146", 0x5621);
  TFormPortSetup& d = OpenPort(1);
  EXPECT_TRUE(d.CheckBoxLink->isChecked());
  EXPECT_TRUE(d.CheckBoxLink->isVisible());
  Choose(d.ComboBoxBaudRate, "38400");
  d.ComboBoxParity->setCurrentIndex(1);
  d.ComboBoxDataBit->setCurrentIndex(1);
  d.ComboBoxStopBit->setCurrentIndex(1);
  QTest::mouseClick(d.BitBtnOK, Qt::LeftButton);
  // manager is local to this test, so the globals are cleared at once, before an ASSERT below can
  // return early.
  FormLink = nullptr;
  Quillon = nullptr;
  EXPECT_FALSE(d.isVisible());
  // The line settings belong to the terminal device and not to a descriptor, so a second open sees
  // what the program set. O_NOCTTY keeps the device from becoming the test's controlling terminal.
  const int fd = ::open(serial->DevicePath().c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
  ASSERT_GE(fd, 0);
  termios t{};
  ASSERT_EQ(tcgetattr(fd, &t), 0);
  ::close(fd);
  EXPECT_EQ(cfgetospeed(&t), B38400);
  EXPECT_EQ(t.c_cflag & (PARODD | CSTOPB), tcflag_t(PARODD | CSTOPB));
  const LinkIniInf& p = *manager.SelectedProfile();
  // The profile counts in its own numbers: the boxes' entry 1 for 8 data bits is stored as 3, and
  // entry 1 for 2 stop bits as 2.
  EXPECT_EQ(p.ValueA, 38400);
  EXPECT_EQ(p.ValueB, 1);
  EXPECT_EQ(p.DataBits, 3);
  EXPECT_EQ(p.StopBits, 2);
  Settle();
  // All four framing bits are set (0xF0), with 3 for 38400.
  EXPECT_EQ(Word("R4146"), 0x56F3);
  PLC->CloseLink();
}

TEST_F(RegisterDialogs, OemDefaultsWriteFixAndRenameThePortsEntries) {
  QFile f(ProgramDir() + "/Modules007.ini");
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(
      "[PortsNewDef]\nPort1NewDef=1\nPort1Para=0x565B\nPort1ParaFix=1\nPort1ProtoItem=2\n"
      "Port1ProtoItemFix=1\nPort2ProtoItem=1\nProtoMsg=OEM\n");
  // Closed so that the text is on disk before FormActivate reads it.
  f.close();
  Set("R4146", 0x5621);
  TFormPortSetup& d = OpenPort(1);
  // OpenPort has shown the dialog without the OEM settings, so they are set now and FormActivate
  // is run again by hand. Number 7 leads to Modules007.ini.
  d.OemPortDefaults = true;
  d.OemNumber = 7;
  d.FormActivate();
  EXPECT_EQ(Word("R4146"), 0x565B) << "written on opening";
  EXPECT_EQ(d.ComboBoxBaudRate->currentText(), "57600");
  for (QComboBox* box : {d.ComboBoxBaudRate, d.ComboBoxParity, d.ComboBoxDataBit, d.ComboBoxStopBit})
    EXPECT_FALSE(box->isEnabled()) << box->objectName().toStdString();
  EXPECT_EQ(d.ComboBoxProtoc->currentIndex(), 2);
  EXPECT_FALSE(d.ComboBoxProtoc->isEnabled());
  EXPECT_EQ(d.ComboBoxProtoc->itemText(0), "OEM");

  TFormProtocol& p = OpenProtocol();
  p.OemPortDefaults = true;
  p.OemNumber = 7;
  p.FormActivate();
  EXPECT_EQ(p.ComboBoxPort[0]->currentIndex(), 2);
  EXPECT_FALSE(p.ComboBoxPort[0]->isEnabled());
  // Port 2 has an entry in the file but no fix. The name from ProtoMsg reaches port 4 too, which
  // has no lines of its own.
  EXPECT_EQ(p.ComboBoxPort[1]->currentIndex(), 1);
  EXPECT_EQ(p.ComboBoxPort[3]->itemText(0), "OEM");
  // Without the file there are no defaults.
  QFile::remove(ProgramDir() + "/Modules007.ini");
  // The OEM word was written to the controller and would still be there, so the plain framing is
  // put back before activating again.
  Set("R4146", 0x5621);
  d.FormActivate();
  EXPECT_EQ(d.ComboBoxBaudRate->currentText(), "9600");
  EXPECT_TRUE(d.ComboBoxProtoc->isEnabled());
}

TEST_F(RegisterDialogs, ProtocolDialogShowsTheWordOfEachFamily) {
  // 0x560E has two bits per port: 2 for port 1 (entry 1) and 3 for port 2 (entry 2). 0x5512 has
  // bits 1 and 4 set, ports 1 and 4. 0x1234 starts with neither 0x55 nor 0x56 and shows entry 0
  // throughout. CPU 1030 offers two entries, 1060 three.
  const struct {
    uint16_t cpu, word;
    int entries[4];
    int count;
  } cases[] = {
      {1060, 0x560E, {1, 2, 0, 0}, 3},
      {1030, 0x5512, {1, 0, 0, 1}, 2},
      {1060, 0x1234, {0, 0, 0, 0}, 3},
  };
  for (const auto& c : cases) {
    Connect(c.cpu, 0);
    Set("R4047", c.word);
    TFormProtocol& p = OpenProtocol();
    for (int i = 0; i < 4; ++i) {
      EXPECT_EQ(p.ComboBoxPort[i]->currentIndex(), c.entries[i]) << std::hex << c.word << " port " << i + 1;
      EXPECT_EQ(p.ComboBoxPort[i]->count(), c.count);
    }
  }
}

TEST_F(RegisterDialogs, ProtocolDialogWritesAndAsksForTheLinksPort) {
  Connect(1060, 2);
  Set("R4047", 0);
  TFormProtocol& p = OpenProtocol();
  p.ComboBoxPort[0]->setCurrentIndex(1);
  p.ComboBoxPort[3]->setCurrentIndex(2);
  boxes.clear();
  QTest::mouseClick(p.BitBtnOK, Qt::LeftButton);
  Settle();
  // Port 1 gives 2 and port 4 gives 3 << 6 = 0xC0. Port 2, the link's, keeps its own protocol, so
  // the one box is the closing message and no question.
  EXPECT_EQ(Word("R4047"), 0x56C2);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0], QString::fromUtf8("设定完成!"));

  // Modbus on port 2, which carries the link: asked, and No writes nothing.
  Set("R4047", 0);
  TFormProtocol& q = OpenProtocol();
  q.ComboBoxPort[1]->setCurrentIndex(1);
  // The answer the hooked message box gives to the question. After No the dialog stays open with
  // its choices, so the same button is clicked again below with Yes.
  answer = QMessageBox::No;
  boxes.clear();
  QTest::mouseClick(q.BitBtnOK, Qt::LeftButton);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0],
            QString::fromUtf8("目前PLC联机之通讯端口在系统还原文件内之设定为ModBus通讯协议,"
                              "执行系统还原文件后将无法继续联机(Quillon须使用Tovrin通讯协议)!\n是否要继续?"));
  EXPECT_TRUE(q.isVisible());
  Settle();
  EXPECT_EQ(Word("R4047"), 0);
  answer = QMessageBox::Yes;
  QTest::mouseClick(q.BitBtnOK, Qt::LeftButton);
  Settle();
  EXPECT_EQ(Word("R4047"), 0x5608);

  TFormProtocol& old = OpenProtocol(0x3A0);
  EXPECT_TRUE(old.ComboBoxPort[1]->isEnabled());
  EXPECT_FALSE(old.ComboBoxPort[2]->isEnabled());
  EXPECT_FALSE(old.ComboBoxPort[3]->isEnabled());
}

// Runs each final status through the wait box, calling the timer's handler directly instead of
// waiting out its one-second interval.
TEST_F(RegisterDialogs, FlashWaitPollsUntilAFinalStatus) {
  const struct {
    uint16_t cpu;
    bool clearing;
    uint16_t status;
    const char *message, *caption;
  } cases[] = {
      {0x370, true, 0x5553, "清除Flash完成!", "清除Flash"},
      {0x370, true, 0x5554, "清除Flash失败!", "清除Flash"},
      {0x370, false, 0x556A, "烧录Flash完成!", "烧录Flash"},
      {0x370, false, 0x556B, "烧录Flash失败!", "烧录Flash"},
      {0x370, false, 0x556C, "烧录Flash资料比对错误!", "烧录Flash"},
      {1100, true, 0x5553, "清除MEMORY_PACK完成!", "清除MEMORY_PACK"},
      {1100, false, 0x556A, "烧录MEMORY_PACK完成!", "烧录MEMORY_PACK"},
      {1100, true, 0x5554, "清除MEMORY_PACK失败!", "清除MEMORY_PACK"},
      {1100, false, 0x556B, "烧录MEMORY_PACK失败!", "烧录MEMORY_PACK"},
      {1100, false, 0x556C, "烧录MEMORY_PACK资料比对错误!", "烧录MEMORY_PACK"},
  };
  for (const auto& c : cases) {
    Set("R4052", 0x5560);  // the burn command itself: still working
    Connect(c.cpu, 0);
    PLC->StatusBytes[1] |= 1;
    TFormFlashWait wait(form.get());
    // The second argument picks the memory pack over the Flash in the messages; 0x370 is 880,
    // below 1024, and so stands for the Flash.
    wait.Start(c.clearing, c.cpu >= 1024);
    EXPECT_EQ(wait.windowTitle(), c.clearing ? "清除中 请稍候 ..." : "烧录中 请稍候 ...");
    wait.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&wait));
    EXPECT_TRUE(wait.TimerClock->isActive());
    EXPECT_EQ(wait.TimerClock->interval(), 1000);
    boxes.clear();
    if (c.cpu >= 1024) {  // the older family's register key is its own
      wait.TimerClockTimer();
      EXPECT_TRUE(wait.isVisible());
      EXPECT_TRUE(wait.TimerClock->isActive()) << "polls on";
      EXPECT_TRUE(boxes.empty());
      Set("R4052", c.status);
    } else {
      OlderSet("R4052", c.status);
    }
    // Both marks are set just before the final poll, to tell which of them it clears.
    PLC->FlashOutOfDate = true;
    PLC->PackBurnPending = true;
    wait.TimerClockTimer();
    ASSERT_EQ(boxes.size(), 1u) << std::hex << c.status;
    EXPECT_EQ(boxes[0], c.message);
    // boxes is emptied in each round but captions isn't, so the latest caption is the one
    // compared.
    EXPECT_EQ(captions.back(), c.caption);
    EXPECT_FALSE(wait.isVisible());
    EXPECT_FALSE(wait.TimerClock->isActive());
    EXPECT_EQ(PLC->PackBurnPending, c.status != 0x556A) << "only a finished burn fills the memory pack";
    EXPECT_TRUE(PLC->FlashOutOfDate) << "the Flash-save mark is not the burn's";
  }
}

}  // namespace
