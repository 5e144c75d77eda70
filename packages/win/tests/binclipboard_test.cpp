/*
 * Checks that a stream copied to the clipboard under a private format name comes back byte for
 * byte, stored behind a four-byte length with the low byte first. The helpers build blocks and
 * streams and reach the clipboard directly, so each direction is tested without relying on the
 * other. The clipboard is shared by the tests and needs a running QApplication; each test
 * therefore puts its own content there before it reads.
 */
#include "tvwin/BinClipboard.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QMimeData>

#include "platform/Streams.h"

namespace {

constexpr const char* kFormat = "CF_TovrinRes";

// Takes ints because a value such as 0xff in a braced list of signed chars would be a narrowing
// error.
QByteArray Bytes(std::initializer_list<int> values) {
  QByteArray b;
  for (int v : values) b.append(char(v));
  return b;
}

// Puts a raw block on the real clipboard under a format, as another program would.
void PutRaw(const QString& format, const QByteArray& block) {
  auto* mime = new QMimeData;
  mime->setData(format, block);
  // The clipboard takes ownership of the mime object, so it must not be deleted here.
  QApplication::clipboard()->setMimeData(mime);
}

// A missing format also gives an empty array, so an empty result does not prove that the format is
// there.
QByteArray Raw(const QString& format) { return QApplication::clipboard()->mimeData()->data(format); }

TMemoryStream StreamOf(const std::string& bytes) {
  TMemoryStream s;
  if (!bytes.empty()) s.WriteBuffer(bytes.data(), int32_t(bytes.size()));
  return s;
}

// Reads the memory block directly, so the stream's position plays no part in the comparison.
std::string Content(TMemoryStream& s) {
  return std::string(reinterpret_cast<char*>(s.Memory()), size_t(s.GetSize()));
}

}  // namespace

TEST(BinClipboard, EmptyStreamIsAFourByteZeroBlockAndPastesBackEmpty) {
  TBinClipboard clip;
  clip.FormatName = kFormat;
  TMemoryStream empty;
  clip.Copy(&empty);
  EXPECT_TRUE(clip.HasFormat());
  EXPECT_EQ(Raw(kFormat), Bytes({0, 0, 0, 0}));

  TMemoryStream target = StreamOf("old");
  EXPECT_TRUE(clip.Paste(&target));
  EXPECT_EQ(target.GetSize(), 0);
  EXPECT_EQ(target.GetPosition(), 0);
}

TEST(BinClipboard, CopyTakesTheWholeStreamFromItsStart) {
  // The literal is split because \xff would otherwise take the following c and d as hex digits.
  // The size 6 is passed because the embedded zero would end a plain C string.
  TMemoryStream source =
      StreamOf(std::string("ab\0\xff"
                           "cd",
                           6));
  source.SetPosition(3);
  BinClipboardCopy(kFormat, &source);
  EXPECT_EQ(source.GetPosition(), 6);
  EXPECT_EQ(Raw(kFormat), Bytes({6, 0, 0, 0, 'a', 'b', 0, 0xff, 'c', 'd'}));

  TMemoryStream target = StreamOf("a much longer old content");
  target.SetPosition(5);
  EXPECT_TRUE(BinClipboardPaste(kFormat, &target));
  EXPECT_EQ(Content(target), std::string("ab\0\xff"
                                         "cd",
                                         6));
  EXPECT_EQ(target.GetPosition(), 0);
}

TEST(BinClipboard, ShortOrLyingBlocksAreRefusedAndTheStreamKept) {
  struct BadBlock {
    const char* name;
    QByteArray block;
  };
  // The first two blocks are too short to hold a length. The third claims 3 bytes and has 2; the
  // last reads as 0x80000001, which is negative as a signed 32-bit number.
  const BadBlock cases[] = {
      {"empty", QByteArray()},
      {"three bytes", Bytes({1, 0, 0})},
      {"length one past the data", Bytes({3, 0, 0, 0, 'x', 'y'})},
      {"length with the top byte set", Bytes({1, 0, 0, 0x80, 'x'})},
  };
  for (const BadBlock& c : cases) {
    PutRaw(kFormat, c.block);
    TMemoryStream target = StreamOf("keep");
    target.SetPosition(2);
    try {
      BinClipboardPaste(kFormat, &target);
      // Does not stop the test, so the stream checks below and the remaining cases still run.
      ADD_FAILURE() << c.name << ": no exception";
    } catch (const EBinClipboardError& e) {
      EXPECT_STREQ(e.what(), "Invalid data in Clipboard!") << c.name;
    }
    EXPECT_EQ(Content(target), "keep") << c.name;
    EXPECT_EQ(target.GetPosition(), 2) << c.name;
  }
  // Bytes after the N the length field names are ignored.
  PutRaw(kFormat, Bytes({2, 0, 0, 0, 'x', 'y', 'z'}));
  TMemoryStream target;
  EXPECT_TRUE(BinClipboardPaste(kFormat, &target));
  EXPECT_EQ(Content(target), "xy");
}

TEST(BinClipboard, OtherFormatsGiveFalseAndTouchNothing) {
  QApplication::clipboard()->setText("plain text");
  TMemoryStream target = StreamOf("keep");
  EXPECT_FALSE(BinClipboardHasFormat(kFormat));
  EXPECT_FALSE(BinClipboardPaste(kFormat, &target));
  EXPECT_EQ(Content(target), "keep");

  // Another private name is another format; the same name is the same one.
  TMemoryStream source = StreamOf("net");
  BinClipboardCopy("CF_Other", &source);
  EXPECT_FALSE(BinClipboardPaste(kFormat, &target));
  TBinClipboard other;
  other.FormatName = "CF_Other";
  EXPECT_TRUE(other.Paste(&target));
  EXPECT_EQ(Content(target), "net");
}
