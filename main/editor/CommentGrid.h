#pragma once
// The two-column grids of the comment lists: a header row over a column of
// row labels and a column of comments, and the comment editor opened at a
// cell of the grid.
#include <QString>
#include <functional>

#include "platform/AnsiString.h"

class TTvStringGrid;
class QWidget;

// A grid of two columns of these default widths, rows 18 pixels high,
// headers bold: navy over the columns; the first column holds the row
// labels, bold maroon on the button face, and cannot be selected.
TTvStringGrid* MakeCommentGrid(QWidget* parent, int firstWidth, int secondWidth, const QString& firstHeader,
                               const QString& secondHeader);
// The number of data rows, each with its label and comment.
void SetCommentRows(TTvStringGrid* grid, int rows);
void SetCommentRow(TTvStringGrid* grid, int row, const AnsiString& label, const AnsiString& comment);

// A double click on a cell, or Enter or Space in the grid, runs edit (which
// looks at the current cell); the grid keeps those keys.
void ConnectCommentEditing(TTvStringGrid* grid, const std::function<void()>& edit);

// Runs the comment editor (TFormMemoEdit) at the comment cell of row,
// starting with text; on OK text takes the memo's text. Placed below the
// cell, or above it when there is no room below, kept on the screen.
bool EditCommentAtCell(TTvStringGrid* grid, int row, AnsiString& text);
