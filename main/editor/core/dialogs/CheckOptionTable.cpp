/*
 * Folds box states into the option word and reads the stop limit; a typed "51" or "-1" falls back
 * to 25.
 */
#include "editor/core/dialogs/CheckOptionTable.h"

#include "editor/core/dialogs/NumberText.h"

uint32_t CheckOptionsOf(std::span<const bool, kCheckOptionCount> checked) {
  uint32_t options = 0;
  for (size_t i = 0; i < kCheckOptionCount; ++i)
    if (checked[i]) options |= kCheckOptionRows[i].mask;
  return options;
}

int CheckLimitOf(std::string_view text) {
  const int value = IntOfText(text, kDefaultCheckLimit);
  return value < 0 || value > kMaxCheckLimit ? kDefaultCheckLimit : value;
}
