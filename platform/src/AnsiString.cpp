/*
 * Formats in two passes: the first only measures the text, the second writes it, so args is copied
 * because measuring uses it up.
 */
#include "platform/AnsiString.h"

#include <cstdio>

AnsiString FormatV(const char* fmt, va_list args) {
  va_list copy;
  va_copy(copy, args);
  int n = std::vsnprintf(nullptr, 0, fmt, copy);
  va_end(copy);
  if (n <= 0) return {};
  AnsiString out(size_t(n), '\0');
  std::vsnprintf(out.data(), size_t(n) + 1, fmt, args);
  return out;
}

AnsiString Format(const char* fmt, ...) {
  va_list args;
  va_start(args, fmt);
  AnsiString out = FormatV(fmt, args);
  va_end(args);
  return out;
}
