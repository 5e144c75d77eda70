#pragma once
// The text of a text network as its first node row holds it.
#include <algorithm>
#include <string_view>

#include "model/TTvNet.h"

struct NetText {
  bool isText = false;
  bool opener = false;    // "BLOCKS:"
  bool closer = false;    // "BLOCKE:"
  std::string_view text;  // without the zero byte that pads an odd length

  bool StartsWith(std::string_view keyword) const {
    return isText && text.substr(0, keyword.size()) == keyword;
  }
};

inline NetText TextOf(const TTvNet& net) {
  NetText t;
  if (net.Rows.empty()) return t;
  const quillcore::NetNodeRow& row = net.Rows[0];
  if (!(row.textFlags & quillcore::tfText)) return t;
  t.isText = true;
  t.opener = (row.textFlags & quillcore::tfBlockStart) != 0;
  t.closer = (row.textFlags & quillcore::tfBlockEnd) != 0;
  size_t n = size_t(2 * std::clamp(row.textWords, 0, quillcore::kTextWordsMax));
  const char* text = reinterpret_cast<const char*>(row.text);
  while (n > 0 && text[n - 1] == '\0') --n;
  t.text = std::string_view(text, n);
  return t;
}
