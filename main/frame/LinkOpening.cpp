// Opening the controller link from a connection profile, and the two connect
// sequences that open it and run a whole-controller transfer under the
// progress window.
#include <QHostAddress>
#include <QProgressBar>
#include <QTimer>

#include "frame/MainFormHost.h"
#include "frame/TQuillon.h"
#include "link/LinkProfileComm.h"
#include "link/LinkTransports.h"
#include "link/TFormOnline.h"
#include "model/TTvPLC.h"
#include "tvutil/MsgBox.h"
#include "tvwin/Comm.h"
#include "widgets/ModalHook.h"

namespace {

struct LinkKind {
  const char* type;
  TLinkState state;
};

// Compared in this order, case-sensitively.
constexpr LinkKind kLinkKinds[] = {{"RS232", 2}, {"MODEM", 3}, {"UDP", 4}, {"TCP", 5}, {"TCPS", 6}};

constexpr int kOpenFailedText = 1117;
constexpr int kReadCaption = 1023;

QHostAddress AddressOf(const LinkIniInf& p) {
  return QHostAddress(QString::fromLocal8Bit(p.Address.c_str()));
}

uint16_t PortOf(const LinkIniInf& p) { return uint16_t(p.ValueA); }

}  // namespace

bool TQuillon::OpenLink(const LinkIniInf& profile) {
  TLinkState state = 0;
  for (const LinkKind& k : kLinkKinds)
    if (profile.Type == k.type) {
      state = k.state;
      break;
    }
  if (state == 0) return false;
  LinkText = state == 3 ? profile.Address + " - " + profile.Aux0 : profile.Address;
  SetLinkState(state);

  LinkTransports& transports = host_->Transports();
  bool opened = false;
  switch (state) {
    case 2:
      if (Comm) {
        Comm->StopComm();
        ApplyProfileToComm(profile, *Comm);
      }
      opened = PLC->OpenSerial();
      break;
    case 3:
      transports.modem.phone = profile.Aux0;
      opened = PLC->OpenModem(profile.Address);
      break;
    case 4:
      transports.endpoints.udpLocalPort = 0;
      transports.endpoints.udpRemoteHost = AddressOf(profile);
      transports.endpoints.udpRemotePort = PortOf(profile);
      opened = PLC->OpenUDP();
      break;
    case 5:
      transports.endpoints.tcpHost = AddressOf(profile);
      transports.endpoints.tcpPort = PortOf(profile);
      opened = PLC->OpenTCPClient();
      break;
    default:
      transports.endpoints.serverPort = PortOf(profile);
      opened = PLC->OpenTCPServer();
      break;
  }
  if (!opened) return false;
  PLC->LinkResult = 0;
  PLC->Host().timers->Pause(2);
  return true;
}

bool TQuillon::EstablishLink(const LinkIniInf& profile, bool& dialBackUsed) {
  if (profile.Type == kLinkTypeModem) return EstablishModemLink(profile, dialBackUsed);
  dialBackUsed = false;
  host_->Transports().modem.waitForCall = false;
  if (OpenLink(profile)) return true;
  if (Gauge) Gauge->hide();
  ErrorBox(kOpenFailedText, kReadCaption);
  PLC->ReportLinkOutcome();
  SetLinkState(0);
  return false;
}

namespace {

// Starts the transfer and runs the progress window over it; true when it
// reached its end.
template <class Start>
bool RunTransfer(TQuillon& form, const LinkIniInf& profile, Start start) {
  bool dialBack = false;
  if (form.Gauge) {
    form.Gauge->setValue(0);
    form.Gauge->show();
  }
  if (form.TimerClock) form.TimerClock->stop();
  if (!form.EstablishLink(profile, dialBack)) return false;
  if (form.TimerClock) form.TimerClock->start();
  if (!start(uint8_t(profile.Station))) return false;
  if (ExecModal(*OnlineForm()) != QDialog::Accepted) return false;
  // The controller would call back again at the next connection otherwise.
  if (dialBack) PLC->WriteDialBackNumber(false);
  return true;
}

void EndCancelled(TQuillon& form) {
  if (form.TimerClock) form.TimerClock->stop();
  if (form.Gauge) form.Gauge->hide();
  PLC->ReportLinkOutcome();
  PLC->CloseLink();
}

}  // namespace

bool TQuillon::ConnectAndRead(const LinkIniInf& profile, bool projectOpen) {
  const bool done = RunTransfer(*this, profile, [projectOpen](uint8_t station) {
    return projectOpen ? PLC->StartReadForOnline(station) : PLC->StartReadFromPLC(station);
  });
  if (done) return true;
  if (LinkState == 0) return false;  // the link never opened
  EndCancelled(*this);
  SetLinkState(0);
  return false;
}

bool TQuillon::ConnectAndWrite(const LinkIniInf& profile) {
  const TLinkState kept = LinkState;
  const bool done =
      RunTransfer(*this, profile, [](uint8_t station) { return PLC->StartWriteToPLC(station); });
  if (done) return true;
  if (LinkState == 0) {
    // The port never opened (reported already): the project stays open as
    // it was, its unsaved changes with it, so Save and Close still work.
    SetLinkState(kept);
    return false;
  }
  EndCancelled(*this);
  SectionList().SetRunPopup(PLC->IsRun());
  SetLinkState(1);
  return false;
}
