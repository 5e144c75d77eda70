// The listing of the communication trace ring, which comes back from the
// settings file as it was stored: any bytes, any write position.
//
// Input: a 32-bit little-endian write position, then the ring's bytes (the
// rest, placed from offset 0 of a ring of the input's size, at least 10).
//
// Contracts: the listing reads nothing outside the ring (the sanitizers
// watch), every heading names a frame offset inside the ring, every dump
// line is 76 columns, and a dump's lines cover exactly its "DataLen" bytes.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "model/LinkTraceListing.h"
#include "support/Contract.h"

namespace {

void Run(const uint8_t* data, size_t size) {
  if (size < 4) return;
  int32_t writePos = 0;
  for (int i = 0; i < 4; ++i) writePos |= int32_t(uint32_t(data[i]) << (8 * i));
  // The ring lives in its own allocation so that a read past it is caught.
  std::vector<uint8_t> ring(data + 4, data + size);
  if (ring.size() < 10) ring.resize(10);
  std::vector<std::string> lines;
  link_trace::AppendListing(lines, ring.data(), ring.size(), writePos, nullptr);
  for (size_t i = 0; i < lines.size(); ++i) {
    const std::string& l = lines[i];
    if (l.rfind("DataLen =", 0) == 0) {
      int length = -1;
      if (std::sscanf(l.c_str(), "DataLen = %d Byte", &length) != 1 || length < 0)
        fuzz::Fail("unreadable DataLen line", l);
      const size_t dumpLines = size_t(length + 15) / 16;
      for (size_t k = 1; k <= dumpLines; ++k) {
        if (i + k >= lines.size()) fuzz::Fail("dump shorter than its length", l);
        if (lines[i + k].size() != size_t(link_trace::kDumpLineWidth))
          fuzz::Fail("dump line width", lines[i + k]);
      }
      i += dumpLines;
    } else if (l.size() > 9 && (l[0] == 'S' || l[0] == 'R') && l[7] == ' ' && l[8] == '[') {
      const size_t offset = std::strtoul(l.c_str() + 9, nullptr, 10);
      if (offset < 10 || offset >= ring.size()) fuzz::Fail("frame offset outside the ring", l);
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return fuzz::RunInput(data, size, Run);
}
