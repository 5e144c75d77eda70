#include "editor/core/dialogs/CheckOptionTable.h"

#include <charconv>

uint32_t CheckOptionsOf(std::span<const bool, kCheckOptionCount> checked) {
  uint32_t options = 0;
  for (size_t i = 0; i < kCheckOptionCount; ++i)
    if (checked[i]) options |= kCheckOptionRows[i].mask;
  return options;
}

int CheckLimitOf(std::string_view text) {
  const size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return kDefaultCheckLimit;
  text = text.substr(first, text.find_last_not_of(' ') - first + 1);
  if (text.front() == '+') text.remove_prefix(1);
  int value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size()) return kDefaultCheckLimit;
  return value < 0 || value > kMaxCheckLimit ? kDefaultCheckLimit : value;
}
