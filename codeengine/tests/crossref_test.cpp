// The cross-reference table of a program as pages of text lines, over one or many calls.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "quillcore/Quillcore18.h"
#include "support/CodeWords.h"

namespace quillcore {
namespace {

constexpr uint16_t R(int n) { return uint16_t(2560 + 2 * n); }
constexpr int32_t kProgramWord = 5120;  // the old layout's program area (byte 10240)

const std::string kRule(77, '=');
const std::string kClosing = kRule + "\f";
const std::string kHeadElements = "\xB1\xE0\xBA\xC5";                                  // 编号
const std::string kHeadForm = "\xD6\xB8\xC1\xEE";                                      // 指令
const std::string kHeadUnit = "\xB3\xCC\xD0\xF2\xB5\xA5\xD4\xAA\xC3\xFB\xB3\xC6";      // 程序单元名称
const std::string kHeadNetworks = "\xCC\xE2\xBD\xE2\xCD\xF8\xC2\xE7\xBA\xC5\xC2\xEB";  // 题解网络号码
const std::string kHeadListing = "\xD6\xFA\xD2\xE4\xC2\xEB\xD0\xF2\xBA\xC5";           // 助忆码序号
const std::string kHeadInstructions = "\xD3\xA6\xD3\xC3\xD6\xB8\xC1\xEE";              // 应用指令

// An image of the old layout holding the main program and, after its end mark, the
// subprograms; each part is given without its end mark.
std::vector<uint16_t> Image(const std::vector<uint16_t>& main, const std::vector<uint16_t>& sub = {}) {
  std::vector<uint16_t> words = main;
  words.push_back(0xFFFF);
  words.insert(words.end(), sub.begin(), sub.end());
  words.push_back(0xFFFF);
  const std::vector<uint16_t> code = test::Code(words);
  std::vector<uint16_t> image(32768);
  EXPECT_TRUE(
      MovCodeToLadBuf(code.data(), int32_t(code.size()), reinterpret_cast<uint8_t*>(image.data()), 65536));
  return image;
}

struct Units {
  std::vector<const char*> names;
  std::vector<int32_t> starts;
  UnitList list() const { return {int32_t(names.size()), names.data(), starts.data()}; }
};

struct Call {
  uint8_t result;
  int32_t position;
  std::vector<std::string> lines;
};

Call View(const std::vector<uint16_t>& image, uint8_t options, int32_t linesPerPage, int32_t maxLength,
          const UnitList* main, const UnitList* sub, int32_t resume = 0) {
  std::vector<char> out(size_t(std::max(maxLength, 0)) + 16, '#');
  Call c;
  c.position = resume;
  c.result = GetCrossRefViewT(image.data(), int32_t(image.size()), options, linesPerPage, maxLength, main,
                              sub, out.data(), &c.position);
  EXPECT_EQ(out[size_t(std::max(maxLength, 0))], '#') << "written past maxLength";
  for (size_t at = 0; at < size_t(c.position - resume) && at < out.size(); at += c.lines.back().size() + 1)
    c.lines.emplace_back(out.data() + at);
  return c;
}

// ORG X0, OUT Y0 | ORG X0, AND X1, OUT Y1 | ORG Y0, MOV R100 R101; subprogram: ORG X1, OUT Y2.
const std::vector<uint16_t> kMain = {0x4000, 0xC100, 0x4000, 0x8001, 0xC101, 0x4100, 0xFCAC, R(100), R(101)};
const std::vector<uint16_t> kSub = {0x4001, 0xC102};
constexpr int32_t kSubWord = kProgramWord + 10;

TEST(CrossRef, ElementsByNetwork) {
  SetLadSysPara(0, 0x03, 0x300, 0);
  const std::vector<uint16_t> image = Image(kMain, kSub);
  const Units main{{"MAIN"}, {kProgramWord}}, sub{{"SUB1"}, {kSubWord}};
  const UnitList m = main.list(), s = sub.list();
  const Call c = View(image, 0, 60, 4096, &m, &s);
  EXPECT_EQ(c.result, 1);
  const std::string heading =
      kHeadElements + "        " + kHeadForm + "   " + kHeadUnit + "  " + kHeadNetworks;
  const std::vector<std::string> want = {
      kRule,
      heading,
      kRule,
      "X0         :-||-   MAIN          N00000 N00001 ",
      "X1         :-||-   MAIN          N00001 ",
      "                   SUB1          N00000 ",
      "Y0         :-||-   MAIN          N00002 ",
      "            --()   MAIN          N00000 ",
      "Y1         :--()   MAIN          N00001 ",
      "Y2         :--()   SUB1          N00000 ",
      "R100       :F_Pa   MAIN          N00002 ",
      "R101       :F_Pa   MAIN          N00002 ",
      kClosing,
  };
  EXPECT_EQ(c.lines, want);
  int32_t length = 0;
  for (const std::string& l : want) length += int32_t(l.size()) + 1;
  EXPECT_EQ(c.position, length);
}

TEST(CrossRef, ListingNumbersAndInstructions) {
  SetLadSysPara(0, 0x03, 0x300, 0);
  const std::vector<uint16_t> image = Image(kMain, kSub);
  Call c = View(image, 1, 60, 4096, nullptr, nullptr);
  EXPECT_EQ(c.result, 1);
  // Entries numbered through the main program (ORG X0 0, OUT Y0 1, ORG X0 2, ...) and again
  // from 0 in the subprograms; one line may hold both parts.
  EXPECT_EQ(c.lines, (std::vector<std::string>{
                         kRule,
                         kHeadElements + "        " + kHeadForm + "   " + kHeadListing,
                         kRule,
                         "X0         :-||-   00000M 00002M ",
                         "X1         :-||-   00003M 00000S ",
                         "Y0         :-||-   00005M ",
                         "            --()   00001M ",
                         "Y1         :--()   00004M ",
                         "Y2         :--()   00001S ",
                         "R100       :F_Pa   00006M ",
                         "R101       :F_Pa   00006M ",
                         kClosing,
                     }));

  // Instructions only: a timer, a counter and the MOV.
  const std::vector<uint16_t> boxes = {0x4000, 0xFD81,   100,    912 + 10, 0x4000, 0x6001, 0xF940,
                                       5,      1424 + 6, 0x4000, 0xFCAC,   R(1),   R(2)};
  c = View(Image(boxes), 2, 60, 4096, nullptr, nullptr);
  EXPECT_EQ(c.result, 1);
  const std::vector<std::string> want = {
      kRule,
      kHeadInstructions + "    " + kHeadUnit + "  " + kHeadNetworks,
      kRule,
      "T5         :" + std::string(14, ' ') + "N00000 ",
      "C3         :" + std::string(14, ' ') + "N00001 ",
      "MOV        :" + std::string(14, ' ') + "N00002 ",
      kClosing,
  };
  EXPECT_EQ(c.lines, want);
}

TEST(CrossRef, UnitsNumberTheirOwnNetworks) {
  SetLadSysPara(0, 0x03, 0x300, 0);
  const std::vector<uint16_t> image = Image(kMain, kSub);
  // A second main unit from the third network; a name cut at twelve bytes of whole characters.
  const char* longName = "A\xB1\xE0\xBA\xC5\xB1\xE0\xBA\xC5\xB1\xE0\xBA\xC5\xB1\xE0";  // A + 7 GBK characters
  const Units main{{"FIRSTUNITNAME1", longName}, {kProgramWord, kProgramWord + 5}};
  const UnitList m = main.list();
  const Call c = View(image, 0, 60, 4096, &m, nullptr);
  ASSERT_GE(c.lines.size(), 12u);
  EXPECT_EQ(c.lines[3], "X0         :-||-   FIRSTUNITNAM..N00000 N00001 ");
  EXPECT_EQ(c.lines[6], "Y0         :-||-   A\xB1\xE0\xBA\xC5\xB1\xE0\xBA\xC5\xB1\xE0.. N00000 ")
      << "the third network is the second unit's first";
  // No subprogram list: the subprogram's references are numbered from its start, unnamed.
  EXPECT_EQ(c.lines[5], std::string(33, ' ') + "N00000 ");
}

TEST(CrossRef, APairIsAnElementOfItsOwn) {
  SetLadSysPara(0, 0x03, 0x300, 0);
  // MOV R100 R1, then DMOV R100 R200: the same register word, once as a pair, sorts next to it.
  const std::vector<uint16_t> image =
      Image({0x4000, 0xFCAC, R(100), R(1), 0x4000, 0xFCAD, 0x0000, R(100), R(200)});
  const Call c = View(image, 0, 60, 4096, nullptr, nullptr);
  EXPECT_EQ(c.lines, (std::vector<std::string>{
                         kRule,
                         kHeadElements + "        " + kHeadForm + "   " + kHeadUnit + "  " + kHeadNetworks,
                         kRule,
                         "X0         :-||-   " + std::string(14, ' ') + "N00000 N00001 ",
                         "R1         :F_Pa   " + std::string(14, ' ') + "N00000 ",
                         "R100       :F_Pa   " + std::string(14, ' ') + "N00000 ",
                         "DR100      :F_Pa   " + std::string(14, ' ') + "N00001 ",
                         "DR200      :F_Pa   " + std::string(14, ' ') + "N00001 ",
                         kClosing,
                     }));
}

TEST(CrossRef, EmptyProgramAndInvalidHeader) {
  SetLadSysPara(0, 0x03, 0x300, 0);
  const Call empty = View(Image({}), 0, 60, 4096, nullptr, nullptr);
  EXPECT_EQ(empty.result, 1);
  EXPECT_EQ(empty.position, 0);
  EXPECT_TRUE(empty.lines.empty());

  std::vector<uint16_t> broken = Image(kMain);
  broken[0x67FC / 2] = 0;  // no signature
  std::vector<char> out(256, '#');
  int32_t position = 42;
  EXPECT_EQ(GetCrossRefViewT(broken.data(), 32768, 0, 60, 256, nullptr, nullptr, out.data(), &position), 0);
  EXPECT_EQ(position, 42);
  EXPECT_EQ(out[0], '#');
}

TEST(CrossRef, ResumesWhereTheBufferFilled) {
  SetLadSysPara(0, 0x03, 0x300, 0);
  const std::vector<uint16_t> image = Image(kMain, kSub);
  Call c = View(image, 0, 60, 100, nullptr, nullptr);
  EXPECT_EQ(c.result, 0);
  EXPECT_EQ(c.position, 78);
  EXPECT_EQ(c.lines, std::vector<std::string>{kRule});
  c = View(image, 0, 60, 100, nullptr, nullptr, 78);
  EXPECT_EQ(c.result, 0);
  ASSERT_FALSE(c.lines.empty());
  EXPECT_EQ(c.lines[0].substr(0, 4), kHeadElements);
}

TEST(CrossRef, ALongTableOverManyCallsListsEachEntryOnce) {
  SetLadSysPara(0, 0x03, 0x300, 0);
  // 400 networks ORG Xn, OUT Yn (n = network % 200): every element in two networks.
  std::vector<uint16_t> main;
  for (int n = 0; n < 400; ++n) {
    main.push_back(uint16_t(0x4000 | (n % 200)));
    main.push_back(uint16_t(0xC100 | (n % 200)));
  }
  const std::vector<uint16_t> image = Image(main);
  for (int32_t linesPerPage : {10, 66}) {
    const Call whole = View(image, 0, linesPerPage, 1 << 20, nullptr, nullptr);
    ASSERT_EQ(whole.result, 1);
    std::vector<std::string> pieces;
    int32_t position = 0, calls = 0;
    for (uint8_t result = 0; result == 0; ++calls) {
      ASSERT_LT(calls, 1000);
      const Call c = View(image, 0, linesPerPage, 700, nullptr, nullptr, position);
      ASSERT_GT(c.position, position) << "each call makes progress";
      pieces.insert(pieces.end(), c.lines.begin(), c.lines.end());
      position = c.position;
      result = c.result;
    }
    EXPECT_GT(calls, 10);
    EXPECT_EQ(pieces, whole.lines);
    EXPECT_EQ(position, whole.position);
    // Each reference once: 400 networks, one contact and one coil each.
    std::map<std::string, int> cells;
    int pages = 0;
    for (const std::string& l : whole.lines) {
      if (l.rfind(kRule.substr(0, 12) + "\xD0\xF8", 0) == 0) ++pages;
      for (size_t at = 33; at + 6 <= l.size() && l[at] == 'N'; at += 7) ++cells[l.substr(at, 6)];
    }
    int total = 0;
    for (const auto& [cell, n] : cells) total += n;
    EXPECT_EQ(total, 800);
    EXPECT_EQ(cells["N00399"], 2);
    // A page holds its rule, heading, rule and linesPerPage - 4 entry lines before its
    // continuation line; 400 entry lines in all.
    const int perPage = linesPerPage - 4;
    EXPECT_EQ(pages, (400 + perPage - 1) / perPage - 1) << linesPerPage;
  }
}

}  // namespace
}  // namespace quillcore
