/*
 * Checks the cipher from its parts up to whole files: the random generator and the key words
 * first, then texts turned into hex digits, and last byte data, streams and files. Most tests
 * encipher a repeatable sample and demand the same bytes back, while a few pin exact results, so a
 * change made alike in both directions is noticed too. Enciphered file data carries 8 bytes more
 * than its body and is checked when it is read, so wrong keys are reported and no output is left;
 * streams gain no such bytes. Password, AddKey and MultKey must be the same on both sides.
 */
#include "model/CryptLib.h"

#include <gtest/gtest.h>

#include <random>

#include "model/Lzss.h"
#include "model/tests/support/TempDir.h"
#include "platform/Streams.h"

namespace {

// The generator is seeded with the size, so equal sizes give equal bytes. Out of 97 positions 60
// hold a repeating run of the letters A to G, which compresses well, and the other 37 hold random
// bytes, which don't.
std::vector<uint8_t> Sample(size_t size) {
  std::mt19937 gen{uint32_t(size)};
  std::vector<uint8_t> out(size);
  for (size_t i = 0; i < size; ++i) out[i] = uint8_t(i % 97 < 60 ? 'A' + i % 7 : gen());
  return out;
}

// A draw sets the seed to seed * 0x08088405 + 1 in 32 bits and returns the upper half of the
// 64-bit product of seed and range. From 0x12345678 the seed becomes 0xCB5B9059, and that times
// 1000 has the upper half 794.
TEST(CryptRandom, IsTheRunTimeLibraryGenerator) {
  TCryptRandom r;
  r.RandSeed = 0x12345678;
  uint32_t draws[5];
  for (uint32_t& d : draws) d = r.Random(1000);
  EXPECT_EQ(std::vector<uint32_t>(draws, draws + 5), (std::vector<uint32_t>{794, 476, 850, 946, 898}));
  EXPECT_EQ(r.RandSeed, 0xE60911E5u);
  r.RandSeed = 0;
  // A range of 0 gives 0 but still advances the seed, here from 0 to 1.
  EXPECT_EQ(r.Random(0), 0u);
  EXPECT_EQ(r.RandSeed, 1u);
}

// Four characters make one word, first character in the low byte: "5974" is 35 39 37 34 and reads
// as 0x34373935. Shorter keys are filled up with zero.
TEST(CryptKeys, KeyWordsAndKeyCrc) {
  EXPECT_EQ(CryptKeyWords("597430545285"), (std::array<uint32_t, 3>{0x34373935, 0x34353033, 0x35383235}));
  EXPECT_EQ(CryptKeyWords("5974"), (std::array<uint32_t, 3>{0x34373935, 0, 0}));
  EXPECT_EQ(CryptKeyWords(""), (std::array<uint32_t, 3>{0, 0, 0}));
  uint8_t block[16];
  for (int i = 0; i < 16; ++i) block[i] = uint8_t(i);
  EXPECT_EQ(KeyCrc32(block, 15), 0x2275A9DDu);
}

// Twelve characters are the longest password taken. A refused value doesn't leave the old setting
// in place: the password becomes empty and either key becomes 1, so a caller that catches the
// exception goes on with changed keys.
TEST(CryptLib, DefaultsAndKeyGuards) {
  TCryptLib c;
  EXPECT_EQ(c.Password(), "480317");
  EXPECT_EQ(c.AddKey(), 9271);
  EXPECT_EQ(c.MultKey(), 8294);
  EXPECT_TRUE(c.Compression);

  c.SetPassword("123456789012");
  EXPECT_EQ(c.Password(), "123456789012");
  try {
    c.SetPassword("1234567890123");
    // FAIL returns from the test and throws nothing, so a missing exception can't end up in the
    // handler below.
    FAIL() << "no exception";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), "TCryptLib.Password is too long");
  }
  EXPECT_EQ(c.Password(), "");

  try {
    c.SetAddKey(0);
    FAIL() << "no exception";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), "TCryptLib.AddKey is too big");
  }
  EXPECT_EQ(c.AddKey(), 1);
  try {
    c.SetMultKey(0);
    FAIL() << "no exception";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), "TCryptLib.MultKey is too big");
  }
  EXPECT_EQ(c.MultKey(), 1);
  // A negative AddKey is accepted and kept as it is.
  c.SetAddKey(-5);
  EXPECT_EQ(c.AddKey(), -5);
}

// Worked out by hand from the cipher's steps: the first block draws its
// permutation, then one key byte per character.
TEST(CryptLib, EnciphersAKnownText) {
  TCryptLib c;
  EXPECT_EQ(c.EncryptString("Quillon"), "E67C48995BB873");
  EXPECT_EQ(c.DecryptString("E67C48995BB873"), "Quillon");
  // Lower-case hex digits are read like upper-case ones.
  EXPECT_EQ(c.DecryptString("e67c48995bb873"), "Quillon");
  EXPECT_EQ(c.EncryptString(""), "");
}

TEST(CryptLib, TextsRoundTripAcrossBlocks) {
  TCryptLib c("597430545285", 7364, 2683, false);
  // The sizes lie just below, at and just above 32768, and 70000 goes past twice that size, so
  // state carried over a block border is exercised.
  for (size_t size : {1u, 32767u, 32768u, 32769u, 70000u}) {
    std::vector<uint8_t> bytes = Sample(size);
    AnsiString text(bytes.begin(), bytes.end());
    AnsiString hex = c.EncryptString(text);
    ASSERT_EQ(hex.size(), 2 * size);
    EXPECT_EQ(c.DecryptString(hex), text) << size;
  }
  // An odd last digit is ignored.
  EXPECT_EQ(TCryptLib().DecryptString("E67C48995BB873F"), "Quillon");
  try {
    c.DecryptString("E67G");
    FAIL() << "no exception";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), "TCryptLib: decrypting error - not hexlook string");
  }
}

// One combination for the file test; two settings of each flag and five sizes make 20 cases.
struct FileCase {
  bool compression;
  bool inPlace;
  size_t size;
};

TEST(CryptLib, FilesRoundTrip) {
  std::vector<FileCase> cases;
  for (bool compression : {true, false})
    for (bool inPlace : {false, true})
      for (size_t size : {0u, 1u, 1000u, 32768u, 70000u}) cases.push_back({compression, inPlace, size});
  for (const FileCase& fc : cases) {
    SCOPED_TRACE(testing::Message() << "compression " << fc.compression << " in place " << fc.inPlace
                                    << " size " << fc.size);
    TempDir dir;
    std::vector<uint8_t> plain = Sample(fc.size);
    WriteBytes(dir.File("plain"), plain);
    TCryptLib c("480317", 4725, 3092, fc.compression);
    c.Infile = dir.File("plain");
    c.Outfile = fc.inPlace ? c.Infile : dir.File("sealed");
    c.EncryptFile();
    std::vector<uint8_t> sealed = ReadBytes(c.Outfile);
    // The expected size is the LZSS output or the plain size, plus 8 bytes. An empty file without
    // compression therefore becomes exactly 8 bytes.
    size_t body = fc.compression ? LzssEncode(plain).size() : plain.size();
    EXPECT_EQ(sealed.size(), body + 8);

    c.Infile = c.Outfile;
    c.Outfile = fc.inPlace ? c.Infile : dir.File("opened");
    c.DecryptFile();
    EXPECT_EQ(ReadBytes(c.Outfile), plain);
    // Nothing but the files asked for is left in the folder.
    size_t files = 0;
    // Three files are expected with separate names (plain, sealed and opened) and one in place, so
    // a temporary file left behind breaks the count.
    for (auto& e : std::filesystem::directory_iterator(dir.Path())) files += e.is_regular_file();
    EXPECT_EQ(files, fc.inPlace ? 1u : 3u);
  }
}

TEST(CryptLib, StreamsRoundTripInPlace) {
  for (bool compression : {true, false}) {
    TCryptLib c("602958", 9271, 8294, compression);
    std::vector<uint8_t> plain = Sample(50000);
    TMemoryStream m;
    m.WriteBuffer(plain.data(), int32_t(plain.size()));
    // WriteBuffer has left the position at the end and nothing rewinds it, so EncryptStream has to
    // find the start of the data itself.
    c.EncryptStream(&m);
    size_t expected = compression ? LzssEncode(plain).size() : plain.size();
    ASSERT_EQ(size_t(m.GetSize()), expected);
    c.DecryptStream(&m);
    EXPECT_EQ(m.GetPosition(), 0);
    EXPECT_EQ(std::vector<uint8_t>(m.Memory(), m.Memory() + m.GetSize()), plain);
  }
}

TEST(CryptLib, TwoEnciphermentsDifferAndBothDecipher) {
  TCryptLib c;
  std::vector<uint8_t> plain = Sample(5000);
  std::vector<uint8_t> a = c.EncryptFileData(plain), b = c.EncryptFileData(plain);
  EXPECT_NE(a, b);  // the salt differs
  std::vector<uint8_t> out;
  // The first result is opened after the second was made, so deciphering must not depend on what
  // the last encipherment left in the object.
  ASSERT_TRUE(c.DecryptFileData(a, out));
  EXPECT_EQ(out, plain);
  ASSERT_TRUE(c.DecryptFileData(b, out));
  EXPECT_EQ(out, plain);
}

TEST(CryptLib, WrongPasswordLeavesNoOutput) {
  TempDir dir;
  WriteBytes(dir.File("plain"), Sample(3000));
  TCryptLib writer;
  writer.Infile = dir.File("plain");
  writer.Outfile = dir.File("sealed");
  writer.EncryptFile();
  std::vector<uint8_t> sealed = ReadBytes(dir.File("sealed"));

  // The password differs from the writer's default in its last digit. The mismatch is told through
  // OnBadPassword and not by an exception.
  TCryptLib reader("480318", 9271, 8294, true);
  int fired = 0;
  reader.OnBadPassword = [&](TCryptLib* sender) {
    EXPECT_EQ(sender, &reader);
    ++fired;
  };
  WriteBytes(dir.File("out"), {1, 2, 3});  // an older output goes too
  reader.Infile = dir.File("sealed");
  reader.Outfile = dir.File("out");
  EXPECT_NO_THROW(reader.DecryptFile());
  EXPECT_EQ(fired, 1);
  EXPECT_FALSE(Exists(dir.File("out")));

  // In place, the enciphered file stays as it was.
  reader.Outfile = reader.Infile;
  EXPECT_NO_THROW(reader.DecryptFile());
  EXPECT_EQ(fired, 2);
  EXPECT_EQ(ReadBytes(dir.File("sealed")), sealed);

  // Other keys fail the check as well; so does a file too short for a header.
  std::vector<uint8_t> out;
  // Here the password is right and AddKey is off by one. The next two cases cut the data to 7
  // bytes, one short of the header, and then drop just its last byte, which leaves the header
  // whole.
  EXPECT_FALSE(TCryptLib("480317", 9272, 8294, true).DecryptFileData(sealed, out));
  EXPECT_FALSE(writer.DecryptFileData(std::vector<uint8_t>(sealed.begin(), sealed.begin() + 7), out));
  EXPECT_FALSE(writer.DecryptFileData(std::vector<uint8_t>(sealed.begin(), sealed.end() - 1), out));
}

TEST(CryptLib, MissingInputRaisesAndWritesNothing) {
  TempDir dir;
  TCryptLib c;
  c.Infile = dir.File("none");
  c.Outfile = dir.File("out");
  EXPECT_THROW(c.EncryptFile(), EFOpenError);
  EXPECT_THROW(c.DecryptFile(), EFOpenError);
  // Neither failed call may have created the output, so the input has to be opened first.
  EXPECT_FALSE(Exists(dir.File("out")));
  WriteBytes(dir.File("plain"), Sample(10));
  c.Infile = dir.File("plain");
  c.Outfile = dir.File("no-such-folder/out");
  EXPECT_THROW(c.EncryptFile(), EFCreateError);
}

TEST(CryptLib, CheckTextDependsOnlyOnTheKeys) {
  TCryptLib a, b;
  AnsiString text = a.MakeCheckText();
  EXPECT_EQ(text.size(), 32u);
  EXPECT_EQ(text.find_first_not_of("0123456789ABCDEF"), AnsiString::npos);
  EXPECT_EQ(b.MakeCheckText(), text);
  b.SetAddKey(9272);
  EXPECT_NE(b.MakeCheckText(), text);
  // The 32 hex digits stand for 16 characters; the last eight are this fixed text, which lets a
  // reader tell whether its keys match.
  EXPECT_EQ(a.DecryptString(text).substr(8), "5D13A7C4");
}

}  // namespace
