/*
 * Reads the 36 table values from text and refuses the whole text if one of them is unusable.
 * LoadZrdTable fetches the file and hands its text to ParseZrdTable, which splits it into tokens
 * and has ParseByte convert them. A failure of any kind comes back as an empty optional, so
 * callers can't tell a missing table from a bad one.
 */
#include "ZrdTable.h"

#include <string>

#include "platform/Paths.h"
#include "platform/Streams.h"
#include "wrenutil/Wrenutil.h"

namespace wrenutil {

namespace {

// A table file is a few lines; anything far larger isn't one.
constexpr int32_t kMaxTableFileSize = 64 * 1024;

bool IsSeparator(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == ','; }

int DigitValue(char c, int radix) {
  int v = c >= '0' && c <= '9'   ? c - '0'
          : c >= 'a' && c <= 'f' ? c - 'a' + 10
          : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                 : 99;
  return v < radix ? v : -1;
}

// A byte value in decimal or "0x" hex; -1 when the token is anything else.
int ParseByte(std::string_view token) {
  int radix = 10;
  // A bare "0x" stays decimal and fails at its x.
  if (token.size() > 2 && token[0] == '0' && (token[1] == 'x' || token[1] == 'X')) {
    radix = 16;
    token.remove_prefix(2);
  }
  if (token.empty()) return -1;
  int value = 0;
  for (char c : token) {
    int d = DigitValue(c, radix);
    if (d < 0) return -1;
    value = value * radix + d;
    // Testing after every digit keeps a long token from overflowing the int.
    if (value > 0xFF) return -1;
  }
  return value;
}

}  // namespace

std::optional<ZrdTable> ParseZrdTable(std::string_view text) {
  ZrdTable table;
  size_t count = 0;
  size_t i = 0;
  while (i < text.size()) {
    if (text[i] == '#') {
      while (i < text.size() && text[i] != '\n') ++i;
    } else if (IsSeparator(text[i])) {
      ++i;
    } else {
      size_t j = i;
      while (j < text.size() && !IsSeparator(text[j]) && text[j] != '#') ++j;
      int value = ParseByte(text.substr(i, j - i));
      // The count is tested before the store, so a 37th value is refused instead of written past
      // the cells.
      if (value < 1 || value > kTableSide || count == table.cells.size()) return std::nullopt;
      table.cells[count++] = uint8_t(value);
      i = j;
    }
  }
  if (count != table.cells.size()) return std::nullopt;
  return table;
}

std::optional<ZrdTable> LoadZrdTable() {
  // The extra byte reveals an oversized file: a read that fills it is longer than the limit.
  std::string text(size_t(kMaxTableFileSize) + 1, '\0');
  try {
    TFileStream file(ProgramDir() + "/" + kTableFileName, fmOpenRead);
    text.resize(size_t(file.Read(text.data(), kMaxTableFileSize + 1)));
  } catch (const EStreamError&) {
    return std::nullopt;
  }
  if (text.size() > size_t(kMaxTableFileSize)) return std::nullopt;
  return ParseZrdTable(text);
}

}  // namespace wrenutil
