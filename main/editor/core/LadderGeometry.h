#pragma once
// Where the ladder drawing puts things: the rectangle of a cell or a function
// box, the rectangle inside it, the symbol's rectangle and the height at which
// the rung crosses it. Coordinates are pixels on the paint panel.
//
// Halvings and quarterings are arithmetic shifts: they round down, also for the
// negative coordinates of cells scrolled out to the left or the top.
#include "editor/core/EditConfig.h"

struct TPoint {
  int X = 0;
  int Y = 0;
  bool operator==(const TPoint&) const = default;
};

// Right and bottom lie just outside, as a canvas fills a rectangle.
struct TRect {
  int Left = 0;
  int Top = 0;
  int Right = 0;
  int Bottom = 0;
  bool operator==(const TRect&) const = default;
  bool Contains(int x, int y) const { return x >= Left && x < Right && y >= Top && y < Bottom; }
  TRect Inflated(int by) const { return {Left - by, Top - by, Right + by, Bottom + by}; }
};

constexpr int Half(int v) { return v >> 1; }
constexpr int Quarter(int v) { return v >> 2; }
constexpr int Eighth(int v) { return v >> 3; }

struct TCellGeometry {
  TRect CellRect;   // the cell, one pixel over its right and bottom neighbour
  TRect InnerRect;  // 3 pixels inside CellRect
  TPoint CellCenter;
  TRect SymRect;  // the element symbol: half a text height high, below the operand text
  int RungY = 0;  // where the rung crosses the cell
};

// The geometry inside cellRect for a ladder font of textHeight.
TCellGeometry GeometryOf(const TRect& cellRect, int textHeight);

// A cell with its top-left corner at (x, y) on the panel.
TRect CellRectAt(int x, int y, const TTvEditConfig& config);
// A function box of width x height cells with its top-left corner at (x, y); a
// text definition runs across 11 cells.
TRect BoxRectAt(int x, int y, int width, int height, bool textDefinition, const TTvEditConfig& config);
