/*
 * Parses the embedded table into a map on the first lookup and answers later ones from that map. A
 * line holds a decimal id, a tab and an escaped UTF-8 text; lines of another shape are skipped.
 * LoadStr converts the result to GBK on each call.
 */
#include "platform/StringTable.h"

#include <cstdlib>
#include <string_view>
#include <unordered_map>

#include "platform/Gbk.h"

extern const char kQuillonStringTable[];

namespace {

// Undoes the table's escapes: \n, \r, \t and \\.
std::string Unescape(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '\\' && i + 1 < s.size()) {
      char c = s[++i];
      // An unknown escape loses its backslash and keeps its character; a lone backslash at the end
      // stays.
      out += c == 'n' ? '\n' : c == 'r' ? '\r' : c == 't' ? '\t' : c;
    } else {
      out += s[i];
    }
  }
  return out;
}

const std::unordered_map<int, std::string>& Table() {
  static const std::unordered_map<int, std::string> table = [] {
    std::unordered_map<int, std::string> t;
    std::string_view all(kQuillonStringTable);
    while (!all.empty()) {
      size_t eol = all.find('\n');
      std::string_view line = all.substr(0, eol);
      all = eol == std::string_view::npos ? std::string_view() : all.substr(eol + 1);
      if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
      size_t tab = line.find('\t');
      if (tab == std::string_view::npos) continue;
      std::string id(line.substr(0, tab));
      char* end = nullptr;
      long n = std::strtol(id.c_str(), &end, 10);
      if (end == id.c_str() || *end != '\0') continue;
      // Assignment lets a later line with the same id replace an earlier one.
      t[int(n)] = Unescape(line.substr(tab + 1));
    }
    return t;
  }();
  return table;
}

}  // namespace

std::string LoadStrUtf8(int id) {
  auto it = Table().find(id);
  return it == Table().end() ? std::string() : it->second;
}

AnsiString LoadStr(int id) { return Utf8ToGbk(LoadStrUtf8(id)); }
