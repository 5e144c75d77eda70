/*
 * Tests password characters and lays typed text into the fixed-size field over a background of
 * fill bytes.
 */
#include "editor/core/dialogs/PasswordField.h"

#include <algorithm>

bool IsPasswordChar(char32_t c) {
  return (c >= U'0' && c <= U'9') || (c >= U'A' && c <= U'Z') || (c >= U'a' && c <= U'z');
}

PasswordBytes PasswordFieldOf(std::string_view text, int length, uint8_t fill) {
  const size_t used = size_t(std::clamp(length, 0, kPasswordFieldSize));
  PasswordBytes field;
  field.fill(fill);
  if (text.empty()) return field;
  // "AB" with length 6 gives 'A', 'B', four blanks, then two fill bytes.
  for (size_t i = 0; i < used; ++i) field[i] = i < text.size() ? uint8_t(text[i]) : uint8_t(' ');
  return field;
}
