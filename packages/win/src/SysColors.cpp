/*
 * Resolves TColor values against a Qt palette. A non-negative value is a plain RGB colour, and a
 * negative one refers to a system colour whose index picks a row of the table. ColorToRGB does the
 * lookup and ColorToQColor builds on it; the overloads without a palette use the application's.
 */
#include "tvwin/SysColors.h"

#include <QGuiApplication>
#include <QPalette>
#include <iterator>

namespace {

// Where each Win32 COLOR_ index takes its colour from.
struct SysColorRow {
  // Active except in row 17, which takes the disabled text, and row 19, which takes the inactive
  // window text.
  QPalette::ColorGroup group;
  // NColorRoles is a count and not a real role; it marks an index with no colour. Rows are found
  // by position, so none may be moved or left out.
  QPalette::ColorRole role;
};
constexpr auto A = QPalette::Active;
constexpr auto I = QPalette::Inactive;
constexpr auto D = QPalette::Disabled;
// clang-format off
constexpr SysColorRow kSysColors[] = {
  /*  0 SCROLLBAR               */ {A, QPalette::Button},
  /*  1 BACKGROUND (desktop)    */ {A, QPalette::Dark},
  /*  2 ACTIVECAPTION           */ {A, QPalette::Highlight},
  /*  3 INACTIVECAPTION         */ {A, QPalette::Mid},
  /*  4 MENU                    */ {A, QPalette::Window},
  /*  5 WINDOW                  */ {A, QPalette::Base},
  /*  6 WINDOWFRAME             */ {A, QPalette::Shadow},
  /*  7 MENUTEXT                */ {A, QPalette::WindowText},
  /*  8 WINDOWTEXT              */ {A, QPalette::Text},
  /*  9 CAPTIONTEXT             */ {A, QPalette::HighlightedText},
  /* 10 ACTIVEBORDER            */ {A, QPalette::Window},
  /* 11 INACTIVEBORDER          */ {A, QPalette::Window},
  /* 12 APPWORKSPACE            */ {A, QPalette::Dark},
  /* 13 HIGHLIGHT               */ {A, QPalette::Highlight},
  /* 14 HIGHLIGHTTEXT           */ {A, QPalette::HighlightedText},
  /* 15 BTNFACE                 */ {A, QPalette::Button},
  /* 16 BTNSHADOW               */ {A, QPalette::Dark},
  /* 17 GRAYTEXT                */ {D, QPalette::Text},
  /* 18 BTNTEXT                 */ {A, QPalette::ButtonText},
  /* 19 INACTIVECAPTIONTEXT     */ {I, QPalette::WindowText},
  /* 20 BTNHIGHLIGHT            */ {A, QPalette::Light},
  /* 21 3DDKSHADOW              */ {A, QPalette::Shadow},
  /* 22 3DLIGHT                 */ {A, QPalette::Midlight},
  /* 23 INFOTEXT                */ {A, QPalette::ToolTipText},
  /* 24 INFOBK                  */ {A, QPalette::ToolTipBase},
  /* 25 (not defined)           */ {A, QPalette::NColorRoles},
  /* 26 HOTLIGHT                */ {A, QPalette::Link},
  /* 27 GRADIENTACTIVECAPTION   */ {A, QPalette::Highlight},
  /* 28 GRADIENTINACTIVECAPTION */ {A, QPalette::Mid},
  /* 29 MENUHILIGHT             */ {A, QPalette::Highlight},
  /* 30 MENUBAR                 */ {A, QPalette::Window},
};
// clang-format on

}  // namespace

// Alpha is dropped, as a TColor has no place for it.
TColor QColorToColor(const QColor& color) { return RGB(color.red(), color.green(), color.blue()); }

TColor ColorToRGB(TColor color, const QPalette& palette) {
  if (color >= 0) return color & 0xFFFFFF;
  // Only the low byte counts: 0x8000000F gives index 15, the palette's Button colour.
  const unsigned index = unsigned(color) & 0xFF;
  // The range test has to come first, since an index of 31 or more would read past the table.
  if (index >= std::size(kSysColors) || kSysColors[index].role == QPalette::NColorRoles) return clBlack;
  const SysColorRow& row = kSysColors[index];
  return QColorToColor(palette.color(row.group, row.role));
}

TColor ColorToRGB(TColor color) {
  if (color >= 0) return color & 0xFFFFFF;
  // The palette of any GUI application, not only of a widget one.
  const bool gui = qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
  return ColorToRGB(color, gui ? QGuiApplication::palette() : QPalette());
}

QColor ColorToQColor(TColor color, const QPalette& palette) {
  const TColor rgb = ColorToRGB(color, palette);
  // TColor has red in its low byte, while a QRgb has blue there, so the parts are passed one by
  // one.
  return QColor(GetRValue(rgb), GetGValue(rgb), GetBValue(rgb));
}

QColor ColorToQColor(TColor color) {
  const TColor rgb = ColorToRGB(color);
  return QColor(GetRValue(rgb), GetGValue(rgb), GetBValue(rgb));
}
