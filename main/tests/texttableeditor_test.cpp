// The text table editor and its preview format dialog on the real table list
// and program image, typed into and clicked as a user does; and the editor
// opened from the table list dialog of the main form.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QToolButton>
#include <QTreeWidget>
#include <QtTest/QTest>

#include "model/TableType.h"
#include "support/CommandFixture.h"
#include "tables/TFormASCIIPOut.h"
#include "tables/TFormASCIITab.h"
#include "tables/TFormTableConfig.h"
#include "tables/TFormTableEdit.h"
#include "tables/core/TTableInf.h"
#include "tables/core/TextTable.h"
#include "tvmnode/MemoryNode.h"
#include "tvutil/Reg.h"
#include "tvwin/BtnPanel.h"
#include "tvwin/SysColors.h"
#include "widgets/ModalHook.h"

namespace {

using namespace command_test;
using Words = std::vector<uint16_t>;

// These values keep red in the low byte, so 0x0000FF is red and not blue.
const QColor kBlack = ColorToQColor(0);
const QColor kGreen = ColorToQColor(0x008000);
const QColor kRed = ColorToQColor(0x0000FF);

// The words of a record stream, its 32-bit count first.
Words DataWords(const TTableInf& t) { return RecordWords(t.Data); }

// The node string a Source record holds.
AnsiString SourceText(const TTableInf& t) {
  TMemoryNode node;
  TMemoryStream copy;
  const std::vector<uint8_t> bytes(t.Source.Memory(), t.Source.Memory() + StreamSize(t.Source));
  copy.WriteBuffer(bytes.data(), int32_t(bytes.size()));
  if (node.GetData(&copy, true) < 0) return "<none>";
  return node.ReadAnsiString();
}

// The format is filled in as UTF-8 bytes and converted afterwards, so string arguments must be
// UTF-8 or plain ASCII.
QString Panel(const char* format, auto... args) { return QString::fromUtf8(Format(format, args...).c_str()); }

class TextTableEditor : public CommandTest {
 protected:
  // The preview format dialog is a shared global that the tests use through the editor, so it is
  // made here before an editor opens. The table starts at R100, which is where the register
  // numbers expected below come from.
  void SetUp() override {
    CommandTest::SetUp();
    NewProject(0x400);
    FormASCIIPOut = new TFormASCIIPOut;
    table = form->Tables.NewTable(tfNoDialog, ttASCII, "Msg", "R100");
    table->OSVersion = 0x400;
  }
  // The order matters: the editor goes first, while the shared dialog and its table still exist,
  // and the base fixture is torn down last. Clearing the global keeps a dangling pointer from
  // reaching the next test.
  void TearDown() override {
    editor.reset();
    delete FormASCIIPOut;
    FormASCIIPOut = nullptr;
    CommandTest::TearDown();
  }
  // Opening again replaces the previous editor, so a reference returned earlier is dead from then
  // on. The table stays the same, which lets a test store with one editor and check what the next
  // one loads. The window is made active so that typed keys and focus checks work.
  TFormASCIITab& Open() {
    editor = std::make_unique<TFormASCIITab>();
    editor->SetTable(table);
    editor->show();
    QApplication::setActiveWindow(editor.get());
    return *editor;
  }
  void Type(const char* text) { QTest::keyClicks(editor->MemoEdit, QString::fromUtf8(text)); }
  void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
    QTest::keyClick(editor->MemoEdit, key, modifiers);
  }
  // The verdict on the text is read from the palette: one colour for the whole memo, not per
  // character.
  QColor Colour() const { return editor->MemoEdit->palette().color(QPalette::Text); }
  QString Preview() const { return editor->MemoView->toPlainText(); }
  QString PanelText(int i) const { return editor->Panels[i]->text(); }
  void ClickOk() { QTest::mouseClick(editor->TvBtnPanel->OkButton(), Qt::LeftButton); }
  // The preview format dialog from the editor's tool bar: the radio button clicked, then OK or Cancel.
  void ChooseFormat(QRadioButton* TFormASCIIPOut::*radio, bool ok) {
    // The answer has to be queued before the tool button is clicked, because that click returns
    // only once the modal dialog has closed.
    modal.Add([radio, ok](QDialog& d) {
      auto& f = static_cast<TFormASCIIPOut&>(d);
      QTest::mouseClick(f.*radio, Qt::LeftButton);
      QTest::mouseClick(ok ? f.TvBtnPanel->OkButton() : f.TvBtnPanel->CancelButton(), Qt::LeftButton);
    });
    QTest::mouseClick(editor->TBPrevOut, Qt::LeftButton);
  }

  // Created in the form's table list; the fixture just borrows it.
  TTableInf* table = nullptr;
  std::unique_ptr<TFormASCIITab> editor;
};

TEST_F(TextTableEditor, TypingChecksColoursAndPreviewsAtOnce) {
  TFormASCIITab& e = Open();
  EXPECT_EQ(e.windowTitle(), FromGbk(TableKindText(ttASCII) + " - [Msg]"));
  EXPECT_EQ(e.focusWidget(), e.MemoEdit);
  Type("'ABC',\"5.2R100\"");
  EXPECT_EQ(Colour(), kGreen);
  // "5.2R100" previews as its print width: five places, two of them after the point, giving DD.DD.
  EXPECT_EQ(Preview(), "ABCDD.DD");
  // The 15 typed characters plus an appended ",END" make 19 bytes, rounded up to 10 words. From
  // R100 that ends at R109, as the position panel shows.
  EXPECT_EQ(table->DataLen, 10);
  EXPECT_EQ(PanelText(0), Panel("设定: 动态配置[%d]字组", 3740));
  EXPECT_EQ(PanelText(1), Panel("资料长度: %d 字组", 10));
  EXPECT_EQ(PanelText(2), Panel("配置位置: %s-%s", "R100", "R109"));

  // Invalid: red, the preview up to the error, no words.
  Key(Qt::Key_Return);
  // The line break in the preview comes from the "/" item, not from the Return typed before it.
  // The "?" is what makes the text invalid.
  Type(",/,'DEF',?");
  EXPECT_EQ(Colour(), kRed);
  EXPECT_EQ(Preview(), "ABCDD.DD\nDEF");
  EXPECT_EQ(table->DataLen, 0);
  EXPECT_EQ(PanelText(1), Panel("资料长度: %d 字组", 0));
  EXPECT_EQ(PanelText(2), "");

  // Deleting the whole text leaves the last preview and colour; the length drops to 0.
  Key(Qt::Key_Backspace);
  // With the "?" gone the text ends in a comma, which is accepted, so the colour is back to green
  // before the text is emptied.
  EXPECT_EQ(Colour(), kGreen);
  Key(Qt::Key_A, Qt::ControlModifier);
  Key(Qt::Key_Delete);
  EXPECT_EQ(e.MemoEdit->toPlainText(), "");
  EXPECT_EQ(Colour(), kGreen);
  EXPECT_EQ(Preview(), "ABCDD.DD\nDEF");
  EXPECT_EQ(table->DataLen, 0);
  EXPECT_EQ(PanelText(1), Panel("资料长度: %d 字组", 0));
}

TEST_F(TextTableEditor, OkStoresDataAndSourceAlsoForAnInvalidText) {
  Open();
  Type("'AB'");
  Key(Qt::Key_Return);
  Type(",END");
  ClickOk();
  EXPECT_FALSE(editor->isVisible());
  EXPECT_EQ(editor->result(), QDialog::Accepted);
  // Two characters per word, the first in the low byte: ' (27) and A (41) give 0x4127. The line
  // break is left out, and since the text already ends in END no second one is appended, so eight
  // bytes make four words.
  EXPECT_EQ(DataWords(*table), (Words{0x4127, 0x2742, 0x452C, 0x444E}));
  EXPECT_EQ(SourceText(*table), "'AB'\r\n,END");

  // This flag makes the next editor load the Source text with its line breaks; without it the text
  // is rebuilt from the data words. It is set by hand here because the editor is opened directly
  // rather than through a table command.
  table->Flags |= tfSourceValid;
  Open();
  EXPECT_EQ(editor->MemoEdit->toPlainText(), "'AB'\n,END") << "the Source text";
  Key(Qt::Key_End, Qt::ControlModifier);
  Type("X");
  EXPECT_EQ(Colour(), kGreen) << "END stops the scan";
  Key(Qt::Key_Home, Qt::ControlModifier);
  // An error ahead of END is still found. OK accepts the text all the same: the source is kept for
  // later correction while the data record becomes empty.
  Type("?");
  EXPECT_EQ(Colour(), kRed);
  ClickOk();
  EXPECT_EQ(editor->result(), QDialog::Accepted);
  EXPECT_EQ(DataWords(*table), Words{}) << "an empty record";
  EXPECT_EQ(SourceText(*table), "?'AB'\r\n,ENDX");

  // Cancel leaves the table as it was.
  Open();
  Type("'new'");
  QTest::mouseClick(editor->TvBtnPanel->CancelButton(), Qt::LeftButton);
  EXPECT_EQ(SourceText(*table), "?'AB'\r\n,ENDX");
}

TEST_F(TextTableEditor, ATableReadFromThePlcOpensAsOneLine) {
  const AnsiString source = "'A',\r\n/,\"3R1\",\r\n'B'";
  // Storing only data words, with the source flag cleared, imitates a table that came from the
  // controller. The encoding drops line breaks and adds END, so the editor can show nothing but a
  // single line.
  StoreRecordWords(table->Data, EncodeTextTable(source));
  table->Flags &= uint16_t(~tfSourceValid);
  Open();
  EXPECT_EQ(editor->MemoEdit->toPlainText(), "'A',/,\"3R1\",'B',END");
  EXPECT_EQ(Colour(), kGreen);
  std::vector<AnsiString> lines;
  // The original three-line source previews to the same two lines, so losing its line breaks
  // doesn't change what is printed.
  ASSERT_TRUE(PreviewAsciiFormat(source, lines, 0x400));
  EXPECT_EQ(Preview(), "A\nDDDB");
  EXPECT_EQ(lines, (std::vector<AnsiString>{"A", "DDDB"}));
}

TEST_F(TextTableEditor, WithoutAFormatTheTextIsStoredByteForByte) {
  Open();
  Type("x 'y");
  EXPECT_EQ(Colour(), kRed);
  ChooseFormat(&TFormASCIIPOut::RadioButtonNone, true);
  EXPECT_EQ(modal.shown, std::vector<QString>{QString::fromUtf8("输出预览")});
  EXPECT_EQ(FormASCIIPOut->PreviewFormat(), pfNone);
  EXPECT_EQ(Colour(), kBlack);
  EXPECT_EQ(Preview(), "");
  Key(Qt::Key_Return);
  Type("z");
  EXPECT_EQ(Colour(), kBlack);
  // Seven bytes, counting the line break as CR LF, round up to four words. The spare high byte of
  // the last word is zero, hence 0x007A for the z.
  EXPECT_EQ(table->DataLen, 4);
  ClickOk();
  EXPECT_EQ(DataWords(*table), (Words{0x2078, 0x7927, 0x0A0D, 0x007A})) << "CR LF kept, nothing appended";
  EXPECT_EQ(SourceText(*table), "x 'y\r\nz");
}

TEST_F(TextTableEditor, TheFormatDialogRepreviewsOnOkAndOnCancelAtTheNextEdit) {
  Open();
  Type("'A',12S,");
  // The default format rejects 12S, while the QVD choice below accepts it; the rest of the test
  // uses that difference to tell which format is in force.
  EXPECT_EQ(Colour(), kRed);
  EXPECT_EQ(Preview(), "A");

  ChooseFormat(&TFormASCIIPOut::RadioButtonQVD, true);
  EXPECT_EQ(Colour(), kGreen) << "at once";
  EXPECT_EQ(table->DataLen, 6);

  ChooseFormat(&TFormASCIIPOut::RadioButtonPRT, false);
  EXPECT_EQ(FormASCIIPOut->PreviewFormat(), pfASCII) << "Cancel keeps the choice";
  EXPECT_EQ(Colour(), kGreen) << "not before the next edit";
  EXPECT_EQ(table->DataLen, 6);
  // This edit makes the editor check again, now in the format picked in the cancelled dialog, so
  // 12S is an error once more and the length drops to 0.
  Type("'B'");
  EXPECT_EQ(Colour(), kRed);
  EXPECT_EQ(table->DataLen, 0);

  // The dialog is shared: a new editor opens in its format.
  ChooseFormat(&TFormASCIIPOut::RadioButtonQVD, false);
  EXPECT_EQ(Colour(), kRed);
  ClickOk();
  table->Flags |= tfSourceValid;
  Open();
  EXPECT_EQ(Colour(), kGreen);
  // 12S adds nothing to the preview, so A and B stand next to each other.
  EXPECT_EQ(Preview(), "AB");
}

TEST_F(TextTableEditor, TheCaretPanelShowsTheRegisterAndByte) {
  Open();
  Type("AB");
  Key(Qt::Key_Return);
  Type("CD");
  // Typing refreshes the panel: the caret stands at the end.
  EXPECT_EQ(PanelText(3), Panel("光标位置: %s[%s]:%02XH-%02XH", "R103", "L", 0u, 0u));
  Key(Qt::Key_Home, Qt::ControlModifier);
  EXPECT_EQ(PanelText(3), Panel("光标位置: %s[%s]:%02XH-%02XH", "R103", "L", 0u, 0u))
      << "only arrows and clicks move it";
  Key(Qt::Key_Right);
  // Offset 1 is the high byte of R100. The two values are the byte at the caret and the one after
  // it, here B and the CR of the line break.
  EXPECT_EQ(PanelText(3), Panel("光标位置: %s[%s]:%02XH-%02XH", "R100", "H", 0x42u, 0x0Du));
  Key(Qt::Key_Down);
  EXPECT_EQ(PanelText(3), Panel("光标位置: %s[%s]:%02XH-%02XH", "R102", "H", 0x44u, 0u))
      << "the line break counts as CR LF";
  Key(Qt::Key_Left);
  EXPECT_EQ(PanelText(3), Panel("光标位置: %s[%s]:%02XH-%02XH", "R102", "L", 0x43u, 0x44u));

  // A copy of the cursor is moved to the start just to find its place on screen; the editor's own
  // caret stays on the second line until the click. One pixel to the right aims inside the first
  // character, near its left edge.
  QTextCursor start = editor->MemoEdit->textCursor();
  start.setPosition(0);
  QTest::mouseClick(editor->MemoEdit->viewport(), Qt::LeftButton, {},
                    editor->MemoEdit->cursorRect(start).center() + QPoint(1, 0));
  EXPECT_EQ(PanelText(3), Panel("光标位置: %s[%s]:%02XH-%02XH", "R100", "L", 0x41u, 0x42u));
}

TEST_F(TextTableEditor, OkRefusesATextLongerThanTheTable) {
  // 'Z' with ",END" is seven bytes, so the stored record already fills the four words allowed.
  table->SetFixedSize(4);
  const Words before = EncodeTextTable("'Z'");
  StoreRecordWords(table->Data, before);
  Open();
  EXPECT_EQ(editor->MemoEdit->toPlainText(), "'Z',END");
  Key(Qt::Key_A, Qt::ControlModifier);
  Type("'AB'");
  EXPECT_EQ(table->DataLen, 4);
  // A C behind the closing quote is a format error, not an overflow. It is taken out and typed
  // again inside the quotes, where 'ABC' is valid but needs nine bytes with ",END", which is five
  // words.
  Type("C");
  EXPECT_EQ(Colour(), kRed);
  Key(Qt::Key_Backspace);
  Key(Qt::Key_Left);
  Type("C");
  ASSERT_EQ(table->DataLen, 5);
  ClickOk();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, QString::fromUtf8("资料容量超出范围!"));
  EXPECT_EQ(boxes[0].caption, QString::fromUtf8("表格编辑"));
  EXPECT_TRUE(editor->isVisible()) << "the editor stays open";
  EXPECT_EQ(DataWords(*table), before);
  Key(Qt::Key_Backspace);
  ClickOk();
  EXPECT_FALSE(editor->isVisible());
  EXPECT_EQ(DataWords(*table).size(), 4u);
}

TEST_F(TextTableEditor, ImportAndExportKeepGbkBytes) {
  QTemporaryDir dir;
  const QString in = dir.filePath("in.txt"), out = dir.filePath("out.txt");
  // The four high bytes are 表格 in GBK. The final CR LF is not part of the edited text after
  // import, and export writes it again, so the file written equals the one read.
  const QByteArray bytes("'\xB1\xED\xB8\xF1',\r\n\"5R1\"\r\n");
  {
    // The block closes the file, so its bytes are on disk before the editor imports it.
    QFile f(in);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
  }
  QString path;
  // One answer serves import and export, because it reads path when the dialog opens. It refers to
  // locals of this test, so the previous answer is put back at the end.
  const TModalAnswer previous = SetModalAnswer([&](QDialog& d) {
    auto* file = qobject_cast<QFileDialog*>(&d);
    if (!file) return int(QDialog::Rejected);
    EXPECT_EQ(file->nameFilters().join(";"), "Text File (*.txt);All File (*.*)");
    file->selectFile(path);
    return int(QDialog::Accepted);
  });
  Open();
  path = in;
  QTest::mouseClick(editor->TBImport, Qt::LeftButton);
  EXPECT_EQ(editor->MemoEdit->toPlainText(), QString::fromUtf8("'表格',\n\"5R1\""));
  EXPECT_EQ(editor->EditText(), "'\xB1\xED\xB8\xF1',\r\n\"5R1\"");
  EXPECT_EQ(Colour(), kGreen) << "checked as it came in";
  EXPECT_EQ(Preview(), QString::fromUtf8("表格DDDDD"));

  path = out;
  QTest::mouseClick(editor->TBExport, Qt::LeftButton);
  QFile written(out);
  ASSERT_TRUE(written.open(QIODevice::ReadOnly));
  EXPECT_EQ(written.readAll(), bytes);

  // A folder that isn't there is reported, and nothing else happens.
  path = dir.filePath("missing/out.txt");
  QTest::mouseClick(editor->TBExport, Qt::LeftButton);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, QString::fromUtf8("档案无法写入!"));
  QTest::mouseClick(editor->TBImport, Qt::LeftButton);
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[1].text, QString::fromUtf8("档案格式有错误,无法开启档案!"));
  EXPECT_EQ(editor->EditText(), "'\xB1\xED\xB8\xF1',\r\n\"5R1\"");
  SetModalAnswer(previous);
}

TEST_F(TextTableEditor, SetupAndPreviewNeedANamedTable) {
  TTableInf unnamed(&form->Tables);
  unnamed.Type = ttASCII;
  editor = std::make_unique<TFormASCIITab>();
  editor->SetTable(&unnamed);
  EXPECT_FALSE(editor->TBSetup->isEnabled());
  EXPECT_FALSE(editor->TBPrevOut->isEnabled());

  // Opening on the named table also destroys the editor that points at the local table, before
  // that table goes out of scope.
  Open();
  EXPECT_TRUE(editor->TBSetup->isEnabled());
  EXPECT_TRUE(editor->TBPrevOut->isEnabled());
  Type("'A'");
  // The header dialog, renamed: the editor shows the new name and keeps its table.
  modal.Add([](QDialog& d) {
    auto& header = static_cast<TFormTableEdit&>(d);
    header.EditName->setText("Renamed");
    QTest::mouseClick(header.TvBtnPanel->OkButton(), Qt::LeftButton);
  });
  QTest::mouseClick(editor->TBSetup, Qt::LeftButton);
  EXPECT_EQ(modal.shown, std::vector<QString>{QString::fromUtf8("表格编辑")});
  EXPECT_EQ(editor->windowTitle(), FromGbk(TableKindText(ttASCII) + " - [Renamed]"));
}

// PATH as a test sets it, restored when the test ends.
class PathScope {
 public:
  explicit PathScope(const QByteArray& path) : old_(qgetenv("PATH")) { qputenv("PATH", path); }
  ~PathScope() { qputenv("PATH", old_); }

 private:
  QByteArray old_;
};

// A calculator in folder that, started, leaves a file of its name in marks.
void FakeCalculator(const QString& folder, const QString& name, const QString& marks) {
  QFile script(folder + "/" + name);
  ASSERT_TRUE(script.open(QIODevice::WriteOnly));
  script.write(QString("#!/bin/sh\necho started > \"%1/%2\"\n").arg(marks, name).toUtf8());
  // Closing flushes the script and matters for starting it too: Linux refuses to run a file that
  // is still open for writing.
  script.close();
  script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

TEST_F(TextTableEditor, TheCalculatorStartsTheSettingsCommandElseADesktopCalculator) {
  QTemporaryDir bin, marks;
  ASSERT_TRUE(bin.isValid() && marks.isValid());
  // xcalc and galculator are both on the default list, where galculator comes first, so it is the
  // one expected. "other" is on PATH but not on the list and must be left alone.
  for (const char* name : {"xcalc", "galculator", "other"}) FakeCalculator(bin.path(), name, marks.path());
  // The spaces in this path show that quotes in the settings command are honoured. The file lies
  // in the marks folder, so the cleanup and the count below cover it as well.
  const QString settingsMark = marks.filePath("from the settings");
  const QString missing = bin.filePath("no-such-calculator");
  struct Case {
    QString command;  // in the settings; empty: none named
    QByteArray path;
    QString started;  // the mark left; empty: none
    QString box;      // the warning shown; empty: none
  };
  const Case cases[] = {
      {"", bin.path().toUtf8(), "galculator", ""},  // the first of the list on PATH
      {"", "/nonexistent:" + bin.path().toUtf8(), "galculator", ""},
      {"", "", "",
       QString::fromUtf8("找不到计算器程序(gnome-calculator, kcalc, galculator, qalculate-gtk, xcalc)!")},
      {"touch \"" + settingsMark + "\"", "/usr/bin:/bin", settingsMark, ""},
      {"\"" + missing + "\" -x", "/usr/bin:/bin", "",
       QString::fromUtf8("找不到计算器程序(%1)!").arg(missing)},
  };
  Open();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command.toStdString() + " | PATH=" + c.path.toStdString());
    for (const QString& f : QDir(marks.path()).entryList(QDir::Files)) QFile::remove(marks.filePath(f));
    ASSERT_TRUE(Reg.SaveString("\\Tables", "Calculator", ToGbk(c.command)));
    boxes.clear();
    {
      // PATH is changed just around the click; the started process takes its environment from that
      // moment.
      const PathScope path(c.path);
      QTest::mouseClick(editor->TBCalculator, Qt::LeftButton);
    }
    if (c.box.isEmpty()) {
      // The message is evaluated only when the check fails, so front() is not called on an empty
      // list.
      EXPECT_TRUE(boxes.empty()) << boxes.front().text.toStdString();
    } else {
      ASSERT_EQ(boxes.size(), 1u);
      EXPECT_EQ(boxes[0].text, c.box);
      EXPECT_EQ(boxes[0].caption, QString::fromUtf8("表格编辑"));
      EXPECT_EQ(boxes[0].icon, QMessageBox::Warning);
    }
    if (!c.started.isEmpty()) {
      const QString mark = c.started.contains('/') ? c.started : marks.filePath(c.started);
      // The calculator runs on its own with no handle to wait for, so its mark file is polled for
      // up to ten seconds.
      EXPECT_TRUE(QTest::qWaitFor([&] { return QFile::exists(mark); }, 10000)) << "started detached";
    }
    const QStringList left = QDir(marks.path()).entryList(QDir::Files);
    EXPECT_LE(left.size(), 1) << left.join(' ').toStdString();
  }
}

TEST_F(TextTableEditor, TheTableListOpensTheEditorAndWritesOnOk) {
  TFormTableConfig list(form->FormsHosts());
  list.show();
  QTreeWidgetItem* row = list.ListView->topLevelItem(0);
  ASSERT_NE(row, nullptr);
  // The row has to be selected first, since the edit button works on the selected table.
  QTest::mouseClick(list.ListView->viewport(), Qt::LeftButton, {},
                    list.ListView->visualItemRect(row).center());
  modal.Add([](QDialog& d) {
    auto* e = dynamic_cast<TFormASCIITab*>(&d);
    ASSERT_NE(e, nullptr);
    QTest::keyClicks(e->MemoEdit, "'HELLO',");
    QTest::keyClick(e->MemoEdit, Qt::Key_Return);
    QTest::keyClicks(e->MemoEdit, "/");
    QTest::mouseClick(e->TvBtnPanel->OkButton(), Qt::LeftButton);
  });
  QTest::mouseClick(list.BitBtnEdit, Qt::LeftButton);
  ASSERT_EQ(modal.shown.size(), 1u);
  EXPECT_EQ(modal.shown[0], FromGbk(TableKindText(ttASCII) + " - [Msg]"));
  // Encoded without the line break typed in the editor, as the data doesn't hold it. Nine
  // characters plus ",END" are 13 bytes, so seven words are written from R100.
  const Words words = EncodeTextTable("'HELLO',/");
  EXPECT_EQ(DataWords(*table), words);
  EXPECT_EQ(SourceText(*table), "'HELLO',\r\n/");
  EXPECT_TRUE(link.Called("values R100 7")) << "written as the editor closed";

  // A controller holding those words holds this table, line breaks and END notwithstanding.
  link.connected = true;
  for (size_t i = 0; i < words.size(); ++i) link.registers[RecordingLink::At("R100", int(i))] = words[i];
  EXPECT_TRUE(form->TableMatchesPLC(table));
  // R106 holds the last of the seven words; flipping one bit there shows that the comparison
  // reaches the end of the table.
  link.registers["R106"] ^= 1;
  EXPECT_FALSE(form->TableMatchesPLC(table));
}

}  // namespace
