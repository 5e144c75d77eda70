#pragma once
// The ordered list of one kind of program unit (main program or subroutines):
// each entry's text is the unit's name in the list, its object the owned unit.
#include <algorithm>
#include <memory>
#include <vector>

#include "model/TTvSection.h"
#include "platform/AnsiString.h"

class SectionList {
 public:
  int Count() const { return int(items_.size()); }
  const AnsiString& Strings(int index) const { return items_.at(size_t(index)).name; }
  TTvSection* Objects(int index) const { return items_.at(size_t(index)).section.get(); }
  // The first entry of that name without regard to letter case; -1 when none.
  int IndexOf(const AnsiString& name) const;
  // The first entry of exactly that name; -1 when none.
  int IndexOfExact(const AnsiString& name) const;
  int IndexOfObject(const TTvSection* section) const;
  // Appends the unit under its name.
  TTvSection* Add(std::unique_ptr<TTvSection> section);
  void Delete(int index);
  void Clear() { items_.clear(); }
  void SetString(int index, const AnsiString& name) { items_.at(size_t(index)).name = name; }
  // Moves the entry at from to position to (both inside the list).
  void Move(int from, int to) {
    Item item = std::move(items_.at(size_t(from)));
    items_.erase(items_.begin() + from);
    items_.insert(items_.begin() + std::min(to, Count()), std::move(item));
  }

 private:
  struct Item {
    AnsiString name;
    std::unique_ptr<TTvSection> section;
  };
  std::vector<Item> items_;
};

// Names compared without regard to ASCII letter case; the two bytes of a GBK
// character are compared exactly, as its second byte may look like a letter.
bool SameTextGbk(const AnsiString& a, const AnsiString& b);
