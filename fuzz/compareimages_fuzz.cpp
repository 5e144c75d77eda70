// The controller's program memory, as a program comparison reads it, compared
// with a project image: the network walk, the alignment, the byte areas, the
// comment entries and the report's lines.
//
// Input: a flag byte (bit 0: the project in the older layout; bit 1: a CPU of
// the newer family), an offset (16 bits), then bytes laid over a copy of the
// project image from that offset: the controller's image.
//
// Contracts: at most 100 records a part, each naming networks of their lists;
// every comment line holds its name and two columns of exactly 16 bytes.
#include <algorithm>
#include <memory>
#include <string>

#include "model/CompareImages.h"
#include "model/CompareReport.h"
#include "support/Contract.h"
#include "support/FuzzInput.h"

namespace {

using namespace plc_compare;

void Run(const uint8_t* data, size_t size) {
  fuzz::FuzzInput in(data, size);
  const uint8_t flags = in.U8();
  const uint32_t offset = in.U16();
  auto project = std::make_unique<TPLCMem>();
  if (!project->Init(64, (flags & 1) ? 0x3F0 : 0x400)) return;
  auto plc = std::make_unique<TPLCMem>(*project);
  in.CopyTo(plc->Image + offset, TPLCMem::kImageSize - offset, in.Remaining());
  CompareOutcome out;
  CompareImages(
      {*project, *plc, uint16_t((flags & 2) ? 1100 : 0x300), 0, TPLCMem::kImageSize, false, nullptr}, out);
  CompareResult& r = out.result;
  if (r.mainNets < 0 || r.mainNets > kMaxNetDiffs || r.subNets < 0 || r.subNets > kMaxNetDiffs)
    fuzz::Fail("record count out of range", std::to_string(r.mainNets) + "/" + std::to_string(r.subNets));
  const NetLookup lookup = [](uint16_t address, NetLocation& where) {
    where = {"S", address % 7, 5};
    return (address & 1) == 0;
  };
  const auto main = NetworkLines(out.mainRecords, r.mainNets, out.projectMain, lookup);
  const auto sub = NetworkLines(out.subRecords, r.subNets, out.projectSub, lookup);
  const auto report = BuildCompareReport(r, *project, *plc, main, sub);
  for (size_t n = 0; n < kCommentBits; ++n) {
    if (!TestBit(r.commentBitmap, n)) continue;
    const std::string line = CommentLine(*project, *plc, uint16_t(n));
    if (line.size() < 36 || line.compare(line.size() - 18, 2, "  ") != 0)
      fuzz::Fail("comment line out of shape", line);
  }
  (void)report;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return fuzz::RunInput(data, size, Run);
}
