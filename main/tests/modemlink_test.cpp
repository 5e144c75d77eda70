// MODEM profiles on the real main form: the settings store's lines, dialling
// out, waiting for the controller's call, the controller calling back, the
// call's data and its end. The modem is a pseudo-terminal whose other end
// answers AT commands and then speaks as the controller.
#include <gtest/gtest.h>

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "frame/TQuillon.h"
#include "link/LinkTransports.h"
#include "link/TFormDial.h"
#include "link/TFormSetBackDial.h"
#include "model/TTvPLC.h"
#include "peer/FakeController.h"
#include "peer/RegisterController.h"
#include "peer/TransferController.h"
#include "support/CommandFixture.h"
#include "support/ModemPeer.h"
#include "support/PeerFormFixture.h"
#include "tvutil/Reg.h"

namespace {

using command_test::ModalSteps;
using command_test::Text;
using Commands = std::vector<std::string>;

// The values ModemState() takes here once a call is up, after the carrier is lost, and after the
// link is closed on purpose. Before a modem has been opened it's 0.
constexpr uint16_t kConnected = 0x8002, kDisconnected = 0x8003, kClosed = 0x8004;

// Builds a profile for the modem line named. Aux0 is the number this side dials, Aux1 the one the
// controller is to call back. With passive set the link waits for a call instead of dialling; with
// dialBack set it has the controller return the call.
LinkIniInf Modem(const char* line, int passive = 0, int dialBack = 0) {
  LinkIniInf p;
  p.Name = "M";
  p.Type = "MODEM";
  p.Address = line;
  p.Aux0 = "021234567";
  p.Aux1 = ",,021234567,#12*";
  p.ValueA = passive;
  p.ValueB = dialBack;
  p.Station = 1;
  return p;
}

// Waits in steps of 5 ms and lets Qt handle events in between, without which the link would make
// no progress. The default of 5000 ms gives at most 1000 rounds. The condition is evaluated once
// more at the end, so it must be harmless to call repeatedly.
bool Until(const std::function<bool()>& done, int ms = 5000) {
  for (int i = 0; i < ms / 5 && !done(); ++i) QTest::qWait(5);
  return done();
}

// Runs the real main form against a modem on a pseudo-terminal that passes requests to a
// controller script. EstablishLink opens its windows modally, so a test queues one step in modal
// for each window before the call, in the order they will appear. Afterwards it compares the
// commands and request bodies the modem recorded.
class ModemLinkTest : public LinkFormTest {
 protected:
  void SetUp() override {
    FrameTest::SetUp();
    ShipModules();
    // The script holds its own shared_ptr, so the controller lives as long as the modem may ask
    // it.
    modem.SetScript([r = registers](const std::string& q) { return r->Respond(q); });
    TReg store(TQuillon::kOptionsKey);
    // Saved before the form is made, so the lines are in the store whenever it reads them. The
    // second names a device that doesn't exist.
    SaveModemLines(store, {{"Office", modem.DevicePath()}, {"Gone", "/nonexistent/ttyM9"}});
    form = std::make_unique<TQuillon>();
    PLC->ClearProgram();
    PLC->ResetProgramState(16, 0x400);
    // The starting state for a link attempt. A failed attempt leaves 0, so tests that try several
    // times set it to 1 again.
    form->SetLinkState(1);
  }
  void TearDown() override {
    CloseForm();
    FrameTest::TearDown();
  }
  LinkTransports& Transports() { return *dynamic_cast<LinkTransports*>(PLC->Host().transport); }
  QString Hint() const { return form->Image1->toolTip(); }
  static QString Label2(QDialog& d) { return d.findChild<QLabel*>("Label2")->text(); }
  static void Cancel(QDialog& d) {
    QTest::mouseClick(d.findChild<QPushButton*>("BitBtnCancel"), Qt::LeftButton);
  }
  // Looks for the whole command: "ATD" wouldn't match "ATD021234567".
  bool Heard(const std::string& command) const {
    const Commands c = modem.Commands();
    return std::find(c.begin(), c.end(), command) != c.end();
  }
  // Dials out and leaves the dial window to close itself.
  void Dial() {
    // An empty step still counts: it uses up the dial window and leaves it alone.
    modal.Add([](QDialog&) {});
    // Starts as true so that the check below proves EstablishLink cleared it.
    bool dialBack = true;
    ASSERT_TRUE(form->EstablishLink(Modem("Office"), dialBack));
    EXPECT_FALSE(dialBack);
  }

  ModemPeer modem;
  std::shared_ptr<peer::FakeController> controller = std::make_shared<peer::FakeController>();
  // Built from controller, which must therefore be declared above it.
  std::shared_ptr<peer::RegisterController> registers =
      std::make_shared<peer::RegisterController>(controller);
  ModalSteps modal;
};

TEST_F(ModemLinkTest, TheLinesOfTheSettingsStoreAreTheOnesAProfileMayName) {
  // A line whose device is missing keeps its place, without a name.
  EXPECT_EQ(Transports().modem.devices, (std::vector<AnsiString>{"Office", ""}));
  // One line with a missing device, one the store doesn't know, and an empty name. The last must
  // not match the nameless place that "Gone" left in the device list.
  for (const char* line : {"Gone", "Nowhere", ""}) {
    SCOPED_TRACE(line);
    Boxes.clear();
    form->SetLinkState(1);
    bool dialBack = true;
    EXPECT_FALSE(form->EstablishLink(Modem(line), dialBack));
    EXPECT_FALSE(dialBack);
    // Stops here if no box came up, since front() on an empty list is undefined.
    ASSERT_FALSE(Boxes.isEmpty());
    EXPECT_EQ(Boxes.front(), QString::fromUtf8("调制解调器名称错误,请重新在[联机精灵]选择调制解调器名称!"));
    EXPECT_TRUE(Boxes.contains(QString::fromUtf8("联机发生错误或取消联机动作!")));
    EXPECT_EQ(form->LinkState, 0);
    EXPECT_EQ(form->ModemState(), 0);
    EXPECT_EQ(PLC->Medium, lmNone);
  }
  EXPECT_TRUE(modem.Commands().empty()) << "the modem was never spoken to";
}

TEST_F(ModemLinkTest, AModemThatGivesNoOkFailsTheOpen) {
  modem.SetMuted(true);
  bool dialBack = true;
  EXPECT_FALSE(form->EstablishLink(Modem("Office"), dialBack));
  // The reset gets no answer, so the dial command must not follow.
  EXPECT_EQ(modem.Commands(), Commands{"ATZ"}) << "nothing dialled";
  EXPECT_EQ(Boxes, (QStringList{QString::fromUtf8("调制解调器拨号时发生错误,请检查调制解调器接线!"),
                                QString::fromUtf8("联机发生错误或取消联机动作!")}));
  EXPECT_EQ(form->LinkState, 0);
  EXPECT_FALSE(Transports().modem.port.IsOpen());
}

TEST_F(ModemLinkTest, DiallingConnectsCarriesFramesAndHangsUp) {
  QString title, line, text;
  // Read while the dial window is open; the checks come after EstablishLink has returned, when the
  // window is closed.
  modal.Add([&](QDialog& d) {
    title = d.windowTitle();
    line = d.findChild<QLabel*>("Label1")->text();
    text = Label2(d);
  });
  bool dialBack = true;
  ASSERT_TRUE(form->EstablishLink(Modem("Office"), dialBack));
  EXPECT_FALSE(dialBack);
  // Reset first, then dial with the number from Aux0.
  EXPECT_EQ(modem.Commands(), (Commands{"ATZ", "ATD021234567"}));
  EXPECT_EQ(title, QString::fromUtf8("拨号"));
  EXPECT_EQ(line, "Office");
  EXPECT_EQ(text, QString::fromUtf8("拨号至 %s").replace("%s", "021234567"));
  EXPECT_EQ(form->ModemState(), kConnected);
  EXPECT_EQ(form->LinkState, 3);
  EXPECT_EQ(Hint(), QString::fromUtf8("联机编辑:MODEM[%s]").replace("%s", "Office - 021234567"));
  EXPECT_TRUE(Boxes.isEmpty()) << Boxes.join('|').toStdString();

  // Requests go out through the call and their replies come back.
  PLC->SetCPUType(controller->cpu);
  // Remembers how many requests there were, so BodiesSince returns just those of the read that
  // follows.
  size_t seen = modem.Requests().size();
  uint16_t word = 0;
  ASSERT_TRUE(PLC->ReadRegisters("R4000", &word, true, false, 1));
  const std::vector<std::string> sent = modem.BodiesSince(seen);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].substr(0, 2), "15");

  // What arrives at once is handed on in pieces of at most 1,024 bytes.
  std::vector<int> pieces;
  // Takes the PLC's place as receiver for a moment, so the size of each piece can be seen: 1500
  // bytes come as 1024 and 476.
  Transports().SetReceiver([&](const uint8_t*, int n) {
    pieces.push_back(n);
    return n;
  });
  modem.Say(std::string(1500, 'x'));
  EXPECT_TRUE(Until([&] { return pieces.size() >= 2; }));
  EXPECT_EQ(pieces, (std::vector<int>{1024, 476}));
  // The usual receiver goes back in before the link is closed, so that incoming bytes reach the
  // PLC again.
  Transports().SetReceiver([](const uint8_t* b, int n) { return PLC->RecvData(b, n); });

  // Closing the link hangs up between the guard times.
  PLC->CloseLink();
  EXPECT_TRUE(Until([&] { return Heard("ATH"); }));
  const Commands c = modem.Commands();
  // Guards the iterator arithmetic below, which needs at least two commands.
  ASSERT_GE(c.size(), 2u);
  EXPECT_EQ(Commands(c.end() - 2, c.end()), (Commands{"+++", "ATH"}));
  EXPECT_EQ(form->ModemState(), kClosed);
  EXPECT_FALSE(Transports().modem.port.IsOpen());
}

TEST_F(ModemLinkTest, ACallThatFailsOrIsCancelledEndsTheLink) {
  struct Case {
    const char* name;
    const char* dialResult;
    bool cancel;
  };
  for (const Case c : {Case{"NoCarrier", "NO CARRIER", false}, Case{"Busy", "BUSY", false},
                       Case{"CancelWhileRinging", "", true}}) {
    SCOPED_TRACE(c.name);
    Boxes.clear();
    // The pass before ended with LinkState 0, so the starting state is set anew.
    form->SetLinkState(1);
    modem.SetDialResult(c.dialResult);
    // Starts as true, so the cancelled case also fails if the step never ran.
    bool answered = true;
    modal.Add([&](QDialog& d) {
      // For NO CARRIER and BUSY the window has to close by itself; nobody clicks.
      if (!c.cancel) return;
      // Not waiting for a call: a RING is left alone.
      modem.Ring();
      // Time enough for an ATA to arrive if the ring were wrongly answered.
      QTest::qWait(300);
      answered = Heard("ATA");
      Cancel(d);
    });
    // Shown beforehand, so that hiding it after the failure can be observed.
    form->Gauge->show();
    bool dialBack = true;
    EXPECT_FALSE(form->EstablishLink(Modem("Office"), dialBack));
    if (c.cancel) {
      EXPECT_FALSE(answered);
    }
    EXPECT_EQ(Boxes, QStringList{QString::fromUtf8("联机发生错误或取消联机动作!")});
    EXPECT_EQ(form->LinkState, 0);
    EXPECT_TRUE(form->Gauge->isHidden());
    EXPECT_EQ(PLC->Medium, lmNone);
    EXPECT_FALSE(Transports().modem.port.IsOpen());
  }
}

TEST_F(ModemLinkTest, APassiveProfileWaitsForTheControllersCall) {
  QString text;
  Commands beforeRing;
  modal.Add([&](QDialog& d) {
    text = Label2(d);
    // Taken before the ring, to show that up to then the modem had been reset and nothing more.
    beforeRing = modem.Commands();
    modem.Ring();
  });
  bool dialBack = true;
  // Both flags are set: waiting takes precedence, and the request to be called back is dropped
  // because the controller is already the caller.
  ASSERT_TRUE(form->EstablishLink(Modem("Office", 1, 1), dialBack));
  EXPECT_FALSE(dialBack) << "a call the controller made is not called back";
  EXPECT_EQ(beforeRing, Commands{"ATZ"}) << "nothing dialled";
  EXPECT_EQ(text, QString::fromUtf8("等待电话拨入!"));
  EXPECT_EQ(modem.Commands(), (Commands{"ATZ", "ATA"}));
  EXPECT_EQ(form->ModemState(), kConnected);
  // Cleared once the call is up, so a later ring isn't taken for the awaited one.
  EXPECT_FALSE(Transports().modem.waitForCall);
}

TEST_F(ModemLinkTest, TheCarrierLostEndsTheCall) {
  // An ASSERT inside Dial leaves Dial alone; this wrapper ends the test too, instead of going on
  // without a call.
  ASSERT_NO_FATAL_FAILURE(Dial());
  modem.DropCarrier();
  EXPECT_TRUE(Until([&] { return form->ModemState() == kDisconnected; }));
  EXPECT_FALSE(Transports().modem.port.IsOpen());
  const uint8_t frame[] = {0x02, '0', '1', '0', '2', 0x03};
  // The port closed with the carrier, so a write is refused and reports false.
  EXPECT_FALSE(Transports().Write(lmModem, frame, sizeof frame));
  EXPECT_EQ(form->LinkState, 3) << "the link's resends take over";
}

TEST_F(ModemLinkTest, DialBackHasTheControllerCallBack) {
  // Three windows follow one another: the outgoing call, the dial-back setting, and the wait for
  // the controller's call, which the step answers with a ring.
  modal.Add([](QDialog&) {});
  QString backDial, waiting;
  modal.Add([&](QDialog& d) { backDial = d.windowTitle(); });
  modal.Add([&](QDialog& d) {
    waiting = Label2(d);
    modem.Ring();
  });
  bool dialBack = false;
  ASSERT_TRUE(form->EstablishLink(Modem("Office", 0, 1), dialBack));
  EXPECT_TRUE(dialBack);
  EXPECT_EQ(backDial, FormSetBackDial->windowTitle());
  EXPECT_EQ(waiting, QString::fromUtf8("等待电话拨入!"));
  // The first call is dialled and hung up with +++ and ATH; then the modem is reset and picks up
  // the returned call with ATA.
  EXPECT_EQ(modem.Commands(), (Commands{"ATZ", "ATD021234567", "+++", "ATH", "ATZ", "ATA"}));
  size_t seen = 0;
  const std::vector<std::string> bodies = modem.BodiesSince(seen);
  auto has = [&](const std::string& part) {
    // Compares with 0, so the body must start with the text and not merely contain it.
    return std::any_of(bodies.begin(), bodies.end(), [&](const std::string& b) { return b.find(part) == 0; });
  };
  EXPECT_TRUE(has("2A"));
  // The dial-back registers get the number packed; then the controller is told.
  EXPECT_TRUE(std::any_of(bodies.begin(), bodies.end(), [](const std::string& b) {
    // The number goes out four characters to a word, the first in the lowest digit, with a comma
    // as A, # as B and * as C. So ",,02" becomes 20AA, "1234" 4321, "567," A765 and "#12*" C21B;
    // the words 000E and 0000 follow.
    return b.find("20AA4321A765C21B000E0000") != std::string::npos;
  }));
  EXPECT_TRUE(has("34"));
  EXPECT_EQ(form->ModemState(), kConnected);
  EXPECT_EQ(form->LinkState, 3);
  EXPECT_FALSE(Transports().modem.waitForCall);
}

TEST_F(ModemLinkTest, CancellingTheDialBackEndsTheLink) {
  // The controller never confirms the dial-back command.
  registers->silentPrefix = "34";
  registers->silentLeft = 100;
  modal.Add([](QDialog&) {});
  modal.Add([&](QDialog& d) {
    // Cancels once the link has reached job 16, so the click falls into the running dial-back. If
    // that never came, the click would follow after the 5 seconds of Until.
    Until([] { return PLC->Job == 16; });
    Cancel(d);
  });
  bool dialBack = false;
  EXPECT_FALSE(form->EstablishLink(Modem("Office", 0, 1), dialBack));
  EXPECT_TRUE(Boxes.contains(QString::fromUtf8("联机发生错误或取消联机动作!")));
  EXPECT_EQ(form->LinkState, 0);
  EXPECT_FALSE(Heard("ATA")) << "no call awaited";
  // A timer still running would go on working for a link that has ended.
  EXPECT_FALSE(form->TimerClock->isActive());
}

TEST_F(ModemLinkTest, AfterATransferTheControllersDialBackNumberIsCleared) {
  auto transfer = std::make_shared<peer::TransferController>();
  // The controller starts with the same 64 KB image as the project.
  std::copy(PLC->ProjectMem->Image, PLC->ProjectMem->Image + 0x10000, transfer->memory.begin());
  transfer->cpu = 1152;
  transfer->statusVersion = 0x45;
  auto dialBackRegisters = std::make_shared<peer::RegisterController>(transfer);
  // Two controllers share one line: the register and dial-back commands go to the register
  // controller, the rest to the one that handles the transfer. The first two characters of the
  // body decide.
  modem.SetScript([transfer, dialBackRegisters](const std::string& q) {
    const std::string command = peer::BodyOf(q).substr(0, 2);
    for (const char* c : {"15", "17", "0C", "34"})
      if (command == c) return dialBackRegisters->Respond(q);
    return transfer->Respond(q);
  });
  // Four windows in order: dialling, the dial-back setting, the wait for the call, and the
  // transfer's progress.
  modal.Add([](QDialog&) {});
  modal.Add([](QDialog&) {});
  modal.Add([&](QDialog&) { modem.Ring(); });
  modal.Add([](QDialog&) {});  // the progress window closes at the transfer's end
  ASSERT_TRUE(form->ConnectAndWrite(Modem("Office", 0, 1)));
  size_t seen = 0;
  const std::vector<std::string> bodies = modem.BodiesSince(seen);
  std::vector<std::string> writes;
  // Keeps the register writes, which may use either of two commands; the transfer's own requests
  // are left out.
  for (const std::string& b : bodies)
    if (b.rfind("17", 0) == 0 || b.rfind("0C", 0) == 0) writes.push_back(b);
  ASSERT_EQ(writes.size(), 2u) << "the number packed, then cleared";
  EXPECT_NE(writes[0].find("20AA4321A765C21B000E0000"), std::string::npos) << writes[0];
  // 24 hex digits are six words, the length of the packed number, so the whole of it is
  // overwritten with zeros.
  EXPECT_EQ(writes[1].substr(writes[1].size() - 24), std::string(24, '0')) << writes[1];
  EXPECT_NE(bodies.back().find(writes[1]), std::string::npos) << "cleared after the transfer";
}

}  // namespace
