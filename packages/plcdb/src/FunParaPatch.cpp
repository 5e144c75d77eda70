// The records that differ by controller OS version: from 0x0400 on the
// arithmetic instructions, CMP and DIV48 gain the U/S input and new code bytes,
// the key and display instructions an operand, the timers 87-89 a 32-bit form,
// the high-speed and positioning instructions become available on MA units,
// and function 84 becomes TDSP. Each set writes every field it names, so
// calls switch back and forth.
#include <algorithm>
#include <cstring>
#include <initializer_list>

#include "FunTables.h"
#include "tvplcdb/FunDB.h"

namespace {

constexpr uint16_t kOS4 = 0x0400;

struct InputAndCodes {
  uint8_t funcNo;
  uint8_t code4, codeD4;  // from OS 0x0400
  uint8_t code3, codeD3;  // below
};

// clang-format off
constexpr InputAndCodes kArithmetic[] = {
  {11, 0x62, 0x63, 0xDE, 0xDF},  // (+)
  {12, 0x64, 0x65, 0xE0, 0xE1},  // (-)
  {13, 0x66, 0x67, 0x92, 0x93},  // (*)
  {14, 0x68, 0x69, 0x94, 0x95},  // (/)
  {17, 0x6A, 0x6B, 0xA0, 0xA1},  // CMP
};
// clang-format on
constexpr uint8_t kDiv48 = 23;

TFunData& Record(uint8_t funcNo) { return FunDataTable[funcNo]; }

template <size_t N>
void SetTags(uint8_t (&tags)[N], std::initializer_list<uint8_t> values) {
  std::copy(values.begin(), values.end(), tags);
}

}  // namespace

void TFunDB::ResetFunParaDef(uint16_t osVersion) {
  DelFunNameList();
  const bool os4 = osVersion >= kOS4;

  for (const InputAndCodes& a : kArithmetic) {
    TFunData& d = Record(a.funcNo);
    d.inputCount = os4 ? 2 : 1;
    d.code = os4 ? a.code4 : a.code3;
    d.codeD = os4 ? a.codeD4 : a.codeD3;
  }
  Record(kDiv48).inputCount = os4 ? 2 : 1;
  Record(kDiv48).code = os4 ? 0x6C : 0x74;

  for (uint8_t n : {77, 80}) Record(n).paramCount = os4 ? 5 : 4;  // HKEY, MUXI
  for (uint8_t n : {78, 79}) Record(n).paramCount = os4 ? 4 : 3;  // DSW, 7SGDL
  for (uint8_t n : {77, 78, 79, 80}) Record(n).boxSize = 0x33;

  TFunData& display = Record(84);
  std::memset(display.mnemonic, 0, sizeof display.mnemonic);
  std::strcpy(display.mnemonic, os4 ? "TDSP" : "7SGMO");
  if (os4) {
    SetTags(display.inputTags, {1, 69, 70});             // EN, OFF, ON
    SetTags(display.paramTags, {48, 3, 12, 15, 8, 13});  // MD, S, Ns, Nl, D, Nd
  } else {
    SetTags(display.inputTags, {1, 49, 50});              // EN, N/D, L/N
    SetTags(display.paramTags, {3, 49, 50, 77, 51, 52});  // S, Yn, Dn, PT, IT, WS
  }

  TFunData& tpctl = Record(86);
  tpctl.paramCount = os4 ? 11 : 10;
  // Below 0x0400 the eleventh entry stays as it is.
  if (os4)
    SetTags(tpctl.paramTags, {48, 49, 65, 62, 63, 64, 74, 59, 55, 60, 57});
  else
    SetTags(tpctl.paramTags, {49, 65, 62, 63, 64, 74, 59, 55, 60, 57});

  for (uint8_t n : {87, 88, 89}) Record(n).flags = os4 ? 0x11 : 0x01;  // T.01S, T.1S, T1S

  TFunData& hsctw = Record(93);
  hsctw.paramCount = os4 ? 3 : 2;
  // S, CN, D; below 0x0400 CN, D and the third entry stays as it is.
  if (os4)
    SetTags(hsctw.paramTags, {3, 46, 8});
  else
    SetTags(hsctw.paramTags, {46, 8});

  // HSCTR, HSCTW, HSPSO, MPARA, PSOFF, PSCNV, MHSPO
  for (uint8_t n : {92, 93, 140, 141, 142, 143, 147}) Record(n).modelMask = os4 ? 0xFF : 0xFE;

  SetFunNameList();
}
