#pragma once
// What a status page item does with a key typed into its state or value
// cell and with a value the user enters: force commands for bits, timers and
// counters, display formats for registers, and the write a value makes.
#include <cstdint>

#include "platform/AnsiString.h"

// The force characters of the link's bit control request.
inline constexpr char kForceDisable = '1';
inline constexpr char kForceEnable = '2';
inline constexpr char kForceOn = '3';
inline constexpr char kForceOff = '4';

// A key command on an item: a force character, a display format, or nothing.
struct KeyCommand {
  enum Kind { None, Force, Format } What = None;
  char ForceChar = 0;
  int NewFormat = 0;
};
// Bits, timers and counters take the upper-case letters D (disable),
// E (enable), T (ON) and F (OFF); registers take A (text), B, D, H and U in
// either case as formats. Lower-case letters therefore only change formats.
KeyCommand KeyCommandFor(uint8_t refType, char letter);

// The write a value entered for an item makes.
struct ValueWrite {
  enum Kind { None, Bit, Word, DWord } What = None;
  char ForceChar = 0;  // Bit: OFF for 0, else ON
  uint32_t Value = 0;  // Word: the low 16 bits; DWord: all 32
};
// The text must be an integer constant (decimal, negative, with the suffixes
// H, B or O, or quoted characters); in the float format (5) also a number
// with a decimal point, written as the float's bit pattern. None for any
// other text and for kinds that take no value.
ValueWrite ValueToWrite(uint8_t refType, int format, const AnsiString& text);

// Timer and counter items: forced by letter, never from the pick list.
bool IsTimerCounterItem(uint8_t refType);
