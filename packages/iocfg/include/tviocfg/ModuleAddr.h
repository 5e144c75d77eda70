#pragma once
// Register addresses of the expansion-module pages. An address is a 16-bit
// register byte address of the controller's register file (the RRef form):
// 256-383 the IR area R3840-R3903, 2560-10239 R0-R3839, 10240-16383
// R5000-R8071, 16384 on D0-D4095, 2048-2559 the word groups. 0xFFFF names no
// register. No function raises or shows anything.
#include "platform/AnsiString.h"

namespace iocfg {
inline constexpr unsigned short kNoAddr = 0xFFFF;
inline constexpr unsigned short kIrFirstAddr = 256;  // R3840
inline constexpr unsigned short kIrEndAddr = 384;    // past R3903
inline constexpr int kIrChannels = 64;
}  // namespace iocfg

// An IR register text (R3840-R3903) to its address; false and kNoAddr otherwise.
bool EditADStrToAddr(const char* text, unsigned short& addr);
// The text "R%d" of an IR address; false with an empty text for any other address.
bool EditADAddrToStr(unsigned short addr, AnsiString& text);
// The IR channel (0-63) of an IR address; false for any other address.
bool EditADPosChk(unsigned short addr, int& channel);

// A table start text to its address: R0-R3839, R5000-R8071, D0-D4095 and the
// word groups WY, WM, WS; false and kNoAddr for anything else.
bool EditThStrToAddr(const char* text, unsigned short& addr);
// The text of every address EditThStrToAddr gives ("R%d", "D%d", "WY%d"...);
// false with an empty text for any other address.
bool EditThAddrToStr(unsigned short addr, AnsiString& text);
// True only for R0-R3839, R5000-R8071 and D0-D3999 with mode 0 or 1: the
// registers a table may start at. The address edits are coloured by it.
bool EditThAddrChk(unsigned char mode, const char* text);
