#pragma once
// Helpers of the exports for outputs left empty: a refused input, or nothing to report.

#include <cstdint>

namespace quillcore {

inline void EmptyText(char* text) {
  if (text != nullptr) text[0] = '\0';
}

template <typename T>
inline void Zero(T* value) {
  if (value != nullptr) *value = T{};
}

// No finding: counts 0, one zero code word and an empty first text.
inline void NoFindings(int32_t* errors, int32_t* warnings, int32_t* codes, char* texts) {
  Zero(errors);
  Zero(warnings);
  Zero(codes);
  EmptyText(texts);
}

}  // namespace quillcore
