// The operand check: instruction availability, the reading of the text, the
// kind's class rules and the constant ranges.

#include "check/OperandCheck.h"

#include <cstdint>
#include <cstring>
#include <string>

#include "frame/EngineParams.h"
#include "instr/Predicates.h"
#include "operand/OperandAreas.h"
#include "operand/OperandErrors.h"
#include "tables/OperandOrder.h"
#include "tables/Tables.h"
#include "vocab/Vocabulary.h"

namespace quillcore {
namespace {

// clang-format off
struct ValueRange {
  uint8_t kind;
  int32_t lo, hi;
  // The D form can widen a range: kind 9 takes 1-16 normally and 1-32 in the D form.
  int32_t loD, hiD;  // in the D form
  // Accepted values lie at whole steps from the low bound: kind 97, with 6 to 24 in steps of 6,
  // takes 6, 12, 18 and 24.
  uint8_t step;
};
// "Any value" is the whole signed 32-bit range, -2147483648 included.
constexpr int32_t kAnyLo = INT32_MIN, kAny = INT32_MAX;
constexpr ValueRange kValueRanges[] = {
  {1, kAnyLo, kAny, kAnyLo, kAny, 1},  {2, kAnyLo, kAny, kAnyLo, kAny, 1},
  {29, kAnyLo, kAny, kAnyLo, kAny, 1}, {31, kAnyLo, kAny, kAnyLo, kAny, 1}, {32, kAnyLo, kAny, kAnyLo, kAny, 1},
  {3, -117968399, 117964799, -117968399, 117964799, 1},
  {4, 1, kAny, 1, kAny, 1},       {5, 1, 16383, 1, 16383, 1},   {6, 1, 2000, 1, 2000, 1},
  {7, 0, 255, 0, 255, 1},         {8, 2, 256, 2, 256, 1},       {17, 2, 256, 2, 256, 1},
  {9, 1, 16, 1, 32, 1},           {10, 0, 15, 0, 31, 1},        {11, 1, 8, 1, 8, 1},
  {12, 0, 3, 0, 7, 1},            {13, 1, 4, 1, 4, 1},          {14, 0, 1, 0, 3, 1},
  {15, 1, 511, 1, 511, 1},        {26, 1, 511, 1, 511, 1},      {16, 1, 256, 1, 256, 1},
  {20, 1, 256, 1, 256, 1},        {19, 1, 3000, 1, 3000, 1},
  {21, 1, 64, 1, 64, 1},          {22, 2, 31, 2, 31, 1},        {23, 0, 63, 0, 63, 1},
  {24, 1, 128, 1, 128, 1},        {25, 2, 255, 2, 255, 1},      {27, 0, 1000, 0, 1000, 1},
  {28, 0, 32511, 0, 32511, 1},    {30, 0, 65000, 0, 65000, 1},  {33, -18000, 18000, -18000, 18000, 1},
  {34, 0, 3, 0, 3, 1},  {83, 0, 3, 0, 3, 1},  {92, 0, 3, 0, 3, 1},  {94, 0, 3, 0, 3, 1},  {96, 0, 3, 0, 3, 1},
  {99, 0, 3, 0, 3, 1},  {105, 0, 3, 0, 3, 1}, {109, 0, 3, 0, 3, 1}, {111, 0, 3, 0, 3, 1},
  {35, 0, 7, 0, 7, 1},            {81, 50, 990, 50, 990, 10},   {82, 0, 30, 0, 30, 1},
  {84, 0, 23, 0, 23, 1},          {85, 0, 127, 0, 127, 1},      {86, 1, 24, 1, 24, 1},
  {87, 2, 8, 2, 8, 1},            {88, 0, 31, 0, 31, 1},        {89, 1, 32, 1, 32, 1},
  {90, 1, 36, 1, 36, 1},          {91, 0, 2, 0, 2, 1},          {110, 0, 2, 0, 2, 1},
  {93, 0, 1, 0, 1, 1},  {95, 0, 1, 0, 1, 1},  {101, 0, 1, 0, 1, 1}, {102, 0, 1, 0, 1, 1},
  {106, 0, 1, 0, 1, 1}, {107, 0, 1, 0, 1, 1}, {108, 0, 1, 0, 1, 1}, {112, 0, 1, 0, 1, 1},
  {113, 0, 1, 0, 1, 1}, {142, 0, 1, 0, 1, 1},
  {97, 6, 24, 6, 24, 6},          {98, 0, 5, 0, 5, 1},          {100, 0, 28, 0, 28, 4},
};
// clang-format on

const ValueRange* FindRange(int kind) {
  for (const ValueRange& r : kValueRanges)
    if (r.kind == kind) return &r;
  return nullptr;
}

bool RangeHolds(const ValueRange& r, int32_t v, bool dForm) {
  // The bounds are widened to 64 bits because v - lo overflows 32 bits when lo is INT32_MIN and v
  // is 0 or more.
  const int64_t lo = dForm ? r.loD : r.lo, hi = dForm ? r.hiD : r.hi;
  return v >= lo && v <= hi && (v - lo) % r.step == 0;
}

// The value check of the kinds whose accepted values depend on the controller;
// returns the code, or -1 for a value outside the kind's values.
int ControllerValue(int kind, int32_t v) {
  const EngineParams& e = gEngineParams;
  const OperandEnv env = CurrentOperandEnv();
  const uint16_t os = e.osVersion;
  switch (kind) {
    case 18:
      if (!InRange(v, 2, 2048)) return -1;
      // 256 passes without V3; 257 is in range but needs V3, so it gets its own code rather than
      // -1.
      return (v >= 257 && !env.V3()) ? kErrNeedsV3 : 0;
    case 103:
      if (!InRange(v, 1, 4)) return -1;
      // Values 3 and 4 are restricted only on V4: there they need an MC unit, or OS 0x550 and up
      // with the port option.
      if (v >= 3 && env.V4() && !e.isMC && !(os >= 0x550 && e.portOption)) return -1;
      return 0;
    case 104:
      if (!InRange(v, 1, 4) || !env.V4()) return -1;
      if (os < 0x500) return (e.isMC || v <= 2) ? 0 : -1;
      if (os <= 0x54F) return -1;
      return (v <= 2 || e.portOption) ? 0 : -1;
    case 141:
    case 144: {
      const int top = kind == 141 ? 4 : 3;
      if (os >= 0x500) return (kind == 141 && InRange(v, 0, 4)) ? 0 : -1;
      if (!env.V3()) return InRange(v, 2, 4) ? kErrNeedsV3 : 0;
      if (!InRange(v, 0, top)) return -1;
      return (env.V4() || e.isMC) ? 0 : -1;
    }
    case 143:
      return (InRange(v, 2, 33) || InRange(v, 38, 41) || v == 43) ? 0 : -1;
    default:
      return -1;
  }
}

OperandCheckResult& Refuse(OperandCheckResult& out, int code) {
  out.code = code;
  return out;
}

// Removes redundant leading zeros: one "0" stays before the first other character.
void StripLeadingZeros(std::string& t) {
  if (t.empty() || t[0] != '0') return;
  size_t z = 0;
  while (z < t.size() && t[z] == '0') ++z;
  // "007" has z = 2 and becomes "07", "000" becomes "0", and a lone "0" is kept because nothing is
  // erased.
  t.erase(0, z - 1);
}

bool OnlyCharacters(std::string_view t, const char* extra) {
  for (char c : t) {
    const bool ok = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || std::strchr(extra, c) != nullptr;
    // strchr also finds the terminating zero of extra, so a zero byte in the text has to be
    // refused separately.
    if (!ok || c == '\0') return false;
  }
  return true;
}

// Letter and number of a bit operand for the point-range kinds.
struct Point {
  char letter;
  int number;
};

// Splits the single numbering of bit operands into letter and number: 300 is Y44, 1063 is C295 and
// 1064 is S0. Whatever lies from 2064 up counts as M, so the word must be that of a bit operand.
Point PointOf(uint16_t dref) {
  if (dref < 256) return {'X', dref};
  if (dref < 512) return {'Y', dref - 256};
  if (dref < 768) return {'T', dref - 512};
  if (dref < 1064) return {'C', dref - 768};
  if (dref < 2064) return {'S', dref - 1064};
  return {'M', dref - 2064};
}

// Kinds that name X or Y points within limits (-1: that letter is not taken).
struct PointLimits {
  uint8_t kind;
  int16_t xTop, yTop;
};
// Kind 125 takes X up to 23 and Y up to 15; kind 126 takes X only. The limits are compared with
// the plain numbers PointOf yields.
constexpr PointLimits kPointLimits[] = {
    {123, 240, -1}, {124, -1, 240}, {125, 23, 15}, {126, 23, -1}, {127, -1, 15},
    {130, 7, -1},   {134, -1, 255}, {135, 35, 23}, {136, 35, -1}, {137, -1, 23},
};

int CheckPoints(const OperandParse& p, int kind) {
  const Point pt = PointOf(p.word);
  for (const PointLimits& l : kPointLimits) {
    if (l.kind != kind) continue;
    const int top = pt.letter == 'X' ? l.xTop : pt.letter == 'Y' ? l.yTop : -1;
    if (top < 0) return kErrClass;
    return pt.number <= top ? 0 : kErrRange;
  }
  if (kind == 128 || kind == 129) {
    const bool ten = kind == 128;
    // The limits leave room for a run of points: 246 + 9 and 240 + 15 both end at Y255, just as
    // 1902 + 9 and 1896 + 15 end at M1911. Other letters get the range error here, not the class
    // error.
    const int top = pt.letter == 'Y'   ? (ten ? 246 : 240)
                    : pt.letter == 'M' ? (ten ? 1902 : 1896)
                    : pt.letter == 'S' ? (ten ? 990 : 984)
                                       : -1;
    return (top >= 0 && pt.number <= top) ? 0 : kErrRange;
  }
  if (kind == 131) return pt.letter == 'S' ? 0 : kErrClass;
  if (kind == 132) {
    if (pt.letter != 'S') return kErrClass;
    return InRange(pt.number, 8, 19) ? kErrRange : 0;
  }
  if (kind == 133) {
    if (pt.letter != 'Y') return kErrClass;
    if (pt.number > 252) return kErrRange;
    // The limit is tested first: Y253 is a range error, Y250 a step error, and Y248 passes.
    return pt.number % 4 == 0 ? 0 : kErrStep4;
  }
  if (kind == 154) return pt.letter == 'Y' ? 0 : kErrClass;
  return kErrClass;
}

}  // namespace

bool InstructionNeedsMC(bool special, int code) {
  const EngineParams& e = gEngineParams;
  if (!e.newCoding) return special ? code == skEnd : code > 21;
  if (special) return false;
  const uint16_t os = e.osVersion;
  // The last test covers the whole run from fnHspso to fnPscnv, so it depends on the order of
  // those function numbers.
  if (!OsFrom400()) return code == fnHsctr || code == fnHsctw || InRange(code, fnHspso, fnPscnv);
  if (os >= 0x500 && os <= 0x54F)
    return code == fnSevenSegOut || code == fnAscwr || code == fnMhspo || code == fnMbus || code == fnClink ||
           (code == fnRwFr && e.strictOS && os < 0x535);
  return false;
}

// Checks the reading against the kind in a fixed order, and the first rule broken gives the code.
// The version rules come before the class masks so that a newer operand reports the version it
// needs instead of a class error. The value of a constant is left to CheckConstantRange.
int CheckOperandKind(const OperandParse& p, int kind, bool registerContext, bool dForm) {
  const OperandEnv env = CurrentOperandEnv();
  if (kind == -1) return kErrNoOperand;
  const uint16_t wc = p.wordClasses;
  const uint16_t plain = static_cast<uint16_t>(p.word & 0x3FFF);
  if (registerContext && (p.index != IndexReg::None || p.pointer)) {
    if (p.pointer && !env.V4()) return kErrNeedsV4;
    if (p.index != IndexReg::None && !env.V3()) return kErrNeedsV3;
    if (IsDestinationKind(kind) && p.index != IndexReg::None && plain >= 256 && plain < 912)
      return kErrDestIndex;
  }
  if ((wc & (wcD | wcR5000 | wcRorInside)) && !p.pointer && !env.V3()) return kErrNeedsV3;
  if ((wc & wcF) && !env.V4()) return kErrNeedsV4;
  const uint16_t wordMask = KindWordMask(kind);
  const uint8_t bitMask = KindBitMask(kind);
  if (InRange(kind, 1, 15)) return (wc & wordMask) ? 0 : kErrClass;
  if (InRange(kind, 81, 120)) {
    if (!p.constant) return kErrClass;
    return p.negative ? kErrNegative : 0;
  }
  if (InRange(kind, 121, 140) && p.isWord) return kErrClass;
  if (InRange(kind, 61, 69) || InRange(kind, 71, 79)) {
    if (!(wc & wordMask)) return kErrClass;
    // The block length is coded in the kind: 61 and 71 mean 16, otherwise the distance from them
    // counts, so 65 and 75 both give 4.
    const int n = (kind == 61 || kind == 71) ? 16 : kind - (kind < 70 ? 61 : 71);
    return BlockCrossesArea(p.word, true, n, env) ? kErrBlock : 0;
  }
  if (InRange(kind, 16, 18) && !env.V3() && (wc & (wcR0 | wcR5000 | wcRorInside | wcD))) return kErrNeedsV3;
  if (InRange(kind, 16, 35) || kind == 41 || kind == 42 || kind == 43 || kind == 44 ||
      InRange(kind, 51, 58) || kind == 70)
    return (wc & wordMask) ? 0 : kErrClass;
  if (kind == 122 || kind == 152 || kind == 153) {
    // A fixed relay that the mask leaves out gets its own code here; the mask test below could
    // only answer with the general class error.
    if ((p.bitClasses & bcFixedRelay) && !(bitMask & bcFixedRelay)) return kErrSpecialRelay;
  }
  if (kind == 121 || kind == 151 || kind == 122 || kind == 152 || kind == 153)
    return (p.bitClasses & bitMask) ? 0 : kErrClass;
  if (InRange(kind, 123, 137) || kind == 154)
    return p.isWord || p.constant ? kErrClass : CheckPoints(p, kind);
  if (InRange(kind, 141, 144)) return p.constant ? 0 : kErrClass;
  if (kind == 147) {
    if (p.bitClasses & bcFixedRelay) return kErrSpecialRelay;
    // This kind takes a bit or a register: a Y, M or S bit is accepted except in the D form, and
    // anything else must be a word its mask allows.
    if (!p.isWord && !p.constant && (p.bitClasses & (bcY | bcM | bcS))) return dForm ? kErrSetPoint : 0;
    return (p.isWord && (wc & wordMask)) ? 0 : kErrClass;
  }
  if (InRange(kind, 148, 150)) return 0;
  return kErrClass;
}

int CheckConstantRange(const OperandParse& p, int kind, bool dForm) {
  const bool wide = InRange(kind, 1, 3);
  // Kinds 1, 2, 3, 31 and 32 may carry a high word, and a value outside their range gives
  // kErrConstRange instead of kErrBell.
  const bool loose = wide || kind == 31 || kind == 32;
  if (p.negative && !(kind == 1 || kind == 3 || kind == 31 || kind == 32 || kind == 33)) return kErrNegative;
  if (p.twoWord && p.second != 0 && !loose) return kErrNegative;
  // The sign depends on the kind: the word 0xFFFF reads as -1, but for kind 30 as 65535, since its
  // limit of 65000 would not fit a signed word. For kinds 1-3 with two words, second 1 and word
  // 0x86A0 make 100000.
  int32_t v;
  if (wide)
    v = p.twoWord ? static_cast<int32_t>((uint32_t(p.second) << 16) | p.word) : int16_t(p.word);
  else if (kind == 30)
    v = p.word;
  else
    v = int16_t(p.word);
  const int fail = loose ? kErrConstRange : kErrBell;
  if (const ValueRange* r = FindRange(kind)) return RangeHolds(*r, v, dForm) ? 0 : fail;
  const int c = ControllerValue(kind, v);
  return c < 0 ? fail : c;
}

int CopyOperandField(std::string_view text, std::string& field) {
  // This limit counts the raw text, blanks included, and leaves field as it was; the limit of 15
  // below counts what remains after trimming and stripping.
  if (text.size() > 256) return kErrOver256;
  field.assign(text);
  while (!field.empty() && field.back() == ' ') field.pop_back();
  StripLeadingZeros(field);
  return field.size() > 15 ? kErrTooManyDigits : 0;
}

namespace {

// Block length of a register operand: by the caller's flags, or by those of the edited
// box cell when there is one.
int OperandBlockLength(bool special, bool dForm, int code, int index, const NodeCell* blockCell) {
  if (blockCell == nullptr) return GetFunPaLen(true, special, dForm, code, index, 0);
  const NodeCell& c = *blockCell;
  const bool cellSpecial = (c.flags & cfSpecial) != 0;
  // A length of 0 makes CheckText skip the block test, which looks only at lengths above 1.
  if (!(c.flags & cfBox) || c.kind != code || cellSpecial != special) return 0;
  return GetFunPaLen(true, cellSpecial, (c.flags & cfDouble) != 0, code, index, 0);
}

// Runs the checks in stages and stops at the first refusal: availability of the instruction,
// operands that are plain text, field clean-up, parsing, class, then constant range or block. The
// order matters, because later stages use what earlier ones found. A null blockCell means that the
// flags passed in decide the block length.
OperandCheckResult CheckText(Workspace& ws, std::string_view text, bool isFunction, bool special, bool dForm,
                             int code, int index, const NodeCell* blockCell) {
  OperandCheckResult out;
  const EngineParams& e = gEngineParams;
  const OperandEnv env = CurrentOperandEnv();
  if (isFunction && special && code <= skCounter32) {
    if (index == 0) return out;  // the timer or counter number itself
    // The number is not counted from here on, so the operand after it, index 1, becomes 0 before
    // CodePosition maps it.
    --index;
  }
  // Callers name a box operand by the position the box shows it at; the tables take its
  // code position.
  if (isFunction) index = CodePosition(special, code, index);
  const uint16_t minOS = isFunction ? GetMinOS(special, code) : GetElementMinOS(code);
  if (e.strictOS && e.osVersion < minOS) return Refuse(out, kErrUpdateOS);
  if (isFunction && e.strictOS && !e.isMC && InstructionNeedsMC(special, code))
    return Refuse(out, kErrNeedsMC);

  // This is the length of the untrimmed text, trailing blanks included. The text operands below
  // return without a parse, so out.word stays 0 for them.
  const size_t length = text.size();
  if (isFunction && !special) {
    if (code == fnToAsc && index == 0) {
      if (length > 12) return Refuse(out, kErrTooManyDigits);
      out.code = OnlyCharacters(text, " ") ? 0 : kErrBadCharacter;
      return out;
    }
    if (code == fnLbl || IsJumpOrCall(code)) {
      if (length > 6) return Refuse(out, kErrLabelLength);
      out.code = OnlyCharacters(text, "+-") ? 0 : kErrBadCharacter;
      return out;
    }
    if (code == fnTextDef) {
      out.code = length > 200 ? kErrTextTooLong : 0;
      return out;
    }
  }
  std::string t;
  if (const int copied = CopyOperandField(text, t)) return Refuse(out, copied);
  // Trailing blanks are gone by now, so this catches leading and inner ones.
  if (t.find(' ') != std::string::npos) return Refuse(out, kErrBadCharacter);

  const int kind = isFunction ? GetOperandKind(special, code, index) : GetElementOperandKind(code);
  ParseContext ctx;
  ctx.tcAsRegisters = kind <= 80 || kind == 147;
  ctx.dForm = dForm;
  if (isFunction) {
    ctx.operand32 = IsDoubleOperand(special, dForm, code, index);
    ctx.constant32 = IsTwoWordOperand(special, dForm, code, index);
  }
  ctx.unsignedConst = kind == 29 || kind == 30;

  if (InRange(kind, 141, 144)) {
    const int value = SymbolicOperandValue(ws, kind, t);
    // A recognised name is replaced by its decimal value and then parsed like a typed number; a
    // negative result leaves the text for the parser to judge.
    if (value >= 0) t = std::to_string(value);
  }
  const bool indexable = isFunction && IsIndexable(special, code, index);
  if (t.size() >= 2 && (t.back() == 'V' || t.back() == 'Z') && !indexable) return Refuse(out, kErrNoIndex);

  out.parse = ParseOperandText(kModeCheck, kind, t, ctx, env);
  out.word = out.parse.word;
  out.second = out.parse.second;
  if (out.parse.result != 0) return Refuse(out, out.parse.result);
  // A pointer skips the class, range and block checks below, so at this point only indexability
  // decides.
  if (out.parse.pointer) {
    out.code = indexable ? 0 : kErrNoIndex;
    return out;
  }
  // An empty operand, or a position with no kind, is accepted with code 0, so CheckOperandKind
  // gets no kind -1 from here.
  if (kind == -1 || out.parse.empty) return out;
  out.code = CheckOperandKind(out.parse, kind, kind <= 80, dForm);
  if (out.code != 0) return out;
  if (out.parse.constant) {
    out.code = CheckConstantRange(out.parse, kind, dForm);
  } else if (isFunction && IsRegisterKind(kind)) {
    const int len = OperandBlockLength(special, dForm, code, index, blockCell);
    if (len > 1 && BlockCrossesArea(out.parse.word, out.parse.isWord, len, env)) out.code = kErrBlock;
  }
  return out;
}

}  // namespace

OperandCheckResult CheckOperandText(Workspace& ws, std::string_view text, bool isFunction, bool special,
                                    bool dForm, int code, int index) {
  return CheckText(ws, text, isFunction, special, dForm, code, index, nullptr);
}

OperandCheckResult CheckOperandTextInCell(Workspace& ws, std::string_view text, bool special, bool dForm,
                                          int code, int index, const NodeCell& blockCell) {
  return CheckText(ws, text, true, special, dForm, code, index, &blockCell);
}

// Reads the printed text for its classes, then judges the caller's word with them. Bit operands
// stop once the text has been read. A block crossing is reported in blockCrosses alone and leaves
// code and failed as they were, so callers have to look at both.
RecheckResult RecheckOperand(bool isRegister, int blockLength, uint16_t word, int kind,
                             std::string_view text) {
  RecheckResult r;
  if (kind == -1) return r;
  const OperandEnv env = CurrentOperandEnv();
  ParseContext ctx;
  ctx.tcAsRegisters = isRegister;
  const OperandParse p = ParseOperandText(kModeDisplay, kind, text, ctx, env);
  if (p.result != 0) {
    r.code = p.result;
    r.failed = true;
    r.unreadable = true;
    return r;
  }
  if (!isRegister) return r;
  OperandParse given = p;
  given.word = word;
  r.code = CheckOperandKind(given, kind, kind <= 80, false);
  if (r.code != 0) r.failed = true;
  if (blockLength > 1 && BlockCrossesArea(word, true, blockLength, env)) r.blockCrosses = true;
  return r;
}

}  // namespace quillcore
