/*
 * Owns program units in list order and finds them by name or object, scanning from the front.
 */
#include "model/SectionList.h"

namespace {

unsigned char FoldAscii(unsigned char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<unsigned char>(c + 32) : c;
}

}  // namespace

bool SameTextGbk(const AnsiString& a, const AnsiString& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    const unsigned char x = static_cast<unsigned char>(a[i]);
    const unsigned char y = static_cast<unsigned char>(b[i]);
    // The second byte is skipped with its lead byte, so 0x41 and 0x61 differ there though they
    // match as single letters; a lead byte at the very end is compared alone.
    if (x >= 0x81 && i + 1 < a.size()) {  // lead byte of a two-byte character
      if (x != y || a[i + 1] != b[i + 1]) return false;
      ++i;
    } else if (FoldAscii(x) != FoldAscii(y)) {
      return false;
    }
  }
  return true;
}

int SectionList::IndexOf(const AnsiString& name) const {
  for (int i = 0; i < Count(); ++i)
    if (SameTextGbk(items_[size_t(i)].name, name)) return i;
  return -1;
}

int SectionList::IndexOfExact(const AnsiString& name) const {
  for (int i = 0; i < Count(); ++i)
    if (items_[size_t(i)].name == name) return i;
  return -1;
}

int SectionList::IndexOfObject(const TTvSection* section) const {
  for (int i = 0; i < Count(); ++i)
    if (items_[size_t(i)].section.get() == section) return i;
  return -1;
}

TTvSection* SectionList::Add(std::unique_ptr<TTvSection> section) {
  // Copied before the pointer is moved, as section is empty afterwards.
  AnsiString name = section->Name;
  items_.push_back({std::move(name), std::move(section)});
  return items_.back().section.get();
}

// Destroys the unit, ending pointers got from Add or Objects; index must be inside the list.
void SectionList::Delete(int index) { items_.erase(items_.begin() + index); }
