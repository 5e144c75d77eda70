/*
 * Tests conversions between text and binary values: hex readers and writers, parsers that turn
 * lines of text into bytes, number formats, phone numbers packed into six registers, and the
 * splitting of a text into two cell lines. The plain hex readers turn a bad digit into 0 without a
 * sign, whereas StrToHex and the line parsers report bad input. Most tests run a table of cases,
 * and several fill the output with a marker first to show exactly what was written.
 */
#include "tvutil/HexText.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/StringList.h"

namespace {

TEST(HexReaders, ProtocolHexIsUpperCaseOnly) {
  EXPECT_EQ(StrToChar('7'), 7);
  EXPECT_EQ(StrToChar('F'), 15);
  EXPECT_EQ(StrToChar('f'), 0);
  EXPECT_EQ(StrToChar('G'), 0);
  // Only the 7 counts; the lower-case f reads as 0, which leaves 0x70.
  EXPECT_EQ(StrToByte("7f"), 0x70);
  EXPECT_EQ(StrToByte("A5"), 0xA5);
  EXPECT_EQ(StrToWord("12AB"), 0x12AB);
  EXPECT_EQ(StrToDWord("DEADBEEF"), 0xDEADBEEFu);
  unsigned char bytes[3];
  StrToBMem("0102FF", bytes, 3);
  EXPECT_EQ(std::vector<unsigned char>(bytes, bytes + 3), (std::vector<unsigned char>{1, 2, 0xFF}));
  unsigned short words[2];
  StrToWMem("1234ABCD", words, 2);
  EXPECT_EQ(words[0], 0x1234);
  EXPECT_EQ(words[1], 0xABCD);
}

TEST(HexReaders, StrToHexValidates) {
  struct Case {
    const char* text;
    bool ok;
    unsigned char want;
  };
  // One or two digits of either case are accepted; empty text, a third digit or any other
  // character is refused.
  const Case cases[] = {{"7f", true, 0x7F}, {"A", true, 0x0A}, {"00", true, 0}, {"", false, 0},
                        {"123", false, 0},  {"G1", false, 0},  {"1 ", false, 0}};
  for (const Case& c : cases) {
    unsigned char out = 0;
    EXPECT_EQ(StrToHex(c.text, out), c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(out, c.want) << c.text;
    }
  }
}

TEST(HexWriters, DigitsAndTerminators) {
  char buf[16];
  std::memset(buf, '#', sizeof buf);
  ByteToStr(buf, 0x35);
  // The marker after the digits survives, so ByteToStr and WordToStr add no terminator, unlike
  // BMemToStr and WMemToStr.
  EXPECT_EQ(std::string(buf, 3), "35#");
  WordToStr(buf, 0xA1B2);
  EXPECT_EQ(std::string(buf, 5), "A1B2#");
  const unsigned char data[] = {0x00, 0x7F, 0xFF};
  std::memset(buf, '#', sizeof buf);
  BMemToStr(buf, data, 3);
  EXPECT_STREQ(buf, "007FFF");
  EXPECT_EQ(buf[7], '#');  // exactly 2 * count + 1 written
  const unsigned short words[] = {0x0001, 0xBEEF};
  WMemToStr(buf, words, 2);
  EXPECT_STREQ(buf, "0001BEEF");
  // A count of 0 still writes the terminator, replacing the earlier text.
  BMemToStr(buf, data, 0);
  EXPECT_STREQ(buf, "");
}

TStringList Lines(std::initializer_list<const char*> lines) {
  TStringList list;
  for (const char* l : lines) list.Add(l);
  return list;
}

TEST(TextToMem, HexByteLists) {
  struct Case {
    std::initializer_list<const char*> lines;
    int max;
    int want;
    std::vector<unsigned char> bytes;
  };
  // A line starting with a semicolon is skipped, and of the line starting with a colon only the FF
  // counts as data. A lone digit makes a byte, but three digits in a row give -1. Reaching max is
  // no error: the bytes stored so far are counted.
  const Case cases[] = {
      {{";comment", "12 34,AB", ":10 0000 FF"}, 100, 4, {0x12, 0x34, 0xAB, 0xFF}},
      {{"12 G1"}, 100, -1, {}},
      {{"12 34 56"}, 2, 2, {0x12, 0x34}},
      {{"", "a\r", "  ,,  b"}, 100, 2, {0x0A, 0x0B}},
      {{"123"}, 100, -1, {}},
      {{"12"}, 0, 0, {}},
  };
  for (const Case& c : cases) {
    TStringList lines = Lines(c.lines);
    std::vector<unsigned char> out(8, 0xEE);
    const int n = TextToMem(&lines, out.data(), c.max);
    EXPECT_EQ(n, c.want) << *c.lines.begin();
    if (n > 0) {
      EXPECT_EQ(std::vector<unsigned char>(out.begin(), out.begin() + n), c.bytes);
    }
    // The buffer was filled with 0xEE, so the byte just past max shows any overrun.
    if (c.max < 8) {
      EXPECT_EQ(out[size_t(c.max)], 0xEE) << "wrote past max";
    }
  }
  EXPECT_EQ(TextToMem(nullptr, nullptr, 10), 0);
}

TEST(UStrToMem, Tokens) {
  struct Case {
    const char* token;
    int want;
    std::vector<unsigned char> bytes;
  };
  // The result is the number of bytes, or -1 for a bad token. Hex needs a closing H, so "FF" alone
  // fails; 256 keeps its low byte, 00; "1234" and "-1" give no bytes. Inside quotes a doubled
  // quote stands for one, so 'AB''C' makes four bytes, and an unclosed quote fails.
  const Case cases[] = {
      {"255", 1, {0xFF}}, {"256", 1, {0x00}},
      {"1234", 0, {}},    {"FFH", 1, {0xFF}},
      {"0dh", 1, {0x0D}}, {"FF", -1, {}},
      {"", -1, {}},       {"-1", 0, {}},
      {"1H2", 1, {12}},   {"'AB''C'", 4, {'A', 'B', '\'', 'C'}},
      {"''", 0, {}},      {"'ab", -1, {}},
      {"'a'b", -1, {}},
  };
  for (const Case& c : cases) {
    unsigned char out[16] = {};
    const int n = UStrToMem(c.token, out, 0);
    EXPECT_EQ(n, c.want) << c.token;
    if (n > 0) {
      EXPECT_EQ(std::vector<unsigned char>(out, out + n), c.bytes) << c.token;
    }
  }
}

TEST(UTextToMem, TextTableLines) {
  struct Case {
    std::initializer_list<const char*> lines;
    int max;
    int want;
    std::string bytes;
  };
  // Blanks and commas separate tokens, but a blank inside quotes is data, so the first case has 2
  // + 3 + 1 = 6 bytes. A token that does not fit is left out whole: with max 4, 'abc' is stored
  // and 'de' is not. "1234", which yields 0 bytes in UStrToMem, is an error here.
  const Case cases[] = {
      {{"1,2 'a b' 3"},
       100,
       6,
       std::string("\x01\x02"
                   "a b\x03",
                   6)},
      {{"65,66", "'xy',0DH"}, 100, 5, "ABxy\r"},
      {{"'abc' 'de'"}, 4, 3, "abc"},
      {{"65 66 67"}, 2, 2, "AB"},
      {{"65 'abc"}, 100, -1, ""},
      {{"65 FF"}, 100, -1, ""},
      {{"65 1234"}, 100, -1, ""},
  };
  for (const Case& c : cases) {
    TStringList lines = Lines(c.lines);
    unsigned char out[16] = {};
    const int n = UTextToMem(&lines, out, c.max);
    EXPECT_EQ(n, c.want) << *c.lines.begin();
    if (n > 0) {
      EXPECT_EQ(std::string(reinterpret_cast<char*>(out), size_t(n)), c.bytes);
    }
  }
}

TEST(UTextToMem, StopsAtTableRoom) {
  TStringList lines;
  std::string many;
  for (int i = 0; i < 5000; ++i) many += "1,";
  lines.Add(many);  // 10000 characters: only the first 8191 are read
  std::vector<unsigned char> out(10000);
  // The 8191 characters hold 4095 pairs of "1," and one last "1", so 4096 bytes.
  EXPECT_EQ(UTextToMem(&lines, out.data(), 10000), 4096);
}

TEST(ValueFormats, WordAndDWord) {
  // Format 0 is signed decimal, 1 binary, 2 hex, 3 characters, 4 unsigned decimal and 5 a float,
  // for double words only. Characters come high byte first, with a quote doubled and 00 or 7F
  // shown as a blank. NaN patterns print as inf or -inf by their sign bit.
  struct Case {
    uint32_t value;
    unsigned short format;
    bool dword;
    const char* want;
  };
  // clang-format off
  const Case cases[] = {
    {0xFFFF, 0, false, "-1"}, {0xFFFF, 4, false, "65535"}, {0xFFFF, 2, false, "FFFFH"},
    {0xFFFF, 1, false, "1111111111111111B"}, {0x0005, 1, false, "0000000000000101B"},
    {0xFFFF, 5, false, ""}, {0xFFFF, 6, false, ""}, {0x00AB, 2, false, "00ABH"},
    {0x4127, 3, false, "'A'''"}, {0x0041, 3, false, "' A'"}, {0x7F20, 3, false, "'  '"},
    {0xFFFFFFFF, 0, true, "-1"}, {0xFFFFFFFF, 4, true, "4294967295"}, {0xAB, 2, true, "000000ABH"},
    {0x80000001, 1, true, "10000000000000000000000000000001B"},
    {0x41424344, 3, true, "'ABCD'"}, {0x27000041, 3, true, "'''  A'"},
    {0x3F800000, 5, true, "1"}, {0xC0490FDB, 5, true, "-3.1415927"},
    {0x7FC00000, 5, true, "inf"}, {0xFFC00001, 5, true, "-inf"}, {0x7F800000, 5, true, "inf"},
    {0x1, 9, true, ""},
  };
  // clang-format on
  for (const Case& c : cases) {
    // Starts with text so that an unsupported format has to empty the buffer, not just leave it.
    char out[64] = "junk";
    if (c.dword)
      DWordToFmtStr(out, c.value, c.format);
    else
      WordToFmtStr(out, (unsigned short)c.value, c.format);
    EXPECT_STREQ(out, c.want) << std::hex << c.value << " format " << c.format;
  }
}

TEST(DialRegisters, PackAndUnpack) {
  unsigned short regs[6];
  ASSERT_TRUE(TelphoneToReg("123", regs));
  // Each register holds four codes of four bits, the first in the lowest bits: 1, 2, 3, then 14 as
  // the end mark, giving 0xE321.
  EXPECT_EQ(regs[0], 0xE321);
  EXPECT_EQ(regs[1], 0);
  char out[32];
  ASSERT_TRUE(RegToTelphone(regs, out));
  EXPECT_STREQ(out, "123");

  ASSERT_TRUE(TelphoneToReg("9,A#*0", regs));
  // Read from the low end: 9, then 10 for the comma, 10 again for the A, and 11 for the #. Comma
  // and A share a code, so the A comes back as a comma.
  EXPECT_EQ(regs[0], 0xBAA9);
  EXPECT_EQ(regs[1], 0x0E0C);
  ASSERT_TRUE(RegToTelphone(regs, out));
  EXPECT_STREQ(out, "9,,#*0");

  // Six registers hold 24 codes, so 23 digits and the end mark fill them exactly; with 24 digits
  // there is no room for the mark.
  const std::string digits23(23, '7');
  ASSERT_TRUE(TelphoneToReg(digits23.c_str(), regs));
  EXPECT_EQ(regs[5], 0xE777);
  ASSERT_TRUE(RegToTelphone(regs, out));
  EXPECT_EQ(std::string(out), digits23);

  unsigned short keep[6] = {1, 2, 3, 4, 5, 6};
  for (const char* bad : {"777777777777777777777777", "12-3", "1 2", "a"})
    EXPECT_FALSE(TelphoneToReg(bad, keep)) << bad;
  EXPECT_EQ(keep[0], 1);  // untouched on failure

  ASSERT_TRUE(TelphoneToReg("", regs));
  // An empty number is stored as 15, not as the usual end mark 14.
  EXPECT_EQ(regs[0], 15);
  EXPECT_FALSE(RegToTelphone(regs, out));  // an empty number reads back as false

  const unsigned short noEnd[6] = {0x1111, 0x1111, 0x1111, 0x1111, 0x1111, 0x1111};
  // All 24 codes are digits and no end mark follows, so the number is refused.
  EXPECT_FALSE(RegToTelphone(noEnd, out));
  // Read from the low end this is 1 and then 13, a code that stands for no character.
  const unsigned short code13[6] = {0xE0D1, 0, 0, 0, 0, 0};
  EXPECT_FALSE(RegToTelphone(code13, out));
}

TEST(DecomposeStr, SplitsIntoCellLines) {
  struct Case {
    const char* text;
    const char* line1;
    const char* line2;
  };
  // The first line takes eight bytes, or nine when a double-byte character would be cut. A blank
  // within it becomes the break only if the rest then fits into eight bytes: "CDEFGHIJ" does,
  // "BCDEFGHIJKLM" does not.
  const Case cases[] = {
      {"ABCDEFGH", "ABCDEFGH", ""},
      {"ABCDEFGHIJ", "ABCDEFGH", "IJ"},
      {"AB CDEFGHIJ", "AB ", "CDEFGHIJ"},
      {"A BCDEFGHIJKLM", "A BCDEFG", "HIJKLM"},          // 12 bytes after the blank: keep 8
      {"ABCDEFG\xD6\xD0XYZ", "ABCDEFG\xD6\xD0", "XYZ"},  // double-byte char at byte 8 stays whole
      {"ABCDEF\xD6\xD0XYZ", "ABCDEF\xD6\xD0", "XYZ"},
      {"\xD6\xD0\xB9\xFA\xC8\xCB\xC3\xF1 AB", "\xD6\xD0\xB9\xFA\xC8\xCB\xC3\xF1", " AB"},
  };
  for (const Case& c : cases) {
    char l1[16], l2[64];
    EXPECT_TRUE(DecomposeStr(c.text, l1, l2));
    EXPECT_STREQ(l1, c.line1) << c.text;
    EXPECT_STREQ(l2, c.line2) << c.text;
  }
}

}  // namespace
