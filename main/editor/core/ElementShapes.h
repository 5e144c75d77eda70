#pragma once
// What a contact, a coil or a line element draws in its cell, as strokes and
// arcs in the order they are drawn. A stroke runs from its first point through
// the others and leaves out its last pixel, as a canvas line does.
//
// The order: rung lines and bars, forced marks, the ON fill (when the element
// is ON), then the arcs and the marks inside the symbol (the diagonal of a
// closed contact, the edge arrows, the letters S and R), so the fill never
// hides them.
#include <cstdint>
#include <vector>

#include "editor/core/LadderGeometry.h"

struct TStroke {
  std::vector<TPoint> Points;
};

// Part of the ellipse in Box, counter-clockwise from the ray through Start to
// the ray through End.
struct TArc {
  TRect Box;
  TPoint Start;
  TPoint End;
};

struct TElementShape {
  std::vector<TStroke> Lines;   // rung lines and contact bars
  std::vector<TStroke> Forced;  // forced marks, when asked for
  TRect OnFill;                 // filled red while the element is ON
  std::vector<TArc> Arcs;       // the coil's brackets
  std::vector<TStroke> Marks;   // diagonal, arrow, letters
  bool IsContact = false;       // kinds 3 to 6
  bool IsCoil = false;          // kinds 7, 8, 18, 19
};

// The shape of element kind (TCellKind) in a cell of geometry g; markSize sizes
// arrow heads, coil arcs and forced marks. Kinds that draw nothing give an
// empty shape.
TElementShape ElementShapeOf(uint8_t kind, const TCellGeometry& g, int markSize, bool forced);

// Kinds whose operand, comment and monitored state are shown: contacts and coils.
bool HasOperandText(uint8_t kind);

// The element is ON by its cell of the status table: contacts and coils by
// bit 0 (a normally closed contact while it is clear), a rising-edge contact
// by bit 12, a falling-edge contact by bit 8.
bool ElementIsOn(uint8_t kind, uint16_t status);
// The element is forced (its disabled flag, bit 4).
inline bool ElementIsForced(uint16_t status) { return (status & 0x10) != 0; }
