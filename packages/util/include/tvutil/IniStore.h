#pragma once
// A small hierarchical key/value store kept in one INI file: the settings
// store that stands in for the current user's registry. Sections are key
// paths ("Software\Tovrin\Quillon\Form\TQuillon"), values are typed like
// registry values (32-bit integers and byte strings).
//
// File format, one value per line:
//   [Software\Tovrin\Quillon\Form\TQuillon]
//   Left=dword:00000064
//   Name="Arial"
// Control bytes, '%' and the characters that would end a field are written
// as %XX, so every byte string round-trips exactly. Lines that don't parse
// (hand edits, comments) are kept and written back byte for byte;
// reading such a value fails instead of guessing.
//
// Key paths and value names are matched as whole byte strings without regard
// to ASCII case (a 0 byte is a byte like any other); runs of backslashes
// count as one separator and leading or trailing ones are ignored, so
// "A\\B\" and "a\b" name the same key.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

enum class TIniValueType { None, Integer, String, Unknown };

class TIniStore {
 public:
  // A store backed by filePath; nothing is read until Load.
  explicit TIniStore(std::string filePath);

  // The store file of a base key: ConfigDir() + the key's parts as folders,
  // the last part + ".ini" ("Software\Tovrin\Quillon\" ->
  // <config>/Software/Tovrin/Quillon.ini). Bytes other than letters, digits,
  // '.', '_', '-' and blank are written as %XX, so a key can't leave the folder.
  static std::string PathForBaseKey(const std::string& baseKey);
  // The key path with runs of backslashes joined and outer ones removed.
  static std::string NormalizeKey(std::string_view key);

  const std::string& FilePath() const { return path_; }

  // Reads the file. A missing file is an empty store (true); a file that
  // can't be read gives false and leaves the store empty.
  bool Load();
  // Writes the whole store atomically (folders created as needed); false on
  // any failure, the previous file untouched. Clears Modified on success.
  bool Save();
  // True when a change since Load or the last Save hasn't been written.
  bool Modified() const { return modified_; }

  // The store as file text, and the reverse (replacing the contents).
  std::string ToText() const;
  void FromText(std::string_view text);

  // True when the key or any key below it exists.
  bool KeyExists(std::string_view key) const;
  void CreateKey(std::string_view key);
  std::vector<std::string> ValueNames(std::string_view key) const;

  TIniValueType ValueType(std::string_view key, std::string_view name) const;
  // False (out untouched) when the value is missing or of another type.
  bool ReadInteger(std::string_view key, std::string_view name, int32_t& out) const;
  bool ReadString(std::string_view key, std::string_view name, std::string& out) const;
  // Create the key when missing; replace a value of any type.
  void WriteInteger(std::string_view key, std::string_view name, int32_t value);
  void WriteString(std::string_view key, std::string_view name, const std::string& value);

 private:
  struct Entry {
    std::string name;  // decoded; empty for a kept line that isn't a value
    TIniValueType type = TIniValueType::Unknown;
    int32_t integer = 0;
    std::string text;  // string value, or the raw line of an Unknown entry
  };
  struct Section {
    std::string key;  // normalized; empty for lines before the first header
    std::vector<Entry> entries;
  };

  const Section* FindSection(std::string_view key) const;
  Section& SectionFor(std::string_view key);
  const Entry* FindEntry(std::string_view key, std::string_view name) const;
  Entry& EntryFor(std::string_view key, std::string_view name);

  std::string path_;
  std::vector<Section> sections_;
  bool modified_ = false;
};
