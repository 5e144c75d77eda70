#pragma once
// Broken contracts of a harness. Fail throws; RunInput, the frame of every
// harness, turns it into an abort with the message, which the fuzzer and the
// replay report as a failing input. When QUILLON_FUZZ_RECORD names a folder
// (scripts/fuzz.sh sets it for long runs), a broken contract is saved there
// instead and the run goes on: up to 20 inputs per kind of break, each beside
// a text with its message, and a count per kind in summary.txt (kept up to
// date at exit and when a new kind appears, added to what it held).
// Sanitizer reports always stop the run.

#include <cstddef>
#include <cstdint>
#include <string>

namespace fuzz {

struct ContractBroken {
  std::string kind;     // short and stable: what broke, without the values
  std::string message;  // the whole description
};

[[noreturn]] inline void Fail(std::string kind, std::string details) {
  std::string message = kind + (details.empty() ? "" : ": " + details);
  throw ContractBroken{std::move(kind), std::move(message)};
}

inline void Check(bool condition, const char* kind) {
  if (!condition) Fail(kind, "");
}

// Runs body on the input; a broken contract aborts or is recorded (above).
int RunInput(const uint8_t* data, size_t size, void (*body)(const uint8_t*, size_t));

}  // namespace fuzz
