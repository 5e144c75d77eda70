// How long a waiting command waits for a controller that never answers:
// time-out × tries seconds of the link clock, then the user is asked (4304).
#include <gtest/gtest.h>

#include <string>

#include "model/TTvPLC.h"
#include "peer/PeerScript.h"
#include "platform/Gbk.h"
#include "platform/StringTable.h"
#include "support/LinkTestHost.h"

namespace {

constexpr int kNo = 7;

TEST(WaitLimitTest, AWaitingRequestAsksAfterTimeOutTimesTries) {
  const struct {
    int timeOut, retry;
    uint32_t askAfterMs;
  } cases[] = {{1, 5, 5000}, {5, 3, 15000}, {30, 1, 30000}, {2, 7, 14000}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.timeOut) + " s x " + std::to_string(c.retry));
    model_test::LinkTestHost host;
    TTvPLC plc;
    plc.SetHost(host.Host());
    host.Attach(plc);
    plc.TimeOut = c.timeOut;
    plc.Retry = c.retry;
    // The clock timer's period as the time-out dialog sets it.
    host.SetInterval(LinkTimer::Clock, uint32_t(c.timeOut) * 1000);
    host.SetEnabled(LinkTimer::Clock, true);
    host.controller.SetScript([](const std::string&) { return peer::Answer{}; });
    host.boxAnswer = kNo;
    ASSERT_TRUE(plc.OpenSerial());
    const uint32_t t0 = host.now;
    EXPECT_FALSE(plc.SendAndWait("02", 2, false, false));
    ASSERT_EQ(host.boxes, std::vector<std::string>{"4302:" + Utf8ToGbk("联机发生错误*,是否继续尝试联机?")});
    EXPECT_GT(host.boxTimes[0] - t0, c.askAfterMs);
    EXPECT_LE(host.boxTimes[0] - t0, c.askAfterMs + 50);
  }
}

}  // namespace
