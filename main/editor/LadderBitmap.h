#pragma once
// Free drawing functions that paint networks onto any canvas, away from an
// editor window: the picture that a network Copy puts beside its data. The
// picture is the window's drawing with every cell in the normal state: no
// cursor, selection, RUN-mode edit or simulator marks, no comment blocks, no
// monitored values; function boxes are plain rectangles.
//
// Every position is in pixels on the canvas, less the scroll origin (sx, sy).
#include <QFont>
#include <QImage>

#include "editor/LadderCanvas.h"
#include "editor/core/EditConfig.h"
#include "model/TTvPLC.h"
#include "platform/StringList.h"

// What the painter draws with: the display configuration, the canvas, the
// central object (element comments) and the controller's RUN state.
struct TLadderPicture {
  TLadderPicture(const TTvEditConfig& config, TLadderCanvas& canvas, TTvPLC& plc, bool running);

  const TTvEditConfig& Config;
  TLadderCanvas& Canvas;
  TTvPLC& Plc;
  bool Running;
  QFont LadderFont, CommentFont;
  int Sx = 0, Sy = 0;
};

// Background, left band, power rails and grid dots over width x height.
void DrawLadderBackground(TLadderPicture& p, int width, int height, bool mainProgram);
// The number box "N%03d" at the first row of a network placed at rowOffset.
void DrawNetNumber(TLadderPicture& p, int rowOffset, int netIndex);
// Every cell of the network, its first row at rowOffset. With refs, the bit
// elements shown are added to it while the controller runs or register values
// are shown.
void DrawNetCells(TLadderPicture& p, int rowOffset, const TTvNet& net, TStrings* refs);

// The cell work of DrawNetCells.
void PaintElement(TLadderPicture& p, const TTvNet& net, int row, int column, int x, int y, TStrings* refs);
void PaintFunctionBox(TLadderPicture& p, const TTvNet& net, int row, int column, int x, int y);
void PaintOperandText(TLadderPicture& p, uint16_t operand, const TRect& inner, const TRect& symbol,
                      TStrings* refs);
// The text colour of a cell state (TCellState): states 1 and 3 take the
// selection colours, every other state the given colour.
void PaintTextColor(TLadderPicture& p, uint16_t state, TColor color);

struct TNetPictureLayout;
class TTvSection;

// The picture of the networks the layout places (a null image without rows).
QImage PaintNetPicture(const TTvSection& unit, const TNetPictureLayout& layout, const TTvEditConfig& config,
                       TTvPLC& plc, bool running);
