// Writing a function box: operand rearrangement per function, the omission
// prefix, the head word, the index word and the operand words.

#include "compile/Compiler.h"
#include "decode/Decoder.h"
#include "frame/EngineParams.h"
#include "tables/Tables.h"

namespace quillcore {
namespace {

constexpr uint16_t kOmitPrefix = 0xFC00 | kOmitPrefixCode;

bool In(int v, int lo, int hi) { return v >= lo && v <= hi; }
bool Bit(uint16_t bits, int n) { return (bits >> n) & 1; }
void SetBit(uint16_t& bits, int n, bool on) {
  bits = on ? uint16_t(bits | (1u << n)) : uint16_t(bits & ~(1u << n));
}
uint16_t Packed(int a, int b) { return uint16_t(((a & 0xFF) << 8) | (b & 0xFF)); }

bool IsModeFunction(int j) {
  return j == 94 || j == 96 || j == 97 || In(j, 140, 143) || j == 147 || j == 150 || j == 190;
}

// 7SGDL (79) and MUXI (80) end with a 0 word below OS 0x400. MUXI keeps it
// from OS 0x400 on as well: the decoder counts it there, and a MUXI converted
// to the V4.0 code holds it, so without it the instruction behind the box
// would be read from the wrong word.
bool HasClosingWord(int j, bool os400) { return j == 80 || (j == 79 && !os400); }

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

// Constant-flag moves that let the head rule see the operands the decoder reads.
struct FlagMove {
  uint8_t function;
  uint8_t count;
  uint8_t to[3], from[3];
};
// clang-format off
constexpr FlagMove kFlagMoves[] = {
  {33, 1, {0}, {4}},
  {34, 2, {0, 1}, {1, 4}},
  {95, 2, {0, 1}, {2, 0}},
  {98, 3, {0, 1, 2}, {1, 2, 0}},
  {139, 2, {0, 1}, {3, 4}},
};
// clang-format on

void MoveConstantFlags(int j, Operands& o) {
  for (const FlagMove& m : kFlagMoves) {
    if (m.function != j) continue;
    const uint16_t old = o.cf;
    for (int i = 0; i < m.count; ++i) SetBit(o.cf, m.from[i], false);
    for (int i = 0; i < m.count; ++i) SetBit(o.cf, m.to[i], Bit(old, m.from[i]));
  }
  if (j == 161 || j == 162) {
    const uint16_t old = o.cf;
    SetBit(o.cf, 2, false);
    SetBit(o.cf, 0, o.op[0] & 1);
    SetBit(o.cf, 1, Bit(old, 2));
  }
}

// Step 3: the per-function rearrangement; returns the mode that goes into the head.
uint8_t Rearrange(int j, bool os400, Operands& o) {
  uint8_t mode = 0;
  if (j == 31 || j == 32) {
    mode = o.op[0] != 0 ? 2 : 0;
    o.DropFirst();
  } else if (j == 81) {
    const bool dropped = o.op[0] != 0;
    o.DropFirst();
    o.op[5] = 0;
    if (dropped) o.op[2] |= 0x8000;
    else if ((o.op[2] & 0x7FFF) != 0 || o.op[3] != 0) o.om &= uint16_t(~0x000C);
  } else if (j == 86 && os400) {
    mode = o.op[0] == 1 ? 1 : 0;
    o.DropFirst();
  } else if (IsModeFunction(j)) {
    int m = Bit(o.om, 0) ? 0 : o.op[0];
    if (j == 150 && os400 && m == 4) m = 0;
    const int moved = j == 140 ? 3 : 2;  // omission flags that move down with their operands
    const uint16_t om = o.om;
    o.DropFirst(false);
    o.cf = uint16_t(o.cf >> 1);
    o.om = om;
    for (int i = 0; i < moved; ++i) SetBit(o.om, i, Bit(om, i + 1));
    SetBit(o.om, moved, false);
    mode = m >= 0 && m <= 3 ? uint8_t(m) : 0;
  } else if (j == 139) {
    o.op[0] = uint16_t((o.op[0] << 8) | (o.op[1] & 1) | ((o.op[2] & 1) << 1));
    for (int i = 1; i <= 3; ++i) {
      o.op[i] = o.op[i + 2];
      o.hi[i] = o.hi[i + 2];
      o.extra[i] = o.extra[i + 2];
    }
    o.op[4] = o.op[5] = 0;
    o.count -= 2;
  } else if (j == 151) {
    o.op[2] = uint16_t((o.op[2] << 8) | (o.op[3] & 0xFF));
    o.op[3] = 0;
    --o.count;
  }
  MoveConstantFlags(j, o);
  return mode;
}

// Step 4: the length the omission prefix states, in words.
int PrefixLength(int j, int n, bool d32, bool indexWord, bool os400, const Operands& o) {
  int l = n + 1;
  if (j == 60) l += 6;
  for (int k = 0; k < 3; ++k)
    if (o.extra[k]) ++l;
  if (d32 && indexWord) ++l;
  else if (j == 95 || j == 98 || j == 17 || HasClosingWord(j, os400)) ++l;
  if (j == 72 || j == 85) l -= 2;
  if (j == 73) l -= 3;
  if (j == 86) l -= 1;
  return l;
}

// Step 5: head bits from the mode, byte A, the pulse form, constants and the OS rules.
uint8_t HeadFlags(int j, uint8_t code, uint8_t mode, bool d32, bool pulse, bool os400, const Operands& o) {
  const AttrRow& a = gTables.attr[code];
  const bool c0 = Bit(o.cf, 0);
  const bool c1 = (a.flagsB & bNoConst1Dec) ? c0 : Bit(o.cf, 1);
  uint8_t h = uint8_t(mode | HeadBits(code, pulse, c0, c1));
  if (os400) {
    if (In(j, 77, 80)) h |= 0x2;
    if ((j == 55 || j == 56 || In(j, 87, 89) || j == 200 || j == 201) && d32) h |= 0x2;
    if (j == 93) h = uint8_t((h | 0x2) & ~0x1) | (Bit(o.cf, 2) ? 0x1 : 0);
    if (j == 160) {
      if (Bit(o.cf, 3)) h |= 0x1;
      if (d32) h |= 0x2;
    }
  }
  return h;
}

// Step 6, D form: the index word that carries bits 14-15 of 32-bit constants.
uint16_t IndexWord(int j, Operands& o) {
  uint16_t idx = 0;
  if (j == 81) {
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

}  // namespace

bool KeepsHighBits(int number) {
  return gEngineParams.osVersion >= 0x400 && (In(number, 11, 14) || In(number, 17, 19) || In(number, 35, 37));
}

int EmitFunctionBox(const DecodedInstr& record, uint16_t* out) {
  const int j = record.kind;
  const bool d32 = (record.flags & dfDouble) != 0;
  const bool pulse = (record.flags & dfPulse) != 0;
  const bool os400 = gEngineParams.osVersion >= 0x400;

  if (In(j, 200, 220)) ScratchEntryFloat(j);
  else if (In(j, 170, 175)) ScratchEntryCompare(d32);
  else ResetScratchEntry();
  const int n = GetOperandCount(false, j);
  const uint8_t code = uint8_t(GetCodeByte(false, j, d32));
  const AttrRow& attr = gTables.attr[code];
  const bool indexWord = d32 && (attr.flagsB & bIndexWord);

  DecodedInstr r = record;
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
  const uint16_t codeConst = o.cf;  // before the moves: what the mask words of 95 and 98 report
  const uint8_t mode = Rearrange(j, os400, o);

  int w = 0;
  // PLSO's last operand is not one the omission rule counts, but an omitted one must
  // still be written as omitted, or it reads back as a register.
  const bool anyOmitted = (j == 81 || j == 86)
                              ? HasOmittedOperands(record) || (j == 81 && (record.omitFlags & 0x20))
                              : ((o.om & 0xFF) != 0 || (n > 8 && o.om != 0));
  const uint16_t g = uint16_t(j == 86 ? (o.om & 0xFE) : (o.om & 0xFF));
  if (anyOmitted) {
    out[w++] = kOmitPrefix;
    out[w++] = uint16_t((g << 8) | ((2 * PrefixLength(j, n, d32, indexWord, os400, o)) & 0xFF));
  }
  out[w++] = uint16_t(((0xF0 | HeadFlags(j, code, mode, d32, pulse, os400, o)) << 8) | code);

  if (j == 22) {
    out[w++] = record.operands[6];
    return w;
  }
  if (j == 60) {
    uint16_t mask = 0;
    for (int m = 0; m < 6; ++m)
      if (o.hi[m] & 0x0100) mask |= uint16_t(1u << m);
    out[w++] = mask;
    for (int m = 0; m < 6; ++m) out[w++] = uint16_t(((o.hi[m] >> 9) << 8) | (o.hi[m] & 0xFF));
    out[w++] = o.op[1];
    return w;
  }
  if (j == 95 || j == 98) {
    uint16_t e = 0;
    if (j == 95) {
      e = Bit(codeConst, 3) ? 1 : 0;
      if (Bit(codeConst, 2)) {
        e |= o.op[2] & 0xC000;
        o.op[2] &= 0x3FFF;
      }
      if (Bit(codeConst, 3)) {
        e |= (o.op[3] >> 8) & 0x00C0;
        o.op[3] &= 0x3FFF;
      }
    } else {
      e = Bit(codeConst, 0) ? 1 : 0;
    }
    out[w++] = e;
    for (int k = 0; k < o.count; ++k) out[w++] = o.op[k];
    return w;
  }

  const uint16_t index = indexWord ? IndexWord(j, o) : 0;
  if (indexWord && j != 81) out[w++] = index;
  if (In(j, 200, 220)) out[w++] = uint16_t(j - 200);
  if (In(j, 170, 175)) out[w++] = uint16_t(((d32 ? 1 : 0) << 8) | record.compareCode);
  for (int k = 0; k < o.count; ++k) {
    const bool packed72 = j == 72 || j == 85 || j == 73;
    if (packed72 && (k == 0 || k == 1)) continue;
    if (packed72 && k == 2) {
      out[w++] = Packed((o.op[1] << 4) | (o.op[0] & 0xF), o.op[2]);
      continue;
    }
    if (j == 73 && k == 7) continue;
    if (j == 73 && k == 8) {
      out[w++] = Packed(o.op[7], o.op[8]);
      continue;
    }
    if (j == 86 && k == 1) continue;
    if (j == 86 && k == 2) {
      out[w++] = Packed(o.op[1], o.op[2]);
      continue;
    }
    if (j == 93 && os400) {
      if (k == 0) continue;
      if (k == 1) {
        out[w++] = Packed(o.op[0], o.op[1]);
        continue;
      }
      if (k == 2) {
        out[w++] = o.hi[2];
        out[w++] = o.op[2];
        continue;
      }
    }
    if ((j == 161 || j == 162) && k == 0) continue;
    if (o.extra[k]) out[w++] = o.hi[k];
    out[w++] = o.op[k];
    if (j == 81 && k == 0 && indexWord) out[w++] = index;
  }
  if (!d32 && (j == 17 || HasClosingWord(j, os400))) out[w++] = 0;
  return w;
}

}  // namespace quillcore
