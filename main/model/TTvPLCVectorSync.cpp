// Vector words taken over from another image (the controller's, or the copy a
// RUN-mode edit was checked in), and the MPARA table words.
#include "model/ImageBytes.h"
#include "model/TTvPLC.h"
#include "model/VectorArea.h"

namespace {

constexpr size_t kMaxSlotChanges = 15;
constexpr uint32_t kMParaTable = 296;
constexpr uint32_t kInterruptWords = 0x679C;  // four words of OS 0x2xx images

}  // namespace

void TTvPLC::WriteCheckWords() {
  ModelLink& link = *host_.link;
  if (ProjectMem->IsNewLayout()) {
    link.WriteProgramWord(204);
  } else {
    link.WriteProgramWord(0x67A8);
    link.WriteProgramWord(0x67FB);
  }
}

bool TTvPLC::SyncVectorTable(const uint8_t* other) {
  TPLCMem& m = *ProjectMem;
  std::vector<uint32_t> copied;
  auto take = [&](uint32_t p) {
    const uint16_t value = ReadWordLE(other + p);
    if (value == m.Word(p)) return;
    m.SetWord(p, value);
    copied.push_back(p);
  };
  if (m.OSVersion >= 0x200 && m.OSVersion <= 0x2FF)
    for (uint32_t i = 0; i < 4; ++i) take(kInterruptWords + 2 * i);
  VectorAreaRange area;
  if (VectorAreaOf(m, area))
    for (uint32_t p = area.top; p >= area.head && p >= 2; p -= 2) take(p);
  for (uint32_t p : SystemVectorWords(m, true)) take(p);
  m.UpdateChecksums(true, m.Image[m.GetSyntaxFlagOffset()]);
  // Words the controller does not take are told once for them all.
  if (host_.link->Connected())
    TellRefusedWrite([&] {
      for (uint32_t p : copied) host_.link->WriteProgramWord(uint16_t(p));
      WriteCheckWords();
      return true;
    });
  return true;
}

bool TTvPLC::SyncSlotValues(const uint8_t* other, bool writeOnline, bool record) {
  TPLCMem& m = *ProjectMem;
  if (record) RunEditSlotChanges.clear();
  const bool online = writeOnline && host_.link->Connected();
  // Words the controller does not take are told once for them all.
  const WriteWatch watch = WatchWrite();
  for (TvVectorInf& slot : SlotRecords) {
    if (uint32_t(slot.Slot) + 1 >= TPLCMem::kImageSize) continue;
    const uint16_t value = ReadWordLE(other + slot.Slot);
    if (value == m.Word(slot.Slot)) continue;
    slot.Value = value;
    m.SetWord(slot.Slot, value);
    if (record && RunEditSlotChanges.size() < kMaxSlotChanges)
      RunEditSlotChanges.emplace_back(slot.Slot, value);
    if (online) host_.link->WriteProgramWord(slot.Slot);
  }
  m.UpdateChecksums(true, m.Image[m.GetSyntaxFlagOffset()]);
  if (online) WriteCheckWords();
  TellWatched(watch, false);
  return true;
}

void TTvPLC::SetMParaTable(int axis, uint16_t reference) {
  if (axis < 0 || axis > 3 || !ProjectMem->IsNewLayout()) return;
  ProjectMem->SetWord(kMParaTable + 2 * uint32_t(axis), reference);
  RunEditChange.MPara[axis] = reference;
}

void TTvPLC::ClearMParaTable(int axis) { SetMParaTable(axis, 0xFFFF); }
