#pragma once
// The settings automatic detection tries, one after another, to find a
// controller on a serial port: station, baud rate, data bits and parity of
// each try, by controller series and port.
#include <cstdint>

enum class ProbeSeries : uint8_t { Vks, Vke };

// One try. Data bits and parity are the profile's indexes: 2 seven bits,
// 3 eight bits; 0 none, 1 odd, 2 even.
struct ProbeTry {
  int station;
  int baud;
  int dataBits;
  int parity;
  bool operator==(const ProbeTry&) const = default;
};

struct ProbePlan {
  ProbeSeries series = ProbeSeries::Vke;
  bool port0 = false;         // the controller's port 0, else another port
  bool stationRange = false;  // try the stations first to last, else one station
  int firstStation = 1;
  int lastStation = 1;

  // Stations tried: the range's size (at least 1), or 1.
  int StationCount() const;
  int TriesPerStation() const;
  int Tries() const { return TriesPerStation() * StationCount(); }
  // Try i, from 0 to Tries() - 1.
  ProbeTry At(int i) const;
};

// "7-Bit" / "8-Bit" for data-bit indexes 2 and 3, "None" / "Odd" / "Even" for
// parity indexes 0-2; nullptr for other values.
const char* ProbeBitsText(int dataBits);
const char* ProbeParityText(int parity);
