#pragma once
// Where a page dropped onto another page goes: the zone under the mouse and
// the rectangle the drop outline shows. Qt-free so it can be checked alone.

// A rectangle as left, top, right, bottom; right and bottom are outside it.
struct DockZoneRect {
  int left = 0, top = 0, right = 0, bottom = 0;
  bool operator==(const DockZoneRect&) const = default;
};

// Alignment codes of the zones (the values of the forms' alignment type).
inline constexpr int kDockNone = 0, kDockTop = 1, kDockBottom = 2, kDockLeft = 3, kDockRight = 4,
                     kDockClient = 5;

// The zone of client point (x, y) in a client of width x height: the left
// and right fifths (full height), then the top and bottom fifths and the
// centre between them. Returns the zone's alignment code and sets rect to the
// part of the client a page dropped there takes (the left, right, top or
// bottom half, or the centre zone itself); a point outside the client, or a
// client too small to have the zone, gives kDockNone and leaves rect alone.
int ComputeDockAlign(int width, int height, int x, int y, DockZoneRect& rect);
