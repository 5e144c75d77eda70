#include "decode/Decoder.h"

#include <algorithm>

#include "frame/EngineParams.h"
#include "instr/Bits.h"
#include "instr/Predicates.h"
#include "tables/OperandOrder.h"
#include "tables/Patching.h"
#include "tables/Tables.h"

namespace quillcore {

namespace {

// Reads the words of one instruction in order, counting them.
class WordReader {
 public:
  WordReader(const CodeImage& image, int32_t pos, DecodedInstr& d) : image_(image), pos_(pos), d_(d) {}
  uint16_t Peek() const { return image_.Word(pos_); }
  uint16_t Next() {
    ++d_.wordCount;
    return image_.Word(pos_++);
  }

 private:
  const CodeImage& image_;
  int32_t pos_;
  DecodedInstr& d_;
};

// Contact kind of a one-word contact operand (class 0x40-0xA0), with its stored operand.
struct ContactKind {
  uint8_t kind;
  uint16_t operand;
};

ContactKind ClassifyContact(bool notBit, bool edgePrefix, uint16_t n) {
  if (edgePrefix) return {uint8_t(notBit ? ekContactDown : ekContactUp), n};
  const bool run = InRange(n, kShortOperand, kShortOperandLast);
  if (notBit) {
    if (run) return {ekOpen, uint16_t(n - kShortOperand)};
    return {ekContactNot, n};
  }
  if (run) return {ekShort, uint16_t(n - kShortOperand)};
  if (InRange(n, kFoOperand, kFoOperandLast)) return {ekFo, uint16_t(n - kFoOperand)};
  if (InRange(n, kTrOperand, kTrOperandLast)) return {ekTr, uint16_t(n - kTrOperand)};
  return {ekContact, n};
}

void DecodeOneWord(uint16_t w, bool edge, DecodedInstr& d) {
  const uint8_t hb = uint8_t(w >> 8), lb = uint8_t(w & 0xFF);
  const uint16_t operand = w & 0x0FFF;
  const bool bit4 = (w & kNotBit) != 0;
  // High bytes 0x20-0x3F are one-byte words to the controller, which no instruction
  // uses; the coils of the set and reset forms are 0x00-0x1F.
  if (InRange(hb, 0x20, 0x3F)) {
    d.cls = icUnreadable;
    return;
  }
  if (hb < 0x40 || InRange(hb, 0xC0, 0xDF)) {
    d.cls = icOut;
    if (bit4) {
      d.kind = hb < 0x40 ? ekOutSet : ekOutNot;
      d.operands[0] = operand;
    } else if (InRange(operand, kTrOperand, kTrOperandLast)) {
      d.kind = ekTr;
      d.operands[0] = uint16_t(operand - kTrOperand);
    } else {
      d.kind = hb < 0x40 ? ekOutReset : ekOut;
      d.operands[0] = operand;
    }
    return;
  }
  if (hb < 0xC0) {
    d.cls = uint8_t(hb & 0xE0);
    const ContactKind c = ClassifyContact(bit4, edge, operand);
    d.kind = c.kind;
    d.operands[0] = c.operand;
    return;
  }
  switch (hb) {
    case 0xE2:
    case 0xE3:
      d.cls = icAndLd;
      return;
    case 0xE4:
    case 0xE5:
    case 0xE6:
    case 0xE7:
      d.cls = icOrLd;
      d.operands[0] = uint16_t((hb & 1) * 8 + (lb >> 5));
      d.operands[1] = lb & 0x1F;
      return;
    case 0xE8:
    case 0xE9:
      d.cls = icAnd;
      d.kind = ekFlowDown;
      return;
    case 0xEA:
    case 0xEB:
      d.cls = icAnd;
      d.kind = ekFlowUp;
      return;
    case 0xEC:
    case 0xED:
      d.cls = icAnd;
      d.kind = ekFlowNot;
      return;
    case 0xEE:
      d.cls = icLayout;
      d.kind = (lb & 0x80) ? ekLayoutEnd : ekLayout;
      d.operands[0] = lb & 0x7F;
      return;
    default:
      return;
  }
}

void DecodeLabel(uint16_t w, WordReader& in, DecodedInstr& d) {
  d.cls = icFunction;
  d.kind = fnLbl;
  d.operands[0] = w & 0x7F;
  for (int i = 0; i < 3; ++i) {
    const uint16_t c = in.Next();
    d.operands[1 + 2 * i] = (c >> 7) & 0x7F;
    if (i < 2) d.operands[2 + 2 * i] = c & 0x7F;
  }
}

void DecodeSpecial(WordReader& in, DecodedInstr& d) {
  switch (d.kind) {
    case skTimer001:
    case skTimer01:
    case skTimer1:
      d.operands[0] = in.Next();
      d.operands[1] = uint16_t((int(in.Next()) - kTimerValueBase) / 2);
      break;
    case skCounter16:
      d.operands[0] = in.Next();
      d.operands[1] = uint16_t((int(in.Next()) - kCounterValueBase) / 2);
      break;
    case skCounter32:
      d.highWords[0] = in.Next();
      d.operands[0] = in.Next();
      d.operands[1] = uint16_t((int(in.Next()) - kCounter32First) / 4 + kFirstCounter32);
      break;
    case skSet:
    case skRst:
    case skStp:
    case skStpOther:
    case skTo:
      d.operands[0] = in.Next();
      break;
    case skFrom:
      d.operands[0] = in.Next();
      in.Next();
      break;
    default:
      break;
  }
}

// Reads operand `index` as one word, or as a high word and a word when it is 32-bit.
void ReadOperand(WordReader& in, DecodedInstr& d, int index, bool twoWords) {
  if (twoWords && index < kHighWords) d.highWords[index] = in.Next();
  d.operands[index] = in.Next();
}

// Operand words in the plain layout, operands first..count-1.
void ReadPlainOperands(WordReader& in, DecodedInstr& d, int first, int count, bool d32) {
  for (int i = first; i < count && i < kOperands; ++i)
    ReadOperand(in, d, i, IsTwoWordOperand(false, d32, d.kind, i));
}

// Below OS 0x400 the index word of a 32-bit form carries bits 15-14 of its 32-bit
// constants (operands 0 and 1): bits 15-14 and 13-12 for operand 0's high word and
// word, bits 7-6 and 5-4 for operand 1's. From OS 0x400 it is read and counted only.
// Bits for an operand that is no constant, or for a high word it does not have, are
// not the compiler's: the controller of that code reads them all the same (an index
// register for the register), while a compile writes the index word without them, so
// such a network is not offered for editing (it still decodes: a conversion of the code
// converts the instruction). The compiler moves bits 15-14 of such constants into the
// index word and leaves them clear in the words; words that hold them are not drawn,
// since the controller of the later code reads the constant from the words alone.
void ApplyIndexWord(uint16_t index, DecodedInstr& d, bool d32) {
  if (OsFrom400()) return;
  for (int k = 0; k < 2; ++k) {
    const int shift = k == 0 ? 0 : 8;
    if (!Bit(d.constFlags, k)) continue;
    const bool twoWords = IsTwoWordOperand(false, d32, d.kind, k);
    if ((d.operands[k] & 0xC000) || (twoWords && (d.highWords[k] & 0xC000))) d.cls = icUnreadable;
    if (twoWords) d.highWords[k] |= uint16_t((index << shift) & 0xC000);
    d.operands[k] |= uint16_t((index << (shift + 2)) & 0xC000);
  }
}

// Plain operand words, after the index word of a 32-bit form that has one.
void ReadIndexedOperands(WordReader& in, DecodedInstr& d, int count, bool d32, bool indexWord) {
  const uint16_t index = indexWord ? in.Next() : 0;
  ReadPlainOperands(in, d, 0, count, d32);
  if (indexWord) ApplyIndexWord(index, d, d32);
}

// The operand words of a function instruction by its layout. c0 and c1 are head
// bits 0 and 1 as far as the attribute row lets them be constant flags.
void DecodeOperands(const LayoutRow& row, bool c0, bool c1, WordReader& in, DecodedInstr& d, bool d32,
                    bool indexWord) {
  const bool os400 = OsFrom400();
  const int n = GetOperandCount(false, d.kind);
  uint16_t& cf = d.constFlags;
  uint16_t& om = d.omitFlags;
  if (row.const0 != kNone8) SetBit(cf, row.const0, c0);
  if (row.const1 != kNone8) SetBit(cf, row.const1, c1);
  switch (row.layout) {
    case OperandLayout::Plain:
      ReadIndexedOperands(in, d, n, d32, indexWord);
      break;
    case OperandLayout::BreakNumber:
      d.operands[6] = in.Next();
      break;
    case OperandLayout::FlagOperand:
      d.operands[0] = c1;
      ShiftBitsUp(om, 0, 2);
      ReadPlainOperands(in, d, 1, n, d32);
      break;
    case OperandLayout::AsciiText: {
      // Two characters a word, in bits 14-7 and 6-0; the first character's bit 0 comes
      // from the mask word. Bits 15 and 7 belong to no character here, while the
      // controller reads them into both: such a word is not drawn.
      const uint16_t mask = in.Next();
      for (int i = 0; i < kHighWords; ++i) {
        const uint16_t w = in.Next();
        if (w & kAsciiForeignBits) d.cls = icUnreadable;
        d.highWords[i] = uint16_t(((w & 0x7F00) << 1) | (w & 0x007F));
        if (Bit(mask, i)) d.highWords[i] |= 0x0100;
      }
      d.operands[1] = in.Next();
      break;
    }
    case OperandLayout::JumpCall:
      d.operands[6] = in.Next();
      for (int i = 0; i < 3; ++i) {
        const uint16_t c = in.Next();
        d.operands[2 * i] = (c >> 7) & 0x7F;
        d.operands[2 * i + 1] = c & 0x7F;
      }
      break;
    case OperandLayout::PackedModes:
      ReadPlainOperands(in, d, 2, n, d32);
      break;
    case OperandLayout::Tstc: {
      const uint16_t w2 = in.Next();
      d.operands[0] = (w2 >> 8) & 0x0F;
      d.operands[1] = (w2 >> 12) & 0x0F;
      d.operands[2] = w2 & 0xFF;
      for (int i = 3; i <= 6; ++i) d.operands[i] = in.Next();
      const uint16_t w8 = in.Next();
      d.operands[7] = w8 >> 8;
      d.operands[8] = w8 & 0xFF;
      for (int i = 9; i < n && i < kOperands; ++i) d.operands[i] = in.Next();
      for (int i = 8; i < kOperands; ++i)
        if (d.operands[i] == 0) SetBit(om, i, true);
      break;
    }
    case OperandLayout::Plso: {
      // In the 32-bit form operand 0's word stands before the index word, whose bits
      // belong to operand 1 on every OS.
      d.operands[0] = in.Next();
      const uint16_t index = indexWord ? in.Next() : 0;
      ReadOperand(in, d, 1, IsTwoWordOperand(false, d32, fnPlso, 2));
      d.highWords[1] |= index & 0xC000;
      d.operands[1] |= uint16_t((index << 8) & 0xC000);
      d.operands[2] = in.Next();
      if (d.operands[2] == 0) SetBit(om, 2, true);
      for (int i = 3; i < n - 1; ++i) d.operands[i] = in.Next();
      for (int i = 5; i >= 1; --i) d.operands[i] = d.operands[i - 1];
      d.operands[0] = (d.operands[3] & 0x8000) ? 1 : 0;
      d.operands[3] &= 0x7FFF;
      d.highWords[2] = d.highWords[1];
      d.highWords[1] = 0;
      ShiftBitsUp(om, 0, 4);
      // With operand 0 at 0, operands 3 and 4 are omitted only while both are 0: the
      // compiler writes no omission for them otherwise.
      if (d.operands[0] == 0 && (d.operands[3] != 0 || d.operands[4] != 0)) om &= uint16_t(~0x0018);
      break;
    }
    case OperandLayout::Tpctl: {
      const int words = os400 ? n - 1 : n;
      d.operands[0] = in.Next();
      const uint16_t w = in.Next();
      d.operands[1] = w >> 8;
      d.operands[2] = w & 0xFF;
      for (int i = 3; i < words && i < kOperands; ++i) d.operands[i] = in.Next();
      // Operands 0, 8 and 9 are omitted by a 0 word, whatever a prefix says; from OS
      // 0x400 the instruction takes no prefix at all.
      if (os400) om = 0;
      for (int i : {0, 8, 9}) SetBit(om, i, d.operands[i] == 0);
      if (os400) {
        // The mode in head bit 0 comes in front.
        for (int i = kOperands - 1; i >= 1; --i) d.operands[i] = d.operands[i - 1];
        d.operands[0] = Bit(cf, 0);
        om = uint16_t(om << 1);
      }
      break;
    }
    case OperandLayout::PackedPair: {
      // The high word belongs to operand 2, the 32-bit value that follows the packed pair.
      const uint16_t w1 = in.Next();
      d.operands[0] = w1 >> 8;
      d.operands[1] = w1 & 0xFF;
      d.highWords[2] = in.Next();
      d.operands[2] = in.Next();
      break;
    }
    case OperandLayout::Mode: {
      uint16_t mode = uint16_t(2 * c1 + c0);
      if (d.kind == fnMbus && os400 && mode == 0) mode = 4;
      d.operands[0] = mode;
      ShiftBitsUp(om, 0, d.kind == fnHspso ? 2 : 1);
      ReadPlainOperands(in, d, 1, n, d32);
      break;
    }
    case OperandLayout::Ramp: {
      const uint16_t mask = in.Next();
      if (mask & 1) SetBit(cf, 3, true);
      for (int i = 0; i < n && i < kOperands; ++i) d.operands[i] = in.Next();
      if (Bit(cf, 2)) d.operands[2] |= mask & 0xC000;
      if (Bit(cf, 3)) d.operands[3] |= uint16_t((mask << 8) & 0xC000);
      break;
    }
    case OperandLayout::Ramp2: {
      const uint16_t mask = in.Next();
      if (mask & 1) SetBit(cf, 0, true);
      for (int i = 0; i < n && i < kOperands; ++i) d.operands[i] = in.Next();
      break;
    }
    case OperandLayout::Hspwm: {
      const uint16_t w = in.Next();
      d.operands[0] = w >> 8;
      d.operands[1] = w & 0x01;
      d.operands[2] = (w >> 1) & 0x01;
      ReadPlainOperands(in, d, 3, n, d32);
      break;
    }
    case OperandLayout::SplitLast:
      ReadIndexedOperands(in, d, n - 1, d32, indexWord);
      d.operands[3] = d.operands[2] & 0xFF;
      d.operands[2] = d.operands[2] >> 8;
      break;
    case OperandLayout::FlagOperand0:
      d.operands[0] = c0;
      ReadPlainOperands(in, d, 1, n, d32);
      break;
  }
  switch (row.closing) {
    case ClosingWord::None:
      break;
    case ClosingWord::Zero:
      if (!d32) in.Next();
      break;
    case ClosingWord::OptionalZero:
      if (in.Peek() == 0) in.Next();
      break;
  }
}

// Reads the extension word after code byte 0x7F: the instruction number, and the
// attribute row the instruction uses. The controller picks a floating-point instruction
// by the word's low byte alone and ignores the high byte, while the tables name one by the
// whole word (0-20) and I->F for any other word that is no compare or text definition.
// Both read a word of low byte 0 as I->F, whatever its high byte: it is drawn as the
// I->F it runs as (a compile writes it back with a high byte 0). A word of low byte 1-20
// or 46-255 with bits in its high byte runs as another instruction or as none.
AttrRow DecodeExtension(WordReader& in, DecodedInstr& d, int& number, bool& d32, DecodedText* text) {
  const uint16_t x = in.Next();
  const uint8_t low = uint8_t(x & 0xFF);
  if (x <= fnFloatLast - fnFloatFirst || low == 0) {
    number = fnFloatFirst + low;
    return ScratchEntryFloat(number);
  }
  if (InRange(low, kCompareCodeFirst, kCompareCodeLast)) {
    number = fnCompareFirst + (low - kCompareCodeFirst) % 6;
    d.compareCode = low;
    d.flags |= dfCompare;
    d32 = (x & 0x0100) != 0;
    return ScratchEntryCompare(d32);
  }
  if (low == kTextDefCode) {
    number = fnTextDef;
    const int words = x >> 8;
    if (text != nullptr) text->words = words;
    for (int i = 0; i < words; ++i) {
      const uint16_t t = in.Next();
      if (text != nullptr) WriteWordBE(text->bytes + 2 * i, t);
    }
  } else {
    d.cls = icUnreadable;  // an extension word of no instruction
  }
  return ResetScratchEntry();
}

void DecodeFunction(uint16_t w, WordReader& in, DecodedInstr& d, DecodedText* text) {
  d.cls = icFunction;
  if ((w & 0xFF) == kOmitPrefixCode) {
    d.omitFlags = in.Next() >> 8;
    w = in.Next();
  }
  uint8_t hb = uint8_t(w >> 8);
  const uint8_t code = uint8_t(w & 0xFF);
  int number = gTables.attr[code].number;
  bool d32 = false;
  const AttrRow attr =
      code == kExtensionCode ? DecodeExtension(in, d, number, d32, text) : gTables.attr[code];
  d.kind = uint8_t(number);
  const bool special = (attr.flagsA & aSpecial) != 0;
  const LayoutRow& row = GetLayoutRow(special ? -1 : number);

  switch (row.head) {
    case HeadRule::None:
      break;
    case HeadRule::DoubleMark:
      d32 = d32 || (hb & 0x02);
      hb &= uint8_t(~0x02);
      break;
    case HeadRule::Bit1Fixed:
      hb &= uint8_t(~0x02);
      break;
    case HeadRule::FlagBit0:
      SetBit(d.constFlags, 2, hb & 0x01);
      hb &= uint8_t(~0x03);
      break;
    case HeadRule::FlagBit0D:
      SetBit(d.constFlags, 3, hb & 0x01);
      d32 = d32 || (hb & 0x02);
      hb &= uint8_t(~0x03);
      break;
  }
  // Bit 2 clear is the pulse form, unless the code does not encode the pulse form:
  // then its default bit decides, as the compiler writes nothing else there.
  const bool bit2 = (attr.flagsA & aNoPulse) ? (attr.flagsA & aDefBit2) != 0 : (hb & 0x04) != 0;
  if (!bit2) d.flags |= dfPulse;
  const bool c0 = (hb & 0x01) && !(attr.flagsB & bNoConst0);
  const bool c1 = (hb & 0x02) && !(attr.flagsB & (bNoConst1 | bNoConst1Dec));
  if (special) d.flags |= dfSpecial;
  d32 = d32 || (attr.flagsA & aDouble);
  if (d32) d.flags |= dfDouble;
  if (!IsPulseAllowed(special, number)) d.flags &= uint8_t(~dfPulse);

  if (number == fnTextDef) return;  // a fixed head word: no constants
  if (special) {
    d.constFlags = uint16_t(c0 | (c1 << 1));
    DecodeSpecial(in, d);
    return;
  }
  DecodeOperands(row, c0, c1, in, d, d32, d32 && (attr.flagsB & bIndexWord));
  ReorderOperands(d, OrderDirection::ToDisplay);
}

// A function code the compiler writes for no instruction at this OS version: a code
// of the other generation (CMP is 0xA0 below OS 0x400 and 0x6A from it) or one no
// instruction has. The controller runs such a code as another instruction or not at
// all, so it is not drawn as the instruction the tables would name. BSHF's codes of the
// newer coding are the one exception: the controller runs them as BSHF whatever coding
// the program is in (while it runs the older ones not at all).
bool IsForeignCode(const DecodedInstr& d, uint8_t code) {
  if (code == kExtensionCode || d.kind == fnTextDef) return false;
  const bool special = (d.flags & dfSpecial) != 0;
  if (!special && d.kind == fnBshf && (code == kBshfNewCode || code == kBshfNewCode32)) return false;
  return GetCodeByte(special, d.kind, false) != code && GetCodeByte(special, d.kind, true) != code;
}

}  // namespace

std::optional<DecodedInstr> DecodeInstr(const CodeImage& image, int32_t pos, DecodedText* text) {
  DecodedInstr d{};
  WordReader in(image, pos, d);
  uint16_t w = in.Next();
  if (w == kEndOfCode) return std::nullopt;
  bool edge = false;
  if ((w >> 8) == 0xE0 || (w >> 8) == 0xE1) {
    edge = true;
    w = in.Next();
    if (!gEngineParams.newCoding) in.Next();
  }
  const uint8_t hb = uint8_t(w >> 8);
  if (hb == kLabelHigh)
    DecodeLabel(w, in, d);
  else if (hb >= 0xF0) {
    DecodeFunction(w, in, d, text);
    const uint16_t head = (w & 0xFF) == kOmitPrefixCode ? image.Word(pos + 2) : w;
    if (IsForeignCode(d, uint8_t(head & 0xFF))) d.cls = icUnreadable;
  } else
    DecodeOneWord(w, edge, d);
  return d;
}

}  // namespace quillcore
