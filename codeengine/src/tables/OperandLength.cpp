/*
 * Works out how many consecutive registers or words an instruction operand covers. GetBlockRule
 * finds the rule by trying fixed lengths, then lengths taken from another operand, then the block
 * rows. OperandBlockLength evaluates that rule against a decoded instruction, whereas GetFunPaLen
 * has only the instruction number and so uses just the fixed part. Callers pass code positions but
 * the rule tables name display positions, so indexes are converted on the way in and the length
 * operand is converted back.
 */
#include "tables/OperandLength.h"

#include <algorithm>

#include "frame/EngineParams.h"
#include "instr/Numbers.h"
#include "tables/BlockLengthData.h"
#include "tables/OperandNameData.h"
#include "tables/OperandOrder.h"
#include "tables/Tables.h"

namespace quillcore {

namespace {

bool OsMatches(OsRange os) {
  switch (os) {
    case OsRange::Below400:
      return !OsFrom400();
    case OsRange::From400:
      return OsFrom400();
    default:
      return true;
  }
}

// A result of 0 means no cap, because OperandBlockLength applies a limit only when it is above 0.
int TableLimit(int lengthKind) {
  switch (lengthKind) {
    case 16:
    case 17:
      return 256;
    case 18:
      return 2048;
    case 19:
      return 3000;
    default:
      return 0;
  }
}

// A constant by its flag, or a small value its kind takes as a constant (a length of
// 0-255 written without a flag, below the first register word).
bool IsConst(const DecodedInstr& d, int index) {
  return index >= 0 && index < kOperands && GetOperandInfo(d, index).constant;
}

// Function 33 sizes its blocks by its mode (operand 0) and count (operand 4).
int LinearizeLength(const DecodedInstr& d, int index) {
  const int mode = d.operands[0] & 3;
  const int count = d.operands[4];
  const bool countConst = IsConst(d, 4);
  // Modes 0 and 2 have a fixed size, so they are settled before the count is looked at. Modes 1
  // and 3 multiply by it: a constant count of 5 gives 20 words in mode 1 and 15 in mode 3.
  if (index == 2) {
    if (mode == 0) return 4;
    if (mode == 2) return 3;
    if (!countConst) return 0;
    return mode == 1 ? 4 * count : 3 * count;
  }
  if (index == 1 || index == 3) return countConst ? count : 0;
  return 1;
}

// Turns a count of bits or characters into words for the instructions that count those
// (index in code order; the rules name display positions).
int ToWords(const DecodedInstr& d, int index, int value) {
  // The divisions below round up so that a partly filled word counts as a whole one: 5 for fnHex
  // gives (5 + 3) / 4 = 2, and 3 for fnMuxi gives (24 + 15) / 16 = 2.
  index = DisplayPosition(false, d.kind, index);
  switch (d.kind) {
    case fnDecode:
      // The value is an exponent: 5 means 32 bits, and (32 + 15) / 16 = 2 words. Holding it at 16
      // bounds the shift, so the result never exceeds 4096.
      return index == 3 ? ((1 << std::min(value, 16)) + 15) / 16 : value;
    case fnEncode:
      return index == 0 ? (value + d.operands[CodePosition(false, fnEncode, 1)] + 15) / 16 : value;
    case fnTo7Seg:
      return index == 2 ? (value + 1) / 2 : value;
    case fnHex:
      return index == 2 ? (value + 3) / 4 : value;
    case fnAscii:
      return index == 0 ? (value + 3) / 4 : value;
    case fnMuxi:
      return index == 3 ? (8 * value + 15) / 16 : value;
    case fnSevenSegOut:
      return index == 0 && !OsFrom400() ? 4 : value;
    default:
      return value;
  }
}

}  // namespace

BlockRule GetBlockRule(bool special, bool d32, int number, int index) {
  BlockRule rule;
  if (special) {
    if (number == skCounter32) rule.fixed = 2;
    return rule;
  }
  // The rules name display positions; the length operand goes back to its code position.
  const int shown = DisplayPosition(false, number, index);
  // The first matching row wins, so a fixed length takes precedence over the two lookups below,
  // and lengthOperand then stays -1.
  for (const FixedLength& f : kFixedLengths) {
    if (f.number == number && f.index == shown && OsMatches(f.os)) {
      rule.fixed = (d32 && f.length32 != 0) ? f.length32 : f.length;
      return rule;
    }
  }
  for (const LengthFromOperand& r : kLengthsFromOperand) {
    if (r.number == number && shown >= r.first && shown <= r.last && OsMatches(r.os)) {
      rule.lengthOperand = CodePosition(false, number, r.lengthOperand);
      rule.limit = r.limit;
      return rule;
    }
  }
  const FunctionRow* f = FindFunction(number);
  if (f != nullptr && f->blockRow != kNone8) {
    const BlockRow& b = kBlockRows[f->blockRow];
    if (shown == b.table0 || shown == b.table1 || shown == b.table2) {
      rule.lengthOperand = CodePosition(false, number, b.lengthOperand);
      rule.limit = TableLimit(GetOperandKind(false, number, b.lengthOperand));
    }
  }
  return rule;
}

int OperandBlockLength(const DecodedInstr& d, int index) {
  const bool special = (d.flags & dfSpecial) != 0;
  const bool d32 = (d.flags & dfDouble) != 0;
  if (!special && d.kind == fnLcnv && index >= 1 && index <= 3) return LinearizeLength(d, index);
  if (!special && d.kind == fnToAsc && index == 1) {
    // The length follows from the contents here: one word plus one for each nonzero high word from
    // position 1 on.
    int n = 1;
    for (int i = 1; i < kHighWords; ++i) n += d.highWords[i] != 0;
    return n;
  }
  const BlockRule rule = GetBlockRule(special, d32, d.kind, index);
  if (rule.fixed >= 2) return rule.fixed;
  if (rule.lengthOperand < 0) return 1;
  if (!IsConst(d, rule.lengthOperand)) return 0;
  int value = d.operands[rule.lengthOperand];
  const int lengthKind = GetOperandKind(special, d.kind, rule.lengthOperand);
  // The order matters: the increment completes the count, ToWords converts it, and the cap comes
  // last because the limit is compared with the converted length.
  if (lengthKind == 8 || lengthKind == 16 || lengthKind == 17 || lengthKind == 18) ++value;
  value = ToWords(d, index, value);
  if (rule.limit > 0) value = std::min(value, rule.limit);
  return value;
}

int GetFunPaLen(bool isFunction, bool isSpecial, bool isD32, int number, int paramIndex, int mode) {
  if (!isFunction) return 0;
  const int kind = GetOperandKind(isSpecial, number, paramIndex);
  if (kind <= 0) return 0;
  int length = 1;
  const BlockRule rule = GetBlockRule(isSpecial, isD32, number, paramIndex);
  const bool fixed = rule.fixed != 0;
  if (IsRegisterKind(kind) && fixed) length = std::max(rule.fixed, 1);
  if (IsDoubleOperand(isSpecial, isD32, number, paramIndex)) {
    // Doubling comes after the fixed length is applied, so a register operand of a function with
    // fixed length 4 gives 8 when it is 32-bit. A special instruction doubles only when it has a
    // fixed length.
    if (isSpecial ? fixed : IsRegisterKind(kind)) length *= 2;
  }
  // Mode 1 overrides whatever was computed above, doubling included, for the operands named here.
  if (mode == 1 && !isSpecial) {
    auto in = [number](std::initializer_list<int> list) {
      return std::find(list.begin(), list.end(), number) != list.end();
    };
    // The lists below name display positions. The conversion has to wait until here because the
    // calls above expect the code position.
    paramIndex = DisplayPosition(false, number, paramIndex);
    if ((paramIndex == 1 && in({fnLink2, fnLink, fnMpara, fnMbus, fnClink})) ||
        (paramIndex == 2 && (in({fnSpd, fnAscwr, fnLink2, fnLink, fnHspso, fnMhspo, fnMbus, fnClink}) ||
                             (number == fnDiv && !isD32))) ||
        (paramIndex == 4 && number == fnPid))
      length = 1;
  }
  return length;
}

}  // namespace quillcore
