/*
 * Converts operand words, bit addresses and link-table texts into types, numbers, element
 * addresses and printed forms, keeping no state between calls. Constant tables settle most cases:
 * bit addresses go through kBitAreas, decimal link texts through kV3Rows and TakeV3, coded ones
 * through kV4Rows, and both link forms split R numbers with RegisterType. The link parsers write
 * type and number only on success, so the return value must be tested before either is used.
 */
#include "model/OperandHelpers.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>

#include "tvutil/OperandRef.h"
#include "tvutil/RefCodes.h"

namespace {

// One area of bit addresses; the last 16-point window starting at lastBlock x 8
// would pass the area's end.
struct BitArea {
  uint16_t first, last;
  unsigned char type;
  const char* format;
  // X has 256 points, so block 31 would cover 248 to 263 and pass 255, while block 30 ends exactly
  // there.
  uint32_t lastBlock;
};

// clang-format off
constexpr BitArea kBitAreas[] = {
  // first  last  type   text      last block
  {0,    255,  otX,  "X%04u",  31},
  {256,  511,  otY,  "Y%04u",  31},
  {512,  767,  otTC, "TD%03u", 31},
  {768,  1023, otCC, "CD%03u", 31},
  {1064, 2063, otS,  "S%04u",  124},
  {2064, 4065, otM,  "M%04u",  250},
};
// clang-format on

const BitArea* BitAreaOf(uint16_t addr) {
  for (const BitArea& a : kBitAreas)
    if (addr >= a.first && addr <= a.last) return &a;
  // Addresses 1024 to 1063 lie between the C contacts and S and belong to no area, like those
  // above 4065.
  return nullptr;
}

// The five R types by register number; false for 4168-4999 and above 8071.
bool RegisterType(uint32_t n, unsigned char& type) {
  // Each test relies on the ones before it having failed: 3850 passes over the first and stops at
  // otR3840.
  if (n < 3840)
    type = otR;
  else if (n < 3904)
    type = otR3840;
  else if (n < 3968)
    type = otR3904;
  else if (n < 4168)
    type = otR3968;
  else if (n >= 5000 && n <= 8071)
    type = otR5000;
  else
    return false;
  return true;
}

// Guards strtoul, which would by itself accept leading blanks, a sign or a "0x" prefix; an empty
// text is refused too.
bool AllDigits(const char* s, int base) {
  if (*s == '\0') return false;
  for (; *s != '\0'; ++s) {
    const char c = *s;
    const bool digit = c >= '0' && c <= '9';
    const bool hex = (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
    if (!digit && !(base == 16 && hex)) return false;
  }
  return true;
}

// Decimal link texts: the prefix letters, the type, and how numbers are taken.
enum class V3Rule { Below256, M, S, WordX, WordM, WordS, CValue, R, D };

struct V3Row {
  const char* prefix;
  unsigned char type;
  V3Rule rule;
};

// clang-format off
constexpr V3Row kV3Rows[] = {
  // two-letter prefixes first
  {"TD", otTC, V3Rule::Below256},
  {"TR", otTV, V3Rule::Below256},
  {"CD", otCC, V3Rule::Below256},
  {"CR", otCV, V3Rule::CValue},
  {"X",  otX,  V3Rule::Below256},
  {"Y",  otY,  V3Rule::Below256},
  {"M",  otM,  V3Rule::M},
  {"S",  otS,  V3Rule::S},
  {"R",  otR,  V3Rule::R},
  {"D",  otD,  V3Rule::D},
  {"I",  otWX, V3Rule::WordX},
  {"O",  otWY, V3Rule::WordX},
  {"A",  otWM, V3Rule::WordM},
  {"F",  otWS, V3Rule::WordS},
};
// clang-format on

bool TakeV3(V3Rule rule, uint32_t n, unsigned char& type) {
  // type comes in holding the row's type and is changed only where a number range has a type of
  // its own.
  switch (rule) {
    case V3Rule::Below256:
      return n < 256;
    case V3Rule::M:
      if (n > 2001) return false;
      // M1911 is the last to keep otM; M1912 to M2001 report otM2.
      if (n >= 1912) type = otM2;
      return true;
    case V3Rule::S:
      return n < 1000;
    case V3Rule::WordX:
      // A word group starts on a multiple of 8 and covers 16 points, so 240 is the last start: 240
      // + 15 = 255.
      return n % 8 == 0 && n <= 240;
    case V3Rule::WordM:
      // The last start is 1896, whose 16 points end at M1911, just before the otM2 range.
      return n % 8 == 0 && n < 1897;
    case V3Rule::WordS:
      return n % 8 == 0 && n < 985;
    case V3Rule::CValue:
      if (n >= 256) return false;
      // C200 to C255 are the 32-bit counters and leave the 16-bit type.
      if (n >= 200) type = otC32;
      return true;
    case V3Rule::R:
      return RegisterType(n, type);
    case V3Rule::D:
      return n < 4096;
  }
  return false;
}

// Coded link texts: the code character, the type, number = digits x scale + add,
// below limit; R splits into its five types.
struct V4Row {
  char code;
  unsigned char type;
  // With scale 8 and limit 248, digits 001E give 240 and are taken, while 001F give 248 and are
  // refused.
  uint32_t scale, add, limit;
  bool doubleWord;
};

// Zero can serve as the mark because as a real limit it would refuse every number.
constexpr uint32_t kRegisterSplit = 0;  // limit marking the R rows

// clang-format off
constexpr V4Row kV4Rows[] = {
  // code   type    scale add  limit          double word
  {'0',    otWX,   8,    0,   248,            false},
  {'4',    otWX,   8,    0,   248,            false},
  {'1',    otWY,   8,    0,   248,            false},
  {'5',    otWY,   8,    0,   248,            false},
  {'3',    otWM,   8,    0,   2008,           false},
  {'7',    otWM,   8,    0,   2008,           false},
  {'2',    otWS,   8,    0,   992,            false},
  {'6',    otWS,   8,    0,   992,            false},
  {'8',    otTW,   8,    0,   248,            false},
  {'9',    otCW,   8,    0,   248,            false},
  {';',    otTV,   1,    0,   256,            false},
  {'<',    otCV,   1,    0,   200,            false},
  {'p',    otDWX,  8,    0,   232,            false},
  {'t',    otDWX,  8,    0,   232,            false},
  {'q',    otDWY,  8,    0,   232,            true},
  {'u',    otDWY,  8,    0,   232,            true},
  {'s',    otDWM,  8,    0,   1992,           true},
  {'w',    otDWM,  8,    0,   1992,           true},
  {'r',    otDWS,  8,    0,   976,            true},
  {'v',    otDWS,  8,    0,   976,            true},
  {'|',    otC32,  1,    200, 256,            true},
  {'=',    otD,    1,    0,   4096,           false},
  {'}',    otD,    1,    0,   4096,           true},
  {'>',    otR,    1,    0,   kRegisterSplit, false},
  {'~',    otR,    1,    0,   kRegisterSplit, true},
  {'?',    otF,    1,    0,   8192,           false},
  {0x7F,   otF,    1,    0,   8192,           true},
};
// clang-format on

}  // namespace

bool OperandWordToStr(char* out, bool isConstant, bool isUnsigned, uint16_t word) {
  if (isConstant) {
    std::snprintf(out, 16, "%d", isUnsigned ? int(word) : int(int16_t(word)));
    return true;
  }
  if (word == 0xFFFF) return false;  // no register, never an indexed one
  // For 0x8005 the top bits are 2 and the low 14 bits are 5, so the text is that of register word
  // 5 with "V" appended.
  const unsigned top = word >> 14;
  if (top < 2) return RRefToStr(out, word);
  if (!RRefToStr(out, uint16_t(word & 0x3FFF))) return false;
  std::strcat(out, top == 2 ? "V" : "Z");
  return true;
}

bool BitAddrToStr(char* out, uint16_t bitAddr) {
  const BitArea* area = BitAreaOf(bitAddr);
  if (area == nullptr) return false;
  // Numbers count from the area's start: address 1069 is 1069 - 1064 = 5 and prints as "S0005".
  std::snprintf(out, 16, area->format, unsigned(bitAddr - area->first));
  return true;
}

bool TypeToElementAddr(uint16_t& addr, unsigned char type, uint32_t n) {
  // Kept in 32 bits so that the check at the end sees a sum past 0xFFFF instead of a wrapped one:
  // F50000 would give 66832 and is refused.
  uint32_t a;
  switch (type) {
    case otX:
    case otWX:
    case otDWX:
      a = n;
      break;
    case otY:
    case otWY:
    case otDWY:
      a = 256 + n;
      break;
    case otTC:
    case otTW:
      a = 512 + n;
      break;
    case otCC:
    case otCW:
      a = 768 + n;
      break;
    case otS:
    case otWS:
    case otDWS:
      a = 1064 + n;
      break;
    case otM:
    case otM2:
    case otWM:
    case otDWM:
      a = 2064 + n;
      break;
    case otD:
    case otDD:
      // D values lie in two pieces around the T and C values: D3071 is 15239, just below T0 at
      // 15240, and D3072 resumes at 15808.
      a = n < 3072 ? 12168 + n : 12736 + n;
      break;
    case otF:
    case otDF:
      a = 16832 + n;
      break;
    case otTV:
      a = 15240 + n;
      break;
    case otCV:
      a = 15496 + n;
      break;
    case otC32:
      // Each 32-bit counter takes two cells: C200 lands on 15696, right after C199 at 15695, and
      // C255 on 15806.
      a = 2 * n + 15296;
      break;
    default:
      if (!IsRType(type) && type != otDR) return false;
      // R numbers count straight on across their types, so R8071 is 12167, the cell before D0.
      a = 4096 + n;
  }
  if (a > 0xFFFF) return false;
  addr = uint16_t(a);
  return true;
}

bool BitAddrToBlock(uint16_t bitAddr, unsigned char& type, uint32_t& number, uint32_t& blockStart,
                    bool& clipped) {
  const BitArea* area = BitAreaOf(bitAddr);
  if (area == nullptr) return false;
  number = bitAddr - area->first;
  type = area->type == otM && number >= 1912 ? static_cast<unsigned char>(otM2) : area->type;
  uint32_t block = number / 8;
  // X255 falls in block 31, so the window moves back to start at 240; X20 falls in block 2 and
  // starts at 16 unclipped.
  clipped = block == area->lastBlock;
  if (clipped) --block;
  blockStart = block * 8;
  return true;
}

bool LinkStrToTypeV3(const char* text, unsigned char& type, uint32_t& number, bool& doubleWord) {
  doubleWord = false;
  // The fixed length also fixes the digits: four after a one-letter prefix, three after a
  // two-letter one.
  if (std::strlen(text) != 5) return false;
  for (const V3Row& row : kV3Rows) {
    const size_t len = std::strlen(row.prefix);
    if (std::strncmp(text, row.prefix, len) != 0) continue;
    if (!AllDigits(text + len, 10)) return false;
    const uint32_t n = uint32_t(std::strtoul(text + len, nullptr, 10));
    // A local copy, so that a number TakeV3 refuses leaves the caller's type as it was.
    unsigned char t = row.type;
    if (!TakeV3(row.rule, n, t)) return false;
    type = t;
    number = n;
    return true;
  }
  return false;
}

bool LinkStrToTypeV4(const char* text, unsigned char& type, uint32_t& number, bool& doubleWord) {
  // The length is tested first, so text + 1 is never read past the end of an empty text.
  if (std::strlen(text) != 5 || !AllDigits(text + 1, 16)) return false;
  const auto row =
      std::find_if(std::begin(kV4Rows), std::end(kV4Rows), [&](const V4Row& r) { return r.code == text[0]; });
  if (row == std::end(kV4Rows)) return false;
  const uint32_t n = uint32_t(std::strtoul(text + 1, nullptr, 16)) * row->scale + row->add;
  unsigned char t = row->type;
  // R rows have no single limit: ">0F00" is 3840 and becomes otR3840, while numbers in the gap
  // from 4168 to 4999 are refused.
  if (row->limit == kRegisterSplit) {
    if (!RegisterType(n, t)) return false;
  } else if (n >= row->limit) {
    return false;
  }
  type = t;
  number = n;
  doubleWord = row->doubleWord;
  return true;
}

bool LinkStrToTypeByOS(const char* text, unsigned char& type, uint32_t& number, bool& doubleWord,
                       uint16_t osVersion) {
  return osVersion < 0x400 ? LinkStrToTypeV3(text, type, number, doubleWord)
                           : LinkStrToTypeV4(text, type, number, doubleWord);
}

// The flag is inverted because GetNextRef takes true for forward.
bool GetNextRefLocal(const char* ref, char* out, bool backward) { return GetNextRef(ref, out, !backward); }
