#pragma once
// A plain ini text as the program's configuration files use it: [section]
// lines and key=value lines. Section and key names ignore ASCII letter case;
// the first of repeated keys wins; blanks around names and values and one
// pair of quotes around a value are dropped; lines starting with ';' are
// comments. Values are GBK bytes, not interpreted.
#include <optional>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "platform/AnsiString.h"

class TIniFile {
 public:
  TIniFile() = default;
  explicit TIniFile(std::string_view text);
  // The file's text, or nullopt when it can't be read.
  static std::optional<TIniFile> Load(const AnsiString& path);

  // The value, or def when the key is missing.
  AnsiString ReadString(std::string_view section, std::string_view key, const AnsiString& def) const;
  // A decimal (or 0x hexadecimal) integer; def when missing or malformed.
  int ReadInteger(std::string_view section, std::string_view key, int def) const;
  bool SectionExists(std::string_view section) const;

 private:
  const AnsiString* Find(std::string_view section, std::string_view key) const;
  // Keyed by the upper-case section, a line feed and the upper-case key.
  std::unordered_map<AnsiString, AnsiString> values_;
  std::unordered_set<AnsiString> sections_;
};
