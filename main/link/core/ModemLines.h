#pragma once
// The modem lines the settings store lists: each a name, the serial device
// of its AT modem, the line settings and the init string. Section "\Modem":
// "Lines" (count), then per line i from 0 "Name<i>", "Device<i>", "Baud<i>",
// "DataBits<i>" (5-8), "Parity<i>" (0 none, 1 odd, 2 even), "StopBits<i>"
// (1, 2) and "Init<i>". A value that is missing or out of range gives its
// default: 9600 8N1, init "ATZ".
#include <functional>
#include <string>
#include <vector>

class TReg;

struct ModemLine {
  std::string Name;
  std::string Device;  // "/dev/ttyUSB0"
  int Baud = 9600;
  int DataBits = 8;
  int Parity = 0;
  int StopBits = 1;
  std::string Init = "ATZ";
  bool operator==(const ModemLine&) const = default;
};

std::vector<ModemLine> LoadModemLines(TReg& reg);
void SaveModemLines(TReg& reg, const std::vector<ModemLine>& lines);

// The names the link looks a profile's line up in, by line index: a line
// whose device is not there keeps its index with an empty name.
std::vector<std::string> ModemDeviceNames(const std::vector<ModemLine>& lines,
                                          const std::function<bool(const std::string& device)>& present);
