// Text pasted from the clipboard as a comment, on the real main form: onto
// the unit comment, onto a network comment, and into the cells of a network
// with code when the clipboard holds no networks. Each changes the project,
// so closing it asks to save. A clipboard without text leaves a comment as
// it is.
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QPlainTextEdit>
#include <functional>

#include "editor/TFormEditSectionQ.h"
#include "editor/core/EditConfig.h"
#include "editor/core/EditorCodes.h"
#include "platform/QtGbk.h"
#include "support/MainFormDriver.h"

namespace {

using main_form_test::MainFormDriver;
using main_form_test::OnNextDialog;

class CommentPaste : public MainFormDriver {
 protected:
  void SetUp() override {
    MainFormDriver::SetUp();
    OpenRoadProject();
    // A network with code, then comments of the unit and of that network to
    // paste over, written with the Edit menu's comment editors (no SECT
    // directive).
    CursorToNet(0);
    CursorToColumn(0);
    TypeElement(Qt::Key_A, "X0");
    TypeElement(Qt::Key_O, "Y0");
    Answer = QMessageBox::No;
    for (QAction* command : {Form().ActionEditSectionQ, Form().ActionEditNetQ}) {
      ASSERT_NO_FATAL_FAILURE(CursorToCodedNet());
      OnNextDialog([](QDialog& d) {
        FormEditSectionQ->Memo->setPlainText("old");
        d.accept();
      });
      ClickMenu(Form().findChild<QMenu*>("MMEdit"), command);
    }
    Answer = QMessageBox::Yes;
    ASSERT_TRUE(EditConfig.ViewSectionQ && EditConfig.ViewNetQ);
    ASSERT_EQ(UnitComment(), "old");
    ASSERT_NO_FATAL_FAILURE(CursorToCodedNet());
    ASSERT_EQ(NetComment(), "old");
  }

 public:
  // The cursor moved up from the first network with code until it stands on place.
  void CursorUpTo(int place) {
    ASSERT_NO_FATAL_FAILURE(CursorToCodedNet());
    for (int i = 0; i < 60 && Edit().CursorPlace != place; ++i) Key(Qt::Key_Up);
    ASSERT_EQ(Edit().CursorPlace, place);
  }
  // The cursor on the first cell of the first network that has code.
  void CursorToCodedNet() {
    BackToTheMainWindow();
    int coded = 0;
    while (coded < int(Edit().Section->Nets.size()) && Net(coded).Length == 0) ++coded;
    ASSERT_LT(coded, int(Edit().Section->Nets.size()));
    // Down from a comment above it, up from a network below it.
    for (int i = 0; i < 60 && (Edit().CursorPlace != cpCell || Edit().NetIndex != coded); ++i)
      Key(Edit().NetIndex > coded ? Qt::Key_Up : Qt::Key_Down);
    ASSERT_EQ(Edit().CursorPlace, int(cpCell));
    CursorToColumn(0);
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
    BackToTheMainWindow();
    Boxes.clear();
    Key(Qt::Key_S, Qt::ControlModifier);
    ASSERT_FALSE(Form().Modified) << "saved " << Boxes.join("|").toStdString();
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

TEST_F(CommentPaste, AClipboardWithoutTextLeavesTheCommentAsItIs) {
  const struct {
    const char* name;
    std::function<QMimeData*()> contents;
  } clipboards[] = {
      {"empty", [] { return new QMimeData; }},
      {"empty text",
       [] {
         auto* m = new QMimeData;
         m->setText(QString());
         return m;
       }},
      {"a picture",
       [] {
         auto* m = new QMimeData;
         m->setImageData(QImage(8, 8, QImage::Format_RGB32));
         return m;
       }},
      {"copied networks only",
       [] {
         auto* m = new QMimeData;
         // One empty network with no comment, then the end record.
         m->setData("CF_TovrinRes", QByteArray::fromHex("1100000012100500000001000075c0ffff00000000"));
         return m;
       }},
  };
  const struct {
    const char* name;
    int place;
    QString (CommentPaste::*comment)() const;
  } places[] = {
      {"unit comment", cpUnitComment, &CommentPaste::UnitComment},
      {"network comment", cpNetComment, &CommentPaste::NetComment},
  };
  Key(Qt::Key_S, Qt::ControlModifier);
  ASSERT_FALSE(Form().Modified);
  for (const auto& p : places) {
    for (const auto& c : clipboards) {
      SCOPED_TRACE(std::string(p.name) + ", clipboard " + c.name);
      ASSERT_NO_FATAL_FAILURE(CursorUpTo(p.place));
      const bool undo = PLC->UndoAvailable;
      const uint8_t undoKind = PLC->UndoKind;
      QGuiApplication::clipboard()->setMimeData(c.contents());
      Key(Qt::Key_V, Qt::ControlModifier);
      EXPECT_EQ((this->*p.comment)(), "old");
      EXPECT_FALSE(Form().Modified);
      EXPECT_EQ(PLC->UndoAvailable, undo) << "the undo of the edit before stays";
      EXPECT_EQ(PLC->UndoKind, undoKind);
    }
  }
}

}  // namespace
