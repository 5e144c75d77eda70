#pragma once
// Passwords and program IDs as the controller keeps them: 6 characters below
// OS version 0x400, 8 from it, letters A to Z and digits.
#include <array>
#include <cstdint>
#include <string_view>

inline constexpr int kPasswordFieldSize = 8;
using PasswordBytes = std::array<uint8_t, kPasswordFieldSize>;

// A character a new password may contain: a digit or an ASCII letter.
bool IsPasswordChar(char32_t c);

// The password field for a typed text: its first length bytes (length is
// clamped to 0..8) padded with blanks, or length copies of fill when the text
// is empty (no password). Bytes past length hold fill.
PasswordBytes PasswordFieldOf(std::string_view text, int length, uint8_t fill);
