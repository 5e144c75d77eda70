// The PC's serial ports read from a sysfs tree laid out by the test.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "link/core/SerialPortList.h"

namespace fs = std::filesystem;

namespace {

// Gives a test its own small sysfs tree: SetUp leaves an empty class/tty, AddTty hangs devices
// into it, and the reader is pointed at root instead of the real /sys.
class SerialPortsTest : public testing::Test {
 protected:
  void SetUp() override {
    root = fs::temp_directory_path() /
           ("serialports-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // A run that broke off before TearDown can leave this directory behind, and its ttys would
    // then show up in the list.
    fs::remove_all(root);
    fs::create_directories(root / "class" / "tty");
  }
  void TearDown() override { fs::remove_all(root); }
  // A tty device; with a driver it is a real port. product goes one level up,
  // as a USB interface's parent holds it.
  void AddTty(const std::string& name, bool driver, const std::string& product = "") {
    const fs::path device = root / "devices" / name / "interface";
    fs::create_directories(device);
    if (driver) fs::create_directories(device / "driver");
    // The line ends in a newline, as sysfs attributes do; the expected label has none, so the
    // reader must strip it.
    if (!product.empty()) std::ofstream(device.parent_path() / "product") << product << "\n";
    fs::create_directories(root / "class" / "tty" / name);
    // The class entry reaches its driver and product through this link alone. The target comes
    // first in the call.
    fs::create_directory_symlink(device, root / "class" / "tty" / name / "device");
  }
  fs::path root;
};

TEST_F(SerialPortsTest, OnlyDevicesWithADriverAreListedInNumberOrder) {
  AddTty("ttyS10", true);
  AddTty("ttyS2", true);
  AddTty("tty5", false);  // a console without a serial driver
  AddTty("ttyUSB0", true, "USB Serial");
  AddTty("ttyACM0", true);
  // Numbers are ordered by value: as plain text ttyS10 would come before ttyS2.
  const std::vector<SerialPortEntry> expected = {{"/dev/ttyACM0", "ttyACM0"},
                                                 {"/dev/ttyS2", "ttyS2"},
                                                 {"/dev/ttyS10", "ttyS10"},
                                                 {"/dev/ttyUSB0", "ttyUSB0 : (USB Serial)"}};
  EXPECT_EQ(ListSerialPorts(root.string()), expected);
}

TEST_F(SerialPortsTest, NoPortsOrNoTree) {
  EXPECT_TRUE(ListSerialPorts(root.string()).empty());
  EXPECT_TRUE(ListSerialPorts((root / "missing").string()).empty());
}

TEST(SerialPortLookup, ProfilePortsFindTheirEntry) {
  const std::vector<SerialPortEntry> ports = {{"/dev/ttyS0", ""}, {"/dev/ttyS2", ""}, {"/dev/ttyUSB0", ""}};
  struct Case {
    const char* profile;
    int index;
  };
  // COM numbers count from 1 and ttyS numbers from 0, in either letter case: COM3 means
  // /dev/ttyS2, which is entry 1 here. COM2 is well formed but ttyS1 is not in the list.
  const Case cases[] = {{"COM3", 1}, {"com1", 0}, {"/dev/ttyUSB0", 2}, {"COM2", -1},     {"COM0", -1},
                        {"COM", -1}, {"", -1},    {"COMx", -1},        {"COM99999", -1}, {"/dev/ttyS2", 1}};
  for (const Case& c : cases) EXPECT_EQ(FindSerialPort(ports, c.profile), c.index) << c.profile;
  EXPECT_EQ(FindSerialPort({}, "COM3"), -1);
}

}  // namespace
