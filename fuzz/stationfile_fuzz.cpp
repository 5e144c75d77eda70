// The station file reader and the stored station texts
// (main/frame/core/StationSets).
//
// Input: the bytes after the 256-byte header, which the harness puts in
// front, then read as a file; the same bytes read as a stored text. Each
// lies in a buffer of its exact size, so a read past it is a sanitizer report.
//
// Contracts: no more records taken than whole records fit in the bytes; a
// set read, written again, reads back the same in one record; a text read
// gives values 0-2 only, station 255 none, and its text reads back the same.
#include <memory>
#include <string>
#include <vector>

#include "link/core/StationSets.h"
#include "support/Contract.h"
#include "support/Exact.h"

namespace {

using Bytes = std::vector<uint8_t>;
constexpr size_t kMinRecord = 6;  // tag, length, check word

void Run(const uint8_t* data, size_t size) {
  Bytes file(kTagFileHeaderSize, 0);
  file.insert(file.end(), data, data + size);
  std::unique_ptr<uint8_t[]> exact = fuzz::ExactCopy(file.data(), file.size());
  TStationSet set{};
  const TStationFileRead read = ReadStationFile(exact.get(), file.size(), set);
  if (size_t(read.Records) * kMinRecord > size)
    fuzz::Fail("more records than bytes", std::to_string(read.Records));

  const Bytes built = BuildStationFile(TTagFileHeader{}, set);
  std::unique_ptr<uint8_t[]> again = fuzz::ExactCopy(built.data(), built.size());
  TStationSet back{};
  const TStationFileRead second = ReadStationFile(again.get(), built.size(), back);
  if (second.Records != 1 || second.CutShort || back != set) fuzz::Fail("a written set reads otherwise", "");

  const TStationSet fromText = StationSetFromText(std::string(reinterpret_cast<const char*>(data), size));
  for (size_t i = 0; i < fromText.size(); ++i)
    if (fromText[i] > 2 || (i == 255 && fromText[i] != 0))
      fuzz::Fail("a stored text gives a bad value", std::to_string(i));
  if (StationSetFromText(StationSetText(fromText)) != fromText)
    fuzz::Fail("a stored text reads back otherwise", "");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return fuzz::RunInput(data, size, Run);
}
