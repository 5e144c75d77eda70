#pragma once
// A status page: a sheet of PLC elements that the status page window shows
// as a grid of four groups (reference, state, value columns) and 23 item rows.
// An item stands in a reference column (0, 3, 6, 9) and a row 1..23; a cell
// holds at most one item, while one element may stand in several cells.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/AnsiString.h"

inline constexpr int kPageColumns = 12;  // four groups of three columns
inline constexpr int kPageRows = 24;     // row 0 is the header

// True for a cell an item may stand in: a reference column and an item row.
bool IsPagePlace(int col, int row);

// One watched element.
struct TTvStatusItem {
  AnsiString RefText;  // canonical reference ("X0", "P0", "V", "DD10")
  int32_t Col = -1;    // reference column
  int32_t Row = -1;
  uint8_t RefType = 0;         // OperandType
  uint8_t Format = 0;          // TValueFormat of the value column
  uint16_t RefNumber = 0;      // low 16 bits of the element number
  AnsiString ValueText = "0";  // value last shown, signed decimal or ON/OFF
};

class TTvStatusPage {
 public:
  TTvStatusPage() = default;
  TTvStatusPage(const TTvStatusPage&) = delete;
  TTvStatusPage& operator=(const TTvStatusPage&) = delete;

  // Places the element named by text at (col, row), replacing the item of
  // that cell. Null, with nothing changed, for a text that isn't an element
  // or prints no reference, and for an integer constant in a reference column.
  TTvStatusItem* AddItem(const AnsiString& text, int col, int row);
  // The first item of the cell, null when it is empty.
  TTvStatusItem* FindItem(int col, int row) const;
  // Removes the item of the cell; false when it is empty.
  bool DeleteItem(int col, int row);
  // Removes all items; false (nothing done) when the page was empty.
  bool Clear();

  // Items in the order they were added.
  int Count() const { return int(items_.size()); }
  TTvStatusItem* Item(int index) const { return items_.at(size_t(index)).get(); }

 protected:
  // A new item at (col, row) in place of the cell's.
  TTvStatusItem* PlaceItem(const AnsiString& refText, uint8_t type, uint16_t number, int col, int row);

 private:
  std::vector<std::unique_ptr<TTvStatusItem>> items_;
};
