/*
 * Sorts a point into a zone by comparing it with one and four fifths of each side; ranges are half
 * open, so a border pixel belongs to the zone after it.
 */
#include "widgets/core/DockAlign.h"

namespace {

bool Within(int v, int from, int to) { return v >= from && v < to; }

}  // namespace

int ComputeDockAlign(int width, int height, int x, int y, DockZoneRect& rect) {
  const int w = width, h = height;
  // The division rounds down and the far strips take the remainder: at width 103 a fifth is 20 and
  // the right strip runs from 80 to 102.
  const int fifthW = w / 5, fifthH = h / 5;
  const bool fullHeight = Within(y, 0, h);
  const bool middleColumn = Within(x, fifthW, 4 * fifthW);
  // Tested in this order: the side strips win over the top and bottom ones.
  if (Within(x, 0, fifthW) && fullHeight) {
    rect = {0, 0, w / 2, h};
    return kDockLeft;
  }
  if (middleColumn && Within(y, 0, fifthH)) {
    rect = {0, 0, w, h / 2};
    return kDockTop;
  }
  if (Within(x, 4 * fifthW, w) && fullHeight) {
    rect = {w / 2, 0, w, h};
    return kDockRight;
  }
  if (middleColumn && Within(y, 4 * fifthH, h)) {
    rect = {0, h / 2, w, h};
    return kDockBottom;
  }
  if (middleColumn && Within(y, fifthH, 4 * fifthH)) {
    rect = {fifthW, fifthH, 4 * fifthW, 4 * fifthH};
    return kDockClient;
  }
  return kDockNone;
}
