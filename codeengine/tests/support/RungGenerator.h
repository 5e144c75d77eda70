#pragma once
// Test helper: seeded random networks as code words that the decoder draws and the
// compiler writes back (the round-trip and edit generators use them).

#include <cstdint>
#include <vector>

#include "instr/DecodedInstr.h"

namespace quillcore::test {

// Random rungs: series and parallel contacts with nested blocks, coils in parallel,
// a timer now and then. Each is written as code, drawn, compiled again and drawn again.
class RungGenerator {
 public:
  explicit RungGenerator(uint32_t seed) : seed_(seed) {}

  std::vector<uint16_t> Rung() {
    words_.clear();
    if (Pick(8) == 0) {
      // A counter: count input and reset input each a series of contacts.
      Series(icOrg, 2);
      Series(icLd, 2);
      words_.insert(words_.end(), {0xF940, uint16_t(Pick(100)), uint16_t(1424 + 2 * Pick(100))});
      if (Pick(2) == 0) words_.insert(words_.end(), {0x6FFC, uint16_t(0xC100 | Pick(64))});
      return words_;
    }
    if (Pick(8) == 0) {
      // A step: STP, an action, the transition FROM (same step), a condition, TO.
      const uint16_t step = uint16_t(1064 + Pick(20));
      words_.insert(words_.end(), {0xFC84, step});
      if (Pick(3) == 0) {
        // actions in the rows below hang from the step line (TR 36)
        words_.push_back(0xC424);
        const int rows = 2 + int(Pick(2));
        for (int a = 0; a < rows; ++a) {
          if (a > 0) words_.push_back(0x6424);
          words_.insert(words_.end(), {Contact(icAnd), uint16_t(0xC100 | Pick(64))});
        }
      } else
        switch (Pick(3)) {
          case 0:
            words_.push_back(uint16_t(0xC100 | Pick(64)));
            break;
          case 1:
            words_.insert(words_.end(), {0xFD81, uint16_t(Pick(500)), uint16_t(912 + 2 * Pick(100)), 0x6FFC,
                                         uint16_t(0xC100 | Pick(64))});
            break;
          default:
            words_.insert(words_.end(), {0x9FE9});
            break;
        }
      words_.insert(words_.end(), {0xFC87, step, uint16_t(step | 0x6000)});
      Series(icAnd, 2);
      const int targets = 1 + int(Pick(2));
      for (int t = 0; t < targets; ++t) words_.insert(words_.end(), {0xFC86, uint16_t(1084 + Pick(20))});
      return words_;
    }
    if (Pick(16) == 0) {
      // Contacts before MOV, and a chain of contacts beside its second row.
      for (int row = 0; row < 2; ++row) {
        words_.push_back(Contact(icOrg));
        for (int n = int(Pick(3)); n > 0; --n) words_.push_back(Contact(icAnd));
        if (row == 0) words_.insert(words_.end(), {0xF4AC, uint16_t(Pick(100)), uint16_t(Pick(100)), 0xEE01});
      }
      return words_;
    }
    Series(icOrg, 0);
    const int outputs = 1 + Pick(3);
    for (int i = 0; i < outputs; ++i) {
      if (i > 0 && Pick(2) == 0) words_.push_back(Contact(icAnd));
      const uint32_t kind = Pick(12);
      if (kind == 0 && i == outputs - 1) {
        words_.insert(words_.end(), {0xFD81, uint16_t(Pick(500)), uint16_t(912 + 2 * Pick(100))});
      } else if (kind == 1) {
        // (+1) with its output to a coil
        words_.insert(words_.end(), {0xF496, uint16_t(Pick(100)), 0x6FFC, uint16_t(0xC100 | Pick(64))});
      } else if (kind == 2) {
        // MOV: a two-row box without outputs; outputs after it go past it from a TR point,
        // as the compiler writes them
        const bool more = i < outputs - 1;
        if (more) words_.push_back(uint16_t(0xC401 + i));
        words_.insert(words_.end(), {0xF4AC, uint16_t(Pick(100)), uint16_t(Pick(100))});
        if (more) words_.push_back(uint16_t(0x6401 + i));
      } else if (kind == 4) {
        // a TR fan-out whose second branch may be drawn below an empty row
        words_.insert(words_.end(), {0xC400, Contact(icAnd), uint16_t(0xC100 | Pick(64)), 0x6400});
        if (Pick(2) == 0) words_.push_back(0xEE81);
        words_.insert(words_.end(), {Contact(icAnd), uint16_t(0xC100 | Pick(64))});
      } else if (kind == 5 && i == 0) {
        // SHFL: its second input a series, perhaps routed up from below a parallel pair
        if (Pick(2) == 0) words_.push_back(Contact(icOr));
        Series(icLd, 1);
        words_.insert(words_.end(),
                      {0xF450, uint16_t(Pick(100)), uint16_t(Pick(16)), 0x6FFC, uint16_t(0xC100 | Pick(64))});
      } else if (kind == 3) {
        // SET of a relay, alike
        const bool more = i < outputs - 1;
        if (more) words_.push_back(uint16_t(0xC401 + i));
        words_.insert(words_.end(), {0xFC82, uint16_t(0x0100 | Pick(64))});
        if (more) words_.push_back(uint16_t(0x6401 + i));
      } else {
        words_.push_back(uint16_t(0xC100 | Pick(64) | (Pick(4) == 0 ? 0x1000 : 0)));
      }
    }
    return words_;
  }

 private:
  uint32_t Pick(uint32_t n) {
    seed_ = seed_ * 1103515245u + 12345u;
    return (seed_ >> 16) % n;
  }
  uint16_t Contact(uint8_t cls) { return uint16_t((cls << 8) | (Pick(3) == 0 ? 0x1000 : 0) | Pick(200)); }
  // A series of one to three terms; cls is the class of its first element.
  void Series(uint8_t cls, int depth) {
    const int terms = 1 + int(Pick(3));
    for (int t = 0; t < terms; ++t) {
      const bool parallel = depth < 2 && Pick(3) == 0;
      if (!parallel) {
        words_.push_back(Contact(t == 0 ? cls : uint8_t(icAnd)));
        continue;
      }
      const uint8_t first = t == 0 ? cls : uint8_t(icLd);
      Series(first, depth + 1);
      const int branches = depth == 0 ? 1 + int(Pick(2)) : 1;
      for (int b = 0; b < branches; ++b) {
        if (Pick(2) == 0) {
          words_.push_back(Contact(icOr));
        } else {
          Series(icLd, depth + 1);
          words_.push_back(0xE400);
        }
      }
      if (t > 0) words_.push_back(0xE200);
    }
  }

  uint32_t seed_;
  std::vector<uint16_t> words_;
};

}  // namespace quillcore::test
