/*
 * Converts a station set to and from its stored text and its station file; both readers start from
 * an all-zero set, so whatever the input lacks comes out as 0.
 */
#include "link/core/StationSets.h"

#include <algorithm>

#include "tables/core/ExchangeFile.h"
#include "tables/core/RecordFields.h"

namespace {

constexpr uint8_t kHighestStoredValue = 2;

}  // namespace

std::string StationSetText(const TStationSet& set) {
  std::string text(kStationTextLength, '0');
  for (size_t i = 0; i < kStationTextLength; ++i)
    if (set[i] <= 9) text[i] = char('0' + set[i]);
  return text;
}

TStationSet StationSetFromText(const std::string& text) {
  TStationSet set{};
  const size_t n = std::min(text.size(), kStationTextLength);
  for (size_t i = 0; i < n; ++i) {
    // Signed, because characters below '0' give a negative difference that the range check must
    // reject.
    const int v = text[i] - '0';
    if (v >= 0 && v <= kHighestStoredValue) set[i] = uint8_t(v);
  }
  return set;
}

std::vector<uint8_t> BuildStationFile(const TTagFileHeader& header, const TStationSet& set) {
  return BuildExchangeFile(header, kStationRecordTag, 1,
                           [&set](int, RecordPayload& out) {
                             out.Bytes.assign(set.begin(), set.end());
                             return true;
                           })
      .Bytes;
}

TStationFileRead ReadStationFile(const uint8_t* data, size_t size, TStationSet& into) {
  TStationFileRead read;
  bool stopped = false;  // an unknown tag ends the reading
  const TExchangeRead scan = ScanExchangeFile(data, size, [&](const TTagRecordReader::View& view) {
    if (stopped || view.Tag != kStationRecordTag) {
      // The scan runs on after an unknown tag, so this flag, not the return value, keeps later set
      // records from being taken.
      stopped = true;
      return true;
    }
    TStationSet set{};
    std::copy_n(view.Payload, std::min(view.PayloadSize, set.size()), set.begin());
    into = set;
    ++read.Records;
    return true;
  });
  // A cut found behind an unknown tag doesn't count, as the reading had ended before it.
  read.CutShort = scan.CutShort && !stopped;
  return read;
}
