// Address texts of link-table items: the short decimal form, the V4 hex form
// and the long form.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "tvutil/OperandRef.h"
#include "tvutil/RefCodes.h"

namespace {

constexpr unsigned short kOsV4 = 0x0400;
// Below this version both otD and otDD are refused by the short form.
constexpr unsigned short kOsWithD = 0x0300;
// Every snprintf here gets this limit, so out must have room for 16 bytes including the
// terminator.
constexpr size_t kOut = 16;

// Each accepted type sets exactly one of the three formats, which the tail then prints; a refused
// type returns before out is touched.
bool ShortLinkStr(char* out, unsigned char type, uint32_t number, unsigned short os) {
  const int n = int(number);
  const char* one = nullptr;   // format with the number once
  const char* two = nullptr;   // format with the number twice
  const char* span = nullptr;  // format with number and (64-bit) number + step
  int step = 1;
  switch (type) {
    case otX:
      one = "X%04d";
      break;
    case otY:
      one = "Y%04d";
      break;
    case otM:
    case otM2:
      one = "M%04d";
      break;
    case otS:
      one = "S%04d";
      break;
    case otTC:
    case otTV:
      // Number 5 prints as TR005 TD005.
      two = "TR%03d TD%03d";
      break;
    case otCC:
    case otCV:
    case otC32:
      two = "CR%03d CD%03d";
      break;
    case otWX:
      one = "I%04d";
      break;
    case otWY:
      one = "O%04d";
      break;
    case otWM:
      one = "A%04d";
      break;
    case otWS:
      one = "F%04d";
      break;
    case otD:
      if (os < kOsWithD) return false;
      one = "D%04d";
      break;
    case otDWX:
      // Numbers count bits here, so the second word starts 16 further on: 16 prints as I0016
      // I0032.
      span = "I%04d I%04lld";
      step = 16;
      break;
    case otDWY:
      span = "O%04d O%04lld";
      step = 16;
      break;
    case otDWM:
      span = "A%04d A%04lld";
      step = 16;
      break;
    case otDWS:
      span = "F%04d F%04lld";
      step = 16;
      break;
    case otDR:
      // Registers count by one, so step keeps its default: 5 prints as R0005 R0006.
      span = "R%04d R%04lld";
      break;
    case otDD:
      if (os < kOsWithD) return false;
      span = "D%04d D%04lld";
      break;
    default:
      if (!IsRType(type)) return false;
      one = "R%04d";
  }
  if (one)
    std::snprintf(out, kOut, one, n);
  else if (two)
    std::snprintf(out, kOut, two, n, n);
  // The second number of a pair counted past the first, in 64 bits so that no
  // number overflows.
  else
    std::snprintf(out, kOut, span, n, static_cast<long long>(n) + step);
  return true;
}

// Writes one area character and four hex digits; the bit areas are addressed by byte, the register
// areas by the number itself.
bool V4LinkStr(char* out, unsigned char type, uint32_t number) {
  const unsigned n = unsigned(number) & 0xFFFF;
  const unsigned b = unsigned(number / 8);
  // maxIndex keeps the whole value inside its area: the 256 otX bits fill bytes 0-31, so a
  // two-byte value can start at 30 at the latest, and number 248, in byte 31, prints as 4001E.
  auto byteIndex = [&](char area, unsigned maxIndex) {
    std::snprintf(out, kOut, "%c%04X", area, std::min(b, maxIndex) & 0xFFFF);
    return true;
  };
  // Writes two addresses, the value's index and then the byte that holds its bit: otTC 16 prints
  // as ;0010 80002.
  auto counted = [&](char area, unsigned value, char bitArea) {
    std::snprintf(out, kOut, "%c%04X %c%04X", area, value & 0xFFFF, bitArea, std::min(b, 30u) & 0xFFFF);
    return true;
  };
  auto plain = [&](char area) {
    std::snprintf(out, kOut, "%c%04X", area, n);
    return true;
  };
  switch (type) {
    case otX:
    case otWX:
      return byteIndex('4', 30);
    case otY:
    case otWY:
      return byteIndex('5', 30);
    case otS:
    case otWS:
      return byteIndex('6', 123);
    case otM:
    case otM2:
    case otWM:
      return byteIndex('7', 249);
    case otTC:
    case otTV:
      return counted(';', n, '8');
    case otCC:
    case otCV:
      return counted('<', n, '9');
    case otC32:
      // The value index counts from 200 while the byte still comes from the full number: 201
      // prints as |0001 90019.
      return counted('|', unsigned(number - 200), '9');
    case otDWX:
      // Four bytes are covered here, so the cap is two lower than for the single word.
      return byteIndex('t', 28);
    case otDWY:
      return byteIndex('u', 28);
    case otDWM:
      return byteIndex('w', 247);
    case otDWS:
      return byteIndex('v', 121);
    case otD:
      return plain('=');
    case otF:
      return plain('?');
    case otDR:
      return plain('~');
    case otDD:
      return plain('}');
    case otDF:
      return plain('\x7F');
    default:
      if (IsRType(type)) return plain('>');
      return false;
  }
}

// Reads up to count characters without looking for a terminator, so the caller must have checked
// the length.
bool AllDigits(const char* p, int count) {
  for (int i = 0; i < count; ++i)
    if (p[i] < '0' || p[i] > '9') return false;
  return true;
}

// Long-form prefixes, longest first so that DRC wins over DR and D.
struct ULinkPrefix {
  const char* text;
  unsigned char type;
};
// clang-format off
constexpr ULinkPrefix kULinkPrefixes[] = {
  {"DRC", otC32}, {"DWX", otDWX}, {"DWY", otDWY}, {"DWM", otDWM}, {"DWS", otDWS},
  {"DR", otDR}, {"DD", otDD}, {"DF", otDF}, {"RT", otTV}, {"RC", otCV},
  {"WX", otWX}, {"WY", otWY}, {"WM", otWM}, {"WS", otWS},
  {"X", otX}, {"Y", otY}, {"M", otM}, {"S", otS}, {"F", otF}, {"T", otTC}, {"C", otCC},
  {"R", otR}, {"D", otD},
};
// clang-format on

}  // namespace

bool TypeToLinkStrVer(char* out, unsigned char type, uint32_t number, unsigned short osVersion) {
  return osVersion < kOsV4 ? ShortLinkStr(out, type, number, osVersion) : V4LinkStr(out, type, number);
}

void LinkStrV40ChgOnOff(char* text) {
  // Maps '4'-'7' to '0'-'3' in place, so 4001E becomes 0001E; other texts stay as they are.
  if (text && text[0] >= '4' && text[0] <= '7') text[0] = char(text[0] - 4);
}

// Accepts exactly five characters, so one address of a ShortLinkStr pair fits but not the whole
// pair. type and number are written only when all checks pass.
bool LinkStrToType(const char* text, unsigned char& type, uint32_t& number) {
  if (!text || std::strlen(text) != 5) return false;
  unsigned char t;
  const char* digits = text + 1;
  int count = 4;
  switch (text[0]) {
    case 'X':
      t = otX;
      break;
    case 'Y':
      t = otY;
      break;
    case 'M':
      t = otM;
      break;
    case 'S':
      t = otS;
      break;
    case 'R':
      t = otR;
      break;
    case 'D':
      t = otD;
      break;
    case 'I':
      t = otWX;
      break;
    case 'O':
      t = otWY;
      break;
    case 'A':
      t = otWM;
      break;
    case 'F':
      // In this form F belongs to otWS; the long form reads a leading F as otF.
      t = otWS;
      break;
    case 'T':
    case 'C':
      // These areas spend a second letter, D or R, on the kind, which leaves three digits: TR005
      // is otTV 5 and TD005 is otTC 5.
      if (text[1] != 'D' && text[1] != 'R') return false;
      t = text[0] == 'T' ? (text[1] == 'D' ? otTC : otTV) : (text[1] == 'D' ? otCC : otCV);
      digits = text + 2;
      count = 3;
      break;
    default:
      return false;
  }
  if (!AllDigits(digits, count)) return false;
  uint32_t n = 0;
  // There are at most four digits, so n cannot pass 9999.
  for (int i = 0; i < count; ++i) n = n * 10 + uint32_t(digits[i] - '0');
  if (!CheckTypeRange(t, n)) return false;
  type = t;
  number = n;
  return true;
}

bool TypeToULinkStr(char* out, unsigned char type, uint32_t number) {
  const int n = int(number);
  const char* fmt;
  switch (type) {
    case otX:
      fmt = "X%04d";
      break;
    case otY:
      fmt = "Y%04d";
      break;
    case otM:
    case otM2:
      fmt = "M%04d";
      break;
    case otS:
      fmt = "S%04d";
      break;
    case otTC:
    case otTV:
      fmt = "RT%04d T%04d";
      break;
    case otCC:
      fmt = "C%04d";
      break;
    case otCV:
      fmt = "RC%04d C%04d";
      break;
    case otC32:
      fmt = "DRC%04d C%04d";
      break;
    case otWX:
      fmt = "WX%04d";
      break;
    case otWY:
      fmt = "WY%04d";
      break;
    case otWM:
      fmt = "WM%04d";
      break;
    case otWS:
      fmt = "WS%04d";
      break;
    case otD:
      fmt = "D%05d";
      break;
    case otF:
      fmt = "F%05d";
      break;
    case otDWX:
      fmt = "DWX%04d";
      break;
    case otDWY:
      fmt = "DWY%04d";
      break;
    case otDWM:
      fmt = "DWM%04d";
      break;
    case otDWS:
      fmt = "DWS%04d";
      break;
    case otDR:
      fmt = "DR%05d";
      break;
    case otDD:
      fmt = "DD%05d";
      break;
    case otDF:
      fmt = "DF%05d";
      break;
    default:
      if (!IsRType(type)) return false;
      fmt = "R%05d";
  }
  // n is passed twice for the formats with two addresses; printf functions ignore surplus
  // arguments, so the others print it once.
  std::snprintf(out, kOut, fmt, n, n);
  return true;
}

// Reads prefix and digits; a repeated address after a blank ("RT0005 T0005")
// is ignored. A prefix without digits reads as 0.
bool ULinkStrToType(const char* text, unsigned char& type, uint32_t& number) {
  if (!text) return false;
  for (const ULinkPrefix& p : kULinkPrefixes) {
    const size_t len = std::strlen(p.text);
    // A matching prefix decides the outcome: a bad character after it fails the call, and no
    // shorter prefix is tried.
    if (std::strncmp(text, p.text, len) != 0) continue;
    uint32_t n = 0;
    const char* d = text + len;
    for (; *d >= '0' && *d <= '9'; ++d) n = n * 10 + uint32_t(*d - '0');
    if (*d && *d != ' ') return false;
    type = p.type;
    number = n;
    return true;
  }
  return false;
}
