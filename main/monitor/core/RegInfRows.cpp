// The register information's rows, case by case in the order they are listed.
#include "monitor/core/RegInfRows.h"

#include <algorithm>

namespace {

// Area names and the pictures of their rows.
constexpr int kInputs = 6050, kOutputs = 6051, kRelays = 6052, kSpecialRelays = 6053, kSteps = 6054;
constexpr int kTimer001 = 6056, kTimer01 = 6057, kTimer1 = 6058, kCounter16 = 6060, kCounter32 = 6061;
constexpr int kDataRegs = 6062, kInputRegs = 6063, kOutputRegs = 6064, kSpecialRegs = 6065;
constexpr int kReadOnlyRegs = 6066, kGeneralRegs = 6067, kFileRegs = 6068;
constexpr int kR = kRegInfRetentive, kN = kRegInfNonRetentive;

// The letter matters only for data registers, where R and D share one area name but have different
// pictures.
int IconOf(char letter, int item) {
  switch (item) {
    case kInputs:
      return 0;
    case kOutputs:
      return 1;
    case kRelays:
      return 2;
    case kSpecialRelays:
      return 3;
    case kSteps:
      return 4;
    case kCounter16:
      return 5;
    case kCounter32:
      return 6;
    case kTimer001:
    case kTimer01:
    case kTimer1:
      return 7;
    case kDataRegs:
      return letter == 'D' ? 13 : 8;
    case kInputRegs:
      return 9;
    case kOutputRegs:
      return 10;
    case kSpecialRegs:
      return 11;
    case kFileRegs:
      return 14;
    default:
      return 12;  // read-only and general registers
  }
}

// Collects rows in the order of the Add calls, which is the order they are listed. Take moves the
// vector out, so it belongs after the last Add.
class Rows {
 public:
  // count elements from first on; a part without elements has no range.
  void Add(char letter, int item, int suffix, uint32_t first, uint32_t count) {
    RegInfRow row;
    row.Letter = letter;
    row.ItemId = item;
    row.SuffixId = suffix;
    // Without this test a count of 0 would make the last number wrap or fall below the first. The
    // row itself is still added. For 64 elements from 3840 the text is "R3840 - R3903".
    if (count > 0)
      row.Range = letter + std::to_string(first) + " - " + letter + std::to_string(first + count - 1);
    row.Count = count;
    row.Icon = IconOf(letter, item);
    rows_.push_back(std::move(row));
  }
  std::vector<RegInfRow> Take() { return std::move(rows_); }

 private:
  std::vector<RegInfRow> rows_;
};

// The allocation counts limited to their areas, so no part is negative.
MemAllocInf Clamped(const MemAllocInf& c, RegInfCase kind) {
  MemAllocInf r = c;
  r.RetentiveM = std::min<uint16_t>(c.RetentiveM, 1400);
  r.RetentiveS = std::min<uint16_t>(c.RetentiveS, 1000);
  r.Timer001 = std::min<uint16_t>(c.Timer001, 256);
  // The second timer part gets at most what the first leaves of 256: counts of 200 and 100 become
  // 200 and 56, and nothing remains for the third.
  r.Timer01 = std::min<uint16_t>(c.Timer01, uint16_t(256 - r.Timer001));
  r.RetentiveC16 = std::min<uint16_t>(c.RetentiveC16, 200);
  r.RetentiveC32 = std::min<uint16_t>(c.RetentiveC32, 56);
  r.RetentiveR = std::min<uint16_t>(c.RetentiveR, 3840);
  // These limits must match the sizes BuildRegInfRows subtracts RORSize from, or the general
  // register count would wrap.
  r.RORSize = std::min<uint16_t>(c.RORSize, kind == RegInfCase::Alloc ? 3072 : 256);
  return r;
}

// The retentive relays sit at the top of M0-M1399: a count of 400 gives M1000-M1399 retentive and
// M0-M999 not. M1400-M1911 are non-retentive whatever the count.
void AllocRelays(Rows& rows, uint32_t mret) {
  // With no retentive relays both non-retentive stretches join into one row, 1400 + 512 = 1912.
  if (mret == 0) {
    rows.Add('M', kRelays, kN, 0, 1912);
    return;
  }
  if (mret == 1400) {
    rows.Add('M', kRelays, kR, 0, 1400);
  } else {
    rows.Add('M', kRelays, kR, 1400 - mret, mret);
    rows.Add('M', kRelays, kN, 0, 1400 - mret);
  }
  rows.Add('M', kRelays, kN, 1400, 512);
}

// t2 only picks one of two layouts and is not used as a size. For 64 the rows are T50-T113 and
// T200-T219, otherwise T50-T199 and T200-T255.
void FixedTimers(Rows& rows, uint16_t t2) {
  rows.Add('T', kTimer001, 0, 0, 50);
  if (t2 == 64) {
    rows.Add('T', kTimer01, 0, 50, 64);
    rows.Add('T', kTimer1, 0, 200, 20);
  } else {
    rows.Add('T', kTimer01, 0, 50, 150);
    rows.Add('T', kTimer1, 0, 200, 56);
  }
}

}  // namespace

RegInfCase SelectRegInfCase(const RegInfSource& s) {
  // The image's version is decisive; the CPU type counts only within 0x500-0x54F and while
  // connected. Version 0x510 with a connected CPU type 0x520 is Small, and the same project
  // offline is Full.
  if (s.OSVersion < 0x500 || s.OSVersion >= 0x550) return RegInfCase::Alloc;
  if (s.Connected && s.CPUType >= 0x500 && s.CPUType <= 0x535) return RegInfCase::Small;
  return RegInfCase::Full;
}

std::vector<RegInfRow> BuildRegInfRows(const RegInfSource& source) {
  const RegInfCase kind = SelectRegInfCase(source);
  const bool alloc = kind == RegInfCase::Alloc, full = kind == RegInfCase::Full;
  // The case has to be known first, since the limit on RORSize depends on it.
  const MemAllocInf c = Clamped(source.Counts, kind);
  Rows rows;
  rows.Add('X', kInputs, 0, 0, 256);
  rows.Add('Y', kOutputs, 0, 0, 256);
  if (alloc) {
    AllocRelays(rows, c.RetentiveM);
  } else {
    // The retentive block M512-M767 is listed before the lower M0-M511. The full case adds
    // M768-M1911, completing 512 + 256 + 1144 = 1912.
    rows.Add('M', kRelays, kR, 512, 256);
    rows.Add('M', kRelays, kN, 0, 512);
    if (full) rows.Add('M', kRelays, kN, 768, 1144);
  }
  rows.Add('M', kSpecialRelays, 0, 1912, 90);
  if (alloc) {
    // Retentive steps also take the top end: 300 of them are S700-S999. Unlike the relays, an
    // empty part keeps its row, with no range.
    rows.Add('S', kSteps, kR, 1000 - c.RetentiveS, c.RetentiveS);
    rows.Add('S', kSteps, kN, 0, 1000 - c.RetentiveS);
  } else {
    rows.Add('S', kSteps, kR, 144, 128);
    rows.Add('S', kSteps, kN, 0, 144);
    if (full) rows.Add('S', kSteps, kN, 272, 728);
  }
  if (alloc) {
    // The three timer parts follow one another and fill 256: counts of 200 and 46 leave T246-T255
    // for the last.
    const uint32_t t12 = c.Timer001 + c.Timer01;
    rows.Add('T', kTimer001, 0, 0, c.Timer001);
    rows.Add('T', kTimer01, 0, c.Timer001, c.Timer01);
    rows.Add('T', kTimer1, 0, t12, 256 - t12);
    // Counters and data registers keep their retentive part at the low end, unlike relays and
    // steps: 50 retentive 16-bit counters are C0-C49, leaving C50-C199.
    rows.Add('C', kCounter16, kR, 0, c.RetentiveC16);
    rows.Add('C', kCounter16, kN, c.RetentiveC16, 200 - c.RetentiveC16);
    rows.Add('C', kCounter32, kR, 200, c.RetentiveC32);
    rows.Add('C', kCounter32, kN, 200 + c.RetentiveC32, 56 - c.RetentiveC32);
    rows.Add('R', kDataRegs, kR, 0, c.RetentiveR);
    rows.Add('R', kDataRegs, kN, c.RetentiveR, 3840 - c.RetentiveR);
  } else {
    FixedTimers(rows, c.Timer01);
    rows.Add('C', kCounter16, kR, 0, 32);
    rows.Add('C', kCounter16, kN, 32, full ? 168 : 32);
    rows.Add('C', kCounter32, kR, 200, 8);
    rows.Add('C', kCounter32, kN, 208, full ? 48 : 8);
    rows.Add('R', kDataRegs, kR, 0, 128);
    rows.Add('R', kDataRegs, kN, 128, full ? 3712 : 384);
  }
  rows.Add('R', kInputRegs, 0, 3840, 64);
  rows.Add('R', kOutputRegs, 0, 3904, 64);
  rows.Add('R', kSpecialRegs, 0, 3968, 200);
  rows.Add('R', kReadOnlyRegs, 0, 5000, c.RORSize);
  if (alloc) {
    // Read-only registers are cut from the start of the area at R5000: with 72 of them the general
    // ones are R5072-R8071.
    rows.Add('R', kGeneralRegs, kR, 5000 + c.RORSize, 3072 - c.RORSize);
  } else {
    // Here the split lies within R5000-R5255, and only the full case goes on to R8071.
    rows.Add('R', kGeneralRegs, kR, 5000 + c.RORSize, 256 - c.RORSize);
    if (full) rows.Add('R', kGeneralRegs, kN, 5256, 2816);
  }
  if (full) {
    rows.Add('D', kDataRegs, kN, 0, 4096);
    rows.Add('F', kFileRegs, kN, 0, 8072);
  } else if (alloc) {
    // Alloc covers versions below 0x500 and from 0x550 on, so the newer ones count as wide too.
    // Below 0x400 D ends at D3071 and there is no F row; the small case lists neither area.
    const bool wide = source.OSVersion >= 0x400;
    rows.Add('D', kDataRegs, kR, 0, wide ? 4096 : 3072);
    if (wide) rows.Add('F', kFileRegs, kR, 0, 8072);
  }
  return rows.Take();
}
