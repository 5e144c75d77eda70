// The export as the project loader calls it: real files and a real format table in the
// test's program folder. Files are written from the image reading must give.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "ZrdFormat.h"
#include "platform/Paths.h"
#include "support/ZrdWriter.h"
#include "wrenutil/Wrenutil.h"

namespace {

using namespace wrenutil;
using namespace zrdtest;

// Differs from the 0xFF that ReadZrd fills in first, so an untouched image can be told from a
// cleared one.
constexpr uint8_t kUntouched = 0x5A;

// The error starts at -1, which is no ZrdError, so a call that never sets it can't pass for a
// success or a known fault.
struct ReadResult {
  bool ok = false;
  int error = -1;
  std::vector<uint8_t> image = std::vector<uint8_t>(kImageSize, kUntouched);
};

ReadResult Read(const std::string& path) {
  ReadResult r;
  r.ok = ProcReadZRD(path.c_str(), r.image.data(), &r.error);
  return r;
}

// Tests the half-open range from..to, so the default covers the whole image.
bool AllBytes(const std::vector<uint8_t>& v, uint8_t b, int from = 0, int to = kImageSize) {
  return std::all_of(v.begin() + from, v.begin() + to, [b](uint8_t x) { return x == b; });
}

std::vector<uint8_t> Bytes(const std::vector<uint8_t>& v, int from, int n) {
  return {v.begin() + from, v.begin() + from + n};
}

// File offset of a block A byte, by its image offset.
constexpr int InFileA(int imageOffset) { return kFileBlockA + imageOffset - kImgBlockA; }

// Stores the low byte first, as ReadSigned16LE expects. A negative value keeps its two's
// complement bytes: -2 becomes FE FF and reads back as -2.
void PutWordLE(std::vector<uint8_t>& file, int at, int value) {
  file[size_t(at)] = uint8_t(value);
  file[size_t(at) + 1] = uint8_t(value >> 8);
}

// Gives each test a format table of its own, because ProcReadZRD loads the table from disk on
// every call. A test that changes the table member must install it again before reading, or the
// file on disk and the member no longer agree.
class ProcReadZRDTest : public ::testing::Test {
 protected:
  void SetUp() override { InstallTable(table); }
  void TearDown() override { RemoveTable(); }

  // Must be declared before the table, whose initializer already draws from it. The fixed seed
  // starts every test from the same engine state.
  std::mt19937 rng{20240601};
  ZrdTable table = RandomTable(rng);
};

TEST_F(ProcReadZRDTest, RoundTripsEveryVariantRestorationFlagAndTypeLetter) {
  struct Version {
    uint8_t version, subVersion;
    const char* what;
  };
  // R is 0 only for version "2" with a sub-version below "2". The second entry uses the byte 0,
  // not the character "0", to reach the bottom of that range.
  const Version versions[] = {
      {'2', '1', "R = 0"}, {'2', 0, "R = 0"}, {'2', '2', "R = 1"}, {'3', '0', "R = 1"}};
  for (const Version& v : versions) {
    // Any nonzero H selects the variant, so 0x80 must act like 1.
    for (uint8_t variant : {0, 1, 0x80}) {
      for (uint8_t type : {uint8_t('S'), uint8_t('T'), uint8_t('U'), uint8_t('V'), uint8_t(0xFF)}) {
        for (int round = 0; round < 3; ++round) {
          table = RandomTable(rng);
          InstallTable(table);
          const ZrdSpec spec = RandomSpec(rng, {v.version, v.subVersion, variant, type, true}, table);
          const std::string path = WriteScratchFile("roundtrip.zrd", *WriteZrd(spec, table));
          const ReadResult r = Read(path);
          SCOPED_TRACE(testing::Message() << v.what << " H=" << int(variant) << " type=" << int(type));
          EXPECT_TRUE(r.ok);
          EXPECT_EQ(r.error, kZrdOk);
          // Compared as a bool so that a failure doesn't print the image contents.
          EXPECT_TRUE(r.image == spec.image);
        }
      }
    }
  }
}

TEST_F(ProcReadZRDTest, NoSecondPartWhenItsBlockCountIsZero) {
  const ZrdSpec spec = RandomSpec(rng, {'3', '0', 1, 'U', false}, table);
  std::vector<uint8_t> file = *WriteZrd(spec, table);
  // These would make two whole blocks, but the header's count alone decides what is read as part
  // 2.
  file.insert(file.end(), 256, 0x11);  // trailing bytes are no second part
  const ReadResult r = Read(WriteScratchFile("nopart2.zrd", file));
  EXPECT_TRUE(r.ok);
  EXPECT_TRUE(r.image == spec.image);
  // The gap between the end of part 1 and block B must keep the initial 0xFF fill.
  EXPECT_TRUE(AllBytes(r.image, 0xFF, spec.Base() + spec.blocks1 * kBlockSize, kImgBlockB));
}

TEST_F(ProcReadZRDTest, DescramblingStopsAtTheSecondUnprogrammedWord) {
  ZrdSpec spec = RandomSpec(rng, {'3', '0', 1, 'T', true}, table);
  const ZrdParams p = spec.Params();
  // Without 0 and 255 no word here is 0x0000 or 0xFFFF by chance. Complementing maps 1..254 onto
  // itself, so the scrambled words can't be either.
  for (int i = p.start; i < p.end; ++i)
    spec.image[size_t(i)] = uint8_t(std::uniform_int_distribution<int>(1, 254)(rng));
  // Both distances from START are even, so each pair of 0xFF bytes lines up with a word of the
  // descrambling pass. The 40 bytes between them show that the first such word is only skipped.
  const int first = p.start + 20, second = p.start + 60;
  spec.image[size_t(first)] = spec.image[size_t(first) + 1] = 0xFF;
  spec.image[size_t(second)] = spec.image[size_t(second) + 1] = 0xFF;
  // ReadZrd skips all-zero fields, so field restoration plays no part in this file.
  for (int field : {kImgField1, kImgField2}) std::fill_n(spec.image.begin() + field, kFieldSize, 0);

  const std::vector<uint8_t> file = *WriteZrd(spec, table);
  const ReadResult r = Read(WriteScratchFile("twoempty.zrd", file));
  ASSERT_TRUE(r.ok);
  // For type "T" this is 0x140 - 0x100 = 0x40, so image offset 0x100 is found at file offset
  // 0x140.
  EXPECT_TRUE(r.image == spec.image);
  // Before the second 0xFFFF word the file holds scrambled code, after it the code as is.
  const int fileAt = kFilePart1 - p.base;  // file offset of image offset 0 within part 1
  EXPECT_NE(Bytes(file, fileAt + p.start, second - p.start), Bytes(r.image, p.start, second - p.start));
  EXPECT_EQ(Bytes(file, fileAt + second, p.end - second), Bytes(r.image, second, p.end - second));
}

TEST_F(ProcReadZRDTest, FaultsGiveTheirErrorCodes) {
  const ZrdSpec spec = RandomSpec(rng, {'3', '0', 1, 'S', true}, table);
  const std::vector<uint8_t> valid = *WriteZrd(spec, table);
  const int part2 = kFilePart1 + spec.blocks1 * kBlockSize;
  // A full read first, so the short header below shows nothing of it is reused.
  ASSERT_TRUE(Read(WriteScratchFile("valid.zrd", valid)).ok);

  using Edit = std::function<void(std::vector<uint8_t>&)>;
  const auto truncate = [](int size) { return Edit([size](auto& f) { f.resize(size_t(size)); }); };
  const auto set = [](int at, uint8_t v) { return Edit([at, v](auto& f) { f[size_t(at)] = v; }); };
  // Patches the words in the file's block A, from where they reach the image before ParamsOf reads
  // them.
  const auto startEnd = [](int start, int end) {
    return Edit([start, end](auto& f) {
      PutWordLE(f, InFileA(kImgStart), start);
      PutWordLE(f, InFileA(kImgEnd), end);
    });
  };
  struct Fault {
    const char* name;
    Edit edit;
    int error;
  };
  // The block count cases come in pairs around a limit. From base 0x2800, 0xB0 blocks end exactly
  // at 0x8000 and pass the size check, so the file is merely too short for them; 0xB1 blocks fail
  // the size check itself. Likewise 0xCE blocks of part 2 fill 0x6700 bytes and start at 0, while
  // 0xCF would start below it.
  const Fault faults[] = {
      {"version 4", set(kHdrVersion, '4'), kZrdBadVersion},
      {"empty file", truncate(0), kZrdBadVersion},
      {"short header", truncate(kHeaderSize - 1), kZrdBadVersion},
      {"short block A", truncate(kFileBlockB - 1), kZrdUnreadable},
      {"short block B", truncate(kFilePart1 - 1), kZrdUnreadable},
      {"type letter W", set(InFileA(kImgTypeLetter), 'W'), kZrdUnreadable},
      {"short code part 1", truncate(part2 - 1), kZrdShortPart1},
      {"short code part 2", truncate(int(valid.size()) - 1), kZrdShortPart2},
      {"part 1 ends at the image end", set(kHdrBlocks1, 0xB0), kZrdShortPart1},
      {"part 1 past the image end", set(kHdrBlocks1, 0xB1), kZrdUnreadable},
      {"part 2 starts at 0", set(kHdrBlocks2, 0xCE), kZrdShortPart2},
      {"part 2 before the image", set(kHdrBlocks2, 0xCF), kZrdUnreadable},
      {"START after END", startEnd(0x3000, 0x2FFE), kZrdUnreadable},
      {"negative START", startEnd(-2, 0x3000), kZrdUnreadable},
      {"restoration reads past the image", startEnd(0x7FF0, 0x7FF0), kZrdUnreadable},
      {"check byte 1", set(kHdrCheck1, uint8_t(valid[kHdrCheck1] + 1)), kZrdCheckFailed},
      {"check byte 2", set(kHdrCheck2, uint8_t(valid[kHdrCheck2] ^ 0x40)), kZrdCheckFailed},
  };
  for (const Fault& f : faults) {
    // Each fault starts from a fresh copy of the valid file, so the edits don't add up.
    std::vector<uint8_t> file = valid;
    f.edit(file);
    const ReadResult r = Read(WriteScratchFile("fault.zrd", file));
    EXPECT_FALSE(r.ok) << f.name;
    EXPECT_EQ(r.error, f.error) << f.name;
    // Only a rejected header is sure to leave the image all 0xFF; the later faults come after
    // blocks have been placed.
    if (f.error == kZrdBadVersion) {
      EXPECT_TRUE(AllBytes(r.image, 0xFF)) << f.name;
    }
  }
}

TEST_F(ProcReadZRDTest, UnknownTypeLetterLeavesBlocksAAndBPlaced) {
  const ZrdSpec spec = RandomSpec(rng, {'3', '0', 0, 'V', true}, table);
  std::vector<uint8_t> file = *WriteZrd(spec, table);
  // The letter is looked at after both blocks are copied and before any code is, which fixes what
  // the image may hold.
  file[InFileA(kImgTypeLetter)] = 'W';
  const ReadResult r = Read(WriteScratchFile("typew.zrd", file));
  EXPECT_EQ(r.error, kZrdUnreadable);
  EXPECT_EQ(Bytes(r.image, kImgBlockA, kBlockSize), Bytes(file, kFileBlockA, kBlockSize));
  EXPECT_EQ(Bytes(r.image, kImgBlockB, kBlockSize), Bytes(file, kFileBlockB, kBlockSize));
  // Block B lies below block A in the image although it follows it in the file, so the untouched
  // areas are those below 0x6700 and from 0x6800 up.
  EXPECT_TRUE(AllBytes(r.image, 0xFF, 0, kImgBlockB));
  EXPECT_TRUE(AllBytes(r.image, 0xFF, kImgBlockA + kBlockSize));
}

TEST_F(ProcReadZRDTest, OffsetsLeavingTheImageAreRefusedWhateverTheFields) {
  // With the fields all zero nothing is restored; the check bytes would still read past the end.
  ZrdSpec spec = RandomSpec(rng, {'3', '0', 1, 'S', true}, table);
  for (int field : {kImgField1, kImgField2}) std::fill_n(spec.image.begin() + field, kFieldSize, 0);
  std::vector<uint8_t> file = *WriteZrd(spec, table);
  // START is valid in itself and not above END, so the range check passes. The variant's sum takes
  // odd offsets from START, and at 65 it would reach 0x8001, past the image, so CheckBytes gives
  // nothing.
  PutWordLE(file, InFileA(kImgStart), 0x7FC0);
  PutWordLE(file, InFileA(kImgEnd), 0x7FFF);
  EXPECT_EQ(Read(WriteScratchFile("late.zrd", file)).error, kZrdUnreadable);
}

TEST_F(ProcReadZRDTest, FileThatCannotBeOpenedLeavesTheImageUntouched) {
  // A missing file, a folder and an empty path must all end in the same code.
  for (const std::string& path : {ProgramDir() + "/no such file.zrd", ProgramDir(), std::string()}) {
    const ReadResult r = Read(path);
    EXPECT_FALSE(r.ok) << path;
    EXPECT_EQ(r.error, kZrdCannotOpen) << path;
    EXPECT_TRUE(AllBytes(r.image, kUntouched)) << path;
  }
  int error = -1;
  // A null path or image is answered before anything is read or written, and the error is still
  // reported through its pointer.
  EXPECT_FALSE(ProcReadZRD(nullptr, nullptr, &error));
  EXPECT_EQ(error, kZrdCannotOpen);
}

TEST_F(ProcReadZRDTest, WithoutAUsableTableEveryFileFailsItsCheck) {
  const ZrdSpec spec = RandomSpec(rng, {'2', '2', 1, 'T', true}, table);
  const std::string path = WriteScratchFile("table.zrd", *WriteZrd(spec, table));
  // Shows that the file is good with its own table, so the failures below come from the table
  // alone.
  ASSERT_TRUE(Read(path).ok);

  std::string withZero = TableText(table);
  // A 0 would be a divisor in the descrambling, so the parser must refuse the whole table.
  withZero[0] = '0';
  ZrdTable other = RandomTable(rng);
  // An equal table would let the last case succeed.
  ASSERT_NE(other.cells, table.cells);
  struct Case {
    const char* name;
    std::function<void()> install;
  };
  // The last case has a table that parses, so only the comparison of the check bytes can turn the
  // file down.
  const Case cases[] = {
      {"no table file", [] { RemoveTable(); }},
      {"a 0 in the table", [&] { InstallTableText(withZero); }},
      {"35 values", [&] { InstallTableText(TableText(table).substr(2)); }},
      {"another table", [&] { InstallTable(other); }},
  };
  for (const Case& c : cases) {
    c.install();
    const ReadResult r = Read(path);
    EXPECT_FALSE(r.ok) << c.name;
    EXPECT_EQ(r.error, kZrdCheckFailed) << c.name;
  }
  // Success with the right table back in place shows that no failed or different table is
  // remembered between calls.
  InstallTable(table);
  EXPECT_TRUE(Read(path).ok);
}

}  // namespace
