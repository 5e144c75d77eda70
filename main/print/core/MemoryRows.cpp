// The element areas of the memory-allocation listing in their three cases:
// areas set by the memory parameters, and the two fixed variants of the
// family whose areas depend on the connected CPU.
#include "print/core/MemoryRows.h"

namespace {

constexpr int kRetentive = 6048, kVolatile = 6049;
// clang-format off
enum Name {
  kInputs = 6050, kOutputs = 6051, kRelays = 6052, kSpecialRelays = 6053, kSteps = 6054,
  kTimer001 = 6056, kTimer01 = 6057, kTimer1 = 6058, kCounter16 = 6060, kCounter32 = 6061,
  kDataRegs = 6062, kInputRegs = 6063, kOutputRegs = 6064, kSpecialRegs = 6065,
  kReadOnly = 6066, kGeneral = 6067, kFileRegs = 6068,
};
// clang-format on

AnsiString N(long long n) { return Format("%lld", n); }

class Rows {
 public:
  void Add(int name, int suffix, const AnsiString& range, long long count) {
    rows.push_back({name, suffix, range, N(count)});
  }
  // A computed range that is empty when the condition holds.
  void AddUnless(bool empty, int name, int suffix, const AnsiString& range, long long count) {
    // An empty area keeps its row and its count of 0; only the range text is blanked, since the
    // bounds would run backwards, as in "S1000 - S999".
    Add(name, suffix, empty ? AnsiString() : range, count);
  }
  std::vector<MemoryRow> rows;
};

AnsiString Range(char letter, long long from, long long to) {
  return Format("%c%lld - %c%lld", letter, from, letter, to);
}

// The parameters are sizes that divide an area into parts. Nothing is clamped, so they must fit
// their area, for example m within 0 to 1400 and t1 + t2 within 256.
void Configured(const MemoryParams& p, Rows& out) {
  const long long m = p.m, s = p.s, t1 = p.t1, t2 = p.t2, c16 = p.c16, c32 = p.c32, r = p.r;
  // The retentive part lies at the top of M0 - M1399: m = 400 gives M1000 - M1399 retentive and M0
  // - M999 volatile. With m = 0 one row covers all 1912 relays, because the 1400 and the 512 above
  // them are volatile alike.
  if (m == 0) {
    out.Add(kRelays, kVolatile, "M0 - M1911", 1912);
  } else if (m == 1400) {
    out.Add(kRelays, kRetentive, "M0 - M1399", 1400);
  } else {
    out.Add(kRelays, kRetentive, Range('M', 1400 - m, 1399), m);
    out.Add(kRelays, kVolatile, Range('M', 0, 1399 - m), 1400 - m);
  }
  // Left out for m = 0, where the single row above already takes in these 512.
  if (m != 0) out.Add(kRelays, kVolatile, "M1400 - M1911", 512);
  out.Add(kSpecialRelays, 0, "M1912 - M2001", 90);
  out.AddUnless(s == 0, kSteps, kRetentive, Range('S', 1000 - s, 999), s);
  out.Add(kSteps, kVolatile, Range('S', 0, 999 - s), 1000 - s);
  // The three timer areas follow one another from T0: t1 = 50 and t2 = 150 give T0 - T49, T50 -
  // T199 and T200 - T255, 256 in all.
  out.AddUnless(t1 == 0, kTimer001, 0, Range('T', 0, t1 - 1), t1);
  out.AddUnless(t2 == 0, kTimer01, 0, Range('T', t1, t1 + t2 - 1), t2);
  out.AddUnless(t1 + t2 == 256, kTimer1, 0, Range('T', t1 + t2, 255), 256 - t1 - t2);
  // Counters and data registers keep the retentive part at the low end, unlike relays and steps:
  // c16 = 140 gives C0 - C139 and C140 - C199, c32 = 40 gives C200 - C239 and C240 - C255.
  out.AddUnless(c16 == 0, kCounter16, kRetentive, Range('C', 0, c16 - 1), c16);
  out.AddUnless(c16 == 200, kCounter16, kVolatile, Range('C', c16, 199), 200 - c16);
  out.AddUnless(c32 == 0, kCounter32, kRetentive, Range('C', 200, c32 + 199), c32);
  out.AddUnless(c32 == 56, kCounter32, kVolatile, Range('C', c32 + 200, 255), 56 - c32);
  out.AddUnless(r == 0, kDataRegs, kRetentive, Range('R', 0, r - 1), r);
  out.AddUnless(r == 3840, kDataRegs, kVolatile, Range('R', r, 3839), 3840 - r);
}

// The fixed areas; the connected CPU of the family leaves the upper parts out.
void Fixed(bool small, Rows& out) {
  out.Add(kRelays, kRetentive, "M512 - M767", 256);
  out.Add(kRelays, kVolatile, "M0 - M511", 512);
  if (!small) out.Add(kRelays, kVolatile, "M768 - M1911", 1144);
  out.Add(kSpecialRelays, 0, "M1912 - M2001", 90);
  out.Add(kSteps, kRetentive, "S144 - S271", 128);
  out.Add(kSteps, kVolatile, "S0 - S143", 144);
  if (!small) out.Add(kSteps, kVolatile, "S272 - S999", 728);
  out.Add(kTimer001, 0, "T0 - T49", 50);
  // The small variant leaves a gap at T114 - T199, as the next area still starts at T200.
  out.Add(kTimer01, 0, small ? "T50 - T113" : "T50 - T199", small ? 64 : 150);
  out.Add(kTimer1, 0, small ? "T200 - T219" : "T200 - T255", small ? 20 : 56);
  out.Add(kCounter16, kRetentive, "C0 - C31", 32);
  out.Add(kCounter16, kVolatile, small ? "C32 - C63" : "C32 - C199", small ? 32 : 168);
  out.Add(kCounter32, kRetentive, "C200 - C207", 8);
  out.Add(kCounter32, kVolatile, small ? "C208 - C215" : "C208 - C255", small ? 8 : 48);
  out.Add(kDataRegs, kRetentive, "R0 - R127", 128);
  out.Add(kDataRegs, kVolatile, small ? "R128 - R511" : "R128 - R3839", small ? 384 : 3712);
}

}  // namespace

std::vector<MemoryRow> MemoryRows(const MemoryParams& p) {
  const bool family = p.os >= 0x500 && p.os < 0x550;
  // Without a connection the CPU type is not considered and the full areas are listed.
  const bool small = family && p.connected && p.cpuType >= 0x500 && p.cpuType <= 0x535;
  const long long ror = p.ror;
  Rows out;
  out.Add(kInputs, 0, "X0 - X255", 256);
  out.Add(kOutputs, 0, "Y0 - Y255", 256);
  if (family)
    Fixed(small, out);
  else
    Configured(p, out);
  out.Add(kInputRegs, 0, "R3840 - R3903", 64);
  out.Add(kOutputRegs, 0, "R3904 - R3967", 64);
  out.Add(kSpecialRegs, 0, "R3968 - R4167", 200);
  out.AddUnless(ror == 0, kReadOnly, 0, Range('R', 5000, ror + 4999), ror);
  if (!family) {
    // The read-only part and this one share the 3072 registers R5000 - R8071: ror = 1000 gives
    // R5000 - R5999 read-only and R6000 - R8071 here, 2072 registers.
    out.AddUnless(ror == 3072, kGeneral, kRetentive, Range('R', ror + 5000, 8071), 3072 - ror);
    if (p.os < 0x400)
      out.Add(kDataRegs, kRetentive, "D0 - D3071", 3072);
    else
      out.Add(kDataRegs, kRetentive, "D0 - D4095", 4096);
    if (p.os >= 0x400) out.Add(kFileRegs, kRetentive, "F0 - F8071", 8072);
  } else {
    // In the family the two share only R5000 - R5255; the fixed row below goes on from R5256.
    out.AddUnless(ror == 256, kGeneral, kRetentive, Range('R', ror + 5000, 5255), 256 - ror);
    if (!small) {
      out.Add(kGeneral, kVolatile, "R5256 - R8071", 2816);
      out.Add(kDataRegs, kVolatile, "D0 - D4095", 4096);
      out.Add(kFileRegs, kVolatile, "F0 - F8071", 8072);
    }
  }
  return out.rows;
}
