// Value display formats, dial-string registers and cell-line splitting.
#include <cmath>
#include <cstdio>
#include <cstring>

#include "tvutil/HexText.h"

namespace {

// Writes the highest bit first and needs bits + 2 bytes: 18 for a word, 34 for a double word.
void FormatBinary(char* out, uint32_t value, int bits) {
  for (int i = 0; i < bits; ++i) out[i] = (value >> (bits - 1 - i)) & 1 ? '1' : '0';
  out[bits] = 'B';
  out[bits + 1] = 0;
}

// The bytes high first between single quotes; quotes doubled, bytes outside
// 0x20-0x7E shown as blanks.
void FormatText(char* out, uint32_t value, int bytes) {
  // Four quote characters are the longest case: two outer quotes, eight inner ones and the 0 make
  // 11 bytes.
  int n = 0;
  out[n++] = '\'';
  for (int i = bytes - 1; i >= 0; --i) {
    const unsigned char c = (unsigned char)(value >> (8 * i));
    if (c == '\'') out[n++] = '\'';
    out[n++] = (c >= 0x20 && c <= 0x7E) ? char(c) : ' ';
  }
  out[n++] = '\'';
  out[n] = 0;
}

// IEEE single-precision bits; an all-ones exponent prints as an infinity of
// the same sign.
void FormatFloat(char* out, uint32_t bits) {
  // Clearing the fraction bits turns a NaN into an infinity: 0x7FC00000 becomes 0x7F800000.
  if ((bits & 0x7F800000u) == 0x7F800000u) bits &= 0xFF800000u;
  float f;
  std::memcpy(&f, &bits, sizeof f);
  std::snprintf(out, 32, "%.8g", double(f));
}

constexpr int kDialNibbles = 24;
constexpr unsigned kDialEnd = 14;
constexpr unsigned kDialEmpty = 15;

// A comma and 'A' share code 10, so an 'A' comes back from RegToTelphone as a comma.
int DialCode(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c == ',' || c == 'A') return 10;
  if (c == '#') return 11;
  if (c == '*') return 12;
  return -1;
}

// Four codes fit in a register, the first in the lowest nibble.
unsigned GetNibble(const unsigned short* regs, int i) { return (regs[i / 4] >> (4 * (i % 4))) & 0xF; }

// The code is ORed in, so the nibble must still be 0; TelphoneToReg starts from zeroed words for
// this.
void SetNibble(unsigned short* regs, int i, unsigned code) {
  regs[i / 4] = (unsigned short)(regs[i / 4] | (code << (4 * (i % 4))));
}

// GBK: a byte from 0x81 starts a double-byte character.
bool IsLeadByte(unsigned char c) { return c >= 0x81 && c <= 0xFE; }

}  // namespace

void WordToFmtStr(char* out, unsigned short value, unsigned short format) {
  switch (format) {
    case vfSigned:
      std::sprintf(out, "%d", int(int16_t(value)));
      break;
    case vfBinary:
      FormatBinary(out, value, 16);
      break;
    case vfHex:
      std::sprintf(out, "%04XH", unsigned(value));
      break;
    case vfText:
      FormatText(out, value, 2);
      break;
    case vfUnsigned:
      std::sprintf(out, "%u", unsigned(value));
      break;
    default:
      out[0] = 0;
      break;  // no float form of 16 bits, unknown formats
  }
}

// The buffer must hold the longest form, binary, at 34 bytes; an unknown format gives an empty
// text.
void DWordToFmtStr(char* out, uint32_t value, unsigned short format) {
  switch (format) {
    case vfSigned:
      std::sprintf(out, "%d", int(int32_t(value)));
      break;
    case vfBinary:
      FormatBinary(out, value, 32);
      break;
    case vfHex:
      std::sprintf(out, "%08XH", unsigned(value));
      break;
    case vfText:
      FormatText(out, value, 4);
      break;
    case vfUnsigned:
      std::sprintf(out, "%u", unsigned(value));
      break;
    case vfFloat:
      FormatFloat(out, value);
      break;
    default:
      out[0] = 0;
      break;
  }
}

// Packs up to 23 characters and an end mark into six registers: "12" gives codes 1, 2, 14 and a
// first word of 0x0E21. The words are built locally, so a rejected number leaves regs untouched.
bool TelphoneToReg(const char* phone, unsigned short* regs) {
  unsigned short words[kDialNibbles / 4] = {};
  if (!phone || !*phone) {
    // RegToTelphone returns false for this mark, so an empty number doesn't read back as an empty
    // text.
    words[0] = kDialEmpty;
  } else {
    int i = 0;
    for (const char* p = phone; *p; ++p, ++i) {
      const int code = DialCode(*p);
      if (code < 0 || i >= kDialNibbles - 1) return false;  // needs a nibble left for the end mark
      SetNibble(words, i, unsigned(code));
    }
    SetNibble(words, i, kDialEnd);
  }
  std::memcpy(regs, words, sizeof words);
  return true;
}

// Fails on code 13 or 15 before the end mark, or when no end mark is found in 24 nibbles. The
// output is written only on success and takes at most 24 bytes.
bool RegToTelphone(const unsigned short* regs, char* out) {
  static constexpr char kChars[] = "0123456789,#*";
  char text[kDialNibbles + 1];
  for (int i = 0; i < kDialNibbles; ++i) {
    const unsigned code = GetNibble(regs, i);
    if (code == kDialEnd) {
      std::memcpy(out, text, size_t(i));
      out[i] = 0;
      return true;
    }
    if (code > 12) return false;
    text[i] = kChars[code];
  }
  return false;
}

// Splits a text longer than 8 bytes in two, preferably after a blank. The first line takes up to 9
// bytes plus the 0; the second has no limit here, so line2 must have room for the rest.
bool DecomposeStr(const char* text, char* line1, char* line2) {
  const size_t len = std::strlen(text);
  if (len <= 8) {
    std::memcpy(line1, text, len + 1);
    line2[0] = 0;
    return true;
  }
  // Mark where characters start so that only single-byte blanks count and a
  // double-byte character at byte 8 stays whole.
  bool single[10] = {};
  size_t split = 8;
  for (size_t i = 0; i < 9;) {
    const bool lead = IsLeadByte((unsigned char)text[i]) && text[i + 1];
    single[i] = !lead;
    if (lead && i == 7) split = 9;
    i += lead ? 2 : 1;
  }
  for (size_t i = split; i-- > 0;) {
    if (single[i] && text[i] == ' ') {
      // The last blank is used only if at most 8 bytes follow it: "Pump Station" becomes "Pump "
      // and "Station", while "Pump Station 12" is cut at byte 8. An earlier blank would leave an
      // even longer rest, so the search ends here.
      if (len - i - 1 < 9) split = i + 1;
      break;
    }
  }
  std::memcpy(line1, text, split);
  line1[split] = 0;
  std::strcpy(line2, text + split);
  return true;
}
