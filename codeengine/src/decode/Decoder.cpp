#include "decode/Decoder.h"

#include <algorithm>

#include "frame/Buffers.h"
#include "frame/EngineParams.h"
#include "tables/Tables.h"

namespace quillcore {

uint8_t gDecodedText[2 * kTextWordsMax];
int32_t gDecodedTextWords;

namespace {

constexpr uint16_t kTrFirst = 1024, kTrLast = 1063;
constexpr uint16_t kShortFirst = 4066, kShortLast = 4086;
constexpr uint16_t kFoFirst = 4092, kFoLast = 4094;
constexpr uint16_t kTimerBase = 912, kCounterBase = 1424, kCounter32Base = 1824;

bool In(int v, int lo, int hi) { return v >= lo && v <= hi; }

// Reads the words of one instruction in order, counting them.
class WordReader {
 public:
  WordReader(int32_t pos, DecodedInstr& d) : pos_(pos), d_(d) {}
  uint16_t Peek() const { return WorkWord(pos_); }
  uint16_t Next() {
    ++d_.wordCount;
    return WorkWord(pos_++);
  }
  int32_t Position() const { return pos_; }

 private:
  int32_t pos_;
  DecodedInstr& d_;
};

void SetBit(uint16_t& bits, int n, bool on) {
  if (on) bits = uint16_t(bits | (1u << n));
  else bits = uint16_t(bits & ~(1u << n));
}

bool Bit(uint16_t bits, int n) { return (bits >> n) & 1; }

// Moves flag bit `from` to bit `to` (the source bit is cleared).
void MoveBit(uint16_t& bits, int from, int to) {
  const bool v = Bit(bits, from);
  SetBit(bits, from, false);
  SetBit(bits, to, v);
}

// Shifts bits first..last up by one; bit first is cleared.
void ShiftBitsUp(uint16_t& bits, int first, int last) {
  for (int n = last; n >= first; --n) SetBit(bits, n + 1, Bit(bits, n));
  SetBit(bits, first, false);
}

void DecodeOneWord(uint16_t w, bool edge, DecodedInstr& d) {
  const uint8_t hb = uint8_t(w >> 8), lb = uint8_t(w & 0xFF);
  const uint16_t operand = w & 0x0FFF;
  const bool bit4 = (hb & 0x10) != 0;
  if (hb < 0x40 || In(hb, 0xC0, 0xDF)) {
    d.cls = icOut;
    if (bit4) {
      d.kind = hb < 0x40 ? ekOutSet : ekOutNot;
      d.operands[0] = operand;
    } else if (In(operand, kTrFirst, kTrLast)) {
      d.kind = ekTr;
      d.operands[0] = uint16_t(operand - kTrFirst);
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
    case 0xE2: case 0xE3: d.cls = icAndLd; return;
    case 0xE4: case 0xE5: case 0xE6: case 0xE7:
      d.cls = icOrLd;
      d.operands[0] = uint16_t((hb & 1) * 8 + (lb >> 5));
      d.operands[1] = lb & 0x1F;
      return;
    case 0xE8: case 0xE9: d.cls = icAnd; d.kind = ekFlowDown; return;
    case 0xEA: case 0xEB: d.cls = icAnd; d.kind = ekFlowUp; return;
    case 0xEC: case 0xED: d.cls = icAnd; d.kind = ekFlowNot; return;
    case 0xEE:
      d.cls = icLayout;
      d.kind = (lb & 0x80) ? ekLayoutEnd : ekLayout;
      d.operands[0] = lb & 0x7F;
      return;
    default: return;
  }
}

void DecodeLabel(uint16_t w, WordReader& in, DecodedInstr& d) {
  d.cls = icFunction;
  d.kind = 65;
  d.operands[0] = w & 0x7F;
  for (int i = 0; i < 3; ++i) {
    const uint16_t c = in.Next();
    d.operands[1 + 2 * i] = (c >> 7) & 0x7F;
    if (i < 2) d.operands[2 + 2 * i] = c & 0x7F;
  }
}

void DecodeSpecial(WordReader& in, DecodedInstr& d) {
  switch (d.kind) {
    case 0: case 1: case 2:
      d.operands[0] = in.Next();
      d.operands[1] = uint16_t((int(in.Next()) - kTimerBase) / 2);
      break;
    case 3:
      d.operands[0] = in.Next();
      d.operands[1] = uint16_t((int(in.Next()) - kCounterBase) / 2);
      break;
    case 4:
      d.highWords[0] = in.Next();
      d.operands[0] = in.Next();
      d.operands[1] = uint16_t((int(in.Next()) - kCounter32Base) / 4 + 200);
      break;
    case 5: case 6: case 8: case 9: case 11:
      d.operands[0] = in.Next();
      break;
    case 12:
      d.operands[0] = in.Next();
      in.Next();
      break;
    default: break;
  }
}

// Reads operand `index` as one word, or as a high word and a word when it is 32-bit.
void ReadOperand(WordReader& in, DecodedInstr& d, int index, bool twoWords) {
  if (twoWords && index < kHighWords) d.highWords[index] = in.Next();
  d.operands[index] = in.Next();
}

// Operand words of a function instruction in the plain layout, from operand `first`.
void ReadPlainOperands(WordReader& in, DecodedInstr& d, int first, int count, bool d32) {
  for (int i = first; i < count && i < kOperands; ++i) {
    const bool two = i < 3 && IsTwoWordOperand(false, d32, d.kind, i);
    ReadOperand(in, d, i, two);
  }
}

void ApplyIndexWord(uint16_t index, DecodedInstr& d) {
  if (d.kind == 81) {
    d.highWords[1] |= index & 0xC000;
    d.operands[1] |= uint16_t((index << 8) & 0xC000);
    return;
  }
  if (gEngineParams.osVersion >= 0x400) return;
  d.highWords[0] |= index & 0xC000;
  d.operands[0] |= uint16_t((index << 2) & 0xC000);
  d.highWords[1] |= uint16_t((index << 8) & 0xC000);
  d.operands[1] |= uint16_t((index << 10) & 0xC000);
}

// Operand words of a function instruction, with the departures from the plain layout.
void DecodeFunctionOperands(WordReader& in, DecodedInstr& d, int n, bool d32, bool indexWord) {
  const bool os400 = gEngineParams.osVersion >= 0x400;
  uint16_t& cf = d.constFlags;
  uint16_t& om = d.omitFlags;
  switch (d.kind) {
    case 22:
      d.operands[6] = in.Next();
      return;
    case 31: case 32:
      d.operands[0] = Bit(cf, 1);
      cf = uint16_t(Bit(cf, 0) << 1);
      ShiftBitsUp(om, 0, 2);
      ReadPlainOperands(in, d, 1, n, d32);
      return;
    case 33:
      MoveBit(cf, 0, 4);
      break;
    case 34: {
      const bool c0 = Bit(cf, 0), c1 = Bit(cf, 1);
      cf = uint16_t((c1 << 4) | (c0 << 1));
      break;
    }
    case 60: {
      const uint16_t mask = in.Next();
      for (int i = 0; i < kHighWords; ++i) {
        d.highWords[i] = in.Next();
        if (Bit(mask, i)) d.highWords[i] |= 0x0100;
      }
      d.operands[1] = in.Next();
      return;
    }
    case 66: case 67: {
      d.operands[6] = in.Next();
      for (int i = 0; i < 3; ++i) {
        const uint16_t c = in.Next();
        d.operands[2 * i] = (c >> 7) & 0x7F;
        d.operands[2 * i + 1] = c & 0x7F;
      }
      return;
    }
    case 72: case 85:
      ReadPlainOperands(in, d, 2, n, d32);
      return;
    case 73: {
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
      return;
    }
    case 81: {
      // In the 32-bit form operand 0's word stands before the index word.
      d.operands[0] = in.Next();
      const uint16_t index = indexWord ? in.Next() : 0;
      ReadOperand(in, d, 1, IsTwoWordOperand(false, d32, 81, 2));
      if (indexWord) ApplyIndexWord(index, d);  // its bits belong to operand 1
      d.operands[2] = in.Next();
      if (d.operands[2] == 0) SetBit(om, 2, true);
      for (int i = 3; i < n; ++i) d.operands[i] = in.Next();
      for (int i = 5; i >= 1; --i) d.operands[i] = d.operands[i - 1];
      d.operands[0] = (d.operands[3] & 0x8000) ? 1 : 0;
      d.operands[3] &= 0x7FFF;
      d.highWords[2] = d.highWords[1];
      d.highWords[1] = 0;
      ShiftBitsUp(cf, 0, 1);
      ShiftBitsUp(om, 0, 4);
      return;
    }
    case 86: {
      d.operands[0] = in.Next();
      const uint16_t w = in.Next();
      d.operands[1] = w >> 8;
      d.operands[2] = w & 0xFF;
      for (int i = 3; i < n && i < kOperands; ++i) d.operands[i] = in.Next();
      for (int i : {0, 8, 9})
        if (d.operands[i] == 0) SetBit(om, i, true);
      if (os400) {
        for (int i = kOperands - 1; i >= 1; --i) d.operands[i] = d.operands[i - 1];
        d.operands[0] = Bit(cf, 0);
        om = uint16_t(om << 1);
      }
      return;
    }
    case 93:
      if (os400) {
        const uint16_t w1 = in.Next();
        d.operands[0] = w1 >> 8;
        d.operands[1] = w1 & 0xFF;
        d.highWords[1] = in.Next();
        d.operands[2] = in.Next();
        return;
      }
      break;
    case 94: case 96: case 97: case 140: case 141: case 142: case 143: case 147: case 150:
    case 190: {
      uint16_t mode = uint16_t(2 * Bit(cf, 1) + Bit(cf, 0));
      if (d.kind == 150 && os400 && mode == 0) mode = 4;
      d.operands[0] = mode;
      cf &= uint16_t(~0x0003);
      ShiftBitsUp(om, 0, d.kind == 140 ? 2 : 1);
      ReadPlainOperands(in, d, 1, n, d32);
      return;
    }
    case 95: {
      const bool c0 = Bit(cf, 0), c1 = Bit(cf, 1);
      cf = uint16_t((cf & ~0x0007) | (c0 << 2) | (c1 << 0));
      const uint16_t mask = in.Next();
      if (mask & 1) SetBit(cf, 3, true);
      for (int i = 0; i < n && i < kOperands; ++i) d.operands[i] = in.Next();
      if (Bit(cf, 2)) d.operands[2] |= mask & 0xC000;
      if (Bit(cf, 3)) d.operands[3] |= uint16_t((mask << 8) & 0xC000);
      return;
    }
    case 98: {
      ShiftBitsUp(cf, 0, 1);
      const uint16_t mask = in.Next();
      if (mask & 1) SetBit(cf, 0, true);
      for (int i = 0; i < n && i < kOperands; ++i) d.operands[i] = in.Next();
      return;
    }
    case 139: {
      const uint16_t w = in.Next();
      d.operands[0] = w >> 8;
      d.operands[1] = w & 0x01;
      d.operands[2] = (w >> 1) & 0x01;
      MoveBit(cf, 1, 4);
      MoveBit(cf, 0, 3);
      ReadPlainOperands(in, d, 3, n, d32);
      return;
    }
    case 161: case 162:
      d.operands[0] = Bit(cf, 0);
      SetBit(cf, 0, false);
      MoveBit(cf, 1, 2);
      ReadPlainOperands(in, d, 1, n, d32);
      return;
    default: break;
  }
  if (indexWord) {
    const uint16_t index = in.Next();
    ReadPlainOperands(in, d, 0, n, d32);
    ApplyIndexWord(index, d);
  } else {
    ReadPlainOperands(in, d, 0, n, d32);
  }
  if (d.kind == 151) {
    d.operands[3] = d.operands[2] & 0xFF;
    d.operands[2] = d.operands[2] >> 8;
  }
  if (d.kind == 17 && !d32) in.Next();
  if (d.kind == 79 && os400) {
    if (in.Peek() == 0) in.Next();
  } else if ((d.kind == 79 || d.kind == 80) && !d32) {
    in.Next();
  }
}

void DecodeFunction(uint16_t w, WordReader& in, DecodedInstr& d) {
  d.cls = icFunction;
  if ((w & 0xFF) == kOmitPrefixCode) {
    d.omitFlags = in.Next() >> 8;
    w = in.Next();
  }
  uint8_t hb = uint8_t(w >> 8);
  const uint8_t code = uint8_t(w & 0xFF);
  int number = gTables.attr[code].number;
  bool d32 = false;
  if (code == kScratchCode) {
    const uint16_t x = in.Next();
    const uint8_t low = uint8_t(x & 0xFF);
    if (x <= 20) {
      number = 200 + x;
      ScratchEntryFloat(number);
    } else if (In(low, 21, 44)) {
      number = 170 + (low - 21) % 6;
      d.compareCode = low;
      d.flags |= dfCompare;
      d32 = (x & 0x0100) != 0;
      ScratchEntryCompare(d32);
    } else if (low == 45) {
      number = 199;
      ResetScratchEntry();
      gDecodedTextWords = x >> 8;
      for (int i = 0; i < gDecodedTextWords; ++i) {
        const uint16_t t = in.Next();
        gDecodedText[2 * i] = uint8_t(t >> 8);
        gDecodedText[2 * i + 1] = uint8_t(t & 0xFF);
      }
    } else {
      ResetScratchEntry();
    }
  }
  const AttrRow attr = gTables.attr[code];
  d.kind = uint8_t(number);

  if (gEngineParams.osVersion >= 0x400 && (attr.flagsA & aSpecial) == 0) {
    switch (number) {
      case 55: case 56: case 87: case 88: case 89: case 200: case 201:
        d32 = d32 || (hb & 0x02);
        hb &= uint8_t(~0x02);
        break;
      case 77: case 78: case 79: case 80:
        hb &= uint8_t(~0x02);
        break;
      case 93:
        if (hb & 0x01) d.flags |= 0x04;
        hb &= uint8_t(~0x03);
        break;
      case 160:
        if (hb & 0x01) d.flags |= 0x08;
        d32 = d32 || (hb & 0x02);
        hb &= uint8_t(~0x03);
        break;
      default: break;
    }
  }
  if ((hb & 0x04) == 0) d.flags |= dfPulse;
  if ((hb & 0x01) && !(attr.flagsB & bNoConst0)) d.constFlags |= 0x01;
  if ((hb & 0x02) && !(attr.flagsB & (bNoConst1 | bNoConst1Dec))) d.constFlags |= 0x02;
  const bool special = (attr.flagsA & aSpecial) != 0;
  if (special) d.flags |= dfSpecial;
  d32 = d32 || (attr.flagsA & aDouble);
  if (d32) d.flags |= dfDouble;
  if (!IsPulseAllowed(special, number)) d.flags &= uint8_t(~dfPulse);

  if (special) {
    DecodeSpecial(in, d);
    return;
  }
  if (number == 199) return;
  int n = GetOperandCount(false, number);
  if (number == 81 || number == 151 || (number == 86 && gEngineParams.osVersion >= 0x400)) --n;
  const bool indexWord = d32 && (attr.flagsB & bIndexWord);
  DecodeFunctionOperands(in, d, n, d32, indexWord);
  ReorderOperands(d, OrderDirection::ToDisplay);
}

}  // namespace

ContactKind ClassifyContact(bool notBit, bool edgePrefix, uint16_t n) {
  if (edgePrefix) return {uint8_t(notBit ? ekContactDown : ekContactUp), n};
  if (notBit) {
    if (In(n, kShortFirst, kShortLast)) return {ekOpen, uint16_t(n - kShortFirst)};
    return {ekContactNot, n};
  }
  if (In(n, kShortFirst, kShortLast)) return {ekShort, uint16_t(n - kShortFirst)};
  if (In(n, kFoFirst, kFoLast)) return {ekFo, uint16_t(n - kFoFirst)};
  if (In(n, kTrFirst, kTrLast)) return {ekTr, uint16_t(n - kTrFirst)};
  return {ekContact, n};
}

int DecodeInstr(int32_t pos) {
  DecodedInstr& d = gCurrent;
  d = DecodedInstr{};
  d.wordCount = 0;
  WordReader in(pos, d);
  uint16_t w = in.Next();
  if (w == 0xFFFF) {
    d.wordCount = 1;
    return -1;
  }
  bool edge = false;
  if ((w >> 8) == 0xE0 || (w >> 8) == 0xE1) {
    edge = true;
    w = in.Next();
    if (!gEngineParams.newCoding) in.Next();
  }
  const uint8_t hb = uint8_t(w >> 8);
  if (hb == 0xEF) DecodeLabel(w, in, d);
  else if (hb >= 0xF0) DecodeFunction(w, in, d);
  else DecodeOneWord(w, edge, d);
  return 0;
}

void ReorderOperands(DecodedInstr& d, OrderDirection direction) {
  if (d.cls != icFunction || (d.flags & dfSpecial)) return;
  const OrderRow* row = GetOrderRow(false, d.kind);
  if (row == nullptr) return;
  const int m = std::min(GetOperandCount(false, d.kind), 6);
  const DecodedInstr src = d;
  for (int j = 0; j < m; ++j) {
    const int c = (*row)[size_t(j)];
    if (c < 0 || c >= kHighWords) continue;
    const int to = direction == OrderDirection::ToDisplay ? j : c;
    const int from = direction == OrderDirection::ToDisplay ? c : j;
    d.operands[to] = src.operands[from];
    d.highWords[to] = src.highWords[from];
    SetBit(d.constFlags, to, Bit(src.constFlags, from));
    SetBit(d.omitFlags, to, Bit(src.omitFlags, from));
  }
}

}  // namespace quillcore
