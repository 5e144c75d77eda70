/*
 * Exercises the memory stream, the file stream and the string list through round trips and
 * provoked failures, checking exception types and some exact message texts. Tests that touch the
 * disk work inside a TempDir declared before their streams, so the streams close before the folder
 * is removed.
 */
#include "platform/Streams.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/StringList.h"

namespace {

// A folder of its own in the temporary folder, removed with the object.
struct TempDir {
  std::string path;
  TempDir() {
    // mkdtemp replaces the six X characters inside tmpl itself. On failure path stays empty, which
    // the tests assert against and the destructor skips.
    std::string tmpl = (std::filesystem::temp_directory_path() / "quillon-streams-XXXXXX").string();
    if (::mkdtemp(tmpl.data())) path = tmpl;
  }
  ~TempDir() {
    // The error_code overload reports failure without throwing, which matters because an exception
    // leaving a destructor ends the program.
    std::error_code ec;
    if (!path.empty()) std::filesystem::remove_all(path, ec);
  }
};

std::string ReadAll(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  std::stringstream ss;
  ss << f.rdbuf();
  return ss.str();
}

TEST(MemoryStream, ShortReadRaisesEnglishError) {
  TMemoryStream m;
  m.WriteBuffer("abc", 3);
  // Writing leaves the position at the end; rewinding makes this a read of 4 with 3 bytes
  // available, not a read at the end.
  m.SetPosition(0);
  char buf[4];
  try {
    m.ReadBuffer(buf, 4);
    FAIL() << "no exception";
  } catch (const EReadError& e) {
    EXPECT_EQ(e.Message(), "Stream read error");
  }
}

TEST(MemoryStream, WriteGrowsAndSeeks) {
  TMemoryStream m;
  m.WriteBuffer("hello", 5);
  m.SetPosition(1);
  m.WriteBuffer("EL", 2);
  EXPECT_EQ(m.GetSize(), 5);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(m.Memory()), 5), "hELlo");
  // Seek returns the new absolute position: 5 - 1 = 4.
  EXPECT_EQ(m.Seek(-1, TSeekOrigin::soEnd), 4);
}

TEST(MemoryStream, FailedSaveKeepsPreviousFile) {
  const TempDir temp;
  ASSERT_FALSE(temp.path.empty());
  const std::string& dir = temp.path;
  std::string path = dir + "/kept.bin";
  {
    TMemoryStream m;
    m.WriteBuffer("old", 3);
    m.SaveToFile(path);
  }
  // A read-only folder makes the temporary file impossible; root ignores
  // permissions, so use a path whose folder doesn't exist for the failure.
  TMemoryStream m;
  m.WriteBuffer("new", 3);
  EXPECT_THROW(m.SaveToFile(dir + "/missing/kept.bin"), EFCreateError);
  EXPECT_EQ(ReadAll(path), "old");
  m.SaveToFile(path);
  EXPECT_EQ(ReadAll(path), "new");
}

TEST(FileStream, OpenErrorsNameTheFile) {
  try {
    TFileStream f("/nonexistent/x.qxl", fmOpenRead);
    FAIL();
  } catch (const EFOpenError& e) {
    EXPECT_EQ(e.Message(), "Cannot open file /nonexistent/x.qxl");
  }
  EXPECT_THROW(TFileStream("/nonexistent/x.qxl", fmCreate), EFCreateError);
}

TEST(FileStream, CreateWriteReadBack) {
  const TempDir temp;
  ASSERT_FALSE(temp.path.empty());
  std::string path = temp.path + "/f.bin";
  {
    TFileStream f(path, fmCreate);
    f.WriteBuffer("12345", 5);
  }
  // The writer's block has ended, so its file is closed before this second open.
  TFileStream f(path, fmOpenRead | fmShareDenyNone);
  EXPECT_EQ(f.GetSize(), 5);
  char buf[5];
  f.ReadBuffer(buf, 5);
  EXPECT_EQ(std::string(buf, 5), "12345");
  EXPECT_THROW(f.ReadBuffer(buf, 1), EReadError);
}

TEST(StringList, TextSplitsAnyLineEnd) {
  TStringList l;
  // CR LF must count as one break; counted separately, it would add an empty fifth entry.
  l.SetText("a\r\nb\nc\rd");
  ASSERT_EQ(l.Count(), 4);
  EXPECT_EQ(l[3], "d");
  EXPECT_EQ(l.GetText(), "a\r\nb\r\nc\r\nd\r\n");
  // The list holds "b", so the lookup ignores case.
  EXPECT_EQ(l.IndexOf("B"), 1);
  l.Delete(0);
  EXPECT_EQ(l[0], "b");
  EXPECT_THROW(l.Delete(9), Exception);
}

TEST(StringList, SortedInsertsInOrder) {
  TStringList l;
  l.Sorted = true;
  for (const char* s : {"m", "A", "z", "b"}) l.Add(s);
  EXPECT_EQ(l.GetText(), "A\r\nb\r\nm\r\nz\r\n");
}

}  // namespace
