#pragma once
// What the two use-list pages share of their lists: the area each tab shows,
// the row count a list gives the grid, and the grid position remembered per
// view and tab and brought back when the user returns to them.
#include <array>
#include <cstdint>

// Tabs X, Y, M, S, T, C, R, D to the areas of TTvPLC::BuildUseCheckList.
constexpr int kUseTabAreas[8] = {1, 2, 6, 5, 3, 4, 7, 8};
constexpr int kUseTabCount = 8;

// The grid's rows for a list of count entries: the header and the entries,
// or the header and one empty row when the list is empty.
constexpr int UseGridRows(int count) { return count == 0 ? 2 : count + 1; }

template <int Views>
class UsePositions {
 public:
  struct Pair {
    int32_t Col = 0, Row = 0;
  };
  void Remember(int view, int tab, int col, int row) {
    if (Valid(view, tab)) pairs_[view][tab] = {col, row};
  }
  Pair At(int view, int tab) const { return Valid(view, tab) ? pairs_[view][tab] : Pair{}; }
  // The row to select, from the pair remembered before the list was built, after a view or tab change: row 1
  // for a remembered row below 1 or a grid of at most 2 rows, the remembered row when the grid has it, else
  // -1 (the grid keeps its selection).
  static int RowToRestore(Pair kept, int rowCount) {
    if (kept.Row < 1 || rowCount <= 2) return 1;
    return kept.Row < rowCount ? kept.Row : -1;
  }

 private:
  static bool Valid(int view, int tab) { return view >= 0 && view < Views && tab >= 0 && tab < 10; }
  std::array<std::array<Pair, 10>, Views> pairs_{};
};
