// The connection manager's automatic detection: tries stations and line
// settings on a serial port until a controller answers, showing each try in
// the progress window and the status bar.
#include <QLabel>
#include <QProgressBar>
#include <string>

#include "link/KeptLineSettings.h"
#include "link/TFormLink.h"
#include "link/TFormProgressBar.h"
#include "model/LinkFrame.h"
#include "model/TTvPLC.h"
#include "platform/QtGbk.h"
#include "platform/StringTable.h"
#include "tvutil/MsgBox.h"

namespace {

constexpr int kCaption = 1050;   // "PLC联机检知"
constexpr int kFound = 1051;     // the question with the settings found
constexpr int kNotFound = 1052;  // no controller answered
constexpr int kPortError = 1117, kPortErrorCaption = 1023;
constexpr int kStationPanel = 4, kBaudPanel = 5, kLinePanel = 6;
constexpr uint32_t kOpenDelay = 5;  // ms before each try opens the port

// setText only schedules a redraw. repaint draws at once, so the try is visible before the probing
// of the port goes on.
void SetLabel(QLabel* label, const AnsiString& text) {
  label->setText(FromGbk(text));
  label->repaint();
}

AnsiString LabelText(const QLabel* label) { return ToGbk(label->text()); }

}  // namespace

// The progress window's labels are the only store for these four values: setters write GBK text
// into them, and getters convert it back for the question shown when a controller is found.
void TFormLink::SetProbeStation(const AnsiString& text) { SetLabel(ProgressForm()->Label1, text); }
AnsiString TFormLink::GetProbeStation() const {
  return LabelText(const_cast<TFormLink*>(this)->ProgressForm()->Label1);
}
void TFormLink::SetProbeBaud(const AnsiString& text) { SetLabel(ProgressForm()->Label2, text); }
AnsiString TFormLink::GetProbeBaud() const {
  return LabelText(const_cast<TFormLink*>(this)->ProgressForm()->Label2);
}
void TFormLink::SetProbeBits(const AnsiString& text) { SetLabel(ProgressForm()->Label3, text); }
AnsiString TFormLink::GetProbeBits() const {
  return LabelText(const_cast<TFormLink*>(this)->ProgressForm()->Label3);
}
void TFormLink::SetProbeParity(const AnsiString& text) { SetLabel(ProgressForm()->Label4, text); }
AnsiString TFormLink::GetProbeParity() const {
  return LabelText(const_cast<TFormLink*>(this)->ProgressForm()->Label4);
}

// A data bits or parity value without a text leaves the label as it was.
void TFormLink::ShowProbeParams(const LinkIniInf& p) {
  SetProbeStation(std::to_string(p.Station));
  SetProbeBaud(std::to_string(p.ValueA));
  if (const char* bits = ProbeBitsText(p.DataBits)) SetProbeBits(bits);
  if (const char* parity = ProbeParityText(p.ValueB)) SetProbeParity(parity);
}

// Here a missing text is shown as empty, and without a parity text the comma is left out too.
void TFormLink::ShowProbeStatus(const LinkIniInf& p) {
  host_.SetPanelText(kStationPanel, std::to_string(p.Station));
  host_.SetPanelText(kBaudPanel, std::to_string(p.ValueA));
  const char* bits = ProbeBitsText(p.DataBits);
  const char* parity = ProbeParityText(p.ValueB);
  host_.SetPanelText(kLinePanel,
                     AnsiString(bits ? bits : "") + (parity ? AnsiString(" ,") + parity : AnsiString()));
}

// Each try is written into the selected profile itself, because OpenLink reads its settings from
// there. Every way out after that must either accept the found settings or put the old ones back.
void TFormLink::AutoDetect(const ProbeSearch& search) {
  LinkIniInf* p = SelectedProfile();
  if (!p) return;
  // Must be taken before the port is replaced below, or the search's port would be put back as the
  // profile's own.
  const KeptLineSettings saved(*p);
  TFormProgressBar* bar = ProgressForm();
  bar->setWindowTitle(FromGbk(LoadStr(kCaption)));
  bar->Label2->clear();
  bar->Label3->clear();
  bar->ProgressBar->setValue(0);
  bar->Closed = false;
  bar->show();
  bar->Closed = false;

  if (!search.portDevice.empty()) p->Address = search.portDevice;
  TTvPLC& plc = host_.PLC();
  ModelTimers& timers = host_.Timers();
  timers.SetEnabled(LinkTimer::Clock, false);
  plc.AwaitingReply = false;

  const ProbePlan& plan = search.plan;
  const int tries = plan.Tries();
  // Closing the progress window ends the search before the next try; a try already under way is
  // finished first.
  for (int i = 0; i < tries && !bar->Closed; ++i) {
    // With 40 tries, try 10 shows 25 and the last one 97; 100 is set only after the loop. With no
    // tries the division is not reached.
    bar->ProgressBar->setValue(i * 100 / tries);
    const ProbeTry t = plan.At(i);
    p->Station = t.station;
    p->ValueA = t.baud;
    p->DataBits = t.dataBits;
    p->ValueB = t.parity;
    ShowProbeParams(*p);
    ShowProbeStatus(*p);
    plc.StationNo = uint8_t(t.station);
    timers.Pause(kOpenDelay);
    // All tries use the same port, so a failed open ends the search and does not move on to the
    // next settings.
    if (!host_.OpenLink(*p)) {
      bar->close();
      ErrorBox(kPortError, kPortErrorCaption);
      break;
    }
    // No answer to this first probe means wrong settings: the link state is reset and the next try
    // begins.
    if (!plc.SendProbe(true, "2A", 2, false, false)) {
      plc.ResetLinkState(-1);
      continue;
    }
    // The second probe asks for the station the controller reports, read as a hex byte, so "0A"
    // gives 10. If it fails or the byte can't be read, the tried station stands.
    if (plc.SendProbe(true, "36", 2, false, false)) {
      const int station = link_frame::HexByteAt(plc.RecvBuf, size_t(plc.RecvLen), link_frame::kReplyData);
      if (station >= 0) {
        p->Station = station;
        SetProbeStation(std::to_string(station));
        host_.SetPanelText(kStationPanel, std::to_string(station));
      }
    }
    plc.ResetLinkState(-1);
    bar->close();
    const AnsiString question =
        Format(LoadStr(kFound).c_str(), p->Address.c_str(), GetProbeStation().c_str(), GetProbeBaud().c_str(),
               GetProbeBits().c_str(), GetProbeParity().c_str());
    // Yes leaves the found settings in the profile and returns before they would be restored. No
    // ends the search as well, but goes through the restore below.
    if (MsgBoxStr(question, kCaption, MB_YESNO | MB_ICONINFORMATION) == IDYES) {
      accept();
      timers.SetInterval(LinkTimer::Clock, uint32_t(plc.TimeOut) * 1000u);
      return;
    }
    break;
  }
  // Reached with the window still open only when all tries went unanswered. The breaks above close
  // it first, and this test counts on that having set Closed.
  if (!bar->Closed) {
    bar->ProgressBar->setValue(100);
    bar->close();
    WarningBox(kNotFound, kCaption);
  }
  // Covers a failed open, a refused result, a window closed by the user and a search without an
  // answer.
  saved.RestoreInto(*p);
  timers.SetInterval(LinkTimer::Clock, uint32_t(plc.TimeOut) * 1000u);
}
