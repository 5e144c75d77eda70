#pragma once
// Inputs and outputs in heap buffers of exactly their size, so that a read or
// write past them is a sanitizer report.
#include <algorithm>
#include <cstddef>
#include <cstring>
#include <memory>
#include <string>

namespace fuzz {

template <class T>
std::unique_ptr<T[]> ExactCopy(const T* p, size_t n) {
  std::unique_ptr<T[]> copy(new T[n]);
  if (n) std::copy_n(p, n, copy.get());
  return copy;
}

// n elements of the value fill.
template <class T>
std::unique_ptr<T[]> ExactFill(size_t n, T fill) {
  std::unique_ptr<T[]> p(new T[n]);
  std::fill_n(p.get(), n, fill);
  return p;
}

// The text and its zero byte.
inline std::unique_ptr<char[]> ExactText(const std::string& text) {
  std::unique_ptr<char[]> p(new char[text.size() + 1]);
  std::memcpy(p.get(), text.data(), text.size());
  p[text.size()] = '\0';
  return p;
}

}  // namespace fuzz
