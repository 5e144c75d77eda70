// Labels, system vectors and unnamed slots: the records of the program model and
// their 2-byte slots in the image. A slot word (low byte first) holds the byte
// offset of its target network; 0xFFFF marks a free slot, 0x0000 a slot in use
// whose target is not defined yet.
#include <algorithm>
#include <string>

#include "model/ImageLayout.h"
#include "model/NetLength.h"
#include "model/SystemVectors.h"
#include "model/TTvPLC.h"
#include "model/VectorArea.h"

using namespace image_layout;

namespace {

// Keeps the program's vector records in step with their slot words in the image: Labels and
// SystemVectors are found by name, SlotRecords by slot. Defining, using, releasing and allocating
// change a record, write its word and note the change in RunEditChange, which has room for two
// slots. A label's UseCount covers its definition as well as its references, so the slot outlives
// whichever goes first. New slots come from the free words of the vector area, which grows
// downwards when none is left.
constexpr uint16_t kFreeSlot = 0xFFFF;
constexpr size_t kMaxLabel = 6;

}  // namespace

// --- change records ---

void TTvPLC::NoteChangeKind(uint8_t kind) {
  if (IsRunEditOpen()) RunEditChangeKind = kind;
}

// Slot 0 marks an empty entry, and a repeated slot overwrites its own entry: changes to slots 600,
// 602 and 600 again fill two entries, with the newest value for 600. A third different slot is not
// recorded.
void TTvPLC::RecordSlotChange(uint16_t slot, uint16_t value) {
  TRunEditChange& c = RunEditChange;
  for (int i = 0; i < 2; ++i) {
    if (c.Slot[i] != slot && c.Slot[i] != 0) continue;
    c.Slot[i] = slot;
    c.Value[i] = value;
    return;
  }
}

void TTvPLC::ClearRunEditChange() {
  RunEditChange = TRunEditChange{};
  std::fill(std::begin(RunEditChange.Data), std::end(RunEditChange.Data), uint8_t(0xFF));
}

// --- slots ---

bool TTvPLC::TakeNewSlot(uint16_t& slot) {
  const TPLCMem& m = *ProjectMem;
  VectorAreaRange area;
  if (!VectorAreaOf(m, area)) return false;
  // A word of 0xFFFF alone does not prove a slot free, since a record may own a slot that holds
  // this value.
  auto used = [this](uint32_t p) {
    for (const auto& [name, label] : Labels)
      if (label.Slot == p) return true;
    return std::any_of(SlotRecords.begin(), SlotRecords.end(),
                       [p](const TvVectorInf& r) { return r.Slot == p; });
  };
  // The test p >= 2 ends the loop before the unsigned p can wrap below zero when the area starts
  // at 0.
  for (uint32_t p = area.top; p >= area.head && p >= 2; p -= 2) {
    if (m.Word(p) == kFreeSlot && !used(p)) {
      slot = uint16_t(p);
      return true;
    }
  }
  return MakeSlotBelowHead(slot);
}

bool TTvPLC::MakeSlotBelowHead(uint16_t& slot) {
  TPLCMem& m = *ProjectMem;
  const uint32_t head = m.GetVectorHead();
  if (m.IsNewLayout()) {
    // The new head, head - 2, must not fall below the limit: with limit 1000, a head of 1002 still
    // yields a slot and 1000 does not.
    if (head < uint32_t(m.GetVectorLimit()) + 2) return false;
  } else {
    // The comment area below the vector head moves down to make room.
    const uint32_t docHead = m.GetDocHead();
    if (docHead > head || head > TPLCMem::kOldMemSize || docHead < uint32_t(m.ProgramEnd) + 2) return false;
    // Source and target overlap, hence memmove. With docHead 5000 and head 5100, 100 bytes move to
    // 4998 and the word at 5098 becomes the slot. It holds old comment bytes until the caller
    // writes it.
    std::memmove(m.Image + docHead - 2, m.Image + docHead, head - docHead);
    m.SetDocHead(uint16_t(docHead - 2));
  }
  slot = uint16_t(head - 2);
  m.SetVectorHead(slot);
  return true;
}

// --- labels and system vectors ---

bool TTvPLC::IsLabelDefined(const AnsiString& name) const {
  const TPLCMem& m = *ProjectMem;
  if (IsSystemVectorName(name)) {
    const uint16_t slot = SystemVectorSlot(name, m.GetModelGeneration());
    // Slot 0 means this model generation has no such system vector; the name is then treated as an
    // ordinary label.
    if (slot != 0) return m.Word(slot) != kFreeSlot;
  }
  auto it = Labels.find(name);
  return it != Labels.end() && it->second.Value != 0;
}

bool TTvPLC::DefineLabel(const AnsiString& name, uint16_t offset) {
  NoteChangeKind(1);
  if (IsSystemVectorName(name)) {
    const uint16_t slot = SystemVectorSlot(name, ProjectMem->GetModelGeneration());
    if (slot != 0) {
      WriteSlot(slot, offset);
      RecordSlotChange(slot, offset);
      SystemVectors[name] = TvVectorInf{name, 1, slot, offset};
      return true;
    }
  }
  auto it = Labels.find(name);
  uint16_t slot;
  if (it != Labels.end()) {
    // Value 0 is a label that is used but not yet defined. It is completed in place, so references
    // to its slot stay valid; a label with a value is refused as a duplicate.
    if (it->second.Value != 0) return false;
    it->second.Value = offset;
    ++it->second.UseCount;
    slot = it->second.Slot;
  } else {
    if (!TakeNewSlot(slot)) return false;
    Labels.emplace(name, TvVectorInf{name, 1, slot, offset});
  }
  WriteSlot(slot, offset);
  RecordSlotChange(slot, offset);
  return true;
}

bool TTvPLC::UndefineLabel(const AnsiString& name) {
  NoteChangeKind(2);
  if (auto it = SystemVectors.find(name); it != SystemVectors.end()) {
    WriteSlot(it->second.Slot, kFreeSlot);
    RecordSlotChange(it->second.Slot, kFreeSlot);
    SystemVectors.erase(it);
    return true;
  }
  auto it = Labels.find(name);
  if (it == Labels.end()) return false;
  TvVectorInf& label = it->second;
  // After one UseLabel and one DefineLabel the count is 2: undefining leaves 1, so the slot stays
  // reserved with 0 for the remaining reference. A label without references drops to 0 and frees
  // its slot.
  if (--label.UseCount > 0) {
    label.Value = 0;
    WriteSlot(label.Slot, 0);
    RecordSlotChange(label.Slot, 0);
  } else {
    WriteSlot(label.Slot, kFreeSlot);
    RecordSlotChange(label.Slot, kFreeSlot);
    Labels.erase(it);
  }
  return true;
}

bool TTvPLC::UseLabel(const AnsiString& name, uint16_t& slot) {
  NoteChangeKind(3);
  if (auto it = Labels.find(name); it != Labels.end()) {
    ++it->second.UseCount;
    slot = it->second.Slot;
    return true;
  }
  if (!TakeNewSlot(slot)) return false;
  Labels.emplace(name, TvVectorInf{name, 1, slot, 0});
  WriteSlot(slot, 0);
  RecordSlotChange(slot, 0);
  return true;
}

bool TTvPLC::ReleaseLabel(const AnsiString& name) {
  NoteChangeKind(4);
  auto it = Labels.find(name);
  if (it == Labels.end()) return false;
  TvVectorInf& label = it->second;
  // A defined label is kept even when its count runs out, because its network still needs the
  // slot.
  if (--label.UseCount <= 0 && label.Value == 0) {
    WriteSlot(label.Slot, kFreeSlot);
    RecordSlotChange(label.Slot, kFreeSlot);
    Labels.erase(it);
  }
  return true;
}

// Only counts: neither the image nor the change record is touched, and slot matters only when the
// name is new.
void TTvPLC::AddLabelUse(const AnsiString& name, uint16_t slot) {
  auto it = Labels.find(name);
  if (it != Labels.end()) {
    ++it->second.UseCount;
    return;
  }
  Labels.emplace(name, TvVectorInf{name, 1, slot, 0});
}

TvVectorInf* TTvPLC::FindVector(const AnsiString& name) {
  if (auto it = SystemVectors.find(name); it != SystemVectors.end()) return &it->second;
  if (auto it = Labels.find(name); it != Labels.end()) return &it->second;
  return nullptr;
}

bool TTvPLC::GetLabelSlot(const AnsiString& name, int32_t& slot) {
  const TvVectorInf* record = FindVector(name);
  slot = record != nullptr ? record->Slot : -1;
  return record != nullptr;
}

bool TTvPLC::SetLabelValue(const AnsiString& name, uint16_t value) {
  TRunEditChange& c = RunEditChange;
  // Checked before anything changes, so a value is not written without an entry to record it.
  // Unlike RecordSlotChange, this takes a new entry even for a slot already recorded.
  if (c.Slot[0] != 0 && c.Slot[1] != 0) return false;
  TvVectorInf* record = FindVector(name);
  if (record == nullptr) return false;
  record->Value = value;
  WriteSlot(record->Slot, value);
  const int i = c.Slot[0] == 0 ? 0 : 1;
  c.Slot[i] = record->Slot;
  c.Value[i] = value;
  return true;
}

bool TTvPLC::UpdateLabelValue(const AnsiString& name, uint16_t value) {
  TvVectorInf* record = FindVector(name);
  if (record == nullptr) return false;
  TRunEditChange& c = RunEditChange;
  int i;
  if (c.Slot[0] == record->Slot)
    i = 0;
  else if (c.Slot[1] == 0 || c.Slot[1] == record->Slot)
    i = 1;
  else
    return false;
  record->Value = value;
  WriteSlot(record->Slot, value);
  c.Slot[i] = record->Slot;
  c.Value[i] = value;
  return true;
}

bool TTvPLC::MoveLabelSlot(const AnsiString& name, uint16_t slot, uint16_t value) {
  TvVectorInf* record = FindVector(name);
  if (record == nullptr || record->Slot == slot) return false;
  // The old word is freed while the record still knows its slot. An unchanged slot was turned away
  // above.
  WriteSlot(record->Slot, kFreeSlot);
  record->Slot = slot;
  record->Value = value;
  WriteSlot(slot, value);
  return true;
}

bool TTvPLC::ShiftLabels(uint16_t offset, int32_t delta, const AnsiString& leaveOut, bool before) {
  if (IsRunEditOpen()) return true;
  // Records move only if their value is greater than offset. With before set, 500 becomes 498, so
  // a label exactly at 500 moves too.
  if (before) offset = uint16_t(offset - 2);
  auto shift = [&](TvVectorInf& record) {
    if (record.Value <= offset || record.Name == leaveOut) return;
    record.Value = uint16_t(record.Value + delta);
    WriteSlot(record.Slot, record.Value);
  };
  for (auto& entry : SystemVectors) shift(entry.second);
  for (auto& entry : Labels) shift(entry.second);
  return true;
}

bool TTvPLC::GetLabelAtAddress(uint16_t offset, AnsiString& name) const {
  const TPLCMem& m = *ProjectMem;
  const uint32_t end =
      m.IsNewLayout() ? sys::kScanEnd : std::min<uint32_t>(m.GetDocHead(), TPLCMem::kOldMemSize);
  if (offset < m.GetLadderHead() || offset >= end) return false;
  const int32_t words = NetLenAt(m, offset);
  if (words == 0) return false;
  char label[8] = {};
  if (!GetNetMcLabStr(CodeWords(m.Image + offset), words, label)) return false;
  name = label;
  return true;
}

bool TTvPLC::LoadVectorsFromImage() {
  const TPLCMem& m = *ProjectMem;
  const uint8_t generation = m.GetModelGeneration();
  VectorAreaRange area;
  if (VectorAreaOf(m, area)) {
    for (uint32_t p = area.top; p >= area.head && p >= 2; p -= 2) {
      const uint16_t value = m.Word(p);
      AnsiString name;
      if (value == 0 || value == kFreeSlot || !GetLabelAtAddress(value, name)) continue;
      // The first record of a name wins, so of two slots with the same label the higher one
      // counts. A label already entered by AddLabelUse would keep its value 0, so loading has to
      // come first.
      if (SystemVectorSlot(name, generation) != 0 || Labels.count(name) != 0) continue;
      Labels.emplace(name, TvVectorInf{name, 1, uint16_t(p), value});
    }
  }
  for (uint32_t p : SystemVectorWords(m)) {
    const uint16_t value = m.Word(p);
    if (value == 0 || value == kFreeSlot) continue;
    AnsiString name;
    // A system vector must lead to a labelled network or loading fails, whereas the loop above
    // merely skips such a slot.
    if (!GetLabelAtAddress(value, name)) return false;
    if (SystemVectors.count(name) == 0) SystemVectors.emplace(name, TvVectorInf{name, 1, uint16_t(p), value});
  }
  return true;
}

// --- unnamed slots ---

bool TTvPLC::AllocVectorSlot(uint16_t& slot) {
  NoteChangeKind(5);
  return NewSlotRecord(slot);
}

// Leaves the change kind alone, unlike AllocVectorSlot, so a caller can take a slot as part of
// another kind of change.
bool TTvPLC::NewSlotRecord(uint16_t& slot) {
  if (!TakeNewSlot(slot)) return false;
  SlotRecords.push_back(TvVectorInf{"", 1, slot, 0});
  WriteSlot(slot, 0);
  RecordSlotChange(slot, 0);
  return true;
}

bool TTvPLC::FreeVectorSlot(uint16_t slot) {
  NoteChangeKind(6);
  return DeleteSlotRecord(slot);
}

bool TTvPLC::DeleteSlotRecord(uint16_t slot) {
  auto it = std::find_if(SlotRecords.begin(), SlotRecords.end(),
                         [slot](const TvVectorInf& r) { return r.Slot == slot; });
  if (it == SlotRecords.end()) return false;
  WriteSlot(slot, kFreeSlot);
  RecordSlotChange(slot, kFreeSlot);
  SlotRecords.erase(it);
  return true;
}

void TTvPLC::AddSlotRecord(uint16_t slot, uint16_t value) {
  SlotRecords.push_back(TvVectorInf{"", 0, slot, value});
}

// Updates the record only; the image word is left to the caller.
void TTvPLC::SetSlotValue(uint16_t slot, uint16_t value) {
  for (TvVectorInf& r : SlotRecords) {
    if (r.Slot != slot) continue;
    r.Value = value;
    return;
  }
  AddSlotRecord(slot, value);
}

AnsiString TTvPLC::MakeUniqueLabel(const AnsiString& name) const {
  bool taken;
  if (IsSystemVectorName(name)) {
    taken = SystemVectors.count(name) != 0;
  } else {
    auto it = Labels.find(name);
    // A label that is used but undefined does not count as taken, so its awaited definition can
    // keep the name.
    taken = it != Labels.end() && it->second.Value != 0 && it->second.Value != kFreeSlot;
  }
  if (!taken) return name;
  // The bound keeps suffixes to six digits, so kMaxLabel - suffix.size() cannot go below 0.
  for (uint32_t i = 0; i < 1000000; ++i) {
    const AnsiString suffix = std::to_string(i);
    // Long names lose their end to the suffix: MOTOR1 with 12 becomes MOTO12, while PUMP with 0
    // becomes PUMP0.
    const AnsiString candidate = name.size() + suffix.size() > kMaxLabel
                                     ? name.substr(0, kMaxLabel - suffix.size()) + suffix
                                     : name + suffix;
    if (!IsSystemVectorName(candidate) && Labels.count(candidate) == 0) return candidate;
  }
  return "LBL_?";
}
