#pragma once
// The witness of a "different" verdict of the code engine's comparison, put to the
// simulator: the entry state it names (bits, edge images, forced flags, history bits, the
// power stack, the DIFD memory, M1918, and the loop the network is entered in, made by a
// block of code before it) is set up for both codes, which then run one scan. What the
// witness leaves open is taken as off; what the boxes compute from registers is tried
// with a few fillings of the registers. The witness is realised when the two scans leave
// different state.

#include <cstdint>
#include <string>
#include <vector>

#include "runs/CompareRuns.h"

namespace fuzz {

struct Realisation {
  bool realised = false;
  std::string where;  // where the two scans differ, or what was tried
};

// `original` and `compiled` are code word values.
Realisation ReplayWitness(const std::vector<uint16_t>& original, const std::vector<uint16_t>& compiled,
                          const quillcore::RunVerdict& verdict, bool trCompared);

}  // namespace fuzz
