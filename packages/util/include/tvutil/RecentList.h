#pragma once
// TRecentList: the most recently used project paths, most recent first, up
// to a capacity, and the menu section built from them.
#include <functional>

#include "platform/StringList.h"

class QAction;

class TRecentList {
 public:
  TRecentList();  // capacity 4
  explicit TRecentList(int count);

  // The paths, index 0 the most recent. The owner loads and saves it directly.
  TStringList List;

  int RecentCount() const { return recentCount_; }
  // Sets the capacity, deleting surplus entries from the end.
  void SetRecentCount(int count);
  void Clear() { List.Clear(); }

  // Puts path into the list: a path already there (letter case ignored)
  // moves to the front with its stored case; a new one is inserted at index
  // (-1: the front; other values are clamped to 0..count). The list is then
  // trimmed to the capacity from the end. False only for an empty path.
  bool AddItem(const AnsiString& path, int index);

  // Rebuilds the menu section after anchor (a separator in a QMenu): every
  // action after it is deleted, then one action per entry is appended,
  // captioned "&<n> <path>" with the path as its status tip and the path's
  // bytes as its data (a QByteArray), triggering onClick with itself.
  void UpdatePopMenu(QAction* anchor, const std::function<void(QAction*)>& onClick);

 private:
  int recentCount_;
};

extern TRecentList RecentList;
