// Areas, ranges and predicates on encoded bit and word references.

#include "operand/OperandAreas.h"

#include <iterator>

namespace quillcore {
namespace {

struct Span {
  uint16_t start, end;  // [start, end)
};

// Bit areas for blocks: M splits at M1912.
constexpr Span kBitBlockAreas[] = {{0, 256},     {256, 512},   {512, 768},  {768, 1024},
                                   {1064, 2064}, {2064, 3976}, {3976, 4066}};

// Writes out only on a hit, so callers that pass an unset Span must test the result. Values in a
// gap, such as bit 1030 between 1024 and 1064, find nothing.
bool FindSpan(const Span* spans, int count, uint32_t v, Span* out) {
  for (int i = 0; i < count; ++i)
    if (v >= spans[i].start && v < spans[i].end) {
      *out = spans[i];
      return true;
    }
  return false;
}

// The register a word reference names, without its index bits.
uint16_t Plain(uint16_t w) { return (w & 0x8000) ? uint16_t(w & 0x3FFF) : w; }

// Exclusive end of the D area, two reference units per register: 0x5800 leaves D0-D3071, 0x6000
// leaves D0-D4095.
uint16_t DEnd(const OperandEnv& env) { return env.osVersion < 0x400 ? 0x5800 : 0x6000; }

// Register areas for blocks: the fine split of the special registers.
bool RegisterBlockSpan(uint16_t w, const OperandEnv& env, Span* out) {
  const Span spans[] = {{256, 384},   {384, 512},    {512, 768},         {768, 832},
                        {832, 848},   {848, 912},    {912, 1424},        {1424, 1824},
                        {1824, 2048}, {2560, 10240}, {0x4000, DEnd(env)}};
  if (FindSpan(spans, static_cast<int>(std::size(spans)), w, out)) return true;
  // This area is missing from the table because its split depends on Ror(). With Ror() 100 the
  // split is 10440: 10300 gets [10240, 10440) and 10440 gets [10440, 0x4000), so a block cannot
  // run from read-only into writable registers.
  if (w >= 10240 && w < 0x4000) {
    const uint16_t split = static_cast<uint16_t>(10240 + 2 * env.Ror());
    *out = (env.Ror() > 0 && w < split) ? Span{10240, split}
                                        : Span{env.Ror() > 0 ? split : uint16_t(10240), 0x4000};
    return true;
  }
  return false;
}

// A group reference advances by one for every 8 points and covers 16. Group 2544 starts at bit
// 3968 and would end at 3984, past the M1912 split at 3976, so it fails; 2545 starts exactly on
// the split and passes.
bool GroupPointsInOneArea(uint32_t group) {
  const uint32_t bit = (group - 2048) * 8;
  Span s;
  return FindSpan(kBitBlockAreas, static_cast<int>(std::size(kBitBlockAreas)), bit, &s) && bit + 16 <= s.end;
}

}  // namespace

bool IsV3Relay(int n) {
  if (n >= 1400 && n <= 1911) return true;
  switch (n) {
    case 1918:
    case 1919:
    case 1927:
    case 1957:
    case 1958:
    case 1959:
    case 1962:
    case 1963:
    case 1967:
      return true;
    default:
      return n >= 1976 && n <= 2000;
  }
}

// Takes register numbers, not references: number 3848 is reference 272, since reference 256 stands
// for R3840.
bool IsV3RegisterNumber(int r) {
  return (r >= 3848 && r <= 3903) || (r >= 3912 && r <= 4095) || (r >= 4152 && r <= 4167);
}

bool IsFixedSpecialRelayNumber(int m, uint16_t osVersion) {
  if ((m >= 1920 && m <= 1933) || m == 1954 || m == 1955) return true;
  return osVersion < 0x300 && (m == 1944 || m == 1950);
}

bool IsFixedSpecialRelay(uint16_t dref, uint16_t osVersion) {
  return dref >= 2064 && dref < 4066 && IsFixedSpecialRelayNumber(dref - 2064, osVersion);
}

// Does not check validity: the unused references 1024-1063 get base 768, and everything from 2064
// up gets 2064.
uint16_t BitAreaBase(uint16_t d) {
  if (d < 256) return 0;
  if (d < 512) return 256;
  if (d < 768) return 512;
  if (d < 1064) return 768;
  if (d < 2064) return 1064;
  return 2064;
}

bool WordAreaBase(uint16_t w, WordArea* a) {
  struct Row {
    uint16_t start, first;
    char letter;
  };
  // Rows must stay in descending order of start, because the first start not above w wins. Index
  // bits have to be removed beforehand, or an indexed word would match the D row.
  static constexpr Row kRows[] = {{0x4000, 0, 'D'}, {10240, 5000, 'R'}, {2560, 0, 'R'},   {2048, 0, 'W'},
                                  {1824, 200, 'C'}, {1424, 0, 'C'},     {912, 0, 'T'},    {848, 4136, 'R'},
                                  {832, 4128, 'R'}, {768, 4096, 'R'},   {512, 3968, 'R'}, {384, 3904, 'R'},
                                  {256, 3840, 'R'}};
  for (const Row& r : kRows)
    if (w >= r.start) {
      *a = {r.start, r.first, r.letter};
      return true;
    }
  return false;
}

// Bit 0x8000 marks an indexed word, and only then does 0x4000 select Z over V: 0xCA00 becomes 2560
// with Z. Without 0x8000, bit 0x4000 belongs to the reference itself, so an indexed word never
// yields a D reference.
uint16_t SplitIndexBits(uint16_t w, IndexReg* index) {
  if (w & 0x8000) {
    *index = (w & 0x4000) ? IndexReg::Z : IndexReg::V;
    return static_cast<uint16_t>(w & 0x3FFF);
  }
  *index = IndexReg::None;
  return w;
}

bool IsNoRef(uint16_t d) { return d == kNoRef; }

bool IsBitRef(uint16_t d, const OperandEnv& env) {
  if (d < 256) return d < 160 || env.V3();
  if (d < 512) return d < 416 || env.V3();
  if (d < 1024) return true;
  if (d < 1064) return false;
  if (d < 2064) return true;
  if (d < 4066) {
    const int m = d - 2064;
    return m < 1400 || m >= 1912 || env.V3();
  }
  return false;
}

bool IsWordGroupRef(uint16_t w, const OperandEnv& env) {
  IndexReg ix;
  w = SplitIndexBits(w, &ix);
  if (w < 2048 || w > 2555) return false;
  if (w < 2080) return w <= 2048 + 19 || env.V3();  // WX0-WX152, WX160-248
  if (w < 2112) return w <= 2080 + 19 || env.V3();  // WY
  if (w < 2306) return true;                        // WT, WC, WS
  // Relay number of the group's first point: w 2545 gives (2545 - 2306) * 8 = 1912.
  const int m = (w - 2306) * 8;
  if (m >= 1912) return m <= 1992;
  return m <= 1392 || env.V3();
}

bool IsRegisterRef(uint16_t w, const OperandEnv& env) {
  IndexReg ix;
  w = SplitIndexBits(w, &ix);
  // Registers stand on even references only; 2048-2559 is left to the word groups.
  if ((w & 1) || w < 256) return false;
  if (w >= 2048 && w < 2560) return false;
  if (w < 10240) return true;
  if (w < 0x4000) return InReadOnlyArea(w, env) || env.V3();
  return w < DEnd(env);
}

bool IsC32Ref(uint16_t w) {
  w = Plain(w);
  return w >= 1824 && w <= 2047;
}

// Plain cuts an indexed word to 0x3FFF, so only unindexed words 0x7000-0x7FFF can match.
bool IsPointerRef(uint16_t w, const OperandEnv& env) { return (Plain(w) & 0x7000) == 0x7000 && env.V4(); }

bool IsSpecialRegister(uint16_t) { return false; }

bool WordRefKind(uint16_t w, const OperandEnv& env, bool* isGroup, bool* isC32) {
  *isGroup = IsWordGroupRef(w, env);
  *isC32 = false;
  // Groups and registers do not overlap, so at most one flag is set, and both are false when the
  // reference is invalid.
  if (*isGroup) return true;
  if (!IsRegisterRef(w, env)) return false;
  IndexReg ix;
  *isC32 = IsC32Ref(SplitIndexBits(w, &ix));
  return true;
}

bool InR0Area(uint16_t w) { return Plain(w) >= 2560 && Plain(w) < 10240; }
bool InR3840Area(uint16_t w) { return Plain(w) >= 256 && Plain(w) < 384; }
bool InR3904Area(uint16_t w) { return Plain(w) >= 384 && Plain(w) < 512; }
bool InR3968Area(uint16_t w) { return Plain(w) >= 512 && Plain(w) < 912; }
bool InR5000Area(uint16_t w) { return Plain(w) >= 10240 && Plain(w) < 0x4000; }
bool InDArea(uint16_t w, const OperandEnv& env) { return Plain(w) >= 0x4000 && Plain(w) < DEnd(env); }
bool InAnyRArea(uint16_t w) {
  return InR0Area(w) || InR3840Area(w) || InR3904Area(w) || InR3968Area(w) || InR5000Area(w);
}
bool InWXArea(uint16_t w) { return Plain(w) >= 2048 && Plain(w) < 2080; }

// Keeps M as one area up to 4066, unlike kBitBlockAreas, which splits it at M1912.
bool BitAreaRange(uint16_t d, uint16_t* start, uint16_t* end) {
  static constexpr Span kAreas[] = {{0, 256},    {256, 512},   {512, 768},
                                    {768, 1024}, {1064, 2064}, {2064, 4066}};
  Span s;
  if (!FindSpan(kAreas, static_cast<int>(std::size(kAreas)), d, &s)) return false;
  *start = s.start;
  *end = s.end;
  return true;
}

bool WordGroupRange(uint16_t w, uint16_t* start, uint16_t* end) {
  // The hole 2176-2180 mirrors the unused bits 1024-1063: bit 1064 / 8 + 2048 = 2181.
  static constexpr Span kGroups[] = {{2048, 2080}, {2080, 2112}, {2112, 2144},
                                     {2144, 2176}, {2181, 2306}, {2306, 2556}};
  Span s;
  if (!FindSpan(kGroups, static_cast<int>(std::size(kGroups)), Plain(w), &s)) return false;
  *start = s.start;
  *end = s.end;
  return true;
}

bool RegisterAreaRange(uint16_t w, const OperandEnv& env, uint16_t* start, uint16_t* end) {
  w = Plain(w);
  const Span spans[] = {{256, 384},   {384, 512},   {512, 912},    {912, 1424},
                        {1424, 1824}, {1824, 2048}, {2560, 10240}, {0x4000, DEnd(env)}};
  Span s;
  if (!FindSpan(spans, static_cast<int>(std::size(spans)), w, &s)) {
    if (!InR5000Area(w)) return false;
    // The result needs no test: InR5000Area has just held, and RegisterBlockSpan finds a span for
    // every such w. The range therefore stops at the read-only split.
    RegisterBlockSpan(w, env, &s);
  }
  *start = s.start;
  *end = s.end;
  return true;
}

bool BitRefOutOfRange(uint16_t d, const OperandEnv& env) {
  // Limits apply from OS 0x500 on; references below 512 are never reported.
  if (env.osVersion < 0x500 || d == kNoRef) return false;
  const bool reduced = env.Reduced();
  if (d >= 512 && d < 768) {
    const int t = d - 512;
    return reduced && !(t <= 113 || (t >= 200 && t <= 219));
  }
  if (d >= 768 && d < 1064) {
    const int c = d - 768;
    if (reduced) return !(c <= 63 || (c >= 200 && c <= 215));
    return c > 255;
  }
  if (d >= 1064 && d < 2064) return d - 1064 > (reduced ? 271 : 999);
  if (d >= 2064) {
    const int m = d - 2064;
    if (m > 2001) return true;
    return reduced && m > 767 && m < 1912;
  }
  return false;
}

bool ReadOnlySet(const OperandEnv& env) { return env.Ror() >= 1; }

bool InReadOnlyArea(uint16_t w, const OperandEnv& env) {
  w = Plain(w);
  // Ror() counts registers of two units each, so 0 makes the area empty.
  return w >= 10240 && w < 10240 + 2 * env.Ror();
}

bool BlockCrossesArea(uint16_t ref, bool isWord, int length, const OperandEnv& env) {
  if (length <= 1) return false;
  if (!isWord) {
    Span s;
    if (!FindSpan(kBitBlockAreas, static_cast<int>(std::size(kBitBlockAreas)), ref, &s)) return true;
    // Ending exactly on the border is allowed: ref 250 with length 6 reaches 256 and fits, length
    // 7 crosses.
    return ref + static_cast<uint32_t>(length) > s.end;
  }
  // Pointers must leave here, because RegisterBlockSpan has no span for them and they would count
  // as crossing.
  if ((ref & 0x7000) == 0x7000 && !(ref & 0x8000)) return false;  // pointer
  IndexReg ix;
  const uint16_t w = SplitIndexBits(ref, &ix);
  if (w >= 2048 && w < 2560) {
    uint16_t gs, ge;
    if (!WordGroupRange(w, &gs, &ge)) return true;
    // Consecutive groups lie two references apart. Each one is tested, since WordGroupRange does
    // not know the M1912 split that GroupPointsInOneArea catches.
    for (int i = 0; i < length; ++i) {
      const uint32_t g = w + 2u * i;
      if (g + 2 > ge || !GroupPointsInOneArea(g)) return true;
    }
    return false;
  }
  Span s;
  if (!RegisterBlockSpan(w, env, &s)) return true;
  // In the C32 area length counts words, two to a register of four units, and an odd length is
  // rounded up. From w 2040, length 3 ends at 2048 and fits, while length 5 ends at 2052 and
  // crosses.
  const uint32_t last = IsC32Ref(w) ? w + 4u * ((length + 1) / 2 - 1) + 4 : w + 2u * length;
  return last > s.end;
}

}  // namespace quillcore
