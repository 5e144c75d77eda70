// The replace command (Ctrl+R) on the real main form with "一并替换批注及说明"
// ticked, its default: the comments and descriptions move with the
// references only when the replacement went ahead, a replacement that found
// nothing to replace included; cancelled in "替换检查" or refused for a
// display-locked block they stay with the elements the program still uses,
// and an element replaced by itself keeps its own.
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

#include "editor/TFormReplace.h"
#include "editor/TFormrReplaceCheck.h"
#include "platform/QtGbk.h"
#include "support/MainFormDriver.h"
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
      for (const auto& [edit, text] : {std::pair{FormReplace->EditFind, QString(find)},
                                       std::pair{FormReplace->EditReplace, QString(replace)},
                                       std::pair{FormReplace->EditLen, QString::number(length)}}) {
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(edit, text);
      }
      QTest::mouseClick(FormReplace->TvBtnPanel->OkButton(), Qt::LeftButton);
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
// overlapping range (M10-M14 to M12-M16) and where nothing was replaced.
TEST_F(ReplaceCommand, ConfirmedTheCommentsFollowTheReferences) {
  for (int i = 10; i <= 14; ++i) {
    const std::string ref = "M" + std::to_string(i), comment = "C" + std::to_string(i);
    SetDoc(ref.c_str(), comment.c_str(), "");
  }
  SetDoc("X0", "启动", "按钮");
  Replace("M10", "M12", 5, QDialog::Accepted);
  EXPECT_EQ(Boxes, QStringList{U("已完成 0 个编号替换!")});
  EXPECT_EQ((QStringList{Doc("M10"), Doc("M11"), Doc("M12"), Doc("M13"), Doc("M14"), Doc("M15"), Doc("M16")}),
            (QStringList{"-", "-", "C10|", "C11|", "C12|", "C13|", "C14|"}));

  Boxes.clear();
  Replace("X0", "X30", 1, QDialog::Accepted);
  EXPECT_EQ(Boxes, QStringList{U("已完成 1 个编号替换!")});
  EXPECT_EQ(Doc("X30"), U("启动|按钮"));
  EXPECT_EQ(Doc("X0"), "-");
}

}  // namespace
