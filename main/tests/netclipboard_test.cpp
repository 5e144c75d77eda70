// The network clipboard through the real Qt clipboard, with real editor
// windows over the real engine and model: what Copy puts on the clipboard,
// Paste of networks, of a plain text and of data another program left, the
// RUN-mode limit, and the picture beside the data.
#include "editor/core/NetClipboard.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QTest>

#include "editor/LadderBitmap.h"
#include "editor/TTvSectionList.h"
#include "editor/core/EditorCodes.h"
#include "editor/core/TTvSectionEdit.h"
#include "model/ImageBytes.h"
#include "platform/QtGbk.h"
#include "platform/Streams.h"
#include "support/LadderFixture.h"
#include "tvutil/MsgBox.h"
#include "tvwin/BinClipboard.h"

namespace {

using namespace ladder_test;
using editor_test::CodeOf;
using editor_test::ParallelNet;
using editor_test::SeriesNet;
using editor_test::WideNet;
using Bytes8 = std::vector<uint8_t>;

// Puts networks, text and hand-made data through TTvSectionList's Copy and Paste in an active
// editor window, then checks the system clipboard and the program's networks. The fixture builds
// twelve networks and keeps their code in codes, where the index stays that of the original
// network even after a paste shifts the program. Select and CursorOn set the state that Copy and
// Paste work from. Records parses what Copy left, and PutBlock lays down records for Paste to
// read. The system clipboard outlives a test, so SetUp clears it.
const QString kFormat = QString::fromLatin1(kNetClipboardFormat);

class NetClipboardTest : public LadderTest {
 protected:
  void SetUp() override {
    LadderTest::SetUp();
    // Twelve networks of different code: 2 to 5 contacts, 1 to 3 rows.
    std::vector<Words> nets;
    // Odd i gives SeriesNet(3) and SeriesNet(5) in turn, even i gives ParallelNet(1), (3) and (2).
    // Arguments therefore recur, for instance at i = 1 and 5, which matters when choosing indexes
    // to tell apart by code.
    for (int i = 0; i < 12; ++i) nets.push_back(i % 2 ? SeriesNet(2 + i % 4) : ParallelNet(1 + i % 3));
    Build(nets);
    for (int i = 0; i < 12; ++i) codes.push_back(CodeOf(Net(i)));
    list = std::make_unique<TTvSectionList>(nullptr, nullptr, host.Editor(), *plc, config);
    list->OpenNewEdit(MainUnit());
    window = list->Windows.front();
    QApplication::setActiveWindow(window);
    // A fatal failure here makes gtest skip the test body, so no test runs against an inactive
    // window. TearDown still runs.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    QGuiApplication::clipboard()->clear();
  }
  void TearDown() override {
    // The list holds the base fixture's host, plc and config, so its windows and the list itself
    // must go before the base tears down.
    list->CloseAll();
    list.reset();
    LadderTest::TearDown();
  }

  TTvSectionEdit& Edit() const { return *window->CurEdit; }
  void Select(std::initializer_list<int> nets) {
    Edit().SetNetSelectMode(true);
    for (int i : nets) Net(i).EditFlags[efSelected] = 1;
  }
  // The cursor on a cell of network index, out of selection mode.
  void CursorOn(int index) {
    Edit().SelectNets(-1, -1);
    Edit().SetNetSelectMode(false);
    // A failed ASSERT returns from this helper alone; the calling test goes on.
    ASSERT_TRUE(window->GotoNet(index, 0, 0));
    ASSERT_EQ(Edit().NetIndex, index);
  }
  static const QMimeData* Clip() { return QGuiApplication::clipboard()->mimeData(); }
  static Bytes8 Block() {
    const QByteArray b = Clip()->data(kFormat);
    return {b.begin(), b.end()};
  }
  static TNetClipContents Records() {
    const Bytes8 b = Block();
    EXPECT_GE(b.size(), 4u);
    // The leading four bytes hold the length of the records without themselves, little-endian. A
    // block of 10 bytes thus starts with 6, 0, 0, 0.
    EXPECT_EQ(ReadDWordLE(b.data()), b.size() - 4);
    return ParseNetClipboardRecords(b.data() + 4, b.size() - 4);
  }
  static void PutBlock(const Bytes8& records) {
    Bytes8 block(4);
    // Fills the low two bytes of the length; the high two keep the zeros the vector started with,
    // so the records must stay under 65536 bytes.
    WriteWordLE(block.data(), uint16_t(records.size()));
    block.insert(block.end(), records.begin(), records.end());
    auto* mime = new QMimeData;
    mime->setData(kFormat, QByteArray(reinterpret_cast<const char*>(block.data()), qsizetype(block.size())));
    // The clipboard takes ownership of mime, so it is not deleted here.
    QGuiApplication::clipboard()->setMimeData(mime);
  }

  std::vector<Bytes8> codes;
  std::unique_ptr<TTvSectionList> list;
  TFormLadderEdit* window = nullptr;
};

TEST_F(NetClipboardTest, CopiedNetworksComeBackInTheirOrderAboveTheCursorNetwork) {
  Net(2).SetComment("第三个");
  Select({1, 2, 3});
  ASSERT_TRUE(list->Copy());
  const TNetClipContents written = Records();
  ASSERT_EQ(written.Nets.size(), 3u);
  // The data holds the last network first. Inserting the records one by one at the cursor's index
  // then restores the order: 3 goes in at 10, 2 pushes it to 11, and 1 pushes both, leaving 1, 2,
  // 3 at 10 to 12.
  EXPECT_EQ(written.Nets[0].Code, codes[3]);
  EXPECT_EQ(written.Nets[1].Code, codes[2]);
  EXPECT_EQ(written.Nets[2].Code, codes[1]);
  EXPECT_EQ(written.Nets[1].Comment, "第三个");
  EXPECT_TRUE(Clip()->hasImage()) << "the picture lies beside the data";

  CursorOn(10);
  ASSERT_TRUE(list->Paste());
  EXPECT_EQ(CodeOf(Net(10)), codes[1]);
  EXPECT_EQ(CodeOf(Net(11)), codes[2]);
  EXPECT_EQ(CodeOf(Net(12)), codes[3]);
  EXPECT_EQ(CodeOf(Net(13)), codes[10]);
  EXPECT_EQ(Net(11).Comment, "第三个");
  EXPECT_EQ(plc->NetCommandRecord.PasteCount, 3);
  EXPECT_GT(host.treeRefreshes, 0);
}

TEST_F(NetClipboardTest, TheBinaryClipboardReadsTheData) {
  Select({4});
  ASSERT_TRUE(list->Copy());
  TMemoryStream stream;
  ASSERT_TRUE(BinClipboardPaste(kNetClipboardFormat, &stream));
  const Bytes8 block = Block();
  // The stream receives the records without the four-byte length in front of them.
  ASSERT_EQ(stream.GetSize(), int64_t(block.size() - 4));
  EXPECT_TRUE(std::equal(block.begin() + 4, block.end(), stream.Memory()));
}

TEST_F(NetClipboardTest, NoSelectedNetworkPlacesTheEndRecordAlone) {
  Select({});
  ASSERT_TRUE(list->Copy());
  // After the length 6 comes one record of six bytes: tag 0xFFFF, payload length 0 and two closing
  // zero bytes.
  EXPECT_EQ(Block(), (Bytes8{6, 0, 0, 0, 0xFF, 0xFF, 0, 0, 0, 0}));
  EXPECT_FALSE(Clip()->hasImage()) << "no rows, no picture";
}

TEST_F(NetClipboardTest, NineNetworksAllGoIntoTheDataEightIntoThePicture) {
  Select({0, 1, 2, 3, 4, 5, 6, 7, 8});
  ASSERT_TRUE(list->Copy());
  EXPECT_EQ(Records().Nets.size(), 9u);
  int rows = 0;
  // Index 8 is left out of the sum: the ninth network is in the data but adds no height to the
  // picture.
  for (int i = 0; i < 8; ++i) rows += Net(i).RowCount;
  const QImage picture = qvariant_cast<QImage>(Clip()->imageData());
  EXPECT_EQ(picture.height(), rows * config.CellHeight);
  EXPECT_EQ(picture.width(), config.LeftMargin + 11 * config.CellWidth);
}

TEST_F(NetClipboardTest, OnlineInRunTheCopyMustStayBelow128Words) {
  Connect(true);
  struct Case {
    uint16_t first, second;
    bool copied;
  };
  // The lengths add up to 312 and 252. Counted as bytes that is 156 and 126 words, one on each
  // side of the limit.
  for (const Case& c : {Case{200, 112, false}, Case{200, 52, true}}) {
    QGuiApplication::clipboard()->setText("before");
    host.boxes.clear();
    Net(0).Length = c.first;
    Net(1).Length = c.second;
    Select({0, 1});
    EXPECT_EQ(list->Copy(), c.copied) << c.second;
    if (c.copied) {
      EXPECT_TRUE(host.boxes.empty());
      EXPECT_EQ(Records().Nets.size(), 2u);
    } else {
      EXPECT_EQ(host.boxes,
                (std::vector<editor_test::EditorTestHost::Box>{{4244, 4245, MB_ICONEXCLAMATION}}));
      EXPECT_EQ(QGuiApplication::clipboard()->text(), "before") << "the clipboard is unchanged";
    }
  }
}

TEST_F(NetClipboardTest, PasteSkipsForeignRecordsAndStopsAtADamagedOne) {
  // Appends a tag word, a payload length word, the payload and two zero bytes that the length does
  // not count.
  auto record = [](Bytes8& out, uint16_t tag, const Bytes8& payload) {
    const size_t at = out.size();
    out.resize(at + 4);
    WriteWordLE(&out[at], tag);
    WriteWordLE(&out[at + 2], uint16_t(payload.size()));
    out.insert(out.end(), payload.begin(), payload.end());
    out.insert(out.end(), {0, 0});
  };
  // The code's length is a word whose high byte is fixed at 0, so the code used here must be
  // shorter than 256 bytes.
  Bytes8 payload = {uint8_t(codes[5].size()), 0};
  payload.insert(payload.end(), codes[5].begin(), codes[5].end());
  payload.insert(payload.end(), {1, 0, 0});

  Bytes8 data;
  record(data, 0x1013, {1, 2, 3});
  record(data, kNetClipRecordTag, payload);
  record(data, 0xFFFF, {});
  PutBlock(data);
  CursorOn(0);
  ASSERT_TRUE(list->Paste());
  EXPECT_EQ(CodeOf(Net(0)), codes[5]);
  EXPECT_EQ(CodeOf(Net(1)), codes[0]);

  // A record that runs past the data: what came before stays, a warning says why.
  data.clear();
  record(data, kNetClipRecordTag, payload);
  // This header announces 0x0040 = 64 payload bytes, but two follow.
  data.insert(data.end(), {0x12, 0x10, 0x40, 0x00, 1, 0});
  PutBlock(data);
  CursorOn(0);
  EXPECT_FALSE(list->Paste());
  EXPECT_EQ(CodeOf(Net(0)), codes[5]);
  // This copy is from the first paste, pushed down by the one just inserted. Paste returned false,
  // yet the whole record before the damaged one stays in the program.
  EXPECT_EQ(CodeOf(Net(1)), codes[5]);
  EXPECT_EQ(CodeOf(Net(2)), codes[0]);
  ASSERT_FALSE(host.messages.empty());
  EXPECT_EQ(host.messages.back(), kBinClipboardInvalidData);
}

TEST_F(NetClipboardTest, PlainTextBecomesTheCommentOfTheCursorNetwork) {
  QGuiApplication::clipboard()->setText(QString::fromUtf8("电机启动"));
  CursorOn(3);
  ASSERT_TRUE(list->Paste());
  EXPECT_EQ(FromGbk(Net(3).Comment), QString::fromUtf8("电机启动"));
  EXPECT_EQ(CodeOf(Net(3)), codes[3]);

  // On a placeholder an empty network is made for it first.
  const size_t count = MainUnit()->Nets.size();
  // The twelve built networks are 0 to 11, so index 12 is the placeholder after them.
  CursorOn(12);
  ASSERT_EQ(Net(12).Length, 0);
  ASSERT_TRUE(list->Paste());
  EXPECT_EQ(FromGbk(Net(12).Comment), QString::fromUtf8("电机启动"));
  EXPECT_GE(MainUnit()->Nets.size(), count);
}

TEST_F(NetClipboardTest, CommentsGoToTheClipboardAsText) {
  QGuiApplication::clipboard()->setText("unchanged");
  config.SetViewSectionComment(true);
  SmallMetrics();
  MainUnit()->SetComment("unit");
  Edit().CountLines();
  Edit().SetCursor(0, 0);
  ASSERT_EQ(Edit().CursorPlace, cpUnitComment);
  MainUnit()->Comment = "0";  // a deleted unit comment
  ASSERT_TRUE(list->Copy());
  EXPECT_EQ(QGuiApplication::clipboard()->text(), "unchanged");
  MainUnit()->Comment = "";  // never written
  ASSERT_TRUE(list->Copy());
  EXPECT_EQ(QGuiApplication::clipboard()->text(), "");
}

TEST_F(NetClipboardTest, CellsAndNetworksTakeTurns) {
  // Cells copied after networks: Paste pastes the cells.
  Select({6});
  ASSERT_TRUE(list->Copy());
  CursorOn(0);
  // CursorOn left selection mode, so this same Copy now takes cells and sets CellClipboard.Filled;
  // the Copy of networks further down clears it again.
  ASSERT_TRUE(list->Copy());
  EXPECT_TRUE(plc->CellClipboard.Filled);
  const size_t count = MainUnit()->Nets.size();
  ASSERT_TRUE(list->Paste());
  EXPECT_EQ(MainUnit()->Nets.size(), count) << "the cells went into the network";
  // Networks copied after cells: Paste pastes the networks.
  Select({6});
  ASSERT_TRUE(list->Copy());
  EXPECT_FALSE(plc->CellClipboard.Filled);
  CursorOn(0);
  ASSERT_TRUE(list->Paste());
  EXPECT_EQ(CodeOf(Net(0)), codes[6]);
}

}  // namespace
