#pragma once
// A scratch folder of the harness process for readers that take file paths:
// in memory-backed storage when there is some, removed at exit.
#include <string>

namespace fuzz {

// The folder, made on the first call ("quillon-<name>fuzz-XXXXXX"); the
// process ends with a message when it can't be made.
const std::string& WorkFolder(const char* name);

}  // namespace fuzz
