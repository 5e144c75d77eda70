/*
 * Splits the number by division and remainder: 12,000,007 gives release 12, shown as v1.2, and
 * build 7.
 */
#include "frame/core/AboutLines.h"

#include <cstdio>

SimulatorLines SimulatorLinesOf(int32_t version, bool oemHides) {
  SimulatorLines lines;
  if (version == 0 || oemHides) return lines;
  const int32_t release = version / 1000000;
  char text[48];
  std::snprintf(text, sizeof text, "Simulator  v%01d.%01d", int(release / 10), int(release % 10));
  lines.version = text;
  std::snprintf(text, sizeof text, "Build:%d", int(version % 1000000));
  lines.build = text;
  lines.shown = true;
  return lines;
}
