// The main window's edit commands on real editor windows, the real engine and
// the program model: the command kind during a relay, the guards of locked
// blocks, and the deletion of a protected block with its work copy and undo.
#include <QDir>
#include <QFile>

#include "support/EditCommandFixture.h"

using namespace edit_test;
using namespace frame_test;
using command_test::Text;

namespace {

// Runs form commands against a small ladder program and checks what they leave behind: networks,
// undo record, message boxes and flags. Each test builds its networks first, opens a unit on one
// of them, and then calls the form's Execute methods or triggers its actions. Questions take their
// reply from `answers`, which has to be filled before the command runs, while every box shown
// lands in `boxes`. Tests on a protected block start from LockedBlock, which also sets the mark in
// bit 0x80 of image byte 19.
class EditCommands : public EditCommandTest {
 protected:
  // BLOCKS: at 1, its networks 2 and 3, BLOCKE: at 4; locked.
  void LockedBlock(const NetCode& inside = Plain()) {
    Program({Plain(), TextNet("BLOCKS:"), inside, Plain(), TextNet("BLOCKE:"), Plain()});
    PLC->LockMainBlocks(PLC->ProjectMem->GetLadderHead(), true, true);
    PLC->UpdateProtectMarks();
    PLC->ProjectMem->Image[19] |= 0x80;
    // Comes after the direct write to Image, so the checksums are computed with the mark already
    // in place.
    PLC->ProjectMem->UpdateChecksums(false);
  }
  QString WorkCopy() const { return ProgramDir() + "/TempB.qxm"; }
};

TEST_F(EditCommands, RelayedCommandsHoldTheirKindOnlyWhileTheyRun) {
  Program({Plain(), Plain()});
  TFormLadderEdit& window = OpenUnit(&Main(), 0);

  form->NetShapeExecute(5);  // "扩为22行"
  EXPECT_EQ(PLC->EditCommandKind, 0);
  // The running kind is back to 0 by now, so the 5 can only have been stored while the command
  // ran.
  EXPECT_EQ(PLC->UndoKind, 5) << "the editor's undo took the command's kind";
  EXPECT_TRUE(PLC->UndoAvailable);

  // Counted after the shape command, so the difference below is the insertion's alone: 16
  // networks.
  const int before = int(Main().Nets.size());
  window.GotoNet(1, 0, 0);
  form->AddNetsExecute(true, 16);  // "下方插入16 列"
  EXPECT_EQ(PLC->EditCommandKind, 0);
  EXPECT_EQ(PLC->NetCommandRecord.AddedCount, 16);
  EXPECT_EQ(PLC->NetCommandRecord.Below, 1);
  EXPECT_EQ(int(Main().Nets.size()), before + 16);
  EXPECT_TRUE(boxes.empty());
}

TEST_F(EditCommands, LockedNetworksRefuseWhatWouldChangeThem) {
  LockedBlock(TextNet("LADCOPY:CLOSE"));
  TFormLadderEdit& window = OpenUnit(&Main(), 2);
  const size_t nets = Main().Nets.size();

  // Copy: an unfinished import first, then the locked LADCOPY:CLOSE block.
  window.GotoNet(0, 0, 0);
  // Set by hand to imitate an import in progress. The locked LADCOPY:CLOSE network is present too,
  // yet this copy shows just the import message; with the flag cleared, the second copy reaches
  // the other refusal.
  form->BlockImporting = true;
  form->ActionCopyExecute();
  form->BlockImporting = false;
  form->ActionCopyExecute();
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(
      boxes[0].text,
      QString::fromUtf8("程序处于区块处理未完成状态,无法存盘、编辑、复制...;\n可重载备存档(TempB.qxm)"));
  EXPECT_EQ(boxes[1].text,
            QString::fromUtf8(
                "有区块(BLOCKS:~BLOCKE:)封锁中存有保留字LADCOPY:CLOSE(程序无法复制),请先解除封锁状态"));
  // Emptied so the counts below start from zero; network 2 lies inside the locked block.
  boxes.clear();
  window.GotoNet(2, 0, 0);

  form->AddNetsExecute(true, 1);  // "下方插入"
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, QString::fromUtf8("区块(BLOCKS: ~ BLOCKE:)显示封锁中,请先解除封锁状态"));
  EXPECT_EQ(boxes[0].caption, QString::fromUtf8("程序编辑"));
  EXPECT_EQ(Main().Nets.size(), nets);

  // The box count stays at 1 from the refusal before, so this insertion raised no message of its
  // own.
  form->AddNetsExecute(false, 1);  // "上方插入" goes on
  EXPECT_EQ(boxes.size(), 1u);
  EXPECT_EQ(Main().Nets.size(), nets + 1);
  EXPECT_EQ(PLC->NetCommandRecord.Below, 0);

  EXPECT_EQ(PLC->EditCommandKind, 0);
}

TEST_F(EditCommands, AProtectedBlockIsDeletedAsOneCommandAndComesBackLocked) {
  LockedBlock();
  words.connected = true;
  OpenUnit(&Main(), 1);
  // Taken after locking, so the copy holds the protected state that the undo has to restore.
  const std::vector<uint8_t> image(PLC->ProjectMem->Image, PLC->ProjectMem->Image + 0x10000);
  answers = {QMessageBox::Yes};

  form->ActionDeleteExecute();
  ASSERT_FALSE(boxes.empty());
  EXPECT_EQ(boxes[0].text, QString::fromUtf8("请确定是否删除解题网络?"));
  EXPECT_EQ(boxes[0].caption, QString::fromUtf8("删除解题网络"));
  EXPECT_EQ(boxes[0].defaultButton, QMessageBox::No);
  EXPECT_TRUE(QFile::exists(WorkCopy()));
  // Six networks less 1 to 4 leaves two, though the command was given on the opener alone.
  EXPECT_EQ(CodeNets(Main()), 2) << "the opener, its networks and BLOCKE: went";
  EXPECT_EQ(PLC->EditCommandKind, 0);
  // Word 18 went twice: with the mark clear while deleting, set after.
  ASSERT_GE(words.byte19.size(), 2u);
  EXPECT_EQ(words.words.front(), 18);
  EXPECT_EQ(words.byte19.front() & 0x80, 0);
  EXPECT_EQ(words.words.back(), 18);
  EXPECT_EQ(words.byte19.back() & 0x80, 0x80);
  EXPECT_TRUE(PLC->ProjectMem->Image[19] & 0x80);
  EXPECT_FALSE(form->BlockDeleteMarks || form->BlockDeleting);
  // Stays set after the deletion and is cleared once the undo has run.
  EXPECT_TRUE(form->BlockDeleteUndo);

  // The undo writes the work copy again, brings the block back and locks it.
  QFile::remove(WorkCopy());
  // Both records are emptied so their first and last entries belong to the undo.
  words.words.clear();
  words.byte19.clear();
  form->ActionUndoExecute();
  EXPECT_TRUE(QFile::exists(WorkCopy()));
  EXPECT_EQ(CodeNets(Main()), 6);
  for (int i : {2, 3, 4}) EXPECT_TRUE(PLC->IsNetLocked(*Main().Nets[size_t(i)])) << i;
  EXPECT_TRUE(PLC->ProjectMem->Image[19] & 0x80);
  EXPECT_FALSE(form->BlockDeleteUndo || form->BlockDeleteMarks);
  ASSERT_FALSE(words.byte19.empty());
  EXPECT_EQ(words.byte19.front() & 0x80, 0);
  EXPECT_EQ(words.byte19.back() & 0x80, 0x80);
  // The first 512 bytes are left out of the comparison; byte 19 among them is checked separately
  // above.
  EXPECT_TRUE(std::equal(image.begin() + 512, image.begin() + 0x4000, PLC->ProjectMem->Image + 512))
      << "the program is as it was";
}

TEST_F(EditCommands, NoBlockIsDeletedWithoutItsWorkCopy) {
  LockedBlock();
  // A directory holding that name keeps a file from being created there, so the deletion fails
  // after the user has already said Yes.
  ASSERT_TRUE(QDir().mkpath(WorkCopy()));  // a folder where the file would go
  OpenUnit(&Main(), 2);
  answers = {QMessageBox::Yes};
  form->ActionDeleteExecute();
  ASSERT_EQ(boxes.size(), 2u);
  // Six characters end before the first %s, so the match doesn't depend on the path filled in.
  EXPECT_TRUE(boxes[1].text.startsWith(
      QString::fromUtf8(
          "储存档案发生错误(%s),请检查档案路径/文件名/属性是否设定为只读\n或读回暂存档(%s\\TempS.qxm)!")
          .left(6)))
      << boxes[1].text.toStdString();
  EXPECT_EQ(CodeNets(Main()), 6);
  EXPECT_TRUE(PLC->ProjectMem->Image[19] & 0x80);
  EXPECT_FALSE(form->BlockDeleteMarks || form->BlockDeleteUndo || form->BlockDeleting);
}

TEST_F(EditCommands, SelectedNetworksAreDeletedAndComeBackAsOneCommand) {
  Program({Plain(), Step(1), TextNet("NOTE"), Plain()});
  TFormLadderEdit& window = OpenUnit(&Main(), 1);
  window.CurEdit->SetNetSelectMode(true);
  window.CurEdit->SelectNets(1, 2);
  answers = {QMessageBox::Yes};
  form->ActionDeleteExecute();
  EXPECT_EQ(CodeNets(Main()), 2);
  EXPECT_EQ(PLC->UndoKind, 14);
  form->ActionUndoExecute();
  EXPECT_EQ(CodeNets(Main()), 4);
  // The step network is back at index 1, so the undo restores position as well as count.
  EXPECT_TRUE(Main().Nets[1]->IsStepNet());
  EXPECT_TRUE(boxes.size() == 1 && boxes[0].text == QString::fromUtf8("请确定是否删除解题网络?"))
      << "asked once, the undo asks nothing";
}

TEST_F(EditCommands, ViewCommandsToggleTheEditorsCommentViews) {
  Program({Plain()});
  form->LinkState = 1;
  // Refreshes the actions for the new LinkState; a disabled QAction ignores trigger().
  form->UpdateEditActions();
  struct Case {
    QAction* action;
    uint8_t TTvEditConfig::*flag;
  } const cases[] = {{form->ActionViewSectionQ, &TTvEditConfig::ViewSectionQ},
                     {form->ActionViewNetQ, &TTvEditConfig::ViewNetQ},
                     {form->ActionViewDeviceQ, &TTvEditConfig::ViewDeviceQ},
                     {form->ActionViewRegData, &TTvEditConfig::ViewRegData}};
  for (const Case& c : cases) {
    const uint8_t before = EditConfig.*(c.flag);
    c.action->trigger();
    EXPECT_NE(EditConfig.*(c.flag), before) << c.action->objectName().toStdString();
    EXPECT_EQ(c.action->isChecked(), EditConfig.*(c.flag) != 0);
    // The second trigger puts the flag back, so the shared EditConfig leaves the loop unchanged
    // whatever its starting value.
    c.action->trigger();
    EXPECT_EQ(EditConfig.*(c.flag), before);
  }
}

}  // namespace
