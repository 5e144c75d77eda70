#pragma once
// Test fixtures of whole program images kept as the bytes that differ from 0xFF.
#include <cstdint>
#include <string>
#include <vector>

namespace model_test {

// Reads tests/data/<name>: lines "OFFSET: BYTES..." in hex, "#" comments, and
// lines prefixed "c16 " or "c64 " that apply to that model class only.
// Returns the 64 KB image those bytes describe; fails the test on a bad line.
std::vector<uint8_t> LoadImageFixture(const std::string& name, int modelClass);

// The first offsets (at most 8) at which two images differ, as a readable text.
std::string DescribeDifferences(const uint8_t* expected, const uint8_t* actual, size_t size);

}  // namespace model_test
