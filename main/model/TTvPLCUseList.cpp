// The used-element list of one area, the memory allocation taken into the
// project image (and the controller), and the ROR range check of table editors.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "model/ImageLayout.h"
#include "model/TTvPLC.h"

using namespace image_layout;

namespace {

// Areas of the element index, by the letters of "EXYTCSMRD".
struct UseArea {
  // The prefix of the reference text. The number after it counts from first, so index 1064 reads
  // S0.
  char letter;
  uint16_t first, end;  // element indexes [first, end)
};

// clang-format off
constexpr UseArea kUseAreas[] = {
  {'E', 0,     0},
  {'X', 0,     256},
  {'Y', 256,   512},
  {'T', 512,   768},
  {'C', 768,   1024},
  {'S', 1064,  2064},
  {'M', 2064,  4066},
  {'R', 4096,  12168},
  {'D', 12168, 16264},
};
// clang-format on

constexpr int kRArea = 7, kDArea = 8;
constexpr uint32_t kSuspect = 0x08000000;  // bit 27
constexpr uint32_t kBit30 = 0x40000000, kBit25 = 0x02000000, kBit20 = 0x00100000;

// Bit 27 alone is enough. Otherwise bits 30 and 20 together clear the element, even with bit 25
// set, while any other mix of the three marks it: 0x40100000 is false, 0x40000000 and 0x02100000
// are true.
bool Suspicious(uint32_t w1) {
  if (w1 & kSuspect) return true;
  if ((w1 & kBit30) && (w1 & kBit20)) return false;
  return (w1 & (kBit30 | kBit25 | kBit20)) != 0;
}

// The memory-configuration bytes a controller of the new layout takes: the sums
// and the counts.
constexpr uint32_t kSumsAt = 200, kSumsLength = 8;
constexpr uint32_t kCountsAt = 474, kCountsLength = 16;

}  // namespace

// View 0 lists used elements, 1 unused, 2 both and 3 suspicious ones. The result is the number
// listed. An area or view out of range leaves the list empty and gives 0.
int TTvPLC::BuildUseCheckList(int area, int view) {
  UseCheckList.clear();
  if (area < 0 || area >= int(std::size(kUseAreas)) || view < 0 || view > 3) return 0;
  const UseArea& a = kUseAreas[area];
  uint32_t end = a.end;
  // In the old layout the D list ends 1024 registers earlier, at D3071 instead of D4095.
  if (area == kDArea && !ProjectMem->IsNewLayout()) end -= 1024;
  int used = 0, unused = 0, suspicious = 0;
  for (uint32_t index = a.first; index < end; ++index) {
    const uint32_t n = index - a.first;
    // R4168 to R4999 are neither listed nor counted in any view.
    if (area == kRArea && n >= 4168 && n <= 4999) continue;
    const uint32_t w1 = ElementUseTable[0][index], w2 = ElementUseTable[1][index];
    bool listed;
    if (view == 3) {
      listed = Suspicious(w1);
      suspicious += listed;
    } else {
      const bool isUsed = w1 != 0 || w2 != 0;
      used += isUsed;
      unused += !isUsed;
      // View 0 keeps an element when isUsed is true, view 1 when it is false.
      listed = view == 2 || (view == 0) == isUsed;
    }
    if (!listed) continue;
    UseCheckEntry e;
    e.Use1 = w1;
    e.Use2 = w2;
    std::snprintf(e.Text, sizeof e.Text, "%c%u", a.letter, unsigned(n));
    UseCheckList.push_back(e);
  }
  switch (view) {
    case 0:
      return used;
    case 1:
      return unused;
    case 2:
      return used + unused;
    default:
      return suspicious;
  }
}

// The search starts at 1 because area 0 is empty. An index in a gap between areas, such as 1024 to
// 1063, gives false and leaves text unwritten. The caller's buffer must hold 8 characters.
bool TTvPLC::UseIndexToRef(uint16_t index, char* text) {
  for (size_t area = 1; area < std::size(kUseAreas); ++area) {
    const UseArea& a = kUseAreas[area];
    if (index < a.first || index >= a.end) continue;
    std::snprintf(text, 8, "%c%u", a.letter, unsigned(index - a.first));
    return true;
  }
  return false;
}

bool TTvPLC::CrossesRORLimit(uint32_t first, uint32_t count) const {
  return CrossesRorLimit(first, count, ProjectMem->GetRORSize());
}

// Puts the new counts into the project image first, then brings a connected controller in line.
// Moved timers, or in the old layout a changed ROR size, need the whole program written; otherwise
// a smaller configuration write is enough.
bool TTvPLC::ApplyMemAllocation(const MemAllocInf& r) {
  TPLCMem& m = *ProjectMem;
  const bool newLayout = m.IsNewLayout();
  // These comparisons and the old sizes below must be taken before the setters overwrite the
  // counts.
  const bool timersChanged = m.GetTimer001Count() != r.Timer001 || m.GetTimer01Count() != r.Timer01;
  const uint16_t oldROR = m.GetRORSize();
  const bool rorChanged = oldROR != r.RORSize;
  const uint16_t oldLadderHead = m.GetLadderHead();
  // Two bytes per register, and signed: going from 100 to 150 registers gives +100, the reverse
  // -100.
  const int32_t rorBytes = 2 * (int32_t(r.RORSize) - int32_t(oldROR));

  m.SetRetentiveMCount(r.RetentiveM);
  m.SetRetentiveSCount(r.RetentiveS);
  m.SetTimer001Count(r.Timer001);
  m.SetTimer01Count(r.Timer01);
  m.SetRetentiveC16Count(uint8_t(r.RetentiveC16));
  m.SetRetentiveC32Count(uint8_t(r.RetentiveC32));
  m.SetRetentiveRCount(r.RetentiveR);
  m.SetRORSize(r.RORSize);
  SetEngineParams();  // the engine's ROR length follows

  SectionsToImage();
  m.UpdateChecksums(false);
  if (newLayout) m.UpdateHeaderSum();
  if (timersChanged) RelocateSections();

  ModelLink& link = *host_.link;
  if (newLayout) {
    if (rorChanged) link.ClearUnusedROR();
    if (timersChanged) SectionsToImage();
    // Without a link the change to the project alone counts as success.
    if (!link.Connected()) return true;
    if (timersChanged) return WriteProgramToPLC();
    // The project keeps the counts the controller refused: that is told.
    TellRefusedWrite([&] {
      // Covers the registers dropped by shrinking. From 300 to 200 that is 100 registers starting
      // at 5200.
      if (r.RORSize < oldROR)
        link.WriteRORFromValues(uint16_t(5000 + r.RORSize), uint16_t(oldROR - r.RORSize));
      // The access word goes out with all its bits inverted. Two runs follow, each as length, "p",
      // address and data bytes, beginning 08p00C8 and 10p01DA.
      AnsiString body = Format("0F%04X2", link.AccessWord() ^ 0xFFFF);
      body += Format("%02Xp%04X", kSumsLength, kSumsAt);
      for (uint32_t i = 0; i < kSumsLength; ++i) body += Format("%02X", m.Image[kSumsAt + i]);
      body += Format("%02Xp%04X", kCountsLength, kCountsAt);
      for (uint32_t i = 0; i < kCountsLength; ++i) body += Format("%02X", m.Image[kCountsAt + i]);
      return link.SendAndWait(body, true, false);
    });
    return true;
  }

  // Old layout: the read-only registers lie below the program, which moves with them.
  if (rorChanged) {
    // Only growth needs the fill: the bytes at the old program start become registers and are set
    // to 0xFF. It is skipped if the range would pass the old memory size.
    if (rorBytes > 0 && oldLadderHead + uint32_t(rorBytes) <= TPLCMem::kOldMemSize)
      std::memset(m.Image + oldLadderHead, 0xFF, size_t(rorBytes));
    // Labels follow the program by the same signed distance, so they move down when ROR shrinks.
    ShiftLabels(oldLadderHead, rorBytes, "", false);
  }
  // The image was built before the sections and labels moved, so it is built again before it is
  // sent.
  if (timersChanged || rorChanged) SectionsToImage();
  if (!link.Connected()) return true;
  if (timersChanged || rorChanged) return WriteProgramToPLC();
  // Nothing moved, so the system block is enough. A refusal does not change the result, which
  // stays true.
  TellRefusedWrite([&] { return link.WriteSystemBlock(3); });
  return true;
}
