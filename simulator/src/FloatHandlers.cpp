// Code 127: the floating-point instructions, the in-line compare contacts and the text
// definition, told apart by the low byte of operand word 0 (the sub-code). The length
// of the instruction follows from that word, so every path sets VarLength.
//
// Floats are IEEE single precision, two registers in the image's double-word layout or
// a two-word constant (high word first). Results are computed in double precision and
// stored rounded to single precision; not-a-number operands and infinities take their
// own status paths, so this file must not be compiled with fast-math.

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>

#include "HandlerSupport.h"

namespace simvane {
namespace {

static_assert(std::numeric_limits<float>::is_iec559, "the instructions work on IEEE single precision");

enum FloatStatus : uint16_t {
  kFloatOk = 0,
  kFloatOperand = 1,  // a refused operand
  kFloatRange = 2,    // division by zero, conversion overflow, argument out of range
  kFloatNotNumber = 3,
  kFloatNegative = 4,  // square root or logarithm of a negative number
};

enum SubCode : uint8_t {
  kIntToFloat = 0,
  kFloatToInt,
  kFAdd,
  kFSub,
  kFMul,
  kFDiv,
  kFCmp,
  kFZcp,
  kFSqr,
  kFSin,
  kFCos,
  kFTan,
  kFNeg,
  kFAbs,
  kFLn,
  kFExp,
  kFLog,
  kFPow,
  kFAsin,
  kFAcos,
  kFAtan,
  kFirstCompare = 21,
  kLastCompare = 44,
  kTextDefinition = 45,
};

// Bytes of the instruction, head included, by floating-point sub-code.
constexpr uint8_t kFloatLengths[kFAtan + 1] = {10, 8, 14, 14, 14, 14, 12, 14, 10, 8, 8,
                                               8,  6, 6,  10, 10, 10, 14, 10, 10, 10};

uint16_t LengthOf(uint16_t word0) {
  const uint8_t sub = uint8_t(word0);
  if (sub <= kFAtan) return kFloatLengths[sub];
  if (sub == kTextDefinition) return uint16_t(4 + 2 * (word0 >> 8));
  return word0 & 0x0100 ? 12 : 8;  // compare contacts with 32-bit or 16-bit operands
}

// The operands and status of one floating-point instruction. Every operand is read even
// after another failed; the first failure gives the status, and nothing is stored once
// the status is not 0.
class FloatOperation {
 public:
  bool Ok() const { return status_ == kFloatOk; }
  void Fail(uint16_t status) {
    if (status_ == kFloatOk) status_ = status;
  }

  // Float value operand in the slot of words i and i+1 (a constant with `mask`).
  float Value(int i, unsigned mask) {
    uint32_t bits;
    if (!ValueOperand(i, mask, true, bits)) {
      Fail(kFloatOperand);
      return 0;
    }
    return Checked(bits);
  }

  // Register named by word i, `words` words wide (a float register is two).
  int32_t Register(int i, int words = 2) {
    const int32_t cell = OperandCell(i, words);
    if (cell == kNoCell) Fail(kFloatOperand);
    return cell;
  }

  // Float read from a register of Register().
  float RegisterValue(int32_t cell) { return cell == kNoCell ? 0 : Checked(Get32(uint32_t(cell))); }

  void Store(int32_t cell, double v, uint32_t clearedBits = 0) {
    if (Ok()) Set32(uint32_t(cell), std::bit_cast<uint32_t>(float(v)) & ~clearedBits);
  }

 private:
  float Checked(uint32_t bits) {
    const float f = std::bit_cast<float>(bits);
    if (std::isnan(f)) Fail(kFloatNotNumber);
    return f;
  }

  uint16_t status_ = kFloatOk;
};

// I->F: a 16-bit signed integer in word 2, or a 32-bit one in words 1-2 (head flag 0x0200).
void IntToFloat(FloatOperation& op) {
  const bool wide = gEngine.headWord & 0x0200;
  uint32_t raw = 0;
  if (!ValueOperand(wide ? 1 : 2, 1, wide, raw)) op.Fail(kFloatOperand);
  const int32_t d = op.Register(3);
  op.Store(d, wide ? double(int32_t(raw)) : double(int16_t(uint16_t(raw))));
}

// F->I: rounded to the nearest integer, halves away from zero; the range is tested on
// the value before rounding. 2^31 itself passes and is stored as 0x80000000.
void FloatToInt(FloatOperation& op) {
  const bool wide = gEngine.headWord & 0x0200;
  const float s = op.RegisterValue(op.Register(1));
  const int32_t d = op.Register(2, wide ? 2 : 1);
  if (!op.Ok()) return;
  const double top = wide ? 2147483648.0 : 32767.0, bottom = wide ? -2147483648.0 : -32768.0;
  if (s > top || s < bottom) return op.Fail(kFloatRange);
  const float whole = std::trunc(s);
  const float rest = s - whole;
  int64_t c = int64_t(whole);
  if (std::fabs(rest) >= 0.5f) c += rest >= 0 ? 1 : -1;
  WriteValue(d, uint32_t(c), wide);
}

// FADD, FSUB, FMUL, FDIV: Sa in words 1-2, Sb in words 3-4, D in word 5.
void Arithmetic(FloatOperation& op, uint8_t sub) {
  const double a = op.Value(1, 1), b = op.Value(3, 2);
  const int32_t d = op.Register(5);
  if (!op.Ok()) return;
  switch (sub) {
    case kFAdd:
      return op.Store(d, a + b);
    case kFSub:
      return op.Store(d, a - b);
    case kFMul:
      return op.Store(d, a * b);
    default:
      if (b == 0) return op.Fail(kFloatRange);
      return op.Store(d, a / b);
  }
}

// FCMP: a=b, a>b, a<b. An operand that could not be compared turns every output off.
uint16_t Compare(FloatOperation& op) {
  const float a = op.Value(1, 1), b = op.Value(3, 2);
  if (!op.Ok()) return 0;
  return a == b ? 1 : a > b ? 2 : 4;
}

// FZCP: Su in words 1-2, Sl in words 3-4, S a register in word 5. A zone that is empty or
// could not be compared reports ERR.
uint16_t ZoneCompare(FloatOperation& op) {
  const float upper = op.Value(1, 1), lower = op.Value(3, 2);
  const float s = op.RegisterValue(op.Register(5));
  if (!op.Ok() || upper <= lower) return 8;
  if (s >= lower && s <= upper) return 1;
  return s > upper ? 2 : 4;
}

// FSIN, FCOS, FTAN: S in hundredths of a degree (a 16-bit integer in word 1), D in word 2;
// the 8 lowest fraction bits of the result are cleared.
void Trigonometry(FloatOperation& op, uint8_t sub) {
  uint32_t raw = 0;
  if (!ValueOperand(1, 1, false, raw)) op.Fail(kFloatOperand);
  const int32_t d = op.Register(2);
  if (!op.Ok()) return;
  const int s = int16_t(uint16_t(raw));
  if (s < -18000 || s > 18000) return op.Fail(kFloatRange);
  const double angle = s * std::numbers::pi / 18000.0;
  const double v = sub == kFSin ? std::sin(angle) : sub == kFCos ? std::cos(angle) : std::tan(angle);
  op.Store(d, v, 0xFF);
}

// One-operand functions: S in words 1-2, D in word 3.
void OneOperandFunction(FloatOperation& op, uint8_t sub) {
  const double s = op.Value(1, 1);
  const int32_t d = op.Register(3);
  if (!op.Ok()) return;
  switch (sub) {
    case kFSqr:
      if (s < 0) return op.Fail(kFloatNegative);
      return op.Store(d, std::sqrt(s));
    case kFLn:
    case kFLog:
      if (s < 0) return op.Fail(kFloatNegative);
      return op.Store(d, sub == kFLn ? std::log(s) : std::log10(s));
    case kFExp:
      return op.Store(d, std::exp(s));
    case kFAtan:
      return op.Store(d, std::atan(s));
    default:  // FASIN, FACOS
      if (std::fabs(s) > 1) return op.Fail(kFloatRange);
      return op.Store(d, sub == kFAsin ? std::asin(s) : std::acos(s));
  }
}

// FPOW: Sy in words 1-2, Sx in words 3-4, D = Sx to the power Sy in word 5.
void Pow(FloatOperation& op) {
  const double y = op.Value(1, 1), x = op.Value(3, 2);
  const int32_t d = op.Register(5);
  if (op.Ok()) op.Store(d, std::pow(x, y));
}

// FNEG, FABS on the register of word 1: the sign bit alone changes.
void SignOf(FloatOperation& op, uint8_t sub) {
  const int32_t d = op.Register(1);
  if (!op.Ok()) return;
  const uint32_t bits = Get32(uint32_t(d));
  Set32(uint32_t(d), sub == kFNeg ? bits ^ 0x80000000u : bits & 0x7FFFFFFFu);
}

uint16_t RunFloat(uint8_t sub) {
  if (!Input(0)) return 0;
  FloatOperation op;
  switch (sub) {
    case kIntToFloat:
      IntToFloat(op);
      break;
    case kFloatToInt:
      FloatToInt(op);
      break;
    case kFAdd:
    case kFSub:
    case kFMul:
    case kFDiv:
      Arithmetic(op, sub);
      break;
    case kFCmp:
      return Compare(op);
    case kFZcp:
      return ZoneCompare(op);
    case kFSin:
    case kFCos:
    case kFTan:
      Trigonometry(op, sub);
      break;
    case kFNeg:
    case kFAbs:
      SignOf(op, sub);
      break;
    case kFPow:
      Pow(op);
      break;
    default:
      OneOperandFunction(op, sub);
      break;
  }
  return op.Ok() ? 0 : 1;  // ERR; a refused operand has set the operand error flag
}

// Compare contacts: A and B signed, 16-bit in words 1 and 2 or 32-bit in words 1-2 and
// 3-4. Placement 0 sets the power, 1 pushes it, 2 ANDs and 3 ORs the relation into it.
// Sub-codes past the contacts read their operands and change nothing.
uint16_t CompareContact(uint16_t word0) {
  const bool wide = word0 & 0x0100;
  uint32_t a, b;
  if (!ValueOperand(1, 1, wide, a) || !ValueOperand(wide ? 3 : 2, 2, wide, b)) return 0;
  const uint8_t sub = uint8_t(word0);
  if (sub > kLastCompare) return kKeepResult;
  const int64_t sa = SignedValue(a, wide), sb = SignedValue(b, wide);
  const unsigned placement = (sub - kFirstCompare) / 6, relation = (sub - kFirstCompare) % 6;
  bool r;
  switch (relation) {
    case 0:
      r = sa == sb;
      break;
    case 1:
      r = sa > sb;
      break;
    case 2:
      r = sa < sb;
      break;
    case 3:
      r = sa != sb;
      break;
    case 4:
      r = sa >= sb;
      break;
    default:
      r = sa <= sb;
      break;
  }
  switch (placement) {
    case 0:
      SetPower(r);
      break;
    case 1:
      PushPower(r);
      break;
    case 2:
      SetPower(Power() && r);
      break;
    default:
      SetPower(Power() || r);
      break;
  }
  return kKeepResult;
}

}  // namespace

uint16_t FloatFunction() {
  const uint16_t word0 = OperandWord(0);
  const uint8_t sub = uint8_t(word0);
  SetVarLength(LengthOf(word0));
  if (gEngine.runState == kMasterOff || sub == kTextDefinition) return 0;
  if (sub <= kFAtan) return RunFloat(sub);
  return CompareContact(word0);
}

}  // namespace simvane
