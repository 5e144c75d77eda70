// "程序比对" and the register comparison: the project's program, or the
// registers of a backup, against the controller's, over a temporary link.
// The comparisons themselves and their dialogs are the link's; the link is
// closed before their results are shown.
#include <QAction>
#include <QMenu>
#include <QTimer>
#include <vector>

#include "frame/FormAction.h"
#include "frame/TQuillon.h"
#include "link/TFormLink.h"
#include "model/TTvPLC.h"
#include "model/TextFormat.h"
#include "platform/StringTable.h"
#include "tvutil/MsgBox.h"

namespace {

constexpr int kCompareName = 1056, kCompareCaption = 1060, kRegCaption = 1062;
constexpr int kBackupOlder = 4497, kBackupNewer = 4496;
constexpr uint16_t kNewFamily = 0x400;
constexpr int kProgramPassword = 0, kRegisterPassword = 2;
constexpr int kLockedNets = 4;
constexpr uint32_t kMemoryBytes = 0x10000;
// The header bytes a newer program leaves 0xFF; the last one marks operations.
constexpr int kFirstSpareByte = 8, kOperationByte = 19;
// An operation byte is good with all of one of these groups of bits set.
constexpr uint8_t kOperationMasks[] = {0xF8, 0xE0, 0xD0};

// A newer project's header holds nothing this program doesn't know; false after the message.
bool HeaderKnown(const TPLCMem& m) {
  for (int at = kFirstSpareByte; at <= kOperationByte; ++at) {
    const uint8_t b = m.Image[at];
    if (b == 0xFF) continue;
    const char* refusal = nullptr;
    if (at < kOperationByte)
      refusal = "Project has New Definition, please update quillon's version";
    else if (PLC->HasMarkerNet(kLockedNets))
      refusal = "Project has Net Closed, please open firstly";
    else if (std::none_of(std::begin(kOperationMasks), std::end(kOperationMasks),
                          [b](uint8_t mask) { return (b & mask) == mask; }))
      refusal = "Project has wrong operation";
    if (refusal == nullptr) continue;
    MsgBoxStr(refusal, kCompareCaption, MB_OK | MB_ICONSTOP);
    return false;
  }
  return true;
}

}  // namespace

void TQuillon::CreateCompareActions() {
  ActionCmpPLCLad = MakeAction(this, "程序比对", "ActionCmpPLCLad");
  connect(ActionCmpPLCLad, &QAction::triggered, this, &TQuillon::ActionCmpPLCLadExecute);
  ActionCmpPLCReg = MakeAction(this, "缓存器比较", "ActionCmpPLCReg");
  connect(ActionCmpPLCReg, &QAction::triggered, this, &TQuillon::ActionCmpPLCRegExecute);
  MMPLC->addActions({ActionCmpPLCLad, ActionCmpPLCReg});
}

// A stop after the link was opened: the outcome reported (when told), the
// link closed, the state put back.
void TQuillon::EndTemporaryLink(bool opened, bool report, TLinkState before) {
  if (opened) {
    if (report) PLC->ReportLinkOutcome();
    PLC->CloseLink();
  }
  if (TimerClock) TimerClock->stop();
  SetLinkState(before);
}

void TQuillon::ActionCmpPLCLadExecute() {
  if (PLC->Connected()) return;
  // The header first: the program-state check of the password gate would
  // refuse some of these bytes with its own, less telling, message.
  const TPLCMem& m = *PLC->ProjectMem;
  if ((m.IsNewLayout() && !HeaderKnown(m)) || !CheckProgramPassword(nullptr, true, true)) return;
  const TLinkState before = LinkState;
  bool opened = false;
  LinkIniInf* profile = OpenTemporaryLink(false, opened, m.OSVersion, true);
  if (profile == nullptr) return EndTemporaryLink(opened, true, before);
  const uint16_t cpu = PLC->CPUType();
  // A password entry the link lost was told there already.
  if (cpu >= kNewFamily && !PLC->EnterPLCPassword(kProgramPassword, false, ""))
    return EndTemporaryLink(true, PLC->Medium != lmNone, before);
  // An older controller of the other code size would be read over the wrong blocks.
  uint16_t start = 0;
  uint32_t length = 0;
  if (!PLC->GetProgramArea(start, length)) return EndTemporaryLink(true, true, before);
  LinkForm().ShowProbeParams(*profile);
  if (!CheckModelVersions(m.OSVersion, cpu, LoadStr(kCompareName), LoadStr(kCompareCaption)))
    return EndTemporaryLink(true, true, before);
  std::vector<uint8_t> memory(kMemoryBytes, 0xFF);
  // A block the controller did not give ends the comparison with no result, told.
  if (!PLC->TellUnansweredRead([&] { return PLC->ReadPLCMemory(cpu, start, memory.data(), length); }))
    return EndTemporaryLink(true, false, before);
  // The results are shown with the link closed.
  EndTemporaryLink(true, false, before);
  PLC->CompareLadderWithPLC(cpu, memory.data(), length, start);
}

void TQuillon::ActionCmpPLCRegExecute() {
  if (PLC->Connected()) return;
  // The backup first: a file without registers never opens the link.
  uint16_t backupCPU = 0;
  if (ReadRegisterBackup(backupCPU)) CompareRegistersWithBackup(backupCPU);
}

void TQuillon::CompareRegistersWithBackup(uint16_t backupCPU) {
  const TLinkState before = LinkState;
  bool opened = false;
  LinkIniInf* profile = OpenTemporaryLink(false, opened, 0, false);
  if (profile == nullptr) return EndTemporaryLink(opened, true, before);
  const uint16_t cpu = PLC->CPUType();
  const AnsiString v3 = Naming.SeriesName(1), v4 = Naming.SeriesName(2);
  if (cpu >= kNewFamily && backupCPU < kNewFamily)
    MsgBoxStr(FormatStrId(kBackupOlder, v3.c_str(), v4.c_str()), kRegCaption, MB_OK | MB_ICONEXCLAMATION);
  else if (cpu < kNewFamily && backupCPU >= kNewFamily)
    MsgBoxStr(FormatStrId(kBackupNewer, v4.c_str(), v3.c_str()), kRegCaption, MB_OK | MB_ICONEXCLAMATION);
  if (PLC->EnterPLCPassword(kRegisterPassword, false, "")) {
    if (cpu < kNewFamily) SwapRegImageBytes(*PLC);
    LinkForm().ShowProbeParams(*profile);
    // Registers the controller did not give end the comparison with no result, told.
    if (!PLC->TellUnansweredRead([] { return PLC->CompareRegistersWithPLC(); }))
      return EndTemporaryLink(true, false, before);
  }
  EndTemporaryLink(true, false, before);
}
