// The station check of a multi-drop line: each station of the range gets
// the link opened on the selected profile and two probes, "2A" and "36";
// what came back marks it answered, questionable or silent.
#include <QLabel>
#include <QProgressBar>
#include <algorithm>

#include "link/KeptLineSettings.h"
#include "link/LinkManagerHost.h"
#include "link/TFormLink.h"
#include "link/TFormProgressBar.h"
#include "link/TFormSchPLCSTs.h"
#include "link/TFormSchPLCSer.h"
#include "model/TTvPLC.h"
#include "platform/QtGbk.h"
#include "platform/StringTable.h"

namespace {

constexpr int kCaption = 1050;      // "PLC联机检知"
constexpr uint32_t kOpenDelay = 5;  // ms before each station opens the link
constexpr uint8_t kAnswered = 1, kQuestionable = 2;

// The bar at a station: its own number, not its place in the range, over the
// range's width, held at 100; a range of one station shows it full.
int BarPosition(int station, int first, int last) {
  if (last <= first) return 100;
  return std::min(100, station * 100 / (last - first));
}

// One probe's part of a station's mark: garbled replies, or bytes without an
// answer, make it questionable; a clean answer to the second probe marks it
// answered unless it is questionable already.
uint8_t ProbeMark(TTvPLC& plc, const char* body, uint8_t mark, bool marksAnswer) {
  const bool answered = plc.SendProbe(true, body, 2, false, false);
  if (plc.ProbeNoise || (!answered && plc.RecvLen > 0)) return kQuestionable;
  if (answered && marksAnswer && mark == 0) return kAnswered;
  return mark;
}

}  // namespace

void TFormSchPLCSTs::CheckStations() {
  LinkIniInf* p = manager_.SelectedProfile();
  if (!p) return;
  SelectedStation = 0;
  ScanResult.fill(0);
  FillResultList();
  const KeptLineSettings kept(*p);

  TFormProgressBar* bar = manager_.ProgressForm();
  bar->setWindowTitle(FromGbk(LoadStr(kCaption)));
  bar->Label2->setText(QString::number(p->ValueA));
  const char* bits = ProbeBitsText(p->DataBits);
  bar->Label3->setText(bits ? bits : "");
  bar->ProgressBar->setValue(0);
  bar->Closed = false;
  bar->show();

  TTvPLC& plc = host_.PLC();
  ModelTimers& timers = host_.Timers();
  const int first = search_.FirstStation, last = search_.LastStation;
  for (int st = first; st <= last && !bar->Closed; ++st) {
    bar->ProgressBar->setValue(BarPosition(st, first, last));
    p->Station = st;
    bar->Label1->setText(QString::number(st));
    plc.StationNo = uint8_t(st);
    timers.Pause(kOpenDelay);
    if (!host_.OpenLink(*p)) {
      bar->close();
      break;
    }
    uint8_t mark = ProbeMark(plc, "2A", 0, false);
    mark = ProbeMark(plc, "36", mark, true);
    ScanResult[size_t(st)] = mark;
    plc.ResetLinkState(-1);
  }
  if (!bar->Closed) {
    bar->ProgressBar->setValue(100);
    bar->close();
  }
  kept.RestoreInto(*p);
  timers.SetInterval(LinkTimer::Clock, uint32_t(plc.TimeOut) * 1000u);
  FillResultList();
}
