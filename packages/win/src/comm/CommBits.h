#pragma once
// Pure translations of the serial-port component: stored port names to device
// paths, and the kernel's line counters to the component's event bits.
#include <cstdint>
#include <string>

// "COMn" (any case, optionally behind "\\.\") names /dev/ttyS<n-1>; any other
// text is used as the device path unchanged.
std::string CommDevicePath(const std::string& name);

// The kernel's running counts of modem-line transitions and line errors.
struct LineCounters {
  uint32_t ring = 0;
  uint32_t carrier = 0;
  uint32_t frame = 0;
  uint32_t overrun = 0;
  uint32_t parity = 0;
  uint32_t breaks = 0;
  uint32_t bufferOverrun = 0;
};

// Modem event bits for the counts that moved: 0x4 ring, 0x8 carrier detect.
uint32_t ModemEventBits(const LineCounters& before, const LineCounters& after);
// Line-error bits for the counts that moved: 0x1 input buffer overflow,
// 0x2 overrun, 0x4 parity, 0x8 framing, 0x10 break.
uint32_t LineErrorBits(const LineCounters& before, const LineCounters& after);

// Event bit for characters that arrived.
inline constexpr uint32_t kModemCharsArrived = 0x10;
