// The undo of a deleted protected block on the real main form, online to a
// controller in the test: when its work copy cannot be written the undo
// tells so and undoes nothing, and the next undo writes the copy, brings the
// block back locked and tells the controller the block mark's steps.
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "support/PeerRoad.h"

namespace {

using frame_test::Plain;
using frame_test::TextNet;

constexpr uint16_t kCpu = 1100;
constexpr uint8_t kBlockComplete = 0x80;  // image byte 19

class BlockUndoRoad : public peer_road::PeerRoad {
 protected:
  QString WorkCopy() const { return ProgramDir() + "/TempB.qxm"; }
  const TTvSection& Unit() const { return *PLC->MainSections.Objects(0); }
  int CodeNets() const {
    int n = 0;
    for (const auto& net : Unit().Nets) n += net->Length > 0;
    return n;
  }
  // Image byte 19 as each write of word 18 since the mark carried it.
  std::vector<uint8_t> BlockMarksSent() {
    std::vector<uint8_t> marks;
    for (const std::string& b : Bodies())
      if (b.size() >= 10 && b.rfind("03", 0) == 0 && (b.substr(2, 4) == "0012" || b.substr(2, 4) == "8012"))
        marks.push_back(uint8_t(std::stoi(b.substr(6, 2), nullptr, 16)));
    return marks;
  }
};

TEST_F(BlockUndoRoad, AnUndoThatCannotWriteItsWorkCopyKeepsTheBlocksUndo) {
  Then("a program with a protected block read from the controller, the block deleted with Del", [&] {
    ASSERT_NO_FATAL_FAILURE(
        OpenFromPeer(kCpu, {Plain(), TextNet("BLOCKS:"), Plain(), Plain(), TextNet("BLOCKE:"), Plain()}));
    ASSERT_TRUE(PLC->IsNetLocked(*Unit().Nets[2]));
    answers["请确定是否删除解题网络?"] = QMessageBox::Yes;
    CursorToNet(1);
    Key(Qt::Key_Delete);
    ASSERT_EQ(CodeNets(), 2) << shown.join("|").toStdString();
    ASSERT_TRUE(QFile::exists(WorkCopy()));
  });
  Then("Ctrl+Z while a folder takes the work copy's place: told, nothing undone", [&] {
    ASSERT_TRUE(QFile::remove(WorkCopy()));
    ASSERT_TRUE(QDir().mkpath(WorkCopy()));
    shown.clear();
    Mark();
    Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(shown,
              QStringList{QString::fromUtf8("储存档案发生错误(%1),请检查档案路径/文件名/属性是否设定为只读\n"
                                            "或读回暂存档(%2\\TempS.qxm)!")
                              .arg(WorkCopy(), ProgramDir())});
    EXPECT_EQ(CodeNets(), 2);
    EXPECT_TRUE(PLC->ProjectMem->Image[19] & kBlockComplete);
    EXPECT_EQ(BlockMarksSent(), std::vector<uint8_t>{}) << "the controller's block mark untouched";
  });
  Then("the folder gone, Ctrl+Z again: a new work copy, the block back and locked", [&] {
    ASSERT_TRUE(QDir(WorkCopy()).removeRecursively());
    shown.clear();
    Mark();
    Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_TRUE(QFileInfo(WorkCopy()).isFile());
    EXPECT_EQ(CodeNets(), 6) << shown.join("|").toStdString();
    for (int i : {2, 3, 4}) EXPECT_TRUE(PLC->IsNetLocked(*Unit().Nets[size_t(i)])) << i;
    EXPECT_TRUE(PLC->ProjectMem->Image[19] & kBlockComplete);
    // The block mark went clear while the block came back, and set again after.
    const std::vector<uint8_t> marks = BlockMarksSent();
    ASSERT_GE(marks.size(), 2u);
    EXPECT_EQ(marks.front() & kBlockComplete, 0);
    EXPECT_EQ(marks.back() & kBlockComplete, kBlockComplete);
    std::lock_guard<std::mutex> lock(controller->mutex);
    EXPECT_TRUE(std::equal(controller->memory.begin() + 512, controller->memory.begin() + 0x4000,
                           PLC->ProjectMem->Image + 512))
        << "the controller holds the project's program";
  });
}

}  // namespace
