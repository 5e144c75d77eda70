/*
 * Finds serial ports by walking the tty class directory of a sysfs tree, and matches a profile's
 * port name to the resulting list. Entries without a driver are dropped, the rest get a device
 * path and display text, and the list is sorted by name. FindSerialPort returns a position in the
 * list it is given, so the index holds only while that list is unchanged.
 */
#include "link/core/SerialPortList.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace fs = std::filesystem;

namespace {

// The first line of a sysfs attribute file, empty when there is none.
std::string FirstLine(const fs::path& file) {
  // A file that can't be opened gives the same empty result as an empty one, so callers need no
  // separate check.
  std::ifstream in(file);
  std::string line;
  if (in) std::getline(in, line);
  while (!line.empty() && std::isspace(static_cast<unsigned char>(line.back()))) line.pop_back();
  return line;
}

// The USB product of a tty device: its interface's parent device holds it.
std::string ProductOf(const fs::path& device) {
  // The ".." is left for the system to resolve: where device is a symbolic link, it means the
  // parent of the link's target. Normalizing the path as text would lead back to the tty's own
  // directory.
  for (const fs::path& p : {device / "product", device / ".." / "product"}) {
    const std::string product = FirstLine(p);
    if (!product.empty()) return product;
  }
  return {};
}

// Names compared with their trailing numbers as numbers: ttyS2 before ttyS10.
bool NaturalLess(const std::string& a, const std::string& b) {
  const auto split = [](const std::string& s) {
    size_t digits = s.size();
    while (digits > 0 && std::isdigit(static_cast<unsigned char>(s[digits - 1]))) --digits;
    const std::string number = s.substr(digits);
    // A name without a number gets -1 and sorts before the same name with 0. At most nine digits
    // are converted, so std::stol can't overflow.
    return std::make_pair(s.substr(0, digits), number.empty() ? -1L : std::stol(number.substr(0, 9)));
  };
  return split(a) < split(b);
}

}  // namespace

std::vector<SerialPortEntry> ListSerialPorts(const std::string& sysRoot) {
  std::vector<SerialPortEntry> ports;
  std::error_code ec;
  const fs::path classDir = fs::path(sysRoot) / "class" / "tty";
  // The error-code forms avoid exceptions: a missing directory gives an empty list, and an error
  // midway ends the walk with the ports found so far.
  for (fs::directory_iterator it(classDir, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    const fs::path device = it->path() / "device";
    std::error_code driverError;
    if (!fs::exists(device / "driver", driverError)) continue;
    const std::string product = ProductOf(device);
    ports.push_back({"/dev/" + name, product.empty() ? name : name + " : (" + product + ")"});
  }
  // Directory iteration has no defined order, so the sort is what makes the list order stable.
  std::sort(ports.begin(), ports.end(),
            [](const SerialPortEntry& a, const SerialPortEntry& b) { return NaturalLess(a.Name, b.Name); });
  return ports;
}

int FindSerialPort(const std::vector<SerialPortEntry>& ports, const std::string& profilePort) {
  std::string wanted = profilePort;
  if (wanted.size() > 3) {
    std::string head = wanted.substr(0, 3);
    for (char& c : head) c = char(std::toupper(static_cast<unsigned char>(c)));
    const std::string digits = wanted.substr(3);
    // At most three digits keeps std::stoi from throwing. "com3" becomes "/dev/ttyS2", while
    // "COM0" is left as it stands because its number is below 1.
    const bool number =
        !digits.empty() && digits.size() <= 3 &&
        std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; });
    if (head == "COM" && number && std::stoi(digits) >= 1)
      wanted = "/dev/ttyS" + std::to_string(std::stoi(digits) - 1);
  }
  for (size_t i = 0; i < ports.size(); ++i)
    if (ports[i].Name == wanted) return int(i);
  return -1;
}
