/*
 * Plain arithmetic turns a panel position and the configured cell size into rectangles; GeometryOf
 * then places the inner area, symbol and rung within a cell rectangle.
 */
#include "editor/core/LadderGeometry.h"

#include "quillcore/NodeRow.h"

TCellGeometry GeometryOf(const TRect& cellRect, int textHeight) {
  TCellGeometry g;
  g.CellRect = cellRect;
  g.InnerRect = cellRect.Inflated(-3);
  g.CellCenter = {Half(cellRect.Left + cellRect.Right), Half(cellRect.Top + cellRect.Bottom)};
  g.SymRect = {g.CellCenter.X - Quarter(textHeight), g.InnerRect.Top + Half(textHeight),
               g.CellCenter.X + Quarter(textHeight), g.InnerRect.Top + textHeight};
  // For a cell top of 0 and textHeight 16, the inner top is 3, the symbol spans 11 to 19 and the
  // rung runs at 15.
  g.RungY = Half(g.SymRect.Top + g.SymRect.Bottom);
  return g;
}

TRect CellRectAt(int x, int y, const TTvEditConfig& config) {
  return {x, y, x + config.CellWidth + 1, y + config.CellHeight + 1};
}

TRect BoxRectAt(int x, int y, int width, int height, bool textDefinition, const TTvEditConfig& config) {
  const int right = textDefinition ? x + quillcore::kNarrowColumns * config.CellWidth - 1
                                   : x + width * config.CellWidth + 1;
  return {x, y, right, y + height * config.CellHeight + 1};
}
