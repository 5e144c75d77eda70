#pragma once
// The PC's serial ports as the detection settings list them: every tty
// device under a sysfs root that has a driver behind it (ttyS, ttyUSB,
// ttyACM and the like), by device path, with a display name that adds the
// USB product when the device tells it.
#include <string>
#include <vector>

struct SerialPortEntry {
  std::string Name;     // "/dev/ttyUSB0"
  std::string Display;  // "ttyUSB0 : (USB Serial)" or "ttyS0"
  bool operator==(const SerialPortEntry&) const = default;
};

// The ports below sysRoot ("/sys" on a real machine), sorted by name with
// their numbers compared as numbers. Nothing when the root has no tty class.
std::vector<SerialPortEntry> ListSerialPorts(const std::string& sysRoot);

// The index of the entry a profile's port names, or -1: a device path as it
// stands, or "COMn" (any case) for /dev/ttyS(n-1).
int FindSerialPort(const std::vector<SerialPortEntry>& ports, const std::string& profilePort);
