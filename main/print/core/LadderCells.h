#pragma once
// Ladder networks on report pages: the measures of a ladder page and the
// painter that draws one node cell of a network (element, function box,
// links, the right rail), network labels, comment boxes and the marks that
// join the two halves of a split network. All shapes are scaled from the
// cell measures, so one drawing serves every page resolution.
#include <array>
#include <functional>

#include "model/TTvNet.h"
#include "print/core/ReportCanvas.h"

struct TFunData;

// Cell measures of a ladder page in device pixels.
struct LadderMetrics {
  int s = 1;   // scale factor
  int W = 0;   // cell width
  int H = 0;   // cell height
  int T = 0;   // cell text height
  int Tc = 0;  // comment text height
  int Wc = 0;  // comment text width
  int P = 0;   // cell inset, W / 16
  int Gutter = 0;
};

// What the cells look up outside the network.
struct LadderLookups {
  // The network lies inside a locked program block (not its opening network).
  std::function<bool(const TTvNet&)> locked;
  // The element comment of an operand text; empty when there is none.
  std::function<AnsiString(const AnsiString&)> comment;
};

inline constexpr TColor kLadderBlue = 0xFF0000;
inline constexpr TColor kLadderPurple = 0x800080;
inline constexpr TColor kLadderRed = 0x0000FF;

class LadderCellPainter {
 public:
  LadderCellPainter(const LadderMetrics& m, const CanvasFont& ladderFont, bool elementComments,
                    LadderLookups lookups);

  ReportCanvas* canvas = nullptr;  // where cells go; nothing is drawn while null
  // Text and symbol box of the last cell: text left, top, right, bottom,
  // symbol left, top, right, bottom.
  std::array<int, 8> Geometry{};

  // Draws the cell of column in node row of net with its top-left corner at
  // (x0, y0); band is 11 or 22 columns. False only for a function cell whose
  // node code has no instruction record (the cell stays blank).
  bool DrawCell(int x0, int y0, const TTvNet& net, int band, int column, int row);
  // Operand text and element comment of a contact or coil, in Geometry.
  void DrawOperand(uint16_t word);

  // Text in the box: align 0 centred, 1 left, 2 right (vertically centred).
  void Text(const AnsiString& text, int align, int left, int top, int right, int bottom);
  // The ladder font, one point smaller when small, in colour.
  void UseFont(bool small, TColor colour, uint8_t style = 0);
  const CanvasFont& LadderFont() const { return font_; }
  const LadderMetrics& Metrics() const { return m_; }
  bool ElementComments() const { return comments_; }
  bool Locked(const TTvNet& net) const { return lookups_.locked && lookups_.locked(net); }

 private:
  struct Symbol;
  struct Box;
  Symbol SymbolOf(int x0, int y0, int right, int bottom) const;
  void DrawElement(const Symbol& g, uint8_t code, uint16_t word);
  bool DrawFunction(int x0, int y0, const TTvNet& net, int column, int row);
  void DrawStepBox(const Box& b, const TTvNet& net, int column, int row);
  void DrawMarkedBox(const Box& b, const TTvNet& net, int column, int row);
  void DrawTextBox(const Box& b, const TTvNet& net, int column, int row);
  void DrawPinnedBox(const Box& b, const TTvNet& net, int column, int row);
  void DrawBoxContents(const Box& b, const TTvNet& net, int column, int row);
  void DrawOperandRows(const Box& b, const TTvNet& net, int column, int row, int y, int height);
  // Operand j of the box at (row, column), "?" when the engine has none.
  AnsiString BoxOperand(const TTvNet& net, int row, int column, int j) const;
  // Comment of text in purple, one point smaller, in the box.
  void Comment(const AnsiString& text, int align, int left, int top, int right, int bottom);
  void Line(int x1, int y1, int x2, int y2);

  LadderMetrics m_;
  CanvasFont font_;
  bool comments_;
  LadderLookups lookups_;
};

// Text of a bit operand word; "?" when it names no valid reference.
AnsiString BitOperandText(uint16_t word);
// The lock marks of a text box: "C" for a locked block, "CC" or "CP" when the
// network keeps a block password (a password text beginning "CLOSE" gives "CC").
AnsiString LockMarks(const TTvNet& net);
// A text box's operand in two parts: at most 100 bytes, never ending inside a
// two-byte character, and the rest (empty when the text is short enough).
std::array<AnsiString, 2> SplitBoxText(const AnsiString& text);
