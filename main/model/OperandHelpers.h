#pragma once
// Operand texts, code operand words and element addresses in the forms the
// status tables, the link and Modbus tables and the element pages use.
//
// An element address (ElementAddr) is a cell of the element status table and
// of the use tables: X 0, Y 256, T contacts 512, C contacts 768, S 1064,
// M 2064, R 4096, D 12168 (from D3072: 12736), T values 15240, C values 15496,
// 32-bit C values 15296 + 2n, F 16832. Word groups and double words take the
// address of their first element. Every text buffer is the caller's; 16
// characters hold every form.
#include <cstdint>

// A constant as "%d" (unsigned or signed 16-bit), otherwise a register word:
// top bits 00 or 01 as the register itself, 10 indexed by V, 11 by Z (the
// register of the low 14 bits followed by "V" or "Z"). False for a word that
// names no register, 0xFFFF (none) among them.
bool OperandWordToStr(char* out, bool isConstant, bool isUnsigned, uint16_t word);

// "X0000" ... "M2001" for the bit addresses 0-1023 and 1064-4065; false otherwise.
bool BitAddrToStr(char* out, uint16_t bitAddr);

// The element address of an operand; false for types without one (constants,
// TR, SO, FO, indexed registers) and for addresses past 16 bits.
bool TypeToElementAddr(uint16_t& addr, unsigned char type, uint32_t number);

// Splits a bit address as BitAddrToStr does and gives the first element of the
// 16-point window that shows it: (number / 8) x 8, moved 8 down where the window
// would pass the end of its area (clipped then tells so). False where
// BitAddrToStr is.
bool BitAddrToBlock(uint16_t bitAddr, unsigned char& type, uint32_t& number, uint32_t& blockStart,
                    bool& clipped);

// Link-table address texts of five characters: the decimal form of controllers
// below OS 0x400 ("X0001", "TD005", "I0008"), the coded hexadecimal form from
// 0x400 ("~1388" = R5000 double word). doubleWord tells the double-word forms of
// the hexadecimal texts; the decimal form always clears it.
bool LinkStrToTypeV3(const char* text, unsigned char& type, uint32_t& number, bool& doubleWord);
bool LinkStrToTypeV4(const char* text, unsigned char& type, uint32_t& number, bool& doubleWord);
bool LinkStrToTypeByOS(const char* text, unsigned char& type, uint32_t& number, bool& doubleWord,
                       uint16_t osVersion);

// The previous (backward) or next element of the same kind, wrapping in its range.
bool GetNextRefLocal(const char* ref, char* out, bool backward);
