#pragma once
// Public interface of the Simvane simulator library, as the main program binds it:
// the record of shared memory, the layout of the register image, the mode bytes of
// SolveLadder and the six exports as function-pointer types for dlsym.

#include <cstdint>

extern "C" {

// Returned by GetPlcInterface; the same record on every call. The memory it points
// to belongs to the library and lives until the process ends.
struct TSimInterface {
  uint8_t* SimRegImage;             // 46,434 bytes, also the content of "PlcRegStatus.bin"
  uint8_t* SimProgramArea;          // 65,536 bytes directly behind the register image
  const uint8_t* SimFunctionFlags;  // 256 bytes: 1 = the function code is implemented
  uint32_t PrivateWord;             // the library's own (DIFD input memory)
};

}  // extern "C"

namespace simvane {

inline constexpr const char* kLibraryFileName = "libSimvane.so";
inline constexpr const char* kRegStatusFileName = "PlcRegStatus.bin";
inline constexpr int32_t kSimulatorVersion = 12160224;

// SolveLadder modes (only the low byte of the argument counts).
inline constexpr int32_t kModeRunStart = 0;
inline constexpr int32_t kModeOneScan = 1;
inline constexpr int32_t kModeSave = 2;
inline constexpr int32_t kModeContinue = 3;
inline constexpr int32_t kModeColdStart = 4;

inline constexpr uint32_t kRegImageSize = 46434;
inline constexpr uint32_t kProgramAreaSize = 65536;
inline constexpr uint32_t kProgramStart = 0x200;  // byte address of the first instruction

// Register image layout (multi-byte values little-endian).
inline constexpr uint32_t kBitArea = 0x0000;       // 4,096 bits
inline constexpr uint32_t kRegR0 = 0x0200;         // R0-R3839
inline constexpr uint32_t kRegR3840 = 0x2000;      // R3840-R4167
inline constexpr uint32_t kRegR5000 = 0x2290;      // R5000-R8071
inline constexpr uint32_t kRegD0 = 0x3A90;         // D0-D4095 (D4080-D4095 = P0-P15)
inline constexpr uint32_t kRegT0 = 0x5A90;         // T0-T255 values
inline constexpr uint32_t kRegC0 = 0x5C90;         // C0-C199 values
inline constexpr uint32_t kRegC200 = 0x5E20;       // C200-C255 values, 32-bit
inline constexpr uint32_t kRegF0 = 0x5F00;         // F0-F8191
inline constexpr uint32_t kDisableFlags = 0x9F00;  // one bit per bit of the bit area
inline constexpr uint32_t kPowerHistory = 0xA100;  // one bit per code word from 0x200
inline constexpr uint32_t kRisingEdges = 0xB100;
inline constexpr uint32_t kFallingEdges = 0xB300;
inline constexpr uint32_t kBreakpointBlock = 0xB500;  // 58 bytes kept by a cold start
inline constexpr uint32_t kBreakpointBlockSize = 58;
inline constexpr uint32_t kBreakCount = 0xB500;
inline constexpr uint32_t kBreakAddresses = 0xB502;  // 20 x 16-bit
inline constexpr uint32_t kMaxBreakpoints = 20;
inline constexpr uint32_t kBreakState = 0xB52A;  // 0 running, 1..20 breakpoint, 0xFFFF condition
inline constexpr uint32_t kBreakAddress = 0xB52C;
inline constexpr uint32_t kConditionKind = 0xB52E;  // 0 none, 1 equal, 2 not equal, 3 change
inline constexpr uint32_t kWatchKind = 0xB52F;      // 0 bits, 1 R, 2 D, 3 T, 4 C, 5 C32, 6 F
inline constexpr uint32_t kWatchIndex = 0xB530;
inline constexpr uint32_t kCompareValue = 0xB532;
inline constexpr uint32_t kCompareMask = 0xB536;
inline constexpr uint32_t kPowerStackCell = 0xB53A;
inline constexpr uint32_t kProgramCounterCell = 0xB53C;
inline constexpr uint32_t kHeadWordCell = 0xB540;
inline constexpr uint32_t kMsAccumulators = 0xB54E;  // 10 ms, 100 ms, 1 s (three 16-bit)
inline constexpr uint32_t kTicks = 0xB554;           // Ticks10ms, Ticks100ms, Ticks1s
inline constexpr uint32_t kLastRegion = 0xB55A;
inline constexpr uint32_t kLastRegIndex = 0xB55C;
inline constexpr uint32_t kVarLength = 0xB55E;
inline constexpr uint32_t kInterpreterFlags = 0xB560;  // bit 2: no edges in off blocks

// Bit-area numbering of elements.
inline constexpr unsigned kBitX0 = 0, kBitY0 = 256, kBitT0 = 512, kBitC0 = 768, kBitTR0 = 1024, kBitS0 = 1064,
                          kBitM0 = 2064, kBitResult0 = 4092;

}  // namespace simvane

// The exports, bound by their plain names.
using GetPlcInterfaceFn = TSimInterface* (*)();
using SolveLadderFn = void (*)(int32_t mode);
using SimulatorVersionFn = int32_t (*)();
using PlcTimerPauseFn = void (*)();
using PlcMovePowerHistoryFn = void (*)(uint16_t from, uint16_t to, uint16_t count);
using PlcClearPowerHistoryFn = void (*)(uint16_t start, uint16_t count);
