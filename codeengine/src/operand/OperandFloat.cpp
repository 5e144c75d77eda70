// Floating-point operand texts: the syntax and magnitude check, and the
// conversion with the user's decimal separator.

#include <langinfo.h>
#include <locale.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "operand/OperandErrors.h"
#include "operand/OperandText.h"

namespace quillcore {
namespace {

char ReadSeparatorOfUserLocale() {
  // A private locale object: the process-wide locale stays as the host set it.
  locale_t user = newlocale(LC_NUMERIC_MASK, "", static_cast<locale_t>(nullptr));
  if (!user) return '.';
  const char* radix = nl_langinfo_l(RADIXCHAR, user);
  const char sep = (radix && (radix[0] == ',' || radix[0] == '.')) ? radix[0] : '.';
  freelocale(user);
  return sep;
}

char g_separator = ReadSeparatorOfUserLocale();

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

char UserDecimalSeparator() { return g_separator; }
void ReloadUserDecimalSeparator() { g_separator = ReadSeparatorOfUserLocale(); }

bool CheckFloatText(std::string_view text) {
  const int n = static_cast<int>(text.size());
  if (n == 0) return false;
  int point = -1, expo = -1;
  for (int i = 0; i < n; ++i) {
    const char c = text[i];
    if (IsDigit(c)) continue;
    if (c == '.' || c == ',') {
      if (point >= 0 || i == 0 || expo >= 0) return false;
      point = i;
    } else if (c == 'E' || c == 'e') {
      if (expo >= 0 || i == 0) return false;
      expo = i;
    } else if (c == '+' || c == '-') {
      if (i != 0 && !(expo >= 0 && i == expo + 1)) return false;
    } else {
      return false;
    }
  }
  const int mantEnd = expo >= 0 ? expo : n;
  if (point >= 0 && !(point + 1 < mantEnd && IsDigit(text[point + 1]))) return false;
  int expDigits = 0, x = 0;
  bool expNegative = false;
  if (expo >= 0) {
    int i = expo + 1;
    if (i < n && (text[i] == '+' || text[i] == '-')) expNegative = text[i++] == '-';
    for (; i < n; ++i) {
      if (x < 10000) x = x * 10 + (text[i] - '0');
      ++expDigits;
    }
    if (expDigits == 0) return false;
  }
  // Decimal exponent of the first significant digit, and the two digits that
  // decide the border case.
  int e = 0, first = -1, second = -1;
  bool afterPoint = false;
  for (int i = 0; i < mantEnd; ++i) {
    const char c = text[i];
    if (c == '.' || c == ',') {
      afterPoint = true;
      continue;
    }
    if (!IsDigit(c)) continue;
    if (first < 0) {
      if (c != '0')
        first = c - '0';
      else if (afterPoint)
        --e;
      continue;
    }
    if (second < 0) second = c - '0';
    if (!afterPoint) ++e;
  }
  if (first < 0) return true;  // the value is zero
  if (second < 0) second = expo >= 0 && expDigits > 0 ? text[n - expDigits] - '0' : 0;
  const bool bigDigits = first > 3 || second > 4;
  if (!expNegative) {
    const int m = e + x;
    return m < 38 || (m == 38 && !bigDigits);
  }
  const int m = e - x;
  return m > -38 || (m == -38 && !bigDigits);
}

int ParseFloatText(std::string_view text, uint16_t* low, uint16_t* high) {
  float value = 0.0f;
  if (!(text.size() == 1 && text[0] == '-')) {
    if (!CheckFloatText(text)) return kErrDecDigits;
    std::string copy(text);
    for (char& c : copy) {
      if (c != '.' && c != ',') continue;
      // Only the user's separator is a decimal point; the other one would cut
      // the number short, so the text is refused instead of misread.
      if (c != g_separator) return kErrDecDigits;
      c = '.';
    }
    static const locale_t cLocale = newlocale(LC_NUMERIC_MASK, "C", static_cast<locale_t>(nullptr));
    value = strtof_l(copy.c_str(), nullptr, cLocale);
  }
  uint32_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  *low = static_cast<uint16_t>(bits);
  *high = static_cast<uint16_t>(bits >> 16);
  return 0;
}

}  // namespace quillcore
