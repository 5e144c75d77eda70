#pragma once
// The buffers the I/O configuration edits: the 256-byte configuration block of
// the main unit, the second block (module table starts) and the 128 register
// words of the module tables. Every byte no function of the library reads or
// writes is carried through unchanged. Bit 0 is the least significant bit;
// 16-bit fields inside the blocks are little-endian.
#include <cstddef>
#include <cstdint>

// Byte offsets of the fields of IoConfigBlock.
namespace iocfg {
inline constexpr int kBlockSize = 256;
inline constexpr int kHscPolarity = 32;  // 4 bytes, hardware counters HSC0-HSC3
inline constexpr int kYDef = 36;         // 4 bytes, pulse-output pairs PSO0-PSO3
inline constexpr int kXDefHigh = 156;    // 8 bytes, inputs X8-X15
inline constexpr int kHscFlags = 164;
inline constexpr int kHsctCode = 165;       // 2 bytes, a nibble per hardware counter
inline constexpr int kPsoMode = 169;        // code 19: two bits per pulse output
inline constexpr int kRunInputPoint = 169;  // later generations: the input forcing RUN
inline constexpr int kOutputFlags = 170;
inline constexpr int kFilterFreq = 171;  // code 19
inline constexpr int kLatchCoil = 176;   // 32 bytes, outputs Y0-Y255
inline constexpr int kXDefLow = 208;     // 8 bytes, inputs X0-X7
inline constexpr int kXFilt = 238;       // 5 bytes, capture inputs X0-X35
inline constexpr int kInFilter = 244;    // 6 bytes, input filter groups

inline constexpr int kLatchCoilBytes = 32;
inline constexpr int kXFiltBytes = 5;
inline constexpr int kInFilterGroups = 6;
inline constexpr int kInputsWithByte = 16;  // X0-X15 have a definition byte
inline constexpr int kCaptureInputs = 36;   // X0-X35 have a capture bit
inline constexpr int kRunInputMax = 35;     // a larger RunInputPoint means none

// Byte offsets of IoConfigBlock2 (16-bit register byte addresses, 0xFFFF none).
inline constexpr int kSiTableRef = 250;
inline constexpr int kLcTableRef = 252;
inline constexpr int kThTableRef = 254;

// Word indexes of IoConfigRegs.
inline constexpr int kRegWords = 128;
inline constexpr int kRegR4009 = 0;
inline constexpr int kRegR4015 = 1;
inline constexpr int kRegThTable = 2;      // 16 words
inline constexpr int kRegAnalog = 20;      // 37 words, D4006-D4042
inline constexpr int kRegLcTable = 64;     // 20 words
inline constexpr int kRegSiTable = 96;     // 7 words
inline constexpr int kRegWordsLater = 64;  // codes 5 and 10 edit words 0-63 only
}  // namespace iocfg

// The main configuration block of the program image, field by field.
struct IoConfigBlock {
  uint8_t Unused0[32];
  uint8_t HscPolarity[4];  // bit 0 A-B, 1 MSK, 2 CLR (1 = normal), 3 32-bit counter
  uint8_t YDef[4];         // 0 PLS/DIR, 1 UP/DN, 2 reserved, 3 A/B, 4 PLS only, 255 none
  uint8_t Unused40[116];
  uint8_t XDefHigh[8];  // X8-X15
  uint8_t HscFlags;     // bits 0-3 counter (1) or timer (0); 4-6 early polarities
  uint8_t HsctCode[2];  // counting-mode nibbles: HSCT0 low, HSCT1 high; HSCT2, HSCT3
  uint8_t Unused167[2];
  union {
    uint8_t PsoMode;        // code 19
    uint8_t RunInputPoint;  // later generations, 0-35 or none
  };
  uint8_t OutputFlags;  // bits 0-3 PSO0-PSO3 polarity, bit 4 Y8-Y15
  uint8_t FilterFreq;   // code 19
  uint8_t Unused172[4];
  uint8_t LatchCoil[32];  // output n at bit n % 8 of byte n / 8
  uint8_t XDefLow[8];     // X0-X7
  uint8_t Unused216[22];
  uint8_t XFilt[5];  // a clear bit marks a capture input
  uint8_t Unused243;
  uint8_t InFilter[6];  // groups X0-X3, X4-X7, X8-X11, X12-X15, X16-X23, X24-X35
  uint8_t Unused250[6];
};
static_assert(sizeof(IoConfigBlock) == iocfg::kBlockSize);
static_assert(offsetof(IoConfigBlock, HscPolarity) == iocfg::kHscPolarity);
static_assert(offsetof(IoConfigBlock, YDef) == iocfg::kYDef);
static_assert(offsetof(IoConfigBlock, XDefHigh) == iocfg::kXDefHigh);
static_assert(offsetof(IoConfigBlock, HscFlags) == iocfg::kHscFlags);
static_assert(offsetof(IoConfigBlock, HsctCode) == iocfg::kHsctCode);
static_assert(offsetof(IoConfigBlock, PsoMode) == iocfg::kPsoMode);
static_assert(offsetof(IoConfigBlock, RunInputPoint) == iocfg::kRunInputPoint);
static_assert(offsetof(IoConfigBlock, OutputFlags) == iocfg::kOutputFlags);
static_assert(offsetof(IoConfigBlock, FilterFreq) == iocfg::kFilterFreq);
static_assert(offsetof(IoConfigBlock, LatchCoil) == iocfg::kLatchCoil);
static_assert(offsetof(IoConfigBlock, XDefLow) == iocfg::kXDefLow);
static_assert(offsetof(IoConfigBlock, XFilt) == iocfg::kXFilt);
static_assert(offsetof(IoConfigBlock, InFilter) == iocfg::kInFilter);
static_assert(sizeof(IoConfigBlock::LatchCoil) == iocfg::kLatchCoilBytes);
static_assert(sizeof(IoConfigBlock::XFilt) == iocfg::kXFiltBytes);
static_assert(sizeof(IoConfigBlock::InFilter) == iocfg::kInFilterGroups);

// The second block: only the three module-table starts at its end are used.
struct IoConfigBlock2 {
  uint8_t Unused0[250];
  uint8_t SiTableRef[2];  // SSI modules
  uint8_t LcTableRef[2];  // load-cell modules
  uint8_t ThTableRef[2];  // temperature modules
};
static_assert(sizeof(IoConfigBlock2) == iocfg::kBlockSize);
static_assert(offsetof(IoConfigBlock2, SiTableRef) == iocfg::kSiTableRef);
static_assert(offsetof(IoConfigBlock2, LcTableRef) == iocfg::kLcTableRef);
static_assert(offsetof(IoConfigBlock2, ThTableRef) == iocfg::kThTableRef);

// The register words edited with the blocks by the dialogs of codes 4, 5, 10, 20.
struct IoConfigRegs {
  uint16_t R4009;
  uint16_t R4015;
  uint16_t ThTable[16];
  uint16_t Unused18[2];
  uint16_t Analog[37];
  uint16_t Unused57[7];
  uint16_t LcTable[20];
  uint16_t Unused84[12];
  uint16_t SiTable[7];
  uint16_t Unused103[25];
};
static_assert(sizeof(IoConfigRegs) == iocfg::kRegWords * sizeof(uint16_t));
static_assert(offsetof(IoConfigRegs, R4009) == iocfg::kRegR4009 * 2);
static_assert(offsetof(IoConfigRegs, R4015) == iocfg::kRegR4015 * 2);
static_assert(offsetof(IoConfigRegs, ThTable) == iocfg::kRegThTable * 2);
static_assert(offsetof(IoConfigRegs, Analog) == iocfg::kRegAnalog * 2);
static_assert(offsetof(IoConfigRegs, LcTable) == iocfg::kRegLcTable * 2);
static_assert(offsetof(IoConfigRegs, SiTable) == iocfg::kRegSiTable * 2);
static_assert(offsetof(IoConfigRegs, Unused57) == iocfg::kRegAnalog * 2 + 37 * 2);

// The 28 expansion-module names the dialogs of codes 4, 10 and 20 compare the
// project's modules against, in their fixed slot order; each NUL-terminated.
inline constexpr int kModuleSlots = 28;
inline constexpr int kModuleNameSize = 16;
struct SYSAdTpDefInf2 {
  char Name[kModuleSlots][kModuleNameSize];
};
static_assert(sizeof(SYSAdTpDefInf2) == 448);
