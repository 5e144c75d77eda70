// The operands a numeric field of a text table may name.
#include <algorithm>
#include <string_view>

#include "tables/core/TextTable.h"

namespace {

// Where an operand kind's numbers run.
enum class Span : uint8_t {
  UpTo,           // 0 to last, in steps
  Registers,      // R0-R4167 and R5000-R8071
  DataRegisters,  // D0-D4095, before OS 0x400 D0-D3071
};

struct OperandKind {
  std::string_view letters;
  bool word;
  bool pair;  // a double form: two registers, so not the last one; its leading D isn't counted in the length
  Span span;
  uint16_t last;  // UpTo only
  uint16_t step;  // UpTo only: numbers are multiples of it
};

// clang-format off
constexpr OperandKind kOperandKinds[] = {
  // letters word   pair   span                  last  step
  {"X",     false, false, Span::UpTo,           255,  1},
  {"Y",     false, false, Span::UpTo,           255,  1},
  {"M",     false, false, Span::UpTo,           2001, 1},
  {"S",     false, false, Span::UpTo,           999,  1},
  {"T",     true,  false, Span::UpTo,           255,  1},
  {"C",     true,  false, Span::UpTo,           255,  1},
  {"R",     true,  false, Span::Registers,      0,    1},
  {"D",     true,  false, Span::DataRegisters,  0,    1},
  {"WX",    true,  false, Span::UpTo,           240,  8},
  {"WY",    true,  false, Span::UpTo,           240,  8},
  {"WM",    true,  false, Span::UpTo,           1984, 8},
  {"WS",    true,  false, Span::UpTo,           984,  8},
  {"DD",    true,  true,  Span::DataRegisters,  0,    1},
  {"DR",    true,  true,  Span::Registers,      0,    1},
  {"DT",    true,  true,  Span::UpTo,           254,  1},
  {"DC",    true,  true,  Span::UpTo,           198,  1},
  {"DWX",   true,  true,  Span::UpTo,           224,  8},
  {"DWY",   true,  true,  Span::UpTo,           224,  8},
  {"DWM",   true,  true,  Span::UpTo,           1968, 8},
  {"DWS",   true,  true,  Span::UpTo,           968,  8},
};
// clang-format on

// The R registers a double R operand can't start at: the second register
// would lie past the end of a block.
constexpr uint16_t kLastOfRegisterBlocks[] = {3839, 3903, 3967, 4167, 8071};

constexpr int kLastRegister = 4167;
constexpr int kFirstReadOnlyRegister = 5000;
constexpr int kLastReadOnlyRegister = 8071;
constexpr int kLastDataRegister = 4095;
constexpr int kLastDataRegisterBefore400 = 3071;
constexpr size_t kMaxLength = 5;
constexpr size_t kMaxWordGroupLength = 6;  // W.. operands may be one longer

bool InSpan(const OperandKind& kind, int n, uint16_t os) {
  switch (kind.span) {
    case Span::UpTo:
      return n <= kind.last && n % kind.step == 0;
    case Span::Registers:
      if (kind.pair && std::find(std::begin(kLastOfRegisterBlocks), std::end(kLastOfRegisterBlocks), n) !=
                           std::end(kLastOfRegisterBlocks))
        return false;
      return n <= kLastRegister || (n >= kFirstReadOnlyRegister && n <= kLastReadOnlyRegister);
    case Span::DataRegisters: {
      const int last = os >= kLongDataRegistersOS ? kLastDataRegister : kLastDataRegisterBefore400;
      return n <= (kind.pair ? last - 1 : last);
    }
  }
  return false;
}

}  // namespace

FieldOperand CheckFieldOperand(const AnsiString& operand, uint16_t osVersion) {
  std::string_view text(operand);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  if (text.empty()) return {true, false};

  // Letters, then at least one decimal digit and nothing else: constants
  // (a leading digit, '-' or H), hexadecimal constants (a trailing H) and
  // indexed operands (a trailing V or Z) all fail here or find no kind.
  const size_t digits = text.find_first_of("0123456789");
  if (digits == 0 || digits == std::string_view::npos) return {};
  const std::string_view letters = text.substr(0, digits);
  const std::string_view number = text.substr(digits);
  if (number.find_first_not_of("0123456789") != std::string_view::npos) return {};
  const OperandKind* kind = nullptr;
  for (const OperandKind& k : kOperandKinds)
    if (k.letters == letters) kind = &k;
  if (!kind) return {};

  const std::string_view counted = kind->pair ? text.substr(1) : text;
  if (counted.size() > (counted.front() == 'W' ? kMaxWordGroupLength : kMaxLength)) return {};
  int n = 0;
  for (char c : number) n = n * 10 + (c - '0');
  return {InSpan(*kind, n, osVersion), kind->word};
}
