#include "DispatchTable.h"

#include <cstddef>

namespace simvane {
namespace {

// Codes without an implementation here keep their real lengths, so that a program
// containing them runs on past them; UnsupportedVariable marks the codes whose length
// is not known here (the scan ends at them). The implemented column is what the host
// is told; it differs from the handlers at 0xF2 (reported, does nothing) and 0xFF
// (not reported, ends the scan).
// clang-format off
constexpr std::array<DispatchRow, 256> kRows = {{
  {"UDCTR",           UpDownCounter,             6, 1},  // 0x00
  {"UDCTR",           UpDownCounter,             8, 1},  // 0x01
  {"MBSHF",           MatrixShiftFunction,       8, 1},  // 0x02
  {"ASCWR",           UnsupportedFunction,       6, 0},  // 0x03
  {"BSHF",            UnsupportedVariable,       0, 0},  // 0x04
  {"BSHF",            UnsupportedVariable,       0, 0},  // 0x05
  {"R->T",            RegisterToTableFunction,  10, 1},  // 0x06
  {"R->T",            RegisterToTableFunction,  12, 1},  // 0x07
  {"T->R",            TableToRegisterFunction,  10, 1},  // 0x08
  {"T->R",            TableToRegisterFunction,  10, 1},  // 0x09
  {"T->T",            TableToTableFunction,     10, 1},  // 0x0A
  {"T->T",            TableToTableFunction,     10, 1},  // 0x0B
  {"R-T_S",           TableSearchFunction,      10, 1},  // 0x0C
  {"R-T_S",           TableSearchFunction,      12, 1},  // 0x0D
  {"MBRD",            MatrixBitReadFunction,     8, 1},  // 0x0E
  {"TDSP",            UnsupportedFunction,      16, 0},  // 0x0F
  {"T-T_C",           TableCompareFunction,     10, 1},  // 0x10
  {"T-T_C",           TableCompareFunction,     10, 1},  // 0x11
  {"MCMP",            MatrixCompareFunction,    10, 1},  // 0x12
  {"",                UnsupportedVariable,       0, 0},  // 0x13
  {"PLSO",            UnsupportedFunction,      12, 0},  // 0x14
  {"PLSO",            UnsupportedFunction,      16, 0},  // 0x15
  {"RAMP",            RampFunction,             14, 1},  // 0x16
  {"PID",             UnsupportedFunction,      12, 0},  // 0x17
  {"LINK2",           UnsupportedVariable,       0, 0},  // 0x18
  {"LINK",            UnsupportedVariable,       0, 0},  // 0x19
  {"HSPSO",           UnsupportedFunction,       6, 0},  // 0x1A
  {"M-BUS",           UnsupportedFunction,       6, 0},  // 0x1B
  {"CLINK",           UnsupportedFunction,       8, 0},  // 0x1C
  {"MHSPO",           UnsupportedFunction,       6, 0},  // 0x1D
  {"RW-FR",           FileRegisterFunction,     10, 1},  // 0x1E
  {"",                UnsupportedVariable,       0, 0},  // 0x1F
  {"",                UnsupportedVariable,       0, 0},  // 0x20
  {"",                UnsupportedVariable,       0, 0},  // 0x21
  {"",                UnsupportedVariable,       0, 0},  // 0x22
  {"",                UnsupportedVariable,       0, 0},  // 0x23
  {"",                UnsupportedVariable,       0, 0},  // 0x24
  {"",                UnsupportedVariable,       0, 0},  // 0x25
  {"",                UnsupportedVariable,       0, 0},  // 0x26
  {"",                UnsupportedVariable,       0, 0},  // 0x27
  {"BSHF",            ShiftRegister,             4, 1},  // 0x28
  {"BSHF",            ShiftRegister,             4, 1},  // 0x29
  {"MBWR",            MatrixBitWriteFunction,    8, 1},  // 0x2A
  {"",                UnsupportedVariable,       0, 0},  // 0x2B
  {"",                UnsupportedVariable,       0, 0},  // 0x2C
  {"",                UnsupportedVariable,       0, 0},  // 0x2D
  {"",                UnsupportedVariable,       0, 0},  // 0x2E
  {"",                UnsupportedVariable,       0, 0},  // 0x2F
  {"",                UnsupportedVariable,       0, 0},  // 0x30
  {"",                UnsupportedVariable,       0, 0},  // 0x31
  {"",                UnsupportedVariable,       0, 0},  // 0x32
  {"",                UnsupportedVariable,       0, 0},  // 0x33
  {"",                UnsupportedVariable,       0, 0},  // 0x34
  {"",                UnsupportedVariable,       0, 0},  // 0x35
  {"",                UnsupportedVariable,       0, 0},  // 0x36
  {"",                UnsupportedVariable,       0, 0},  // 0x37
  {"",                UnsupportedVariable,       0, 0},  // 0x38
  {"",                UnsupportedVariable,       0, 0},  // 0x39
  {"",                UnsupportedVariable,       0, 0},  // 0x3A
  {"",                UnsupportedVariable,       0, 0},  // 0x3B
  {"",                UnsupportedVariable,       0, 0},  // 0x3C
  {"",                UnsupportedVariable,       0, 0},  // 0x3D
  {"",                UnsupportedVariable,       0, 0},  // 0x3E
  {"",                UnsupportedVariable,       0, 0},  // 0x3F
  {"C16",             Counter16,                 6, 1},  // 0x40
  {"T.01S",           RegisterTimer,             0, 1},  // 0x41
  {"T.1S",            RegisterTimer,             0, 1},  // 0x42
  {"T1S",             RegisterTimer,             0, 1},  // 0x43
  {"BITWR",           BitWriteFunction,          6, 1},  // 0x44
  {"BITWR",           BitWriteFunction,          6, 1},  // 0x45
  {"T_SHF",           TableShiftFunction,       12, 1},  // 0x46
  {"T_SHF",           TableShiftFunction,       14, 1},  // 0x47
  {"QUEUE",           QueueFunction,            12, 1},  // 0x48
  {"QUEUE",           QueueFunction,            14, 1},  // 0x49
  {"STACK",           StackFunction,            12, 1},  // 0x4A
  {"STACK",           StackFunction,            14, 1},  // 0x4B
  {"MBCNT",           MatrixCountFunction,       8, 1},  // 0x4C
  {"ENCOD",           EncoderFunction,          10, 1},  // 0x4D
  {"MBROT",           MatrixRotateFunction,      8, 1},  // 0x4E
  {"C32",             Counter32,                 8, 1},  // 0x4F
  {"SHFL",            ShiftLeftFunction,         6, 1},  // 0x50
  {"SHFL",            ShiftLeftFunction,         6, 1},  // 0x51
  {"SHFR",            ShiftRightFunction,        6, 1},  // 0x52
  {"SHFR",            ShiftRightFunction,        6, 1},  // 0x53
  {"TPCTL",           UnsupportedFunction,      20, 0},  // 0x54
  {"TSTC",            UnsupportedVariable,       0, 0},  // 0x55
  {"SORT",            SortFunction,              8, 1},  // 0x56
  {"SORT",            SortFunction,              8, 1},  // 0x57
  {"T_ROT",           TableRotateFunction,       8, 1},  // 0x58
  {"T_ROT",           TableRotateFunction,       8, 1},  // 0x59
  {"ADCNV",           UnsupportedFunction,       8, 0},  // 0x5A
  {"WR-MP",           UnsupportedFunction,      12, 0},  // 0x5B
  {"Z-WR",            ZoneWriteFunction,         6, 1},  // 0x5C
  {"RD-MP",           UnsupportedFunction,      10, 0},  // 0x5D
  {"MLC",             MultiLinearFunction,      14, 1},  // 0x5E
  {"",                UnsupportedVariable,       0, 0},  // 0x5F
  {"",                UnsupportedVariable,       0, 0},  // 0x60
  {"",                UnsupportedVariable,       0, 0},  // 0x61
  {"(+)",             AddFunction,               8, 1},  // 0x62
  {"(+)",             AddFunction,              14, 1},  // 0x63
  {"(-)",             SubtractFunction,          8, 1},  // 0x64
  {"(-)",             SubtractFunction,         14, 1},  // 0x65
  {"(*)",             MultiplyFunction,          8, 1},  // 0x66
  {"(*)",             MultiplyFunction,         14, 1},  // 0x67
  {"(/)",             DivideFunction,            8, 1},  // 0x68
  {"(/)",             DivideFunction,           14, 1},  // 0x69
  {"CMP",             CompareFunction,           8, 1},  // 0x6A
  {"CMP",             CompareFunction,          12, 1},  // 0x6B
  {"DIV48",           Divide48Function,          8, 1},  // 0x6C
  {"",                UnsupportedVariable,       0, 0},  // 0x6D
  {"",                UnsupportedVariable,       0, 0},  // 0x6E
  {"",                UnsupportedVariable,       0, 0},  // 0x6F
  {"PSOFF",           UnsupportedFunction,       2, 0},  // 0x70
  {"PSCNV",           UnsupportedFunction,       4, 0},  // 0x71
  {"STAT",            UnsupportedVariable,       0, 0},  // 0x72
  {"TP4",             UnsupportedVariable,       0, 0},  // 0x73
  {"DIV48",           UnsupportedVariable,       0, 0},  // 0x74
  {"CRC16",           Crc16Function,             8, 1},  // 0x75
  {"BREAK",           BreakFunction,             4, 1},  // 0x76
  {"BUNIT",           ByteUnitFunction,          8, 1},  // 0x77
  {"BDIST",           ByteDistributeFunction,    8, 1},  // 0x78
  {"G->B",            GrayToBinaryFunction,      0, 1},  // 0x79
  {"B->G",            BinaryToGrayFunction,      0, 1},  // 0x7A
  {"HSPWM",           UnsupportedFunction,      10, 0},  // 0x7B
  {"LCNV",            LinearConversionFunction, 12, 1},  // 0x7C
  {"MPG",             UnsupportedFunction,      12, 0},  // 0x7D
  {"RAMP2",           Ramp2Function,            16, 1},  // 0x7E
  {"(float/compare)", FloatFunction,             0, 1},  // 0x7F
  {".01S",            ContactTimer,              6, 1},  // 0x80
  {".1S",             ContactTimer,              6, 1},  // 0x81
  {"SET",             SetFunction,               4, 1},  // 0x82
  {"SET",             SetFunction,               4, 1},  // 0x83
  {"STPI",            StepInit,                  4, 1},  // 0x84
  {"STPEND",          StepEnd,                   2, 1},  // 0x85
  {"TO",              StepTo,                    0, 1},  // 0x86
  {"FROM",            StepFrom,                  0, 1},  // 0x87
  {"MC",              MasterControl,             4, 1},  // 0x88
  {"MCE",             MasterControlEnd,          4, 1},  // 0x89
  {"SKP",             SkipFunction,              4, 1},  // 0x8A
  {"SKPE",            SkipEnd,                   4, 1},  // 0x8B
  {"JMP",             JumpFunction,             10, 1},  // 0x8C
  {"CALL",            CallFunction,             10, 1},  // 0x8D
  {"RTS",             ReturnFunction,            2, 1},  // 0x8E
  {"RTI",             ReturnInterrupt,           2, 1},  // 0x8F
  {"FOR",             ForFunction,               4, 1},  // 0x90
  {"NEXT",            NextFunction,              2, 1},  // 0x91
  {"(*)",             UnsupportedVariable,       0, 0},  // 0x92
  {"(*)",             UnsupportedVariable,       0, 0},  // 0x93
  {"(/)",             UnsupportedVariable,       0, 0},  // 0x94
  {"(/)",             UnsupportedVariable,       0, 0},  // 0x95
  {"(+1)",            IncrementFunction,         4, 1},  // 0x96
  {"(+1)",            IncrementFunction,         4, 1},  // 0x97
  {"(-1)",            DecrementFunction,         4, 1},  // 0x98
  {"(-1)",            DecrementFunction,         4, 1},  // 0x99
  {"NEG",             NegateFunction,            4, 1},  // 0x9A
  {"NEG",             NegateFunction,            4, 1},  // 0x9B
  {"SQRT",            SquareRootFunction,        6, 1},  // 0x9C
  {"SQRT",            SquareRootFunction,        8, 1},  // 0x9D
  {"ABS",             AbsoluteFunction,          4, 1},  // 0x9E
  {"ABS",             AbsoluteFunction,          4, 1},  // 0x9F
  {"CMP",             UnsupportedVariable,       0, 0},  // 0xA0
  {"CMP",             UnsupportedVariable,       0, 0},  // 0xA1
  {"ROTL",            RotateLeftFunction,        6, 1},  // 0xA2
  {"ROTL",            RotateLeftFunction,        6, 1},  // 0xA3
  {"->BIN",           ToBinaryFunction,          6, 1},  // 0xA4
  {"->BIN",           ToBinaryFunction,          8, 1},  // 0xA5
  {"->BCD",           ToBcdFunction,             6, 1},  // 0xA6
  {"->BCD",           ToBcdFunction,             8, 1},  // 0xA7
  {"DECOD",           DecoderFunction,          10, 1},  // 0xA8
  {"->ASCII",         NumberToHexTextFunction,   8, 1},  // 0xA9
  {"ROTR",            RotateRightFunction,       6, 1},  // 0xAA
  {"ROTR",            RotateRightFunction,       6, 1},  // 0xAB
  {"MOV",             MoveFunction,              6, 1},  // 0xAC
  {"MOV",             MoveFunction,              8, 1},  // 0xAD
  {"MOV/",            MoveNotFunction,           6, 1},  // 0xAE
  {"MOV/",            MoveNotFunction,           8, 1},  // 0xAF
  {"BITMV",           BitMoveFunction,          10, 1},  // 0xB0
  {"BITMV",           BitMoveFunction,          12, 1},  // 0xB1
  {"NBMV",            NibbleMoveFunction,       10, 1},  // 0xB2
  {"NBMV",            NibbleMoveFunction,       12, 1},  // 0xB3
  {"BYMV",            ByteMoveFunction,         10, 1},  // 0xB4
  {"BYMV",            ByteMoveFunction,         12, 1},  // 0xB5
  {"XCHG",            ExchangeFunction,          6, 1},  // 0xB6
  {"XCHG",            ExchangeFunction,          6, 1},  // 0xB7
  {"SWAP",            SwapFunction,              4, 1},  // 0xB8
  {"EXT",             ExtendFunction,            4, 1},  // 0xB9
  {"BITRD",           BitReadFunction,           6, 1},  // 0xBA
  {"BITRD",           BitReadFunction,           8, 1},  // 0xBB
  {"UNIT",            UnitFunction,              8, 1},  // 0xBC
  {"DIST",            DistributeFunction,        8, 1},  // 0xBD
  {"1S",              ContactTimer,              6, 1},  // 0xBE
  {"->HEX",           HexTextToNumberFunction,   8, 1},  // 0xBF
  {"SUM",             SumFunction,               8, 1},  // 0xC0
  {"SUM",             SumFunction,               8, 1},  // 0xC1
  {"T_SWP",           TableSwapFunction,         8, 1},  // 0xC2
  {"T_SWP",           TableSwapFunction,         8, 1},  // 0xC3
  {"RST",             ResetFunction,             4, 1},  // 0xC4
  {"RST",             ResetFunction,             4, 1},  // 0xC5
  {"AND",             AndFunction,               8, 1},  // 0xC6
  {"AND",             AndFunction,              14, 1},  // 0xC7
  {"OR",              OrFunction,                8, 1},  // 0xC8
  {"OR",              OrFunction,               14, 1},  // 0xC9
  {"XOR",             XorFunction,               8, 1},  // 0xCA
  {"XOR",             XorFunction,              14, 1},  // 0xCB
  {"XNR",             XnrFunction,               8, 1},  // 0xCC
  {"XNR",             XnrFunction,              14, 1},  // 0xCD
  {"BT_M",            TableMoveFunction,         8, 1},  // 0xCE
  {"BT_M",            TableMoveFunction,         8, 1},  // 0xCF
  {"MPARA",           UnsupportedFunction,       4, 0},  // 0xD0
  {"WDT",             UnsupportedFunction,       4, 0},  // 0xD1
  {"MAND",            MatrixAndFunction,        10, 1},  // 0xD2
  {"MOR",             MatrixOrFunction,         10, 1},  // 0xD3
  {"MXOR",            MatrixXorFunction,        10, 1},  // 0xD4
  {"MXNR",            MatrixXnrFunction,        10, 1},  // 0xD5
  {"MINV",            MatrixInvertFunction,      8, 1},  // 0xD6
  {"FEXP",            UnsupportedVariable,       0, 0},  // 0xD7
  {"BKCMP",           BlockCompareFunction,     10, 1},  // 0xD8
  {"BKCMP",           BlockCompareFunction,     12, 1},  // 0xD9
  {"ZNCMP",           ZoneCompareFunction,       8, 1},  // 0xDA
  {"ZNCMP",           ZoneCompareFunction,      14, 1},  // 0xDB
  {"->SEC",           ToSecondsFunction,         6, 1},  // 0xDC
  {"->HMS",           ToHmsFunction,             8, 1},  // 0xDD
  {"(+)",             UnsupportedVariable,       0, 0},  // 0xDE
  {"(+)",             UnsupportedVariable,       0, 0},  // 0xDF
  {"(-)",             UnsupportedVariable,       0, 0},  // 0xE0
  {"(-)",             UnsupportedVariable,       0, 0},  // 0xE1
  {"MEAN",            MeanFunction,              8, 1},  // 0xE2
  {"MEAN",            MeanFunction,              8, 1},  // 0xE3
  {"TOGG",            ToggleFunction,            4, 1},  // 0xE4
  {"HSCTR",           UnsupportedFunction,       4, 0},  // 0xE5
  {"->7SG",           SevenSegmentFunction,      8, 1},  // 0xE6
  {"HSCTW",           UnsupportedFunction,       8, 0},  // 0xE7
  {"IMDIO",           UnsupportedFunction,       6, 0},  // 0xE8
  {"FILT",            UnsupportedVariable,       0, 0},  // 0xE9
  {"TKEY",            TenKeyFunction,            8, 1},  // 0xEA
  {"TKEY",            TenKeyFunction,            8, 1},  // 0xEB
  {"HKEY",            UnsupportedFunction,      12, 0},  // 0xEC
  {"HKEY",            UnsupportedFunction,      12, 0},  // 0xED
  {"DSW",             UnsupportedFunction,      10, 0},  // 0xEE
  {"DSW",             UnsupportedFunction,      10, 0},  // 0xEF
  {"->ASC",           TextToAsciiFunction,      18, 1},  // 0xF0
  {"STP",             StepFunction,              4, 1},  // 0xF1
  {"RSWDT",           UnsupportedFunction,       2, 1},  // 0xF2
  {"PWM",             UnsupportedFunction,       8, 0},  // 0xF3
  {"EN",              UnsupportedFunction,       4, 0},  // 0xF4
  {"DIS",             UnsupportedFunction,       4, 0},  // 0xF5
  {"DIFU",            DifuFunction,              4, 1},  // 0xF6
  {"DIFD",            DifdFunction,              4, 1},  // 0xF7
  {"T_FIL",           TableFillFunction,         8, 1},  // 0xF8
  {"T_FIL",           TableFillFunction,        10, 1},  // 0xF9
  {"MUXI",            UnsupportedFunction,      14, 0},  // 0xFA
  {"SPD",             UnsupportedFunction,       8, 0},  // 0xFB
  {"7SGDL",           UnsupportedFunction,      10, 0},  // 0xFC
  {"7SGDL",           UnsupportedFunction,      12, 0},  // 0xFD
  {"END",             EndFunction,               2, 1},  // 0xFE
  {"(end of code)",   EndOfCode,                 2, 0},  // 0xFF
}};
// clang-format on

constexpr std::array<uint8_t, 256> FlagsOf(const std::array<DispatchRow, 256>& rows) {
  std::array<uint8_t, 256> flags{};
  for (std::size_t i = 0; i < rows.size(); ++i) flags[i] = rows[i].implemented;
  return flags;
}

constexpr int CountImplemented() {
  int n = 0;
  for (const DispatchRow& r : kRows) n += r.implemented;
  return n;
}
static_assert(CountImplemented() == 165);

}  // namespace

const std::array<DispatchRow, 256> kDispatch = kRows;
const std::array<uint8_t, 256> kFunctionFlags = FlagsOf(kRows);

}  // namespace simvane
