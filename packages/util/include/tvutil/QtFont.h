#pragma once
// The one conversion between the settings object's TFont and Qt's QFont.
// A QFont has no colour and no character set: TFont::Color is resolved with
// ColorToQColor (tvwin/SysColors.h) where a colour is wanted, and QFontToFont
// leaves Color and Charset as they were.
#include <QFont>

#include "tvutil/RegFont.h"

// Face name, height, pitch and style of font. A negative Height is the
// character height in pixels (the QFont's pixel size); a positive one the
// cell height, ascent plus descent; 0 keeps Qt's default size.
QFont FontToQFont(const TFont& font);
// Face name, height (always negative: the character height in pixels, from a
// point size at TFont::PixelsPerInch), pitch and style of qfont into font.
void QFontToFont(const QFont& qfont, TFont& font);
