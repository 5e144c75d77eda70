#include "monitor/core/BreakCondition.h"

#include "tvutil/OperandRef.h"

namespace {

// The element address of element 0 of a bit kind or word group; -1 for others.
int BitBase(unsigned char t) {
  switch (t) {
    case otX:
    case otWX:
    case otDWX:
      return 0;
    case otY:
    case otWY:
    case otDWY:
      return 256;
    case otTC:
      return 512;
    case otCC:
      return 768;
    case otS:
    case otWS:
    case otDWS:
      return 1064;
    case otM:
    case otM2:
    case otWM:
    case otDWM:
      return 2064;
    default:
      return -1;
  }
}

bool IsWordGroup(unsigned char t) { return t >= otWX && t <= otWS; }
bool IsDoubleGroup(unsigned char t) { return t >= otDWX && t <= otDWS; }

}  // namespace

std::optional<BreakElement> ClassifyBreakRef(const char* text) {
  unsigned char type = 0;
  uint32_t n = 0;
  char printed[16];
  if (text == nullptr || !StrToType(text, type, n) || !TypeToStr(printed, type, n)) return std::nullopt;
  if (const int base = BitBase(type); base >= 0) {
    const uint32_t a = n + uint32_t(base);
    if (IsWordGroup(type)) return BreakElement{0, uint16_t(a / 8), 0xFFFF, BreakWidth::Word};
    if (IsDoubleGroup(type)) return BreakElement{0, uint16_t(a / 8), 0xFFFFFFFF, BreakWidth::DWord};
    return BreakElement{0, uint16_t(a / 8), 1u << (a % 8), BreakWidth::Bit};
  }
  switch (type) {
    case otTV:
      return BreakElement{3, uint16_t(n), 0xFFFF, BreakWidth::Word};
    case otCV:
      return BreakElement{4, uint16_t(n), 0xFFFF, BreakWidth::Word};
    case otC32:
      return BreakElement{5, uint16_t(n - 200), 0xFFFFFFFF, BreakWidth::DWord};
    case otR:
    case otR3840:
    case otR3904:
    case otR3968:
    case otR5000:
      return BreakElement{1, uint16_t(n), 0xFFFF, BreakWidth::Word};
    case otD:
      return BreakElement{2, uint16_t(n), 0xFFFF, BreakWidth::Word};
    case otF:
      return BreakElement{6, uint16_t(n), 0xFFFF, BreakWidth::Word};
    case otDR:
      return BreakElement{1, uint16_t(n), 0xFFFFFFFF, BreakWidth::DWord};
    case otDD:
      return BreakElement{2, uint16_t(n), 0xFFFFFFFF, BreakWidth::DWord};
    case otDF:
      return BreakElement{6, uint16_t(n), 0xFFFFFFFF, BreakWidth::DWord};
    default:
      return std::nullopt;
  }
}

bool CheckBreakValue(const char* refText, const char* valueText, uint32_t& value) {
  unsigned char type = 0;
  uint32_t n = 0;
  if (valueText == nullptr || !StrToType(valueText, type, n) || type != otConst) return false;
  value = n;
  const std::optional<BreakElement> e = ClassifyBreakRef(refText);
  if (!e) return true;
  switch (e->width) {
    case BreakWidth::Bit:
      return n <= 1;
    case BreakWidth::Word:
      return n <= 0xFFFF;
    default:
      return true;
  }
}

TBreakCondition ConditionForSimulator(TBreakCondition c) {
  const bool singleBit = c.Area == 0 && c.Mask != 0 && (c.Mask & (c.Mask - 1)) == 0;
  if ((c.Kind == bkEqual || c.Kind == bkNotEqual) && singleBit && c.Value != 0) c.Value = c.Mask;
  return c;
}
