/*
 * Translates between what the user types and what the simulator watches. ClassifyBreakRef finds
 * the element's type in one of two tables and yields area, address and mask; CheckBreakValue then
 * uses the resulting width to limit the constant. ComparedValue adapts a finished condition to the
 * masked comparison. The last two functions pack the dialog's state into its fixed place in the
 * settings block and read it back.
 */
#include "monitor/core/BreakCondition.h"

#include <algorithm>
#include <cstring>

#include "tvutil/OperandRef.h"

namespace {

// clang-format off
// Where the bit area's elements start, in bits.
struct BitBase { unsigned char type; uint16_t bit; TBreakWidth width; };
// Word and double-word groups share the base of their single elements. Each base is a multiple of
// 8, so a group whose number is a multiple of 8 starts on a whole byte: WM8 is bit 2064 + 8 =
// 2072, byte 259.
constexpr BitBase kBitBases[] = {
  {otX,   0,    TBreakWidth::Bit},  {otY,   256,  TBreakWidth::Bit},   {otM,   2064, TBreakWidth::Bit},
  {otM2,  2064, TBreakWidth::Bit},  {otS,   1064, TBreakWidth::Bit},   {otTC,  512,  TBreakWidth::Bit},
  {otCC,  768,  TBreakWidth::Bit},
  {otWX,  0,    TBreakWidth::Word}, {otWY,  256,  TBreakWidth::Word},  {otWM,  2064, TBreakWidth::Word},
  {otWS,  1064, TBreakWidth::Word},
  {otDWX, 0,    TBreakWidth::DWord}, {otDWY, 256, TBreakWidth::DWord}, {otDWM, 2064, TBreakWidth::DWord},
  {otDWS, 1064, TBreakWidth::DWord},
};
// The register areas.
struct RegArea { unsigned char type; uint8_t area; TBreakWidth width; };
constexpr RegArea kRegAreas[] = {
  {otR,  baR, TBreakWidth::Word},  {otR3840, baR, TBreakWidth::Word}, {otR3904, baR, TBreakWidth::Word},
  {otR3968, baR, TBreakWidth::Word}, {otR5000, baR, TBreakWidth::Word},
  {otD,  baD, TBreakWidth::Word},  {otF, baF, TBreakWidth::Word},
  {otTV, baTimer, TBreakWidth::Word}, {otCV, baCounter16, TBreakWidth::Word},
  {otC32, baCounter32, TBreakWidth::DWord},
  {otDR, baR, TBreakWidth::DWord}, {otDD, baD, TBreakWidth::DWord}, {otDF, baF, TBreakWidth::DWord},
};
// clang-format on

constexpr uint32_t kIndexV = 4164, kIndexZ = 4165;  // the index registers among the R registers
constexpr uint32_t kFirst32BitCounter = 200;

// For words and double words only; a single bit's mask depends on its number and is built in
// ClassifyBreakRef.
uint32_t MaskOf(TBreakWidth width) { return width == TBreakWidth::Word ? 0xFFFFu : 0xFFFFFFFFu; }

// Clears the whole field first and copies at most size - 1 bytes, so no old text remains and a
// terminating zero is always there.
void PutText(uint8_t* field, size_t size, const AnsiString& text) {
  std::memset(field, 0, size);
  std::memcpy(field, text.data(), std::min(text.size(), size - 1));
}

AnsiString GetText(const uint8_t* field, size_t size) {
  const char* p = reinterpret_cast<const char*>(field);
  return AnsiString(p, strnlen(p, size));
}

// Byte offsets within the state: the two texts take 1 to 16 and 17 to 32, the three flags follow,
// 36 bytes in all. Moving one makes stored settings unreadable.
constexpr size_t kSetAt = 0, kRefAt = 1, kValueAt = 17, kEqualAt = 33, kNotEqualAt = 34, kChangeAt = 35;
constexpr size_t kTextSize = 16;

}  // namespace

std::optional<TBreakRef> ClassifyBreakRef(const AnsiString& text) {
  unsigned char type = 0;
  uint32_t number = 0;
  char printed[32] = {};
  if (text.empty() || !StrToType(text.c_str(), type, number) || !TypeToStr(printed, type, number)) return {};
  AnsiString upper = text;
  std::transform(upper.begin(), upper.end(), upper.begin(),
                 [](unsigned char c) { return char(std::toupper(c)); });
  // Printing the parsed element back and comparing rejects spellings that the parser tolerates but
  // TypeToStr would write differently.
  if (upper != printed) return {};
  for (const BitBase& b : kBitBases) {
    if (b.type != type) continue;
    // M10 is bit 2064 + 10 = 2074, which gives byte 259 and mask 1 << 2 = 4.
    const uint32_t bit = b.bit + number;
    TBreakRef r{baBits, uint16_t(bit / 8), 0, b.width};
    r.Mask = b.width == TBreakWidth::Bit ? 1u << (bit % 8) : MaskOf(b.width);
    return r;
  }
  for (const RegArea& a : kRegAreas) {
    if (a.type != type) continue;
    if (IsRType(type) && (number == kIndexV || number == kIndexZ)) return {};
    // The 32-bit counters have an area of their own that starts at 0, so C205 becomes address 5.
    const uint32_t n = type == otC32 ? number - kFirst32BitCounter : number;
    return TBreakRef{a.area, uint16_t(n), MaskOf(a.width), a.width};
  }
  return {};
}

bool CheckBreakValue(const AnsiString& text, const std::optional<TBreakRef>& ref, uint32_t& value) {
  unsigned char type = 0;
  uint32_t number = 0;
  if (text.empty() || !StrToType(text.c_str(), type, number) || type != otConst) return false;
  // Set before the range test, so the caller gets the number even when the result is false, as
  // with 70000 for a word.
  value = number;
  if (!ref) return true;
  switch (ref->Width) {
    case TBreakWidth::Bit:
      return number <= 1;
    case TBreakWidth::Word:
      return number <= 0xFFFF;
    case TBreakWidth::DWord:
      return true;
  }
  return false;
}

// A masked bit is either 0 or the mask itself, never a plain 1 unless it is bit 0. For X3 the mask
// is 8, so a typed 1 becomes 8. Word and double-word masks are recognised by their value and leave
// the number unchanged.
uint32_t ComparedValue(const TBreakCondition& c) {
  const bool singleBit = c.Area == baBits && c.Mask != 0xFFFF && c.Mask != 0xFFFFFFFFu;
  if (singleBit && (c.Kind == bkEqual || c.Kind == bkNotEqual) && c.Value != 0) return c.Mask;
  return c.Value;
}

// The block must reach at least to kBreakStateOffset + kBreakStateSize.
void StoreBreakDialogState(const TBreakDialogState& state, uint8_t* block) {
  uint8_t* p = block + kBreakStateOffset;
  p[kSetAt] = state.Set ? 1 : 0;
  PutText(p + kRefAt, kTextSize, state.Ref);
  PutText(p + kValueAt, kTextSize, state.Value);
  p[kEqualAt] = state.Kind == bkEqual;
  p[kNotEqualAt] = state.Kind == bkNotEqual;
  p[kChangeAt] = state.Kind == bkChange;
}

void ApplyBreakDialogState(const uint8_t* block, TBreakDialogState& state) {
  const uint8_t* p = block + kBreakStateOffset;
  state.Set = p[kSetAt] != 0;
  const AnsiString ref = GetText(p + kRefAt, kTextSize), value = GetText(p + kValueAt, kTextSize);
  if (!ref.empty()) state.Ref = ref;
  if (!value.empty()) state.Value = value;
  // With no flag set the state keeps its kind; with several set the last one tested wins.
  if (p[kEqualAt]) state.Kind = bkEqual;
  if (p[kNotEqualAt]) state.Kind = bkNotEqual;
  if (p[kChangeAt]) state.Kind = bkChange;
}
