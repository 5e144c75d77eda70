// Timer re-coding: each timer takes the time base of the range its number lies in.

#include <optional>

#include "decode/Decoder.h"
#include "instr/Predicates.h"
#include "replace/Replace.h"
#include "tables/Tables.h"

namespace quillcore {

namespace {

constexpr int kTimers = 256;

// Word position of an instruction's head word, past an omission prefix.
int32_t HeadWord(const CodeImage& image, int32_t pos) {
  return (image.Word(pos) & 0xFF) == kOmitPrefixCode ? pos + 2 : pos;
}

}  // namespace

int TimeBaseKind(int timer, int64_t start, int64_t count) {
  if (timer < start) return skTimer001;
  if (timer < start + count) return skTimer01;
  return skTimer1;
}

bool RecodeTimers(CodeImage& image, int32_t words, int32_t start, int32_t count) {
  if (start > kTimers || int64_t(start) + count > kTimers) return false;
  bool changed = false;
  for (int32_t pos = 0; pos < words;) {
    const std::optional<DecodedInstr> d = DecodeInstr(image, pos);
    if (!d) break;
    if (d->cls == icFunction && IsSpecial(*d) && IsTimerKind(d->kind)) {
      const int wanted = TimeBaseKind(d->operands[1], start, count);
      if (wanted != d->kind) {
        const int32_t head = HeadWord(image, pos);
        const uint16_t code = GetCodeByte(true, wanted, false);
        image.SetWord(head, uint16_t((image.Word(head) & 0xFF00) | (code & 0xFF)));
        changed = true;
      }
    }
    pos += d->wordCount;
  }
  return changed;
}

}  // namespace quillcore
