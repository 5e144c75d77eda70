// Writing a function box: operand rearrangement by the function's layout, the
// omission prefix, the head word, the index word and the operand words.

#include "compile/Compiler.h"
#include "frame/EngineParams.h"
#include "instr/Bits.h"
#include "instr/Predicates.h"
#include "tables/OperandOrder.h"
#include "tables/Tables.h"

namespace quillcore {
namespace {

constexpr uint16_t kOmitPrefix = 0xFC00 | kOmitPrefixCode;

// The operands of the box in code order while they are rearranged.
struct Operands {
  uint16_t op[kOperands] = {};
  uint16_t hi[kOperands] = {};  // extra (high) words
  bool extra[kOperands] = {};   // the operand carries an extra word
  uint16_t cf = 0;              // constant flags
  uint16_t om = 0;              // omission flags
  int count = 0;                // operands written

  // Operand 0 leaves; the others move down one place with their flags.
  void DropFirst(bool shiftFlags = true) {
    for (int i = 0; i + 1 < kOperands; ++i) {
      op[i] = op[i + 1];
      hi[i] = hi[i + 1];
      extra[i] = extra[i + 1];
    }
    op[kOperands - 1] = hi[kOperands - 1] = 0;
    extra[kOperands - 1] = false;
    if (shiftFlags) {
      cf = uint16_t(cf >> 1);
      om = uint16_t(om >> 1);
    }
    --count;
  }
};

// Head bits 0 and 1 that the rearrangement takes for operand values.
struct HeadValues {
  uint8_t mode = 0;  // ORed into the head flags
  bool c0 = false;   // head bit 0 as a constant flag
  bool c1 = false;   // head bit 1 as a constant flag
};

// Step 3: the rearrangement by the function's layout.
HeadValues Rearrange(const LayoutRow& row, int j, bool os400, Operands& o) {
  HeadValues h;
  if (row.const0 != kNone8) h.c0 = Bit(o.cf, row.const0);
  if (row.const1 != kNone8) h.c1 = Bit(o.cf, row.const1);
  switch (row.layout) {
    case OperandLayout::FlagOperand:
      h.mode = o.op[0] != 0 ? 2 : 0;
      o.DropFirst();
      break;
    case OperandLayout::Plso: {
      const bool dropped = o.op[0] != 0;
      o.DropFirst();
      o.op[5] = 0;
      if (dropped)
        o.op[2] |= 0x8000;
      else if ((o.op[2] & 0x7FFF) != 0 || o.op[3] != 0)
        o.om &= uint16_t(~0x000C);
      break;
    }
    case OperandLayout::Tpctl:
      if (os400) {
        // Head bit 0 is the mode; the decoder shows it as operand 0's constant flag too.
        h.mode = o.op[0] == 1 ? 1 : 0;
        h.c0 = false;
        o.DropFirst();
      }
      break;
    case OperandLayout::Mode: {
      int m = Bit(o.om, 0) ? 0 : o.op[0];
      if (j == fnMbus && os400 && m == 4) m = 0;
      const int moved = j == fnHspso ? 3 : 2;  // omission flags that move down with their operands
      const uint16_t om = o.om;
      o.DropFirst(false);
      o.cf = uint16_t(o.cf >> 1);
      o.om = om;
      for (int i = 0; i < moved; ++i) SetBit(o.om, i, Bit(om, i + 1));
      SetBit(o.om, moved, false);
      h.mode = m >= 0 && m <= 3 ? uint8_t(m) : 0;
      break;
    }
    case OperandLayout::Hspwm:
      o.op[0] = uint16_t((o.op[0] << 8) | (o.op[1] & 1) | ((o.op[2] & 1) << 1));
      for (int i = 1; i <= 3; ++i) {
        o.op[i] = o.op[i + 2];
        o.hi[i] = o.hi[i + 2];
        o.extra[i] = o.extra[i + 2];
      }
      o.op[4] = o.op[5] = 0;
      o.count -= 2;
      break;
    case OperandLayout::SplitLast:
      o.op[2] = uint16_t((o.op[2] << 8) | (o.op[3] & 0xFF));
      o.op[3] = 0;
      --o.count;
      break;
    case OperandLayout::FlagOperand0:
      h.c0 = o.op[0] & 1;
      break;
    default:
      break;
  }
  return h;
}

// Step 4: the length the omission prefix states, in words.
int PrefixLength(const LayoutRow& row, int n, bool d32, bool indexWord, const Operands& o) {
  int l = n + 1;
  if (row.layout == OperandLayout::AsciiText) l += 6;
  for (int k = 0; k < 3; ++k)
    if (o.extra[k]) ++l;
  const bool maskWord = row.layout == OperandLayout::Ramp || row.layout == OperandLayout::Ramp2;
  if (d32 && indexWord)
    ++l;
  else if (maskWord || row.closing == ClosingWord::Zero)
    ++l;
  if (row.layout == OperandLayout::PackedModes) l -= 2;
  if (row.layout == OperandLayout::Tstc) l -= 3;
  if (row.layout == OperandLayout::Tpctl) l -= 1;
  return l;
}

// Step 5: head bits from the mode, byte A, the pulse form, constants and the OS rules.
uint8_t HeadFlags(const LayoutRow& row, const AttrRow& a, HeadValues v, bool d32, bool pulse,
                  const Operands& o) {
  const bool c1 = (a.flagsB & bNoConst1Dec) ? v.c0 : v.c1;
  uint8_t h = uint8_t(v.mode | HeadBits(a, pulse, v.c0, c1));
  switch (row.head) {
    case HeadRule::None:
      break;
    case HeadRule::DoubleMark:
      if (d32) h |= 0x2;
      break;
    case HeadRule::Bit1Fixed:
      h |= 0x2;
      break;
    case HeadRule::FlagBit0:
      h = uint8_t(((h | 0x2) & ~0x1) | (Bit(o.cf, 2) ? 0x1 : 0));
      break;
    case HeadRule::FlagBit0D:
      if (Bit(o.cf, 3)) h |= 0x1;
      if (d32) h |= 0x2;
      break;
  }
  return h;
}

// Step 6, D form: the index word that carries bits 14-15 of 32-bit constants.
uint16_t IndexWord(const LayoutRow& row, int j, Operands& o) {
  uint16_t idx = 0;
  if (row.layout == OperandLayout::Plso) {
    if (Bit(o.cf, 1)) {
      idx = uint16_t((o.hi[1] & 0xC000) | ((o.op[1] >> 8) & 0x00C0));
      o.hi[1] &= 0x3FFF;
      o.op[1] &= 0x3FFF;
    }
    return idx;
  }
  const bool keep = KeepsHighBits(j);
  for (int k = 0; k < 2; ++k) {
    if (!Bit(o.cf, k)) continue;
    const int shift = k == 0 ? 0 : 8;
    idx |= uint16_t(((o.hi[k] & 0xC000) >> shift) | (((o.op[k] >> 2) & 0x3000) >> shift));
    if (!keep) {
      o.hi[k] &= 0x3FFF;
      o.op[k] &= 0x3FFF;
    }
  }
  return idx;
}

// Step 6: the operand words in code order, packed where the layout shares a word.
int WriteOperandWords(const LayoutRow& row, int j, bool d32, bool indexWord, uint16_t index,
                      const Operands& o, uint16_t* out) {
  int w = 0;
  if (IsFloatNumber(j)) out[w++] = uint16_t(j - fnFloatFirst);
  for (int k = 0; k < o.count; ++k) {
    switch (row.layout) {
      case OperandLayout::PackedModes:
        // Operands 0 and 1 have no words; operand 2 keeps its whole word.
        if (k == 0 || k == 1) continue;
        break;
      case OperandLayout::Tstc:
        if (k == 0 || k == 1 || k == 7) continue;
        if (k == 2) {
          out[w++] = PackBytes((o.op[1] << 4) | (o.op[0] & 0xF), o.op[2]);
          continue;
        }
        if (k == 8) {
          out[w++] = PackBytes(o.op[7], o.op[8]);
          continue;
        }
        break;
      case OperandLayout::Tpctl:
        if (k == 1) continue;
        if (k == 2) {
          out[w++] = PackBytes(o.op[1], o.op[2]);
          continue;
        }
        break;
      case OperandLayout::PackedPair:
        if (k == 0) continue;
        if (k == 1) {
          out[w++] = PackBytes(o.op[0], o.op[1]);
          continue;
        }
        if (k == 2) {
          out[w++] = o.hi[2];
          out[w++] = o.op[2];
          continue;
        }
        break;
      case OperandLayout::FlagOperand0:
        if (k == 0) continue;
        break;
      default:
        break;
    }
    if (o.extra[k]) out[w++] = o.hi[k];
    out[w++] = o.op[k];
    if (row.layout == OperandLayout::Plso && k == 0 && indexWord) out[w++] = index;
  }
  if (!d32 && row.closing == ClosingWord::Zero) out[w++] = 0;
  return w;
}

}  // namespace

bool KeepsHighBits(int number) {
  return OsFrom400() &&
         (InRange(number, fnAdd, fnDiv) || InRange(number, fnCmp, fnOr) || InRange(number, fnXor, fnZncmp));
}

int EmitFunctionBox(const DecodedInstr& record, uint16_t* out) {
  const int j = record.kind;
  const bool d32 = (record.flags & dfDouble) != 0;
  const bool pulse = (record.flags & dfPulse) != 0;
  const bool os400 = OsFrom400();
  const LayoutRow& row = GetLayoutRow(j);
  if (row.layout == OperandLayout::JumpCall) return EmitJumpCall(record, out);

  const int n = GetOperandCount(false, j);
  const uint8_t code = uint8_t(GetCodeByte(false, j, d32));
  const AttrRow attr = AttrOf(code, j, d32);
  const bool indexWord = d32 && (attr.flagsB & bIndexWord);

  // Flags of operands the instruction does not have are not written (a prefix of
  // the code it was read from may have named them).
  DecodedInstr r = record;
  const uint16_t present = n >= kOperands ? uint16_t(0xFFFF) : uint16_t((1u << n) - 1);
  r.constFlags &= present;
  r.omitFlags &= present;
  const DecodedInstr shown = r;  // display order, as the omission rules read it
  ReorderOperands(r, OrderDirection::ToCode);
  Operands o;
  for (int k = 0; k < kOperands; ++k) {
    o.op[k] = r.operands[k];
    if (k < kHighWords) o.hi[k] = r.highWords[k];
    o.extra[k] = k < 3 && IsTwoWordOperand(false, d32, j, k);
  }
  o.cf = r.constFlags;
  o.om = r.omitFlags;
  o.count = n;
  const uint16_t codeConst = o.cf;  // before the rearrangement: what the mask words report
  const HeadValues head = Rearrange(row, j, os400, o);

  int w = 0;
  // PLSO's last operand is not one the omission rule counts, but an omitted one must
  // still be written as omitted, or it reads back as a register.
  const bool ownRule = row.layout == OperandLayout::Plso || row.layout == OperandLayout::Tpctl;
  const bool anyOmitted =
      ownRule ? HasOmittedOperands(shown) || (row.layout == OperandLayout::Plso && (shown.omitFlags & 0x20))
              : ((o.om & 0xFF) != 0 || (n > 8 && o.om != 0));
  const uint16_t g = uint16_t(row.layout == OperandLayout::Tpctl ? (o.om & 0xFE) : (o.om & 0xFF));
  if (anyOmitted) {
    out[w++] = kOmitPrefix;
    out[w++] = uint16_t((g << 8) | ((2 * PrefixLength(row, n, d32, indexWord, o)) & 0xFF));
  }
  out[w++] = uint16_t(((0xF0 | HeadFlags(row, attr, head, d32, pulse, o)) << 8) | code);

  switch (row.layout) {
    case OperandLayout::BreakNumber:
      out[w++] = record.operands[6];
      return w;
    case OperandLayout::AsciiText: {
      // A text slot holds two characters, high byte first. The first character's bit 0
      // goes to the mask word and its other bits to bits 14-8 of the code word; the
      // second character keeps the low byte.
      uint16_t mask = 0;
      for (int m = 0; m < kHighWords; ++m)
        if (o.hi[m] & 0x0100) mask |= uint16_t(1u << m);
      out[w++] = mask;
      for (int m = 0; m < kHighWords; ++m) out[w++] = uint16_t(((o.hi[m] >> 9) << 8) | (o.hi[m] & 0xFF));
      out[w++] = o.op[1];
      return w;
    }
    case OperandLayout::Ramp: {
      uint16_t e = Bit(codeConst, 3) ? 1 : 0;
      if (Bit(codeConst, 2)) {
        e |= o.op[2] & 0xC000;
        o.op[2] &= 0x3FFF;
      }
      if (Bit(codeConst, 3)) {
        e |= (o.op[3] >> 8) & 0x00C0;
        o.op[3] &= 0x3FFF;
      }
      out[w++] = e;
      for (int k = 0; k < o.count; ++k) out[w++] = o.op[k];
      return w;
    }
    case OperandLayout::Ramp2:
      out[w++] = Bit(codeConst, 0) ? 1 : 0;
      for (int k = 0; k < o.count; ++k) out[w++] = o.op[k];
      return w;
    default:
      break;
  }

  const uint16_t index = indexWord ? IndexWord(row, j, o) : 0;
  if (indexWord && row.layout != OperandLayout::Plso) out[w++] = index;
  if (IsCompareNumber(j)) out[w++] = uint16_t(((d32 ? 1 : 0) << 8) | record.compareCode);
  return w + WriteOperandWords(row, j, d32, indexWord, index, o, out + w);
}

}  // namespace quillcore
