#pragma once
// A replay script of the tester: the run's seed, the fixture project it
// opened, and its steps, each with the seed its answers come from, its name,
// its words and the controller's faults during it, and how long boxes were
// read at most. Kept scripts also say which invariant they broke and how
// often a replay breaks it.
//
//   # comment
//   seed 1234
//   fixture locked
//   boxes 300
//   ignore saveable
//   broke link-idle
//   fails 3/3
//   step 9f3a01c2 Menu ActionOnLine | 15.1=silent:2 1D.1=refuse:1
//   step 01ab22f0 Key A
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "peer/FaultPlan.h"

namespace sequences {

struct SeqStep {
  uint32_t seed = 0;
  std::string name;
  std::vector<std::string> words;
  std::vector<peer::PeerFault> faults;
};

struct SeqScript {
  uint64_t seed = 0;
  std::string fixture;
  int boxMs = -1;  // the longest a box was read before its answer (-1: not said)
  // Invariants whose breaking a kept script passes over (told, not failed):
  // those of faults met on its way that are not mended yet.
  std::vector<std::string> ignore;
  std::string broke;  // the invariant a kept script broke
  int fails = 0, tries = 0;
  std::vector<SeqStep> steps;
};

// One step as its script line (without "step ").
std::string FormatStep(const SeqStep& step);
// The whole script, a line each.
std::string FormatScript(const SeqScript& script);
// The script of text; nullopt with the reason in error for a line it can't read.
std::optional<SeqScript> ParseScript(const std::string& text, std::string& error);

// A word with its spaces, '|', '%' and line ends as %XX, and back.
std::string EscapeWord(const std::string& word);
std::string UnescapeWord(const std::string& word);

// Reads or writes a script file; false (read: nullopt) with the reason in error.
std::optional<SeqScript> LoadScript(const std::string& path, std::string& error);
bool SaveScript(const std::string& path, const SeqScript& script, std::string& error);

}  // namespace sequences
