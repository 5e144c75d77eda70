// The simulator library as the controller: loading, the program copy, scans
// on the simulation timer, the result copy into the element status table,
// the breakpoint lists and where a scan stopped.
#include <algorithm>
#include <cstring>

#include "model/OperandHelpers.h"
#include "model/SimvaneBinding.h"
#include "model/TTvNet.h"
#include "model/TTvPLC.h"
#include "model/TTvSection.h"
#include "platform/StringTable.h"
#include "tvutil/MsgBox.h"
#include "tvutil/OperandRef.h"

namespace {

using simvane_binding::Exports;

// The string with this id captions the break box that SimuShowBreak opens.
constexpr int kLinkCaption = 1026;  // "程序仿真"
constexpr int kBreakAtAddress = 1036, kBreakOnCondition = 1037;
// A break state of 1 to kMaxBreakPoints is a one-based place in the address list; this value
// instead says that the break condition stopped the scan.
constexpr uint16_t kConditionStop = 0xFFFF;
// SimuCopyProgram copies the bytes below this address and leaves those from 0xFE00 on as they are
// in the simulator.
constexpr uint32_t kCopiedProgramEnd = 0xFE00;

// The register image keeps words low byte first: bytes 34 12 read as 0x1234.
uint16_t Get16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }
void Set16(uint8_t* p, uint16_t v) {
  p[0] = uint8_t(v);
  p[1] = uint8_t(v >> 8);
}

// Register areas copied into the cells of their first element.
struct RegisterRun {
  unsigned char type;
  uint32_t first;
  // Byte offset in the register image, while the length below counts 16-bit words, one per table
  // cell.
  uint32_t offset;
  uint32_t words;
};
// D is split in two runs, the second starting 3072 words, so 6144 bytes, behind D0. The 112 words
// from C200 are 56 counters of two words each.
constexpr RegisterRun kRegisterRuns[] = {
    {otR, 0, simvane::kRegR0, 3840},           {otR3840, 3840, simvane::kRegR3840, 328},
    {otR5000, 5000, simvane::kRegR5000, 3072}, {otD, 0, simvane::kRegD0, 3072},
    {otD, 3072, simvane::kRegD0 + 6144, 1024}, {otTV, 0, simvane::kRegT0, 256},
    {otCV, 0, simvane::kRegC0, 200},           {otC32, 200, simvane::kRegC200, 112},
    {otF, 0, simvane::kRegF0, 8192},
};

// A full list gives up its oldest entry, at index 0, to make room, so adding does not fail.
// Duplicates are not looked for.
void AddLast(uint16_t* list, int& count, uint16_t address) {
  if (count >= TTvPLC::kMaxBreakPoints) {
    std::memmove(list, list + 1, sizeof(uint16_t) * (TTvPLC::kMaxBreakPoints - 1));
    count = TTvPLC::kMaxBreakPoints - 1;
  }
  list[count++] = address;
}

// The entries behind the deleted one move down a place, so indexes found earlier for them no
// longer hold. An index outside the list changes nothing.
void DeleteAt(uint16_t* list, int& count, int index) {
  if (index < 0 || index >= count) return;
  std::memmove(list + index, list + index + 1, sizeof(uint16_t) * size_t(count - index - 1));
  --count;
}

// Finds the first entry in list order within address up to, but not including, address + length.
// The sum is made in 32 bits so that a network near 0xFFFF does not wrap round to 0. On false,
// index keeps its old value.
bool FindIn(const uint16_t* list, int count, uint16_t address, int length, int& index) {
  if (count <= 0 || count > TTvPLC::kMaxBreakPoints) return false;
  for (int i = 0; i < count; ++i) {
    if (list[i] >= address && list[i] < uint32_t(address) + uint32_t(length)) {
      index = i;
      return true;
    }
  }
  return false;
}

}  // namespace

// Null until LoadSimulator has set sim_, which is why the callers test the pointer before touching
// the image.
uint8_t* TTvPLC::SimImage() const { return sim_ != nullptr ? sim_->SimRegImage : nullptr; }

bool TTvPLC::LoadSimulator(const AnsiString& folder) {
  const Exports* e = simvane_binding::Load(folder.c_str());
  if (e == nullptr) {
    host_.notices->ShowMessage("Dll not found");
    return false;
  }
  // Has to come before SimuLoadProgram, whose copy does nothing while sim_ is null. The program is
  // then loaded without a scan being started.
  sim_ = e->GetPlcInterface();
  SimuLoadProgram(false, false);
  return true;
}

// Loads the library to ask it but leaves sim_ alone, so this does not make the simulator ready for
// scans. 0 means that it could not be loaded.
int32_t TTvPLC::GetSimulatorVersion(const AnsiString& folder) {
  const Exports* e = simvane_binding::Load(folder.c_str());
  return e != nullptr ? e->SimulatorVersion() : 0;
}

// Forgets the stop together with the breakpoints of both lists and the condition. Setting a count
// to 0 is enough, as the addresses behind it are then not read. SimuClearStop is the milder form
// that keeps breakpoints and condition.
void TTvPLC::ResetSimuBreak() {
  SimPaused = SimStopped = false;
  SimBreakState = 0;
  BreakListCount = 0;
  if (uint8_t* img = SimImage()) {
    Set16(img + simvane::kBreakState, 0);
    Set16(img + simvane::kBreakCount, 0);
    img[simvane::kConditionKind] = 0;
  }
}

void TTvPLC::SimuCopyProgram() {
  if (sim_ == nullptr) return;
  std::memcpy(sim_->SimProgramArea, ProjectMem->Image, kCopiedProgramEnd);
}

// Takes over the program and restarts the scan counters, then runs a first solve if start is set.
// onlyWhenNotPaused matters only together with start: it holds the solve back while the editors
// have the scan paused.
void TTvPLC::SimuLoadProgram(bool start, bool onlyWhenNotPaused) {
  SimuCopyProgram();
  SimCounters[0] = SimCounters[1] = 0;
  if (start && !(onlyWhenNotPaused && host_.editors->ScanPaused()))
    SimuSolve(SimColdStart ? simvane::kModeColdStart : simvane::kModeRunStart);
}

void TTvPLC::SimuSolve(int mode) {
  if (const Exports* e = simvane_binding::Current(); e != nullptr && sim_ != nullptr) e->SolveLadder(mode);
  // Outside the condition above, so queued slave replies go out after a solve even when no library
  // is loaded.
  SlaveSendReply();
}

// Uses the same mode as SimuStop but calls the library directly, so no slave replies are sent and
// no results are copied.
void TTvPLC::SimuSaveImage() {
  if (const Exports* e = simvane_binding::Current(); e != nullptr && sim_ != nullptr)
    e->SolveLadder(simvane::kModeSave);
}

// One beat of the simulation timer. A break left by the previous scan is looked at before the next
// scan, so SimPaused is already set when the scan is decided on. The results are copied even while
// stopped, which keeps the monitor display current.
void TTvPLC::SimuTick() {
  if (sim_ == nullptr) return;
  // In RUN the replies leave through SimuSolve; without scans they would stay queued.
  if (!IsRun()) SlaveSendReply();
  if (!SimStopped) {
    SimuShowNetStatus();
    if (IsRun() && !host_.editors->ScanPaused() && !SimPaused) {
      SimuSolve(simvane::kModeOneScan);
      SimuCountScan();
    }
  }
  SimuCopyResults();
}

// Runs scans in one go until SimScanCount reaches SimScanTarget or a break stops them. With
// startCount 0 and a target of 5 it makes five scans; with startCount 5 none. SimScanMode must be
// on, because SimuCountScan advances SimScanCount only then.
void TTvPLC::SimuRunScans(int startCount) {
  if (sim_ == nullptr) return;
  if (!SimStopped) {
    SimuShowNetStatus();
    if (IsRun()) {
      SimScanCount = startCount;
      while (SimScanCount < SimScanTarget && !SimStopped && !SimPaused) {
        SimuSolve(simvane::kModeOneScan);
        SimuCountScan();
        // Looked at after each scan too, since this call sets the flags that end the loop at a
        // break.
        SimuShowNetStatus();
      }
      SimuTimerPause();
    }
  }
  SimuCopyResults();
}

void TTvPLC::SimuTimerPause() {
  if (const Exports* e = simvane_binding::Current(); e != nullptr && sim_ != nullptr) e->PlcTimerPause();
}

void TTvPLC::SimuContinue() {
  if (sim_ == nullptr) return;
  SimuSolve(simvane::kModeContinue);
  // SimPaused stays set on purpose of the next tick: SimuShowNetStatus is reached again, and once
  // the break state reads 0 it lifts the pause and shows the network that was left.
  SimStopped = false;
}

// The state in the image must be cleared along with the flags, or the next SimuShowNetStatus would
// report the same break again.
void TTvPLC::SimuClearStop() {
  SimPaused = SimStopped = false;
  SimBreakState = 0;
  if (uint8_t* img = SimImage()) Set16(img + simvane::kBreakState, 0);
}

void TTvPLC::SimuStop() {
  if (sim_ == nullptr) return;
  SimuSolve(simvane::kModeSave);
  SimuCopyResults();
  // A RUN-mode edit cannot outlast the simulation, so its flags are dropped whatever stage it had
  // reached.
  RunEditEntered = RunEditPending = RunEditWriting = RunEditAbandoning = false;
  RunEditAddAbove = RunEditAddBelow = false;
}

void TTvPLC::SimuCopyResults() {
  const uint8_t* img = SimImage();
  if (img == nullptr) return;
  uint16_t* cells = ElementStatusTable.data();
  for (unsigned n = 0; n < 4096; ++n) {
    // Eight elements share a byte, lowest first: element 10 is bit 2 of byte 1. The cell takes the
    // value in bit 0 and the disabled flag in bit 4; its other bits are kept.
    const bool on = (img[simvane::kBitArea + n / 8] >> (n % 8) & 1) != 0;
    const bool off = (img[simvane::kDisableFlags + n / 8] >> (n % 8) & 1) != 0;
    cells[n] = uint16_t((cells[n] & ~0x11u) | (on ? 0x01u : 0u) | (off ? 0x10u : 0u));
  }
  for (const RegisterRun& run : kRegisterRuns) {
    uint16_t cell = 0;
    // A run whose first element has no cell, or that would reach past the table's end, is left out
    // whole rather than cut short.
    if (!TypeToElementAddr(cell, run.type, run.first) || cell + run.words > ElementStatusTable.size())
      continue;
    for (uint32_t i = 0; i < run.words; ++i) cells[cell + i] = Get16(img + run.offset + 2 * i);
  }
  host_.linkForms->MonitorRoundDone();
  SimuShowScanCount();
}

void TTvPLC::SimuCountScan() {
  ++SimCounters[0];
  // The count goes round from 1 to the target: with a target of 5, the scan after the fifth counts
  // as 1 again. Outside scan mode it is not touched.
  if (SimScanMode && ++SimScanCount > SimScanTarget) SimScanCount = 1;
}

void TTvPLC::SimuShowScanCount() {
  SetPanel(link_panel::kLinkState,
           SimScanMode ? Format("sc:%d(%d)", SimCounters[0], SimScanCount) : Format("sc:%d", SimCounters[0]));
  host_.linkForms->UpdateStatusImages();
}

TTvSection* TTvPLC::FindMainNetByAddress(uint16_t address, int& index) const {
  for (int i = 0; i < MainSections.Count(); ++i)
    if (MainSections.Objects(i)->FindNetAt(address, index) != nullptr) return MainSections.Objects(i);
  return nullptr;
}

TTvSection* TTvPLC::FindSubNetByAddress(uint16_t address, int& index) const {
  for (int i = 0; i < SubSections.Count(); ++i)
    if (SubSections.Objects(i)->FindNetAt(address, index) != nullptr) return SubSections.Objects(i);
  return nullptr;
}

// Turns the engine's break state into the editor's pause. State 0 after a pause means that the
// scan went on; a breakpoint number or the condition value leads to SimuShowBreak. Other states,
// and addresses outside the program, are ignored.
void TTvPLC::SimuShowNetStatus() {
  const uint8_t* img = SimImage();
  if (img == nullptr) return;
  const uint16_t state = Get16(img + simvane::kBreakState);
  const TPLCMem& m = *ProjectMem;
  const auto inProgram = [&](uint16_t a) { return a >= m.GetProgramStart() && a < m.GetProgramEnd(); };
  if (state == 0) {
    if (!SimPaused) return;
    SimPaused = SimStopped = false;
    if (inProgram(SimBreakAddress)) {
      int index = 0;
      if (TTvSection* s = FindSectionByAddress(SimBreakAddress);
          s != nullptr && s->FindNetAt(SimBreakAddress, index))
        host_.editors->ShowNetwork(s, index);
    }
    return;
  }
  // The state counts from 1: state 3 takes the third address, 4 bytes into the list.
  uint16_t address = 0;
  if (state >= 1 && state <= kMaxBreakPoints)
    address = Get16(img + simvane::kBreakAddresses + 2 * (state - 1));
  else if (state == kConditionStop)
    address = Get16(img + simvane::kBreakAddress);
  else
    return;
  if (!inProgram(address)) return;
  SimuShowBreak(state, address);
}

void TTvPLC::SimuShowBreak(uint16_t state, uint16_t address) {
  // Set before the box opens, so that a timer tick arriving while it is up finds SimStopped and
  // neither scans nor reports the break a second time.
  SimPaused = SimStopped = true;
  SimBreakState = state;
  SimBreakAddress = address;
  // Cleared first, since a stop at an address looks up no cell and must not leave the one of an
  // earlier condition stop valid.
  SimCellFound = false;
  int index = 0;
  TTvSection* section = FindMainNetByAddress(address, index);
  if (section == nullptr) section = FindSubNetByAddress(address, index);
  const AnsiString net =
      section != nullptr ? Format("%s:N%03d ", section->Name.c_str(), index) : AnsiString();
  const int text = state == kConditionStop ? kBreakOnCondition : kBreakAtAddress;
  host_.notices->ShowBox(Format(LoadStr(text).c_str(), net.c_str()), kLinkCaption, MB_OK);
  if (state == kConditionStop && host_.linkForms->DebugMode()) SetPanel(16, ShowBreakCondition(address));
  // The box has been shown without a network name; with no section there is nothing for the
  // editors to open.
  if (section == nullptr) return;
  host_.editors->ShowNetwork(section, index);
  // A condition stops between two instructions of a network: the editors mark the cell of the next one.
  const TTvNet& stopped = *section->Nets[size_t(index)];
  if (state == kConditionStop)
    SimCellFound =
        FindCellOfAddress(stopped.Code, stopped.Length, address, stopped.Start, SimCellRow, SimCellCol);
  host_.editors->RebuildAll();
}

// Code 255 counts as supported whenever the simulator is in use; the others follow the library's
// own flag table.
bool TTvPLC::IsSimuFunctionSupported(uint8_t code) const {
  if (!simulating_ || sim_ == nullptr) return false;
  return code == 255 || sim_->SimFunctionFlags[code] != 0;
}

// --- breakpoint lists ---

bool TTvPLC::CanAddBreakPoint() const {
  const uint8_t* img = SimImage();
  const int enabled = img != nullptr ? Get16(img + simvane::kBreakCount) : 0;
  // Both lists need a free place, so that AddLast drops no older entry whichever of them takes the
  // address.
  return BreakListCount < kMaxBreakPoints && enabled < kMaxBreakPoints;
}

// The enabled breakpoints live in the engine's image. They are read into a local list, changed
// there and written back, with the count clamped first so that the local array cannot overflow.
void TTvPLC::AddBreakPoint(uint16_t address) {
  uint8_t* img = SimImage();
  if (img == nullptr) return;
  uint16_t list[kMaxBreakPoints];
  int count = std::min<int>(Get16(img + simvane::kBreakCount), kMaxBreakPoints);
  for (int i = 0; i < count; ++i) list[i] = Get16(img + simvane::kBreakAddresses + 2 * i);
  AddLast(list, count, address);
  for (int i = 0; i < count; ++i) Set16(img + simvane::kBreakAddresses + 2 * i, list[i]);
  Set16(img + simvane::kBreakCount, uint16_t(count));
}

void TTvPLC::DeleteBreakPoint(int index) {
  uint8_t* img = SimImage();
  if (img == nullptr) return;
  uint16_t list[kMaxBreakPoints];
  int count = std::min<int>(Get16(img + simvane::kBreakCount), kMaxBreakPoints);
  for (int i = 0; i < count; ++i) list[i] = Get16(img + simvane::kBreakAddresses + 2 * i);
  DeleteAt(list, count, index);
  // The slot behind the new end keeps its old address; the smaller count written next hides it.
  for (int i = 0; i < count; ++i) Set16(img + simvane::kBreakAddresses + 2 * i, list[i]);
  Set16(img + simvane::kBreakCount, uint16_t(count));
}

bool TTvPLC::FindBreakPoint(uint16_t address, int length, int& index) const {
  const uint8_t* img = SimImage();
  if (img == nullptr) return false;
  uint16_t list[kMaxBreakPoints];
  const int count = Get16(img + simvane::kBreakCount);
  // The loop is limited to the array's size, but FindIn gets the count as read and finds nothing
  // if it is too large.
  for (int i = 0; i < std::min(count, int(kMaxBreakPoints)); ++i)
    list[i] = Get16(img + simvane::kBreakAddresses + 2 * i);
  return FindIn(list, count, address, length, index);
}

// Disabled breakpoints are kept in this object, not in the image, so the engine does not stop at
// them.
void TTvPLC::AddDisabledBreakPoint(uint16_t address) { AddLast(BreakList, BreakListCount, address); }
void TTvPLC::DeleteDisabledBreakPoint(int index) { DeleteAt(BreakList, BreakListCount, index); }
bool TTvPLC::FindDisabledBreakPoint(uint16_t address, int length, int& index) const {
  return FindIn(BreakList, BreakListCount, address, length, index);
}

// Empties both lists but leaves the condition and a current stop alone.
void TTvPLC::ClearBreakPoints() {
  BreakListCount = 0;
  if (uint8_t* img = SimImage()) Set16(img + simvane::kBreakCount, 0);
}

bool TTvPLC::HasDisabledBreakPoints() const {
  return BreakListCount > 0 && BreakListCount <= kMaxBreakPoints;
}

// The caller's array must have room for up to kMaxBreakPoints addresses. On false neither output
// is written.
bool TTvPLC::GetDisabledBreakPoints(uint16_t* addresses, int& count) const {
  if (!HasDisabledBreakPoints()) return false;
  std::copy_n(BreakList, BreakListCount, addresses);
  count = BreakListCount;
  return true;
}

// True for a stop at a breakpoint in the given code; IsStepStopIn is the same test for a condition
// stop. With address 0x300 and length 8, 0x307 is inside and 0x308 is not.
bool TTvPLC::IsBreakHitIn(uint16_t address, int length) const {
  return SimBreakState >= 1 && SimBreakState <= kMaxBreakPoints && SimBreakAddress >= address &&
         SimBreakAddress < uint32_t(address) + uint32_t(length);
}

bool TTvPLC::IsStepStopIn(uint16_t address, int length) const {
  return SimBreakState == kConditionStop && SimBreakAddress >= address &&
         SimBreakAddress < uint32_t(address) + uint32_t(length);
}

void TTvPLC::SlaveSendReply() {
  if (!SlaveMode || !SlaveReplyPending) return;
  SlaveReplyPending = false;
  std::vector<SlaveReplyFrame> replies;
  // The queue is emptied before anything is written, so a reply queued during the writes lands in
  // a fresh list and does not disturb the loop below.
  replies.swap(SlaveReplies);
  const auto medium = TLinkMedium(Medium);
  if (medium == lmNone) return;
  // A reply whose client has gone (or a server without one) is dropped and not counted.
  for (const SlaveReplyFrame& r : replies)
    if (host_.transport->WriteTo(medium, r.target, r.frame.data(), r.frame.size())) ++SlaveFrameCount;
  if (host_.linkForms->DebugMode())
    SetPanel(link_panel::kLink, Format(medium == lmTCPServer ? "Tx:%d" : "Mk:%d", int(SlaveFrameCount)));
}
