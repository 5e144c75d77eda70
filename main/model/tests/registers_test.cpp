// Runs of registers read on demand, the register file moved in blocks and
// the dial-back number, against a controller on 127.0.0.1 that keeps them.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "model/TTvPLC.h"
#include "model/TextFormat.h"
#include "support/RegisterFixture.h"
#include "tvutil/HexText.h"

namespace {

using model_test::RegisterTest;
using List = std::vector<std::string>;

// Index in SysBackupTable of the register file's first word; the block read fills the table from
// here and the block write takes its words from here.
constexpr size_t kRegFileCell = TTvPLC::kRegFileFirstCell;

class RegistersTest : public RegisterTest {
 protected:
  // R0-R199 hold 0x100 + their number, under both forms of link text.
  void FillRegisters() {
    for (unsigned i = 0; i < 200; ++i) {
      // The offset keeps every value nonzero, so a register that was read can be told from a word
      // the reader merely cleared.
      registers->SetWord('>', i, uint16_t(0x100 + i));
      registers->SetWord('R', i, uint16_t(0x100 + i));
    }
  }
};

// A request names its word count in hex, then the first register: 65 words go out as 0x40 = 64
// from 0, then 1 from 64. That start is hex behind '>' (0040) and decimal behind 'R' (0064).
TEST_F(RegistersTest, RunsAreReadInPiecesOfSixtyFourWords) {
  FillRegisters();
  struct Case {
    uint16_t cpu;
    uint8_t statusByte1;
    const char* ref;
    int count;
    List bodies;
    bool result;
    bool valuesRead;
  };
  const Case cases[] = {
      {1100, 0, "R0", 65, {"150140>0000", "150101>0040"}, true, true},
      {1100, 0, "R0", 64, {"150140>0000"}, true, true},
      {1100, 0, "R0", 0, {}, true, true},
      {1100, 0, "R7", 3, {"150103>0007"}, true, true},
      {0x300, 1, "R0", 65, {"3040R0000", "3001R0064"}, true, true},
      // An older controller that does not take the request: nothing is sent.
      {0x300, 0, "R0", 65, {}, false, false},
      {1100, 0, "Q5", 4, {}, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Format("cpu %d %s x%d", c.cpu, c.ref, c.count));
    Online(c.cpu);
    plc.StatusBytes[1] = c.statusByte1;
    // What an earlier reply left must not come back as this run's words.
    plc.ReplyWordBuffer.fill(0xBEEF);
    // One word more than asked for: the last keeps 0x5555 unless the read runs over its count, and
    // the buffer is not empty when the count is 0.
    std::vector<uint16_t> words(size_t(c.count) + 1, 0x5555);
    EXPECT_EQ(plc.ReadRegisters(c.ref, words.data(), false, false, c.count), c.result);
    EXPECT_EQ(Bodies(), c.bodies);
    // R7 is the one case that does not start at register 0. Where the read fails, the loop below
    // wants zeros, not 0x5555: the caller's words are cleared even if nothing is sent.
    const unsigned first = c.ref[1] == '7' ? 7 : 0;
    for (int i = 0; i < c.count; ++i)
      ASSERT_EQ(words[size_t(i)], c.valuesRead ? 0x100 + first + unsigned(i) : 0u) << "word " << i;
    EXPECT_EQ(words[size_t(c.count)], 0x5555) << "nothing past the count";
  }
}

TEST_F(RegistersTest, AnUnansweredPieceLeavesZerosAndFails) {
  FillRegisters();
  Online(1100);
  // Matches the second piece alone, the single word at 64, so the 64 words of the first piece
  // arrive and must survive the failure.
  registers->faultPrefix = "150101";
  registers->faultDigit = 1;  // refused: no data
  std::vector<uint16_t> words(65, 0x5555);
  EXPECT_FALSE(plc.ReadRegisters("R0", words.data(), false, false, 65));
  EXPECT_EQ(words[0], 0x100);
  EXPECT_EQ(words[63], 0x100 + 63);
  EXPECT_EQ(words[64], 0) << "the refused piece keeps no stale word";
}

TEST_F(RegistersTest, TheGaugeFollowsThePieces) {
  FillRegisters();
  Online(1100);
  std::vector<uint16_t> words(130);
  EXPECT_TRUE(plc.ReadRegisters("R0", words.data(), true, true, 130));
  // Progress counts pieces, not words: 130 words make pieces of 64, 64 and 2, shown as 1/3, 2/3
  // and 3/3.
  EXPECT_EQ(link.gauge, (List{"0", "33", "66", "100", "hidden"}));
  EXPECT_EQ(words[129], 0x100 + 129);
  // The replies are monitoring data too: the registers' cells hold them.
  EXPECT_EQ(plc.ElementStatusTable[4096 + 129], 0x100 + 129);
}

// Writes of registers and of read-only registers: the main form's gauge
// follows the pieces sent; a piece the controller refuses ends the write,
// which is then false.
TEST_F(RegistersTest, WritesShowTheGaugeAndEndAtARefusedPiece) {
  struct Case {
    const char* name;
    uint16_t cpu;
    std::function<bool(TTvPLC&, const uint16_t*)> write;
    const char* refused;  // the body that gets error digit 1; null: none
    size_t bodies;
    List gauge;
    bool result;
  };
  const auto registers130 = [](TTvPLC& p, const uint16_t* v) {
    return p.WriteRegisters("R0", v, false, 130);
  };
  const auto ror40 = [](TTvPLC& p, const uint16_t* v) { return p.WriteRORValues("R5000", v, 40); };
  // Takes no values from the caller, so the pointer goes unused; the words come from the project's
  // own image.
  const auto image40 = [](TTvPLC& p, const uint16_t*) { return p.WriteRORFromValues(5000, 40); };
  // Writes count words, unlike the reads: 64 of 130 gives 49, 128 gives 98. Read-only registers go
  // 32 at a time on the newer controller (32 of 40 is 80) and all 40 at once on the older. A
  // refusal leaves the gauge where it was, but it is still hidden.
  const Case cases[] = {
      {"registers", 1100, registers130, nullptr, 3, {"0", "49", "98", "100", "hidden"}, true},
      {"registers, older", 800, registers130, nullptr, 3, {"0", "49", "98", "100", "hidden"}, true},
      {"registers, second refused", 1100, registers130, "170140>0040", 2, {"0", "49", "hidden"}, false},
      {"registers, older, first refused", 800, registers130, "0C40R0000", 1, {"0", "hidden"}, false},
      {"read-only registers", 1100, ror40, nullptr, 2, {"0", "80", "100", "hidden"}, true},
      {"read-only registers, older", 800, ror40, nullptr, 1, {"0", "100", "hidden"}, true},
      {"read-only registers, refused", 1100, ror40, "0F5A3C2", 1, {"0", "hidden"}, false},
      {"from the image", 1100, image40, nullptr, 2, {"0", "80", "100", "hidden"}, true},
      {"from the image, refused", 1100, image40, "0F5A3C2", 1, {"0", "hidden"}, false},
  };
  std::vector<uint16_t> values(130);
  for (size_t i = 0; i < values.size(); ++i) values[i] = uint16_t(i);
  plc.ProjectMem->SetRORSize(100);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Online(c.cpu);
    registers->faultPrefix = c.refused ? c.refused : "";
    registers->faultDigit = 1;
    // The gauge's entries pile up across cases unless cleared here.
    link.gauge.clear();
    EXPECT_EQ(c.write(plc, values.data()), c.result);
    EXPECT_EQ(Bodies().size(), c.bodies);
    EXPECT_EQ(link.gauge, c.gauge);
    EXPECT_TRUE(registers->faultPrefix.empty()) << "the refusal was asked for";
  }
}

// 156 blocks of 64 words: R0-R3839 fills 60 and R5000-R8071 48, requested as 2000 to 206B;
// D0-D3071 fills another 48, requested as 2100 to 212F.
TEST_F(RegistersTest, TheRegisterFileIsReadBlockByBlock) {
  Online(1100);
  // The products wrap at sixteen bits, but with an odd factor no two cells get the same value, so
  // a block stored in the wrong place shows up.
  for (size_t i = 0; i < registers->regFile.size(); ++i) registers->regFile[i] = uint16_t(i * 7 + 3);
  ASSERT_TRUE(plc.StartReadRegFile());
  RunJob(400);
  const List bodies = Bodies();
  ASSERT_EQ(bodies.size(), 156u);
  EXPECT_EQ(bodies[0], "2000");
  // The whole frame of the job's first request: 0x02, station 01, the body, a checksum and 0x03.
  // The bytes from 0x02 through the body add up to 0x125, of which the low byte is sent as 25.
  EXPECT_EQ(peer->Requests()[peer->Requests().size() - 156],
            "\x02"
            "01200025\x03");
  EXPECT_EQ(bodies[107], "206B");
  EXPECT_EQ(bodies[108], "2100");
  EXPECT_EQ(bodies[155], "212F");
  for (size_t i = 0; i < registers->regFile.size(); ++i)
    ASSERT_EQ(plc.SysBackupTable[kRegFileCell + i], uint16_t(i * 7 + 3)) << "cell " << kRegFileCell + i;
  EXPECT_EQ(plc.Job, pjMonitor);
  EXPECT_EQ(plc.StepCount, 100);
  EXPECT_FALSE(plc.AwaitingReply) << "nothing is sent after the last block";
  EXPECT_EQ(link.progressLabels, (std::vector<AnsiString>{"R0~R3839", "R5000~R8071", "D0~D3071"}));
}

TEST_F(RegistersTest, ABadBlockReplyAsksForTheSameBlockAgain) {
  Online(1100);
  for (size_t i = 0; i < registers->regFile.size(); ++i) registers->regFile[i] = uint16_t(i + 1);
  // Block 1's first two requests get no answer of the controller's own.
  registers->silentPrefix = "2001";
  // Both unanswered requests are used up before RunJob: the first is sent during Exchange, the
  // second after the foreign echo. The short reply brings the third, which is answered, hence 156
  // + 2 requests.
  registers->silentLeft = 2;
  ASSERT_TRUE(plc.StartReadRegFile());
  Exchange();  // block 0; block 1 is asked for
  const auto feed = [&](const std::string& frame) {
    plc.RecvData(reinterpret_cast<const uint8_t*>(frame.data()), int(frame.size()));
  };
  // Another command's echo, then a reply one word short of its block.
  feed(peer::ReplyTo(peer::Frame(1, "3000"), 0, ""));
  feed(peer::ReplyTo(peer::Frame(1, "2001"), 0, std::string(63 * 4, '0')));
  RunJob(400);
  const List bodies = Bodies();
  ASSERT_EQ(bodies.size(), 158u);
  EXPECT_EQ(List(bodies.begin(), bodies.begin() + 5), (List{"2000", "2001", "2001", "2001", "2002"}));
  for (size_t i = 0; i < registers->regFile.size(); ++i)
    ASSERT_EQ(plc.SysBackupTable[kRegFileCell + i], uint16_t(i + 1)) << "cell " << kRegFileCell + i;
}

TEST_F(RegistersTest, TheRegisterFileWriteStopsWhereTheControllerEndsIt) {
  struct Case {
    uint16_t cpu;
    size_t blocks;
    const char* last;
  };
  // Below 0x300 the write ends after the 108 blocks of the R areas; from 0x300 on the 48 blocks of
  // D follow.
  for (const Case& c : {Case{0x2FF, 108, "226B"}, Case{0x300, 156, "232F"}}) {
    SCOPED_TRACE(c.cpu);
    Online(c.cpu);
    for (size_t i = 0; i < 156 * 64; ++i) plc.SysBackupTable[kRegFileCell + i] = uint16_t(0xA000 + i);
    ASSERT_TRUE(plc.StartWriteRegFile());
    RunJob(400);
    const List bodies = Bodies();
    ASSERT_EQ(bodies.size(), c.blocks);
    // Four characters of command and block, then 64 words of four hex digits: 4 + 256.
    for (const std::string& b : bodies) ASSERT_EQ(b.size(), 260u);
    EXPECT_EQ(bodies[0].substr(0, 12), "2200A000A001");
    EXPECT_EQ(bodies.back().substr(0, 4), c.last);
    for (size_t i = 0; i < c.blocks * 64; ++i) ASSERT_EQ(registers->regFile[i], uint16_t(0xA000 + i));
    EXPECT_EQ(plc.Job, pjMonitor);
    EXPECT_FALSE(plc.AwaitingReply);
  }
}

TEST_F(RegistersTest, TheDialBackNumberIsReadPackedAndWritten) {
  struct Case {
    uint16_t cpu;  // its "2A" reply gives cpu / 16 x 16
    List heads;    // the bodies, the write's words left out
    size_t writeLength;
  };
  const Case cases[] = {
      {0x300, {"2A", "0606R4140R4141R4142R4143R4144R4145", "0C06R4140", "34"}, 33},
      {1100, {"2A", "150106>102C", "170106>102C", "34"}, 35},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cpu);
    Online(c.cpu);
    // Cleared under both link texts, so the number can only come from this case's own write.
    for (unsigned i = 0; i < 6; ++i) {
      registers->SetWord('R', 4140 + i, 0);
      registers->SetWord('>', 4140 + i, 0);
    }
    ASSERT_TRUE(plc.ReadDialBackNumber(1, "5551234"));
    EXPECT_EQ(plc.XferMode, xmDialBack);
    RunJob(8);
    List bodies = Bodies();
    ASSERT_EQ(bodies.size(), 4u);
    EXPECT_EQ(bodies[2].size(), c.writeLength);
    // Cuts off the six written words, 6 x 4 hex digits, leaving the head to compare.
    bodies[2] = bodies[2].substr(0, c.writeLength - 24);
    EXPECT_EQ(bodies, c.heads);
    EXPECT_EQ(plc.Job, 17);
    unsigned short written[6];
    const char area = c.cpu < 1024 ? 'R' : '>';
    // 4140 and 0x102C are the same register; only the area letter differs between the two forms.
    for (unsigned i = 0; i < 6; ++i) written[i] = registers->Word(area, (area == 'R' ? 4140 : 0x102C) + i);
    char number[32] = {};
    ASSERT_TRUE(RegToTelphone(written, number));
    EXPECT_STREQ(number, "5551234");
  }
}

TEST_F(RegistersTest, ADialBackStepStopsAtAnUnexpectedReply) {
  Online(1100);
  registers->faultPrefix = "1701";
  registers->faultDigit = 8;  // taken, but no success
  ASSERT_TRUE(plc.ReadDialBackNumber(1, "12"));
  RunJob(8);
  const List bodies = Bodies();
  ASSERT_EQ(bodies.size(), 3u) << "nothing after the refused write";
  EXPECT_EQ(bodies[2].substr(0, 11), "170106>102C");
  // The job stays at the step of the write instead of reaching 17, as it does when all four
  // requests succeed.
  EXPECT_EQ(plc.Job, 15);
  EXPECT_FALSE(plc.AwaitingReply);
}

TEST_F(RegistersTest, TheDialBackNumberIsWrittenAgainOrCleared) {
  Online(1100);
  ASSERT_TRUE(plc.ReadDialBackNumber(1, "5551234"));
  RunJob(8);
  ASSERT_EQ(plc.Job, 17);
  auto stored = [&] {
    unsigned short words[6];
    for (unsigned i = 0; i < 6; ++i) words[i] = registers->Word('>', 0x102C + i);
    return std::vector<unsigned short>(words, words + 6);
  };
  // Overwrites what the first exchange stored, so the number found below must come from the
  // repeated write.
  for (unsigned i = 0; i < 6; ++i) registers->SetWord('>', 0x102C + i, 0x5555);
  // The number is the one kept from ReadDialBackNumber. The registers are looked at right after
  // the call with no RunJob between, so the write has to be complete on return; false writes six
  // zero words instead.
  ASSERT_TRUE(plc.WriteDialBackNumber(true));
  std::vector<unsigned short> words = stored();
  char number[32] = {};
  ASSERT_TRUE(RegToTelphone(words.data(), number));
  EXPECT_STREQ(number, "5551234");
  ASSERT_TRUE(plc.WriteDialBackNumber(false));
  EXPECT_EQ(stored(), std::vector<unsigned short>(6, 0));
}

}  // namespace
