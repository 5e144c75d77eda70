#pragma once
// The pages of a page window (status pages, diagnosis pages) in tab order,
// keyed by name without regard to letter case, with the selected tab. The
// window wraps these operations: it shows the selected page after each
// change and closes itself when the last page is gone.
#include <memory>
#include <vector>

#include "monitor/core/NameKeys.h"
#include "platform/AnsiString.h"

template <class TPage>
class TTvPageList {
 public:
  // Appends an empty page under a new name and selects it. When the name is
  // taken, selects that page instead and returns null.
  TPage* AddPage(const AnsiString& name) {
    const int existing = IndexOf(name);
    if (existing >= 0) {
      selected_ = existing;
      return nullptr;
    }
    pages_.push_back({name, std::make_unique<TPage>()});
    selected_ = Count() - 1;
    return pages_.back().page.get();
  }

  // The page of that name, null when none.
  TPage* FindPage(const AnsiString& name) const {
    const int i = IndexOf(name);
    return i < 0 ? nullptr : Page(i);
  }

  // Selects the page of that name; false when none has it.
  bool ShowPage(const AnsiString& name) {
    const int i = IndexOf(name);
    if (i < 0) return false;
    selected_ = i;
    return true;
  }

  // Removes and frees the page; false when none has the name. The tab that
  // takes the deleted one's place is selected (the last tab when it was last);
  // a page before the selected one keeps the selection on the same page.
  bool DeletePage(const AnsiString& name) {
    const int i = IndexOf(name);
    if (i < 0) return false;
    pages_.erase(pages_.begin() + i);
    if (selected_ > i || selected_ >= Count()) --selected_;
    return true;
  }

  // True when the names are equal without regard to case, or when a page has
  // the old name and none has the new one.
  bool CanRenamePage(const AnsiString& oldName, const AnsiString& newName) const {
    if (SameNameNoCase(oldName, newName)) return true;
    return IndexOf(oldName) >= 0 && IndexOf(newName) < 0;
  }

  // False when no page has the old name or another page has the new one.
  bool RenamePage(const AnsiString& oldName, const AnsiString& newName) {
    const int i = IndexOf(oldName);
    if (i < 0) return false;
    const int other = IndexOf(newName);
    if (other >= 0 && other != i) return false;
    pages_[size_t(i)].name = newName;
    return true;
  }

  // The name when free, else the name with the first free counter appended.
  AnsiString GetUniquePageName(const AnsiString& name) const {
    return UniqueNumberedName(name, [this](const AnsiString& n) { return IndexOf(n) >= 0; });
  }

  // Frees every page; nothing is selected afterwards.
  void Clear() {
    pages_.clear();
    selected_ = -1;
  }

  int Count() const { return int(pages_.size()); }
  const AnsiString& Name(int index) const { return pages_.at(size_t(index)).name; }
  TPage* Page(int index) const { return pages_.at(size_t(index)).page.get(); }
  int IndexOf(const AnsiString& name) const {
    for (int i = 0; i < Count(); ++i)
      if (SameNameNoCase(pages_[size_t(i)].name, name)) return i;
    return -1;
  }

  // The selected tab, -1 when there is none.
  int Selected() const { return selected_; }
  TPage* SelectedPage() const { return selected_ < 0 ? nullptr : Page(selected_); }
  // Selects a tab by index (the user's tab click); -1 or an index out of range
  // selects nothing.
  void Select(int index) { selected_ = (index >= 0 && index < Count()) ? index : -1; }

 private:
  struct Entry {
    AnsiString name;
    std::unique_ptr<TPage> page;
  };
  std::vector<Entry> pages_;
  int selected_ = -1;
};
