/*
 * Manages the project's program units and the state that must stay in step with them. Units live
 * in two lists, main and subroutine. Adding or deleting one ends in SectionsToImage, so the
 * project image follows the lists. Other methods derive the ladder engine's parameters and the
 * image's type marks from that image and, while connected, from the controller's status. Emptying
 * a project takes both ResetProgramState, for the image, and ClearProgram, for the lists and
 * records, as neither does the other's part.
 */
#include "model/TTvPLC.h"

#include <algorithm>
#include <cstring>

#include "model/ImageBytes.h"
#include "model/ImageLayout.h"
#include "platform/StringTable.h"
#include "quillcore/Quillcore18.h"

using namespace image_layout;

namespace {

constexpr int kUndrawableText = 4107;  // "无法组图"
// Added to a network's start to form the message number: a network at 0x0200 gives 0x10000200.
constexpr uint32_t kNetMessage = 0x10000000;

TTvPLC gPLC;

}  // namespace

// The pointer is set before any constructor runs, but the object is built during static
// initialisation, so static initialisers elsewhere must not use it.
TTvPLC* const PLC = &gPLC;

TTvPLC::TTvPLC()
    : ProjectMem(std::make_unique<TPLCMem>()),
      PLCMem(std::make_unique<TPLCMem>()),
      CompareMem(std::make_unique<TPLCMem>()),
      ElementStatusTable(kElementStatusCells, 0),
      DocFlagTable(kElementIndexCells, 0),
      ElementUseTable{std::vector<uint32_t>(kElementIndexCells, 0),
                      std::vector<uint32_t>(kElementIndexCells, 0)},
      host_(CompleteHost({})) {
  ClearRunEditChange();
  InstallRegisterSteps();
  InstallSysBackupSteps();
  InstallTransferSteps();
}

bool TTvPLC::ResetProgramState(uint8_t modelClass, uint16_t osVersion) {
  ProjectMem->Init(modelClass, osVersion);
  ClearElementStatus();
  std::fill(std::begin(PasswordFlags), std::end(PasswordFlags), false);
  // The undo records describe the program that goes.
  UndoAvailable = false;
  UndoKind = 0;
  host_.link->ResetForProject();
  return true;
}

void TTvPLC::ClearElementStatus() { std::fill(ElementStatusTable.begin(), ElementStatusTable.end(), 0); }

void TTvPLC::ClearDocFlags() { std::fill(DocFlagTable.begin(), DocFlagTable.end(), 0); }

void TTvPLC::SetDefaultCodeSize() {
  TPLCMem& m = *ProjectMem;
  if (m.IsNewLayout()) {
    m.ProgramStart = sys::kBlockSize;
  } else {
    // The mark comes from the image, so the image's contents must be in place before this call.
    const uint8_t mark = m.Image[old::kCodeSizeMark];
    m.ProgramStart = (mark == 'T' || mark == 'V') ? old::kCompactStart : old::kProgramStart;
  }
}

bool TTvPLC::ClearProgram() {
  // The undo records describe the program that goes: an undo after the next
  // program came would write this one's networks into it.
  UndoAvailable = false;
  UndoKind = 0;
  // So does a RUN-mode edit block: none stays open into the next program.
  RunEditEntered = RunEditPending = RunEditAddAbove = RunEditAddBelow = false;
  RunEditWriting = RunEditAbandoning = false;
  MainSections.Clear();
  SubSections.Clear();
  DocList.clear();
  SystemVectors.clear();
  SlotRecords.clear();
  Labels.clear();
  return true;
}

// --- the unit lists ---

bool TTvPLC::AddSection(bool main, const AnsiString& name) {
  // Both lists are checked, so a name stands for one unit and lookups may try the main list first.
  if (MainSections.IndexOf(name) >= 0 || SubSections.IndexOf(name) >= 0) return false;
  auto section = std::make_unique<TTvSection>();
  section->Name = name;
  section->Start = 0;
  section->IsMain = main;
  // On failure the unique_ptr drops the half-built unit, with neither list nor image touched.
  if (!section->AddEmptyNets(kEmptyNetsPerSection)) return false;
  (main ? MainSections : SubSections).Add(std::move(section));
  SectionsToImage();
  return true;
}

bool TTvPLC::DeleteSection(const AnsiString& name) {
  SectionList* list = &MainSections;
  int index = MainSections.IndexOf(name);
  if (index < 0) {
    list = &SubSections;
    index = SubSections.IndexOf(name);
  }
  if (index < 0) return false;
  const TTvSection& section = *list->Objects(index);
  // Needs the unit's start and length, so it must come before Delete, which ends the life of the
  // section reference. A unit of 0x60 bytes gives a delta of -0x60.
  ShiftLabels(section.Start, -int32_t(section.GetCodeLen()), "", false);
  list->Delete(index);
  SectionsToImage();
  return true;
}

TTvSection* TTvPLC::FindSection(const AnsiString& name) const {
  int index = MainSections.IndexOf(name);
  if (index >= 0) return MainSections.Objects(index);
  index = SubSections.IndexOf(name);
  return index >= 0 ? SubSections.Objects(index) : nullptr;
}

// The end is exclusive: a unit at 0x0400 with 0x60 bytes matches 0x0400 to 0x045F. An empty unit
// matches nothing.
TTvSection* TTvPLC::FindSectionByAddress(uint16_t offset) const {
  for (const SectionList* list : {&MainSections, &SubSections}) {
    for (int i = 0; i < list->Count(); ++i) {
      TTvSection* s = list->Objects(i);
      if (s->Start <= offset && offset < uint32_t(s->Start) + s->GetCodeLen()) return s;
    }
  }
  return nullptr;
}

// --- engine parameters and checks ---

void TTvPLC::SetEngineParams() const {
  const TPLCMem& m = *ProjectMem;
  SetLadSysPara(m.GetRORSize(), m.GetModelGeneration(), GetLadOSVersion(), GetLadFlags());
}

// With a real controller, the low four bits of its CPU type are ORed in: 0x0400 and type 0x0423
// give 0x0403. Offline or simulating, the low byte is raised instead: 0x0520 gives 0x054F, 0x0412
// gives 0x04FF.
uint16_t TTvPLC::GetLadOSVersion() const {
  const uint16_t os = ProjectMem->OSVersion;
  const ModelLink& link = *host_.link;
  if (link.Connected() && !link.Simulating()) return uint16_t(os | (link.CPUType() & 0xF));
  const bool family500 = os >= 0x500 && os <= 0x54F;
  return uint16_t((os & 0xFF00) | (family500 ? 0x4F : 0xFF));
}

// Connected, the CPU type decides which bits apply; offline, the image's layout does. A real CPU
// below 0x400 with status bit 0 set and a compact 0x2xx program gives 0x80 | 0x01 | 0x02 = 0x83,
// provided status byte 3 has its top bit clear.
uint8_t TTvPLC::GetLadFlags() const {
  const TPLCMem& m = *ProjectMem;
  const ModelLink& link = *host_.link;
  const uint8_t mark = m.Image[old::kCodeSizeMark];
  const bool compactV2 = m.OSVersion >= 0x200 && m.OSVersion <= 0x2FF && (mark == 'T' || mark == 'V');
  if (link.Connected()) {
    uint8_t flags = 0x80;
    if (link.Simulating()) flags |= 0x40;
    if (link.StatusByte(3) & 0x80) flags |= 0x20;
    if (link.CPUType() < 0x400) {
      if (link.StatusByte(1) & 0x01) flags |= 0x01;
      if (compactV2) flags |= 0x02;
    }
    return flags;
  }
  if (m.IsNewLayout()) return m.HModelMark ? 0x20 : 0;
  uint8_t flags = 0;
  if (m.Image[old::kFlags] & 0x01) flags |= 0x01;
  if (compactV2) flags |= 0x02;
  return flags;
}

// Not a pure query: it may write to an older image, but only once the signature has matched.
bool TTvPLC::IsImageInvalid() {
  TPLCMem& m = *ProjectMem;
  if (m.IsNewLayout()) return std::memcmp(m.Image + sys::kSignature, kSignature, 4) != 0;
  if (std::memcmp(m.Image + old::kSignature, kSignature, 4) != 0) return true;
  if (m.GetSysHead() != old::kSysHeadValue) m.SetSysHead(old::kSysHeadValue);
  const uint32_t head = m.GetVectorHead();
  // The bounds keep both writes inside the image: head 0x2800 sets 0x27FE and 0x27FF. A head
  // outside them skips the repair and the image still counts as valid.
  if (head >= 2 && head <= TPLCMem::kImageSize) {
    m.Image[head - 2] = 0x00;
    m.Image[head - 1] = 0xFF;
  }
  return false;
}

void TTvPLC::SetProgramTypeMarks() {
  TPLCMem& m = *ProjectMem;
  const bool mcMarks = GetLadIsMAMBType(CodeWords(m.Image), m.GetMemWords());
  if (m.IsNewLayout()) {
    m.Image[sys::kModelFlags] = mcMarks ? 2 : 0;
  } else {
    uint8_t& flags = m.Image[old::kFlags];
    // Keeps the top two bits and replaces the rest: 0xC2 with MC marks becomes 0xC7. While
    // connected, bit 0 then follows the controller, so a clear status bit makes it 0xC6.
    flags = uint8_t((flags & 0xC0) | (mcMarks ? 7 : 5));
    if (host_.link->Connected()) flags = uint8_t((flags & ~1u) | (host_.link->StatusByte(1) & 1u));
  }
  m.UpdateChecksums(false);
  UpdateProtectMarks();
}

bool TTvPLC::WriteProgramToPLC() {
  if (host_.link->DownloadProgram()) return true;
  host_.link->AbandonDownload();
  return false;
}

void TTvPLC::RelocateSections() {
  const uint16_t t001 = ProjectMem->GetTimer001Count();
  const uint16_t t01 = ProjectMem->GetTimer01Count();
  std::vector<const TTvNet*> refused;
  for (const SectionList* list : {&MainSections, &SubSections})
    for (int i = 0; i < list->Count(); ++i)
      for (TTvNet* net : list->Objects(i)->ChangeTimerCodes(t001, t01)) refused.push_back(net);
  ProjectMem->UpdateChecksums(false);
  // Reported once for both lists, because each report with entries clears the earlier messages.
  ReportUndrawable(refused);
}

// Reads each network's label out of its code and points that label's record and slot at the
// network's present start. Empty or unlabelled networks and labels without a record are skipped;
// no record is created.
void TTvPLC::RefreshLabelVectorsOf(const SectionList& list) {
  for (int i = 0; i < list.Count(); ++i) {
    for (const auto& net : list.Objects(i)->Nets) {
      char label[8] = {};
      if (net->Length == 0 || !GetNetMcLabStr(CodeWords(net->Code), net->Length / 2, label)) continue;
      TvVectorInf* record = FindVector(label);
      if (record == nullptr) continue;
      record->Value = net->Start;
      WriteSlot(record->Slot, record->Value);
    }
  }
}

void TTvPLC::RefreshLabelVectors() {
  RefreshLabelVectorsOf(MainSections);
  RefreshLabelVectorsOf(SubSections);
}

void TTvPLC::ReportUndrawable(const std::vector<const TTvNet*>& nets) {
  if (nets.empty()) return;
  ModelMessageWindow& window = *host_.messages;
  window.ClearCheckMessages();
  window.ShowDocked();
  for (const TTvNet* net : nets) window.AddMessage(kNetMessage + net->Start, 0, 0, LoadStr(kUndrawableText));
}

// Changes the project image only; nothing goes to the controller or into RunEditChange.
void TTvPLC::WriteSlot(uint16_t slot, uint16_t value) { ProjectMem->SetWord(slot, value); }
