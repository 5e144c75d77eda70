/*
 * Keeps lines with their object pointers in one vector, and goes through TMemoryStream for files.
 * Add calls the virtual AddObject, so TStringList changes where both place a line by overriding
 * that one method.
 */
#include "platform/StringList.h"

#include <strings.h>

#include "platform/Streams.h"

int TStrings::AddObject(const AnsiString& s, void* object) {
  items_.push_back({s, object});
  return Count() - 1;
}

void TStrings::Insert(int index, const AnsiString& s) {
  // An index equal to Count is allowed here and appends; Delete refuses it.
  if (index < 0 || index > Count())
    throw Exception("List index out of bounds (" + std::to_string(index) + ")");
  items_.insert(items_.begin() + index, Item{s, nullptr});
}

void TStrings::Delete(int index) {
  if (index < 0 || index >= Count())
    throw Exception("List index out of bounds (" + std::to_string(index) + ")");
  items_.erase(items_.begin() + index);
}

int TStrings::IndexOf(const AnsiString& s) const {
  for (int i = 0; i < Count(); ++i)
    if (::strcasecmp(items_[size_t(i)].text.c_str(), s.c_str()) == 0) return i;
  return -1;
}

AnsiString TStrings::GetText() const {
  AnsiString out;
  for (const Item& item : items_) out += item.text + "\r\n";
  return out;
}

void TStrings::SetText(const AnsiString& text) {
  items_.clear();
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find_first_of("\r\n", start);
    if (end == AnsiString::npos) {
      items_.push_back({text.substr(start), nullptr});
      break;
    }
    items_.push_back({text.substr(start, end - start), nullptr});
    start = end + 1;
    // CR LF counts as one break, while two of them in a row give an empty line between. A break at
    // the very end adds no empty line.
    if (text[end] == '\r' && start < text.size() && text[start] == '\n') ++start;
  }
}

void TStrings::LoadFromFile(const AnsiString& path) {
  TMemoryStream m;
  // The file is read before SetText clears the list, so a failed load keeps the old lines.
  m.LoadFromFile(path);
  SetText(AnsiString(reinterpret_cast<const char*>(m.Memory()), size_t(m.GetSize())));
}

void TStrings::SaveToFile(const AnsiString& path) const {
  TMemoryStream m;
  AnsiString text = GetText();
  m.WriteBuffer(text.data(), int32_t(text.size()));
  m.SaveToFile(path);
}

int TStringList::AddObject(const AnsiString& s, void* object) {
  if (!Sorted) return TStrings::AddObject(s, object);
  // The scan moves past equal texts too, so a new line goes after those already there.
  size_t i = 0;
  while (i < items_.size() && ::strcasecmp(items_[i].text.c_str(), s.c_str()) <= 0) ++i;
  items_.insert(items_.begin() + long(i), Item{s, object});
  return int(i);
}
