// "站号": the connected controller's station number (after a probe for a
// duplicate at the new number on a serial line), or the program's own.
#include <QCheckBox>
#include <QLabel>
#include <QTimer>

#include "frame/TQuillon.h"
#include "link/TFormLink.h"
#include "link/TFormStationNum.h"
#include "model/TTvPLC.h"
#include "model/TextFormat.h"
#include "tvutil/MsgBox.h"
#include "widgets/ModalHook.h"

namespace {

constexpr int kStationTaken = 4317, kStationCaption = 4316;
constexpr int kStationPanel = 11;
constexpr uint32_t kSettleMs = 500, kProbePeriodMs = 200;
// The program's station byte; 0xFF: the program carries none.
constexpr uint32_t kStationByteOld = 0x67A8, kStationByteNew = 0x1A8, kSyntaxByteOld = 0x67EB;
constexpr uint8_t kNoStation = 0xFF;
constexpr TModifyKind kConfigArea = '1';

uint8_t& ProgramStation(TPLCMem& m) { return m.Image[m.IsNewLayout() ? kStationByteNew : kStationByteOld]; }

// The program's own number beside the edit, when it has one.
void ShowProgramStation(TFormStationNum& f, uint8_t stored) {
  f.LabelLadSTNo->setVisible(stored != kNoStation);
  f.LabelLadSTNoDsp->setVisible(stored != kNoStation);
  f.LabelLadSTNoDsp->setText(stored == kNoStation ? QString() : QString::asprintf("%3d", stored));
}

// Probes for a device already answering at station; the link's station and
// clock are put back afterwards. False when the user keeps the old number,
// or when the link ended (told).
bool StationFree(TQuillon& form, uint8_t station, uint8_t current) {
  ModelTimers& timers = *PLC->Host().timers;
  const uint32_t period = uint32_t(PLC->TimeOut) * 1000u;
  form.SetStatusPanelText(kStationPanel, "ST");
  timers.SetEnabled(LinkTimer::Clock, false);
  timers.Pause(kSettleMs);
  PLC->StationNo = station;
  timers.SetInterval(LinkTimer::Clock, kProbePeriodMs);
  timers.SetEnabled(LinkTimer::Clock, true);
  const bool keeps = PLC->ProbeKeepsResult;
  PLC->ProbeKeepsResult = true;  // silence is the answer hoped for, no failure
  PLC->BuildFrame(pjPlain, "02", 2);
  const bool answered = PLC->SendProbe(true, "02", 2, true, false);
  PLC->ProbeKeepsResult = keeps;
  form.SetStatusPanelText(kStationPanel, "");
  bool goOn = true;
  if (answered) {
    timers.SetEnabled(LinkTimer::Clock, false);
    goOn = MsgBoxStr(FormatStrId(kStationTaken, int(station)), kStationCaption, MB_YESNO | MB_ICONQUESTION) ==
           IDYES;
  }
  PLC->StationNo = current;
  timers.SetInterval(LinkTimer::Clock, period);
  timers.SetEnabled(LinkTimer::Clock, true);
  PLC->BuildFrame(pjPlain, "02", 2);
  if (PLC->SendAndWait("02", 2, false, false).Lost()) {
    PLC->ReportLinkFailure();
    return false;
  }
  return goOn;
}

// The number stored in the program is the project's: a change is one that
// closing offers to save, online as offline.
void NoteStoredStation(TQuillon& form, TPLCMem& m, uint8_t before) {
  if (ProgramStation(m) != before) form.SetModified(true, kConfigArea);
}

}  // namespace

void TQuillon::ActionSetupStationNumExecute() {
  TFormStationNum& f = *StationNumForm();
  TPLCMem& m = *PLC->ProjectMem;
  LinkIniInf* profile = FormLink != nullptr ? FormLink->SelectedProfile() : nullptr;
  if (!PLC->Connected()) {
    f.CheckBoxNeedChk->hide();
    const uint8_t stored = ProgramStation(m);
    f.SetStationNum(stored == kNoStation ? 1 : stored);
    ShowProgramStation(f, stored);
    f.SetStoreInLad(true);
    if (ExecModal(f) != QDialog::Accepted) return;
    ProgramStation(m) = f.GetStoreInLad() ? uint8_t(f.GetStationNum()) : kNoStation;
    if (m.IsNewLayout())
      m.UpdateHeaderSum();
    else
      m.UpdateChecksums(true, m.Image[kSyntaxByteOld]);
    NoteStoredStation(*this, m, stored);
    return;
  }
  f.CheckBoxNeedChk->setVisible(profile != nullptr && profile->Type == kLinkTypeSerial);
  // The dialog shows the controller's number only as the controller tells it.
  uint8_t current = 0;
  if (!PLC->TellNotAnswered(PLC->ReadStationNumber(current))) return;
  f.SetStationNum(current);
  const uint8_t stored = ProgramStation(m);
  f.SetStoreInLad(stored != kNoStation);
  ShowProgramStation(f, stored);
  if (ExecModal(f) == QDialog::Accepted) {
    const uint8_t station = uint8_t(f.GetStationNum());
    const bool probe = !f.CheckBoxNeedChk->isHidden() && f.CheckBoxNeedChk->isChecked() && station != current;
    // A number the controller refused, or one never sent, changes neither
    // the program nor the link; the program's byte follows only a number
    // taken (the write stores it after its request).
    const bool store = f.GetStoreInLad();
    if (!probe || StationFree(*this, station, current)) {
      PLC->TellRefusedWrite([station, store] {
        const RequestResult first = PLC->WriteStationNumber(station, false, true);
        return first ? PLC->WriteStationNumber(station, true, store) : first;
      });
      NoteStoredStation(*this, m, stored);
    }
  }
  if (profile != nullptr) profile->Station = PLC->StationNo;
}
