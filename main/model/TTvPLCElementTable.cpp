// Values put into the element status table from stored texts and data
// words, and the project image's read-only registers beyond the allocated
// size.
#include <algorithm>
#include <charconv>
#include <cstring>

#include "model/OperandHelpers.h"
#include "model/TTvPLC.h"
#include "tvutil/OperandRef.h"

namespace {

// The read-only register area of the 0x400 family holds this many words.
constexpr uint32_t kRORWords = 3072;

bool IsBitElement(unsigned char t) { return t == otX || t == otY || IsMType(t) || t == otS; }
bool IsDoubleWord(unsigned char t) {
  return (t >= otDWX && t <= otDWS) || t == otC32 || t == otDR || t == otDD || t == otDF;
}
bool IsSingleWord(unsigned char t) {
  return IsBitElement(t) || t == otTC || t == otCC || (t >= otWX && t <= otWS) || t == otTV || t == otCV ||
         IsRType(t) || t == otD || t == otF;
}

// A constant text as the 32-bit pattern of a float: a float constant by its
// digits, an integer constant by its value.
bool FloatPattern(const AnsiString& text, unsigned char type, uint32_t number, uint32_t& bits) {
  float value;
  if (type == otConst) {
    value = float(int32_t(number));
  } else {
    AnsiString digits = text;
    std::replace(digits.begin(), digits.end(), ',', '.');
    double d = 0;
    const char* first = digits.data();
    if (*first == '+') ++first;
    const auto [end, error] = std::from_chars(first, digits.data() + digits.size(), d);
    if (error != std::errc() || end != digits.data() + digits.size()) return false;
    value = float(d);
  }
  std::memcpy(&bits, &value, sizeof bits);
  return true;
}

}  // namespace

bool TTvPLC::SetValueFromText(const AnsiString& ref, const AnsiString& valueText, int format) {
  unsigned char type;
  uint32_t number;
  uint16_t addr;
  if (!StrToType(ref.c_str(), type, number) || !TypeToElementAddr(addr, type, number)) return false;
  const bool single = IsSingleWord(type), pair = IsDoubleWord(type);
  if (!single && !pair) return false;
  const AnsiString text = IsBitElement(type) ? (valueText.compare(0, 2, "ON") == 0 ? "1" : "0") : valueText;
  unsigned char valueType;
  uint32_t value;
  if (!StrToType(text.c_str(), valueType, value)) return false;
  if (format == 5) {
    if ((valueType != otConst && valueType != otFloat) || !FloatPattern(text, valueType, value, value))
      return false;
  } else if (valueType != otConst) {
    return false;
  }
  if (uint32_t(addr) + (pair ? 2 : 1) > ElementStatusTable.size()) return false;
  ElementStatusTable[addr] = uint16_t(value);
  if (pair) ElementStatusTable[addr + 1u] = uint16_t(value >> 16);
  return true;
}

bool TTvPLC::SetValueBlock(const AnsiString& ref, const uint8_t* data, int32_t bytes) {
  unsigned char type;
  uint32_t number;
  uint16_t addr;
  if (bytes < 0 || !StrToType(ref.c_str(), type, number) || !TypeToElementAddr(addr, type, number))
    return false;
  if (2u * addr + uint32_t(bytes) > 2u * ElementStatusTable.size()) return false;
  // The stored words are low byte first; an odd last byte fills a cell's low byte.
  for (int32_t i = 0; i < bytes; ++i) {
    uint16_t& cell = ElementStatusTable[addr + size_t(i / 2)];
    cell = (i & 1) ? uint16_t((cell & 0x00FF) | data[i] << 8) : uint16_t((cell & 0xFF00) | data[i]);
  }
  return true;
}

namespace {

// The image's read-only register words from the allocated size up to the
// area's end: [from, to) byte offsets, empty when nothing lies beyond.
std::pair<uint32_t, uint32_t> UnusedROR(const TPLCMem& m) {
  const uint32_t size = m.GetRORSize();
  if (m.OSVersion < 0x400 || size >= kRORWords) return {0, 0};
  const uint32_t head = m.GetRORHead();
  return {head + 2 * size, std::min(head + 2 * kRORWords, TPLCMem::kImageSize)};
}

}  // namespace

bool TTvPLC::RORHasDataBeyondSize() const {
  const TPLCMem& m = *ProjectMem;
  if (m.OSVersion >= 0x500) return false;
  const auto [from, to] = UnusedROR(m);
  return std::any_of(m.Image + std::min(from, to), m.Image + to, [](uint8_t b) { return b != 0xFF; });
}

void TTvPLC::ClearUnusedROR() {
  TPLCMem& m = *ProjectMem;
  const auto [from, to] = UnusedROR(m);
  if (from >= to) return;
  std::fill(m.Image + from, m.Image + to, uint8_t(0xFF));
  m.UpdateRORSum();
}
