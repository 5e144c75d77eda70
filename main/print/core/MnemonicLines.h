#pragma once
// The lines of a unit's instruction list as the mnemonic listing prints them.
#include <functional>

#include "model/TTvSection.h"
#include "platform/StringList.h"

inline constexpr size_t kMnemonicLineMax = 79;

// Appends the lines of an engine listing: CR LF ends a line (and is dropped);
// a line reaching 79 characters first is cut there and continues as the next.
void AppendListingLines(const char* text, TStringList& lines);
// The listing of the unit's networks in order: locked ones are left out, the
// first empty network ends it, selectedOnly keeps only selected networks, and
// a network the engine lists nothing for ends it too.
void CollectMnemonics(const TTvSection& unit, bool selectedOnly,
                      const std::function<bool(const TTvNet&)>& locked, TStringList& lines);
