// Labels and vectors as the rebuild of the program model uses them. Loading
// vectors from the image comes with the label support; until then the model
// starts without records.
#include "model/TTvPLC.h"

bool TTvPLC::LoadVectorsFromImage() { return true; }

void TTvPLC::AddLabelUse(const AnsiString& name, uint16_t slot) {
  auto it = Labels.find(name);
  if (it != Labels.end()) {
    ++it->second.UseCount;
    return;
  }
  Labels.emplace(name, TvVectorInf{name, 1, slot, 0});
}

void TTvPLC::AddSlotRecord(uint16_t slot, uint16_t value) {
  SlotRecords.push_back(TvVectorInf{"", 0, slot, value});
}

TvVectorInf* TTvPLC::FindVector(const AnsiString& name) {
  if (auto it = SystemVectors.find(name); it != SystemVectors.end()) return &it->second;
  if (auto it = Labels.find(name); it != Labels.end()) return &it->second;
  return nullptr;
}

bool TTvPLC::ShiftLabels(uint16_t offset, int32_t delta, const AnsiString& leaveOut, bool before) {
  if (IsRunEditOpen()) return true;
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
