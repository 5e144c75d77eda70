/*
 * Turns stored port names into device paths, and pairs of line snapshots into event bits. When
 * both snapshots carry counters, a shared table lookup sets a bit for each counter that differs;
 * otherwise modem events fall back on the status levels and line errors are not reported. Nothing
 * is kept between calls, so the caller holds the earlier snapshot.
 */
#include "comm/CommBits.h"

#include <cctype>
#include <string_view>

namespace {

struct CounterBit {
  uint32_t LineCounters::*count;
  uint32_t bit;
};

// clang-format off
constexpr CounterBit kModemBits[] = {
  {&LineCounters::ring,    0x04},
  {&LineCounters::carrier, 0x08},
};
constexpr CounterBit kErrorBits[] = {
  {&LineCounters::bufferOverrun, 0x01},
  {&LineCounters::overrun,       0x02},
  {&LineCounters::parity,        0x04},
  {&LineCounters::frame,         0x08},
  {&LineCounters::breaks,        0x10},
};
// clang-format on

template <size_t N>
uint32_t MovedBits(const CounterBit (&table)[N], const LineCounters& before, const LineCounters& after) {
  uint32_t bits = 0;
  // Tests for a difference rather than an increase, so a counter that wraps round still registers.
  // Several steps between two looks merge: ring going from 4 to 7 sets 0x04 once.
  for (const CounterBit& row : table)
    if (before.*row.count != after.*row.count) bits |= row.bit;
  return bits;
}

// Only text is converted to upper case, so prefix must be given in upper case.
bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i)
    if (std::toupper(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
  return true;
}

}  // namespace

std::string CommDevicePath(const std::string& name) {
  std::string_view text = name;
  // The prefix is skipped for matching only; a name that fails a later test is returned whole.
  if (text.substr(0, 4) == "\\\\.\\") text.remove_prefix(4);
  if (!StartsWithNoCase(text, "COM")) return name;
  text.remove_prefix(3);
  // A port number: 1 to 256, no leading zero.
  if (text.empty() || text.size() > 3 || text[0] == '0') return name;
  unsigned number = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return name;
    number = number * 10 + unsigned(c - '0');
  }
  if (number > 256) return name;
  // Ports count from 1 and devices from 0: COM12 gives /dev/ttyS11.
  return "/dev/ttyS" + std::to_string(number - 1);
}

uint32_t ModemEventBits(const LineSnapshot& before, const LineSnapshot& after) {
  if (before.counted && after.counted) return MovedBits(kModemBits, before.counters, after.counters);
  uint32_t bits = 0;
  if (after.modemState & ~before.modemState & kModemRingOn) bits |= 0x04;
  // Carrier counts in both directions, ring only when it comes on. Going from 0x40 to 0x80
  // therefore gives 0x08 alone.
  if ((after.modemState ^ before.modemState) & kModemCarrierOn) bits |= 0x08;
  return bits;
}

uint32_t LineErrorBits(const LineSnapshot& before, const LineSnapshot& after) {
  if (!before.counted || !after.counted) return 0;
  return MovedBits(kErrorBits, before.counters, after.counters);
}
