// The controller services and request builders of the central PLC object, as
// the bodies reach a scripted controller over TCP on 127.0.0.1.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "model/TTvPLC.h"
#include "model/TextFormat.h"
#include "platform/Gbk.h"
#include "platform/StringTable.h"
#include "support/ControllerFixture.h"

namespace {

using model_test::ControllerTest;
using List = std::vector<std::string>;

// Writes bytes in memory order, two digits each, the way segment data stands in a body, so a part
// of the image can be compared with what was sent.
std::string Hex(const uint8_t* bytes, int count) {
  std::string s;
  for (int i = 0; i < count; ++i) s += peer::FakeController::Hex2(bytes[i]);
  return s;
}

class LinkServicesTest : public ControllerTest {};

// The controller's fields are set before Online, because the status exchange made there is what
// fills the decoded values.
TEST_F(LinkServicesTest, StatusReplyIsDecoded) {
  controller->editPortNo = 3;
  controller->sequence = 0x2E;
  controller->statusByte2 = 0x04;
  Online(1100);
  EXPECT_EQ(plc.CPUType(), 1100);
  EXPECT_EQ(plc.AccessWord(), 0xA5C3);
  EXPECT_EQ(plc.PortNo, 1);
  EXPECT_EQ(plc.EditPortNo, 3);
  EXPECT_EQ(plc.StatusBytes[2], 0x04);
  EXPECT_EQ(plc.StatusIOSizeCode(), '2');
  EXPECT_EQ(plc.StatusSequence(), 0x2E);
  EXPECT_EQ(plc.StatusInf.StatusVersion, 0x43);
  EXPECT_EQ(plc.StatusInf.SyntaxOK, 1);
  EXPECT_EQ(plc.StatusInf.MinOSVersion, 0x40);
  EXPECT_EQ(plc.StatusInf.ProgCapacity, 0x1F00);
  EXPECT_EQ(plc.StatusInf.ProgUsed, 0x1E00);
  EXPECT_EQ(plc.StatusInf.ProgFree, 0x01FF);
  AnsiString text;
  int outputs = 0, inputs = 0;
  // The out parameters come as outputs, then inputs. For code '2' the text "20" is the sum of 12
  // inputs and 8 outputs; an unknown code gives "xx".
  plc.MainUnitIOByCode(plc.StatusIOSizeCode(), text, outputs, inputs);
  EXPECT_EQ(text, "20");
  EXPECT_EQ(inputs, 12);
  EXPECT_EQ(outputs, 8);
  plc.MainUnitIOByCode('9', text, outputs, inputs);
  EXPECT_EQ(text, "xx");

  // A reply cut before its access word decodes nothing.
  plc.StatusValid = false;
  // The reply buffer still holds the full earlier reply, so the shortened length alone must stop
  // the decoding. StatusValid stays false and the access word keeps its earlier value.
  plc.LastReplyLen = 60;
  plc.ParseStatusReply();
  EXPECT_FALSE(plc.StatusValid);
  EXPECT_EQ(plc.AccessWord(), 0xA5C3);
}

// A word is written high byte first: the image holds 44 at 0x80 and 69 at 0x81, which gives the
// digits 6944. For CPU 700 the address 0080 becomes 8080, while CPU 1100 gets it unchanged.
TEST_F(LinkServicesTest, ProgramWordTakesTheFormOfTheCPU) {
  ASSERT_EQ(Image()[0x80], 0x44);
  ASSERT_EQ(Image()[0x81], 0x69);
  Online(700);
  plc.WriteProgramWord(0x80);
  EXPECT_EQ(Bodies(), List{"0380806944"}) << "CPUs 656-1023 set bit 15 of the address";
  Online(1100);
  plc.WriteProgramWord(0x80);
  EXPECT_EQ(Bodies(), List{"0300806944"});
  Online(500);
  plc.WriteProgramWord(0x80);
  const TPLCMem& m = *plc.ProjectMem;
  // The oldest form carries more than the word: vector head, program sum and document head follow
  // in fixed columns. The literal is split where fields meet, and the parts add up to 10 + 8 + 8 +
  // 11 + 2 + 1 + 13 + 4 = 57 characters.
  const std::string old =
      "1C00806944"
      "00000000" +
      Format("%04X", m.GetVectorHead()) + "FFFF" + "00000000000" + Format("%02X", m.GetProgramSumByte()) +
      "F" + "0000000000000" + Format("%04X", m.GetDocHead());
  ASSERT_EQ(old.size(), 57u);
  EXPECT_EQ(Bodies(), List{old});
}

// A write taken whose read-back the controller refuses: told once, as a read
// not given, not as values refused; a write refused beside it still is.
TEST_F(LinkServicesTest, AReadRefusedInsideAWatchedWriteIsToldAsNotGiven) {
  const std::string notGiven = "4302:" + Utf8ToGbk("联机发生错误或取消联机动作!");
  const std::string notTaken = "5000:" + Utf8ToGbk("PLC未接受写入的数值!");
  const struct {
    const char* name;
    const char* refused;
    std::string told;
  } rows[] = {{"the read-back refused", "15", notGiven}, {"the write refused", "17", notTaken}};
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    Online(1100);
    controller->refuseCommand = r.refused;
    controller->refuseDigit = 1;
    // One refusal is enough: the first request with the chosen command is refused and later ones
    // are answered normally.
    controller->refusalsLeft = 1;
    link.boxes.clear();
    uint16_t back = 0;
    // The nesting decides who reports. A refused write makes the lambda return before the read,
    // and the box speaks of values not taken. A refused read-back is reported by
    // TellUnansweredRead, and the outer call must then stay quiet, or a second box would appear in
    // the exact list below.
    const bool done = plc.TellRefusedWrite([&] {
      if (!plc.TellNotTaken(plc.WriteRegister("R100", 7, false))) return false;
      return plc.TellUnansweredRead([&] { return plc.ReadRegisters("R100", &back, false, false, 1); });
    });
    EXPECT_FALSE(done);
    EXPECT_EQ(link.boxes, std::vector<std::string>{r.told});
    EXPECT_FALSE(plc.Busy || plc.AwaitingReply);
  }
}

// Error digit 5 brings a repair write besides the message: program word 0x80 goes out from the
// project as 6944. The register write still counts as failed, and the link must be free again
// afterwards.
TEST_F(LinkServicesTest, ChecksumErrorReplyWritesTheHeaderSumBack) {
  Online(1100);
  controller->refuseCommand = "17";
  controller->refuseDigit = 5;
  controller->refusalsLeft = 1;
  EXPECT_FALSE(plc.WriteRegister("R100", 1, false));
  EXPECT_EQ(Bodies(), (List{"170101>00640001", "0300806944"}));
  ASSERT_EQ(link.boxes.size(), 1u);
  EXPECT_EQ(link.boxes[0], "5000:" + Utf8ToGbk("Ladder Checksum 错误"));
  EXPECT_FALSE(plc.Busy || plc.AwaitingReply);
}

// 1029 and 1030 are the two sides of the limit. Below it the clears are the bare commands 16 and
// 12; from 1030 they are 1F and 1E followed by the access word, A5C3 sent as 5A3C with the digits
// of each byte swapped.
TEST_F(LinkServicesTest, ClearsCarryTheAccessWordFrom1030) {
  Online(1029);
  EXPECT_TRUE(plc.ClearPLCAll());
  EXPECT_TRUE(plc.ClearPLCLadder());
  EXPECT_EQ(Bodies(), (List{"16", "12"}));
  Online(1030);
  EXPECT_TRUE(plc.ClearPLCAll());
  EXPECT_TRUE(plc.ClearPLCLadder());
  EXPECT_EQ(Bodies(), (List{"1F5A3C", "1E5A3C"}));
}

TEST_F(LinkServicesTest, PendingFlashPartsAreSavedInOrder) {
  Online(1100);
  // Part 2 stays unmarked to show that the saves follow the marks: the last digit of each body is
  // the index of the flag.
  plc.FlashPending[1] = plc.FlashPending[3] = plc.FlashPending[4] = true;
  EXPECT_TRUE(plc.SavePendingToFlash());
  EXPECT_EQ(Bodies(), (List{"335A3C1", "335A3C3", "335A3C4"}));
  for (bool pending : plc.FlashPending) EXPECT_FALSE(pending);

  Forget();
  plc.FlashPending[1] = plc.FlashPending[3] = true;
  controller->refuseCommand = "33";
  controller->refuseDigit = 1;
  controller->refusalsLeft = 1;
  // The refused part keeps its mark, and so does the part after it that was not tried, so a later
  // call can save both.
  EXPECT_FALSE(plc.SavePendingToFlash());
  EXPECT_EQ(Bodies(), List{"335A3C1"}) << "the first failure ends the saves";
  EXPECT_TRUE(plc.FlashPending[1]);
  EXPECT_TRUE(plc.FlashPending[3]);

  Forget();
  // Flags 1 and 3 are still set from the failed save. With flag 0 set as well, a single request
  // with digit 0 goes out and clears all the marks, so part 0 covers the others.
  plc.FlashPending[0] = true;
  EXPECT_TRUE(plc.SavePendingToFlash());
  EXPECT_EQ(Bodies(), List{"335A3C0"});
  for (bool pending : plc.FlashPending) EXPECT_FALSE(pending);
}

TEST_F(LinkServicesTest, RunGivesUpWhenTheControllerStaysInStop) {
  Online(1100);
  controller->staysInStop = true;
  // Every try is a RUN request and a status request that looks at the outcome. Three tries with
  // the controller staying in STOP give the six bodies; once it obeys, the first pair is enough.
  EXPECT_FALSE(plc.RunPLC(3));
  EXPECT_EQ(Bodies(), (List{"1A1", "02", "1A1", "02", "1A1", "02"}));
  Forget();
  controller->staysInStop = false;
  EXPECT_TRUE(plc.RunPLC(3));
  EXPECT_EQ(Bodies(), (List{"1A1", "02"}));
  EXPECT_TRUE(plc.StopPLC(2));
}

TEST_F(LinkServicesTest, StationNumberComesFromTheReply) {
  Online(1100);
  plc.StationNo = 1;
  EXPECT_EQ(plc.ReadStationNumber(), 5) << "whatever StationNo is";
}

// CPU 1100 gets the register as a hex number, R100 being 0064, and CPU 800 gets it by name with
// four decimal digits, R0100. The value 1234 is hex in both. Q1 is no register and is refused
// before anything is sent.
TEST_F(LinkServicesTest, RegistersGoInTheFormOfTheCPU) {
  Online(1100);
  EXPECT_TRUE(plc.WriteRegister("R100", 0x1234, false));
  EXPECT_EQ(Bodies(), List{"170101>00641234"});
  Online(800);
  EXPECT_TRUE(plc.WriteRegister("R100", 0x1234, false));
  EXPECT_EQ(Bodies(), List{"0A01R01001234"});
  Forget();
  EXPECT_FALSE(plc.WriteRegister("Q1", 1, false));
  EXPECT_TRUE(Bodies().empty());
}

// 130 values split into 64, 64 and 2, and the count in the head is hex, so 40 and 02. A head takes
// 11 characters and a value 4, hence 11 + 256 and 11 + 8. The last body starts with value 128,
// written 0080. A count of zero is refused.
TEST_F(LinkServicesTest, ManyRegistersGoSixtyFourAtATime) {
  Online(1100);
  std::vector<uint16_t> values(130);
  for (size_t i = 0; i < values.size(); ++i) values[i] = uint16_t(i);
  EXPECT_TRUE(plc.WriteRegisters("R0", values.data(), false, int(values.size())));
  const List b = Bodies();
  ASSERT_EQ(b.size(), 3u);
  EXPECT_EQ(b[0].size(), 11u + 256u);
  EXPECT_EQ(b[0].substr(0, 15), "170140>00000000");
  EXPECT_EQ(b[1].substr(0, 6), "170140");
  EXPECT_EQ(b[1].substr(11, 4), "0040") << "the 65th value";
  EXPECT_EQ(b[2].size(), 11u + 8u);
  EXPECT_EQ(b[2].substr(0, 6), "170102");
  EXPECT_EQ(b[2].substr(11), "00800081");
  EXPECT_FALSE(plc.WriteRegisters("R0", values.data(), false, 0));
}

TEST_F(LinkServicesTest, BitControlKnowsFourOperations) {
  Online(1100);
  EXPECT_TRUE(plc.SendBitControl("M100", '3'));
  // The frame is STX, station 01, command 10, operation 3, the element padded to M0100, the
  // checksum and ETX. The checksum is the low byte of the sum of the characters from STX on: 205
  // hex gives 05.
  EXPECT_EQ(Frames(), List{"\x02"
                           "01103M010005\x03"});
  Forget();
  // An unknown operation, an element that is no bit of the right kind and a closed link each end
  // in false, and the empty list after them shows that nothing went out.
  EXPECT_FALSE(plc.SendBitControl("M100", '5'));
  EXPECT_FALSE(plc.SendBitControl("Q1", '1'));
  plc.SetConnected(false);
  EXPECT_FALSE(plc.SendBitControl("M100", '1'));
  EXPECT_TRUE(Bodies().empty());
}

// Traced for port 2 and 56B3: the high byte 56 marks a parameter word, the low digit 3 gives
// 38400, bit 4 is set, bit 6 is clear, and bits 7 and 5 together give parity 1. In 562C bit 5
// stands without bit 7, which gives parity 2. In 5680 bit 5 is clear and parity is 0.
TEST(LinkPortParams, DecodesTheParameterWord) {
  const struct {
    int port;
    uint16_t word;
    bool ok;
    int baud;
    uint8_t parity, bit4, bit6;
  } cases[] = {
      {2, 0x56B3, true, 38400, 1, 1, 0},  // bits 7 and 5: odd
      {0, 0x1234, true, 9600, 2, 0, 0},   // not a parameter word
      {0, 0x5622, true, 19200, 2, 0, 0},
      {0, 0x5699, true, -1, 2, 0, 0},  // an unknown port-0 code leaves the baud
      {1, 0x562C, true, 115200, 2, 0, 0},
      {4, 0x564E, true, 921600, 0, 0, 1},
      {3, 0x5680, true, 4800, 0, 0, 0},
      {5, 0x5600, false, -1, 9, 9, 9},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.word);
    // Start values that no decoding yields, so the table can tell an output left untouched (the
    // port 5 row, or an unknown baud code) from one that was written.
    int baud = -1;
    uint8_t parity = 9, bit4 = 9, bit6 = 9;
    EXPECT_EQ(TTvPLC::DecodePortParams(c.port, c.word, bit4, parity, bit6, baud), c.ok);
    EXPECT_EQ(baud, c.baud);
    EXPECT_EQ(parity, c.parity);
    EXPECT_EQ(bit4, c.bit4);
    EXPECT_EQ(bit6, c.bit6);
  }
  EXPECT_TRUE(TTvPLC::IsStandardBaud(115200));
  EXPECT_FALSE(TTvPLC::IsStandardBaud(76800));
}

// A register segment is addressed in bytes from the register head: register 3 lies at A800 + 2 * 3
// = A806, and its bytes go in memory order, 34 before 12. In front of it stand the 8 bytes at 200
// (00C8), set here to 11 through 88 so they can be recognised.
TEST_F(LinkServicesTest, SegmentBodiesStartWithTheCheckWords) {
  Online(1100);
  for (int i = 0; i < 8; ++i) Image()[200 + i] = uint8_t(0x11 * (i + 1));
  ASSERT_EQ(plc.ProjectMem->GetRORHead(), 0xA800);
  Image()[0xA806] = 0x34;
  Image()[0xA807] = 0x12;
  char body[link_frame::kMaxBody];
  int length = 0;
  plc.BuildRORSegmentWrite(3, 1, length, body);
  EXPECT_EQ(std::string(body, size_t(length)), "0F5A3C208p00C8112233445566778802pA8063412");

  // The length is 7 for the head, 7 + 16 for the check bytes, 7 for the second segment's head and
  // 512 for its data, 549 in all. In these bodies a 0 stands where the register write has a p.
  plc.BuildSysSegmentWrite(256, 256, length, body);
  ASSERT_EQ(length, 549);
  EXPECT_EQ(std::string(body + 7, 7), "08000C8");
  EXPECT_EQ(std::string(body + 30, 7), "0000100") << "a count of 256 is written 00";
  EXPECT_EQ(std::string(body + 37, 512), Hex(Image() + 256, 256));

  // 200 registers would be 400 bytes, more than the two count digits can hold. The refusal shows
  // as length 0, which a caller has to look at before sending.
  plc.BuildRORSegmentWrite(0, 200, length, body);
  EXPECT_EQ(length, 0) << "a segment holds at most 255 bytes";
}

// The heads read count, kind digit and address: two writes of 256 bytes, both counted 00, at 0000
// and at 0100.
TEST_F(LinkServicesTest, SystemBlockGoesAsTwoSegmentWrites) {
  Online(1100);
  EXPECT_TRUE(plc.WriteSystemBlock(3));
  const List b = Bodies();
  ASSERT_EQ(b.size(), 2u);
  EXPECT_EQ(b[0].substr(30, 7), "0000000");
  EXPECT_EQ(b[1].substr(30, 7), "0000100");
}

// 250 bytes go as 100, 100 and 50, with counts 64, 64 and 32 in hex, at 0120, 0184 and 01E8. With
// the check bytes that makes the 4 segments named in the head. The offsets are 15, then 15 + 7 +
// 16 = 38, then 207 characters further each time: 245 and 452.
TEST_F(LinkServicesTest, IOConfigurationGoesInHundredByteSegments) {
  controller->sequence = 0x0F;
  Online(1100);
  for (int i = 0; i < 250; ++i) Image()[0x120 + i] = uint8_t(i);
  EXPECT_TRUE(plc.WriteIOModuleConfig(0x0120, 250));
  List b = Bodies();
  ASSERT_EQ(b.size(), 1u);
  const std::string& s = b[0];
  ASSERT_EQ(s.size(), 559u);
  EXPECT_EQ(s.substr(0, 15),
            "1D5A3C10"
            "00"
            "0000"
            "4");
  EXPECT_EQ(s.substr(15, 7), "08p00C8");
  EXPECT_EQ(s.substr(38, 7), "64p0120");
  EXPECT_EQ(s.substr(245, 7), "64p0184");
  EXPECT_EQ(s.substr(452, 7), "32p01E8");
  EXPECT_EQ(s.substr(459), Hex(Image() + 0x120 + 200, 50));
  // Sent as 0x10; the controller's reply carries the next one, which is kept.
  EXPECT_EQ(plc.ProjectMem->RunEditSequence, 0x11);

  controller->running = true;
  ASSERT_TRUE(plc.PollStatus());
  ASSERT_TRUE(plc.IsRun());
  Forget();
  EXPECT_TRUE(plc.WriteIOModuleConfig(0x0120, 250));
  b = Bodies();
  ASSERT_EQ(b.size(), 1u);
  // In RUN the body grows by one character at the end, from 559 to 560; the rest keeps its layout.
  EXPECT_EQ(b[0].size(), 560u);
  EXPECT_EQ(b[0].back(), '0') << "a running controller";

  Online(1000);
  // On an older CPU the call succeeds without sending, so true does not prove that a controller
  // holds the configuration.
  EXPECT_TRUE(plc.WriteIOModuleConfig(0x0120, 250));
  EXPECT_TRUE(Bodies().empty()) << "older CPUs have no such write";
}

// The order is fixed: the new mark in word 256, the check word that belongs to it, the field
// itself, then a read of the area from 128 to 255. The field goes as characters in reverse order,
// 12345678 as 87654321.
TEST_F(LinkServicesTest, ProtectionFieldGoesRawAndIsReadBack) {
  Online(1072);
  std::copy_n("12345678", 8, Image() + 140);
  // A pattern unlike the project's own bytes, so the last loop can prove that the 128 bytes read
  // back replaced those in the image. The count 80 and address 0080 in the read request cover
  // exactly this range.
  for (int i = 128; i < 256; ++i) controller->memory[size_t(i)] = uint8_t(i ^ 0x5A);
  ASSERT_EQ(Image()[256], 0x40);
  // The system sum the controller should get: over the image with the new mark.
  auto marked = std::make_unique<TPLCMem>(*plc.ProjectMem);
  // The expected check bytes are worked out on a separate copy, which leaves the project itself as
  // the call must find it.
  marked->Image[256] = 0x43;
  marked->UpdateSysSum();
  EXPECT_TRUE(plc.WritePLCProtection(true, 140));
  EXPECT_EQ(Image()[256], 0x43);
  const List b = Bodies();
  ASSERT_EQ(b.size(), 4u);
  EXPECT_EQ(b[0], "0301000143") << "word 256";
  EXPECT_EQ(b[1], "0300C8" + Hex(marked->Image + 201, 1) + Hex(marked->Image + 200, 1)) << "word 200";
  EXPECT_EQ(b[2], "255A3C287654321");
  EXPECT_EQ(b[3], "115A3C18000080");
  for (int i = 128; i < 256; ++i) ASSERT_EQ(Image()[i], uint8_t(i ^ 0x5A)) << i;

  Forget();
  // 141 is not the start of a field, and CPU 1000 has no such write. Neither call sends anything.
  EXPECT_FALSE(plc.WritePLCProtection(true, 141));
  Online(1000);
  EXPECT_FALSE(plc.WritePLCProtection(true, 140));
  EXPECT_TRUE(Bodies().empty());
}

// The body is 7 characters of command, access word and field digit plus the 8 of the field.
// Neither the mark and check words nor the read-back of the setting case go out.
TEST_F(LinkServicesTest, ClearingAFieldReadsNothingBack) {
  Online(1100);
  EXPECT_TRUE(plc.WritePLCProtection(false, 132));
  const List b = Bodies();
  ASSERT_EQ(b.size(), 1u);
  EXPECT_EQ(b[0].substr(0, 7), "255A3C9");
  EXPECT_EQ(b[0].size(), 15u);
}

// The image is changed and its word and check word written after the controller has taken the
// number. Word 01A8 is byte 424, sent after its neighbour 425 because the high byte goes first.
// The final status request already goes to station 5; its checksum is C9, 4 more than the C5 of
// the same request to station 1.
TEST_F(LinkServicesTest, StationNumberIsStoredAndAskedAtTheNewStation) {
  Online(1100);
  EXPECT_TRUE(plc.WriteStationNumber(5, true, true));
  EXPECT_EQ(Image()[424], 5);
  const List b = Bodies();
  ASSERT_EQ(b.size(), 4u);
  // The program's byte follows the number the controller took.
  EXPECT_EQ(b[0], "255A3C705");
  EXPECT_EQ(b[1], "0301A8" + Hex(Image() + 425, 1) + "05");
  EXPECT_EQ(b[2].substr(0, 6), "0300C8");
  EXPECT_EQ(Frames().back(),
            "\x02"
            "0502C9\x03");
  EXPECT_EQ(plc.StationNo, 5);
}

// In this layout the station byte lies at 67A8, and station 1 is stored as FF, the value of an
// unset byte. The addresses in the bodies have bit 15 set: 67A8 goes as E7A8 and 67FB as E7FB.
TEST_F(LinkServicesTest, OlderLayoutKeepsNoStationOne) {
  plc.ResetProgramState(16, 0x3F0);
  Online(1000);
  Image()[0x67A8] = 7;
  EXPECT_TRUE(plc.WriteStationNumber(1, true, true));
  EXPECT_EQ(Image()[0x67A8], 0xFF);
  const List b = Bodies();
  ASSERT_EQ(b.size(), 4u);
  EXPECT_EQ(b[0], Format("18I0001%02X", plc.ProjectMem->GetProgramSumByte()));
  EXPECT_EQ(b[1].substr(0, 6), "03E7A8");
  EXPECT_EQ(b[2].substr(0, 6), "03E7FB");
  EXPECT_EQ(b[3], "02");
}

// The result says whether a difference was found, so false stands both for equal memories and for
// a range that was refused. 300 bytes go as 256, counted 00, and 44, counted 2C, at 0100 and 0200.
TEST_F(LinkServicesTest, ProgramRangeIsReadInBlocksOf256) {
  Online(1100);
  std::copy_n(Image(), 65536, controller->memory.begin());
  EXPECT_FALSE(plc.ReadProgramRange(0x100, 300, false, true));
  EXPECT_EQ(Bodies(), (List{"115A3C10000100", "115A3C12C00200"}));
  Forget();
  EXPECT_FALSE(plc.ReadProgramRange(0, 2561, false, true)) << "past the work buffer";
  EXPECT_TRUE(Bodies().empty());

  controller->memory[0x150] = 0x77;
  EXPECT_TRUE(plc.ReadProgramRange(0x100, 256, false, true));
  EXPECT_EQ(Image()[0x150], 0x77) << "the controller's byte is taken";
  controller->memory[0x160] = 0x66;
  Forget();
  // With the third argument true the project wins and is written to the controller. Byte 0x150 was
  // taken over by the call before, so 0x160 is the one difference left, and the word holding it is
  // sent from 0x15F.
  EXPECT_TRUE(plc.ReadProgramRange(0x100, 256, true, true));
  EXPECT_EQ(Bodies(), (List{"115A3C10000100", "03015F" + Hex(Image() + 0x160, 1) + Hex(Image() + 0x15F, 1)}))
      << "the project's word one byte before the difference";
}

TEST_F(LinkServicesTest, VerifyFindsADifferenceAndGoesOffline) {
  Online(1100);
  std::copy_n(Image(), 65536, controller->memory.begin());
  EXPECT_TRUE(plc.VerifyProgramWithPLC(256, 256));
  EXPECT_TRUE(link.boxes.empty());
  // Byte 300 lies inside the checked range of 256 to 511, and one flipped bit must be enough to
  // end the link.
  controller->memory[300] ^= 0x01;
  link.panelWrites.clear();
  Forget();
  plc.VerifyDue = true;
  EXPECT_FALSE(plc.VerifyProgramWithPLC(256, 256));
  EXPECT_EQ(Bodies(), (List{"00", "115A3C10000100"}));
  EXPECT_EQ(link.panelWrites, (std::vector<std::string>{"11:V", "11:Vx", "11:"}));
  EXPECT_EQ(link.boxes,
            std::vector<std::string>{
                "4492:" + Utf8ToGbk("目前项目与联机PLC资料不一致或PLC程序密码封锁!\n 请重新联机")});
  EXPECT_EQ(plc.LinkResult, -1);
  EXPECT_FALSE(plc.StatusValid || plc.VerifyDue || plc.VerifyRunning || plc.Busy);
  EXPECT_EQ(link.events.back(), "offline");
}

TEST_F(LinkServicesTest, ModuleListIsTakenFromTheReply) {
  window.modules.Groups = {
      {"I/O",
       {{.Name = "Vks-8X8Y", .MinOS = 0x400, .MaxOS = 0x4FF, .DI = 8, .DO = 8, .AuxChMap = 0x11},
        {.Name = "Vks-1DA", .MinOS = 0x400, .MaxOS = 0x4FF, .AO = 1, .AuxChMap = 0x22}}},
  };
  // The list is read through the program side's link, which in the program is this object.
  ModelHost h = plc.Host();
  h.link = &plc;
  plc.SetHost(h);
  Online(1000);
  EXPECT_FALSE(plc.ReadIOModules());
  EXPECT_TRUE(Bodies().empty()) << "older CPUs are not asked";

  Online(1100);
  // An empty reply is a valid answer and must replace the old list, unlike the failures further
  // down, which have to leave the list alone.
  window.ioModules = {"kept"};
  controller->moduleCodes = "";
  EXPECT_TRUE(plc.ReadIOModules());
  EXPECT_TRUE(window.ioModules.empty());
  // The codes are pairs of hex digits matched against AuxChMap: 11 and 22 name the two modules
  // above, and 77 matches nothing.
  controller->moduleCodes = "117722";
  EXPECT_TRUE(plc.ReadIOModules());
  EXPECT_EQ(window.ioModules, (std::vector<AnsiString>{"Vks-8X8Y", "Vks-1DA"}))
      << "unknown codes are skipped";
  EXPECT_EQ(window.plcIOModules, window.ioModules) << "the controller's list is read too";

  window.ioModules = {"kept"};
  // G is no hex digit, so the reply cannot be read. The message comes before any change to the
  // list, and the later comparison with "kept" covers this case and the refused request.
  controller->moduleCodes = "1G";
  link.boxes.clear();
  EXPECT_FALSE(plc.ReadIOModules());
  EXPECT_EQ(link.boxes, std::vector<std::string>{"4339:Reading I/O Unit imformation is Not_OK"});
  controller->refuseCommand = "3D";
  controller->refusalsLeft = 1;
  EXPECT_FALSE(plc.ReadIOModules());
  EXPECT_EQ(window.ioModules, std::vector<AnsiString>{"kept"});
}

TEST_F(LinkServicesTest, MemoryPackIsNotedOncePerLink) {
  controller->statusByte0 = 0x08;
  Online(1100);
  plc.WriteProgramWord(0x80);
  // The second write gets the same status from the controller but must not bring the message
  // again.
  plc.WriteProgramWord(0x80);
  EXPECT_EQ(link.boxes, std::vector<std::string>{
                            "4493:" + Utf8ToGbk("PLC存在MEMORY_PACK!\n 离线前执行烧录至MEMORY_PACK")});
}

}  // namespace

namespace {

class LinkRORTest : public ControllerTest {
 protected:
  // The size has to be set before the checksums are computed, since it changes the image. Ten
  // registers from R5000 make R5009 the last one that has a place in program memory.
  void SetUp() override {
    ControllerTest::SetUp();
    plc.ProjectMem->SetRORSize(10);
    plc.ProjectMem->UpdateChecksums(false);
  }
};

// R5003 is the fourth register, so its bytes lie at A800 + 6. The program memory write goes first,
// with the bytes in memory order (3412), and the live write second, with the value as a number
// (1234).
TEST_F(LinkRORTest, AReadOnlyRegisterGoesToTheImageProgramMemoryAndLive) {
  Online(1100);
  EXPECT_TRUE(plc.WriteRegister("R5003", 0x1234, false));
  EXPECT_EQ(Image()[0xA806], 0x34);
  EXPECT_EQ(Image()[0xA807], 0x12);
  char ror[link_frame::kMaxBody];
  int length = 0;
  plc.BuildRORSegmentWrite(3, 1, length, ror);
  const List b = Bodies();
  ASSERT_EQ(b.size(), 2u);
  EXPECT_EQ(b[0], std::string(ror, size_t(length)));
  EXPECT_EQ(b[0].substr(b[0].size() - 11), "02pA8063412");
  EXPECT_EQ(b[1].substr(0, 6), "170101");
  EXPECT_EQ(b[1].substr(b[1].size() - 4), "1234");

  // Beyond the allocated size only the live write goes.
  Forget();
  EXPECT_TRUE(plc.WriteRegister("R5010", 7, false));
  const List beyond = Bodies();
  ASSERT_EQ(beyond.size(), 1u);
  EXPECT_EQ(beyond[0].substr(0, 6), "170101");
  // R5010 would lie 20 bytes after the head, just past the ten registers; the byte there must stay
  // as it was.
  EXPECT_EQ(Image()[0xA800 + 20], 0xFF);
}

// The low word belongs to R5002 at A804 and the high word to R5003 at A806, so 11223344 lies in
// memory as 44 33 22 11. The live write on CPU 1100 carries the number as written.
TEST_F(LinkRORTest, ThirtyTwoBitValuesGoAsOneOrTwoWords) {
  Online(1100);
  EXPECT_TRUE(plc.WriteRegister32("DR5002", 0x11223344));
  EXPECT_EQ(Image()[0xA804], 0x44);
  EXPECT_EQ(Image()[0xA807], 0x11);
  List b = Bodies();
  ASSERT_EQ(b.size(), 2u);
  EXPECT_EQ(b[0].substr(b[0].size() - 15), "04pA80444332211") << "both words in one segment";
  EXPECT_EQ(b[1].substr(0, 6), "170101");
  EXPECT_EQ(b[1].substr(b[1].size() - 8), "11223344");

  Online(800);
  EXPECT_TRUE(plc.WriteRegister32("DR5002", 0x55667788));
  b = Bodies();
  ASSERT_EQ(b.size(), 3u);
  EXPECT_EQ(b[0], "03A8047788") << "the low word first";
  EXPECT_EQ(b[1], "03A8065566");
  EXPECT_EQ(b[2].substr(0, 4), "0A02");
  // Two registers by name, each with 5 characters of element and 4 of value, after the 4 of
  // command and count: 4 + 2 * 9 = 22.
  EXPECT_EQ(b[2].size(), 22u);
  EXPECT_FALSE(plc.WriteRegister32("X1", 1)) << "no 32-bit element";
}

TEST_F(LinkServicesTest, ImageDifferenceSkipsWhatTheControllerKeeps) {
  // Both images start equal, so the call can see just the bytes changed below. The result is the
  // offset of the first difference that counts, with 0 for none; offsets below 128 are skipped, so
  // 0 stays free for that.
  std::copy_n(Image(), 65536, plc.PLCMem->Image);
  plc.PLCMem->OSVersion = plc.ProjectMem->OSVersion;
  plc.PLCMem->Image[100] ^= 1;  // below 128
  plc.PLCMem->Image[195] ^= 1;  // the controller's own
  plc.PLCMem->Image[257] ^= 1;  // syntax flag
  plc.PLCMem->Image[259] ^= 2;  // masked bit of the model flags
  plc.PLCMem->Image[0xFFFF] ^= 1;
  EXPECT_EQ(plc.FindImageDifference(true, 0, 0), 0u);
  EXPECT_EQ(Image()[257], plc.PLCMem->Image[257]) << "taken into the project";
  EXPECT_EQ(link.panels[6], plc.ProjectMem->GetUsageText());
  plc.PLCMem->Image[0x300] ^= 1;
  EXPECT_EQ(plc.FindImageDifference(true, 0, 0), 0x300u);
  // The range begins one byte after the difference at 0x300, which must then go unseen.
  EXPECT_EQ(plc.FindImageDifference(false, 0x301, 0x400), 0u);
}

}  // namespace

namespace {

TEST_F(LinkServicesTest, TransfersStartWithAStatusRequest) {
  Online(1100);
  // The starters alone: the steps that carry a transfer on are left out.
  for (uint8_t job : {1, 2, 3, 4, 5, 6, 7, 8, 9, 32}) plc.JobSteps[job] = nullptr;
  Image()[600] = 0x12;
  // Each request's answer is taken before the next goes out.
  const auto sent = [this](bool ok) {
    Answered();
    return ok;
  };
  EXPECT_TRUE(sent(plc.StartReadFromPLC(3)));
  EXPECT_EQ(plc.XferMode, xmReadProject);
  EXPECT_EQ(plc.StationNo, 3);
  EXPECT_EQ(Image()[600], 0xFF) << "the image waits for the controller's";
  EXPECT_EQ(Frames().back(),
            "\x02"
            "0302C7\x03");
  EXPECT_TRUE(sent(plc.StartReadForOnline(1)));
  EXPECT_EQ(plc.XferMode, xmReadOnline);
  EXPECT_TRUE(sent(plc.StartWriteToPLC(1)));
  EXPECT_EQ(plc.XferMode, xmDownload);
  EXPECT_TRUE(plc.StartReadRegFile());
  EXPECT_EQ(plc.Job, 12);
  // Ended at once: its first block's reply goes to monitoring.
  plc.EndRegFile();
  sent(true);
  plc.SendStatusQuery();
  EXPECT_EQ(plc.Job, 32);
  sent(true);
  plc.SendSysInfoQuery();
  EXPECT_EQ(plc.Job, 2);
  sent(true);
  plc.EndRegFile();
  EXPECT_EQ(plc.Job, pjMonitor);
  EXPECT_EQ(Bodies(), (List{"02", "02", "02", "2000", "00", "2A"}));
  plc.CloseLink();
  EXPECT_FALSE(plc.StartReadFromPLC(1)) << "no medium";
}

// On CPU 1100 the elements become 4 characters each after 7 of head, 15 in all. CPU 800 gets them
// by name behind command and count, 4 + 10 = 14 characters.
TEST_F(LinkServicesTest, ReadRequestsAndCommentRuns) {
  Online(1100);
  char body[link_frame::kMaxBody];
  const int n = plc.BuildReadRequest(body, 2, "R0100R0101");
  EXPECT_EQ(n, 7 + 4 * 2);
  EXPECT_EQ(std::string(body, 6), "150102");
  Online(800);
  EXPECT_EQ(plc.BuildReadRequest(body, 2, "R0100R0101"), 14);
  EXPECT_EQ(std::string(body, 14), "0602R0100R0101");

  Online(1100);
  const uint8_t text[3] = {0x41, 0x42, 0x00};
  // The last two of the four segments are checked: the 3 text bytes go to FF00 with their closing
  // zero, and 2 bytes of FF go to FE00. Together they take 7 + 6 + 7 + 4 = 24 characters.
  EXPECT_TRUE(plc.WriteImageBytes(0xFF00, 0xFE00, text, 2, 3));
  const List b = Bodies();
  ASSERT_EQ(b.size(), 1u);
  EXPECT_EQ(b[0].substr(0, 7), "0F5A3C4");
  EXPECT_EQ(b[0].substr(b[0].size() - 24), "03pFF0041420002pFE00FFFF");
}

}  // namespace
