// The two timers that watch the controller link: the clock timer, which
// drives the link's resends and keep-alive polls while online (and shows
// the frame counters with "-DEBUG"), and the one-shot check of the
// controller's error register after a RUN.
#include <QTimer>

#include "frame/TQuillon.h"
#include "model/TTvPLC.h"
#include "tvutil/MsgBox.h"

namespace {

// Status panels of the frame counters ("-DEBUG").
constexpr int kSentPanel = 13;
constexpr int kReceivedPanel = 14;
constexpr int kErrorPanel = 15;

// R4049: what the CPU reports about the program it runs.
constexpr const char* kCpuStateRegister = "R4049";
constexpr int kCpuStateCaption = 5100;  // "CPU状态指示"
constexpr int kCpuStateTextBase = 5100;
constexpr uint16_t kChecksumFault = 3;
constexpr int kChecksumFaultText = 5202;
constexpr uint16_t kLastCpuState = 9;

bool Online(TLinkState state) { return state >= 2 && state <= 6; }

}  // namespace

void TQuillon::TimerClockTimer() {
  if (DebugMode) {
    const TTvPLC& plc = *PLC;
    SetStatusPanelText(kSentPanel, Format("Tx:%d/%d", plc.SentSinceTick, plc.SentTotal));
    SetStatusPanelText(kReceivedPanel, Format("Rx:%d/%d", plc.RecvSinceTick, plc.RecvTotal));
    SetStatusPanelText(kErrorPanel, Format("Er:%d", plc.SentTotal - plc.RecvTotal));
  }
  if (!Online(LinkState)) {
    TimerClock->stop();
    return;
  }
  PLC->OnClockTick();
  // The health picture follows the link within a tick: a reply after a
  // silence changes no status byte, and nothing else would redraw it.
  UpdateStatusImages();
}

void TQuillon::TimerCheckRunFlagTimer() {
  TimerCheckRunFlag->stop();
  if (!PLC->Connected()) return;
  // No request goes beside a transfer, nor under a box of the link the
  // user is reading: the state is read once it ended or was answered.
  if (PLC->TransferHoldsLink() || PLC->ModalPause) {
    if (TimerCheckRunFlag->interval() > 0) TimerCheckRunFlag->start();
    return;
  }
  uint16_t state = 0;
  if (!PLC->ReadRegisters(kCpuStateRegister, &state, true, false, 1)) return;
  if (state == kChecksumFault)
    WarningBox(kChecksumFaultText, kCpuStateCaption);
  else if (state >= 1 && state <= kLastCpuState)
    WarningBox(kCpuStateTextBase + state, kCpuStateCaption);
}
