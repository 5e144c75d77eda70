// The replace command (Ctrl+R) on the real main form with "一并替换批注及说明"
// ticked, its default: the comments and descriptions move with the
// references only when at least one use was replaced and no network in
// scope refused its new code; when nothing was replaced, cancelled in
// "替换检查", refused for a display-locked block or for a network that no
// longer compiles they stay with the elements the program still uses, and an
// element replaced by itself keeps its own.
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

#include "editor/TFormReplace.h"
#include "editor/TFormrReplaceCheck.h"
#include "model/ImageBytes.h"
#include "platform/QtGbk.h"
#include "quillcore/Quillcore18.h"
#include "support/MainFormDriver.h"
#include "support/RoadSteps.h"
#include "tvwin/BtnPanel.h"

namespace {

using main_form_test::MainFormDriver;
using main_form_test::OnNextDialog;

QString U(const char* utf8) { return QString::fromUtf8(utf8); }

class ReplaceCommand : public MainFormDriver {
 protected:
  void SetUp() override {
    MainFormDriver::SetUp();
    OpenRoadProject();
    // A network of the program that uses X0 as a contact and Y0 as a coil.
    net_ = Edit().Section->GetFirstEmptyNet();
    ASSERT_GE(net_, 0);
    CursorToNet(net_);
    CursorToColumn(0);
    TypeElement(Qt::Key_A, "X0");
    TypeElement(Qt::Key_O, "Y0");
    ASSERT_GT(Net(net_).Length, 0);
  }

  // Ctrl+R with find, replace and length typed in, OK clicked. The check
  // dialog, when it comes, is answered with check.
  void Replace(const char* find, const char* replace, int length, QDialog::DialogCode check) {
    bool asked = false;
    OnNextDialog([&](QDialog& d) {
      asked = &d == FormReplace;
      EXPECT_TRUE(FormReplace->CheckBoxComment->isChecked()) << "moving the comments is the default";
      selectionOnly_ = FormReplace->RadioButtonSelect->isChecked();
      main_form_test::FillReplaceDialog(find, replace, length);
    });
    checked_ = false;
    OnModal = [this, check](QDialog& d) {
      checked_ = checked_ || &d == FormrReplaceCheck;
      return int(check);
    };
    Key(Qt::Key_R, Qt::ControlModifier);
    OnModal = nullptr;
    ASSERT_TRUE(asked);
  }
  // The comment and description of ref, "|" between them; "-" without a record.
  static QString Doc(const char* ref) {
    const TvDocInf* doc = PLC->FindDoc(ref);
    return doc != nullptr ? FromGbk(doc->Comment) + "|" + FromGbk(doc->Description) : QString("-");
  }
  static void SetDoc(const char* ref, const char* comment, const char* description) {
    ASSERT_TRUE(PLC->SetDoc(ref, ToGbk(U(comment)), ToGbk(U(description))));
  }

  int net_ = -1;
  bool checked_ = false;
  bool selectionOnly_ = false;  // the dialog's scope was the selected networks
};

TEST_F(ReplaceCommand, CommentsMoveOnlyWhenTheReplacementWentAhead) {
  SetDoc("Y0", "泵", "主泵");
  SetDoc("X20", "备用", "");
  SetDoc("X0", "启动", "按钮");
  SetDoc("M10", "灯", "走廊灯");
  const std::vector<uint8_t> code(Net(net_).Code, Net(net_).Code + Net(net_).Length);
  const struct {
    const char* name;
    bool locked;  // the network of X0 and Y0 in a display-locked block
    const char *find, *replace;
    int length;
    QDialog::DialogCode check;
    bool checked;  // "替换检查" asked
    const char* box;
  } cases[] = {
      // A coil cannot become an input: listed, and cancelled.
      {"cancelled", false, "Y0", "X20", 1, QDialog::Rejected, true, nullptr},
      {"refused", true, "X0", "X30", 1, QDialog::Accepted, false,
       "区块(BLOCKS: ~ BLOCKE:)显示封锁中,请先解除封锁状态"},
      {"by itself", false, "M10", "M010", 1, QDialog::Accepted, false, "已完成 0 个编号替换!"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Net(net_).Locked = c.locked;
    Boxes.clear();
    Replace(c.find, c.replace, c.length, c.check);
    Net(net_).Locked = false;
    EXPECT_EQ(checked_, c.checked);
    EXPECT_EQ(Boxes, c.box != nullptr ? QStringList{U(c.box)} : QStringList());
    EXPECT_EQ(Doc("Y0"), U("泵|主泵"));
    EXPECT_EQ(Doc("X20"), U("备用|"));
    EXPECT_EQ(Doc("X0"), U("启动|按钮"));
    EXPECT_EQ(Doc("X30"), "-");
    EXPECT_EQ(Doc("M10"), U("灯|走廊灯"));
  }
  EXPECT_EQ(std::vector<uint8_t>(Net(net_).Code, Net(net_).Code + Net(net_).Length), code)
      << "the program still uses X0 and Y0";
}

// Replaced as confirmed, the comments follow the references, also through an
// overlapping range (M10-M14 to M12-M16).
TEST_F(ReplaceCommand, ConfirmedTheCommentsFollowTheReferences) {
  // M10-M14 used in series in the network below X0's.
  CursorToNet(net_ + 1);
  CursorToColumn(0);
  for (const char* m : {"M10", "M11", "M12", "M13", "M14"}) TypeElement(Qt::Key_A, m);
  for (int i = 10; i <= 14; ++i) {
    const std::string ref = "M" + std::to_string(i), comment = "C" + std::to_string(i);
    SetDoc(ref.c_str(), comment.c_str(), "");
  }
  SetDoc("X0", "启动", "按钮");
  Boxes.clear();
  Replace("M10", "M12", 5, QDialog::Accepted);
  EXPECT_EQ(Boxes, QStringList{U("已完成 5 个编号替换!")});
  EXPECT_EQ((QStringList{Doc("M10"), Doc("M11"), Doc("M12"), Doc("M13"), Doc("M14"), Doc("M15"), Doc("M16")}),
            (QStringList{"-", "-", "C10|", "C11|", "C12|", "C13|", "C14|"}));

  Boxes.clear();
  Replace("X0", "X30", 1, QDialog::Accepted);
  EXPECT_EQ(Boxes, QStringList{U("已完成 1 个编号替换!")});
  EXPECT_EQ(Doc("X30"), U("启动|按钮"));
  EXPECT_EQ(Doc("X0"), "-");
}

// Over a selection of networks that use none of the element: nothing is
// replaced, and no comment moves while X0 is still used elsewhere.
TEST_F(ReplaceCommand, NothingReplacedInTheSelectionMovesNoComment) {
  SetDoc("X0", "启动", "按钮");
  CursorToNet(net_ + 1);
  Key(Qt::Key_Down, Qt::ShiftModifier);
  ASSERT_EQ(Edit().NetSelectMode, 1);
  Boxes.clear();
  Replace("X0", "X30", 1, QDialog::Accepted);
  EXPECT_TRUE(selectionOnly_) << "the selected networks are the scope";
  EXPECT_EQ(Boxes, QStringList{U("已完成 0 个编号替换!")});
  EXPECT_EQ(Doc("X0"), U("启动|按钮"));
  EXPECT_EQ(Doc("X30"), "-");
}

// C5 counted behind fifteen rows of contacts: 128 words, the most a network
// holds. As C200 (a 32-bit counter) it takes a word more: the engine refuses
// the network (4180) and it keeps C5, while the contact of C5 in another
// network is replaced. The comment stays with C5, still used.
std::vector<uint8_t> FullNetworkCountingC5() {
  std::vector<uint16_t> words = {0x4000};
  for (int x = 1; x <= 10; ++x) words.push_back(uint16_t(0x8000 | x));
  int x = 11;
  for (int row = 1; row < 15; ++row) {
    words.push_back(uint16_t(0x6000 | (x++ % 64)));
    for (int c = 0; c < 6; ++c) words.push_back(uint16_t(0x8000 | (x++ % 64)));
    words.push_back(0xE400);  // ORLD
  }
  for (uint16_t w : {0x6001, 0xF940, 100, 1424 + 10}) words.push_back(w);  // CNT C5, preset 100
  // As the engine compiles its drawing (with its layout words).
  std::vector<uint8_t> code(2 * words.size());
  for (size_t i = 0; i < words.size(); ++i) WriteWordBE(code.data() + 2 * i, words[i]);
  std::vector<quillcore::NetNodeRow> rows(quillcore::kMaxRows);
  int32_t rowCount = 0;
  EXPECT_EQ(CodeTranNode(CodeWords(code.data()), int32_t(words.size()), rows.data(), &rowCount), 0);
  alignas(2) uint8_t compiled[TTvNet::kMaxCode] = {};
  int32_t length = 0;
  EXPECT_EQ(NodeTranCode(rows.data(), rowCount, CodeWords(compiled), &length), 0);
  EXPECT_EQ(length, TTvNet::kMaxCode / 2);
  return {compiled, compiled + 2 * length};
}

TEST_F(ReplaceCommand, ANetworkRefusedAfterTheReplacementKeepsTheCommentOnItsElement) {
  const std::vector<uint8_t> full = FullNetworkCountingC5();
  const std::vector<uint8_t> contact = {0x43, 0x05, 0xC1, 0x00};  // C5 -> Y0
  ASSERT_TRUE(Net(net_ + 1).SetCode(full.data(), 0, uint16_t(full.size())));
  ASSERT_TRUE(Net(net_ + 2).SetCode(contact.data(), 0, uint16_t(contact.size())));
  PLC->SectionsToImage();
  SetDoc("C5", "计数", "批次");
  Boxes.clear();
  Replace("C5", "C200", 1, QDialog::Accepted);
  EXPECT_EQ(Boxes, (QStringList{U("编译发生错误!"), U("已完成 1 个编号替换!")}));
  EXPECT_EQ(std::vector<uint8_t>(Net(net_ + 1).Code, Net(net_ + 1).Code + Net(net_ + 1).Length), full)
      << "the full network keeps C5";
  EXPECT_EQ(std::vector<uint8_t>(Net(net_ + 2).Code, Net(net_ + 2).Code + Net(net_ + 2).Length),
            (std::vector<uint8_t>{0x43, 0xC8, 0xC1, 0x00}))
      << "the contact is C200";
  EXPECT_EQ(Doc("C5"), U("计数|批次"));
  EXPECT_EQ(Doc("C200"), "-");
}

}  // namespace
