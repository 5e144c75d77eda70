/*
 * Checks the building blocks of a vd2 file byte by byte: a 256-byte header, then nodes made of a
 * type, a size and their data, then an end mark. Node data is put together in a memory buffer by
 * setters that move a shared position forward, and getters read it back in the same order. The CRC
 * goes in last, because it covers the bytes written before it. The fixture gives each test its own
 * temporary directory.
 */
#include "tvutil/Vd2.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tvutil/Crc16.h"

namespace {

class Vd2Test : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string tmpl = (std::filesystem::temp_directory_path() / "quillon-vd2-XXXXXX").string();
    // mkdtemp replaces the XXXXXX in place, so the string must be writable, and it is copied to
    // dir only afterwards.
    ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
    dir = tmpl;
    path = dir + "/file.vd2";
  }
  void TearDown() override { std::filesystem::remove_all(dir); }

  std::string ReadAll() {
    std::ifstream f(path, std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
  }

  std::string dir, path;
};

TEST_F(Vd2Test, HeaderWrittenOnlyForTheOneVersion) {
  {
    // The stream lives in an inner block so that it is closed before ReadAll opens the same path.
    TFileStream file(path, fmCreate);
    EXPECT_FALSE(VD2WriteFileTag(&file, 11120));
    EXPECT_FALSE(VD2WriteFileTag(&file, 11122));
    EXPECT_EQ(file.GetSize(), 0);
    EXPECT_FALSE(VD2WriteFileTag(nullptr, kVd2Version));
    ASSERT_TRUE(VD2WriteFileTag(&file, kVd2Version));
  }
  const std::string bytes = ReadAll();
  ASSERT_EQ(bytes.size(), 256u);
  EXPECT_EQ(bytes.substr(0, 30), "Varko Assistant File Format 1\x1A");
  EXPECT_EQ(bytes.substr(30, 98), std::string(98, '\0'));
  EXPECT_EQ(bytes.substr(128, 16), std::string("Tovrin") + std::string(10, '\0'));
  EXPECT_EQ(bytes.substr(144, 16), std::string("QDRX1") + std::string(11, '\0'));
  // The length is given because the literal contains zero bytes that would otherwise end it. The
  // first two bytes are 0x2B71 = 11121 and the next two 0x0100 = 256, the header size, both low
  // byte first.
  EXPECT_EQ(bytes.substr(160, 8), std::string("\x71\x2B\x00\x01\x00\x00\x01\x80", 8));
  EXPECT_EQ(bytes.substr(168, 40), std::string(40, '\0'));
  EXPECT_EQ(bytes.substr(208, 48), std::string(48, '\xFF'));

  TFileTag2 tag;
  std::memcpy(&tag, bytes.data(), sizeof tag);
  EXPECT_TRUE(VD2CheckFileTag(&tag, kVd2Version));
  EXPECT_FALSE(VD2CheckFileTag(&tag, 11120));
  EXPECT_FALSE(VD2CheckFileTag(nullptr, kVd2Version));
}

// Each row changes one byte of a good header. Version, maker, magic and header size must match,
// while the title, the flags and whatever follows the maker's closing zero are not compared.
TEST_F(Vd2Test, HeaderCheckRefusesAlteredFields) {
  TFileTag2 good;
  {
    TFileStream file(path, fmCreate);
    VD2WriteFileTag(&file, kVd2Version);
  }
  std::memcpy(&good, ReadAll().data(), sizeof good);
  struct Damage {
    const char* name;
    size_t offset;
    char value;
    bool passes;
  };
  const Damage damages[] = {
      {"version 11120", 160, 0x70, false},
      {"maker", 128, 't', false},
      {"magic", 148, '2', false},
      {"header size", 162, 0x01, false},
      {"title", 0, 'X', true},
      {"flags", 167, 0x00, true},
      {"bytes after the maker's zero", 140, 'q', true},
  };
  for (const Damage& d : damages) {
    TFileTag2 tag = good;
    reinterpret_cast<char*>(&tag)[d.offset] = d.value;
    EXPECT_EQ(VD2CheckFileTag(&tag, kVd2Version), d.passes) << d.name;
  }
}

TEST_F(Vd2Test, NodeFieldsRoundTripWithCrc) {
  unsigned char buf[64] = {};
  int pos = 0;
  VD2NodeSetByte(buf, pos, 0xAB);
  VD2NodeSetWord(buf, pos, 0x1234);
  VD2NodeSetDWord(buf, pos, 0xDEADBEEF);
  VD2NodeSetAnsiString(buf, pos, "");
  // 1 + 2 + 4 bytes, then 3 for the empty text: a two-byte count of 1, which includes the closing
  // zero, and the zero itself.
  EXPECT_EQ(pos, 10);
  EXPECT_EQ(std::vector<unsigned char>(buf + 7, buf + 10), (std::vector<unsigned char>{1, 0, 0}));
  VD2NodeSetAnsiString(buf, pos, "Ab");
  VD2NodeSetCRC16(buf, pos);
  EXPECT_EQ(pos, 17);

  TFileNodeEx2 node{kVd2CrcFlag | 7, uint32_t(pos), buf};
  EXPECT_TRUE(VD2CheckNodeEx(&node));

  int rd = 0;
  uint8_t b;
  uint16_t w;
  uint32_t d;
  AnsiString s1, s2;
  VD2NodeGetByte(buf, rd, b);
  VD2NodeGetWord(buf, rd, w);
  VD2NodeGetDWord(buf, rd, d);
  VD2NodeGetAnsiString(buf, rd, s1);
  VD2NodeGetAnsiString(buf, rd, s2);
  EXPECT_EQ(b, 0xAB);
  EXPECT_EQ(w, 0x1234);
  EXPECT_EQ(d, 0xDEADBEEFu);
  EXPECT_EQ(s1, "");
  EXPECT_EQ(s2, "Ab");
  // 10 + 2 + 3 = 15. The two CRC bytes up to 17 are left unread.
  EXPECT_EQ(rd, 15);

  // The check is enforced: any altered byte fails it, unless bit 31 is clear.
  for (int i = 0; i < pos; ++i) {
    // Flips one bit, and the same operation at the end of the loop restores it, so only one byte
    // is wrong at a time.
    buf[i] ^= 0x20;
    EXPECT_FALSE(VD2CheckNodeEx(&node)) << i;
    TFileNodeEx2 plain{7, uint32_t(pos), buf};
    EXPECT_TRUE(VD2CheckNodeEx(&plain)) << i;
    buf[i] ^= 0x20;
  }
  // With no data there is nothing to check, so the node passes although the CRC flag is set.
  TFileNodeEx2 empty{kVd2CrcFlag, 0, nullptr};
  EXPECT_TRUE(VD2CheckNodeEx(&empty));
  EXPECT_FALSE(VD2CheckNodeEx(nullptr));
}

// The count of 4 covers x, 0, y, 0. The text ends at the first zero, but the position moves by the
// full count, 2 + 4 = 6, so the next field is still found.
TEST_F(Vd2Test, TextReaderStopsAtZeroButSkipsTheCount) {
  const unsigned char buf[] = {4, 0, 'x', 0, 'y', 0, 0x55};
  int pos = 0;
  AnsiString text;
  VD2NodeGetAnsiString(buf, pos, text);
  EXPECT_EQ(text, "x");
  EXPECT_EQ(pos, 6);
}

// The count is 16 bits wide and includes the closing zero: 65535 characters would need 65536,
// while 65534 need 65535 and just fit. A refusal must leave both the buffer and the position
// alone.
TEST_F(Vd2Test, OverlongTextIsRefused) {
  std::vector<unsigned char> buf(70000, 0xEE);
  int pos = 0;
  EXPECT_FALSE(VD2NodeSetAnsiString(buf.data(), pos, std::string(65535, 'x')));
  EXPECT_EQ(pos, 0);
  EXPECT_EQ(buf[0], 0xEE);
  EXPECT_TRUE(VD2NodeSetAnsiString(buf.data(), pos, std::string(65534, 'x')));
  EXPECT_EQ(pos, 2 + 65535);
}

TEST_F(Vd2Test, FileOfHeaderNodesAndEndMark) {
  unsigned char data[16];
  int pos = 0;
  VD2NodeSetWord(data, pos, 0x0102);
  VD2NodeSetCRC16(data, pos);
  {
    TFileStream file(path, fmCreate);
    ASSERT_TRUE(VD2WriteFileTag(&file, kVd2Version));
    // The node size is 4, since it includes the two CRC bytes after the word.
    TFileNodeEx2 node{kVd2CrcFlag | 1, uint32_t(pos), data};
    EXPECT_TRUE(VD2WriteNodeEx(&file, &node));
    TFileNodeEx2 none{2, 0, nullptr};
    EXPECT_TRUE(VD2WriteNodeEx(&file, &none));
    EXPECT_TRUE(VD2WriteEOF(&file));
    EXPECT_FALSE(VD2WriteNodeEx(nullptr, &node));
    EXPECT_FALSE(VD2WriteEOF(nullptr));
  }
  const std::string bytes = ReadAll();
  ASSERT_EQ(bytes.size(), 256u + 8 + 4 + 8 + 8);
  const std::string nodes = bytes.substr(256);
  // Computed over the two data bytes only, starting from 0xFFFF, and expected in the file low byte
  // first.
  const uint16_t crc = CRC16(data, 2, 0xFFFF);
  const std::string want = std::string("\x01\x00\x00\x80\x04\x00\x00\x00\x02\x01", 10) + char(crc & 0xFF) +
                           char(crc >> 8) + std::string("\x02\x00\x00\x00\x00\x00\x00\x00", 8) +
                           std::string("\xFF\xFF\xFF\x00\x00\x00\x00\x00", 8);
  EXPECT_EQ(nodes, want);
}

}  // namespace
