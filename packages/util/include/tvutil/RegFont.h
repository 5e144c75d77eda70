#pragma once
// TFont: the font description the settings object saves and restores
// (character set, colour, height, face name, pitch, size) plus the style,
// which is not stored. Height and Size are one measure, as in the class
// library: Size is in points at 96 pixels per inch, Height in pixels
// (negative: the character height without internal leading).
#include <cstdint>

#include "platform/AnsiString.h"

enum TFontPitch : uint8_t { fpDefault = 0, fpVariable = 1, fpFixed = 2 };
enum TFontStyle : uint8_t { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };

class TFont {
 public:
  static constexpr int PixelsPerInch = 96;

  uint8_t Charset = 1;                   // DEFAULT_CHARSET
  int32_t Color = int32_t(0x80000008u);  // clWindowText (a system colour)
  int Height = -11;                      // 8 points
  AnsiString Name = "MS Sans Serif";
  TFontPitch Pitch = fpDefault;
  uint8_t Style = 0;  // TFontStyle bits

  int Size() const;          // -Height * 72 / PixelsPerInch, rounded
  void SetSize(int points);  // Height = -points * PixelsPerInch / 72, rounded
};
