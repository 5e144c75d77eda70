#pragma once
// CRC-16 of Modbus (reflected polynomial 0xA001, no final XOR): the check word
// of network records, backup files, tagged memory nodes and VD2 nodes.
#include <cstdint>

// CRC of length bytes from the register value initial (callers pass 0xFFFF);
// a length of 0 gives initial back. The low byte is the one sent first.
unsigned short CRC16(const unsigned char* data, unsigned long length, unsigned short initial);
