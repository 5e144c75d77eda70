/*
 * Fixes where each simulator setting lies in the block and how odd contents are read. Filled
 * supplies settings with telling values, PackSimSettings writes them into Block, and At32 and
 * TextAt read the bytes without the unpacking code, so a matching mistake in both directions
 * cannot hide. The round trip then goes through UnpackSimSettings, first with good bytes and then
 * with junk.
 */
#include "link/core/SimSettingsLayout.h"

#include <gtest/gtest.h>

#include <cstring>

#include "model/tests/support/TempDir.h"

namespace {

// Builds the value from single bytes, low byte first, so neither the host's byte order nor an
// unaligned offset such as 2 or 6 matters.
uint32_t At32(const TSimSettings& s, size_t offset) {
  uint32_t v = 0;
  for (int i = 0; i < 4; ++i) v |= uint32_t(s.Block[offset + size_t(i)]) << (8 * i);
  return v;
}

// Reads up to the first zero byte, so the field must be terminated or the text runs on into the
// next one.
std::string TextAt(const TSimSettings& s, size_t offset) {
  return std::string(reinterpret_cast<const char*>(s.Block.data() + offset));
}

TSimSettings Filled() {
  TSimSettings s;
  s.ColdStart = true;
  s.ScanType = 2;
  // 70000 does not fit 16 bits, so a field written too narrow would show.
  s.ScanCount = 70000;
  s.ServerOn = true;
  s.UseSerial = false;
  s.UseTcp = true;
  s.Serial.Name = "SerialName";
  s.Serial.Address = "COM7";
  s.Serial.ValueA = 19200;
  s.Serial.Station = 9;
  s.TcpServer.ValueA = 514;
  s.TcpServer.Station = 33;
  return s;
}

TEST(SimSettingsLayout, EachValueAtItsOffset) {
  TSimSettings s = Filled();
  // Any byte that packing leaves untouched stays 0xEE and fails the zero checks below.
  s.Block.fill(0xEE);
  PackSimSettings(s);
  EXPECT_EQ(s.Block[0], 1);
  EXPECT_EQ(At32(s, 2), 2u);
  EXPECT_EQ(At32(s, 6), 70000u);
  EXPECT_EQ(s.Block[10], 1);
  EXPECT_EQ(s.Block[11], 0);
  EXPECT_EQ(s.Block[12], 1);
  EXPECT_EQ(TextAt(s, 14), "SerialName");
  EXPECT_EQ(TextAt(s, 30), "RS232");
  EXPECT_EQ(TextAt(s, 46), "COM7");
  EXPECT_EQ(At32(s, 254), 19200u) << "BAUD";
  EXPECT_EQ(At32(s, 258), 2u);
  EXPECT_EQ(At32(s, 262), 2u);
  EXPECT_EQ(At32(s, 270), 9u) << "station";
  EXPECT_EQ(TextAt(s, 290), "TCPS");
  // The TCP profile repeats the serial layout 260 bytes further on: 254 becomes 514 and 270
  // becomes 530.
  EXPECT_EQ(At32(s, 514), 514u) << "the TCP port";
  EXPECT_EQ(At32(s, 530), 33u) << "station";
  for (size_t i = 534; i < kSimSettingsSize; ++i) EXPECT_EQ(s.Block[i], 0) << i;
  EXPECT_EQ(s.Block[1], 0) << "the gaps are zero";
}

TEST(SimSettingsLayout, RoundTripAndJunkGivesDefaults) {
  TSimSettings s = Filled();
  PackSimSettings(s);
  TSimSettings back;
  back.Block = s.Block;
  UnpackSimSettings(back);
  EXPECT_EQ(back.ColdStart, s.ColdStart);
  EXPECT_EQ(back.ScanType, 2);
  EXPECT_EQ(back.ScanCount, 70000);
  EXPECT_EQ(back.UseTcp, true);
  EXPECT_EQ(back.Serial, s.Serial);
  EXPECT_EQ(back.TcpServer, s.TcpServer);

  // Junk: indexes out of range give their defaults, an unterminated text
  // stops at its field's end.
  back.Block.fill(0xFF);
  UnpackSimSettings(back);
  EXPECT_EQ(back.ScanType, 0);
  EXPECT_EQ(back.ScanCount, -1) << "any number";
  // A bad index falls back to 0, which is not the starting value of a fresh profile: there ValueB
  // is 2 and the station is 1.
  EXPECT_EQ(back.Serial.ValueB, 0);
  EXPECT_EQ(back.Serial.DataBits, 0);
  EXPECT_EQ(back.Serial.StopBits, 0);
  EXPECT_EQ(back.Serial.Station, 0);
  // The field spans offsets 14 to 29, so without a zero byte all 16 are taken.
  EXPECT_EQ(back.Serial.Name.size(), 16u);
  EXPECT_EQ(back.Serial.Reserved.size(), 128u);
}

TEST(SimSettingsLayout, TextsAreCutToTheFieldWithoutSplittingACharacter) {
  // One of the 16 bytes is kept for the zero, leaving 15. With 14 digits and a two-byte character,
  // the 15th byte would be half a character, so the pair is dropped whole.
  const struct {
    const char* name;
    std::string text;
    std::string stored;
  } rows[] = {
      {"Fits", "123456789012345", "123456789012345"},
      {"CutToFifteen", "1234567890123456789", "123456789012345"},
      {"GbkPairAtTheEdge", "12345678901234\xB2\xE2", "12345678901234"},
      {"GbkPairsOnly", "\xB2\xE2\xB2\xE2\xB2\xE2\xB2\xE2\xB2\xE2\xB2\xE2\xB2\xE2\xB2\xE2",
       "\xB2\xE2\xB2\xE2\xB2\xE2\xB2\xE2\xB2\xE2\xB2\xE2\xB2\xE2"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    TSimSettings s;
    s.Serial.Name = r.text;
    PackSimSettings(s);
    EXPECT_EQ(TextAt(s, 14), r.stored);
    EXPECT_EQ(s.Block[14 + 15], 0) << "zero-terminated";
  }
}

TEST(SimSettingsLayout, FreshProfiles) {
  const TSimSettings s;
  EXPECT_EQ(s.Serial.Type, "RS232");
  EXPECT_EQ(s.Serial.Address, "COM1");
  EXPECT_EQ(s.Serial.ValueA, 9600);
  EXPECT_EQ(s.Serial.ValueB, 2);
  EXPECT_EQ(s.Serial.DataBits, 2);
  EXPECT_EQ(s.Serial.StopBits, 0);
  EXPECT_EQ(s.Serial.Station, 1);
  EXPECT_EQ(s.TcpServer.Type, "TCPS");
  EXPECT_EQ(s.TcpServer.ValueA, 500);
  EXPECT_EQ(s.TcpServer.Station, 1);
}

}  // namespace
