/*
 * Checks text conversion, string table lookup, formatting and folder lookup against fixed expected
 * values; the folder test sets environment variables before asking for the paths.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "platform/AnsiString.h"
#include "platform/Gbk.h"
#include "platform/Paths.h"
#include "platform/StringTable.h"

namespace {

TEST(Gbk, RoundTripsChinese) {
  const std::string utf8 = "联机精灵";
  std::string gbk = Utf8ToGbk(utf8);
  // Two bytes per character: four characters give 8 bytes here, against 12 in UTF-8.
  EXPECT_EQ(gbk, "\xC1\xAA\xBB\xFA\xBE\xAB\xC1\xE9");
  EXPECT_EQ(GbkToUtf8(gbk), utf8);
}

TEST(Gbk, DamagedBytesBecomeQuestionMarks) { EXPECT_EQ(GbkToUtf8("ab\xFF"), "ab?"); }

TEST(StringTable, LoadsTextsAsGbkAndUnescapes) {
  EXPECT_EQ(LoadStrUtf8(1005), "联机精灵");
  EXPECT_EQ(LoadStr(1005), Utf8ToGbk("联机精灵"));
  EXPECT_EQ(LoadStr(-12345), "");
  // Id 1101 holds an escaped line break and an escaped backslash.
  std::string t = LoadStrUtf8(1101);
  // The \n here is a real line feed, so a text still holding a backslash and an n would not match.
  EXPECT_NE(t.find("只读\n或读回"), std::string::npos);
  EXPECT_NE(t.find("(%s\\TempS.qxm)"), std::string::npos);
}

TEST(Format, FormatsLikePrintf) {
  EXPECT_EQ(Format("%ld ms", 42L), "42 ms");
  // A result of 300 characters shows that long output is not cut at 256.
  EXPECT_EQ(Format("%s", std::string(300, 'x').c_str()).size(), 300u);
}

TEST(Paths, EnvironmentOverridesAreUsed) {
  std::string base = (std::filesystem::temp_directory_path() / "quillon-paths-XXXXXX").string();
  ASSERT_NE(::mkdtemp(base.data()), nullptr);
  ::setenv("QUILLON_PROGRAM_DIR", (base + "/prog/").c_str(), 1);
  ::setenv("QUILLON_CONFIG_DIR", (base + "/conf").c_str(), 1);
  // The variable was set with a trailing slash, which the result must not have.
  EXPECT_EQ(ProgramDir(), base + "/prog");
  EXPECT_EQ(ConfigDir(), base + "/conf");
  EXPECT_FALSE(ExecutableDir().empty());
  std::filesystem::remove_all(base);
}

}  // namespace
