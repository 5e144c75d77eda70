/*
 * Turns a try number into the serial settings to probe with, so a caller can step from 0 to
 * Tries() - 1 without keeping other state. Port 0 varies just the baud rate over a short list.
 * Other ports go through 90 combinations per station, with baud changing fastest, then data bits,
 * then parity, then station.
 */
#include "link/core/ProbePlan.h"

#include <array>
#include <cstddef>

namespace {

// clang-format off
constexpr std::array<int, 15> kWideRates = {9600,   14400,  19200,  28800,  38400,  57600,  76800, 115200,
                                            153600, 230400, 307200, 614400, 921600, 7200,   4800};
constexpr std::array<int, 5> kVksPort0Rates = {9600, 19200, 38400, 57600, 115200};
constexpr std::array<int, 3> kVkePort0Rates = {9600, 19200, 38400};
// clang-format on
constexpr int kWideTries = 90;  // 15 rates x 2 data-bit settings x 3 parities
constexpr int kAnyStation = 255;
constexpr int kSevenBits = 2, kEightBits = 3;
constexpr int kNone = 0, kOdd = 1, kEven = 2;

}  // namespace

int ProbePlan::StationCount() const {
  // A reversed range counts as one station, the first.
  if (!stationRange || lastStation < firstStation) return 1;
  return lastStation - firstStation + 1;
}

int ProbePlan::TriesPerStation() const {
  if (!port0) return kWideTries;
  return series == ProbeSeries::Vks ? int(kVksPort0Rates.size()) : int(kVkePort0Rates.size());
}

ProbeTry ProbePlan::At(int i) const {
  if (port0) {
    if (series == ProbeSeries::Vks)
      return {kAnyStation, kVksPort0Rates[std::size_t(i) % kVksPort0Rates.size()], kSevenBits, kEven};
    return {1, kVkePort0Rates[std::size_t(i) % kVkePort0Rates.size()], kSevenBits, kEven};
  }
  // Position within the station's block of 90. With a range from station 3, try 95 gives station 4
  // and k = 5: 57600 baud, seven bits, even parity.
  const int k = stationRange ? i % kWideTries : i;
  ProbeTry t;
  t.station = stationRange ? firstStation + i / kWideTries : kAnyStation;
  t.baud = kWideRates[std::size_t(i) % kWideRates.size()];
  // Using i instead of k works because a block holds six runs of 15, an even number, so each
  // station starts again with seven bits.
  t.dataBits = (i / 15) % 2 == 0 ? kSevenBits : kEightBits;
  t.parity = k < 30 ? kEven : k < 60 ? kOdd : kNone;
  return t;
}

const char* ProbeBitsText(int dataBits) {
  return dataBits == kSevenBits ? "7-Bit" : dataBits == kEightBits ? "8-Bit" : nullptr;
}

const char* ProbeParityText(int parity) {
  static constexpr const char* kTexts[] = {"None", "Odd", "Even"};
  return parity >= 0 && parity < 3 ? kTexts[parity] : nullptr;
}
