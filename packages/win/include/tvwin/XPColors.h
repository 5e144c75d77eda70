#pragma once
// The colour arithmetic of the flat look: shades, tints and greys of a
// colour, and the recolouring of icon bitmaps. Colours are TColor values;
// system colours are resolved first (SysColors.h). The results are RGB.
#include "tvwin/SysColors.h"

class QImage;
class QPainter;
class QPaintDevice;

// (red - n, green - n + 2, blue - n), each clamped to 0..255; a negative n
// lightens. The canvas is not consulted.
TColor GetShadeColor(const QPaintDevice* canvas, TColor color, int amount);
// Each channel x becomes x + round((255 - x) * p / 100), p capped at 100
// (clamped to 0..255), then mapped to the nearest colour the canvas can
// show: itself on 16 or more bits per pixel or without a canvas, else the
// nearest entry of an indexed image's colour table (black or white on one
// bit per pixel).
TColor NewColor(const QPaintDevice* canvas, TColor color, int percent);
// The grey (v, v, v) with v = (red + green + blue) div 3 + n, at most 240
// (at least 0).
TColor GrayColor(const QPaintDevice* canvas, TColor color, int amount);

// Every pixel becomes GrayColor(pixel, n), alpha kept; runs of equal pixels
// reuse the last result.
void GrayBitmap(QImage& bitmap, int amount);
// Every pixel becomes NewColor(pixel, min(p, 100)), alpha kept.
void DimBitmap(QImage& bitmap, int percent);
// Paints the bitmap's shape in one colour at (x, y): every pixel that is not
// transparent (alpha 0, or, in a bitmap without alpha, the colour of the
// bottom-left pixel) becomes shadow.
void DrawBitmapShadow(const QImage& bitmap, QPainter& canvas, int x, int y, TColor shadow);

// Whether a canvas shows 16 or more bits per pixel (no canvas: yes).
bool IsHighColor(const QPaintDevice* canvas);
