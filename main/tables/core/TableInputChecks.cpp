/*
 * Classifies operand texts for the table editors. Each check first lets StrToType split the text
 * into a type and a number, and a text that doesn't parse is refused. The constant checks then
 * compare the number, while the reference checks work on the family that FamilyOf gives the type.
 */
#include "tables/core/TableInputChecks.h"

#include "tvutil/OperandRef.h"

namespace {

enum class Family { None, Bit, Word, Register };

// R0-R3839 and D are registers (always fit for links); R5000-R8071 are words
// a link can't reach.
Family FamilyOf(unsigned char type) {
  switch (type) {
    case otX:
    case otY:
    case otM:
    case otS:
    case otTC:
    case otCC:
      return Family::Bit;
    case otWX:
    case otWY:
    case otWM:
    case otWS:
    case otTV:
    case otCV:
    case otR5000:
      return Family::Word;
    case otR:
    case otD:
      return Family::Register;
    default:
      return Family::None;
  }
}

bool Parse(const AnsiString& text, unsigned char& type, uint32_t& number) {
  return StrToType(text.c_str(), type, number);
}

bool IsWordLike(Family f) { return f == Family::Word || f == Family::Register; }

}  // namespace

bool IsConstantWithin(const AnsiString& text, int32_t minimum, int32_t maximum) {
  unsigned char type = 0;
  uint32_t number = 0;
  if (!Parse(text, type, number) || type != otConst) return false;
  // The parsed bits are taken as signed, so 0xFFFFFFFF compares as -1 here but as 4294967295 in
  // IsConstantWithinUnsigned.
  const int32_t value = int32_t(number);
  return minimum <= value && value <= maximum;
}

bool IsConstantWithinUnsigned(const AnsiString& text, uint32_t minimum, uint32_t maximum) {
  unsigned char type = 0;
  uint32_t number = 0;
  if (!Parse(text, type, number) || type != otConst) return false;
  return minimum <= number && number <= maximum;
}

bool IsLinkRef(const AnsiString& text, int command, bool highSpeed) {
  unsigned char type = 0;
  uint32_t number = 0;
  if (!Parse(text, type, number)) return false;
  const Family family = FamilyOf(type);
  if (family == Family::Register) return true;
  // Registers have already been accepted, so high speed or a command other than 0 and 1 leaves
  // nothing more to allow.
  if (highSpeed || (command != 0 && command != 1)) return false;
  return family == Family::Bit || (family == Family::Word && type != otR5000);
}

bool SameRefFamily(const AnsiString& first, const AnsiString& second) {
  unsigned char t1 = 0, t2 = 0;
  uint32_t n1 = 0, n2 = 0;
  if (!Parse(first, t1, n1) || !Parse(second, t2, n2)) return false;
  const Family f1 = FamilyOf(t1), f2 = FamilyOf(t2);
  // Family::None matches nothing, not even another None.
  return (f1 == Family::Bit && f2 == Family::Bit) || (IsWordLike(f1) && IsWordLike(f2));
}
