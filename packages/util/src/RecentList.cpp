/*
 * Holds paths with the latest reused one at the front and trims from the tail to the count; a
 * count below 0 acts as 0.
 */
#include "tvutil/RecentList.h"

#include <algorithm>

TRecentList RecentList;

TRecentList::TRecentList() : TRecentList(4) {}

TRecentList::TRecentList(int count) : recentCount_(count) {}

void TRecentList::SetRecentCount(int count) {
  if (count == recentCount_) return;
  recentCount_ = count;
  while (List.Count() > std::max(recentCount_, 0)) List.Delete(List.Count() - 1);
}

bool TRecentList::AddItem(const AnsiString& path, int index) {
  if (path.empty()) return false;
  int found = List.IndexOf(path);
  if (found < 0) {
    // -1 means the front; other positions are clamped into the list.
    List.Insert(index == -1 ? 0 : std::clamp(index, 0, List.Count()), path);
  } else if (found > 0) {
    // Taken before Delete, since the entry is gone afterwards; index plays no part for a known
    // path.
    AnsiString stored = List[found];
    List.Delete(found);
    List.Insert(0, stored);
  }
  while (List.Count() > std::max(recentCount_, 0)) List.Delete(List.Count() - 1);
  return true;
}
