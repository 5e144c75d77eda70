/*
 * Parses the whole text once in the constructor into one flat map, and answers lookups from that
 * map. Section and key names are upper-cased on the way in and again on each lookup, so both sides
 * meet in the same form. Load turns a stream error into nullopt, while missing keys fall back to
 * the caller's default.
 */
#include "platform/IniFile.h"

#include <cerrno>
#include <climits>
#include <cstdlib>

#include "platform/Streams.h"

namespace {

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

AnsiString Upper(std::string_view s) {
  AnsiString u(s);
  for (char& c : u)
    if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
  return u;
}

// Names parsed line by line can't hold a line feed, so the separator keeps section AB with key C
// apart from section A with key BC.
AnsiString KeyOf(std::string_view section, std::string_view key) {
  return Upper(section) + '\n' + Upper(key);
}

}  // namespace

TIniFile::TIniFile(std::string_view text) {
  AnsiString section;
  while (!text.empty()) {
    size_t eol = text.find('\n');
    std::string_view line = Trim(text.substr(0, eol));
    text = eol == std::string_view::npos ? std::string_view() : text.substr(eol + 1);
    if (line.empty() || line[0] == ';') continue;
    if (line[0] == '[') {
      // A header without its closing bracket takes the rest of the line: [Main gives Main.
      size_t close = line.find(']');
      section = AnsiString(
          Trim(line.substr(1, close == std::string_view::npos ? std::string_view::npos : close - 1)));
      sections_.insert(Upper(section));
      continue;
    }
    size_t eq = line.find('=');
    if (eq == std::string_view::npos) continue;
    std::string_view value = Trim(line.substr(eq + 1));
    // The length check keeps a lone quote, which is both front and back, from being cut as a pair.
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
      value = value.substr(1, value.size() - 2);
    // emplace keeps an entry that is already there, which is how the first of repeated keys wins,
    // even across two sections of one name.
    values_.emplace(KeyOf(section, Trim(line.substr(0, eq))), AnsiString(value));
  }
}

std::optional<TIniFile> TIniFile::Load(const AnsiString& path) {
  try {
    TMemoryStream m;
    m.LoadFromFile(path);
    return TIniFile(std::string_view(reinterpret_cast<const char*>(m.Memory()), size_t(m.GetSize())));
  } catch (const EStreamError&) {
    return std::nullopt;
  }
}

const AnsiString* TIniFile::Find(std::string_view section, std::string_view key) const {
  auto it = values_.find(KeyOf(section, key));
  return it == values_.end() ? nullptr : &it->second;
}

AnsiString TIniFile::ReadString(std::string_view section, std::string_view key, const AnsiString& def) const {
  const AnsiString* v = Find(section, key);
  return v ? *v : def;
}

int TIniFile::ReadInteger(std::string_view section, std::string_view key, int def) const {
  const AnsiString* found = Find(section, key);
  if (!found || found->empty()) return def;
  const AnsiString& v = *found;
  bool hex = v.size() > 2 && v[0] == '0' && (v[1] == 'x' || v[1] == 'X');
  const char* digits = v.c_str() + (hex ? 2 : 0);
  errno = 0;
  char* end = nullptr;
  long n = std::strtol(digits, &end, hex ? 16 : 10);
  // The number must take the whole value: a zero byte inside it ends no number.
  if (end == digits || end != v.c_str() + v.size() || errno == ERANGE || n < INT_MIN || n > INT_MAX)
    return def;
  return int(n);
}

bool TIniFile::SectionExists(std::string_view section) const { return sections_.count(Upper(section)) != 0; }
