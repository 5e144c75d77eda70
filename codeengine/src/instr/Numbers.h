#pragma once
// Instruction numbers and fixed operand numbers of the controller's code.
//
// Function instructions are numbered 0-220 (their function numbers); the
// special instructions (timers, counters, SET, RST, END, the step boxes) have
// their own kinds 0-12. A special flag always travels with a number to tell the
// two apart, so the two lists overlap on purpose.

#include <cstdint>

namespace quillcore {

// Function numbers with a meaning of their own somewhere in the engine.
enum FunctionNumber : uint8_t {
  fnMc = 0,
  fnMce = 1,
  fnSkp = 2,
  fnSkpe = 3,
  fnDifu = 4,
  fnDifd = 5,
  fnBshf = 6,
  fnMov = 8,
  fnTogg = 10,
  fnAdd = 11,
  fnSub = 12,
  fnMul = 13,
  fnDiv = 14,
  fnCmp = 17,
  fnAnd = 18,
  fnOr = 19,
  fnBreak = 22,
  fnDiv48 = 23,
  fnPid = 30,
  fnCrc16 = 31,
  fnAdcnv = 32,
  fnLcnv = 33,
  fnMlc = 34,
  fnXor = 35,
  fnXnr = 36,
  fnZncmp = 37,
  fnBinToGray = 55,
  fnGrayToBin = 56,
  fnDecode = 57,
  fnEncode = 58,
  fnTo7Seg = 59,
  fnToAsc = 60,
  fnToHms = 62,
  fnHex = 63,
  fnAscii = 64,
  fnLbl = 65,
  fnJmp = 66,
  fnCall = 67,
  fnRts = 68,
  fnRti = 69,
  fnFor = 70,
  fnNext = 71,
  fnTp4 = 72,
  fnTstc = 73,
  fnImdio = 74,
  fnFilt = 75,
  fnTkey = 76,
  fnHkey = 77,
  fnDsw = 78,
  fnSevenSegDelay = 79,  // 7SGDL
  fnMuxi = 80,
  fnPlso = 81,
  fnPwm = 82,
  fnSpd = 83,
  fnSevenSegOut = 84,  // 7SGMO below OS 0x400, TDSP from it
  fnTpsns = 85,
  fnTpctl = 86,
  fnTimerD01 = 87,
  fnTimerD1 = 88,
  fnTimer1s = 89,
  fnHsctr = 92,
  fnHsctw = 93,
  fnAscwr = 94,
  fnRamp = 95,
  fnLink2 = 96,
  fnLink = 97,
  fnRamp2 = 98,
  fnZWrite = 114,
  fnHspwm = 139,
  fnHspso = 140,
  fnMpara = 141,
  fnPsoff = 142,
  fnPscnv = 143,
  fnEn = 145,
  fnDis = 146,
  fnMhspo = 147,
  fnMbus = 150,
  fnClink = 151,
  fnRwFr = 160,
  fnWrMp = 161,
  fnRdMp = 162,
  fnCompareFirst = 170,  // =, >, <, <>, >=, =< in their 16/32-bit forms
  fnCompareLast = 175,
  fnStat = 190,
  fnTextDef = 199,
  fnIntToFloat = 200,  // the floating-point instructions 200-220
  fnFloatToInt = 201,
  fnFadd = 202,
  fnFzcp = 207,
  fnFneg = 212,
  fnFabs = 213,
  fnFpow = 217,
  fnFloatFirst = 200,
  fnFloatLast = 220,
};

inline constexpr int kFunctionNumbers = 221;

// Kinds of the special instructions.
enum SpecialKind : uint8_t {
  skTimer001 = 0,  // timer, time base 0.01 s
  skTimer01 = 1,   // 0.1 s
  skTimer1 = 2,    // 1 s
  skCounter16 = 3,
  skCounter32 = 4,
  skSet = 5,
  skRst = 6,
  skEnd = 7,
  skStp = 8,       // STP of a step S0-S19 (code 0x84)
  skStpOther = 9,  // STP of any other step (code 0xF1)
  skStpEnd = 10,
  skTo = 11,
  skFrom = 12,
};

inline constexpr int kSpecialKinds = 13;

// Discrete operand numbers (the 12-bit operand of the one-word classes).
inline constexpr uint16_t kTrOperand = 1024;  // TR 0-39: 1024-1063
inline constexpr uint16_t kTrOperandLast = 1063;
inline constexpr uint16_t kStepOperand = 1064;   // S0 = 1064
inline constexpr uint16_t kStepS19 = 1083;       // the steps an STP of kind 8 names
inline constexpr uint16_t kShortOperand = 4066;  // SHORT/OPEN runs 0-20: 4066-4086
inline constexpr uint16_t kShortOperandLast = 4086;
inline constexpr uint16_t kFoOperand = 4092;  // FO 0-2: 4092-4094
inline constexpr uint16_t kFoOperandLast = 4094;
inline constexpr uint16_t kFo3Operand = 4095;  // LD of 4095 before an OUT lists as FO 3
inline constexpr uint16_t kNotBit = 0x1000;    // high-byte bit 4 of a one-word instruction

// TR points: the decoder's TR table holds numbers 0-36; the points a step line leaves
// below an STP take 36, then 35.
inline constexpr int kTrTableSize = 37;
inline constexpr int kStepLineTr = 36;
inline constexpr int kStepLineTr2 = 35;

// Value register words of timers and counters in their special instructions.
inline constexpr uint16_t kTimerValueBase = 912;       // timer n: 912 + 2n
inline constexpr uint16_t kCounterValueBase = 1424;    // counter n: 1424 + 2n
inline constexpr uint16_t kCounter32ValueBase = 1024;  // counter n (200-255): 1024 + 4n
inline constexpr int kFirstCounter32 = 200;
inline constexpr int kCounter32First = kCounter32ValueBase + 4 * kFirstCounter32;  // 1824, counter 200

// Code bytes with a meaning of their own.
inline constexpr uint8_t kExtensionCode = 0x7F;   // floating-point, compare and text definitions
inline constexpr uint8_t kOmitPrefixCode = 0xD7;  // the operand-omission prefix
// Bits of a ->ASC text word that carry no character (characters: bits 14-7 and 6-0).
inline constexpr uint16_t kAsciiForeignBits = 0x8080;
inline constexpr uint8_t kLabelHigh = 0xEF;  // a label's first word
inline constexpr uint16_t kEndOfCode = 0xFFFF;

// Low bytes of the extension word.
inline constexpr uint8_t kCompareCodeFirst = 21;  // 21-26 ORG, 27-32 LD, 33-38 AND, 39-44 OR
inline constexpr uint8_t kCompareCodeLast = 44;
inline constexpr uint8_t kTextDefCode = 45;

}  // namespace quillcore
