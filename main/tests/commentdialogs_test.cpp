// The comment export and import dialogs as the main window's commands show
// them: the file name check, the question about an existing file, what is
// reported as done and what keeps the dialog open.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include "editor/TFormExportComment.h"
#include "editor/TFormImportComment.h"
#include "editor/core/tests/support/EditorTestHost.h"
#include "editor/dialogs/TFormMessageBox.h"
#include "platform/Gbk.h"
#include "platform/QtGbk.h"
#include "platform/StringTable.h"
#include "support/TextFits.h"
#include "tvutil/MsgBox.h"
#include "tvutil/MsgBoxHook.h"
#include "tvwin/BtnPanel.h"
#include "widgets/ModalHook.h"

namespace {

// Runs the export and import commands on a small PLC document, with hooks standing in for the user
// at each dialog and message box. SetUp gives X0 a comment and a description, then installs the
// two hooks. A test creates the global form, sets name and question as the user's input, and calls
// the command. The hooks record what appeared in boxes, shown and questions, which the test
// compares along with the file's bytes or the document's entries. TearDown puts the earlier hooks
// back and deletes the global forms.
class CommentDialogTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    plc.SetHost(host.Model());
    plc.ResetProgramState(16, 0x400);
    ASSERT_TRUE(plc.SetDocText("X0", "START", false));
    ASSERT_TRUE(plc.SetDocDescription("X0", Utf8ToGbk("启动")));
    // The earlier answer is kept so that TearDown can restore it; this lambda captures the fixture
    // and must not stay installed after it is gone.
    previousBox = SetMsgBoxAnswer([this](QMessageBox& box) {
      boxes << box.windowTitle() + ": " + box.text();
      return QMessageBox::Ok;
    });
    // The commands' dialogs: OK pressed with the name set; the question
    // answered with question (a button of TFormMessageBox); the file dialog
    // given the file.
    previousModal = SetModalAnswer([this](QDialog& d) {
      shown << d.objectName();
      if (auto* q = dynamic_cast<TFormMessageBox*>(&d)) {
        questions << q->windowTitle() + ": " + q->LabelText->text();
        // With no answer set the question counts as rejected, but it is already in questions, so a
        // test can still see that it was asked.
        if (question == nullptr) return int(QDialog::Rejected);
        question(*q)->click();
        return q->result();
      }
      if (auto* file = qobject_cast<QFileDialog*>(&d)) {
        // The file dialog always picks path, whatever name holds, so the two can be told apart by
        // changing name.
        file->selectFile(path);
        return int(QDialog::Accepted);
      }
      if (auto* form = dynamic_cast<TCommentFileDialog*>(&d)) {
        form->EditFileName->setText(name);
        form->TvBtnPanel->OkButton()->click();
        // A dialog kept open would wait for the user: cancel it.
        return form->isVisible() ? int(QDialog::Rejected) : form->result();
      }
      return int(QDialog::Rejected);
    });
    // path is the file the helpers read and write, while name is what gets typed into the form.
    // They start equal, and a test changes only name to try a bad entry.
    path = dir.filePath("comments.txt");
    name = path;
  }
  void TearDown() override {
    SetModalAnswer(previousModal);
    SetMsgBoxAnswer(previousBox);
    // The forms were built on plc, a fixture member, so they go before it is destroyed. Resetting
    // the globals to null keeps the next test from meeting a dangling pointer, and deleting one
    // that was never created does nothing.
    delete FormExportComment;
    FormExportComment = nullptr;
    delete FormImportComment;
    FormImportComment = nullptr;
    delete FormMessageBox;
    FormMessageBox = nullptr;
  }

  // The marker text keeps an absent file distinct from an empty one.
  QByteArray FileBytes() const {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
  }
  // Replaces the whole content. The file closes when f leaves scope, so the bytes are on disk
  // before a command opens it. A failed ASSERT here ends only this helper, not the calling test.
  void WriteFile(const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
  }

  QTemporaryDir dir;
  editor_test::EditorTestHost host;
  TTvPLC plc;
  QString path, name;
  QStringList boxes, shown, questions;
  // Empty until a test sets it; it returns the button to press on the question box it is handed.
  std::function<QPushButton*(TFormMessageBox&)> question;
  TMsgBoxAnswer previousBox;
  TModalAnswer previousModal;
};

const QString kExported = QString::fromUtf8("汇出: 完成汇出动作!");

TEST_F(CommentDialogTest, AnExportThatWasWrittenIsReportedDone) {
  FormExportComment = new TFormExportComment(nullptr, plc);
  EXPECT_TRUE(ExportCommentsCommand(nullptr));
  EXPECT_EQ(boxes, QStringList{kExported});
  // The file is GBK with tabs between columns and CRLF line ends, so the expected text is
  // converted before comparing.
  EXPECT_EQ(FileBytes().toStdString(), Utf8ToGbk("REF\tCOMMENT\tDESCRIPTION\r\nX0\tSTART\t启动\r\n"));
  EXPECT_TRUE(questions.isEmpty());
}

TEST_F(CommentDialogTest, AnExistingFileIsOverwrittenOrAppendedToAsAnswered) {
  FormExportComment = new TFormExportComment(nullptr, plc);
  FormExportComment->CheckBox("CheckBoxDescription")->setChecked(false);
  WriteFile("REF\tCOMMENT\r\nX9\tOLD\r\n");
  question = [](TFormMessageBox& q) { return q.ButtonNo; };  // "加入"
  EXPECT_TRUE(ExportCommentsCommand(nullptr));
  EXPECT_EQ(questions, QStringList{QString::fromUtf8("注解汇出: 汇出目的档案已存在!\n是否要覆写或加入?")});
  // Appending writes the header again: the old X9 row stays, then a second REF line and the X0 row
  // follow.
  EXPECT_EQ(FileBytes(), "REF\tCOMMENT\r\nX9\tOLD\r\nREF\tCOMMENT\r\nX0\tSTART\r\n");
  question = [](TFormMessageBox& q) { return q.ButtonYes; };  // "覆写"
  EXPECT_TRUE(ExportCommentsCommand(nullptr));
  EXPECT_EQ(FileBytes(), "REF\tCOMMENT\r\nX0\tSTART\r\n");
  EXPECT_EQ(boxes, (QStringList{kExported, kExported}));
}

TEST_F(CommentDialogTest, ACancelledExportIsNotReportedAndWritesNothing) {
  FormExportComment = new TFormExportComment(nullptr, plc);
  WriteFile("kept");
  question = [](TFormMessageBox& q) { return q.ButtonCancel; };
  EXPECT_FALSE(ExportCommentsCommand(nullptr));
  EXPECT_EQ(FileBytes(), "kept");
  EXPECT_TRUE(boxes.isEmpty()) << "no 6905";
  EXPECT_EQ(questions.size(), 1);
}

TEST_F(CommentDialogTest, AFileThatCannotBeWrittenIsReported) {
  FormExportComment = new TFormExportComment(nullptr, plc);
  // The parent folder does not exist, so the file cannot be created.
  name = dir.filePath("no such folder/comments.txt");
  EXPECT_FALSE(ExportCommentsCommand(nullptr));
  EXPECT_EQ(boxes, QStringList{QString::fromUtf8("注解汇出: 档案无法写入!")});
}

TEST_F(CommentDialogTest, AnEmptyFileNameIsAskedFor) {
  FormExportComment = new TFormExportComment(nullptr, plc);
  name.clear();
  EXPECT_FALSE(ExportCommentsCommand(nullptr));
  EXPECT_EQ(boxes, QStringList{QString::fromUtf8("注解汇出: 请输入文件名称!")});
  FormImportComment = new TFormImportComment(nullptr, plc);
  // Drops the export's message so that the next comparison sees only the import's.
  boxes.clear();
  EXPECT_FALSE(ImportCommentsCommand(nullptr));
  EXPECT_EQ(boxes, QStringList{QString::fromUtf8("批注汇入: 请输入文件名称!")});
}

TEST_F(CommentDialogTest, TheRangeFieldAddsItsEntries) {
  ASSERT_TRUE(plc.SetDocText("D7", "D7", false));
  FormExportComment = new TFormExportComment(nullptr, plc);
  // With each kind box off, X0 is left out and the range field alone decides what is exported.
  for (QCheckBox* box : FormExportComment->KindBoxes) box->setChecked(false);
  // Typed in lower case and from high to low: the field turns it into D9-D0, and D7 is still found
  // between the ends. Its row ends in a tab because it has no description.
  QTest::keyClicks(FormExportComment->EditRange, "d9-d0");
  EXPECT_EQ(FormExportComment->EditRange->text(), "D9-D0");
  EXPECT_TRUE(ExportCommentsCommand(nullptr));
  EXPECT_EQ(FileBytes(), "REF\tCOMMENT\tDESCRIPTION\r\nD7\tD7\t\r\n");
}

TEST_F(CommentDialogTest, ImportingMarksChangesAndAMissingFileIsNotDone) {
  FormImportComment = new TFormImportComment(nullptr, plc);
  EXPECT_FALSE(ImportCommentsCommand(nullptr)) << "no file yet";
  EXPECT_EQ(boxes, QStringList{QString::fromUtf8("批注汇入: 档案不存在!")});
  WriteFile(QByteArray("REF\tCOMMENT\tDESCRIPTION\r\nY3\tLAMP\t") + Utf8ToGbk("指示灯").c_str() + "\r\n");
  boxes.clear();
  EXPECT_TRUE(ImportCommentsCommand(nullptr));
  // Unlike the export, a successful import shows no message box.
  EXPECT_TRUE(boxes.isEmpty());
  // ASSERT rather than EXPECT, because the lines below dereference the entry.
  ASSERT_NE(plc.FindDoc("Y3"), nullptr);
  EXPECT_EQ(plc.FindDoc("Y3")->Comment, "LAMP");
  EXPECT_EQ(GbkToUtf8(plc.FindDoc("Y3")->Description), "指示灯");
}

TEST_F(CommentDialogTest, TheImportsColumnBoxesFilter) {
  FormImportComment = new TFormImportComment(nullptr, plc);
  FormImportComment->CheckBox("CheckBoxComment")->setChecked(false);
  FormImportComment->CheckBox("CheckBoxY")->setChecked(false);
  // X0 tests the column filter and Y3 the kind filter: X0 keeps START but takes the new
  // description, and Y3 is not created at all.
  WriteFile("REF\tCOMMENT\tDESCRIPTION\r\nX0\tNEW\tnew desc\r\nY3\tLAMP\tlamp\r\n");
  EXPECT_TRUE(ImportCommentsCommand(nullptr));
  EXPECT_EQ(plc.FindDoc("X0")->Comment, "START") << "the comment column is not checked";
  EXPECT_EQ(plc.FindDoc("X0")->Description, "new desc");
  EXPECT_EQ(plc.FindDoc("Y3"), nullptr) << "the Y box is not checked";
}

TEST_F(CommentDialogTest, TheFileButtonFillsTheName) {
  // A local form is enough here, since the button is clicked directly and no command looks up the
  // global one.
  TFormExportComment f(nullptr, plc);
  f.ButtonFile->click();
  EXPECT_EQ(f.EditFileName->text(), path);
  EXPECT_TRUE(shown.contains("FileDialog"));
}

TEST_F(CommentDialogTest, NoTextIsCut) {
  TFormExportComment exportForm(nullptr, plc);
  // show() returns at once, so the modal hook plays no part in this test.
  exportForm.show();
  EXPECT_EQ(ClippedTexts(exportForm), std::vector<std::string>{});
  TFormImportComment importForm(nullptr, plc);
  importForm.show();
  EXPECT_EQ(ClippedTexts(importForm), std::vector<std::string>{});
  // This local hides the fixture's question member. The two-line text is set by hand because no
  // command fills the box here.
  TFormMessageBox question;
  question.LabelText->setText(QString::fromUtf8("汇出目的档案已存在!\n是否要覆写或加入?"));
  question.show();
  EXPECT_EQ(ClippedTexts(question), std::vector<std::string>{});
}

}  // namespace
