#pragma once
// The pages of a ladder diagram: network labels in the gutter, the left
// rail, comment boxes, the marks joining split networks and the flow of a
// unit's networks over page rows.
#include <functional>

#include "model/TTvSection.h"
#include "print/core/LadderCells.h"

// ItemOptions bits of a ladder item.
inline constexpr uint16_t kLadderUnitComment = 0x0001;
inline constexpr uint16_t kLadderNetComments = 0x0002;
inline constexpr uint16_t kLadderElementComments = 0x0004;
inline constexpr uint16_t kLadderStepNumbers = 0x0008;

class LadderPage {
 public:
  explicit LadderPage(LadderCellPainter& painter) : p_(painter) {}

  int Lb = 0;  // body left
  int Tb = 0;  // body top below the title block
  int Rb = 0;
  int Bb = 0;

  int Columns() const;  // whole cells right of the gutter
  int Rows() const;     // whole cell rows of the body
  // Top-left corner of the cell of column in node row of a network at page
  // row r; the second half of a split network starts again at the rail.
  ReportPoint CellOrigin(int r, int band, int column, int row) const;

  void DrawNetLabel(int r, const TTvNet& net, uint16_t options, bool mainUnit, int index);
  // False (nothing drawn) for an empty text.
  bool DrawCommentBox(int r, int n, bool unitComment, const AnsiString& text);
  void DrawLinkMark(int r, int number, bool atLeft);
  // The left rail of m rows from page row r; subprograms get a second line.
  void DrawLeftRail(int r, int m, bool mainUnit);
  LadderCellPainter* painter() const { return &p_; }

 private:
  LadderCellPainter& p_;
};

// Runs a unit's networks over the pages. newPage ends the page, starts the
// next one with its title block and returns the new body top; the painter's
// canvas is then the new page's.
struct LadderFlow {
  explicit LadderFlow(LadderPage& onPage) : page(onPage) {}
  LadderPage& page;
  uint16_t options = 0;
  bool selectedOnly = false;
  // Only the page breaks, nothing drawn: the counting pass of a preview.
  bool layoutOnly = false;
  std::function<int()> newPage;

  void Print(const TTvSection& unit);

 private:
  int r_ = 0;
  int rows_ = 0;
  void MakeRoom(int n);
  void PrintNet(const TTvSection& unit, const TTvNet& net, int index, int band);
  int CommentRows(uint16_t stored) const;
};
