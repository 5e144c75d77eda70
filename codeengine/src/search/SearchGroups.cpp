/*
 * Sorts register words, word groups and bits into the numbered classes of a search pattern. The
 * start functions reduce a reference to the first word of its area, so that two references can be
 * compared by area, while the In functions test membership directly. Register and group words lose
 * their top two bits first; bit numbers are taken as they are.
 */
#include "search/SearchGroups.h"

#include "instr/Bits.h"
#include "operand/OperandAreas.h"

namespace quillcore {

namespace {

constexpr uint16_t kIndexBits = 0xC000;

}  // namespace

uint16_t GroupClassStart(int cls) {
  switch (cls) {
    case 1:
      return 2048;
    case 2:
      return 2080;
    case 3:
      return 2306;
    case 4:
      return 2181;
    default:
      // No area start is 0, so an unknown class equals no result of GroupAreaStart.
      return 0;
  }
}

uint16_t GroupAreaStart(uint16_t rref) {
  const uint16_t w = rref & uint16_t(~kIndexBits);
  // The tests rely on ascending order: 2200 fails the first four and gives 2181, the start of
  // class 4.
  if (w < 2080) return 2048;
  if (w < 2112) return 2080;
  if (w < 2144) return 2112;
  if (w <= 2180) return 2144;
  if (w <= 2305) return 2181;
  if (w > 2544) return 2545;
  return 2306;
}

uint16_t RegisterAreaStart(uint16_t rref, const OperandEnv& env) {
  const uint16_t w = rref & uint16_t(~kIndexBits);
  constexpr uint16_t kStarts[] = {256, 384, 512, 768, 832, 848, 912, 1424, 1824, 2560};
  constexpr uint16_t kEnds[] = {384, 512, 768, 832, 848, 912, 1424, 1824, 2560, 10240};
  for (int i = 0; i < 10; ++i)
    if (w >= kStarts[i] && w < kEnds[i]) return kStarts[i];
  if (w >= 10240 && w <= 0x3FFF) {
    const int ror = env.Ror();
    // With Ror() at 100 the split is at 10440: word 10439 gives 10240, word 10500 gives 10440.
    if (ror >= 1 && w >= 10240 + 2 * ror) return uint16_t(10240 + 2 * ror);
    return 10240;
  }
  // Reached by words below 256; a masked word is at most 0x3FFF, so this value matches none.
  return 0x4000;
}

bool InRegisterClass(uint16_t rref, int cls, const OperandEnv& env) {
  const uint16_t w = rref & uint16_t(~kIndexBits);
  switch (cls) {
    case 0:
      return IsRegisterRef(w, env);
    case 1:
      return InAnyRArea(w);
    case 2:
      return InR0Area(w);
    case 3:
      return InR3840Area(w);
    case 4:
      return InR3904Area(w);
    case 5:
      return InR3968Area(w);
    case 6:
      return InR5000Area(w);
    case 7:
      return InDArea(w, env);
    default:
      return false;
  }
}

bool InBitClass(uint16_t dref, int cls, const OperandEnv& env) {
  // V3 widens X, Y and M: bit 200 is an X only with it.
  const bool v3 = env.V3();
  switch (cls) {
    case 1:
      return InRange(dref, 0, 159) || (v3 && InRange(dref, 160, 255));
    case 2:
      return InRange(dref, 256, 415) || (v3 && InRange(dref, 416, 511));
    case 3:
      return InRange(dref, 2064, 3463) || (v3 && InRange(dref, 3464, 3975)) || InRange(dref, 3976, 4065);
    case 4:
      return InRange(dref, 1064, 2063);
    default:
      return false;
  }
}

}  // namespace quillcore
