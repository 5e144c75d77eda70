/*
 * Copies register values between word arrays and the project image. Both directions turn the
 * reference into an index from R5000: reading is all or nothing, while storing keeps what fits.
 */
#include "tables/core/RorWords.h"

#include "model/TPLCMem.h"
#include "tvutil/OperandRef.h"

namespace {

constexpr uint32_t kFirstROR = 5000;

// The index of ref's register in the ROR area; false for a register outside R5000 on.
bool RORIndex(const AnsiString& ref, uint32_t& index) {
  unsigned char type = 0;
  uint32_t number = 0;
  // The lower bound is checked before the subtraction, which would wrap on unsigned numbers.
  if (!StrToType(ref.c_str(), type, number) || !IsRType(type) || number < kFirstROR) return false;
  index = number - kFirstROR;
  return true;
}

}  // namespace

bool ReadRORWords(const TPLCMem& m, const AnsiString& ref, uint16_t* out, int count) {
  uint32_t first = 0;
  if (count < 0 || !RORIndex(ref, first) || first + uint32_t(count) > m.GetRORSize()) return false;
  const uint32_t head = m.GetRORHead();
  // Two bytes per register: R5003 has index 3 and lies at head + 6.
  for (int i = 0; i < count; ++i) out[i] = m.Word(head + 2 * (first + uint32_t(i)));
  return true;
}

int StoreRORWords(TPLCMem& m, const AnsiString& ref, const uint16_t* words, int count) {
  uint32_t first = 0;
  if (count <= 0 || !RORIndex(ref, first)) return 0;
  const uint32_t size = m.GetRORSize(), head = m.GetRORHead();
  int stored = 0;
  for (uint32_t k = first; k < size && stored < count; ++k, ++stored) m.SetWord(head + 2 * k, words[stored]);
  // The sums are recomputed once, after the last word is in place.
  if (stored > 0) m.UpdateChecksums(false);
  return stored;
}
