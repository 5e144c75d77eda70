// The working colours of the flat look and the system menu font.
#include <QApplication>
#include <QPaintDevice>

#include "tvwin/XPColors.h"
#include "tvwin/XPMenu.h"

void GetSystemMenuFont(QFont& font, TColor& color) {
  font = QApplication::font("QMenu");
  // The colour stays symbolic and is resolved by ColorToRGB when the working colours are made.
  color = clMenuText;
}

// Runs at the start of drawing an item, so the working colours fit the device being painted on.
// Without high colour, the blended tints give way to plain colours.
void TXPMenu::SetGlobalColor(const QPaintDevice* canvas) {
  highColor_ = IsHighColor(canvas);
  const bool high = highColor_;
  auto tint = [canvas](TColor c, int p) { return NewColor(canvas, c, p); };
  auto rgb = [](TColor c) { return ColorToRGB(c); };
  TXPWorkingColors& w = colors_;
  // The menu border and its shadow come from the properties' rules either way.
  w.WindowBorder = high ? GetShadeColor(canvas, clBtnFace, 90) : rgb(clBtnShadow);
  w.WindowShadow = high ? GetShadeColor(canvas, clBtnFace, 76) : rgb(clBtnShadow);
  if (useSystemColors_) {
    // Replaces the values given through SetFont and SetFontColor; they don't come back when system
    // colours are turned off.
    GetSystemMenuFont(font_, fontColor_);
    w.Menu = high ? tint(clBtnFace, 86) : clWhite;
    w.IconColumn = high ? tint(clBtnFace, 16) : rgb(clBtnFace);
    w.SelectFill = high ? tint(clHighlight, 68) : clWhite;
    w.SelectBorder = rgb(clHighlight);
    w.SelectText = rgb(fontColor_);
    w.Checked = high ? tint(clHighlight, 80) : clWhite;
    w.CheckedSelected = high ? tint(clHighlight, 50) : clWhite;
    w.CheckMark = rgb(clHighlight);
    w.MenuBar = rgb(clBtnFace);
    w.DisabledText = high ? tint(clBtnShadow, 10) : rgb(clBtnShadow);
    w.Separator = high ? tint(clBtnShadow, 25) : rgb(clBtnShadow);
  } else {
    w.Menu = rgb(Color);
    w.IconColumn = rgb(IconBackColor);
    w.SelectFill = high ? tint(SelectColor, 68) : rgb(SelectColor);
    w.SelectBorder = rgb(SelectBorderColor);
    w.SelectText = rgb(SelectFontColor);
    w.Checked = high ? tint(SelectColor, 80) : clWhite;
    w.CheckedSelected = high ? tint(SelectColor, 50) : clSilver;
    w.CheckMark = rgb(CheckedColor);
    w.MenuBar = rgb(menuBarColor_);
    w.DisabledText = rgb(DisabledColor);
    w.Separator = rgb(SeparatorColor);
  }
}

TColor TXPMenu::TopMenuFontColor(TColor color) const {
  const TColor c = ColorToRGB(color);
  // Treats a colour as light when the mean of red and blue is over 150 or green is over 200. White
  // gives 255 and takes the menu font colour; RGB(0, 0, 128) gives 64 with green 0 and gets a
  // colour derived from itself.
  if ((GetRValue(c) + GetBValue(c)) / 2 > 150 || GetGValue(c) > 200) return ColorToRGB(fontColor_);
  return NewColor(nullptr, c, 90);
}
