/*
 * Tests TEventLog by writing logs into a temporary directory and reading the files back. A new log
 * starts with one greeting line; each entry then adds an empty line, a head line and its content,
 * either a text or a memory dump. An entry is written only if its category shares a bit with the
 * log's mask. The head carries the tick of the entry before it, so the entries form a chain that
 * starts at the opening.
 */
#include "tvutil/EventLog.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::string TempDir() {
  std::string tmpl = (std::filesystem::temp_directory_path() / "quillon-eventlog-XXXXXX").string();
  // mkdtemp replaces the X's inside tmpl itself, so tmpl then holds the real directory name; on
  // failure the result is empty.
  return ::mkdtemp(tmpl.data()) ? tmpl : std::string();
}

std::string ReadAll(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  std::stringstream ss;
  ss << f.rdbuf();
  return ss.str();
}

// The lines of a CR LF text (each without its CR LF).
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  size_t begin = 0;
  // "a\r\nb\r\n" gives "a" and "b" and leaves begin at 6, the text's size; a tail without CR LF
  // leaves it short and fails the check below.
  for (size_t end; (end = text.find("\r\n", begin)) != std::string::npos; begin = end + 2)
    lines.push_back(text.substr(begin, end - begin));
  EXPECT_EQ(begin, text.size()) << "text does not end with CR LF";
  return lines;
}

// The groups are the entry's tick, the previous tick, the category in hex, S for a string or M for
// memory, and the milliseconds between the ticks. The time of day may be absent.
const std::regex kHead(
    R"(<(\d{10}):(\d{10}):([0-9A-F]{8}):([SM])> *(-?\d+)ms  \d{4}-\d\d-\d\d( \d\d:\d\d:\d\d)?)");

class EventLogTest : public ::testing::Test {
 protected:
  // Must stay declared before path, because members are initialized in declaration order and path
  // is built from dir.
  std::string dir = TempDir();
  std::string path = dir + "/comm.log";
  void TearDown() override { std::filesystem::remove_all(dir); }
};

TEST_F(EventLogTest, GlobalLogIsClosedAndSilent) {
  EXPECT_EQ(Log.LogFile, nullptr);
  EXPECT_EQ(Log.Mask, 0u);
  // All category bits are set, so only the missing file keeps these calls silent.
  Log.AddString("text", 0xFFFFFFFF);
  const unsigned char data[3] = {1, 2, 3};
  Log.AddDumpMem("SendPacket", data, 3, 0xFFFFFFFF);
  EXPECT_TRUE(Log.CloseLog());
}

TEST_F(EventLogTest, WritesOnlyCategoriesInMask) {
  TEventLog log;
  ASSERT_TRUE(log.OpenLog(path, 0x0001));
  const std::string greeting = ReadAll(path);
  ASSERT_GE(greeting.size(), 2u);
  EXPECT_EQ(greeting.substr(greeting.size() - 2), "\r\n");
  // The first CR LF is also the last one, hence a single line.
  EXPECT_EQ(greeting.find("\r\n"), greeting.size() - 2);  // one line

  log.AddString("skipped", 0x0002);
  EXPECT_EQ(ReadAll(path), greeting);
  // Category 3 shares bit 0 with mask 1, which is enough. The head later shows the full 00000003,
  // not just the shared bit.
  log.AddString("written", 0x0003);
  log.CloseLog();
  log.AddString("after close", 0x0001);

  const std::vector<std::string> lines = Lines(ReadAll(path));
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[1], "");
  std::smatch m;
  ASSERT_TRUE(std::regex_match(lines[2], m, kHead)) << lines[2];
  EXPECT_EQ(m[3], "00000003");
  EXPECT_EQ(m[4], "S");
  EXPECT_EQ(lines[3], "written");
}

TEST_F(EventLogTest, DumpOfSeventeenBytes) {
  TEventLog log(path, 0xFFFFFFFF);
  std::vector<unsigned char> data(17);
  // Bytes 0x30 to 0x40 are printable; the 00 and FF put in below must show as dots.
  for (int i = 0; i < 17; ++i) data[size_t(i)] = (unsigned char)(0x30 + i);
  data[1] = 0x00;
  data[2] = 0xFF;
  log.AddDumpMem("RecvPacket", data.data(), 17, 0x80000000);
  log.CloseLog();

  const std::vector<std::string> lines = Lines(ReadAll(path));
  ASSERT_EQ(lines.size(), 7u);
  std::smatch m;
  ASSERT_TRUE(std::regex_match(lines[2], m, kHead)) << lines[2];
  EXPECT_EQ(m[3], "80000000");
  EXPECT_EQ(m[4], "M");
  EXPECT_EQ(lines[3], "RecvPacket");
  EXPECT_EQ(lines[4], ":00000000  30 00 FF 33 34 35 36 37 38 39 3A 3B 3C 3D 3E 3F  0..3456789:;<=>? ");
  EXPECT_EQ(lines[5], ":00000010  40" + std::string(47, ' ') + "@" + std::string(16, ' '));
  // 11 characters of offset, 47 of hex, 2 blanks, 16 of text and a closing blank make 77, and CR
  // LF makes 79. A short last row is padded to the same width.
  EXPECT_EQ(lines[4].size() + 2, 79u);
  EXPECT_EQ(lines[5].size() + 2, 79u);
  EXPECT_EQ(lines[6], "(17)");
}

TEST_F(EventLogTest, EmptyDumpHasOnlyTheLengthLine) {
  TEventLog log(path, 1);
  // A null pointer is accepted when the length is 0.
  log.AddDumpMem("RecvData", nullptr, 0, 1);
  log.CloseLog();
  const std::vector<std::string> lines = Lines(ReadAll(path));
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[3], "RecvData");
  EXPECT_EQ(lines[4], "(0)");
}

TEST_F(EventLogTest, TicksChainFromOpeningThroughEntries) {
  TEventLog log(path, 1);
  // Taken before the first entry, whose head must name it as the previous tick.
  const uint32_t opened = log.LastTick;
  for (const char* text : {"a", "b", "c"}) log.AddString(text, 1);
  log.CloseLog();
  const std::vector<std::string> lines = Lines(ReadAll(path));
  // One greeting line plus three lines for each entry, so the head of entry i is at 2 + 3 * i.
  ASSERT_EQ(lines.size(), 1u + 3 * 3);
  long long previous = opened;
  for (int i = 0; i < 3; ++i) {
    std::smatch m;
    const std::string& head = lines[size_t(2 + 3 * i)];
    ASSERT_TRUE(std::regex_match(head, m, kHead)) << head;
    const long long tick = std::stoll(m[1]), last = std::stoll(m[2]), delta = std::stoll(m[5]);
    EXPECT_EQ(last, previous);
    EXPECT_EQ(delta, tick - last);
    EXPECT_GE(delta, 0);
    previous = tick;
  }
}

TEST_F(EventLogTest, ReopeningStartsAFreshFile) {
  const std::string second = dir + "/second.log";
  TEventLog log(path, 1);
  log.AddString("one", 1);
  ASSERT_TRUE(log.OpenLog(second, 2));
  EXPECT_EQ(log.FileName, second);
  // Category 2 would not pass the first log's mask of 1, so this also shows that the new mask took
  // effect.
  log.AddString("two", 2);
  log.CloseLog();
  EXPECT_NE(ReadAll(path).find("one"), std::string::npos);
  EXPECT_EQ(ReadAll(second).find("one"), std::string::npos);
  EXPECT_NE(ReadAll(second).find("two"), std::string::npos);

  // Opening over an existing file replaces it.
  std::ofstream(second, std::ios::binary) << "old contents that must go\r\n";
  TEventLog again(second, 1);
  again.CloseLog();
  EXPECT_EQ(ReadAll(second).find("old"), std::string::npos);
}

TEST_F(EventLogTest, UncreatableFileRaisesAndStaysClosed) {
  TEventLog log(path, 1);
  try {
    log.OpenLog(dir + "/missing/sub/x.log", 1);
    FAIL() << "no exception";
  } catch (const EFCreateError& e) {
    EXPECT_EQ(e.Message(), "Cannot create file " + dir + "/missing/sub/x.log");
  }
  // The log at path was open before the failed call, so OpenLog must drop the old file even when
  // it cannot create the new one.
  EXPECT_EQ(log.LogFile, nullptr);
  log.AddString("nowhere", 1);
}

}  // namespace
