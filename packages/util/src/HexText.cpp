/*
 * Converts between hex text and bytes or words, high digit first. The wider readers and writers
 * are built from the byte ones, so they share digit order and upper-case output. Except for
 * StrToHex, the readers check nothing and expect fixed-width upper-case text.
 */
#include "tvutil/HexText.h"

#include <cstdio>

namespace {

constexpr char kHexDigits[] = "0123456789ABCDEF";

int HexDigitAnyCase(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

}  // namespace

// Any other character, lower-case hex included, counts as 0, so "1a" reads as 0x10.
unsigned char StrToChar(char c) {
  if (c >= '0' && c <= '9') return (unsigned char)(c - '0');
  if (c >= 'A' && c <= 'F') return (unsigned char)(c - 'A' + 10);
  return 0;
}

unsigned char StrToByte(const char* text) {
  return (unsigned char)((StrToChar(text[0]) << 4) | StrToChar(text[1]));
}

unsigned short StrToWord(const char* text) {
  return (unsigned short)((StrToByte(text) << 8) | StrToByte(text + 2));
}

uint32_t StrToDWord(const char* text) { return (uint32_t(StrToWord(text)) << 16) | StrToWord(text + 4); }

// Reads exactly 2 * count characters and doesn't stop at a terminating 0.
void StrToBMem(const char* text, unsigned char* out, unsigned short count) {
  for (unsigned i = 0; i < count; ++i) out[i] = StrToByte(text + 2 * i);
}

void StrToWMem(const char* text, unsigned short* out, unsigned short count) {
  for (unsigned i = 0; i < count; ++i) out[i] = StrToWord(text + 4 * i);
}

// Takes one or two digits of either case: "7" gives 7, "fF" gives 255. A failure after the first
// check has already overwritten out.
bool StrToHex(const char* text, unsigned char& out) {
  if (!text || !text[0]) return false;
  out = 0;
  for (int i = 0; text[i]; ++i) {
    const int d = HexDigitAnyCase(text[i]);
    if (i >= 2 || d < 0) return false;
    out = (unsigned char)((out << 4) | d);
  }
  return true;
}

void ByteToStr(char* out, unsigned char value) {
  out[0] = kHexDigits[value >> 4];
  out[1] = kHexDigits[value & 0xF];
}

void WordToStr(char* out, unsigned short value) {
  ByteToStr(out, (unsigned char)(value >> 8));
  ByteToStr(out + 2, (unsigned char)(value & 0xFF));
}

// Needs room for 2 * count + 1 characters, as only the list writers add the terminating 0.
void BMemToStr(char* out, const unsigned char* data, unsigned short count) {
  for (unsigned i = 0; i < count; ++i) ByteToStr(out + 2 * i, data[i]);
  out[2 * count] = 0;
}

void WMemToStr(char* out, const unsigned short* data, unsigned short count) {
  for (unsigned i = 0; i < count; ++i) WordToStr(out + 4 * i, data[i]);
  out[4 * count] = 0;
}
