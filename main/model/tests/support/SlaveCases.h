#pragma once
// Requests of the public command set and what the simulated controller does
// with them: one table for every transport that carries them (the link
// side's own tests and the served TCP and serial links of the main form).
// The answer's station is the open link's: 1.
#include <cstdint>
#include <string>
#include <vector>

#include "model/SlaveAnswer.h"

namespace slave_cases {

// Bytes of the register image at an offset.
struct Poke {
  uint32_t offset;
  std::vector<uint8_t> bytes;
};

struct SlaveCase {
  const char* name;
  uint8_t station;           // the request's
  std::string request;       // the request body: command and data
  std::vector<Poke> before;  // set in the image first
  TSlaveResult result;
  std::string reply;        // the answer's body, when answered
  std::vector<Poke> after;  // expected in the image afterwards
  bool corrupt = false;     // the request's checksum is spoilt
};

inline constexpr uint8_t kReplyStation = 1;

// clang-format off
inline const std::vector<SlaveCase> kCases = {
  {"AnyStationCountZero", 0x1F, "4400X0000", {}, srAnswered, "440", {}},
  {"BitsRunFromXIntoY", 1, "440AX0250", {{31, {0x24}}, {32, {0x0A}}}, srAnswered, "4401001000101", {}},
  {"TimerContact", 1, "4401T0005", {{64, {0x20}}}, srAnswered, "4401", {}},
  {"TimerValue", 1, "4601RT0005", {{23194, {0x34, 0x12}}}, srAnswered, "4601234", {}},
  {"ReadOnlyRegister", 1, "4601R05000", {{8848, {0x88, 0x13}}, {14992, {0x11, 0x11}}}, srAnswered, "4601388", {}},
  {"Counter32FollowsC200", 1, "4601DRC0201", {{24100, {0x78, 0x56, 0x34, 0x12}}}, srAnswered, "46012345678", {}},
  {"Counter32LowWord", 1, "4601RC0200", {{24096, {0x34, 0x12, 0x78, 0x56}}}, srAnswered, "4601234", {}},
  {"WordGroupY16", 1, "4601WY0016", {{34, {0x01, 0x80}}}, srAnswered, "4608001", {}},
  {"PairOfReadOnlyRegisters", 1, "4601DR05000", {{8848, {0x11, 0x22, 0x33, 0x44}}}, srAnswered, "46044332211", {}},
  {"WritePairHighWordFirst", 1, "4701DD0001000021234", {}, srAnswered, "470", {{15012, {0x34, 0x12, 0x02, 0x00}}}},
  {"MixedWidths", 1, "4803X0001D00010DD00020", {{0, {0x02}}, {15012, {0xAB, 0x00}}, {15032, {0x78, 0x56, 0x34, 0x12}}},
   srAnswered, "480100AB12345678", {}},
  {"WriteBitsOnlyThoseNamed", 1, "4503Y0000101", {{32, {0xF2}}}, srAnswered, "450", {{32, {0xF5}}}},
  {"RegisterAsBits", 1, "4404R0000", {{512, {0x05, 0x00}}}, srAnswered, "4401010", {}},
  {"DisableFlag", 1, "421X0001", {{40704, {0x00}}}, srAnswered, "420", {{40704, {0x02}}}},
  {"Values254", 1, "46FEDD00000", {{14992, std::vector<uint8_t>(254 * 4, 0)}}, srAnswered, "460" + std::string(254 * 8, '0'), {}},
  {"Values255TooLong", 1, "46FFDD00000", {}, srFormatError, "", {}},
  {"BadAction", 1, "425X0001", {}, srFormatError, "", {}},
  {"UnknownReference", 1, "4301Q0001", {}, srAddressError, "", {}},
  {"Command40", 1, "40", {}, srUnsupported, "", {}},
  {"Command4A", 1, "4A01X0000", {}, srUnsupported, "", {}},
  {"InternalCommand", 1, "02", {}, srUnsupported, "", {}},
  {"BadChecksum", 1, "4401X0000", {}, srChecksumError, "", {}, true},
  {"RunLeavesItsArea", 1, "4602D04095", {}, srAddressError, "", {}},
  {"Counter32BelowC200", 1, "4601DRC0199", {}, srAddressError, "", {}},
  {"ContactOfFourDigits", 1, "4801T1000", {}, srAddressError, "", {}},
  {"RegisterDisableFlag", 1, "421R0000", {}, srFormatError, "", {}},
  {"CountNotHex", 1, "44ZZX0000", {}, srFormatError, "", {}},
  {"ValuesCutShort", 1, "4504X000011", {{0, {0x00}}}, srFormatError, "", {{0, {0x00}}}},
  {"RegisterValuesCutShort", 1, "4702D000101", {{15012, {0, 0, 0, 0}}}, srFormatError, "", {{15012, {0, 0, 0, 0}}}},
  {"MixedWriteKeepsEarlierItems", 1, "4902X00011D9999912", {{0, {0x00}}}, srAddressError, "", {{0, {0x02}}}},
};
// clang-format on

}  // namespace slave_cases
