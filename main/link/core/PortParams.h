#pragma once
// The parameter word of a controller port (baud rate, parity, data and stop
// bits), the port's timing and flag registers, and the protocol word R4047
// that says which ports speak Modbus. Pure encoding and decoding; the port
// dialogs only show and edit the results.
#include <cstdint>
#include <span>

namespace port_params {

// CPU codes from this one belong to the newer family.
inline constexpr uint16_t kNewerFamily = 1024;
// CPU codes from this one know Modbus ASCII and the two-bit protocol format.
inline constexpr uint16_t kTwoBitProtocol = 1060;

struct BaudEntry {
  const char* text;
  uint16_t code;  // the low bits of the word; on port 0 the whole word
};

// Where a port's entries come from: family, port, the high-speed form of
// port 2 and the project's OS version (older family, port 2).
struct PortKind {
  bool newer = true;
  int port = 1;
  bool port2H = false;
  uint16_t osVersion = 0;
};

std::span<const BaudEntry> BaudList(const PortKind& kind);

// The user's choices; -1 where nothing is selected.
struct PortChoice {
  int baud = -1;      // index in BaudList
  int parity = -1;    // 0 none, 1 odd, 2 even
  int dataBits = -1;  // 0 seven, 1 eight
  int stopBits = -1;  // 0 one, 1 two
};

// The word a port has when its register reads 0.
uint16_t DefaultWord(const PortKind& kind);
// The choices a register word shows. A word of the other family leaves all
// four unselected; port 0 always shows even parity, 7 data bits, 1 stop bit.
PortChoice DecodeWord(const PortKind& kind, uint16_t registerWord);
// The word of the choices; port 0 takes only the baud entry. -1 when an
// entry needed is not selected.
int EncodeWord(const PortKind& kind, const PortChoice& choice);

// A byte of a register: the register's text and which byte.
struct RegByte {
  const char* reg = nullptr;  // null: the port has no such value
  bool high = false;
};
struct PortRegisters {
  const char* param;
  RegByte rxDelay, txDelay, rxDetect, stationCheck;
};
// Ports 0-4; port2H selects R4161 for port 2's word.
PortRegisters RegistersOf(int port, bool port2H);
inline constexpr char kModemRegister[] = "R4149";  // high byte: port 1's modem use
inline constexpr char kProtocolRegister[] = "R4047";

uint8_t ByteOf(uint16_t word, bool high);
// The register with one byte replaced by the low byte of value.
uint16_t WithByte(uint16_t word, bool high, int value);

// Protocol entries: 0 the controller's own, 1 Modbus RTU slave, 2 Modbus ASCII slave.
// The entry of port 1-4 in a protocol word for the CPU code.
int ProtocolEntry(uint16_t word, int port, uint16_t cpu);
// The word the port dialog writes after choosing entry for port (port 0
// leaves the bits as they are); a word whose low byte is 0 becomes 0.
uint16_t ChangeProtocol(uint16_t word, int port, int entry, uint16_t cpu);
// The word of the four ports' entries, as the protocol dialog writes it.
uint16_t BuildProtocolWord(const int entries[4], uint16_t cpu);

// Modem use of port 1: 0 none, 1 remote CPU link, 2 remote program editing.
int ModemUse(uint16_t r4149);
uint16_t WithModemUse(uint16_t r4149, int use);

}  // namespace port_params
