#pragma once
// The 76-byte module entries of the main form's module lists and of the
// project file: the module name in bytes 0-15, zero-padded.
#include <array>
#include <cstdint>

#include "platform/AnsiString.h"

inline constexpr size_t kModuleEntrySize = 76;
inline constexpr size_t kModuleNameWidth = 16;
using TModuleEntry = std::array<uint8_t, kModuleEntrySize>;

// An entry holding name (cut to 16 bytes), the rest zero.
TModuleEntry MakeModuleEntry(const AnsiString& name);
// A 16-byte field of an entry (at offset), up to its first zero byte.
AnsiString ModuleEntryText(const TModuleEntry& entry, size_t offset = 0);
void SetModuleEntryText(TModuleEntry& entry, size_t offset, const AnsiString& text);
