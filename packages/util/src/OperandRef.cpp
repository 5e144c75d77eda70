/*
 * Converts PLC operand text such as X10, DWM16 or 0FFH into a type and a number, and back.
 * StrToType picks a reader by the first character and, except for floats, lets CheckTypeRange have
 * the last word; that check also narrows the type to the sub-range the number lies in. TypeToStr
 * does the reverse, and StrNormalize chains the two to get one spelling per operand. Letters are
 * accepted in either case. Outputs are meaningful only when the call returns true.
 */
#include "tvutil/OperandRef.h"

#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

constexpr uint64_t kMaxU32 = 0xFFFFFFFFull;

char Up(char c) { return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

int HexValue(char c) {
  c = Up(c);
  if (IsDigit(c)) return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Decimal digits to the end of the text, at least one, at most 2^32 - 1.
bool ReadDecimalTail(const char* p, uint32_t& number) {
  // A bare prefix such as "X" ends up here with no digits and is refused.
  if (!*p) return false;
  uint64_t v = 0;
  for (; *p; ++p) {
    if (!IsDigit(*p)) return false;
    v = v * 10 + uint64_t(*p - '0');
    // Checked after each digit, so v stays far below the 64-bit limit however long the text is.
    if (v > kMaxU32) return false;
  }
  number = uint32_t(v);
  return true;
}

// Digits in base 16, 8 or 2 over [p, end); keeps the low 32 bits.
bool ReadRadix(const char* p, const char* end, int base, uint32_t& number) {
  if (p == end) return false;
  uint32_t v = 0;
  for (; p != end; ++p) {
    int d = HexValue(*p);
    // HexValue knows digits up to 15, so the base has to be checked here: 8 is refused in octal
    // and A in binary.
    if (d < 0 || d >= base) return false;
    // Unsigned arithmetic wraps, which drops the high digits: 123456789H gives 0x23456789.
    v = v * uint32_t(base) + uint32_t(d);
  }
  number = v;
  return true;
}

// Float constants must fit a single-precision value: zero, or a magnitude
// between FLT_MIN and FLT_MAX.
bool FloatInRange(const char* p, const char* end) {
  std::string s(p, end);
  // A comma is allowed as decimal point, but from_chars knows only the dot.
  for (char& c : s)
    if (c == ',') c = '.';
  double v = 0;
  auto res = std::from_chars(s.data(), s.data() + s.size(), v);
  if (res.ec == std::errc::result_out_of_range) return false;
  // The whole text must be used up; a number followed by anything else is no constant.
  if (res.ec != std::errc() || res.ptr != s.data() + s.size()) return false;
  double a = std::fabs(v);
  return a == 0 || (a >= double(FLT_MIN) && a <= double(FLT_MAX));
}

// Decimal integer or float over [p, end) (no sign, no suffix).
bool ReadDecimalOrFloat(const char* p, const char* end, bool negative, unsigned char& type,
                        uint32_t& number) {
  if (p == end) return false;
  uint64_t intPart = 0;
  bool overflow = false, isFloat = false, seenPoint = false, seenExp = false;
  bool intDigits = true;  // still in the integer digits
  for (const char* q = p; q != end; ++q) {
    char c = Up(*q);
    if (IsDigit(c)) {
      if (intDigits) {
        intPart = intPart * 10 + uint64_t(c - '0');
        // The overflow is only noted here, because a later point or exponent may still make this a
        // float, for which a long integer part is allowed. Masking keeps intPart small enough for
        // the next digit.
        if (intPart > kMaxU32) overflow = true, intPart &= kMaxU32;
      }
    } else if ((c == '.' || c == ',') && !seenPoint && !seenExp) {
      seenPoint = isFloat = true;
      intDigits = false;
      // A point needs a digit after it, so "5." is refused, while ".5" is fine.
      if (q + 1 == end || !IsDigit(q[1])) return false;
    } else if (c == 'E' && q != p && !seenExp) {
      seenExp = isFloat = true;
      intDigits = false;
      const char* d = q + 1;
      if (d != end && (*d == '+' || *d == '-')) ++d;
      if (d == end) return false;
      // The exponent is checked to the end at once; the outer loop then merely passes over its
      // sign and digits.
      for (const char* e = d; e != end; ++e)
        if (!IsDigit(*e)) return false;
    } else if (seenExp && (c == '+' || c == '-') && Up(q[-1]) == 'E') {
      // sign right after the exponent mark, checked above
    } else {
      return false;  // hex letter without H, a second point or exponent, junk
    }
  }
  if (isFloat) {
    if (!FloatInRange(p, end)) return false;
    type = otFloat;
    // For a float, number holds just the digits before the point: 12.5 gives 12.
    number = uint32_t(intPart);
    return true;
  }
  if (overflow) return false;
  // The negative limit is one higher than INT32_MAX, so -2147483648 is accepted. Without a sign
  // the full unsigned range is allowed.
  if (negative ? intPart > 0x80000000ull : intPart > kMaxU32) return false;
  type = otConst;
  number = uint32_t(intPart);
  return true;
}

// A numeric constant: the body after an optional "-".
bool ReadNumber(const char* p, bool negative, unsigned char& type, uint32_t& number) {
  size_t n = std::strlen(p);
  if (n == 0) return false;
  const char* end = p + n;
  char last = Up(end[-1]);
  // The suffix decides the base, and H is tested on the last character alone, so 1BH is hex 27
  // while 101B is binary 5.
  int base = last == 'H' ? 16 : last == 'O' ? 8 : last == 'B' ? 2 : 10;
  if (base == 10) return ReadDecimalOrFloat(p, end, negative, type, number);
  if (negative) return false;  // no sign before hex, octal or binary
  type = otConst;
  return ReadRadix(p, end - 1, base, number);
}

// 'text' or "text": the last four characters' bytes, the first highest.
bool ReadQuoted(const char* p, uint32_t& number) {
  const char q = *p++;
  uint32_t v = 0;
  for (;;) {
    if (!*p) return false;  // no closing quote
    if (*p == q) {
      // A doubled quote stands for one quote character and does not end the text.
      if (p[1] == q) {
        v = (v << 8) | uint8_t(q);
        p += 2;
        continue;
      }
      if (p[1]) return false;  // text after the closing quote
      break;
    }
    // Older characters are shifted out at the top: 'AB' gives 0x4142, and 'ABCDE' keeps only BCDE,
    // 0x42434445. Empty quotes give 0.
    v = (v << 8) | uint8_t(*p++);
  }
  number = v;
  return true;
}

// The element prefix at text[0..]; on success *digits is where its digits start.
bool ReadPrefix(const char* text, unsigned char& type, const char** digits) {
  const char c0 = Up(text[0]);
  const char c1 = Up(text[1]);
  // Returns int rather than a type so that -1 can report a letter that names no group.
  auto groupOf = [](char c, unsigned char m, unsigned char s, unsigned char x, unsigned char y) -> int {
    return c == 'M' ? m : c == 'S' ? s : c == 'X' ? x : c == 'Y' ? y : -1;
  };
  switch (c0) {
    case 'X':
      type = otX;
      *digits = text + 1;
      return true;
    case 'Y':
      type = otY;
      *digits = text + 1;
      return true;
    case 'M':
      type = otM;
      *digits = text + 1;
      return true;
    case 'S':
      type = otS;
      *digits = text + 1;
      return true;
    case 'R':
      type = otR;
      *digits = text + 1;
      return true;
    case 'F':
      type = otF;
      *digits = text + 1;
      return true;
    case 'T':
    case 'C': {
      type = c0 == 'T' ? otTV : otCV;
      const char* p = text + 1;
      // D and R after the T or C are optional and change nothing: TDR5 reads the same as T5.
      if (Up(*p) == 'D') ++p;
      if (Up(*p) == 'R') ++p;
      *digits = p;
      return true;
    }
    case 'D': {
      *digits = text + 2;
      if (c1 == 'D')
        type = otDD;
      else if (c1 == 'F')
        type = otDF;
      else if (c1 == 'R')
        type = otDR;
      else if (IsDigit(c1))
        type = otD, *digits = text + 1;
      else if (c1 == 'W') {
        int t = groupOf(Up(text[2]), otDWM, otDWS, otDWX, otDWY);
        if (t < 0) return false;
        type = (unsigned char)t;
        *digits = text + 3;
      } else {
        return false;
      }
      return true;
    }
    case 'W': {
      int t = groupOf(c1, otWM, otWS, otWX, otWY);
      if (t < 0) return false;
      type = (unsigned char)t;
      *digits = text + 2;
      return true;
    }
    default:
      return false;
  }
}

}  // namespace

bool StrToType(const char* text, unsigned char& type, uint32_t& number) {
  if (!text || !*text) return false;
  // ReadQuoted sets only the number, so the type must already be otConst here. The other branches
  // overwrite it.
  type = otConst;
  number = 0;
  const size_t len = std::strlen(text);
  const char c0 = Up(text[0]);
  const bool endsH = Up(text[len - 1]) == 'H';
  bool ok;
  if (c0 == '\'' || c0 == '"') {
    ok = ReadQuoted(text, number);
  } else if (c0 == '-') {
    // The sign must be followed by a digit, which rules out "-X1" as well as "-.5".
    if (!IsDigit(text[1])) return false;
    ok = ReadNumber(text + 1, true, type, number);
    // Negates in two's complement: -1 becomes 0xFFFFFFFF, which TypeToStr prints as -1 again.
    if (ok && type == otConst) number = uint32_t(0u - number);
  } else if (c0 == 'P') {
    if (len != 2 || !IsDigit(text[1])) return false;
    type = otD;
    // P0 to P9 are other names for D4080 to D4089.
    number = 4080u + uint32_t(text[1] - '0');
    ok = true;
  } else if (c0 == 'V' || c0 == 'Z') {
    if (len != 1) return false;
    type = otR3968;
    // V and Z are other names for R4164 and R4165.
    number = c0 == 'V' ? 4164 : 4165;
    // A, B and E begin no element name, so they always go to the number reader. C, D and F do
    // begin one, and only a final H makes them hex: D10 is a register, D10H is the constant 3344.
    ok = true;
  } else if (IsDigit(c0) || c0 == '.' || c0 == ',' || c0 == 'A' || c0 == 'B' || c0 == 'E' ||
             ((c0 == 'C' || c0 == 'D' || c0 == 'F') && endsH)) {
    ok = ReadNumber(text, false, type, number);
  } else {
    const char* digits = nullptr;
    ok = ReadPrefix(text, type, &digits) && ReadDecimalTail(digits, number);
  }
  if (!ok) return false;
  // CheckTypeRange has no case for floats and would refuse them; FloatInRange has already checked
  // the value.
  if (type == otFloat) return true;
  return CheckTypeRange(type, number);
}

// Checks the number against its type and may replace the type, but leaves the number as it is. Any
// type of the M, C or R family can be passed in: M1912 becomes otM2, C200 becomes otC32 and R4000
// becomes otR3968. The type changes only on success.
bool CheckTypeRange(unsigned char& type, uint32_t& number) {
  const uint32_t n = number;
  // Bit groups must start at a multiple of 8, and `max` is the last start whose bits still fit:
  // WX240 covers 16 bits up to X255, DWX224 covers 32 up to the same X255.
  auto group = [n](uint32_t max) { return n <= max && n % 8 == 0; };
  auto rArea = [n]() { return n <= 4167 || (n >= 5000 && n <= 8071); };
  switch (type) {
    case otConst:
    case otTR:
    case otSO:
    case otFO:
    case otNoBit:
      return true;
    case otX:
    case otY:
    case otTC:
    case otTV:
      return n <= 255;
    case otM:
    case otM2:
      if (n > 2001) return false;
      type = n < 1912 ? otM : otM2;
      return true;
    case otS:
      return n <= 999;
    case otCC:
    case otCV:
    case otC32:
      if (n > 255) return false;
      if (n >= 200) type = otC32;
      return true;
    case otWX:
    case otWY:
      return group(240);
    case otWM:
      return group(1896);
    case otWS:
      return group(984);
    case otDWX:
    case otDWY:
      return group(224);
    case otDWM:
      return group(1880);
    case otDWS:
      return group(968);
    case otR:
    case otR3840:
    case otR3904:
    case otR3968:
    case otR5000:
      if (n <= 3839)
        type = otR;
      else if (n <= 3903)
        type = otR3840;
      else if (n <= 3967)
        type = otR3904;
      else if (n <= 4167)
        type = otR3968;
      else if (n >= 5000 && n <= 8071)
        type = otR5000;
      else
        return false;
      return true;
    case otD:
      return n <= 4095;
    case otF:
      return n <= 8191;
    case otRV:
    case otRZ:
      return rArea();
    case otDR:
      // A pair takes registers n and n + 1, and both must lie in one area. R3839, R3903, R3967,
      // R4167 and R8071 are the last of theirs, so no pair may start there.
      return n <= 8070 && n != 3839 && n != 3903 && n != 3967 && !(n >= 4167 && n <= 4999);
    case otDD:
      return n <= 4094;
    case otDF:
      return n <= 8190;
    default:
      return false;
  }
}

// `out` needs room for 16 bytes. The number isn't checked against the type's range; a type without
// a text form, such as otFloat, writes "?" and returns false.
bool TypeToStr(char* out, unsigned char type, uint32_t number) {
  const int v = int(int32_t(number));
  const char* fmt = nullptr;
  switch (type) {
    case otConst:
      fmt = "%d";
      break;
    case otX:
      fmt = "X%d";
      break;
    case otY:
      fmt = "Y%d";
      break;
    case otTR:
      fmt = "TR%d";
      break;
    case otM:
    case otM2:
      fmt = "M%d";
      break;
    case otS:
      fmt = "S%d";
      break;
    case otTC:
    case otTV:
      fmt = "T%d";
      break;
    case otCC:
    case otCV:
    case otC32:
      fmt = "C%d";
      break;
    case otSO:
      fmt = "SO%d";
      break;
    case otFO:
      fmt = "FO%d";
      break;
    case otNoBit:
      // otNoBit has an empty text, which still counts as success.
      fmt = "";
      break;
    case otWX:
      fmt = "WX%d";
      break;
    case otWY:
      fmt = "WY%d";
      break;
    case otWM:
      fmt = "WM%d";
      break;
    case otWS:
      fmt = "WS%d";
      break;
    case otR:
    case otR3840:
    case otR3904:
    case otR5000:
      fmt = "R%d";
      break;
    case otR3968:
      // The short names win over the R form, so R4164 read by StrToType comes back as V.
      fmt = number == 4164 ? "V" : number == 4165 ? "Z" : "R%d";
      break;
    case otD:
      // Likewise D4085 comes back as P5, whichever way it was written.
      if (number >= 4080 && number <= 4089) {
        std::sprintf(out, "P%d", v - 4080);
        return true;
      }
      fmt = "D%d";
      break;
    case otF:
      fmt = "F%d";
      break;
    case otRV:
      fmt = "R%dV";
      break;
    case otRZ:
      fmt = "R%dZ";
      break;
    case otDWX:
      fmt = "DWX%d";
      break;
    case otDWY:
      fmt = "DWY%d";
      break;
    case otDWM:
      fmt = "DWM%d";
      break;
    case otDWS:
      fmt = "DWS%d";
      break;
    case otDR:
      fmt = "DR%d";
      break;
    case otDD:
      fmt = "DD%d";
      break;
    case otDF:
      fmt = "DF%d";
      break;
    default:
      std::strcpy(out, "?");
      return false;
  }
  std::snprintf(out, 16, fmt, v);
  return true;
}

// Gives "X10" for "x010" and "10" for "0ah". If the text can't be parsed, `out` is left untouched;
// a float parses but has no text form, so `out` becomes "?" and the result is false.
bool StrNormalize(char* out, const char* in) {
  unsigned char type;
  uint32_t number;
  return StrToType(in, type, number) && TypeToStr(out, type, number);
}

bool TypeToDType(unsigned char&, uint32_t&) { return true; }
