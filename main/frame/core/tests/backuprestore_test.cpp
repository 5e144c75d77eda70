/*
 * Tests what restoring a backup needs: secrets read from a header, a program image joined from
 * records, key and one-time password, port settings, and the hand-over of the image to the
 * project. HeaderWith builds the headers, and MakeImageRecords supplies the records, so image and
 * version are checked as a round trip. The last test works on the shared PLC object and uses
 * UnitView to observe when views close relative to the freeing of units.
 */
#include "frame/core/BackupRestore.h"

#include <gtest/gtest.h>

#include <cstring>

#include "frame/core/ImageRecords.h"
#include "model/CryptLib.h"
#include "model/TTvPLC.h"

namespace {

// Copies at most 8 bytes of each text and no terminator. The rest of the header is zero, so a
// shorter text ends at a zero byte. h[202] follows the id alone and is set for a non-empty id even
// when protectedFlag is false.
TTagFileHeader HeaderWith(uint8_t generation, const char* password, const char* id, bool protectedFlag) {
  TTagFileHeader h{};
  h[177] = generation;
  h[206] = protectedFlag;
  h[202] = id[0] != 0;
  std::memcpy(&h[208], password, std::min<size_t>(std::strlen(password), 8));
  std::memcpy(&h[218], id, std::min<size_t>(std::strlen(id), 8));
  return h;
}

TEST(BackupRestore, SecretsEndAtZeroOrSpaceAndTakeTheHeadersWidth) {
  struct Case {
    uint8_t generation;
    const char* password;
    const char* id;
    const char* wantPassword;
    const char* wantId;
  };
  // The width is 8 for 0x40 and 6 for 0x30 and 0x20. A short password stays short, but the id is
  // padded with spaces to the width: "X" gets seven, and the empty id under 0x20 becomes six.
  const Case kCases[] = {
      {0x40, "ABCDEFGH", "ID123456", "ABCDEFGH", "ID123456"},
      {0x30, "ABCDEFGH", "ID123456", "ABCDEF", "ID1234"},
      {0x40, "AB CD", "X", "AB", "X       "},
      {0x20, "", "", "", "      "},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.password);
    const TBackupSecrets s = BackupSecretsOf(HeaderWith(c.generation, c.password, c.id, true));
    EXPECT_TRUE(s.Protected);
    EXPECT_EQ(s.Password, c.wantPassword);
    EXPECT_EQ(s.Id, c.wantId);
  }
  EXPECT_FALSE(BackupSecretsOf(HeaderWith(0x40, "PW", "", false)).Protected);
  EXPECT_TRUE(IsGeneration4Header(HeaderWith(64, "", "", false)));
  EXPECT_FALSE(IsGeneration4Header(HeaderWith(63, "", "", false)));
}

TEST(BackupRestore, ProgramImageAndItsCodeVersion) {
  std::vector<uint8_t> source(kProjectImageSize);
  for (size_t i = 0; i < source.size(); ++i) source[i] = uint8_t(i * 13 + 1);
  for (const auto& [os, version] :
       {std::pair<uint16_t, uint16_t>{0x400, 0x400}, {0x500, 0x500}, {0x550, 0x550}}) {
    SCOPED_TRACE(os);
    std::vector<uint8_t> image(kProjectImageSize, 0);
    EXPECT_EQ(BackupProgramImage(MakeImageRecords(source.data(), os), image.data()), version);
    EXPECT_EQ(image, source);
  }
  // The old layout: its 32 KB, and 0xFF above; 0x290 by the blank marker bytes.
  std::vector<uint8_t> old = source;
  for (uint16_t os : {uint16_t(0x300), uint16_t(0x290)}) {
    // Blanks 12 bytes in old itself, so the 0x300 round must run first. The records are still made
    // as 0x300; only these bytes turn the result into 0x290.
    if (os == 0x290) std::memset(&old[0x679C], 0xFF, 0x67A8 - 0x679C);
    std::vector<uint8_t> image(kProjectImageSize, 0);
    EXPECT_EQ(BackupProgramImage(MakeImageRecords(old.data(), 0x300), image.data()), os);
    EXPECT_EQ(image[0x1234], old[0x1234]);
    // The source has 1 at 0x8000 and 0xF4 at 0xFFFF, and image started as zeros, so 0xFF can only
    // come from filling the upper half.
    EXPECT_EQ(image[0x8000], 0xFF);
    EXPECT_EQ(image[0xFFFF], 0xFF);
  }
  // No program, or a second piece without its first: none.
  std::vector<uint8_t> image(kProjectImageSize, 7);
  EXPECT_EQ(BackupProgramImage({}, image.data()), 0);
  std::vector<TTagRecord> records = MakeImageRecords(source.data(), 0x500);
  records.erase(records.begin());
  EXPECT_EQ(BackupProgramImage(records, image.data()), 0);
  // The buffer was filled with 7, so this shows that a refused backup does not overwrite it.
  EXPECT_EQ(image[5], 7);
}

TEST(BackupRestore, KeyValueAndEncryptedPassword) {
  TCryptLib cipher;
  const AnsiString key = MakeKeyValue(45296789, cipher);
  EXPECT_EQ(key.size(), 6u);
  for (char c : key) EXPECT_TRUE((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F')) << key;
  // Only the last 6 digits of the time count.
  EXPECT_EQ(MakeKeyValue(12296789, cipher), key);
  EXPECT_NE(MakeKeyValue(45296790, cipher), key);
  // The one-time password: the check text of password + key, cut to 12.
  const AnsiString once = MakeEncryptedPassword(key, "PW7788", cipher);
  TCryptLib same;
  same.SetPassword("PW7788" + key);
  EXPECT_EQ(once, same.MakeCheckText().substr(0, 6));
  EXPECT_NE(MakeEncryptedPassword(key, "PW7789", cipher), once);
  // Both join to "PW7788ABCDEF" after the cut, so the differing key characters from the seventh on
  // have no effect.
  EXPECT_EQ(MakeEncryptedPassword("ABCDEFGHIJ", "PW7788", cipher),
            MakeEncryptedPassword("ABCDEFXXXX", "PW7788", cipher))
      << "only 12 characters of password and key count";
}

TEST(BackupRestore, PortRegistersAndModbus) {
  const char* const kRegisters[] = {"R4050", "R4146", "R4158", "R4043", "R4044"};
  for (int port = 0; port < kPortCount; ++port) EXPECT_STREQ(PortRegister(port), kRegisters[port]);
  EXPECT_EQ(PortRegister(5), nullptr);
  EXPECT_EQ(PortRegister(-1), nullptr);
  struct Case {
    uint16_t r4047;
    int port;
    bool modbus;
  };
  // The high byte must be 0x55, and the bit numbered like the port must be set: 0x5502 has bit 1,
  // so port 1 is on and port 2 off. Ports 0 and 5 stay off even with their bits set.
  const Case kCases[] = {
      {0x5502, 1, true},  {0x5502, 2, false}, {0x551E, 4, true},  {0x5401, 1, false},
      {0x5501, 0, false}, {0x5510, 4, true},  {0x55FF, 5, false}, {0x0002, 1, false},
  };
  for (const Case& c : kCases) EXPECT_EQ(ModbusOnPort(c.r4047, c.port), c.modbus) << c.r4047 << " " << c.port;
}

// A view that draws a program unit, as an editor window does, until it is closed.
class UnitView final : public TProgramViews {
 public:
  // The lookup must come before shown is cleared. It reads the unit's name, so the unit has to
  // exist still when this is called.
  void CloseProgramViews() override {
    unitAliveAtClose = shown != nullptr && PLC->FindSection(shown->Name) == shown;
    shown = nullptr;
  }
  // What a repaint reads of the unit.
  size_t Paint() const { return shown ? shown->Name.size() + shown->Nets.size() : 0; }

  const TTvSection* shown = nullptr;
  // Stays false if CloseProgramViews is not called, so a missing call fails the test as well as a
  // late one.
  bool unitAliveAtClose = false;
};

TEST(BackupRestore, TheViewsOfTheProgramCloseBeforeItsUnitsAreFreed) {
  // PLC outlives this test, so it is cleared here and again at the end to keep units from leaking
  // between tests.
  PLC->ClearProgram();
  PLC->ResetProgramState(16, 0x400);
  PLC->ImageToSections(nullptr, nullptr);
  ASSERT_GT(PLC->MainSections.Count(), 0);
  std::vector<uint8_t> backup(PLC->ProjectMem->Image, PLC->ProjectMem->Image + kProjectImageSize);
  backup[0x150] ^= 0x5A;  // another image than the project's

  UnitView view;
  view.shown = PLC->MainSections.Objects(0);
  TakeProgramImage(*PLC, view, backup.data(), 0x420, 330);
  // A view still open here would read a freed unit when it repaints.
  view.Paint();
  EXPECT_EQ(view.shown, nullptr);
  EXPECT_TRUE(view.unitAliveAtClose) << "closed while its unit still existed";
  EXPECT_EQ(PLC->ProjectMem->Image[0x150], backup[0x150]) << "the backup's image taken";
  EXPECT_EQ(PLC->ProjectMem->OSVersion, 0x420);
  EXPECT_EQ(PLC->ProjectMem->ProjectFileVersion, 330);
  EXPECT_GT(PLC->MainSections.Count(), 0) << "the units are rebuilt from the backup's image";
  PLC->ClearProgram();
}

}  // namespace
