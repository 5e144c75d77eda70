// Network files through the real main form: networks selected with Shift and
// the cursor keys in an editor window, the export and import commands clicked
// from the File menu's submenus, the file chosen in the file dialog, and the
// file read back byte for byte.
#include <gtest/gtest.h>

#include "frame/core/NetworkFiles.h"
#include "platform/AtomicFile.h"
#include "support/NetworkFileFixture.h"
#include "tables/core/ExchangeFile.h"

using namespace edit_test;
using namespace frame_test;
using command_test::Text;

namespace {

using Bytes = std::vector<uint8_t>;

// Sends networks to a file and back through the menu commands, then checks the message boxes, the
// dialogs opened, the bytes written and the resulting program. The fixture's path names the file a
// command works on, so a case must set it before Export or Import runs. The boxes list is cleared
// between commands, while dialogs keeps growing through a test, which is why a later check expects
// the save dialog's name before the open dialog's.
class NetworkFileCommands : public NetworkFileTest {
 protected:
  void SetUp() override {
    NetworkFileTest::SetUp();
    path = dir.filePath("nets.ldr");
  }
  void Export() { Run(form->MMExport, form->ActionExportLad); }
  void Import() { Run(form->MMImport, form->ActionImportLad); }
  std::vector<Bytes> Codes(const TTvSection& unit) const {
    std::vector<Bytes> codes;
    for (const auto& net : unit.Nets) codes.push_back(CodeOf(*net));
    return codes;
  }
};

TEST_F(NetworkFileCommands, SelectedNetworksGoOutLastFirstAndComeBackInOrderAtTheCursor) {
  Program({Plain(), Step(1), Step(2), Step(3), Plain()});
  Main().Nets[2]->SetComment("second");
  TFormLadderEdit& window = OpenUnit(&Main(), 1);
  SelectKeys(window, 1, 3);
  ASSERT_TRUE(window.CurEdit->NetSelectMode);

  Export();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, QString::fromUtf8("完成汇出动作!"));
  EXPECT_EQ(boxes[0].caption, QString::fromUtf8("汇出"));
  EXPECT_EQ(dialogs, QStringList{"SaveDialogLad"});

  const Bytes bytes = FileBytes();
  const TNetFileRead read = ReadNetworkFile(bytes.data(), bytes.size(), TNetFileKind::Networks);
  ASSERT_TRUE(read.Ended);
  ASSERT_EQ(read.Nets.size(), 3u);
  EXPECT_EQ(read.Nets[0].Code, Step(3));
  EXPECT_EQ(read.Nets[1].Code, Step(2));
  EXPECT_EQ(read.Nets[1].Comment, "second");
  EXPECT_EQ(read.Nets[2].Code, Step(1));
  // Built from a bare pointer, the string ends at the first zero byte, so this also checks that a
  // zero follows the 0x16.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes.data())), "Tovrin Resource File Format 1\x16");
  // The header carries the naming table's resource title and name; the
  // whole file is the one the pure builder makes from the same parts.
  const TTagFileHeader header = MakeExportFileHeader(form->Naming, form->ModelName, *PLC->ProjectMem);
  EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + 144), Bytes(header.begin(), header.begin() + 144));
  // read.Nets is still in file order, last network first. Rebuilding from it gives equal bytes
  // just when reading kept all that the builder writes.
  EXPECT_EQ(bytes, BuildNetworkFile(header, read.Nets));

  // Back in at another cursor: the networks in their former order, above it.
  boxes.clear();
  Edit().SelectNets(-1, -1);
  Edit().SetNetSelectMode(false);
  window.GotoNet(4, 0, 0);
  Import();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, QString::fromUtf8("完成汇入动作!"));
  EXPECT_EQ(boxes[0].caption, QString::fromUtf8("汇入"));
  EXPECT_EQ(dialogs, (QStringList{"SaveDialogLad", "OpenDialogLad"}));
  const std::vector<Bytes> codes = Codes(Main());
  ASSERT_GE(codes.size(), 8u);
  // The cursor stood on network 4, the closing Plain(). The three imported networks take 4 to 6
  // and push it to 7, so the comment "second" is found at 5.
  const std::vector<Bytes> expected = {Plain(), Step(1), Step(2), Step(3),
                                       Step(1), Step(2), Step(3), Plain()};
  EXPECT_EQ(std::vector<Bytes>(codes.begin(), codes.begin() + 8), expected);
  EXPECT_EQ(Main().Nets[5]->Comment, "second");
}

TEST_F(NetworkFileCommands, RefusalsAndFailuresSayWhy) {
  Program({Plain(), Step(1), Step(2)});
  struct Case {
    const char* name;
    std::function<void()> prepare;
    bool exporting;
    const char *text, *caption;
  };
  const Case cases[] = {
      {"NoSelection", [] {}, true, "请先选择要汇出阶梯图!", "汇出"},
      {"LockedSelected",
       [this] {
         Edit().SetNetSelectMode(true);
         Main().Nets[1]->EditFlags[efSelected] = 1;
         // Nothing resets the lock after this case. The cases share one program, and the loop
         // clears just the selection and its mode.
         Main().Nets[1]->Locked = true;
       },
       true, "区块(BLOCKS: ~ BLOCKE:)显示封锁中,请先解除封锁状态", "程序编辑"},
      {"NoFile", [this] { path = dir.filePath("missing.ldr"); }, false, "档案不存在!", "开启档案"},
      {"CutFileKeepsWhatCameBefore",
       [this] {
         // The cut takes nine bytes off the end, which leaves the Step(5) record whole and the
         // file without its proper end.
         const Bytes whole =
             BuildNetworkFile(TTagFileHeader{}, {{rtNet, Step(5), "x"}, {rtNet, Step(6), ""}});
         ASSERT_TRUE(WriteFileAtomic(path.toStdString(), whole.data(), whole.size() - 9));
       },
       false, "汇入动作发生错误!", "汇入"},
  };
  TFormLadderEdit& window = OpenUnit(&Main(), 0);
  (void)window;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    boxes.clear();
    // Set back before prepare runs, because a case may point path at another file.
    path = dir.filePath("nets.ldr");
    c.prepare();
    c.exporting ? Export() : Import();
    ASSERT_FALSE(boxes.empty());
    EXPECT_EQ(boxes.front().text, QString::fromUtf8(c.text));
    EXPECT_EQ(boxes.front().caption, QString::fromUtf8(c.caption));
    Edit().SelectNets(-1, -1);
    Edit().SetNetSelectMode(false);
  }
  // The cut file's first network arrived.
  bool found = false;
  // Looks through the whole unit, since the test does not fix the place where the network arrives.
  for (const auto& net : Main().Nets) found |= CodeOf(*net) == Step(5);
  EXPECT_TRUE(found);
}

TEST_F(NetworkFileCommands, ImportWithoutAnEditorAsksForOne) {
  Program({Plain()});
  Import();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, QString::fromUtf8("请先选择要汇入阶梯图的编辑窗口位置!"));
  EXPECT_EQ(boxes[0].caption, QString::fromUtf8("汇入"));
  // No unit was opened, so the import stops before the file dialog is reached.
  EXPECT_TRUE(dialogs.isEmpty());
}

}  // namespace
