// The main form's modem line: its lines at start-up, the three ways a MODEM
// profile connects (dialling out, waiting for the controller's call, and
// dialling out to have the controller call back), and the command that edits
// the dial-back number the controller keeps.
#include <unistd.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QTimer>
#include <algorithm>
#include <memory>

#include "frame/MainFormHost.h"
#include "frame/TQuillon.h"
#include "link/LinkTransports.h"
#include "link/ModemLineDialog.h"
#include "link/TFormDial.h"
#include "link/TFormRecallNum.h"
#include "link/TFormSetBackDial.h"
#include "model/TTvPLC.h"
#include "platform/QtGbk.h"
#include "platform/StringTable.h"
#include "tvutil/HexText.h"
#include "tvutil/MsgBox.h"
#include "tvutil/Reg.h"
#include "widgets/CommandForms.h"
#include "widgets/ModalHook.h"

namespace {

constexpr int kDialingTo = 1155, kWaitingForCall = 1156;
constexpr int kLinkFailed = 4101, kLinkCaption = 4302;
constexpr int32_t kJobCancelled = 3;

bool DevicePresent(const std::string& device) {
  return !device.empty() && ::access(device.c_str(), F_OK) == 0;
}

}  // namespace

bool TQuillon::ModemInit() {
  TReg store(kOptionsKey);
  host_->Transports().modem.SetLines(LoadModemLines(store), DevicePresent);
  return true;
}

void TQuillon::ModemShutdown() { host_->Transports().modem.Close(); }

bool TQuillon::EditModemLine(int index, const std::vector<SerialPortEntry>& ports) {
  ModemLink& modem = host_->Transports().modem;
  if (index < 0 || size_t(index) >= modem.lines.size()) return false;
  QWidget* owner = QApplication::activeModalWidget();
  ModemLineDialog dialog(modem.lines[size_t(index)], ports, owner ? owner : this);
  if (ExecModal(dialog) != QDialog::Accepted) return false;
  std::vector<ModemLine> lines = modem.lines;
  lines[size_t(index)] = dialog.Line();
  TReg store(kOptionsKey);
  SaveModemLines(store, lines);
  // The line names follow: a line whose device is gone keeps its place unnamed.
  modem.SetLines(std::move(lines), DevicePresent);
  return true;
}

uint16_t TQuillon::ModemState() const { return uint16_t(host_->Transports().modem.State()); }

namespace {

// TFormDial over the line until the call is connected (OK), ends or is cancelled.
bool AwaitCall(TQuillon& form, const LinkIniInf& profile, const QString& text) {
  TFormDial& dial = FormOf(FormDial);
  dial.Label1->setText(FromGbk(profile.Address));
  dial.Label2->setText(text);
  dial.ModemState = [&form] { return form.ModemState(); };
  return ExecModal(dial) == QDialog::Accepted;
}

QString WaitingText() { return QString::fromStdString(LoadStrUtf8(kWaitingForCall)); }

// The controller is given the number to call back and told to hang up and
// call it; true once it confirmed (or kept being asked to, see TFormSetBackDial).
bool SetUpDialBack(TQuillon& form, const LinkIniInf& profile) {
  if (form.TimerClock) form.TimerClock->start();
  bool done = PLC->ReadDialBackNumber(uint8_t(profile.Station), profile.Aux1);
  if (done) {
    TFormSetBackDial& window = FormOf(FormSetBackDial);
    window.Progress = [] {
      // The clock's second tick without a reply is the first resend.
      return BackDialProgress{PLC->Job, PLC->LinkResult, std::max(0, PLC->TickCount - 1)};
    };
    window.CancelJob = [] { PLC->LinkResult = kJobCancelled; };
    done = ExecModal(window) == QDialog::Accepted;
  }
  if (form.TimerClock) form.TimerClock->stop();
  return done;
}

}  // namespace

bool TQuillon::EstablishModemLink(const LinkIniInf& profile, bool& dialBackUsed) {
  ModemLink& modem = host_->Transports().modem;
  dialBackUsed = false;
  const bool passive = profile.ValueA != 0;
  modem.waitForCall = passive;
  bool connected = false;
  if (passive) {
    connected = OpenLink(profile) && AwaitCall(*this, profile, WaitingText());
  } else if (OpenLink(profile)) {
    const QString dialing =
        QString::fromStdString(LoadStrUtf8(kDialingTo)).replace("%s", FromGbk(profile.Aux0));
    connected = AwaitCall(*this, profile, dialing);
    dialBackUsed = connected && profile.ValueB != 0;
    modem.waitForCall = false;
    if (dialBackUsed) {
      // The controller hangs up and calls back: this end waits for it.
      connected = SetUpDialBack(*this, profile);
      if (connected) {
        PLC->CloseLink();
        SetLinkState(0);
        modem.waitForCall = true;
        connected = OpenLink(profile) && AwaitCall(*this, profile, WaitingText());
      }
    }
  }
  modem.waitForCall = false;
  if (connected) return true;
  ErrorBox(kLinkFailed, kLinkCaption);
  PLC->ReportLinkOutcome();
  PLC->CloseLink();
  if (Gauge) Gauge->hide();
  SetLinkState(0);
  return false;
}

void TQuillon::ActionRecallNumExecute() {
  uint16_t words[TTvPLC::kDialBackWords] = {};
  if (!PLC->TellUnansweredRead([&words] {
        return PLC->ReadRegisters(TTvPLC::kDialBackRef, words, true, true, TTvPLC::kDialBackWords);
      }))
    return;
  auto form = std::make_unique<TFormRecallNum>(this);
  char number[32] = {};
  if (RegToTelphone(words, number)) {
    form->EditOldTel->setText(QString::fromLatin1(number));
    form->EditNewTel->setText(QString::fromLatin1(number));
  }
  if (ExecModal(*form) != QDialog::Accepted) return;
  // A number that doesn't pack leaves the controller's as it is.
  const QByteArray text = form->EditNewTel->text().toLatin1();
  if (TelphoneToReg(text.constData(), words))
    PLC->TellRefusedWrite(
        [&words] { return PLC->WriteRegisters(TTvPLC::kDialBackRef, words, false, TTvPLC::kDialBackWords); });
}
