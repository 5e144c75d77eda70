/*
 * Rewrites the working tables in gTables to suit an OS version and code variant, so that the
 * lookup functions need no version checks for the patched fields. RepatchForOs sets both the older
 * and the newer value of what it changes, which lets it switch in either direction.
 * SelectCodeVariant reads EngineParams::newCoding, so that setting must be in place before either
 * function runs.
 */
#include "tables/Patching.h"

#include <array>

#include "frame/EngineParams.h"
#include "instr/Bits.h"
#include "instr/Numbers.h"
#include "tables/Tables.h"

namespace quillcore {

namespace {

// clang-format off
constexpr std::array<uint8_t, 9> kBit3Codes = {0x40, 0x4F, 0x82, 0x83, 0xC4, 0xC5, 0xE4, 0xF6, 0xF7};

// Functions whose codes and input count changed with OS 0x400.
struct CodeMove { uint8_t number; uint8_t code, code32; uint8_t newCode, newCode32; };
// The fields are bytes, so 0xFF stands for a missing 32-bit code and RepatchForOs widens it to
// kNone16.
constexpr std::array<CodeMove, 6> kCodeMoves = {{
  {fnAdd,   0xDE, 0xDF, 0x62, 0x63},
  {fnSub,   0xE0, 0xE1, 0x64, 0x65},
  {fnMul,   0x92, 0x93, 0x66, 0x67},
  {fnDiv,   0x94, 0x95, 0x68, 0x69},
  {fnCmp,   0xA0, 0xA1, 0x6A, 0x6B},
  {fnDiv48, 0x74, 0xFF, 0x6C, 0xFF},
}};

struct CountChange { uint8_t number; uint8_t before, from400; };
// The fnTpctl count does more than size the operand list: GetOperandKind and GetOperandName
// compare it with their table sizes to choose the old or the new table.
constexpr std::array<CountChange, 5> kOperandCounts = {{
  {fnHkey, 4, 5}, {fnDsw, 3, 4}, {fnSevenSegDelay, 3, 4}, {fnMuxi, 4, 5}, {fnTpctl, 10, 11},
}};

// Kind and name rows are in display order, with -1 and 0xFF filling unused places. An order row
// gives the code position for each display position.
constexpr KindRow kKinds84Old = {1, 133, 11, 7, 9, 42};
constexpr KindRow kKinds84New = {109, 1, 23, 21, 42, 23};
constexpr OrderRow kOrder84Old = {0, 1, 2, 3, 4, 5};
constexpr OrderRow kOrder84New = {1, 0, 2, 3, 4, 5};
constexpr NameRow kNames84Old = {3, 49, 50, 77, 51, 52};
constexpr NameRow kNames84New = {48, 3, 12, 15, 8, 13};
constexpr KindRow kKinds93Old = {141, 142, -1, -1, -1, -1};
constexpr KindRow kKinds93New = {1, 141, 142, -1, -1, -1};
constexpr NameRow kNames93Old = {46, 8, 0xFF, 0xFF, 0xFF, 0xFF};
constexpr NameRow kNames93New = {3, 46, 8, 0xFF, 0xFF, 0xFF};
constexpr OrderRow kOrder93Old = {0, 1, -1, -1, -1, -1};
// Display position 0 shows code operand 2, so the set value is displayed first but comes last in
// the code words.
constexpr OrderRow kOrder93New = {2, 1, 0, -1, -1, -1};
// clang-format on

FunctionRow& Fn(int number) { return gTables.functions[size_t(number)]; }

}  // namespace

void SetBit3Defaults(bool on) {
  for (uint8_t code : kBit3Codes) SetFlags(gTables.attr[code].flagsA, aDefBit3, on);
}

// Timers and counters from skTimer001 to skCounter32 also gain or lose their output here, which
// changes what GetBoxShape reports.
void SelectCodeVariant() {
  const bool on = gEngineParams.newCoding;
  SetBit3Defaults(on);
  Fn(fnBshf).code = on ? kBshfNewCode : kBshfOldCode;
  Fn(fnBshf).code32 = on ? kBshfNewCode32 : kBshfOldCode32;
  for (int kind = skTimer001; kind <= skCounter32; ++kind)
    gTables.specials[size_t(kind)].outputs = on ? 1 : 0;
}

void RepatchForOs(uint16_t osVersion) {
  const bool from400 = osVersion >= kOs400;

  // Function 84 changed from the seven-segment display to the thumbwheel display.
  FunctionRow& f84 = Fn(fnSevenSegOut);
  f84.mnemonic = from400 ? "84.TDSP " : "84.7SGMO";
  AttrRow& row84 = gTables.attr[f84.code];
  SetFlags(row84.flagsB, bNoConst1, from400);
  SetFlags(row84.flagsB, bNoConst1Dec, !from400);
  // These flags are tested by display position. With kOrder84New, code operand 0 is shown at
  // position 1, so moving the flags up one place keeps the wide operand first in the code words.
  SetFlags(f84.flags2, f2Double0, !from400);
  SetFlags(f84.flags2, f2Double0 << 1, from400);
  SetFlags(f84.flags3, f3TwoWords0, !from400);
  SetFlags(f84.flags3, f3TwoWords0 << 1, from400);
  SetFlags(f84.flags3, f3Index0 << 1, from400);
  // Its wide operand in the 16-bit form: operand 0 below OS 0x400, operand 1 from it.
  f84.words16 = from400 ? uint8_t((w16TwoWords0 | w16Pair0) << 1) : uint8_t(w16TwoWords0 | w16Pair0);
  // Kinds are indexed by function number, but orders and names by the row index stored in the
  // function row, so a function sharing such a row would see the change too.
  gTables.orders[f84.orderRow] = from400 ? kOrder84New : kOrder84Old;
  gTables.kinds[fnSevenSegOut] = from400 ? kKinds84New : kKinds84Old;
  gTables.names[f84.nameRow] = from400 ? kNames84New : kNames84Old;

  for (const CodeMove& m : kCodeMoves) {
    FunctionRow& f = Fn(m.number);
    f.inputs = from400 ? 2 : 1;
    f.code = from400 ? m.newCode : m.code;
    const uint8_t c32 = from400 ? m.newCode32 : m.code32;
    f.code32 = c32 == 0xFF ? kNone16 : c32;
  }
  for (const CountChange& c : kOperandCounts) Fn(c.number).operands = from400 ? c.from400 : c.before;
  for (int n = fnHkey; n <= fnMuxi; ++n) Fn(n).rows = 3;

  for (int n = fnTimerD01; n <= fnTimer1s; ++n) {
    // Operands 0 and 1 both become 32-bit, but only operand 1 takes two words.
    SetFlags(Fn(n).flags2, uint8_t(f2Bit3 | f2Double0 | (f2Double0 << 1)), from400);
    SetFlags(Fn(n).flags3, f3TwoWords0 << 1, from400);
    // From OS 0x400 both forms share one code byte, so the code alone no longer tells the 16-bit
    // form from the 32-bit one.
    Fn(n).code32 = from400 ? Fn(n).code : kNone16;
  }

  // HSCTW gains a 32-bit set value in front from OS 0x400.
  FunctionRow& f93 = Fn(fnHsctw);
  SetFlags(f93.flags3, uint8_t(f3TwoWords0 | f3Index0), from400);
  SetFlags(f93.flags2, f2Double0, from400);
  f93.words16 = from400 ? uint8_t(w16TwoWords0 | w16Pair0) : 0;
  f93.operands = from400 ? 3 : 2;
  gTables.kinds[fnHsctw] = from400 ? kKinds93New : kKinds93Old;
  gTables.names[f93.nameRow] = from400 ? kNames93New : kNames93Old;
  gTables.orders[f93.orderRow] = from400 ? kOrder93New : kOrder93Old;

  gTables.kinds[fnImdio][0] = from400 ? 135 : 125;
  gTables.kinds[fnImdio][1] = from400 ? 90 : 86;
  // Both values lie in the range that GetOperandInfo classes as Bit, so the operand's role stays
  // the same across versions.
  const int16_t outKind = from400 ? 137 : 127;
  gTables.kinds[fnPlso][3] = outKind;
  gTables.kinds[fnPlso][4] = outKind;
  gTables.kinds[fnPwm][2] = outKind;

  // Code 0x72 is TPSNS below OS 0x400 and STAT from it.
  AttrRow& row72 = gTables.attr[0x72];
  row72.flagsA = 0xC8;
  if (from400) {
    row72.number = fnStat;
    // Clearing the low four bits removes every AttrB flag, while the other branch sets two of them
    // and clears the other two. The upper half is kept in both cases.
    row72.flagsB &= 0xF0;
  } else {
    row72.number = fnTpsns;
    row72.flagsB = uint8_t((row72.flagsB | bNoConst1 | bNoConst0) & ~(bNoConst1Dec | bIndexWord));
  }

  if (!from400) SelectCodeVariant();
}

}  // namespace quillcore
