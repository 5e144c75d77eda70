/*
 * Moves an I/O configuration between a project image and a TIOConfigSet, tells whether two sets
 * differ, and lists the register writes and segments for a transfer. The set holds two byte blocks
 * and one flat array of register words. References stored near the end of the second block say
 * where each of three register blocks lives, and a reference that can't be turned into text means
 * the block is absent. Reading, writing and both write lists depend on that layout, so the offset,
 * size and start tables must stay in step.
 */
#include "frame/core/IOConfigWords.h"

#include <algorithm>

#include "model/ImageBytes.h"
#include "model/TPLCMem.h"
#include "tvutil/RefCodes.h"

namespace {

constexpr uint32_t kNewBlock1 = 256;
constexpr uint32_t kOldBlock1 = 0x6700;
// The references lie in descending order, two bytes each, so together they fill bytes 250 to 255.
constexpr int kRefOffset[3] = {254, 252, 250};  // of blocks 1, 2, 3 in the second block
constexpr int kBlockWords[3] = {16, 20, 7};
constexpr int kBlockFirst[3] = {ioregs::kBlock1, ioregs::kBlock2, ioregs::kBlock3};

struct GenerationRow {
  uint8_t modelClass;
  // The 0x000 row at the end of each class catches every lower version, so only an unlisted class
  // finds nothing.
  uint16_t fromOS;  // rows of a class from the highest down
  uint8_t generation;
  const char* titleKey;
};

// clang-format off
constexpr GenerationRow kGenerations[] = {
  {16, 0x550, 10, "IOTitleMsgJqM"},
  {16, 0x500,  5, "IOTitleMsgJqzM"},
  {16, 0x400,  4, "IOTitleMsgVksMA"},
  {16, 0x300,  3, nullptr},
  {16, 0x000,  2, nullptr},
  {64, 0x500,  5, "IOTitleMsgJqM"},
  {64, 0x400, 20, "IOTitleMsgVksMC"},
  {64, 0x300, 19, nullptr},
  {64, 0x000, 18, nullptr},
};
// clang-format on

int Clamp(uint16_t v, int lo, int hi) { return std::clamp<int>(v, lo, hi); }

// Records may be shorter than the layout expects; missing words read as 0 instead of running past
// the end.
uint16_t RecordWord(const IOConfigRegRecord& r, size_t i) { return i < r.Words.size() ? r.Words[i] : 0; }

// First block bytes the change test passes over.
bool IgnoredByte(int i) { return i == 169 || (i >= 238 && i <= 242) || (i >= 244 && i <= 249); }

}  // namespace

std::optional<TIOConfigGeneration> IOConfigGenerationOf(uint8_t modelClass, uint16_t osVersion) {
  // Class 16 with version 0x520 misses the 0x550 row and takes 0x500, generation 5. Sorting a
  // class upwards would make its 0x000 row match first.
  for (const GenerationRow& row : kGenerations)
    if (row.modelClass == modelClass && osVersion >= row.fromOS)
      return TIOConfigGeneration{row.generation, row.titleKey};
  return std::nullopt;
}

bool IsNoneRef(uint16_t ref) {
  char text[32];
  return !RRefToStr(text, ref);
}

AnsiString RefText(uint16_t ref) {
  char text[32];
  return RRefToStr(text, ref) ? AnsiString(text) : AnsiString();
}

uint16_t IOBlockRef(const TIOConfigSet& set, int block) {
  // block counts from 1, while the offset table counts from 0.
  return ReadWordLE(set.Block2.data() + kRefOffset[block - 1]);
}

TIOConfigSet ReadIOConfig(const TPLCMem& image) {
  TIOConfigSet set;
  // In the new layout the second block lies at the start of the image and the first behind it. The
  // old layout supplies only the first, so Block2 keeps its constructed content.
  if (image.IsNewLayout()) {
    std::copy_n(image.Image + kNewBlock1, kIOBlockSize, set.Block1.begin());
    std::copy_n(image.Image, kIOBlockSize, set.Block2.begin());
  } else {
    std::copy_n(image.Image + kOldBlock1, kIOBlockSize, set.Block1.begin());
  }
  const IOConfigRegRecord* r = image.ConfigRecords;
  set.Regs[ioregs::kR4009] = RecordWord(r[0], iorecord::kR4009);
  set.Regs[ioregs::kR4015] = RecordWord(r[0], iorecord::kR4015);
  for (int i = 0; i < ioregs::kAnalogWords; ++i)
    set.Regs[ioregs::kAnalog + i] = RecordWord(r[0], iorecord::kAnalog + i);
  for (int b = 0; b < 3; ++b)
    for (int i = 0; i < kBlockWords[b]; ++i) set.Regs[kBlockFirst[b] + i] = RecordWord(r[b], i);
  return set;
}

void WriteIOConfig(const TIOConfigSet& set, TPLCMem& image) {
  // The old layout takes only the first block; references and configuration records are left as
  // they are.
  if (!image.IsNewLayout()) {
    std::copy(set.Block1.begin(), set.Block1.end(), image.Image + kOldBlock1);
    image.UpdateChecksums(false, 0);
    return;
  }
  std::copy(set.Block1.begin(), set.Block1.end(), image.Image + kNewBlock1);
  // Only the tail with the references is written; the bytes before it belong to the image and keep
  // their values.
  std::copy(set.Block2.begin() + 250, set.Block2.end(), image.Image + 250);
  IOConfigRegRecord* r = image.ConfigRecords;
  // Growing only, never shrinking, keeps words beyond the known layout and makes the fixed indices
  // below valid.
  r[0].Words.resize(std::max<size_t>(r[0].Words.size(), iorecord::kFirstWords));
  for (int b = 0; b < 3; ++b) {
    const uint16_t ref = IOBlockRef(set, b + 1);
    IOConfigRegRecord& rec = r[b];
    rec.Words.resize(std::max<size_t>(rec.Words.size(), size_t(kBlockWords[b])));
    // An absent block is marked by Ref -1 and Count 0, while its old words stay in the record.
    if (IsNoneRef(ref)) {
      rec.Ref = -1;
      rec.Count = 0;
      continue;
    }
    rec.Ref = int16_t(ref);
    rec.Count = int16_t(kBlockWords[b]);
    std::copy_n(set.Regs.begin() + kBlockFirst[b], kBlockWords[b], rec.Words.begin());
    // These two registers live in the first record but follow block 1: without its reference they
    // aren't written. The analog words after the loop are written in any case.
    if (b == 0) {
      rec.Words[iorecord::kR4009] = set.Regs[ioregs::kR4009];
      rec.Words[iorecord::kR4015] = set.Regs[ioregs::kR4015];
    }
  }
  std::copy_n(set.Regs.begin() + ioregs::kAnalog, ioregs::kAnalogWords,
              r[0].Words.begin() + iorecord::kAnalog);
  image.UpdateChecksums(false, 0);
}

bool IOConfigChanged(const TIOConfigSet& before, const TIOConfigSet& after, bool family500) {
  // For this family a change is reported without comparing, even for equal sets.
  if (family500) return true;
  for (int i = 0; i < kIOBlockSize; ++i)
    if (!IgnoredByte(i) && before.Block1[i] != after.Block1[i]) return true;
  if (before.Block2 != after.Block2) return true;
  for (int w : {2, 4, 5})
    if (before.Regs[w] != after.Regs[w]) return true;
  // The new count limits the comparison: 3 checks words 6 to 8, 0 still checks word 6, and 12 is
  // held to words 6 to 13.
  const int n = Clamp(after.Regs[3], 1, 8);
  return !std::equal(before.Regs.begin() + 6, before.Regs.begin() + 6 + n, after.Regs.begin() + 6);
}

void ApplyAnalogRule(TIOConfigSet& set, bool analogModuleListed) {
  const auto analog = set.Regs.begin() + ioregs::kAnalog;
  // The last analog word is left out of the test because it is the one being decided: it is
  // cleared only when all others are 0 and no analog module is listed.
  const bool allZero =
      std::all_of(analog, analog + ioregs::kAnalogWords - 1, [](uint16_t v) { return v == 0; });
  if (allZero && !analogModuleListed) set.Regs[ioregs::kAnalog + ioregs::kAnalogWords - 1] = 0;
}

std::vector<TIORegisterWrite> IOConfigRegisterWrites(const TIOConfigSet& set) {
  std::vector<TIORegisterWrite> out;
  const uint16_t ref1 = IOBlockRef(set, 1), ref2 = IOBlockRef(set, 2), ref3 = IOBlockRef(set, 3);
  if (!IsNoneRef(ref1)) {
    out.push_back({"R4009", ioregs::kR4009, 1});
    out.push_back({"R4015", ioregs::kR4015, 1});
    // The second word of the block holds a count that sets the length: 6 gives 10 words, 0 gives 5
    // and 20 gives 12. The clamp keeps a bad count from reaching past the block.
    out.push_back({RefText(ref1), ioregs::kBlock1, Clamp(set.Regs[ioregs::kBlock1 + 1], 1, 8) + 4});
  }
  // The two D ranges depend on no reference, so the list is never empty.
  out.push_back({"D4006", ioregs::kAnalog, ioregs::kAnalogWords});
  out.push_back({"D4071", ioregs::kD4071, 5});
  if (!IsNoneRef(ref2))
    out.push_back({RefText(ref2), ioregs::kBlock2, Clamp(set.Regs[ioregs::kBlock2 + 1], 1, 16) + 4});
  // At most 4 + 3 = 7 words, exactly the size of block 3.
  if (!IsNoneRef(ref3))
    out.push_back({RefText(ref3), ioregs::kBlock3, Clamp(set.Regs[ioregs::kBlock3 + 1], 1, 4) + 3});
  return out;
}

std::vector<TIORegisterWrite> IOConfigBlockWrites(const TIOConfigSet& set) {
  std::vector<TIORegisterWrite> out;
  for (int b = 0; b < 3; ++b) {
    const uint16_t ref = IOBlockRef(set, b + 1);
    // Unlike IOConfigRegisterWrites, this sends each present block at full size, whatever count it
    // holds, and adds no fixed registers.
    if (!IsNoneRef(ref)) out.push_back({RefText(ref), kBlockFirst[b], kBlockWords[b]});
  }
  return out;
}

std::vector<TIOSegment> IOConfigSegments(bool tcpLink) {
  // Both forms cover the same range: 250 + 128 = 378 and 378 + 128 = 506, which is also 250 + 256.
  // Over TCP it goes in two halves.
  if (tcpLink) return {{250, 128}, {378, 128}};
  return {{250, 256}};
}
