/*
 * Translates between 16-bit controller registers and the choices the port dialogs show. A PortKind
 * picks a baud table, and that table gives meaning to the baud index in a PortChoice, so decoding
 * and encoding must use the same kind. The high byte of a parameter or protocol word marks its
 * family and decides how the low byte is read. The functions keep no state: callers pass register
 * values in and write the results back themselves.
 */
#include "link/core/PortParams.h"

#include <array>

namespace port_params {

namespace {

constexpr uint16_t kOlderHigh = 0x55, kNewerHigh = 0x56;

// PortChoice::baud is a position in this table, not the code: index 1 is 7200 with code 8.
// Reordering the rows changes what an index held by a caller means.
constexpr BaudEntry kNewerPorts[] = {
    {"4800", 0x0},   {"7200", 0x8},   {"9600", 0x1},   {"14400", 0x9},       {"19200", 0x2},  {"28800", 0xA},
    {"38400", 0x3},  {"57600", 0xB},  {"76800", 0x4},  {"115200", 0xC},      {"153600", 0x5}, {"230400", 0xD},
    {"307200", 0x6}, {"614400", 0x7}, {"921600", 0xE}, {"User_defined", 0xF}};
// Has the same codes in the same order as kNewerPorts, so an index means the same rate in both;
// just the texts of the rates below 38400 differ.
constexpr BaudEntry kNewerPort2H[] = {
    {"4800 (No Used)", 0x0}, {"7200 (No Used)", 0x8}, {"9600 (No Used)", 0x1}, {"14400(No Used)", 0x9},
    {"19200(No Used)", 0x2}, {"28800(No Used)", 0xA}, {"38400", 0x3},          {"57600", 0xB},
    {"76800", 0x4},          {"115200", 0xC},         {"153600", 0x5},         {"230400", 0xD},
    {"307200", 0x6},         {"614400", 0x7},         {"921600", 0xE},         {"User_defined", 0xF}};
// Port 0 entries are complete words with the family byte and even-parity bit built in, so they are
// compared and returned whole.
constexpr BaudEntry kNewerPort0[] = {
    {"9600", 0x5621}, {"19200", 0x5622}, {"38400", 0x5623}, {"57600", 0x562B}, {"115200", 0x562C}};
constexpr BaudEntry kOlderPort0[] = {{"9600", 0x5501}, {"19200", 0x5500}, {"38400", 0x5507}};
constexpr BaudEntry kOlderPort1[] = {{"600", 5},  {"1200", 4},  {"2400", 3}, {"4800", 2},
                                     {"9600", 1}, {"19200", 0}, {"38400", 7}};
constexpr BaudEntry kOlderPort2[] = {{"4800", 0},  {"9600", 1},   {"19200", 2},  {"38400", 3},
                                     {"76800", 4}, {"153600", 5}, {"307200", 6}, {"614400", 7}};
constexpr BaudEntry kOlderPort2Fast[] = {{"4800", 0x0},   {"7200", 0x8},   {"9600", 0x1},   {"14400", 0x9},
                                         {"19200", 0x2},  {"28800", 0xA},  {"38400", 0x3},  {"57600", 0xB},
                                         {"76800", 0x4},  {"115200", 0xC}, {"153600", 0x5}, {"256000", 0xF},
                                         {"307200", 0x6}, {"614400", 0x7}};
constexpr uint16_t kOlderFastOs = 880;

// Odd parity includes the even bit (0xA0 contains 0x20), so a test for odd must come before one
// for even. These flags leave the low four bits free for the baud code.
constexpr uint16_t kOdd = 0xA0, kEven = 0x20, kParityBits = 0xA0, kEightBits = 0x40, kTwoStops = 0x10;

uint16_t HighOf(const PortKind& kind) { return kind.newer ? kNewerHigh : kOlderHigh; }

// Indexed by port. Two ports can share a register, as R4040 does with port 0 in the low byte and
// port 1 in the high byte, so a change must go through WithByte to keep the neighbour's value.
constexpr PortRegisters kRegisters[] = {
    {"R4050", {"R4040", false}, {}, {}, {"R4149", false}},
    {"R4146", {"R4040", true}, {"R4147", true}, {"R4147", false}, {"R4155", false}},
    {"R4158", {"R4041", false}, {"R4159", true}, {"R4159", false}, {"R4155", true}},
    {"R4043", {"R4041", true}, {"R4045", true}, {"R4045", false}, {"R4156", false}},
    {"R4044", {"R4042", false}, {"R4048", true}, {"R4048", false}, {"R4156", true}},
};

}  // namespace

// The span points into static tables and stays valid. In the older family any port other than 0
// and 1 gets a port 2 list, chosen by the OS version.
std::span<const BaudEntry> BaudList(const PortKind& kind) {
  if (kind.newer) {
    if (kind.port == 0) return kNewerPort0;
    return kind.port == 2 && kind.port2H ? std::span<const BaudEntry>(kNewerPort2H) : kNewerPorts;
  }
  if (kind.port == 0) return kOlderPort0;
  if (kind.port == 1) return kOlderPort1;
  return kind.osVersion >= kOlderFastOs ? std::span<const BaudEntry>(kOlderPort2Fast) : kOlderPort2;
}

uint16_t DefaultWord(const PortKind& kind) {
  if (kind.newer) return 0x5621;
  return kind.port == 0 ? 0x5501 : 0x5521;
}

PortChoice DecodeWord(const PortKind& kind, uint16_t registerWord) {
  // A register of 0 is replaced before the family check, which would otherwise reject it and leave
  // nothing selected.
  const uint16_t word = registerWord == 0 ? DefaultWord(kind) : registerWord;
  PortChoice choice;
  const auto list = BaudList(kind);
  if (kind.port == 0) {
    choice.parity = 2, choice.dataBits = 0, choice.stopBits = 0;
    // The whole word must match here; an unlisted word leaves baud at -1 while the fixed parity,
    // data and stop bits still show.
    for (size_t i = 0; i < list.size(); ++i)
      if (list[i].code == word) choice.baud = int(i);
    return choice;
  }
  if ((word >> 8) != HighOf(kind)) return choice;
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i].code == (word & 0x0F)) choice.baud = int(i);
  // Example: 0x5671 has code 1, 0x20, 0x40 and 0x10 set, so it gives 9600, even, eight data bits
  // and two stop bits. Bit 0x80 without 0x20 reads as no parity.
  choice.parity = (word & kParityBits) == kOdd ? 1 : (word & kEven) ? 2 : 0;
  choice.dataBits = (word & kEightBits) ? 1 : 0;
  choice.stopBits = (word & kTwoStops) ? 1 : 0;
  return choice;
}

int EncodeWord(const PortKind& kind, const PortChoice& choice) {
  const auto list = BaudList(kind);
  // The result is an int so that -1 stays distinct from all 16-bit words.
  if (choice.baud < 0 || size_t(choice.baud) >= list.size()) return -1;
  if (kind.port == 0) return list[size_t(choice.baud)].code;
  if (choice.parity < 0 || choice.parity > 2 || choice.dataBits < 0 || choice.stopBits < 0) return -1;
  // Off port 0 the table codes fit in four bits, so the flags added below can't collide with them.
  uint16_t word = uint16_t(HighOf(kind) << 8 | list[size_t(choice.baud)].code);
  word |= choice.parity == 1 ? kOdd : choice.parity == 2 ? kEven : 0;
  if (choice.dataBits == 1) word |= kEightBits;
  if (choice.stopBits == 1) word |= kTwoStops;
  return word;
}

PortRegisters RegistersOf(int port, bool port2H) {
  if (port < 0 || port > 4) return {};
  // Works on a copy, so the R4161 override doesn't alter the shared table.
  PortRegisters regs = kRegisters[port];
  if (port == 2 && port2H) regs.param = "R4161";
  return regs;
}

uint8_t ByteOf(uint16_t word, bool high) { return uint8_t(high ? word >> 8 : word); }

uint16_t WithByte(uint16_t word, bool high, int value) {
  // Cutting value to eight bits first keeps it out of the other byte: 0x1AB put in the high byte
  // of 0x1234 gives 0xAB34.
  const auto byte = uint16_t(uint8_t(value));
  return high ? uint16_t((word & 0x00FF) | byte << 8) : uint16_t((word & 0xFF00) | byte);
}

int ProtocolEntry(uint16_t word, int port, uint16_t cpu) {
  if (port < 1 || port > 4) return 0;
  // The older format has one bit per port at the bit of the port's own number, so bit 0 is unused.
  if ((word >> 8) == kOlderHigh) return (word >> port & 1) ? 1 : 0;
  if ((word >> 8) == kNewerHigh && cpu >= kTwoBitProtocol) {
    // Port 1 has bits 0-1, port 2 bits 2-3 and so on. The upper bit of a pair switches Modbus on
    // and the lower one picks ASCII: 0x560E gives 1 for port 1 (binary 10) and 2 for port 2
    // (binary 11).
    const int pair = word >> (2 * (port - 1)) & 3;
    return (pair & 2) == 0 ? 0 : (pair & 1) ? 2 : 1;
  }
  return 0;
}

// The CPU code decides the format written, whatever format word came in. With a two-bit CPU,
// 0x5506 (ports 1 and 2 on) first becomes low byte 0x0A; choosing entry 2 for port 2 then gives
// 0x560E. A word with neither family byte starts from no ports set.
uint16_t ChangeProtocol(uint16_t word, int port, int entry, uint16_t cpu) {
  uint16_t low = 0;
  if (cpu >= kTwoBitProtocol) {
    if ((word >> 8) == kNewerHigh) {
      low = word & 0xFF;
    } else if ((word >> 8) == kOlderHigh) {
      for (int p = 1; p <= 4; ++p)
        if (word >> p & 1) low |= uint16_t(2 << (2 * (p - 1)));
    }
    if (port >= 1 && port <= 4) {
      const int shift = 2 * (port - 1);
      low = uint16_t((low & ~(3 << shift)) | ((entry == 2 ? 3 : entry == 1 ? 2 : 0) << shift));
    }
    low &= 0xFF;
    return low == 0 ? 0 : uint16_t(kNewerHigh << 8 | low);
  }
  // A two-bit word isn't converted back for an older CPU; its bits are dropped because their
  // positions mean other ports. Entry 2 clears the port's bit, as this format has no ASCII
  // setting.
  if ((word >> 8) == kOlderHigh) low = word & 0xFF;
  if (port >= 1 && port <= 4) low = entry == 1 ? uint16_t(low | 1 << port) : uint16_t(low & ~(1 << port));
  low &= 0xFF;
  return low == 0 ? 0 : uint16_t(kOlderHigh << 8 | low);
}

// Unlike ChangeProtocol, this keeps the family byte when no port is set, giving 0x5500 or 0x5600
// instead of 0. The caller must pass four entries, port 1 first.
uint16_t BuildProtocolWord(const int entries[4], uint16_t cpu) {
  if (cpu < kTwoBitProtocol) {
    uint16_t word = kOlderHigh << 8;
    for (int p = 1; p <= 4; ++p)
      if (entries[p - 1] == 1) word |= uint16_t(1 << p);
    return word;
  }
  uint16_t word = kNewerHigh << 8;
  for (int p = 1; p <= 4; ++p) {
    const int e = entries[p - 1];
    if (e == 1 || e == 2) word |= uint16_t((e == 2 ? 3 : 2) << (2 * (p - 1)));
  }
  return word;
}

int ModemUse(uint16_t r4149) {
  const uint8_t high = ByteOf(r4149, true);
  return high == 0x55 ? 1 : high == 0xAA ? 2 : 0;
}

uint16_t WithModemUse(uint16_t r4149, int use) {
  // The low byte must survive, since kRegisters places port 0's station check there.
  return WithByte(r4149, true, use == 1 ? 0x55 : use == 2 ? 0xAA : 0);
}

}  // namespace port_params
