#pragma once
// Colours as the class library holds them (TColor): an RGB value 0x00BBGGRR,
// or a system colour written as 0x80000000 plus the Win32 COLOR_ index in the
// low byte. System colours are resolved onto a Qt palette here, in one place;
// TFont::Color, the flat menus and the ladder drawing all go through it.
#include <QColor>
#include <cstdint>

class QPalette;

using TColor = int32_t;

// The system colours the components use.
inline constexpr TColor clMenu = TColor(0x80000004u);
inline constexpr TColor clWindow = TColor(0x80000005u);
inline constexpr TColor clMenuText = TColor(0x80000007u);
inline constexpr TColor clWindowText = TColor(0x80000008u);
inline constexpr TColor clHighlight = TColor(0x8000000Du);
inline constexpr TColor clHighlightText = TColor(0x8000000Eu);
inline constexpr TColor clInactiveCaption = TColor(0x80000003u);
inline constexpr TColor clBtnFace = TColor(0x8000000Fu);
inline constexpr TColor clBtnShadow = TColor(0x80000010u);
inline constexpr TColor clBtnText = TColor(0x80000012u);
// Plain colours.
inline constexpr TColor clBlack = 0x000000;
inline constexpr TColor clSilver = 0xC0C0C0;
inline constexpr TColor clWhite = 0xFFFFFF;

// The RGB value (0x00BBGGRR) of color. A system colour takes its palette
// colour (an index the system does not define gives black); an RGB value
// comes back as it is, bits above the blue byte cleared.
TColor ColorToRGB(TColor color, const QPalette& palette);
// The same against the application's palette (a default palette before the
// application exists).
TColor ColorToRGB(TColor color);

// color as a QColor (opaque), system colours resolved as above.
QColor ColorToQColor(TColor color, const QPalette& palette);
QColor ColorToQColor(TColor color);
// The RGB value of a QColor (alpha dropped).
TColor QColorToColor(const QColor& color);

// The channels of an RGB value.
constexpr int GetRValue(TColor rgb) { return rgb & 0xFF; }
constexpr int GetGValue(TColor rgb) { return (rgb >> 8) & 0xFF; }
constexpr int GetBValue(TColor rgb) { return (rgb >> 16) & 0xFF; }
constexpr TColor RGB(int r, int g, int b) { return TColor(r | (g << 8) | (b << 16)); }
