// Writing one record by its class, the special boxes, labels, jumps and text
// definitions, and the walk over a network's record list.

#include <cstring>

#include "compile/Compiler.h"
#include "frame/EngineParams.h"
#include "frame/TranslationErrors.h"
#include "frame/WordBE.h"
#include "instr/Predicates.h"
#include "tables/Tables.h"

namespace quillcore {
namespace {

// Encodes decoded records as 16-bit code words. EmitInstruction picks a writer by the record's
// class and, within class icFunction, by its flags and kind; each writer fills the caller's array
// from index 0 and returns its word count. EmitInstructions runs this over a list, gathering each
// record in a local array before copying it high byte first into the emitted buffer. The writers
// do no bounds checks, so the array must have room for kMaxInstrWords.
constexpr uint16_t kEdgePrefix = 0xE000, kOldEdgeTail = 0xCFFB;
constexpr int kStopAfterWords = 201;

bool IsConst(const DecodedInstr& r, int n) { return (r.constFlags >> n) & 1; }

// One-word classes: contacts, coils and the power-flow elements.
int EmitElement(const DecodedInstr& r, uint16_t* out) {
  // The class byte becomes the high byte and the operand is ORed in unmasked, so an operand that
  // reaches the kNotBit position would turn a plain contact into its negated form.
  const uint16_t cls = uint16_t(r.cls) << 8;
  const uint16_t notBit = kNotBit;
  const uint16_t n = r.operands[0];
  int count = 0;
  switch (r.kind) {
    case ekContact:
    case ekOut:
      out[count++] = uint16_t(cls | n);
      break;
    case ekContactNot:
    case ekOutNot:
      out[count++] = uint16_t(cls | notBit | n);
      break;
    // The edge is marked by a prefix word, and kNotBit tells down from up. The old coding needs a
    // tail word as well, so the same record takes two or three words depending on
    // gEngineParams.newCoding.
    case ekContactUp:
    case ekContactDown:
      out[count++] = kEdgePrefix;
      out[count++] = uint16_t(cls | (r.kind == ekContactDown ? notBit : 0) | n);
      if (!gEngineParams.newCoding) out[count++] = kOldEdgeTail;
      break;
    case ekShort:
      out[count++] = uint16_t(cls | (kShortOperand + n));
      break;
    case ekOpen:
      out[count++] = uint16_t(cls | notBit | (kShortOperand + n));
      break;
    case ekTr:
      out[count++] = uint16_t(cls | (kTrOperand + n));
      break;
    case ekFo:
      out[count++] = uint16_t(cls | (kFoOperand + n));
      break;
    case ekFlowUp:
      out[count++] = 0xEA00;
      break;
    case ekFlowDown:
      out[count++] = 0xE800;
      break;
    case ekFlowNot:
      out[count++] = 0xEC00;
      break;
    // Set and reset carry no class byte; kNotBit alone tells them apart.
    case ekOutSet:
      out[count++] = uint16_t(kNotBit | n);
      break;
    case ekOutReset:
      out[count++] = n;
      break;
    default:
      out[count++] = 0xFFFF;
      break;  // unknown kind: one word left empty
  }
  return count;
}

}  // namespace

// Order matters: the pulse form clears bit 2 after the defaults have set it, and constants are
// ORed in last, so they can set bits 0 and 1 but not clear a default. Defaults of 0x4 with pulse
// and a constant operand 0, both let through, give 0x1.
uint8_t HeadBits(const AttrRow& a, bool pulse, bool const0, bool const1) {
  uint8_t h = 0;
  if (a.flagsA & aDefBit3) h |= 0x8;
  if (a.flagsA & aDefBit2) h |= 0x4;
  if (a.flagsA & aDefBit1) h |= 0x2;
  if (a.flagsA & aDefBit0) h |= 0x1;
  if (pulse && !(a.flagsA & aNoPulse)) h &= uint8_t(~0x4);
  if (!(a.flagsB & bNoConst1) && const1) h |= 0x2;
  if (!(a.flagsB & bNoConst0) && const0) h |= 0x1;
  return h;
}

int EmitSpecialBox(const DecodedInstr& r, uint16_t* out) {
  const bool d32 = (r.flags & dfDouble) != 0;
  const uint8_t code = uint8_t(GetCodeByte(true, r.kind, d32));
  const uint8_t h = HeadBits(gTables.attr[code], (r.flags & dfPulse) != 0, IsConst(r, 0), IsConst(r, 1));
  int count = 0;
  out[count++] = uint16_t(((0xF0 | h) << 8) | code);
  // The preset is written as an address: value n lies 2n bytes above its base, or 4n for the
  // 32-bit counter, whose own operand also takes two words, high word first. Kinds without a case
  // consist of the head word alone.
  switch (r.kind) {
    case skTimer001:
    case skTimer01:
    case skTimer1:
      out[count++] = r.operands[0];
      out[count++] = uint16_t(kTimerValueBase + 2 * r.operands[1]);
      break;
    case skCounter16:
      out[count++] = r.operands[0];
      out[count++] = uint16_t(kCounterValueBase + 2 * r.operands[1]);
      break;
    case skCounter32:
      out[count++] = r.highWords[0];
      out[count++] = r.operands[0];
      out[count++] = uint16_t(kCounter32ValueBase + 4 * r.operands[1]);
      break;
    case skSet:
    case skRst:
    case skStp:
    case skStpOther:
    case skTo:
      out[count++] = r.operands[0];
      break;
    case skFrom:
      out[count++] = r.operands[0];
      out[count++] = uint16_t(r.operands[0] | 0x6000);
      break;
    default:
      break;
  }
  return count;
}

// Six 7-bit values fill four words: the first shares the head word, the next four go in pairs, and
// the last is shifted up with zeros below it. The pair 66, 67 becomes 66 * 128 + 67 = 0x2143.
int EmitLabel(const DecodedInstr& r, uint16_t* out) {
  auto c = [&](int i) { return uint16_t(r.operands[i] & 0x7F); };
  out[0] = uint16_t(0xEF00 | c(0));
  out[1] = uint16_t(c(1) * 128 + c(2));
  out[2] = uint16_t(c(3) * 128 + c(4));
  out[3] = uint16_t(c(5) * 128);
  return 4;
}

// The two heads differ in bit 2 of the high byte, which the pulse form clears. Operand 6 gets its
// own word directly after the head, where the V4.0 conversion later adjusts it; the six 7-bit
// values follow in pairs.
int EmitJumpCall(const DecodedInstr& r, uint16_t* out) {
  auto c = [&](int i) { return uint16_t(r.operands[i] & 0x7F); };
  const uint16_t head = (r.flags & dfPulse) ? 0xF300 : 0xF700;
  out[0] = uint16_t(head + GetCodeByte(false, r.kind, false));
  out[1] = r.operands[6];
  for (int i = 0; i < 3; ++i) out[2 + i] = uint16_t(c(2 * i) * 128 + c(2 * i + 1));
  return 5;
}

// The length is clamped to 0-255 because it must fit the high byte of the second word; this also
// bounds the output at 257 words. Null bytes count as an empty text and still give the two head
// words. Otherwise the caller must supply two bytes per word.
int EmitTextDef(const TextWords& text, uint16_t* out) {
  const int n = text.bytes ? (text.words < 0 ? 0 : text.words > 255 ? 255 : text.words) : 0;
  out[0] = 0xF000 | kExtensionCode;
  out[1] = uint16_t((n << 8) | kTextDefCode);
  for (int i = 0; i < n; ++i) out[2 + i] = uint16_t((text.bytes[2 * i] << 8) | text.bytes[2 * i + 1]);
  return n + 2;
}

int EmitInstruction(const DecodedInstr& r, const TextWords& text, uint16_t* out) {
  switch (r.cls) {
    case icOrg:
    case icLd:
    case icAnd:
    case icOr:
    case icOut:
      return EmitElement(r, out);
    case icAndLd:
      out[0] = 0xE200;
      return 1;
    case icOrLd:
    // Operand 0 is split across the bytes: its bits from 3 up join the class byte and its low
    // three bits become bits 7-5, above operand 1. With operands 10 and 3, the class byte gains 1
    // and the low byte is 0x43.
    case 0xE5: {
      const uint16_t n = r.operands[0];
      out[0] = uint16_t(((r.cls | (n >> 3)) << 8) | ((n << 5 | r.operands[1]) & 0xFF));
      return 1;
    }
    case icLayout:
      out[0] = r.kind == ekLayoutEnd ? uint16_t(0xEE80 | r.operands[0])
                                     : uint16_t(0xEE00 | (r.operands[0] & 0xFF));
      return 1;
    case icFunction:
      // Special boxes number their kinds separately, so this flag must be tested before the kind
      // is compared with any fn value.
      if (r.flags & dfSpecial) return EmitSpecialBox(r, out);
      if (r.kind == fnLbl) return EmitLabel(r, out);
      if (r.kind == fnTextDef) return EmitTextDef(text, out);
      return EmitFunctionBox(r, out);
    default:
      return 0;
  }
}

int OverlongNetworkError() { return OsFrom400() ? teCodeLength400 : teCodeLength; }

int EmitInstructions(const DecodedInstr* records, int count, int32_t start, int32_t* end,
                     EmittedCode& emitted, const TextWords& text) {
  uint16_t words[kMaxInstrWords];
  int32_t total = 0;
  int result = 0;
  for (int i = 0; i < count; ++i) {
    const int n = EmitInstruction(records[i], text, words);
    // The fit is measured from the buffer's beginning, start included, while the stop below counts
    // just the words of this call. Breaking here leaves total at the last whole record, so *end
    // stays valid on failure.
    if (start < 0 || start + total + n > kEmittedWords) {
      result = OverlongNetworkError();
      break;
    }
    uint8_t* const out = emitted.bytes;
    for (int w = 0; w < n; ++w) {
      const size_t at = size_t(start + total + w);
      if (at >= kEmittedWords) break;  // bounded above; keeps the compiler's range analysis honest too
      WriteWordBE(out + 2 * at, words[w]);
    }
    total += n;
    // Exactly 201 words do not stop the walk; a one-word record may still follow and bring the
    // total to 202.
    if (total > kStopAfterWords) break;
  }
  *end = start + total;
  return result;
}

}  // namespace quillcore
