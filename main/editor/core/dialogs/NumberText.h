#pragma once
// Numbers typed into the dialogs' edits.
#include <string_view>

// A decimal integer with an optional sign, blanks around it allowed;
// fallback for any other text (letters, a fraction, out of int's range).
int IntOfText(std::string_view text, int fallback);
