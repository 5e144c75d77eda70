/*
 * Keeps printed pages in memory; each BeginDoc drops the earlier pages and opens a first one.
 */
#include "print/core/PageTargets.h"

bool RecordingPrintTarget::BeginDoc() {
  ++docs;
  pages.clear();
  pages.push_back(std::make_unique<RecordingCanvas>());
  open_ = true;
  return true;
}

void RecordingPrintTarget::NewPage() {
  if (open_) pages.push_back(std::make_unique<RecordingCanvas>());
}
