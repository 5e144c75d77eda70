/*
 * Checks a key/value store whose contents are kept as INI-like text. Typed values go in through
 * the write calls, leave as text through ToText or Save, and come back through FromText or Load;
 * the tests compare both ends. Stores built with an empty path are used in memory only, while the
 * IniStoreFile fixture works in a folder below ConfigDir. Together the tests pin the line format,
 * the fate of lines that don't parse, the matching of names and keys, and what counts as a
 * modification.
 */
#include "tvutil/IniStore.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/Paths.h"

namespace fs = std::filesystem;

namespace {

// Binary mode keeps CR bytes as they are on disk, which the byte-for-byte tests depend on. A file
// that can't be opened reads as an empty string.
std::string ReadWhole(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

class IniStoreFile : public ::testing::Test {
 protected:
  void SetUp() override {
    // The folder is removed but not created, so a test that needs a file in place must create the
    // folder first. A folder that isn't there is no error for remove_all.
    dir_ = ConfigDir() + "/inistore";
    fs::remove_all(dir_);
  }
  std::string dir_;
};

}  // namespace

TEST(IniStore, ValuesRoundTripThroughTheFileText) {
  struct Case {
    const char* name;
    // A std::string, not a char pointer, so that the Nul case keeps its explicit length of 3 and
    // the byte after the 0.
    std::string value;
  };
  // The names are under test as well: one starts with the = that splits a line, another with the [
  // that opens a header. The Gbk bytes aren't valid UTF-8, so values have to travel as plain
  // bytes.
  const Case strings[] = {
      {"Empty", ""},
      {"Path", "C:\\Tovrin\\Projects\\a b.qpj"},
      {"Controls", "line1\r\nline2\t\x01\x7f end"},
      {"Specials", "100% \"quoted\" a=b [x] ;not a comment"},
      {"Gbk", "\xd6\xd0\xce\xc4"},
      {"Nul", std::string("a\0b", 3)},
      {"Spaces", "  padded  "},
      {"=odd name", "v"},
      {"[Bracketed", "v"},
      {"Column[0.1].Width", "v"},
  };
  // Negative numbers must survive the unsigned hex form: 0x80000008 as int32_t is -2147483640. The
  // decimal text of each number serves as its name, so no two share an entry.
  const int32_t ints[] = {0, 1, -1, INT32_MIN, INT32_MAX, int32_t(0x80000008u)};

  TIniStore a("");
  for (const Case& c : strings) a.WriteString("K", c.name, c.value);
  for (int32_t v : ints) a.WriteInteger("K\\Ints", std::to_string(v), v);

  TIniStore b("");
  // The second store knows nothing but the text of the first, so a character that is escaped
  // wrongly shows up as a difference below.
  b.FromText(a.ToText());
  for (const Case& c : strings) {
    std::string got;
    ASSERT_TRUE(b.ReadString("K", c.name, got)) << c.name;
    EXPECT_EQ(got, c.value) << c.name;
  }
  for (int32_t v : ints) {
    // 7 is not among the numbers written, so a read that returns true without storing a result is
    // noticed.
    int32_t got = 7;
    ASSERT_TRUE(b.ReadInteger("K\\Ints", std::to_string(v), got)) << v;
    EXPECT_EQ(got, v);
  }
  EXPECT_EQ(b.ToText(), a.ToText());
}

TEST(IniStore, FileTextLooksLikeARegistryExport) {
  TIniStore s("");
  s.WriteInteger("Software\\Tovrin\\Quillon\\Form\\TQuillon", "Left", 100);
  s.WriteString("Software\\Tovrin\\Quillon\\Form\\TQuillon", "Name", "Arial");
  // 100 is 0x64, padded to eight digits. Entries keep the order of writing, and the parent keys
  // get no header lines of their own.
  EXPECT_EQ(s.ToText(), "[Software\\Tovrin\\Quillon\\Form\\TQuillon]\nLeft=dword:00000064\nName=\"Arial\"\n");
}

TEST(IniStore, WrongTypesAndHandEditedLinesReadAsFailureAndAreKept) {
  // Four entries are broken in different ways: abc is neither a dword nor quoted, 123456789 has
  // nine digits instead of eight, one string lacks its closing quote, and %zz has no hex digits
  // after the percent sign.
  const std::string text =
      "[K]\n"
      "; a comment\n"
      "Left=abc\n"
      "Top=dword:123456789\n"
      "Str=\"unterminated\n"
      "Bad=\"50%zz\"\n"
      "no equals sign\n"
      "Num=dword:0000000a\n"
      "Text=\"hello\"\n";
  TIniStore s("");
  s.FromText(text);
  // Both variables go through all the failing reads and are checked afterwards: a failed read must
  // leave its output alone.
  int32_t n = 42;
  std::string str = "keep";
  for (const char* name : {"Left", "Top", "Str", "Bad"}) {
    EXPECT_EQ(s.ValueType("K", name), TIniValueType::Unknown) << name;
    EXPECT_FALSE(s.ReadInteger("K", name, n)) << name;
    EXPECT_FALSE(s.ReadString("K", name, str)) << name;
  }
  // The right name with the wrong type.
  EXPECT_FALSE(s.ReadInteger("K", "Text", n));
  EXPECT_FALSE(s.ReadString("K", "Num", str));
  EXPECT_EQ(n, 42);
  EXPECT_EQ(str, "keep");
  // None means there is no such entry; a name whose value can't be read gives Unknown instead.
  EXPECT_EQ(s.ValueType("K", "Missing"), TIniValueType::None);

  // Nothing is lost when the store is written back ...
  EXPECT_EQ(s.ToText(), text);
  // ... and writing a mangled value replaces it in place.
  s.WriteInteger("K", "Left", 5);
  EXPECT_TRUE(s.ReadInteger("K", "Left", n));
  EXPECT_EQ(n, 5);
  EXPECT_NE(s.ToText().find("; a comment\nLeft=dword:00000005\nTop="), std::string::npos);
}

// A kept line goes back exactly as it came, CRs included, however often the
// store is loaded and saved; a CR before the line feed still ends a value line.
TEST_F(IniStoreFile, KeptLinesSurviveEveryLoadAndSaveByteForByte) {
  const std::string text =
      "[K]\n"
      "x\r\r\n"
      "; comment\r\n"
      "\r\rjunk\r\r\r\n"
      "Left=abc\r\n"
      "A=dword:00000001\r\n"
      "B=\"b\"\n"
      "x\r";  // no line feed at the end
  const std::string path = dir_ + "/kept.ini";
  fs::create_directories(dir_);
  { std::ofstream(path, std::ios::binary) << text; }
  // Two things differ from the input. A is a parsed value and is written anew, so its CR is gone,
  // and the unfinished last line gains a line feed. The unreadable Left line keeps its CR.
  const std::string written =
      "[K]\nx\r\r\n; comment\r\n\r\rjunk\r\r\r\nLeft=abc\r\nA=dword:00000001\nB=\"b\"\nx\r\n";
  // The first round reads the mixed input, the later ones read what Save wrote, so a CR gained or
  // lost on each pass would add up.
  for (int round = 0; round < 3; ++round) {
    TIniStore s(path);
    ASSERT_TRUE(s.Load());
    int32_t n = 0;
    std::string str;
    EXPECT_TRUE(s.ReadInteger("K", "A", n));
    EXPECT_TRUE(s.ReadString("K", "B", str));
    EXPECT_FALSE(s.ReadString("K", "Left", str));
    ASSERT_TRUE(s.Save());
    EXPECT_EQ(ReadWhole(path), written) << "round " << round;
  }
}

// Names are whole byte strings: a 0 byte inside does not end the comparison.
TEST(IniStore, NamesDifferingAfterANulByteAreDifferentEntries) {
  // Without the explicit lengths the constructors would stop at the 0 byte, and a and b would both
  // be "Ta".
  const std::string a("Ta\0b", 4), b("Ta\0c", 4), keyA("K\0x", 3), keyB("K\0y", 3);
  TIniStore s("");
  s.WriteInteger("K", a, 1);
  s.WriteInteger("K", b, 2);
  s.WriteInteger(keyA, "N", 3);
  s.WriteInteger(keyB, "N", 4);
  TIniStore t("");
  t.FromText(s.ToText());
  // The same checks run on the store that was written to and on the one read from its text, so the
  // 0 bytes must survive the file format too.
  for (const TIniStore* store : {&s, &t}) {
    int32_t n = 0;
    EXPECT_TRUE(store->ReadInteger("K", a, n));
    EXPECT_EQ(n, 1);
    EXPECT_TRUE(store->ReadInteger("k", std::string("tA\0B", 4), n));  // ASCII case still ignored
    EXPECT_EQ(n, 1);
    EXPECT_TRUE(store->ReadInteger("K", b, n));
    EXPECT_EQ(n, 2);
    // A comparison that ended at the 0 byte would find an entry here.
    EXPECT_FALSE(store->ReadInteger("K", "Ta", n));
    EXPECT_EQ(store->ValueNames("K").size(), 2u);
    EXPECT_TRUE(store->ReadInteger(keyA, "N", n));
    EXPECT_EQ(n, 3);
    EXPECT_TRUE(store->ReadInteger(keyB, "N", n));
    EXPECT_EQ(n, 4);
    EXPECT_FALSE(store->KeyExists(std::string("K\0z", 3)));
  }
}

TEST(IniStore, KeysIgnoreCaseAndDoubledSeparators) {
  TIniStore s("");
  s.WriteInteger("Software\\Tovrin\\Quillon\\\\Form\\Main\\", "left", 3);
  int32_t n = 0;
  EXPECT_TRUE(s.ReadInteger("software\\tovrin\\quillon\\form\\main", "LEFT", n));
  EXPECT_EQ(n, 3);
  // Writing to a deep key makes its parents exist, though they hold no values. The match must end
  // at a separator, so the bare prefix "Software\\Tov" is no key.
  EXPECT_TRUE(s.KeyExists("Software\\Tovrin"));
  EXPECT_TRUE(s.KeyExists("\\Software\\Tovrin\\Quillon\\"));
  EXPECT_FALSE(s.KeyExists("Software\\Tov"));
  EXPECT_FALSE(s.KeyExists("Software\\Tovrin\\QuillonX"));
  // A separator is never added: "Quillon" + "Opt" is another key.
  EXPECT_FALSE(s.KeyExists("Software\\Tovrin\\QuillonForm"));
  EXPECT_EQ(TIniStore::NormalizeKey("\\\\a\\\\\\b\\"), "a\\b");
}

TEST(IniStore, LinesBeforeTheFirstHeaderStayFirst) {
  TIniStore s("");
  s.FromText("; written by hand\nRoot=dword:00000001\n[A]\nX=dword:00000002\n");
  // Key "" owns the lines above the first header. Late is added when [A] already exists; put at
  // the end of the text, it would be read back as a value of A.
  s.WriteInteger("", "Late", 3);
  TIniStore t("");
  t.FromText(s.ToText());
  int32_t n = 0;
  EXPECT_TRUE(t.ReadInteger("", "Late", n));
  EXPECT_EQ(n, 3);
  EXPECT_TRUE(t.ReadInteger("A", "X", n));
  EXPECT_EQ(n, 2);
  // rfind with position 0 can match only at the start, so this is a starts-with test.
  EXPECT_EQ(t.ToText().rfind("; written by hand\n", 0), 0u);
}

TEST(IniStore, ModifiedOnlyByRealChanges) {
  TIniStore s("");
  s.FromText("[K]\nA=dword:00000001\nB=\"x\"\n");
  EXPECT_FALSE(s.Modified());
  // Writing the value already stored, even under another case, or creating a key that exists is no
  // change. A new key is one, even without values.
  s.WriteInteger("K", "A", 1);
  s.WriteString("k", "b", "x");
  s.CreateKey("K");
  EXPECT_FALSE(s.Modified());
  s.CreateKey("K\\Sub");
  EXPECT_TRUE(s.Modified());
}

TEST_F(IniStoreFile, PathOfABaseKeyStaysInsideTheSettingsFolder) {
  const std::string root = ConfigDir();
  EXPECT_EQ(TIniStore::PathForBaseKey("Software\\Tovrin\\Quillon\\"), root + "/Software/Tovrin/Quillon.ini");
  EXPECT_EQ(TIniStore::PathForBaseKey("Software\\Tovrin\\Reg\\v1.0"), root + "/Software/Tovrin/Reg/v1.0.ini");
  // Each ".." part becomes "__" and the slash inside a part becomes %2F, so neither can act as a
  // path step. The dot in v1.0 above stays.
  EXPECT_EQ(TIniStore::PathForBaseKey("..\\..\\etc/passwd"), root + "/__/__/etc%2Fpasswd.ini");
  EXPECT_EQ(TIniStore::PathForBaseKey(""), root + "/settings.ini");
}

TEST_F(IniStoreFile, SaveAndLoadThroughTheFile) {
  // SetUp removed the whole tree, so Save has to create both folders before it can write.
  TIniStore s(dir_ + "/deep/folder/store.ini");
  ASSERT_TRUE(s.Load());  // missing file: an empty store
  s.WriteString("Software\\X", "Name", "value");
  ASSERT_TRUE(s.Save());
  EXPECT_FALSE(s.Modified());

  TIniStore t(s.FilePath());
  ASSERT_TRUE(t.Load());
  std::string v;
  EXPECT_TRUE(t.ReadString("Software\\X", "Name", v));
  EXPECT_EQ(v, "value");
}

TEST_F(IniStoreFile, FailedSaveLeavesNoTraceAndUnreadableFileFailsLoad) {
  // The store's path is taken by a folder: the atomic rename must fail.
  fs::create_directories(dir_ + "/taken.ini");
  TIniStore s(dir_ + "/taken.ini");
  // A missing file loads as an empty store, but a path that exists and can't be read as a file is
  // a failure.
  EXPECT_FALSE(s.Load());
  s.WriteInteger("K", "A", 1);
  EXPECT_FALSE(s.Save());
  EXPECT_TRUE(s.Modified());
  int entries = 0;
  // The comparison adds 1 for each entry other than the blocking folder itself.
  for (auto& e : fs::directory_iterator(dir_)) entries += e.path().filename() != "taken.ini";
  EXPECT_EQ(entries, 0) << "temporary file left behind";
}

TEST_F(IniStoreFile, SaveReplacesTheWholeFile) {
  const std::string path = dir_ + "/s.ini";
  fs::create_directories(dir_);
  { std::ofstream(path) << "[Old]\nA=dword:00000001\n"; }
  TIniStore s(path);
  ASSERT_TRUE(s.Load());
  s.WriteInteger("New", "B", 2);
  ASSERT_TRUE(s.Save());
  // Old survives because Load read it before Save rewrote the file. A blank line separates the two
  // sections.
  EXPECT_EQ(ReadWhole(path), "[Old]\nA=dword:00000001\n\n[New]\nB=dword:00000002\n");
}
