// Printing a floating-point constant the way the editor and the listing show it.

#include <locale.h>

#include <bit>
#include <cmath>
#include <cstdio>

#include "operand/OperandText.h"

namespace quillcore {

int FloatValueText(uint16_t low, uint16_t high, char* out, size_t size) {
  if (size == 0) return 0;
  const uint32_t bits = (uint32_t(high) << 16) | low;
  float value = std::bit_cast<float>(bits);
  if ((bits & 0x7F800000u) == 0x7F800000u) value = (bits & 0x80000000u) ? -INFINITY : INFINITY;
  // Printed in the "C" locale whatever the host set, then given the user's separator.
  static const locale_t cLocale = newlocale(LC_NUMERIC_MASK, "C", static_cast<locale_t>(nullptr));
  const locale_t previous = uselocale(cLocale);
  int n = std::snprintf(out, size, "%.8G", double(value));
  uselocale(previous);
  if (n < 0) n = 0;
  if (size_t(n) >= size) n = int(size - 1);
  for (int i = 0; i < n; ++i)
    if (out[i] == '.') out[i] = UserDecimalSeparator();
  return n;
}

}  // namespace quillcore
