// Text pasted from the clipboard as a comment, on the real main form: onto
// the unit comment, onto a network comment, and into the cells of a network
// with code when the clipboard holds no networks. Each changes the project,
// so closing it asks to save.
#include <QClipboard>
#include <QGuiApplication>
#include <functional>

#include "editor/core/EditConfig.h"
#include "editor/core/EditorCodes.h"
#include "platform/QtGbk.h"
#include "support/MainFormDriver.h"

namespace {

using main_form_test::MainFormDriver;

class CommentPaste : public MainFormDriver {
 protected:
  void SetUp() override {
    MainFormDriver::SetUp();
    OpenRoadProject();
    for (QAction* view : {Form().ActionViewSectionQ, Form().ActionViewNetQ})
      if (!view->isChecked()) ClickMenu(Form().MMView, view);
    ASSERT_TRUE(EditConfig.ViewSectionQ && EditConfig.ViewNetQ);
  }

 public:
  // The cursor moved up from the first network's first cell until it stands on place.
  void CursorUpTo(int place) {
    BackToTheMainWindow();
    CursorToNet(0);
    Key(Qt::Key_Home);
    for (int i = 0; i < 10 && Edit().CursorPlace != place; ++i) Key(Qt::Key_Up);
    ASSERT_EQ(Edit().CursorPlace, place);
  }
  // The cursor on the first cell of the first network that has code.
  void CursorToCodedNet() {
    BackToTheMainWindow();
    int coded = 0;
    while (coded < int(Edit().Section->Nets.size()) && Net(coded).Length == 0) ++coded;
    ASSERT_LT(coded, int(Edit().Section->Nets.size()));
    CursorToNet(coded);
    CursorToColumn(0);
    ASSERT_EQ(Edit().CursorPlace, int(cpCell));
  }
  QString UnitComment() const { return FromGbk(Edit().Section->Comment); }
  QString NetComment() const { return FromGbk(Edit().CurrentNet->Comment); }
};

TEST_F(CommentPaste, PastedTextMarksTheProjectChanged) {
  const struct {
    const char* name;
    std::function<void(CommentPaste&)> where;
    std::function<QString(const CommentPaste&)> comment;
  } cases[] = {
      {"unit comment", [](CommentPaste& t) { t.CursorUpTo(cpUnitComment); }, &CommentPaste::UnitComment},
      {"network comment", [](CommentPaste& t) { t.CursorUpTo(cpNetComment); }, &CommentPaste::NetComment},
      {"cells of a network with code", [](CommentPaste& t) { t.CursorToCodedNet(); },
       &CommentPaste::NetComment},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (Form().LinkState == 0) Key(Qt::Key_O, Qt::ControlModifier);  // closed by a case that failed
    ASSERT_EQ(Form().LinkState, 1);
    Key(Qt::Key_S, Qt::ControlModifier);
    ASSERT_FALSE(Form().Modified) << "saved";
    c.where(*this);
    if (HasFatalFailure()) return;
    const QString text = QString::fromUtf8("贴上的批注 ") + c.name;
    QGuiApplication::clipboard()->setText(text);
    Key(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(c.comment(*this), text);
    EXPECT_TRUE(Form().Modified);

    Boxes.clear();
    Answer = QMessageBox::Cancel;
    ClickMenu(Form().MMFile, Form().ActionClose);
    Answer = QMessageBox::Yes;
    EXPECT_EQ(Boxes, QStringList{QString::fromUtf8("资料已变更! 是否要存盘?")});
    EXPECT_EQ(Form().LinkState, 1) << "Cancel keeps the project open";
  }
}

}  // namespace
