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

// Modem-status bits as the component reports them.
inline constexpr uint32_t kModemRingOn = 0x40;
inline constexpr uint32_t kModemCarrierOn = 0x80;

// One look at the lines: the driver's counters where it keeps them (they
// catch every transition), else only the modem-status levels.
struct LineSnapshot {
  bool counted = false;
  LineCounters counters;
  uint32_t modemState = 0;  // 0x10 CTS, 0x20 DSR, 0x40 ring, 0x80 carrier
};

// Modem event bits for what changed: 0x4 ring, 0x8 carrier detect. Without
// counters a ring is the ring line coming on.
uint32_t ModemEventBits(const LineSnapshot& before, const LineSnapshot& after);
// Line-error bits for the counts that moved: 0x1 input buffer overflow,
// 0x2 overrun, 0x4 parity, 0x8 framing, 0x10 break. None without counters.
uint32_t LineErrorBits(const LineSnapshot& before, const LineSnapshot& after);

// Event bit for characters that arrived.
inline constexpr uint32_t kModemCharsArrived = 0x10;
