#pragma once
// Where the simulation settings lie in the 618-byte block of "tovrin.smf":
// one table of offsets; integers 32-bit little-endian, flags one byte, texts
// zero-padded and cut to their field width minus 1 (never inside a two-byte
// GBK character).
#include <cstddef>

#include "link/core/SettingsFiles.h"

// The width of a server profile's address field (the serial port's name):
// a name of up to kSimAddressWidth - 1 bytes is kept whole.
inline constexpr size_t kSimAddressWidth = 16;

// Zero-fills the block and packs the typed values into it.
void PackSimSettings(TSimSettings& settings);
// Takes the typed values from the block; a number out of its range gives the
// field's default, a text stops at its first 0 byte or at the field's end.
void UnpackSimSettings(TSimSettings& settings);
// text cut to at most width - 1 bytes, not inside a two-byte GBK character.
AnsiString CutGbkText(const AnsiString& text, size_t width);
