// Access fields of the program image (salted passwords, header sum) and the info
// records of the program code.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "model/TPLCMem.h"

namespace {

// Exercises the text fields in the image header and the tagged text records inside the program
// code. A field is written in plain form, then salted by a second call that stores the salt in its
// own slot and refreshes the header sum; checks compare a given text with the salted bytes.
// CheckHeaderSum also needs the ID block to equal the last snapshot, so SnapshotIDBlock comes
// before it. This helper replaces the clock behind SaltTick with a fixed value, which makes the
// salted bytes repeatable.
std::unique_ptr<TPLCMem> MakeImage(uint16_t os, uint32_t tick = 0x1234) {
  auto mem = std::make_unique<TPLCMem>();
  mem->Init(16, os);
  mem->SaltTick = [tick] { return tick; };
  return mem;
}

// Takes an explicit length, so that bytes of 0 inside a field are compared too and do not end the
// string.
std::string Bytes(const TPLCMem& mem, uint32_t at, size_t n) {
  return std::string(reinterpret_cast<const char*>(mem.Image + at), n);
}

// The text is padded to eight characters and then reversed: "AB" becomes "AB      " and is stored
// as "      BA". Reading reverses it again but keeps the padding. Empty text fills the field with
// 0xFF, which is how an unset field is told from one holding spaces.
TEST(ImageFields, WrittenTextLiesBackwardsBehindSpaces) {
  auto mem = MakeImage(0x400);
  mem->WriteTextField(132, "AB");
  EXPECT_EQ(Bytes(*mem, 132, 8), "      BA");
  EXPECT_EQ(mem->ReadTextField(132), "AB      ");
  mem->WriteTextField(132, "");
  EXPECT_EQ(Bytes(*mem, 132, 8), std::string(8, '\xFF'));
  EXPECT_EQ(mem->ReadTextField(132), "");
}

// The first eight characters are kept, not the last. Offset 140 is 132 + 8, where the next field
// begins.
TEST(ImageFields, TextLongerThanTheFieldIsCutAtItsWidth) {
  auto mem = MakeImage(0x400);
  mem->WriteTextField(132, "ABCDEFGHIJ");
  EXPECT_EQ(Bytes(*mem, 132, 8), "HGFEDCBA");
  EXPECT_EQ(Bytes(*mem, 140, 8), std::string(8, '\xFF')) << "the next field is untouched";
}

TEST(ImageFields, SaltedFieldMatchesOnlyItsOwnText) {
  auto mem = MakeImage(0x400);
  mem->WriteTextField(132, "AB");
  mem->ScrambleTextField(132);
  EXPECT_EQ(mem->Word(130), 0x1234) << "the salt is kept beside the field";
  EXPECT_NE(Bytes(*mem, 132, 8), "      BA");
  EXPECT_TRUE(mem->CheckTextField(132, "AB"));
  EXPECT_FALSE(mem->CheckTextField(132, "AC"));
  EXPECT_FALSE(mem->CheckTextField(132, ""));
  // Salting changed the ID block, so without a new snapshot the header check would fail although
  // the sum is fresh.
  mem->SnapshotIDBlock();
  EXPECT_TRUE(mem->CheckHeaderSum());
}

// Whatever salt the clock gives, a field that was set reads as set: a salted
// byte of 0 (the last character plus its salt byte wrapping to 0) must not
// make a password look absent, or the program opens unlocked.
TEST(ImageFields, ASaltedFieldReadsAsSetWhateverTheSalt) {
  for (const char* text : {"MAIN7", "DATA7", "\xB2\xE2"}) {
    SCOPED_TRACE(text);
    int misread = 0, unmatched = 0;
    // Tries all 65536 salts. The counter is 32 bits wide because a 16-bit one would wrap at 0xFFFF
    // and the loop would not end.
    for (uint32_t salt = 0; salt <= 0xFFFF; ++salt) {
      auto mem = MakeImage(0x400, salt);
      mem->SetPassword(text, 1);
      mem->ScrambleTextField(148);
      // Failures are counted and checked once after the loop, so a fault shows as one number per
      // text and not as thousands of messages.
      misread += mem->GetPassword(1).empty();
      unmatched += !mem->CheckPassword(1, text);
    }
    EXPECT_EQ(misread, 0);
    EXPECT_EQ(unmatched, 0);
  }
  // The opposite edge: a single salted byte may be 0, but eight zeros mean an empty field, so one
  // byte cannot settle the question.
  auto zeroed = MakeImage(0x400);
  std::memset(zeroed->Image + 148, 0, 8);
  EXPECT_EQ(zeroed->GetPassword(1), "") << "a field of zeros holds no password";
}

TEST(ImageFields, EmptyTextMatchesOnlyAnUntouchedField) {
  auto mem = MakeImage(0x400);
  EXPECT_TRUE(mem->CheckTextField(140, ""));
  mem->WriteTextField(140, "        ");
  EXPECT_FALSE(mem->CheckTextField(140, "")) << "eight spaces are not an empty field";
  EXPECT_FALSE(mem->CheckTextField(0x67EE, "")) << "an offset without a salt slot never matches";
}

// A field of eight spaces gets no salt, so its bytes and the slot at 176 stay as they were. The
// header sum is still rewritten, which callers may rely on.
TEST(ImageFields, SaltingAFieldOfSpacesOnlyRewritesTheHeaderSum) {
  auto mem = MakeImage(0x400);
  mem->WriteTextField(156, "        ");
  // The sum is zeroed first so that the rewrite can be seen.
  mem->Image[128] = 0;
  mem->Image[129] = 0;
  mem->ScrambleTextField(156);
  EXPECT_EQ(Bytes(*mem, 156, 8), std::string(8, ' '));
  EXPECT_EQ(mem->Word(176), 0xFFFF) << "no salt was stored";
  mem->SnapshotIDBlock();
  EXPECT_TRUE(mem->CheckHeaderSum());
  EXPECT_NE(mem->Word(128), 0);
}

// Kinds 0, 1 and 2 lie eight bytes apart from 140 on, and an unknown kind such as 9 falls back to
// the field of kind 0. The salt slots follow no such step: 132 has its slot in front at 130, the
// others use 172 to 178.
TEST(ImageFields, PasswordKindsAndSaltSlots) {
  auto mem = MakeImage(0x400);
  EXPECT_EQ(mem->GetPasswordOffset(0), 140);
  EXPECT_EQ(mem->GetPasswordOffset(1), 148);
  EXPECT_EQ(mem->GetPasswordOffset(2), 156);
  EXPECT_EQ(mem->GetPasswordOffset(9), 140);
  const uint16_t slots[][2] = {{132, 130}, {140, 172}, {148, 174}, {156, 176}, {164, 178}};
  for (const auto& s : slots) {
    // Starts at a value that is no answer, so that a call which leaves it alone is noticed. On
    // failure the slot is set to 0.
    uint16_t salt = 1;
    EXPECT_TRUE(mem->GetSaltOffset(s[0], salt));
    EXPECT_EQ(salt, s[1]);
  }
  uint16_t salt = 1;
  EXPECT_FALSE(mem->GetSaltOffset(133, salt));
  EXPECT_EQ(salt, 0);

  mem->SetPassword("PW1", 2);
  mem->ScrambleTextField(156);
  EXPECT_TRUE(mem->CheckPassword(2, "PW1"));
  EXPECT_FALSE(mem->CheckPassword(0, "PW1"));
  mem->SetDataPassword("DATA");
  EXPECT_EQ(mem->GetDataPassword(), "DATA    ");
  mem->SetProgramID("ID");
  EXPECT_EQ(mem->GetProgramID(), "ID      ");
}

// With a field of zeros the result shows the added bytes themselves. For salt bytes 0x12 and 0x34
// these are 0x12, 0x34, their complements 0xED and 0xCB, then 0x47, 0x9E, 0xB8 and 0x61 from the
// XOR with 0x55 and 0xAA. Each is added to its byte without a carry into the next.
TEST(ImageFields, SaltRuleAddsTheMixedSaltBytes) {
  uint8_t field[8] = {0, 0, 0, 0, 0, 0, 0, 0};
  TPLCMem::ApplySalt(0x12, 0x34, field);
  const uint8_t want[8] = {0x12, 0x34, 0xED, 0xCB, 0x12 ^ 0x55, 0x34 ^ 0xAA, 0x12 ^ 0xAA, 0x34 ^ 0x55};
  EXPECT_EQ(std::memcmp(field, want, 8), 0);
  uint8_t wrap[8] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
  TPLCMem::ApplySalt(1, 1, wrap);
  EXPECT_EQ(wrap[0], 0) << "additions wrap modulo 256";
}

// Differs from the new layout in several ways: six bytes in place of eight, no salt, padding
// dropped on reading, and empty text stored as zeros and not as 0xFF. CheckPassword answers false
// even for the right text, so callers must compare the plain text. With no data password field the
// getter gives "0".
TEST(ImageFields, OldLayoutFieldsAreSixPlainBytesAndNeverChecked) {
  auto mem = MakeImage(0x3F0);
  mem->SetPassword("ABC", 1);
  EXPECT_EQ(Bytes(*mem, 0x67F4, 6), "   CBA");
  EXPECT_EQ(mem->GetPassword(0), "ABC") << "every kind uses the one old field";
  EXPECT_FALSE(mem->CheckPassword(1, "ABC"));
  uint8_t sum = 0;
  // The range includes the password field at 0x67F4, so a write without a new sum would leave
  // 0x67FB wrong.
  for (uint32_t i = 10240; i <= 0x67FA; ++i) sum = uint8_t(sum + mem->Image[i]);
  EXPECT_EQ(mem->Image[0x67FB], sum) << "writing a field refreshes the program sum";
  mem->SetProgramID("");
  EXPECT_EQ(Bytes(*mem, 0x67EE, 6), std::string(6, '\0'));
  EXPECT_EQ(mem->GetProgramID(), "");
  EXPECT_EQ(mem->GetDataPassword(), "0");
  uint16_t salt = 0;
  EXPECT_FALSE(mem->GetSaltOffset(132, salt));
}

// Separates the two conditions of CheckHeaderSum. First the sum is fresh and the block differs
// from the snapshot, then the snapshot is new and the sum is stale; each alone must fail. An
// old-layout image has neither, so its snapshot is filled with 0xFF and the check passes.
TEST(ImageFields, ChangedIDBlockFailsTheHeaderCheck) {
  auto mem = MakeImage(0x400);
  mem->SnapshotIDBlock();
  EXPECT_FALSE(mem->IDBlockChanged());
  EXPECT_TRUE(mem->CheckHeaderSum());
  mem->WriteTextField(140, "X");
  mem->ScrambleTextField(140);
  EXPECT_TRUE(mem->IDBlockChanged());
  EXPECT_FALSE(mem->CheckHeaderSum()) << "a changed ID block fails even with a fresh sum";
  mem->SnapshotIDBlock();
  EXPECT_TRUE(mem->CheckHeaderSum());
  mem->Image[150] ^= 1;
  mem->SnapshotIDBlock();
  EXPECT_FALSE(mem->CheckHeaderSum()) << "a stale sum";

  auto old = MakeImage(0x3F0);
  old->SnapshotIDBlock();
  EXPECT_EQ(old->IDSnapshot[0], 0xFF);
  EXPECT_TRUE(old->CheckHeaderSum());
  EXPECT_FALSE(old->IDBlockChanged());
}

// Writes a text record (F0 7F n 2D, then the text) at a program offset; returns its end.
uint32_t PutRecord(TPLCMem& mem, uint32_t at, const std::string& text) {
  // The length byte counts words, so the text must have an even number of bytes. "SECT:MAIN" has 9
  // characters, is padded to 10, gets n = 5 and ends 14 bytes after its start.
  const std::string padded = text.size() % 2 ? text + " " : text;
  uint8_t* p = mem.Image + mem.ProgramStart + at;
  p[0] = 0xF0, p[1] = 0x7F, p[2] = uint8_t(padded.size() / 2), p[3] = 0x2D;
  std::memcpy(p + 4, padded.data(), padded.size());
  return at + 4 + uint32_t(padded.size());
}

// The scan steps over a SECT record, while an unknown keyword stops it before the file name behind
// it is reached.
TEST(ImageInfoRecords, ReadFileInfoNeedsTwoRecordsInARow) {
  auto mem = MakeImage(0x400);
  uint32_t at = PutRecord(*mem, 0, "SECT:MAIN");
  at = PutRecord(*mem, at, "FILENAME:PUMP:");
  // Leaves six bytes that belong to no record, which the scan has to pass to find the version.
  PutRecord(*mem, at + 6, "FILEVER:007:");
  EXPECT_TRUE(mem->ReadFileInfo());
  EXPECT_EQ(mem->FileName, "PUMP");
  EXPECT_EQ(mem->FileVersion, "007");

  auto single = MakeImage(0x400);
  PutRecord(*single, 0, "FILENAME:PUMP:");
  // False does not mean that nothing was read: FileName is already filled, so a caller has to look
  // at the result before using the fields.
  EXPECT_FALSE(single->ReadFileInfo());
  EXPECT_EQ(single->FileName, "PUMP") << "the first record was still read";

  auto unknown = MakeImage(0x400);
  at = PutRecord(*unknown, 0, "PSW:SECRET");
  PutRecord(*unknown, at, "FILENAME:PUMP:");
  EXPECT_FALSE(unknown->ReadFileInfo()) << "an unknown keyword ends the scan";
  EXPECT_EQ(unknown->FileName, "");
}

// A value ends at a ':' within its own record. The first record takes 18 bytes and the second 16,
// so one call passes the unclosed record, reads the next and leaves the cursor at 34.
TEST(ImageInfoRecords, ValueMustCloseInsideItsRecord) {
  auto mem = MakeImage(0x400);
  // The value has no ':' in its record; the next record's text has one.
  uint32_t at = PutRecord(*mem, 0, "FILENAME:PUMP");
  PutRecord(*mem, at, "FILEVER:12:");
  uint32_t cursor = 0;
  EXPECT_TRUE(mem->ScanInfoRecord(cursor));
  EXPECT_EQ(mem->FileName, "") << "no value is read across the record's end";
  EXPECT_EQ(mem->FileVersion, "12");
  EXPECT_EQ(cursor, at + 16);

  auto old = MakeImage(0x3F0);
  cursor = 0;
  EXPECT_FALSE(old->ScanInfoRecord(cursor));
}

TEST(ImageInfoRecords, ScanAtTheImageEndStaysInside) {
  auto mem = MakeImage(0x400);
  // Start 0xFF00 plus cursor 0xF0 puts the scan at 0xFFF0, shortly before a record whose header
  // claims 0x7F words though the image ends after "FILE". The scan must reject it and not read on
  // past the buffer.
  mem->ProgramStart = 0xFF00;
  uint8_t* p = mem->Image + 0xFFF8;
  p[0] = 0xF0, p[1] = 0x7F, p[2] = 0x7F, p[3] = 0x2D;
  std::memcpy(p + 4, "FILE", 4);
  uint32_t cursor = 0xF0;
  EXPECT_FALSE(mem->ScanInfoRecord(cursor));
}

// The length of FileVersion sets how many digits are written, and the counter is cut or filled
// with zeros to that width: 12 in one digit is "2", 1 in two is "01", 45 in three is "045". An
// empty version writes nothing but still counts as stamped.
TEST(ImageInfoRecords, StampWritesTheLastDigitsOfTheCounter) {
  struct Case {
    const char* fileVersion;
    uint32_t counter;
    const char* digits;  // the record's digits afterwards
  };
  const Case cases[] = {{"7", 12, "2xx"}, {"99", 1, "01x"}, {"123", 45, "045"}, {"", 5, "xxx"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fileVersion);
    auto mem = MakeImage(0x400);
    const uint32_t at = PutRecord(*mem, 0, "FILENAME:PUMP:");
    // The end must lie behind both records, or the digits would fall outside the program sum and
    // its change would not show.
    mem->ProgramEnd = uint16_t(512 + PutRecord(*mem, at, "FILEVER:xxx:"));
    mem->UpdateChecksums(false);
    mem->FileVersion = c.fileVersion;
    mem->VersionCounter = c.counter;
    const uint8_t sumBefore = mem->Image[202];
    uint16_t position = 0, length = 0;
    EXPECT_TRUE(mem->StampFileVersion(position, length));
    EXPECT_EQ(Bytes(*mem, 512 + at + 12, 3), c.digits);
    // The digits begin 12 bytes into the record: 4 for its header and 8 for "FILEVER:".
    EXPECT_EQ(position, 512 + at + 12);
    EXPECT_EQ(length, strlen(c.fileVersion));
    EXPECT_TRUE(mem->VersionStamped);
    if (length != 0) {
      EXPECT_NE(mem->Image[202], sumBefore) << "the sums follow";
    }
  }
}

// A refusal must leave the code bytes alone. "FILEVER:1" is padded to ten characters, which leaves
// two bytes for the value, so three digits would run into whatever follows the record.
TEST(ImageInfoRecords, StampRefusesWhatItCannotWriteSafely) {
  auto mem = MakeImage(0x400);
  PutRecord(*mem, 0, "FILEVER:1");
  mem->FileVersion = "123";  // three digits do not fit a record with room for two
  mem->VersionCounter = 3;
  uint16_t position = 0, length = 0;
  EXPECT_FALSE(mem->StampFileVersion(position, length));
  EXPECT_EQ(mem->Image[512 + 12], '1');

  mem->FileVersion = "1234";
  PutRecord(*mem, 0, "FILEVER:1234:");
  EXPECT_FALSE(mem->StampFileVersion(position, length)) << "more than three digits";

  auto other = MakeImage(0x400);
  PutRecord(*other, 0, "PSW:X");
  EXPECT_FALSE(other->StampFileVersion(position, length));

  auto none = MakeImage(0x400);
  EXPECT_TRUE(none->StampFileVersion(position, length)) << "no record: nothing to do";
  // Success alone does not show that a version was written; VersionStamped tells the two cases
  // apart.
  EXPECT_FALSE(none->VersionStamped);
}

}  // namespace
