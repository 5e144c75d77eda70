// Byte lists typed as text: hex byte lists and text table lines.
#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>
#include <vector>

#include "platform/StringList.h"
#include "tvutil/HexText.h"

namespace {

// Characters of a hex line past this count are ignored.
constexpr size_t kHexLineLimit = 1023;
constexpr int kTextTableRoom = 8191;  // bytes a text table may hold

// Tokens of a line cut at any of the separators; empty tokens are dropped.
std::vector<std::string> SplitTokens(const std::string& line, const char* separators) {
  // A separator at the very end leaves begin equal to the size; that last pass finds an empty
  // token and adds nothing.
  std::vector<std::string> tokens;
  size_t begin = 0;
  while (begin <= line.size()) {
    size_t end = line.find_first_of(separators, begin);
    if (end == std::string::npos) end = line.size();
    if (end > begin) tokens.push_back(line.substr(begin, end - begin));
    begin = end + 1;
  }
  return tokens;
}

bool IsDecimal(char c) { return c >= '0' && c <= '9'; }

int HexLetter(char c) {
  c = char(std::toupper((unsigned char)c));
  return c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
}

// 'text' with doubled quotes: the characters, or -1 when malformed.
int CopyQuoted(const char* token, unsigned char* out) {
  // Quotes are dropped and doubled ones halved, so the output is always shorter than the token:
  // 'it''s' gives 4 bytes.
  int n = 0;
  for (const char* p = token + 1;; ++p) {
    if (!*p) return -1;  // unclosed
    if (*p == '\'') {
      if (p[1] == '\'') {
        out[n++] = '\'';
        ++p;
        continue;
      }
      // The closing quote must end the token; text after it makes the token malformed, and ''
      // gives 0 bytes.
      return p[1] ? -1 : n;
    }
    out[n++] = (unsigned char)*p;
  }
}

// Splits a text table line at CR, blanks and commas outside single quotes.
// Returns false when the line ends inside quotes.
bool SplitTableLine(const std::string& line, std::vector<std::string>& tokens) {
  std::string token;
  bool quoted = false;
  for (char c : line) {
    // A doubled quote flips the state twice, so it doesn't end the text: 'a, b',5 gives the tokens
    // 'a, b' and 5.
    if (c == '\'') quoted = !quoted;
    if (!quoted && (c == '\r' || c == ' ' || c == ',')) {
      if (!token.empty()) tokens.push_back(token);
      token.clear();
    } else {
      token += c;
    }
  }
  // Tokens completed before the open quote stay in the list, so the caller still converts them
  // first.
  if (quoted && !token.empty()) return false;
  if (!token.empty()) tokens.push_back(token);
  return true;
}

}  // namespace

// Returns the bytes stored, or -1 at the first bad token, when earlier bytes are already in out.
// Reading ends once max is reached, so later text isn't checked.
int TextToMem(TStrings* lines, unsigned char* out, int max) {
  if (!lines || max <= 0) return 0;
  int count = 0;
  for (int i = 0; i < lines->Count(); ++i) {
    std::string line = (*lines)[i].substr(0, kHexLineLimit);
    if (line.empty() || line[0] == ';') continue;
    for (char& c : line) c = char(std::toupper((unsigned char)c));
    const bool record = line[0] == ':';  // ":10 0000 FF": only two-digit fields
    for (const std::string& token : SplitTokens(line, ", \n\r")) {
      // In the example, ":10" and "0000" are skipped and only FF is stored.
      if (record && token.size() != 2) continue;
      unsigned char byte;
      if (!StrToHex(token.c_str(), byte)) return -1;
      out[count++] = byte;
      if (count == max) return count;
    }
  }
  return count;
}

// Returns the number of bytes written, 0 or -1 for a token it can't use. A number gives one byte:
// "12" is 12, "12H" is 18. A quoted text may give many, so out needs room for the token's length.
int UStrToMem(const char* token, unsigned char* out, int /*max*/) {
  if (!token || !*token) return -1;
  if (token[0] == '\'') return CopyQuoted(token, out);
  const size_t len = std::strlen(token);
  if (len > 3) return 0;
  const bool hex = std::toupper((unsigned char)token[len - 1]) == 'H';
  unsigned dec = 0, hexValue = 0;
  for (size_t i = 0; i < (hex ? len - 1 : len); ++i) {
    const char c = token[i];
    if (IsDecimal(c)) {
      dec = dec * 10 + unsigned(c - '0');
      hexValue = hexValue * 16 + unsigned(c - '0');
    } else if (HexLetter(c) >= 0) {
      // Hex letters need the H suffix, so "FF" fails while "FFH" gives 255.
      if (!hex) return -1;
      hexValue = hexValue * 16 + unsigned(HexLetter(c));
    } else if (std::toupper((unsigned char)c) != 'H') {
      return 0;
    }
  }
  out[0] = (unsigned char)((hex ? hexValue : dec) & 0xFF);
  return 1;
}

int UTextToMem(TStrings* lines, unsigned char* out, int max) {
  if (!lines || max <= 0) return 0;
  int count = 0;
  // A line is cut to at most 8191 characters and no token yields more bytes than it has
  // characters, so each one fits here before its size is checked against max.
  std::vector<unsigned char> scratch(size_t(kTextTableRoom) + 1);
  for (int i = 0; i < lines->Count(); ++i) {
    const std::string line = (*lines)[i].substr(0, size_t(std::max(0, kTextTableRoom - count)));
    std::vector<std::string> tokens;
    const bool closed = SplitTableLine(line, tokens);
    for (const std::string& token : tokens) {
      const int n = UStrToMem(token.c_str(), scratch.data(), 0);
      // An empty text counts as an error here, just like a malformed token.
      if (n < 1) return -1;
      // A value that doesn't fit is left out whole, never cut, and the count so far is returned.
      if (count + n > max) return count;
      std::memcpy(out + count, scratch.data(), size_t(n));
      count += n;
      if (count == max) return count;
    }
    // Reached only if max wasn't met earlier in the line; a quote left open by the length cut
    // above also ends here.
    if (!closed) return -1;
  }
  return count;
}
