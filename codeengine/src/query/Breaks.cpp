// BREAK and MPARA instructions of a program, decoded from word 0.

#include <optional>

#include "decode/Decoder.h"
#include "instr/Predicates.h"
#include "query/Query.h"

namespace quillcore {

namespace {

// Calls visit(d, pos) for each instruction from word 0 below word `words`, up to
// the end of the code.
template <typename Visit>
void WalkCode(const CodeImage& image, int32_t words, Visit visit) {
  for (int32_t pos = 0; pos < words;) {
    const std::optional<DecodedInstr> d = DecodeInstr(image, pos);
    if (!d) return;
    visit(*d, pos);
    pos += d->wordCount;
  }
}

}  // namespace

int32_t ListBreaks(const CodeImage& image, int32_t words, int16_t* addresses, int32_t capacity) {
  int32_t n = 0;
  WalkCode(image, words, [&](const DecodedInstr& d, int32_t pos) {
    if (!IsFunction(d, fnBreak)) return;
    if (addresses != nullptr && n < capacity) addresses[n] = int16_t(pos);
    ++n;
  });
  return n;
}

int32_t CountMpara(const CodeImage& image, int32_t words, int16_t counts[kPulseOutputs]) {
  for (int p = 0; p < kPulseOutputs; ++p) counts[p] = 0;
  int32_t total = 0;
  WalkCode(image, words, [&](const DecodedInstr& d, int32_t) {
    if (!IsFunction(d, fnMpara)) return;
    ++total;
    if (d.operands[0] < kPulseOutputs) ++counts[d.operands[0]];
  });
  return total;
}

}  // namespace quillcore
