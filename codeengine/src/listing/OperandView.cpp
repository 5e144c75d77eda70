/*
 * Works out what one operand of a decoded instruction is: it turns the display position into the
 * code position, looks up the kind there, and derives the role and the constant mark from kind,
 * flags and value.
 */
#include "listing/OperandView.h"

#include "instr/Bits.h"
#include "instr/Predicates.h"
#include "tables/OperandOrder.h"

namespace quillcore {

namespace {

OperandRole RoleOfKind(int kind) {
  if (kind < 0) return OperandRole::None;
  if (kind <= 80) return OperandRole::Register;
  if (kind <= 120) return OperandRole::Constant;
  if (kind <= 140 || kind > 150) return OperandRole::Bit;
  return OperandRole::None;
}

}  // namespace

OperandView ViewOperand(const DecodedInstr& d, int j) {
  OperandView v;
  if (j < 0 || j >= kOperands) return v;
  const bool special = IsSpecial(d);
  v.codePosition = CodePosition(special, d.kind, j);
  v.kind = GetOperandKind(special, d.kind, v.codePosition);
  v.word = d.operands[j];
  v.omitted = Bit(d.omitFlags, j);
  const bool constFlag = Bit(d.constFlags, j);
  if (j < kHighWords) {
    v.high = d.highWords[j];
    v.twoWords = IsTwoWordOperand(special, IsDouble(d), d.kind, v.codePosition);
  }
  // Must come before RoleOfKind, which gives kind 147 no role; here the constant flag chooses
  // between register and bit instead of marking a value.
  if (v.kind == kRegisterOrBitKind) {
    v.role = constFlag ? OperandRole::Register : OperandRole::Bit;
    return v;
  }
  v.role = RoleOfKind(v.kind);
  v.constant = constFlag || v.role == OperandRole::Constant ||
               (InRange(v.kind, 0, 40) && IsSmallConstant(v.kind, v.word));
  return v;
}

}  // namespace quillcore
