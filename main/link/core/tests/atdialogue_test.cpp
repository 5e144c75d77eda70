// The AT modem dialogue: commands out, result lines in, the line's states,
// the call's data and the hang-up's guard times, on a clock the test moves.
#include "link/core/AtDialogue.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The dialogue has no clock of its own: each helper passes in now, so a test decides exactly when
// a timeout or guard time runs out.
class AtDialogueTest : public testing::Test {
 protected:
  // Feeds and ticks at the same instant, so hearing something takes no time; only Wait moves the
  // clock.
  void Hear(const std::string& s) {
    modem.Feed(reinterpret_cast<const uint8_t*>(s.data()), s.size(), now);
    modem.Tick(now);
  }
  // Moves in steps of 10 ms, so Wait(990) ends just short of a 1000 ms limit and a further
  // Wait(20) passes it.
  void Wait(uint32_t ms) {
    for (uint32_t i = 0; i < ms; i += 10) {
      now += 10;
      modem.Tick(now);
    }
  }
  std::string Data() {
    const std::vector<uint8_t> d = modem.TakeData();
    return std::string(d.begin(), d.end());
  }
  // A failed ASSERT here leaves only this helper, not the test that called it.
  void OpenLine() {
    modem.Open(now);
    Hear("ATZ\r\r\nOK\r\n");
    ASSERT_EQ(modem.State(), ModemState::LineOpen);
    // Drops the init string, so that a test's next TakeCommands shows only what the test itself
    // caused.
    modem.TakeCommands();
  }
  void Connect() {
    OpenLine();
    ASSERT_TRUE(modem.Dial("5551234"));
    Hear("\r\nCONNECT 9600\r\n");
    ASSERT_EQ(modem.State(), ModemState::Connected);
    modem.TakeCommands();
  }

  // 4096 ms before the 32-bit wrap, so a wait of five seconds crosses it.
  uint32_t now = 0xFFFFF000u;  // the clock wraps during the tests
  AtDialogue modem;
};

TEST_F(AtDialogueTest, InitStringOpensTheLineOnItsOk) {
  modem.Open(now);
  EXPECT_EQ(modem.State(), ModemState::Opening);
  EXPECT_EQ(modem.TakeCommands(), "ATZ\r");
  Hear("ATZ\r");  // the echo
  Wait(4000);
  EXPECT_EQ(modem.State(), ModemState::Opening);
  Hear("\r\nOK\r\n");
  EXPECT_EQ(modem.State(), ModemState::LineOpen);
  // Goes past the five-second limit: the OK must have ended the init timeout.
  Wait(5000);
  EXPECT_FALSE(modem.InitFailed());
}

TEST_F(AtDialogueTest, ALineWithoutOkFailsAfterFiveSeconds) {
  AtDialogue custom({"AT&F E0", 5000, 1000});
  custom.Open(now);
  EXPECT_EQ(custom.TakeCommands(), "AT&F E0\r");
  // The sum wraps to 903, so the elapsed time has to come from an unsigned difference, not from
  // comparing clock values.
  custom.Tick(now + 4999);
  EXPECT_FALSE(custom.InitFailed());
  custom.Tick(now + 5000);
  EXPECT_TRUE(custom.InitFailed());
  EXPECT_EQ(custom.State(), ModemState::Idle);
  EXPECT_FALSE(custom.Dial("1")) << "no line, no dialling";
  EXPECT_EQ(custom.TakeCommands(), "");
}

TEST_F(AtDialogueTest, DiallingEndsInAConnectionOrAResultThatEndsIt) {
  struct Case {
    const char* heard;
    ModemState state;
    const char* endedBy;
  };
  // CONNECT counts with or without a speed, and a bare carriage return is enough to end the line.
  const Case cases[] = {
      {"\r\nCONNECT 9600\r\n", ModemState::Connected, ""},
      {"\r\nCONNECT\r", ModemState::Connected, ""},
      {"\r\nNO CARRIER\r\n", ModemState::Disconnected, "NO CARRIER"},
      {"\r\nBUSY\r\n", ModemState::Disconnected, "BUSY"},
      {"\r\nNO DIALTONE\r\n", ModemState::Disconnected, "NO DIALTONE"},
      {"\r\nNO ANSWER\r\n", ModemState::Disconnected, "NO ANSWER"},
      {"\r\nERROR\r\n", ModemState::Disconnected, "ERROR"},
      {"\r\nRING\r\n\r\n", ModemState::Calling, ""},  // not waiting: no answer
      {"\r\nOK\r\n", ModemState::Calling, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.heard);
    // A fresh dialogue for each case, as the state and EndedBy of the last one would carry over.
    modem = AtDialogue();
    OpenLine();
    ASSERT_TRUE(modem.Dial("021234567"));
    EXPECT_EQ(modem.TakeCommands(), "ATD021234567\r");
    EXPECT_EQ(modem.State(), ModemState::Calling);
    // The modem's echo of the command must not be taken for a result.
    Hear("ATD021234567\r");
    Hear(c.heard);
    EXPECT_EQ(modem.State(), c.state);
    EXPECT_EQ(modem.EndedBy(), c.endedBy);
    EXPECT_EQ(modem.TakeCommands(), "");
  }
}

TEST_F(AtDialogueTest, WaitingForACallAnswersRing) {
  OpenLine();
  Hear("\r\nRING\r\n");
  EXPECT_EQ(modem.TakeCommands(), "") << "a ring while not waiting";
  ASSERT_TRUE(modem.WaitForCall());
  EXPECT_TRUE(modem.Waiting());
  EXPECT_EQ(modem.TakeCommands(), "") << "nothing dialled";
  // The word arrives in two reads, so the line has to be put together across Feed calls.
  Hear("\r\nRI");
  Hear("NG\r\n");
  EXPECT_EQ(modem.TakeCommands(), "ATA\r");
  Hear("\r\nCONNECT 2400/ARQ\r\n");
  EXPECT_EQ(modem.State(), ModemState::Connected);
  EXPECT_FALSE(modem.Waiting());
}

TEST_F(AtDialogueTest, DataModePassesEveryByteButNoCarrier) {
  OpenLine();
  ASSERT_TRUE(modem.Dial("1"));
  // Bytes behind CONNECT in the same read are the call's first data.
  Hear(
      "\r\nCONNECT 9600\r\n\x02"
      "0102AB\x03");
  EXPECT_EQ(Data(),
            "\x02"
            "0102AB\x03");
  // Near misses on purpose: NO CARRY shares seven characters with NO CARRIER, and the N after the
  // line end could start it. Bytes held back for the comparison must come out again in order.
  const std::string frame =
      "\x02"
      "01OK RING ERROR\r\nNO CARRY\r\nN\x03";
  Hear(frame);
  EXPECT_EQ(Data(), frame) << "result words inside data are data";
  // The line end is passed on at once, but the possible start of NO CARRIER is held back until the
  // next bytes decide.
  Hear("\r\nNO CARR");
  EXPECT_EQ(Data(), "\r\n");
  EXPECT_EQ(modem.State(), ModemState::Connected);
  Hear("IER\r\n");
  EXPECT_EQ(Data(), "");
  EXPECT_EQ(modem.State(), ModemState::Disconnected);
  EXPECT_EQ(modem.EndedBy(), "NO CARRIER");
}

TEST_F(AtDialogueTest, HangUpKeepsTheGuardTimes) {
  Connect();
  modem.HangUp(now);
  EXPECT_EQ(modem.State(), ModemState::Closing);
  Wait(990);
  EXPECT_EQ(modem.TakeCommands(), "");
  // Comes 990 ms into the silence; without a restart the escape would go out 10 ms later, within
  // the next wait.
  Hear("x");  // the line spoke: the silence starts again
  Wait(990);
  EXPECT_EQ(modem.TakeCommands(), "");
  Wait(20);
  EXPECT_EQ(modem.TakeCommands(), "+++");
  // The escape's OK is followed by a second full silence before ATH may go out.
  Hear("\r\nOK\r\n");
  Wait(990);
  EXPECT_EQ(modem.TakeCommands(), "");
  Wait(20);
  EXPECT_EQ(modem.TakeCommands(), "ATH\r");
  // The line counts as closed once ATH is out; no OK is awaited.
  EXPECT_EQ(modem.State(), ModemState::Closed);

  // Without a call there is nothing to hang up.
  modem = AtDialogue();
  OpenLine();
  modem.HangUp(now);
  EXPECT_EQ(modem.State(), ModemState::Closed);
  EXPECT_EQ(modem.TakeCommands(), "");
}

TEST_F(AtDialogueTest, AnEndedCallCanBeDialledAgain) {
  OpenLine();
  ASSERT_TRUE(modem.Dial("1"));
  Hear("\r\nBUSY\r\n");
  // No second Open is needed: the line stays usable after a call that failed.
  ASSERT_TRUE(modem.Dial("1"));
  Hear("\r\nCONNECT\r\n");
  EXPECT_EQ(modem.State(), ModemState::Connected);
  EXPECT_FALSE(modem.Dial("2")) << "not while connected";
  EXPECT_FALSE(modem.WaitForCall());
}

}  // namespace
