// The modem lines of the settings store and the device list the link looks
// a profile's line up in.
#include "link/core/ModemLines.h"

#include <gtest/gtest.h>

#include <set>

#include "tvutil/Reg.h"

namespace {

TReg FreshStore() {
  return TReg(std::string("Software\\Tovrin\\Test\\") +
              testing::UnitTest::GetInstance()->current_test_info()->name() + "\\");
}

TEST(ModemLines, RoundTripAndDefaults) {
  TReg reg = FreshStore();
  EXPECT_TRUE(LoadModemLines(reg).empty()) << "no lines stored";
  const std::vector<ModemLine> lines = {
      {"Office", "/dev/ttyUSB0", 19200, 7, 2, 2, "AT&F"},
      {"Plant", "/dev/ttyS1"},
  };
  SaveModemLines(reg, lines);
  EXPECT_EQ(LoadModemLines(reg), lines);

  // Values out of range, or of another type, give the defaults.
  reg.SaveInteger("\\Modem", "Baud1", 0);
  reg.SaveInteger("\\Modem", "DataBits1", 9);
  reg.SaveString("\\Modem", "Parity1", "E");
  reg.SaveInteger("\\Modem", "StopBits1", 3);
  reg.SaveString("\\Modem", "Init1", "");
  EXPECT_EQ(LoadModemLines(reg)[1], (ModemLine{"Plant", "/dev/ttyS1"}));
  reg.SaveInteger("\\Modem", "Lines", -1);
  EXPECT_TRUE(LoadModemLines(reg).empty());
}

TEST(ModemLines, AMissingDeviceKeepsItsIndexWithoutAName) {
  const std::vector<ModemLine> lines = {{"A", "/dev/a"}, {"B", "/dev/gone"}, {"C", "/dev/c"}};
  const std::set<std::string> present = {"/dev/a", "/dev/c"};
  EXPECT_EQ(ModemDeviceNames(lines, [&](const std::string& d) { return present.count(d) > 0; }),
            (std::vector<std::string>{"A", "", "C"}));
}

}  // namespace
