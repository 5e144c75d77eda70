/*
 * Splits a text into sections of raw lines, edits them in place and joins them again in Text.
 * sections_[0] is created with the object and holds the lines before the first header, so
 * searching and erasing start at index 1 and Text prints no header for it. Comments and unknown
 * lines survive a write because it replaces only a line whose key matches.
 */
#include "platform/IniWriter.h"

#include <string>

namespace {

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'a' && x <= 'z') x = char(x - 'a' + 'A');
    if (y >= 'a' && y <= 'z') y = char(y - 'a' + 'A');
    if (x != y) return false;
  }
  return true;
}

// The key of a key=value line; empty for other lines.
std::string_view KeyOfLine(std::string_view line) {
  line = Trim(line);
  if (line.empty() || line[0] == ';' || line[0] == '[') return {};
  const size_t eq = line.find('=');
  return eq == std::string_view::npos ? std::string_view() : Trim(line.substr(0, eq));
}

}  // namespace

TIniWriter::TIniWriter(std::string_view text) {
  while (!text.empty()) {
    const size_t eol = text.find('\n');
    std::string_view raw = text.substr(0, eol);
    text = eol == std::string_view::npos ? std::string_view() : text.substr(eol + 1);
    // Only the line ending is cut here; raw keeps its blanks for Text, while the trimmed copy
    // serves to spot a header.
    if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);
    const std::string_view line = Trim(raw);
    if (!line.empty() && line[0] == '[') {
      const size_t close = line.find(']');
      sections_.push_back(Section{
          AnsiString(
              Trim(line.substr(1, close == std::string_view::npos ? std::string_view::npos : close - 1))),
          {}});
      continue;
    }
    sections_.back().lines.emplace_back(raw);
  }
}

// The result points into sections_, so adding or erasing a section can make it invalid. With
// repeated headers the first match is returned.
TIniWriter::Section* TIniWriter::Find(std::string_view section) {
  for (size_t i = 1; i < sections_.size(); ++i)
    if (SameName(sections_[i].name, section)) return &sections_[i];
  return nullptr;
}

// i stays put after an erase because the next section has moved into that slot, so two neighbours
// of one name both go.
void TIniWriter::EraseSection(std::string_view section) {
  for (size_t i = 1; i < sections_.size();) {
    if (SameName(sections_[i].name, section))
      sections_.erase(sections_.begin() + std::ptrdiff_t(i));
    else
      ++i;
  }
}

void TIniWriter::WriteString(std::string_view section, std::string_view key, const AnsiString& value) {
  Section* s = Find(section);
  if (!s) {
    sections_.push_back(Section{AnsiString(section), {}});
    s = &sections_.back();
  }
  AnsiString line = AnsiString(key) + "=" + value;
  for (AnsiString& old : s->lines) {
    if (SameName(KeyOfLine(old), key)) {
      old = std::move(line);
      return;
    }
  }
  // Keep blank lines that separate sections after the new key.
  size_t at = s->lines.size();
  while (at > 0 && Trim(s->lines[at - 1]).empty()) --at;
  // For lines a=1, b=2 and one blank, at drops from 3 to 2, so the new key lands after b=2 and the
  // blank stays last.
  s->lines.insert(s->lines.begin() + std::ptrdiff_t(at), std::move(line));
}

void TIniWriter::WriteInteger(std::string_view section, std::string_view key, int value) {
  WriteString(section, key, std::to_string(value));
}

AnsiString TIniWriter::Text() const {
  AnsiString out;
  for (size_t i = 0; i < sections_.size(); ++i) {
    if (i > 0) out += "[" + sections_[i].name + "]\r\n";
    for (const AnsiString& line : sections_[i].lines) out += line + "\r\n";
  }
  return out;
}
