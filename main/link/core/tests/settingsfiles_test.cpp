/*
 * Writes the simulator settings and the link trace to temporary directories, reads them back and
 * feeds damaged files to both loaders. The settings are a plain tagged record around a block,
 * saved only when marked changed. The trace is a ring whose write position travels in its own
 * first bytes, and it passes through the cipher on the way. In both cases a failed load must leave
 * the target reset, not holding its former values.
 */
#include "link/core/SettingsFiles.h"

#include <gtest/gtest.h>

#include "model/CryptLib.h"
#include "model/tests/support/TempDir.h"

namespace {

TEST(SimSettingsFile, WrittenOnlyAfterAChange) {
  TempDir dir;
  AnsiString path = dir.File("tovrin.smf");
  TSimSettings s;
  for (size_t i = 0; i < kSimSettingsSize; ++i) s.Block[i] = uint8_t(i);
  // Changed is still false here, so the save reports false and leaves no file behind.
  EXPECT_FALSE(SaveSimSettingsFile(path, s));
  EXPECT_FALSE(Exists(path));

  s.Changed = true;
  ASSERT_TRUE(SaveSimSettingsFile(path, s));
  std::vector<uint8_t> bytes = ReadBytes(path);
  ASSERT_EQ(bytes.size(), 624u);
  // Tag 0x9000 and length 0x026A = 618, both low byte first. With 4 bytes of head and 2 closing
  // zeros this makes the 624 bytes.
  EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 4),
            (std::vector<uint8_t>{0x00, 0x90, 0x6A, 0x02}));
  EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + 4, bytes.end() - 2),
            std::vector<uint8_t>(s.Block.begin(), s.Block.end()));
  EXPECT_EQ(std::vector<uint8_t>(bytes.end() - 2, bytes.end()), (std::vector<uint8_t>{0, 0}));

  TSimSettings back;
  // Set beforehand so that the check below proves the load clears it.
  back.Changed = true;
  ASSERT_TRUE(LoadSimSettingsFile(path, back));
  EXPECT_TRUE(back.Loaded);
  EXPECT_FALSE(back.Changed);
  EXPECT_EQ(back.Block, s.Block);
}

TEST(SimSettingsFile, OtherRecordsLeaveTheBlockZero) {
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
  };
  // The head gives 0x0258 = 600 and 600 bytes do follow, so the length alone is what the loader
  // refuses.
  std::vector<uint8_t> length600{0x00, 0x90, 0x58, 0x02};
  length600.resize(4 + 600 + 2, 0x31);
  std::vector<uint8_t> otherTag{0x01, 0x90, 0x6A, 0x02};
  otherTag.resize(624, 0x31);
  // The head promises 618 bytes but only 396 follow it.
  std::vector<uint8_t> shortBlock{0x00, 0x90, 0x6A, 0x02};
  shortBlock.resize(400, 0x31);
  const Case kCases[] = {
      {"Length600", length600}, {"OtherTag", otherTag}, {"ShortBlock", shortBlock}, {"Empty", {}}};
  for (const Case& c : kCases) {
    TempDir dir;
    WriteBytes(dir.File("tovrin.smf"), c.bytes);
    TSimSettings s;
    // Old contents and a set Loaded flag show that a failed load clears both.
    s.Block.fill(7);
    s.Loaded = true;
    EXPECT_FALSE(LoadSimSettingsFile(dir.File("tovrin.smf"), s)) << c.name;
    EXPECT_FALSE(s.Loaded) << c.name;
    EXPECT_EQ(s.Block, TSimSettings().Block) << c.name;
  }
  TSimSettings s;
  EXPECT_FALSE(LoadSimSettingsFile("/nonexistent/tovrin.smf", s));
}

// The link's ring with its write position and sequence number.
struct Trace {
  std::vector<uint8_t> Buffer = std::vector<uint8_t>(kLinkTraceSize);
  // Position 10 is the lowest one the loader accepts; the bytes below it are not record space, and
  // 9 is refused in the test of bad files.
  int32_t TraceWritePos = 10;
  int32_t FrameSeqNo = 0;
  bool Load(const AnsiString& path, TCryptLib& cipher) {
    return LoadTraceFile(path, cipher, Buffer, TraceWritePos, FrameSeqNo);
  }
  bool Save(const AnsiString& path, TCryptLib& cipher) {
    return SaveTraceFile(path, cipher, Buffer, TraceWritePos, FrameSeqNo);
  }
};

TEST(TraceFile, KeepsWritePositionAndSequence) {
  TempDir dir;
  AnsiString path = dir.File("quillon.cmf");
  TCryptLib cipher("480317", 4725, 3092, true);
  Trace trace;
  trace.Buffer[10] = 0x02;
  trace.Buffer[11] = 'A';
  trace.TraceWritePos = 12345;
  trace.FrameSeqNo = 77;
  ASSERT_TRUE(trace.Save(path, cipher));
  // The area is stored enciphered and compressed, never plain.
  std::vector<uint8_t> stored = ReadBytes(path);
  EXPECT_LT(stored.size(), kLinkTraceSize / 4);

  Trace back;
  // A leftover byte that the load must overwrite with the stored zero.
  back.Buffer[500] = 9;
  ASSERT_TRUE(back.Load(path, cipher));
  EXPECT_EQ(back.TraceWritePos, 12345);
  EXPECT_EQ(back.FrameSeqNo, 77);
  EXPECT_EQ(back.Buffer[11], 'A');
  EXPECT_EQ(back.Buffer[500], 0);
  EXPECT_EQ(back.Buffer[0], 0x39);  // 12345 = 0x3039, low byte first
}

TEST(TraceFile, BadFilesGiveTheEmptyTrace) {
  TCryptLib cipher("480317", 4725, 3092, true);
  // Seals the plain area with the same cipher the loader gets, so that these cases fail on their
  // contents and not on the decryption.
  auto sealed = [&](std::vector<uint8_t> plain) { return cipher.EncryptFileData(plain); };
  std::vector<uint8_t> good(kLinkTraceSize, 0);
  std::vector<uint8_t> farPos = good;
  farPos[0] = 0x01;
  farPos[1] = 0x20;
  farPos[2] = 0x03;  // 0x032001, past the area
  std::vector<uint8_t> lowPos = good;
  lowPos[0] = 9;
  struct Case {
    const char* name;
    std::vector<uint8_t> file;
  };
  const Case kCases[] = {
      {"WrongKeys", TCryptLib("480317", 4725, 3093, true).EncryptFileData(good)},
      {"WrongSize", sealed(std::vector<uint8_t>(1000, 0))},
      {"PositionPastTheArea", sealed(farPos)},
      {"PositionBelowTheFirstRecord", sealed(lowPos)},
      {"TooShort", {1, 2, 3}},
  };
  for (const Case& c : kCases) {
    TempDir dir;
    WriteBytes(dir.File("quillon.cmf"), c.file);
    Trace t;
    // All three values differ from an empty trace, which is what a failed load has to restore.
    t.Buffer[20] = 5;
    t.TraceWritePos = 99;
    t.FrameSeqNo = 3;
    EXPECT_FALSE(t.Load(dir.File("quillon.cmf"), cipher)) << c.name;
    EXPECT_EQ(t.TraceWritePos, 10) << c.name;
    EXPECT_EQ(t.FrameSeqNo, 0) << c.name;
    EXPECT_EQ(t.Buffer[20], 0) << c.name;
  }
  Trace t;
  EXPECT_FALSE(t.Load("/nonexistent/quillon.cmf", cipher));
  EXPECT_EQ(t.TraceWritePos, 10);
}

}  // namespace
