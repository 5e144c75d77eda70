#pragma once
// The About box's simulator lines from the simulator library's version
// number: millions carry the major and minor digit, the rest the build.
#include <cstdint>
#include <string>

struct SimulatorLines {
  bool shown = false;  // hidden without the library or when the OEM hides them
  std::string version, build;
};

// 1,020,345 -> "Simulator  v0.1", "Build:20345"; 0 (no library) or oemHides -> not shown.
SimulatorLines SimulatorLinesOf(int32_t version, bool oemHides);
