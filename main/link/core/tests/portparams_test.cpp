// The port parameter word and the protocol word, both ways, against the
// words a controller stores.
#include "link/core/PortParams.h"

#include <gtest/gtest.h>

#include <string>

using namespace port_params;

namespace {

int IndexOf(const PortKind& kind, const std::string& text) {
  const auto list = BaudList(kind);
  for (size_t i = 0; i < list.size(); ++i)
    if (text == list[i].text) return int(i);
  return -1;
}

}  // namespace

TEST(PortParams, WordsOfTheChoices) {
  const struct {
    PortKind kind;
    const char* baud;
    int parity, dataBits, stopBits;
    int word;
  } cases[] = {
      {{true, 1}, "57600", 0, 1, 1, 0x565B},
      {{true, 1}, "38400", 1, 0, 0, 0x56A3},
      {{true, 3}, "9600", 2, 0, 0, 0x5621},
      {{true, 0}, "115200", 0, 1, 1, 0x562C},  // port 0 takes the baud only
      {{false, 0}, "38400", 1, 1, 1, 0x5507},
      {{false, 1}, "600", 2, 1, 0, 0x5565},
      {{false, 2, false, 0x370}, "614400", 0, 0, 0, 0x5507},
      {{false, 2, false, 880}, "256000", 0, 0, 0, 0x550F},
      {{true, 2, true}, "User_defined", 2, 1, 1, 0x567F},
      {{true, 1}, nullptr, 0, 0, 0, -1},  // no baud chosen
      {{true, 1}, "9600", -1, 0, 0, -1},  // no parity chosen
  };
  for (const auto& c : cases) {
    const PortChoice choice{c.baud ? IndexOf(c.kind, c.baud) : -1, c.parity, c.dataBits, c.stopBits};
    if (c.baud) {
      ASSERT_GE(choice.baud, 0) << c.baud;
    }
    EXPECT_EQ(EncodeWord(c.kind, choice), c.word) << c.baud << " port " << c.kind.port;
    if (c.word < 0) continue;
    // The word shows the same choices again (port 0: the fixed even 7-1).
    const PortChoice back = DecodeWord(c.kind, uint16_t(c.word));
    EXPECT_EQ(back.baud, choice.baud);
    if (c.kind.port != 0) {
      EXPECT_EQ(back.parity, c.parity);
      EXPECT_EQ(back.dataBits, c.dataBits);
      EXPECT_EQ(back.stopBits, c.stopBits);
    }
  }
}

TEST(PortParams, ChoicesOfTheStoredWords) {
  const struct {
    PortKind kind;
    uint16_t word;
    const char* baud;  // null: no entry
    int parity, dataBits, stopBits;
  } cases[] = {
      {{true, 1}, 0, "9600", 2, 0, 0},           // an unset register is the default word
      {{false, 1}, 0, "9600", 2, 0, 0},          // 0x5521
      {{false, 0}, 0, "9600", 2, 0, 0},          // 0x5501
      {{false, 1}, 0x5506, nullptr, 0, 0, 0},    // code 6 has no entry
      {{true, 1}, 0x5521, nullptr, -1, -1, -1},  // the older family's word on a newer controller
      {{true, 0}, 0x5624, nullptr, 2, 0, 0},    {{true, 4}, 0x56FE, "921600", 1, 1, 1},
  };
  for (const auto& c : cases) {
    const PortChoice got = DecodeWord(c.kind, c.word);
    EXPECT_EQ(got.baud, c.baud ? IndexOf(c.kind, c.baud) : -1) << std::hex << c.word;
    EXPECT_EQ(got.parity, c.parity) << std::hex << c.word;
    EXPECT_EQ(got.dataBits, c.dataBits) << std::hex << c.word;
    EXPECT_EQ(got.stopBits, c.stopBits) << std::hex << c.word;
  }
}

TEST(PortParams, BaudListsOfTheFamiliesAndPorts) {
  EXPECT_EQ(BaudList({true, 1}).size(), 16u);
  EXPECT_STREQ(BaudList({true, 2, true})[0].text, "4800 (No Used)");
  EXPECT_STREQ(BaudList({true, 2, false})[0].text, "4800");
  EXPECT_EQ(BaudList({true, 0}).size(), 5u);
  EXPECT_EQ(BaudList({false, 0}).size(), 3u);
  EXPECT_EQ(BaudList({false, 1}).size(), 7u);
  EXPECT_EQ(BaudList({false, 2, false, 879}).size(), 8u);
  EXPECT_EQ(BaudList({false, 2, false, 880}).size(), 14u);
}

TEST(PortParams, RegistersAndBytesOfEachPort) {
  EXPECT_STREQ(RegistersOf(2, false).param, "R4158");
  EXPECT_STREQ(RegistersOf(2, true).param, "R4161");
  EXPECT_STREQ(RegistersOf(1, true).param, "R4146");
  EXPECT_EQ(RegistersOf(0, false).txDelay.reg, nullptr);
  EXPECT_STREQ(RegistersOf(4, false).stationCheck.reg, "R4156");
  EXPECT_TRUE(RegistersOf(4, false).stationCheck.high);
  EXPECT_EQ(RegistersOf(5, false).param, nullptr);
  // A delay of 300 keeps its low byte, and the other byte stays.
  EXPECT_EQ(WithByte(0x1234, true, 300), 0x2C34);
  EXPECT_EQ(WithByte(0x1234, false, 300), 0x122C);
  EXPECT_EQ(ByteOf(0x2C34, true), 44);
  EXPECT_EQ(ModemUse(0x5501), 1);
  EXPECT_EQ(ModemUse(0xAA00), 2);
  EXPECT_EQ(ModemUse(0x1200), 0);
  EXPECT_EQ(WithModemUse(0x0001, 2), 0xAA01);
  EXPECT_EQ(WithModemUse(0x5501, 0), 0x0001);
}

TEST(PortParams, ProtocolEntriesOfAWord) {
  const struct {
    uint16_t word, cpu;
    int entries[4];
  } cases[] = {
      {0x560E, 1060, {1, 2, 0, 0}},
      {0x5512, 1030, {1, 0, 0, 1}},
      {0x5504, 1060, {0, 1, 0, 0}},  // the single-bit form on any CPU
      {0x560E, 1030, {0, 0, 0, 0}},  // the two-bit form needs 1060
      {0x570E, 1060, {0, 0, 0, 0}},
      {0x56C1, 1060, {0, 0, 0, 2}},  // a pair with its high bit clear is the own protocol
  };
  for (const auto& c : cases)
    for (int p = 1; p <= 4; ++p)
      EXPECT_EQ(ProtocolEntry(c.word, p, c.cpu), c.entries[p - 1]) << std::hex << c.word << " port " << p;
}

TEST(PortParams, ProtocolWordOfOnePortsChange) {
  const struct {
    uint16_t word;
    int port, entry;
    uint16_t cpu, expect;
  } cases[] = {
      {0x5504, 3, 2, 1060, 0x5638},  // converted to pairs, then port 3 ASCII
      {0x5604, 2, 0, 1060, 0},       // nothing left: the whole word is 0
      {0x5504, 2, 0, 1030, 0},      {0x5504, 1, 1, 1030, 0x5506},
      {0x5602, 0, 0, 1060, 0x5602},                                // port 0 leaves the bits alone
      {0x0000, 4, 1, 1060, 0x5680}, {0x1234, 1, 1, 1030, 0x5502},  // an unknown word starts from nothing
  };
  for (const auto& c : cases)
    EXPECT_EQ(ChangeProtocol(c.word, c.port, c.entry, c.cpu), c.expect)
        << std::hex << c.word << " port " << c.port;
}

TEST(PortParams, ProtocolWordOfFourPorts) {
  const int rtuAscii[4] = {1, 0, 0, 2}, own[4] = {0, 0, 0, 0}, rtu14[4] = {1, 0, 0, 1};
  EXPECT_EQ(BuildProtocolWord(rtuAscii, 1060), 0x56C2);
  EXPECT_EQ(BuildProtocolWord(own, 1060), 0x5600);  // written as built
  EXPECT_EQ(BuildProtocolWord(own, 1030), 0x5500);
  EXPECT_EQ(BuildProtocolWord(rtu14, 1030), 0x5512);
}
