#pragma once
// The tester's random numbers: one generator per run and one per step, each
// from a seed of its own, so that a step replays alike once steps before it
// were left out. The reduction to a range is our own, not the standard
// library's distributions, whose results may differ between libraries.
#include <cstddef>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace sequences {

class Rng {
 public:
  explicit Rng(uint64_t seed) : engine_(seed) {}
  uint32_t Next() { return uint32_t(engine_()); }
  // 0 <= result < n (0 for n 0).
  size_t Below(size_t n) { return n == 0 ? 0 : size_t(engine_() % n); }
  // true with percent / 100.
  bool Percent(int percent) { return int(engine_() % 100) < percent; }
  template <class T>
  const T& Pick(const std::vector<T>& from) {
    return from[Below(from.size())];
  }
  // An index into weights, each chosen in proportion to its weight.
  size_t Weighted(const std::vector<int>& weights) {
    long total = 0;
    for (int w : weights) total += w;
    long at = long(Below(size_t(total)));
    for (size_t i = 0; i < weights.size(); ++i)
      if ((at -= weights[i]) < 0) return i;
    return 0;
  }

 private:
  std::mt19937_64 engine_;
};

}  // namespace sequences
