/*
 * Turns a station set into a string of digits or a tagged record file, and reads both back. Input
 * of the wrong length is accepted in both forms: what is lacking reads as 0 and what is too much
 * is ignored.
 */
#include "frame/core/StationSets.h"

#include <algorithm>

namespace {

constexpr uint8_t kHighestStoredValue = 2;

}  // namespace

std::string StationSetText(const TStationSet& set) {
  // Starts as all zeros, so a value above 9, which has no single digit, prints as 0.
  std::string text(kStationTextLength, '0');
  for (size_t i = 0; i < kStationTextLength; ++i)
    if (set[i] <= 9) text[i] = char('0' + set[i]);
  return text;
}

TStationSet StationSetFromText(const std::string& text) {
  TStationSet set{};
  const size_t n = std::min(text.size(), kStationTextLength);
  for (size_t i = 0; i < n; ++i) {
    const int v = text[i] - '0';
    // Any other character leaves the station at 0, so "172" gives 1, 0, 2.
    if (v >= 0 && v <= kHighestStoredValue) set[i] = uint8_t(v);
  }
  return set;
}

std::vector<uint8_t> BuildStationFile(const TTagFileHeader& header, const TStationSet& set) {
  std::vector<uint8_t> bytes(header.begin(), header.end());
  AppendTagRecord(bytes, TTagRecord{kStationRecordTag, std::vector<uint8_t>(set.begin(), set.end()), 0});
  AppendEndRecord(bytes);
  return bytes;
}

TStationFileRead ReadStationFile(const uint8_t* data, size_t size, TStationSet& into) {
  TStationFileRead read;
  // An empty file is not reported as cut short, but one that ends inside the header is.
  if (size < kTagFileHeaderSize) {
    read.CutShort = size > 0;
    return read;
  }
  TTagRecordReader reader(data, size);
  TTagRecordReader::View view;
  for (;;) {
    const TTagRecordReader::Result r = reader.Next(view);
    if (r == TTagRecordReader::Result::CutShort) {
      read.CutShort = true;
      return read;
    }
    if (r != TTagRecordReader::Result::Record || view.Tag != kStationRecordTag) return read;
    // Each record replaces the whole set, so the last one wins; with no record, into keeps what it
    // held.
    TStationSet set{};
    std::copy_n(view.Payload, std::min(view.PayloadSize, set.size()), set.begin());
    into = set;
    ++read.Records;
  }
}
