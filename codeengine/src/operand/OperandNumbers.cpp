// Fixed-field number readers and writers of the operand texts.

#include <cstring>

#include "operand/OperandText.h"

namespace quillcore {
namespace {

// Digit value of c in the given base (upper-case hex only), -1 when none.
int DigitValue(char c, int base) {
  if (c >= '0' && c <= '9') return c - '0';
  if (base == 16 && c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Returns 0 on success and 1 on failure, in which case *value is left untouched. Trailing blanks
// and NULs are cut, but one before or between digits counts as a zero digit, so "1 2" reads as
// 102. Too many digits wrap in T without an error: 70000 read into 16 bits gives 4464, so callers
// have to limit the length themselves.
template <typename T>
int ReadField(const char* text, int width, int base, T* value) {
  int end = width;
  while (end > 0 && (text[end - 1] == ' ' || text[end - 1] == '\0')) --end;
  if (end == 0) return 1;
  T v = 0;
  for (int i = 0; i < end; ++i) {
    const char c = text[i];
    const int d = (c == ' ' || c == '\0') ? 0 : DigitValue(c, base);
    if (d < 0) return 1;
    v = static_cast<T>(v * base + d);
  }
  *value = v;
  return 0;
}

// Writes the digits of value right-aligned into out[0, width) after filling it
// with fill; returns the digit count (cut to width).
int WriteDigits(char* out, int width, uint32_t value, int base, char fill) {
  std::memset(out, fill, width);
  char digits[16];
  int n = 0;
  // Runs at least once, so that zero still prints one digit.
  do {
    const int d = static_cast<int>(value % base);
    digits[n++] = static_cast<char>(d < 10 ? '0' + d : 'A' + d - 10);
    value /= base;
  } while (value != 0 && n < 16);
  // Digits are collected lowest first, so the cut drops the high ones: 12345 in width 3 shows 345.
  if (n > width) n = width;
  for (int i = 0; i < n; ++i) out[width - 1 - i] = digits[i];
  return n;
}

// Takes 64 bits so that -2147483648 can be negated without overflow. The count returned includes
// the sign.
int WriteSignedValue(char* out, int width, int64_t value) {
  const bool neg = value < 0;
  const uint32_t mag = static_cast<uint32_t>(neg ? -value : value);
  int n = WriteDigits(out, width, mag, 10, ' ');
  if (neg && n < width) {
    out[width - 1 - n] = '-';
    ++n;
  }
  return n;
}

}  // namespace

int ReadDecimal16(const char* text, int width, uint16_t* value) { return ReadField(text, width, 10, value); }
int ReadHex16(const char* text, int width, uint16_t* value) { return ReadField(text, width, 16, value); }
int ReadDecimal32(const char* text, int width, uint32_t* value) { return ReadField(text, width, 10, value); }
int ReadHex32(const char* text, int width, uint32_t* value) { return ReadField(text, width, 16, value); }

int WriteUnsigned(char* out, int width, uint32_t value) { return WriteDigits(out, width, value, 10, ' '); }

int WriteUnsignedLeft(char* out, int width, uint32_t value) {
  WriteDigits(out, width, value, 10, ' ');
  return SqueezeText(out, width);
}

// Packs two results into one int: the digit count in the low 16 bits and the last digit above
// them. 27 in width 4 writes 0027 and returns 7 * 65536 + 2.
int WriteUnsignedZero(char* out, int width, uint32_t value) {
  const int n = WriteDigits(out, width, value, 10, '0');
  const int last = (value % 10);
  return (last << 16) | n;
}

int WriteSigned16(char* out, int width, int16_t value) { return WriteSignedValue(out, width, value); }
int WriteSigned32(char* out, int width, int32_t value) { return WriteSignedValue(out, width, value); }

// The field is zero-filled, so its full width counts as text.
int WriteHex16(char* out, int width, uint16_t value) {
  WriteDigits(out, width, value, 16, '0');
  return width;
}

int WriteHex32(char* out, int width, uint32_t value) {
  WriteDigits(out, width, value, 16, '0');
  return width;
}

// Works in place because n never passes i. Blanks between characters go as well, the freed tail is
// blanked, and no NUL is added.
int SqueezeText(char* buffer, int width) {
  int n = 0;
  for (int i = 0; i < width; ++i)
    if (buffer[i] != ' ') buffer[n++] = buffer[i];
  for (int i = n; i < width; ++i) buffer[i] = ' ';
  return n;
}

int TrimRight(const char* text, int length) {
  while (length > 0 && text[length - 1] == ' ') --length;
  return length;
}

}  // namespace quillcore
