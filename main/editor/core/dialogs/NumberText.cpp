/*
 * Turns typed text into an int, giving fallback unless the trimmed text parses to its end: "12abc"
 * stops at the 'a'.
 */
#include "editor/core/dialogs/NumberText.h"

#include <charconv>

int IntOfText(std::string_view text, int fallback) {
  const size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return fallback;
  text = text.substr(first, text.find_last_not_of(' ') - first + 1);
  // std::from_chars accepts a '-' but not a '+'.
  if (text.front() == '+') text.remove_prefix(1);
  int value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  return ec == std::errc() && end == text.data() + text.size() ? value : fallback;
}
