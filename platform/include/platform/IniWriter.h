#pragma once
// An ini text kept line by line for rewriting: sections and keys can be
// erased and written while every other line (comments, sections the program
// doesn't know) stays as it was. Names match ignoring ASCII letter case, as
// TIniFile reads them. Values are GBK bytes, written as they are.
#include <string_view>
#include <vector>

#include "platform/AnsiString.h"

class TIniWriter {
 public:
  TIniWriter() = default;
  // Starts from an existing file's text.
  explicit TIniWriter(std::string_view text);

  // Removes the section's header and all its lines; nothing when absent.
  void EraseSection(std::string_view section);
  // Sets key in section: an existing key's line is replaced, a new one goes
  // to the end of its section; a new section goes to the end of the text.
  void WriteString(std::string_view section, std::string_view key, const AnsiString& value);
  void WriteInteger(std::string_view section, std::string_view key, int value);
  // The whole text, lines ending in CR LF.
  AnsiString Text() const;

 private:
  struct Section {
    AnsiString name;                // empty for the lines before the first header
    std::vector<AnsiString> lines;  // the lines below the header
  };
  Section* Find(std::string_view section);
  std::vector<Section> sections_{Section{}};
};
