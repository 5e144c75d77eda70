#include "frame/core/BackupImage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <tuple>

#include "frame/core/ImageRecords.h"
#include "frame/core/tests/support/BackupRecords.h"
#include "model/CryptLib.h"
#include "model/tests/support/ResourceHeader.h"
#include "tvutil/Crc16.h"

namespace {

using backup_records::Payload;
using backup_records::Records;
using backup_records::Reseal;
using backup_records::ToEarlierBuildsOrder;
using backup_records::Word;

std::vector<uint16_t> Words(size_t n, uint16_t seed) {
  std::vector<uint16_t> w(n);
  for (size_t i = 0; i < n; ++i) w[i] = uint16_t(seed + i * 0x0101);
  return w;
}

// The full content: every area at its size, the program of an 0x400 image.
TBackupContent FullContent() {
  TBackupContent c;
  c.Description = "line one\r\nline two";
  c.HasState = true;
  c.Link.Texts = {"PLC1", "COM", "/dev/ttyS0", "a", "b", "c"};
  c.Link.Baud = 9600;
  c.Link.Parity = 2;
  c.Link.DataBits = 7;
  c.Link.StopBits = 1;
  c.Link.Station = 5;
  c.State[0] = 5;
  c.State[20] = 0x34;
  std::vector<uint8_t> image(kProjectImageSize, 0x5A);
  c.ImageRecords = MakeImageRecords(image.data(), 0x400);
  c.Contacts = Words(3976, 1);
  c.SpecialContacts = Words(90, 2);
  c.Registers1 = Words(3840, 3);
  c.Registers3 = Words(3072, 4);
  c.Registers2 = Words(3072, 5);
  c.ExtraRegisters = Words(1024, 6);
  c.SpecialRegisters = Words(328, 7);
  c.Timers = Words(256, 8);
  c.Counters16 = Words(200, 9);
  for (uint32_t i = 0; i < 56; ++i) c.Counters32.push_back(0x10000u * i + 0xFFF0u + i);
  c.FileRegisters = Words(8192, 10);
  return c;
}

// The tags of the records after the header, in order, up to the end record.
std::vector<uint16_t> Tags(const std::vector<uint8_t>& b) {
  std::vector<uint16_t> tags;
  for (const backup_records::Record& r : Records(b)) tags.push_back(r.tag);
  return tags;
}

TEST(BackupImage, RecordsFollowTheChosenAreasInFileOrder) {
  struct Case {
    const char* name;
    void (*choose)(TBackupContent& all, TBackupContent& c);
    std::vector<uint16_t> tags;
  };
  const Case kCases[] = {
      {"program only",
       [](TBackupContent& all, TBackupContent& c) { c.ImageRecords = all.ImageRecords; },
       {0x1020, 0x180A, 0x180B, 0xFFFF}},
      {"general registers below 1024",
       [](TBackupContent& all, TBackupContent& c) {
         c.Registers1 = all.Registers1;
         c.Registers3 = all.Registers3;
         c.Registers2 = all.Registers2;
       },
       {0x1020, 0x1023, 0x1024, 0x1025, 0xFFFF}},
      {"state",
       [](TBackupContent&, TBackupContent& c) { c.HasState = true; },
       {0x1020, 0x102A, 0x102B, 0xFFFF}},
      {"everything",
       [](TBackupContent& all, TBackupContent& c) { c = all; },
       {0x1020, 0x102A, 0x102B, 0x180A, 0x180B, 0x1021, 0x1022, 0x1023, 0x1024, 0x1025, 0x1030, 0x1029,
        0x1026, 0x1027, 0x1028, 0x1031, 0xFFFF}},
  };
  TBackupContent all = FullContent();
  for (const Case& k : kCases) {
    SCOPED_TRACE(k.name);
    TBackupContent c;
    k.choose(all, c);
    std::vector<uint8_t> b = BuildBackupImage(ResourceHeader(), c);
    ASSERT_FALSE(b.empty());
    EXPECT_EQ(Tags(b), k.tags);
    // The CRC of every byte before it, little-endian, right after the end record.
    EXPECT_EQ(Word(b, b.size() - 2), CRC16(b.data(), b.size() - 2, 0xFFFF));
    EXPECT_EQ(Word(b, b.size() - 8), 0xFFFF);  // end record FF FF 00 00 00 00
    EXPECT_EQ(Word(b, 192), 325);
  }
}

TEST(BackupImage, WordRecordsCountWordsAndCarryTheirSum) {
  TBackupContent c;
  c.Registers1 = Words(3840, 0x8000);
  c.Counters32 = {0x0001FFFFu, 0x00020003u};
  std::vector<uint8_t> b = BuildBackupImage(ResourceHeader(), c);
  // Description: 4 + node, then 0x1023 of 4 + 7,680 + 2 bytes.
  size_t at = kTagFileHeaderSize + 4 + Word(b, kTagFileHeaderSize + 2) + 2;
  ASSERT_EQ(Word(b, at), 0x1023);
  EXPECT_EQ(Word(b, at + 2), 3840);
  // The registers high byte first; the sum of the words as the file holds them.
  uint16_t sum = 0;
  for (size_t i = 0; i < 3840; ++i) {
    ASSERT_EQ(b[at + 4 + 2 * i] << 8 | b[at + 5 + 2 * i], c.Registers1[i]);
    sum = uint16_t(sum + Word(b, at + 4 + 2 * i));
  }
  EXPECT_EQ(Word(b, at + 4 + 7680), sum);
  at += 4 + 7680 + 2;
  // An older controller's 32-bit counters: one double word each, low byte first.
  ASSERT_EQ(Word(b, at), 0x1028);
  EXPECT_EQ(Word(b, at + 2), 2);
  EXPECT_EQ(Word(b, at + 4), 0xFFFF);
  EXPECT_EQ(Word(b, at + 6), 0x0001);
  EXPECT_EQ(Word(b, at + 12), uint16_t(0xFFFF + 0x0003));  // the first word of each
}

// A register holding 0xA1B2 and C200 holding 0xA1B2C3D4 as the controller's
// replies give them: the file holds the reply's bytes for every register of a
// generation-4 file and for an older controller's registers; an older
// controller's timers and counters are its words, low byte first, and its
// 32-bit counters double words. Read back, every value is the one written.
TEST(BackupImage, RegisterBytesAreTheRepliesOrTheOlderControllersWords) {
  TBackupContent c;
  c.Contacts = {0x0011};
  c.SpecialContacts = {0x0010};
  c.Registers1 = c.Registers3 = c.Registers2 = c.SpecialRegisters = {0xA1B2};
  c.Timers = c.Counters16 = {0xA1B2};
  c.Counters32 = {0xA1B2C3D4};
  TBackupContent newer = c;
  newer.ExtraRegisters = newer.FileRegisters = {0xA1B2};
  using Bytes = std::vector<uint8_t>;
  const Bytes kReply = {0xA1, 0xB2}, kWord = {0xB2, 0xA1};
  struct Case {
    uint16_t tag;
    Bytes older, newer;  // empty: no such record
  };
  const Case kCases[] = {
      {rtBackupContacts, {0x11, 0x00}, {0x11, 0x00}},
      {rtBackupSpecialContacts, {0x10, 0x00}, {0x10, 0x00}},
      {rtBackupRegisters1, kReply, kReply},
      {rtBackupRegisters3, kReply, kReply},
      {rtBackupRegisters2, kReply, kReply},
      {rtBackupExtraRegisters, {}, kReply},
      {rtBackupSpecialRegisters, kReply, kReply},
      {rtBackupTimers, kWord, kReply},
      {rtBackupCounters16, kWord, kReply},
      {rtBackupCounters32, {0xD4, 0xC3, 0xB2, 0xA1}, {0xA1, 0xB2, 0xC3, 0xD4}},
      {rtBackupFileRegisters, {}, kReply},
  };
  TTagFileHeader olderHeader = ResourceHeader(), newerHeader = ResourceHeader();
  olderHeader[177] = 0x3A;
  newerHeader[177] = 0x40;
  const std::vector<uint8_t> olderFile = BuildBackupImage(olderHeader, c);
  const std::vector<uint8_t> newerFile = BuildBackupImage(newerHeader, newer);
  // The extra or file registers alone make a file of generation 4: its records
  // are those of the file with such a header.
  const std::vector<uint8_t> byRecords = BuildBackupImage(olderHeader, newer);
  EXPECT_TRUE(std::equal(byRecords.begin() + kTagFileHeaderSize, byRecords.end() - 2,
                         newerFile.begin() + kTagFileHeaderSize, newerFile.end() - 2));
  for (const Case& k : kCases) {
    SCOPED_TRACE(testing::Message() << std::hex << k.tag);
    EXPECT_EQ(Payload(olderFile, k.tag), k.older);
    EXPECT_EQ(Payload(newerFile, k.tag), k.newer);
  }
  for (const auto& [file, want, order] : {std::tuple(&olderFile, &c, TBackupByteOrder::Older),
                                          std::tuple(&newerFile, &newer, TBackupByteOrder::Newer)}) {
    TTagFileHeader h{};
    TBackupContent back;
    const TBackupRead r = ParseBackupImage(file->data(), file->size(), h, back);
    EXPECT_EQ(r.ByteOrder, order);
    EXPECT_EQ(r.BadChecks, 0);
    EXPECT_EQ(back.Contacts, want->Contacts);
    EXPECT_EQ(back.Registers1, want->Registers1);
    EXPECT_EQ(back.SpecialRegisters, want->SpecialRegisters);
    EXPECT_EQ(back.Timers, want->Timers);
    EXPECT_EQ(back.Counters16, want->Counters16);
    EXPECT_EQ(back.Counters32, want->Counters32);
    EXPECT_EQ(back.ExtraRegisters, want->ExtraRegisters);
    EXPECT_EQ(back.FileRegisters, want->FileRegisters);
  }
}

TEST(BackupImage, DescriptionAndStateRecords) {
  for (const char* text : {"", "说明 one"}) {
    TBackupContent c;
    c.Description = text;
    c.HasState = true;
    c.State[0] = 7;
    std::vector<uint8_t> b = BuildBackupImage(ResourceHeader(), c);
    size_t at = kTagFileHeaderSize;
    ASSERT_EQ(Word(b, at), 0x1020);
    size_t n = strlen(text);
    // A 32-bit node length, then the text as a node writes it: count + 1, bytes, 0.
    EXPECT_EQ(Word(b, at + 2), 4 + 2 + n + 1);
    EXPECT_EQ(Word(b, at + 4), 2 + n + 1);
    EXPECT_EQ(Word(b, at + 8), n + 1);
    EXPECT_EQ(b[at + 10 + n], 0);
    at += 4 + Word(b, at + 2) + 2;
    ASSERT_EQ(Word(b, at), 0x102A);
    at += 4 + Word(b, at + 2) + 2;
    ASSERT_EQ(Word(b, at), 0x102B);
    EXPECT_EQ(Word(b, at + 2), 70);
    EXPECT_EQ(b[at + 4], 7);
  }
}

TEST(BackupImage, AreasComeFromTheirCellsOfTheControllerTable) {
  std::vector<uint16_t> table(24162);
  for (size_t i = 0; i < table.size(); ++i) table[i] = uint16_t(i);
  struct Case {
    const char* name;
    std::vector<uint16_t> TBackupContent::*words;
    size_t first, count;
  };
  const Case kCases[] = {
      {"contacts", &TBackupContent::Contacts, 0, 3976},
      {"special contacts", &TBackupContent::SpecialContacts, 3976, 90},
      {"R0-R3839", &TBackupContent::Registers1, 4066, 3840},
      {"R5000-R8071", &TBackupContent::Registers2, 7906, 3072},
      {"D0-D3071", &TBackupContent::Registers3, 10978, 3072},
      {"D3072-D4095", &TBackupContent::ExtraRegisters, 14946, 1024},
      {"R3840-R4167", &TBackupContent::SpecialRegisters, 14050, 328},
      {"T0-T255", &TBackupContent::Timers, 14378, 256},
      {"C0-C199", &TBackupContent::Counters16, 14634, 200},
      {"file registers", &TBackupContent::FileRegisters, 15970, 8192},
  };
  TBackupAreaChoice all{true, true, true, true, true, true, true};
  TBackupContent c;
  TakeBackupAreas(table, all, c);
  for (const Case& k : kCases) {
    SCOPED_TRACE(k.name);
    const std::vector<uint16_t>& w = c.*k.words;
    ASSERT_EQ(w.size(), k.count);
    EXPECT_EQ(w.front(), uint16_t(k.first));
    EXPECT_EQ(w.back(), uint16_t(k.first + k.count - 1));
  }
  // C200-C255: two cells each, the first the high half.
  ASSERT_EQ(c.Counters32.size(), 56u);
  EXPECT_EQ(c.Counters32[0], 14834u << 16 | 14835u);
  EXPECT_EQ(c.Counters32[55], 14944u << 16 | 14945u);
  // Areas not chosen stay out; the extra registers only when asked.
  TBackupAreaChoice some;
  some.Registers = true;
  TakeBackupAreas(table, some, c);
  EXPECT_EQ(c.Registers1.size(), 3840u);
  EXPECT_TRUE(c.ExtraRegisters.empty());
  EXPECT_TRUE(c.Contacts.empty());
  EXPECT_TRUE(c.Counters32.empty());
  // A table too short gives empty areas, never reads past it.
  TakeBackupAreas(std::vector<uint16_t>(100), all, c);
  EXPECT_TRUE(c.Registers1.empty());
  EXPECT_EQ(c.Contacts.size(), 0u);
}

TEST(BackupImage, HeaderBackupFields) {
  TTagFileHeader h = ResourceHeader();
  SetBackupHeaderFields(h, "", "");
  for (size_t at : {202, 206}) EXPECT_EQ(h[at], 0);
  for (size_t i = 208; i < 226; ++i) EXPECT_EQ(h[i], 0) << i;
  SetBackupHeaderFields(h, "ID1234", "ABCDEFGH");
  EXPECT_EQ(h[202], 1);
  EXPECT_EQ(h[206], 1);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(&h[208]), 8), "ABCDEFGH");
  EXPECT_EQ(std::string(reinterpret_cast<char*>(&h[218]), 8), std::string("ID1234\0\0", 8));
  EXPECT_EQ(h[216], 0);
  EXPECT_EQ(Word(std::vector<uint8_t>(h.begin(), h.end()), 192), 325);
}

TEST(BackupImage, ParsesWhatItBuiltAndFindsDamage) {
  TBackupContent all = FullContent();
  std::vector<uint8_t> b = BuildBackupImage(ResourceHeader(), all);
  TTagFileHeader h{};
  TBackupContent back;
  TBackupRead r = ParseBackupImage(b.data(), b.size(), h, back);
  EXPECT_TRUE(r.CrcOk);
  EXPECT_TRUE(r.EndRead);
  EXPECT_EQ(r.BadChecks, 0);
  EXPECT_EQ(r.Malformed, 0);
  EXPECT_EQ(back.Description, all.Description);
  EXPECT_EQ(back.Link, all.Link);
  EXPECT_EQ(back.State, all.State);
  ASSERT_EQ(back.ImageRecords.size(), 2u);
  EXPECT_EQ(back.ImageRecords[1].Payload, all.ImageRecords[1].Payload);
  EXPECT_FALSE(back.ImageRecords[0].Check.has_value());
  EXPECT_EQ(back.Registers2, all.Registers2);
  EXPECT_EQ(back.Counters32, all.Counters32);
  EXPECT_EQ(back.FileRegisters, all.FileRegisters);
  // The header as given, with this program's mark in its reserved bytes.
  const TTagFileHeader given = ResourceHeader();
  for (size_t i = 0; i < kTagFileHeaderSize; ++i) {
    const bool mark = i >= kBackupMarkAt && i < kBackupMarkAt + kBackupMark.size();
    EXPECT_EQ(b[i], mark ? kBackupMark[i - kBackupMarkAt] : given[i]) << i;
  }
  EXPECT_TRUE(r.Marked);

  // A changed data word: the CRC and its record's sum tell.
  std::vector<uint8_t> bad = b;
  bad[bad.size() - 100] ^= 1;
  r = ParseBackupImage(bad.data(), bad.size(), h, back);
  EXPECT_FALSE(r.CrcOk);
  EXPECT_EQ(r.BadChecks, 1);
  // Every cut stays inside the bytes and never claims the end record.
  for (size_t cut : {size_t(0), size_t(10), size_t(300), b.size() / 2, b.size() - 7}) {
    r = ParseBackupImage(b.data(), cut, h, back);
    EXPECT_FALSE(r.EndRead) << cut;
  }
}

TEST(BackupImage, EnciphersAtomicallyAndDeciphersBack) {
  std::filesystem::path dir = std::filesystem::temp_directory_path() / "quillon_backupimage_test";
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  std::vector<uint8_t> plain = BuildBackupImage(ResourceHeader(), FullContent());
  TCryptLib cipher;
  std::string path = (dir / "a.jsb").string();
  ASSERT_TRUE(WriteBackupFile(path, plain, cipher));
  std::ifstream in(path, std::ios::binary);
  std::vector<uint8_t> file((std::istreambuf_iterator<char>(in)), {});
  std::vector<uint8_t> back;
  ASSERT_TRUE(TCryptLib().DecryptFileData(file, back));
  EXPECT_EQ(back, plain);
  // A folder that doesn't exist: refused, nothing written.
  EXPECT_FALSE(WriteBackupFile((dir / "no" / "b.jsb").string(), plain, cipher));
  // A target that is a folder: refused, the folder stays.
  std::filesystem::create_directories(dir / "c.jsb");
  EXPECT_FALSE(WriteBackupFile((dir / "c.jsb").string(), plain, cipher));
  std::filesystem::remove_all(dir);
}

}  // namespace

namespace {

// What the restore refuses, a row each: the reading stops at a cut, at a tag
// no backup carries, and marks a record longer than its area.
TEST(BackupImage, ReaderMarksWhatARestoreRefuses) {
  TBackupContent c;
  c.Description = "d";
  c.Registers1 = Words(3840, 3);
  c.Timers = Words(256, 8);
  const std::vector<uint8_t> good = BuildBackupImage(ResourceHeader(), c);
  const size_t firstData = kTagFileHeaderSize + 4 + Word(good, kTagFileHeaderSize + 2) + 2;
  ASSERT_EQ(Word(good, firstData), rtBackupRegisters1);
  struct Case {
    const char* name;
    std::function<void(std::vector<uint8_t>&)> change;
    bool cut, unknown, oversized;
  };
  const Case kCases[] = {
      {"whole", [](std::vector<uint8_t>&) {}, false, false, false},
      {"cut inside the registers", [&](std::vector<uint8_t>& b) { b.resize(firstData + 1000); }, true, false,
       false},
      {"cut inside a length", [&](std::vector<uint8_t>& b) { b.resize(firstData + 3); }, true, false, false},
      {"unknown tag", [&](std::vector<uint8_t>& b) { b[firstData] = 0x77; }, false, true, false},
      {"registers longer than R0-R3839",
       [&](std::vector<uint8_t>& b) {
         // 3,841 words: the record takes the two bytes of its check word and
         // the next tag's first byte reads as the check; the stray bytes after it
         // make no record of their own.
         b[firstData + 2] = uint8_t(3841 & 0xFF);
         b[firstData + 3] = uint8_t(3841 >> 8);
       },
       false, true, true},
  };
  for (const Case& k : kCases) {
    SCOPED_TRACE(k.name);
    std::vector<uint8_t> b = good;
    k.change(b);
    if (b.size() > 2) Reseal(b);
    TTagFileHeader h{};
    TBackupContent back;
    const TBackupRead r = ParseBackupImage(b.data(), b.size(), h, back);
    EXPECT_EQ(r.Cut, k.cut);
    EXPECT_EQ(r.Unknown, k.unknown);
    EXPECT_EQ(r.Oversized, k.oversized);
    EXPECT_EQ(r.EndRead, !k.cut && !k.unknown);
  }
  // The unknown tag is told; the 4.x records mark the file as such.
  std::vector<uint8_t> b = good;
  b[firstData] = 0x77;
  TTagFileHeader h{};
  TBackupContent back;
  EXPECT_EQ(ParseBackupImage(b.data(), b.size(), h, back).UnknownTag, 0x1077);
  EXPECT_FALSE(ParseBackupImage(good.data(), good.size(), h, back).Generation4Records);
  c.FileRegisters = Words(10, 1);
  b = BuildBackupImage(ResourceHeader(), c);
  EXPECT_TRUE(ParseBackupImage(b.data(), b.size(), h, back).Generation4Records);
}

// What a backup took from the controller table goes back to the same cells;
// cells of areas it doesn't hold stay as they were.
TEST(BackupImage, AreasGoBackToTheirCells) {
  std::vector<uint16_t> table(24162);
  for (size_t i = 0; i < table.size(); ++i) table[i] = uint16_t(i * 7);
  TBackupContent all;
  TakeBackupAreas(table, {true, true, true, true, true, true, true}, all);
  std::vector<uint16_t> blank(table.size(), 0xEEEE);
  const TBackupAreaChoice found = PutBackupAreas(all, blank);
  EXPECT_TRUE(found.Bits && found.SpecialBits && found.Registers && found.SpecialRegisters &&
              found.TimerCounter && found.FileRegisters && found.ExtraRegisters);
  for (size_t i = 0; i < 24162; ++i) ASSERT_EQ(blank[i], table[i]) << i;

  TBackupContent some;
  some.Registers2 = Words(3072, 1);
  some.Counters32 = {0x12345678};
  blank.assign(table.size(), 0xEEEE);
  const TBackupAreaChoice part = PutBackupAreas(some, blank);
  EXPECT_FALSE(part.Registers) << "only the first register record chooses the general registers";
  EXPECT_TRUE(part.TimerCounter);
  EXPECT_EQ(blank[7906], 1);
  EXPECT_EQ(blank[14834], 0x1234);
  EXPECT_EQ(blank[14835], 0x5678);
  EXPECT_EQ(blank[4066], 0xEEEE);
  EXPECT_EQ(blank[14836], 0xEEEE);
  // A table too short is never written past.
  std::vector<uint16_t> small(100, 1);
  PutBackupAreas(all, small);
  EXPECT_EQ(small.size(), 100u);
}

// Files of earlier builds carry no mark of their order: an unmarked
// generation-4 file is read in theirs when the port registers among its
// special registers read as port settings in that order only (as the state
// block holds them, where it is there); else in the replies' order, and a
// file without the special registers, or of an older controller, reads with
// its bytes the other way. A file of this build carries its mark and is read
// in its own order, whatever its port registers hold.
TEST(BackupImage, FilesOfEarlierBuildsAreReadInTheirOwnOrder) {
  struct PortValues {
    uint16_t r4050, r4146, r4158, r4043, r4044;
  };
  const PortValues kSettings{0x5506, 0x5607, 0x0000, 0x5508, 0x0001};
  const PortValues kReversed{0x0655, 0x0756, 0x0000, 0x0855, 0x0100};  // settings only low byte first
  // Not settings, but they would read as settings low byte first.
  const PortValues kNoSettings{0x2100, 0x2100, 0x2100, 0x2100, 0x2100};
  const PortValues kZero{};
  struct Case {
    const char* name;
    PortValues ports;
    bool earlierBuild, state, special, generation4;
    TBackupByteOrder order;
    bool asWritten;
  };
  const Case kCases[] = {
      {"an earlier build's file", kSettings, true, false, true, true, TBackupByteOrder::EarlierBuild, true},
      {"one with its state block", kSettings, true, true, true, true, TBackupByteOrder::EarlierBuild, true},
      {"a file of this build", kSettings, false, true, true, true, TBackupByteOrder::Newer, true},
      {"a file of this build whose ports would fit an earlier build's order", kNoSettings, false, false, true,
       true, TBackupByteOrder::Newer, true},
      {"a file of this build with settings only low byte first", kReversed, false, false, true, true,
       TBackupByteOrder::Newer, true},
      {"ports that read as settings low byte first, told by the state block", kReversed, false, true, true,
       true, TBackupByteOrder::Newer, true},
      {"an earlier build's file whose ports are 0", kZero, true, false, true, true, TBackupByteOrder::Newer,
       false},
      {"an earlier build's file without the special registers", kSettings, true, false, false, true,
       TBackupByteOrder::Newer, false},
  };
  for (const Case& k : kCases) {
    SCOPED_TRACE(k.name);
    TBackupContent c;
    c.Registers1 = Words(3840, 0x0102);
    c.Timers = Words(256, 0x0304);
    c.Counters32 = {0xA1B2C3D4, 0x00010002};
    if (k.special) {
      c.SpecialRegisters = Words(328, 0x1357);
      const std::pair<uint16_t, uint16_t> kPorts[] = {{4050, k.ports.r4050},
                                                      {4146, k.ports.r4146},
                                                      {4158, k.ports.r4158},
                                                      {4043, k.ports.r4043},
                                                      {4044, k.ports.r4044}};
      for (const auto& [reg, value] : kPorts) {
        c.SpecialRegisters[reg - 3840u] = value;
        if (k.state)
          for (const TStatePortWord& p : kStatePortWords)
            if (p.Register == reg) {
              c.State[p.StateAt] = uint8_t(value);
              c.State[p.StateAt + 1] = uint8_t(value >> 8);
            }
      }
    }
    c.HasState = k.state;
    TTagFileHeader header = ResourceHeader();
    header[177] = k.generation4 ? 0x40 : 0x3A;
    std::vector<uint8_t> b = BuildBackupImage(header, c);
    if (k.earlierBuild) ToEarlierBuildsOrder(b);
    TTagFileHeader h{};
    TBackupContent back;
    const TBackupRead r = ParseBackupImage(b.data(), b.size(), h, back);
    EXPECT_EQ(r.Marked, !k.earlierBuild);
    EXPECT_EQ(r.ByteOrder, k.order);
    EXPECT_EQ(r.BadChecks, 0) << "an earlier build's checks hold as well";
    EXPECT_EQ(back.Registers1 == c.Registers1, k.asWritten);
    EXPECT_EQ(back.Timers == c.Timers, k.asWritten);
    EXPECT_EQ(back.Counters32 == c.Counters32, k.asWritten);
    if (k.asWritten) {
      EXPECT_EQ(back.SpecialRegisters, c.SpecialRegisters);
    }
  }
  // An older controller's file is read in its own order only.
  TBackupContent c;
  c.SpecialRegisters = Words(328, 0x1357);
  c.SpecialRegisters[4050 - 3840] = 0x5506;
  TTagFileHeader older = ResourceHeader();
  older[177] = 0x3A;
  std::vector<uint8_t> b = BuildBackupImage(older, c);
  TTagFileHeader h{};
  TBackupContent back;
  EXPECT_EQ(ParseBackupImage(b.data(), b.size(), h, back).ByteOrder, TBackupByteOrder::Older);
  EXPECT_EQ(back.SpecialRegisters, c.SpecialRegisters);
}

}  // namespace
