#pragma once
// Text placed on a canvas the way the printed pages and the element pages do:
// inside a rectangle by an alignment code, or as lines spread over a height.
#include <QPainter>

#include "platform/AnsiString.h"
#include "platform/StringList.h"

// How DrawTextInRect clips: to the rectangle, or only at its sides (a text
// centred on a rectangle without height stays visible).
enum class TTextClip { Rect, Sides };

// Draws text inside the rectangle shrunk by 1 pixel at the left and top, clipped
// to it. Alignment bits 0-1: 0 centred, 2 right-aligned, 1 or 3 at the left;
// bits 2-3: 0 centred, 8 bottom-aligned, 4 or 12 at the top. Centring halves the
// free space, rounding towards zero. Nothing for an empty text.
void DrawTextInRect(QPainter& canvas, int left, int top, int right, int bottom, const AnsiString& text,
                    int alignment, TTextClip clip = TTextClip::Rect);

// Draws every line of the list at x, spread between top and bottom as if there
// were lineCount lines (with a blank line between them when doubleSpacing):
// line i at top + i x h + (i x gap) / d, where h is the height of "Tg",
// d = 4 x lineCount - 1 (double) or 2 x lineCount - 1, gap = the height left
// over by d + 1 lines.
void DrawTextLines(QPainter& canvas, int x, int top, int unused, int bottom, const TStrings& lines,
                   int lineCount, bool doubleSpacing);
