#include "runs/CodeLayout.h"

#include "frame/EngineParams.h"
#include "runs/BoxRules.h"

namespace quillcore {

namespace {

constexpr uint16_t kToUnit = 0xFC86, kFromUnit = 0xFC87;
constexpr uint8_t kExtensionCode = 0x7F, kToCode = 0x86, kFromCode = 0x87;
constexpr uint8_t kTextDefinitionSub = 45, kLastFloatSub = 20;
// Bytes of the floating-point instructions by sub-code, head included.
constexpr uint8_t kFloatBytes[kLastFloatSub + 1] = {10, 8, 14, 14, 14, 14, 12, 14, 10, 8, 8,
                                                    8,  6, 6,  10, 10, 10, 14, 10, 10, 10};

uint16_t WordAt(const CodeLayout& l, int at) {
  return at >= 0 && at < l.count ? l.words[at] : uint16_t(0xFFFF);
}

// Index of the first operand word from `first` on, in steps of `stride`, that is not `unit`.
int RunEnd(const CodeLayout& l, int head, int first, int stride, uint16_t unit) {
  int i = first;
  while (WordAt(l, head + 1 + i) == unit && head + 1 + i < kMaxRunWords) i += stride;
  return i;
}

// The decoded instruction that word `at` belongs to.
int16_t DecodedIndexOf(const DecodedNetwork& network, int32_t start, int at) {
  int16_t index = 0;
  for (int i = 0; i < network.count; ++i) {
    if (network.positions[i] / 2 - start > at) break;
    index = int16_t(i);
  }
  return index;
}

int DecodedWordsAt(const DecodedNetwork& network, int32_t start, int at) {
  for (int i = 0; i < network.count; ++i)
    if (network.positions[i] / 2 - start == at) return network.records[i].wordCount;
  return 0;
}

bool IsFunctionWord(uint16_t w) { return (w >> 12) == 0xF; }

}  // namespace

int FunctionBytes(const CodeLayout& l, int at) {
  const uint16_t head = WordAt(l, at);
  const uint8_t code = uint8_t(head);
  const BoxRule& rule = RuleOf(code);
  if (rule.family == BoxFamily::Abort) return 0;
  if (rule.length != 0) return rule.length;
  if (rule.family == BoxFamily::RegisterTimer || rule.family == BoxFamily::Gray) return head & 0x0200 ? 8 : 6;
  if (code == kToCode) return 2 + 2 * RunEnd(l, at, 1, 2, kToUnit);
  if (code == kFromCode) return 2 + 2 * RunEnd(l, at, 2, 3, kFromUnit);
  if (code == kExtensionCode) {
    const uint16_t word0 = WordAt(l, at + 1);
    const uint8_t sub = uint8_t(word0);
    if (sub <= kLastFloatSub) return kFloatBytes[sub];
    if (sub == kTextDefinitionSub) return 4 + 2 * (word0 >> 8);
    return word0 & 0x0100 ? 12 : 8;
  }
  return 0;
}

LayoutResult LayOut(const CodeImage& image, int32_t start, int32_t count, const DecodedNetwork& network,
                    CodeLayout& l) {
  l.count = 0;
  l.instrCount = 0;
  l.endsEarly = false;
  if (count <= 0 || count > kMaxRunWords) return LayoutResult::Misaligned;
  for (int i = 0; i < count; ++i) l.words[i] = image.Word(start + i);
  l.count = count;
  const bool older = gEngineParams.osVersion < 0x400;
  int at = 0;
  while (at < count) {
    if (l.instrCount >= kMaxRunInstrs) return LayoutResult::Misaligned;
    const uint16_t w = l.words[at];
    const uint8_t first = uint8_t(w >> 8);
    RunInstr& in = l.instrs[l.instrCount];
    in = RunInstr{int16_t(at), 1, DecodedIndexOf(network, start, at), false, false};
    if ((first >> 4) == 2 || (first >> 4) == 3) return LayoutResult::Misaligned;  // a one-byte step
    if (first == 0xE0 || first == 0xE1) {
      in.words = 2;
      // A skip loop steps over the contact word by itself and would run a function there;
      // a master-control loop switches a coil there off, which the model does.
      if (IsFunctionWord(WordAt(l, at + 1))) return LayoutResult::Misaligned;
    } else if (first == 0xEF) {
      in.words = 4;
      for (int k = 1; k < 4; ++k)
        if (IsFunctionWord(WordAt(l, at + k))) return LayoutResult::Misaligned;
    } else if (IsFunctionWord(w)) {
      in.function = true;
      const int bytes = FunctionBytes(l, at);
      const int decoded = DecodedWordsAt(network, start, at);
      if (older && (bytes == 0 || bytes != 2 * decoded)) {
        // Below OS 0x400 the controller runs the older code, whose boxes the dispatch
        // table of the later code does not know: such a box is taken as any box.
        if (decoded <= 0) return LayoutResult::Misaligned;
        in.foreign = true;
        in.words = int16_t(decoded);
      } else if (bytes == 0) {
        ++l.instrCount;
        l.endsEarly = true;
        return LayoutResult::Laid;
      } else {
        in.words = int16_t(bytes / 2);
      }
    }
    if (at + in.words > count) return LayoutResult::Misaligned;
    at += in.words;
    ++l.instrCount;
  }
  return LayoutResult::Laid;
}

}  // namespace quillcore
