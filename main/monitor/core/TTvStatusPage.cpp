/*
 * Turns an element text into an item with its canonical spelling and keeps the items in a vector
 * of owned pointers. Adding ends in PlaceItem, which empties the cell first, so lookup and
 * deletion by column and row can stop at the first match. Items live on the heap, so their
 * pointers outlast the vector's growth.
 */
#include "monitor/core/TTvStatusPage.h"

#include <algorithm>

#include "tvutil/OperandRef.h"

bool IsPagePlace(int col, int row) {
  return col >= 0 && col < kPageColumns && col % 3 == 0 && row >= 1 && row < kPageRows;
}

TTvStatusItem* TTvStatusPage::AddItem(const AnsiString& text, int col, int row) {
  unsigned char type = 0;
  uint32_t number = 0;
  // The checks come before PlaceItem because that call deletes the cell's old item.
  if (!StrToType(text.c_str(), type, number)) return nullptr;
  if (col % 3 == 0 && type == otConst) return nullptr;
  char canonical[32];
  if (!TypeToStr(canonical, type, number)) return nullptr;
  return PlaceItem(canonical, type, uint16_t(number), col, row);
}

TTvStatusItem* TTvStatusPage::PlaceItem(const AnsiString& refText, uint8_t type, uint16_t number, int col,
                                        int row) {
  // A replaced item ends here with any pointer to it, and its successor goes to the end of the
  // order.
  DeleteItem(col, row);
  auto item = std::make_unique<TTvStatusItem>();
  item->RefText = refText;
  item->Col = col;
  item->Row = row;
  item->RefType = type;
  item->RefNumber = number;
  items_.push_back(std::move(item));
  return items_.back().get();
}

TTvStatusItem* TTvStatusPage::FindItem(int col, int row) const {
  for (const auto& item : items_)
    if (item->Col == col && item->Row == row) return item.get();
  return nullptr;
}

bool TTvStatusPage::DeleteItem(int col, int row) {
  auto it = std::find_if(items_.begin(), items_.end(),
                         [&](const auto& item) { return item->Col == col && item->Row == row; });
  if (it == items_.end()) return false;
  items_.erase(it);
  return true;
}

bool TTvStatusPage::Clear() {
  if (items_.empty()) return false;
  items_.clear();
  return true;
}
