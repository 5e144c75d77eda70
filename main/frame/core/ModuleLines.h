#pragma once
// The lines of the I/O lists of the project tree: "0.<main unit> : DI:X0~X11,
// DO:Y0~Y7", "<n>.<module> : <ranges>", a board "<name> : <ranges>". A line
// splits into its caption (up to and including its first ':') and its range
// segments, one per key DI, DO, IR and OR.
#include <vector>

#include "platform/AnsiString.h"

enum TModuleRangeKind { mrDI, mrDO, mrIR, mrOR };

struct TModuleRange {
  TModuleRangeKind Kind;
  AnsiString Text;  // from its key to the next key found, a trailing ',' dropped
};

struct TModuleLine {
  AnsiString Caption;                // empty for a line without ':'
  std::vector<TModuleRange> Ranges;  // in the order DI, DO, IR, OR
};

TModuleLine ParseModuleLine(const AnsiString& line);

// The module name of a caption: the characters between its first '.' (the
// start when it has none) and its first end character, trailing ':' and
// blanks removed.
AnsiString ModuleNameOf(const AnsiString& caption, char end = ':');
