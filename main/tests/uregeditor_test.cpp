// The register table editor and its entry dialog on real widgets, driven by
// keys and clicks: numbering, room, value spellings, in-place editing, the
// grid's keys and what OK stores.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest/QTest>

#include "model/TableType.h"
#include "support/CommandFixture.h"
#include "support/MainFormDriver.h"
#include "support/TableEditorInput.h"
#include "tables/TFormUReg.h"
#include "tables/TFormURegItem.h"
#include "tables/TableEditors.h"
#include "tables/core/RecordFields.h"
#include "tables/core/TTableInf.h"
#include "tvutil/MsgBoxHook.h"
#include "tvwin/BtnPanel.h"

namespace {

using namespace command_test;
using namespace table_input;
using Words = std::vector<uint16_t>;

// An absent item reads as an empty string, so a check against "" passes both for a blank cell and
// for one that was never filled.
QString CellText(QTableWidget* grid, int row, int column) {
  QTableWidgetItem* cell = grid->item(row, column);
  return cell ? cell->text() : QString();
}

// Types text into the cell as a user does: the first key opens the cell's editor.
void TypeIntoCell(QTableWidget* grid, int row, int column, const QString& text) {
  // Text must hold at least one character, since the first is sent alone as a Latin-1 key to the
  // grid and the remainder goes to the line edit it opens.
  grid->setFocus();
  grid->setCurrentCell(row, column);
  QTest::keyClick(grid, text.at(0).toLatin1());
  // The view hands out the open editor of the current index as that index's widget. A cell that is
  // not editable opens none, and the pointer is then null.
  auto* cellEditor = qobject_cast<QLineEdit*>(grid->indexWidget(grid->currentIndex()));
  // A failed assertion returns from this helper alone; the calling test runs on and reports its
  // own mismatches too.
  ASSERT_NE(cellEditor, nullptr) << "no cell editor open";
  QTest::keyClicks(cellEditor, text.mid(1));
  QTest::keyClick(cellEditor, Qt::Key_Return);
  QCoreApplication::processEvents();  // the cell takes the text after the key
}

// Runs the editor without the main form's tree. NextEntry queues what to do in an entry dialog, a
// click or key on the editor then opens that dialog, and the checks read the grid, Items() and the
// table. Tables belong to the form, while the editor under test belongs to the fixture.
class URegEditor : public CommandTest {
 protected:
  void SetUp() override {
    CommandTest::SetUp();
    NewProject(0x400);
  }
  void TearDown() override {
    // The editor was handed a table owned by the form, so it is destroyed before the base class
    // tears its own things down.
    editor.reset();
    CommandTest::TearDown();
  }
  // The name is built from the current table count, so tables made one after another in a test get
  // different names. A fixed size of 0 sets no limit these tests run into; a positive one is the
  // room in words, as the test with size 4 shows.
  TTableInf* NewTable(uint16_t fixedSize = 0, const char* ref = "R100") {
    TTableInf* t = form->Tables.NewTable(tfNoDialog, ttUReg, "T" + std::to_string(form->Tables.Count()), ref);
    t->SetFixedSize(fixedSize);
    // With this flag set the editor loads the stored entries; with it cleared it rebuilds them
    // from the data words, which the reload tests below depend on.
    t->Flags |= tfSourceValid;
    return t;
  }
  // Assigning the new editor destroys the previous one, so a reference from an earlier Open
  // dangles after this call. The form is shown without blocking, which lets the test go on sending
  // input.
  TFormUReg& Open(TTableInf* t) {
    editor = std::make_unique<TFormUReg>();
    editor->SetTable(t);
    editor->show();
    return *editor;
  }
  // The next entry dialog: width key (Ctrl+W or Ctrl+D, none: 0), value text, then OK.
  void NextEntry(char width, const char* value, QString* shownRef = nullptr) {
    modal.Add([=](QDialog& d) {
      auto& item = static_cast<TFormURegItem&>(d);
      // Read before any typing, so it is the register the dialog itself proposed.
      if (shownRef) *shownRef = item.EditRef->text();
      if (value) Retype(item.EditValue, value);
      // Any width other than 0 and 'D' counts as a word.
      if (width) QTest::keyClick(item.EditValue, width == 'D' ? Qt::Key_D : Qt::Key_W, Qt::ControlModifier);
      Click(item.TvBtnPanel->OkButton());
    });
  }
  // Carries the free function's name for the fixture's own grid; the leading :: in the body is
  // needed, as the member would otherwise call itself.
  void TypeIntoCell(int row, int column, const QString& text) {
    ::TypeIntoCell(editor->StringGrid, row, column, text);
  }
  std::unique_ptr<TFormUReg> editor;
};

TEST_F(URegEditor, EntriesAreNumberedFromTheStartAndAddProposesTheNextRegister) {
  TTableInf* t = NewTable();
  TFormUReg& e = Open(t);
  // An empty table still shows one row, so the row count is 1 both before and after the first
  // entry is added.
  EXPECT_EQ(e.StringGrid->rowCount(), 1);
  QString ref;
  NextEntry('W', "1", &ref);
  Click(e.BitBtnAdd);
  EXPECT_EQ(ref, "R100");
  NextEntry('D', "2");
  QTest::keyClick(e.StringGrid, Qt::Key_Insert);
  // No width key is pressed, and the entry becomes a word although the one before it is a double
  // word: it stands at R103 and the next proposal is R104.
  NextEntry(0, "3");
  Click(e.BitBtnAdd);
  ASSERT_EQ(e.StringGrid->rowCount(), 3);
  EXPECT_EQ(CellText(e.StringGrid, 0, 0), "R100");
  EXPECT_EQ(CellText(e.StringGrid, 1, 0), "DR101");
  EXPECT_EQ(CellText(e.StringGrid, 1, 1), QString::fromUtf8("双字组(32Bits)"));
  // The double word at DR101 covers R101 and R102, so the third entry starts at 103.
  EXPECT_EQ(CellText(e.StringGrid, 2, 0), "R103");
  // Counted in words, not entries: 1 + 2 + 1 = 4.
  EXPECT_EQ(t->DataLen, 4);
  // Reads the proposal and cancels, which must leave the grid at three rows.
  modal.Add([&ref](QDialog& d) {
    ref = static_cast<TFormURegItem&>(d).EditRef->text();
    d.reject();
  });
  Click(e.BitBtnAdd);
  EXPECT_EQ(ref, "R104");
  EXPECT_EQ(e.StringGrid->rowCount(), 3) << "cancelled";

  // Insert before the double word proposes its register; moving renumbers.
  e.StringGrid->setCurrentCell(1, 0);
  NextEntry(0, "9", &ref);
  Click(e.BitBtnInsert);
  EXPECT_EQ(ref, "R101");
  // The inserted word took R101 and pushed the double word up by one register.
  EXPECT_EQ(CellText(e.StringGrid, 2, 0), "DR102");
  e.StringGrid->setCurrentCell(2, 0);
  // Swaps the double word with the word above it. It now starts at 101 and takes two registers, so
  // the word 9 lands on R103; the selection follows the moved entry to row 1.
  Click(e.BitBtnUp);
  EXPECT_EQ(CellText(e.StringGrid, 1, 0), "DR101");
  EXPECT_EQ(CellText(e.StringGrid, 2, 0), "R103");
  EXPECT_EQ(e.Selected(), 1);

  Click(e.TvBtnPanel->OkButton());
  EXPECT_EQ(e.result(), QDialog::Accepted);
  // Entries in their final order: 1, then the double word 2 as low word 2 and high word 0, then 9,
  // then 3.
  EXPECT_EQ(RecordWords(t->Data), (Words{1, 2, 0, 9, 3}));
}

TEST_F(URegEditor, ATableWithoutRoomRefusesTheWiderEntry) {
  TTableInf* t = NewTable(4);
  TFormUReg& e = Open(t);
  for (const char* v : {"1", "2", "3"}) {
    NextEntry('W', v);
    Click(e.BitBtnAdd);
  }
  EXPECT_EQ(t->DataLen, 3);
  // Three of the four words are taken and a double word needs two, 3 + 2 = 5, so it is refused
  // after its dialog was accepted and the length stays 3. A single word still fits afterwards.
  NextEntry('D', "7");
  Click(e.BitBtnAdd);
  EXPECT_EQ(BoxTexts(), (std::vector<QString>{QString::fromUtf8("资料容量超出范围!")}));
  EXPECT_EQ(boxes[0].caption, QString::fromUtf8("表格编辑"));
  EXPECT_EQ(t->DataLen, 3);
  NextEntry('W', "4");
  Click(e.BitBtnAdd);
  EXPECT_EQ(t->DataLen, 4);
  // At exactly full the two buttons that add entries are disabled, but the grid's Down key can
  // still be pressed and has to refuse by itself.
  EXPECT_FALSE(e.BitBtnAdd->isEnabled());
  EXPECT_FALSE(e.BitBtnInsert->isEnabled());
  // Down on the last row is refused too.
  e.StringGrid->setFocus();
  e.StringGrid->setCurrentCell(3, 0);
  QTest::keyClick(e.StringGrid, Qt::Key_Down);
  // The recorded boxes add up over the test: the first is the double word's refusal, the second
  // this one.
  EXPECT_EQ(BoxTexts().size(), 2u);
  EXPECT_EQ(e.StringGrid->rowCount(), 4);
}

// One spelling, with the 32-bit value and the format it must give and the text the grid shows for
// it. In the cases below format 0 is decimal, 1 binary, 2 hexadecimal and 3 characters.
struct ValueCase {
  const char* text;
  uint32_t value;
  uint8_t format;
  const char* shown;
};
TEST_F(URegEditor, ValueSpellingsSetTheFormatInTheDialogAndInPlace) {
  // 1AH is 1 * 16 + 10 = 26 and is shown with four digits; 101B is 5, shown with sixteen. In 'AB'
  // the first character is the high byte, 0x41 then 0x42. A word entry keeps -2 sign-extended to
  // 32 bits, 0xFFFFFFFE, not cut to 0xFFFE.
  const ValueCase cases[] = {
      {"1AH", 26, 2, "001AH"},
      {"101B", 5, 1, "0000000000000101B"},
      {"'AB'", 0x4142, 3, "'AB'"},
      {"-2", 0xFFFFFFFE, 0, "-2"},
  };
  for (const ValueCase& c : cases) {
    TTableInf* t = NewTable();
    TFormUReg& e = Open(t);
    NextEntry('W', c.text);
    Click(e.BitBtnAdd);
    // Stops here if nothing was added, because the lines below index the first item.
    ASSERT_EQ(e.Items().size(), 1u) << c.text;
    EXPECT_EQ(e.Items()[0].Value, c.value) << c.text;
    EXPECT_EQ(e.Items()[0].Format, c.format) << c.text;
    EXPECT_EQ(CellText(e.StringGrid, 0, 2), c.shown) << c.text;

    // Puts the entry back to a plain decimal 0, so that the format checked next comes from the
    // in-place edit and is not left over from the dialog.
    TypeIntoCell(0, 2, "0");
    EXPECT_EQ(e.Items()[0].Format, 0) << c.text;
    TypeIntoCell(0, 2, c.text);
    EXPECT_EQ(e.Items()[0].Value, c.value) << c.text;
    EXPECT_EQ(e.Items()[0].Format, c.format) << c.text;
    EXPECT_EQ(CellText(e.StringGrid, 0, 2), c.shown) << c.text;
  }
}

TEST_F(URegEditor, TheDialogRefusesAValueThatIsNoConstant) {
  TTableInf* t = NewTable();
  TFormUReg& e = Open(t);
  // The whole exchange takes place while the dialog is up: a refused OK leaves it open, and the
  // same dialog then goes on to a valid value.
  modal.Add([this](QDialog& d) {
    auto& item = static_cast<TFormURegItem&>(d);
    // A register name is not a constant, so the text turns red as soon as it is typed, before OK
    // is tried.
    Retype(item.EditValue, "R5");
    EXPECT_EQ(item.EditValue->palette().color(QPalette::Text), QColor(255, 0, 0));
    Click(item.TvBtnPanel->OkButton());
    EXPECT_TRUE(d.isVisible());
    EXPECT_EQ(BoxTexts(), (std::vector<QString>{QString::fromUtf8("输入数值错误或超出范围,请重新输入!")}));
    EXPECT_EQ(boxes[0].caption, QString::fromUtf8("缓存器资料"));
    Retype(item.EditValue, "5");
    EXPECT_EQ(item.EditValue->palette().color(QPalette::Text), QColor(0, 128, 0));
    // The width keys work wherever the focus is, on the buttons too.
    QPushButton* cancel = item.TvBtnPanel->CancelButton();
    cancel->setFocus();
    QTest::keyClick(cancel, Qt::Key_D, Qt::ControlModifier);
    // Index 1 is the double word, index 0 the word.
    EXPECT_EQ(item.ComboBoxType->currentIndex(), 1);
    QTest::keyClick(cancel, Qt::Key_W, Qt::ControlModifier);
    EXPECT_EQ(item.ComboBoxType->currentIndex(), 0);
    EXPECT_TRUE(d.isVisible());
    // Leaves the width at double word for the stored entry. The key must not put anything into the
    // memo either, as the description is checked to be exactly "pump".
    QTest::keyClick(item.MemoDescription, Qt::Key_D, Qt::ControlModifier);
    QTest::keyClicks(item.MemoDescription, "pump");
    Click(item.TvBtnPanel->OkButton());
  });
  Click(e.BitBtnAdd);
  ASSERT_EQ(e.Items().size(), 1u);
  EXPECT_EQ(e.Items()[0].Kind, kURegDWord);
  EXPECT_EQ(e.Items()[0].Description, "pump");
  EXPECT_EQ(CellText(e.StringGrid, 0, 3), "pump");
}

TEST_F(URegEditor, DoubleWordsStoreLowWordFirstAndComeBackFromDataAsWords) {
  TTableInf* t = NewTable();
  TFormUReg& e = Open(t);
  // 65538 is 1 * 65536 + 2, hence low word 2 and high word 1.
  NextEntry('D', "65538");
  Click(e.BitBtnAdd);
  Click(e.TvBtnPanel->OkButton());
  EXPECT_EQ(RecordWords(t->Data), (Words{2, 1}));

  // The data holds bare words and no entry widths, so without valid entries the double word
  // returns as two words, R100 and R101. The cast is there because ~ yields an int.
  t->Flags &= uint16_t(~tfSourceValid);
  // From here on e refers to a destroyed editor; use again.
  TFormUReg& again = Open(t);
  ASSERT_EQ(again.StringGrid->rowCount(), 2);
  EXPECT_EQ(CellText(again.StringGrid, 0, 0), "R100");
  EXPECT_EQ(CellText(again.StringGrid, 0, 2), "2");
  EXPECT_EQ(CellText(again.StringGrid, 1, 0), "R101");
  EXPECT_EQ(CellText(again.StringGrid, 1, 2), "1");
  EXPECT_EQ(CellText(again.StringGrid, 1, 1), QString::fromUtf8("字组(16Bits)"));
}

// A stored word entry beyond 16 bits loads as it is and stores its low
// word; typed values must fit the width.
TEST_F(URegEditor, AStoredLargeWordEntryLoadsAsItIs) {
  TTableInf* t = NewTable();
  TvURegItem stored;
  // The entry is stored directly, past the range check that typed values go through. 70000 - 65536
  // = 4464 is the low word, which the grid shows and OK writes.
  stored.Value = 70000;
  StoreURegItems(*t, {stored});
  TFormUReg& e = Open(t);
  ASSERT_EQ(e.Items().size(), 1u);
  EXPECT_EQ(e.Items()[0].Value, 70000u);
  EXPECT_EQ(CellText(e.StringGrid, 0, 2), "4464");
  TypeIntoCell(0, 2, "R7");  // no constant: unchanged
  // The refused edit must also not replace the value by the 4464 that the cell displays.
  EXPECT_EQ(e.Items()[0].Value, 70000u);
  Click(e.TvBtnPanel->OkButton());
  EXPECT_EQ(RecordWords(t->Data), (Words{4464}));
}

TEST_F(URegEditor, DeletingTheOnlyEntryLeavesAnEmptyRowWhereDownAddsOne) {
  TTableInf* t = NewTable();
  TFormUReg& e = Open(t);
  NextEntry('D', "7");
  Click(e.BitBtnAdd);
  e.StringGrid->setFocus();
  e.StringGrid->setCurrentCell(0, 0);
  QTest::keyClick(e.StringGrid, Qt::Key_Delete);
  EXPECT_TRUE(e.Items().empty());
  // The grid keeps one blank row rather than none; its value cell is locked, as there is no entry
  // behind it.
  ASSERT_EQ(e.StringGrid->rowCount(), 1);
  EXPECT_EQ(CellText(e.StringGrid, 0, 0), "");
  EXPECT_FALSE(e.StringGrid->item(0, 2)->flags() & Qt::ItemIsEditable);
  EXPECT_EQ(t->DataLen, 0);

  e.StringGrid->setCurrentCell(0, 0);
  // On the blank row Down appends a word with no entry dialog, at the table's start register.
  QTest::keyClick(e.StringGrid, Qt::Key_Down);
  ASSERT_EQ(e.Items().size(), 1u);
  EXPECT_EQ(e.Items()[0].Kind, kURegWord);
  EXPECT_EQ(CellText(e.StringGrid, 0, 0), "R100");
  EXPECT_TRUE(e.StringGrid->item(0, 2)->flags() & Qt::ItemIsEditable);
  // Down on a double-word last row appends a double word.
  e.StringGrid->setCurrentCell(0, 1);
  // Space opens the dialog on the existing entry; with a null value just the width changes,
  // turning R100 into a double word.
  NextEntry('D', nullptr);
  QTest::keyClick(e.StringGrid, Qt::Key_Space);
  e.StringGrid->setCurrentCell(0, 1);
  QTest::keyClick(e.StringGrid, Qt::Key_Down);
  ASSERT_EQ(e.Items().size(), 2u);
  EXPECT_EQ(e.Items()[1].Kind, kURegDWord);
  // The first double word covers R100 and R101, so the next one starts at 102.
  EXPECT_EQ(CellText(e.StringGrid, 1, 0), "DR102");
}

TEST_F(URegEditor, KeysTypedIntoAnOpenCellStayThere) {
  TTableInf* t = NewTable();
  TFormUReg& e = Open(t);
  NextEntry('W', "5");
  Click(e.BitBtnAdd);
  e.StringGrid->setFocus();
  e.StringGrid->setCurrentCell(0, 3);
  QTest::keyClick(e.StringGrid, 'a');
  auto* cellEditor = qobject_cast<QLineEdit*>(e.StringGrid->indexWidget(e.StringGrid->currentIndex()));
  ASSERT_NE(cellEditor, nullptr);
  // The cell holds "a b" after these keys. Left puts the cursor before the b and Delete removes
  // it, leaving "a " with its blank kept.
  QTest::keyClick(cellEditor, Qt::Key_Space);
  QTest::keyClick(cellEditor, 'b');
  QTest::keyClick(cellEditor, Qt::Key_Left);
  QTest::keyClick(cellEditor, Qt::Key_Delete);
  QTest::keyClick(cellEditor, Qt::Key_Return);
  QCoreApplication::processEvents();
  ASSERT_EQ(e.Items().size(), 1u) << "Delete in the cell removes a character, not the entry";
  EXPECT_EQ(e.Items()[0].Description, "a ");
  // The one dialog counted is the one that added the entry.
  EXPECT_TRUE(modal.shown.size() == 1u) << "Space opened no dialog";
}

TEST_F(URegEditor, CancelLeavesTheStreamsAndAnUnparsableStartShowsNothing) {
  TTableInf* t = NewTable();
  StoreRecordWords(t->Data, {1, 2});
  t->Flags &= uint16_t(~tfSourceValid);
  // Taken before the editor opens, so a change made by loading would show up as well as one made
  // by editing.
  const auto before = StreamBytes(t->Data);
  TFormUReg& e = Open(t);
  EXPECT_EQ(e.StringGrid->rowCount(), 2);
  // Removes an entry in the editor; after Cancel the stream must still be the same byte for byte.
  QTest::keyClick(e.StringGrid, Qt::Key_Delete);
  Click(e.TvBtnPanel->CancelButton());
  EXPECT_EQ(StreamBytes(t->Data), before);

  // The two data words are still there, but with no start register to number them from the editor
  // lists none and shows its blank row.
  t->Ref = "nothing";
  TFormUReg& none = Open(t);
  EXPECT_TRUE(none.Items().empty());
  EXPECT_EQ(none.StringGrid->rowCount(), 1);
  EXPECT_NE(FindTableEditor(ttUReg), nullptr);
}

// --- On the real main form ---

// A register table of the road project opened from the project tree; the
// boxes shown are kept with their captions.
class URegEditorRoad : public main_form_test::MainFormDriver {
 protected:
  void SetUp() override {
    MainFormDriver::SetUp();
    // The wrapper is needed because a fatal failure inside the helper would end just the helper
    // and let the set-up run on.
    ASSERT_NO_FATAL_FAILURE(OpenRoadProject());
    // The hook captures this fixture, so TearDown puts the previous one back before the base class
    // goes.
    previousBox_ = SetMsgBoxAnswer([this](QMessageBox& box) {
      shown.push_back({box.text(), box.windowTitle()});
      return QMessageBox::Ok;
    });
    TTableInf* t = Form().Tables.NewTable(tfNoDialog, ttUReg, "Recipe", "R100");
    ASSERT_NE(t, nullptr);
    t->Flags |= tfSourceValid;
    table = t;
    // Brings the new table into the project tree, where Edit looks up its node by name.
    Form().RefreshTables();
  }
  void TearDown() override {
    SetMsgBoxAnswer(previousBox_);
    MainFormDriver::TearDown();
  }
  // Double-clicks the table's node; steps run on its editor, which then closes with OK.
  void Edit(const std::function<void(TFormUReg&)>& steps) {
    // Without this flag a double click that opened nothing would pass silently, as the steps and
    // their checks would never run.
    bool opened = false;
    main_form_test::OnNextDialog([&](QDialog& d) {
      auto* editor = dynamic_cast<TFormUReg*>(&d);
      ASSERT_NE(editor, nullptr) << d.objectName().toStdString();
      opened = true;
      steps(*editor);
      Click(editor->TvBtnPanel->OkButton());
    });
    DoubleClickNode(TableNode("Recipe"));
    EXPECT_TRUE(opened);
  }
  // Adds an entry through the entry dialog: the width by its key (W or D),
  // the value typed, OK. What the value's colour was and whether the
  // dialog refused OK (it is then cancelled).
  struct Entered {
    QColor colour;
    bool refused = false;
  };
  // The steps capture locals by reference, which holds because the dialog opens and closes within
  // the click on Add. The width key comes after the text, so the colour read is the one for the
  // final width.
  Entered Add(TFormUReg& e, char width, const char* text) {
    Entered entered;
    main_form_test::OnNextDialog([&](QDialog& d) {
      auto& item = dynamic_cast<TFormURegItem&>(d);
      Retype(item.EditValue, text);
      QTest::keyClick(item.EditValue, width == 'D' ? Qt::Key_D : Qt::Key_W, Qt::ControlModifier);
      entered.colour = Colour(item.EditValue);
      Click(item.TvBtnPanel->OkButton());
      // An accepted dialog has closed by now; one still visible refused OK and must be rejected
      // here, or the click below would not return.
      entered.refused = item.isVisible();
      if (entered.refused) item.reject();
    });
    Click(e.BitBtnAdd);
    return entered;
  }

  struct Shown {
    QString text, caption;
    bool operator==(const Shown&) const = default;
  };
  std::vector<Shown> shown;
  TTableInf* table = nullptr;

 private:
  TMsgBoxAnswer previousBox_;
};

// A word takes -32768..65535, a double word -2147483648..4294967295: a value
// outside is red and OK refuses it with a box, wherever it is typed.
TEST_F(URegEditorRoad, ValuesMustFitTheEntrysWidth) {
  struct Case {
    char width;
    const char* text;
    bool fits;
  };
  // The limits are tried from both sides: 10000H is 65536, one past a word. Characters take a byte
  // apiece, so a word holds two and 'ABC' is too long, while 'ABCD' fills a double word.
  const Case kCases[] = {
      {'W', "-32768", true},     {'W', "-32769", false},     {'W', "65535", true},
      {'W', "65536", false},     {'W', "70000", false},      {'W', "FFFFH", true},
      {'W', "10000H", false},    {'W', "'AB'", true},        {'W', "'ABC'", false},
      {'D', "70000", true},      {'D', "-2147483648", true}, {'D', "-2147483649", false},
      {'D', "4294967295", true}, {'D', "4294967296", false}, {'D', "'ABCD'", true},
  };
  const Shown refusal{QString::fromUtf8("输入数值错误或超出范围,请重新输入!"),
                      QString::fromUtf8("缓存器资料")};
  std::vector<uint16_t> words;
  Edit([&](TFormUReg& e) {
    for (const Case& c : kCases) {
      SCOPED_TRACE(c.text);
      // Leaves just this case's boxes for the comparison below.
      shown.clear();
      const Entered entered = Add(e, c.width, c.text);
      EXPECT_EQ(entered.colour, c.fits ? kGreen : kRed);
      EXPECT_EQ(entered.refused, !c.fits);
      EXPECT_EQ(shown, c.fits ? std::vector<Shown>{} : std::vector<Shown>{refusal});
    }
    // Four words and four double words fit, in table order, so rows 0 to 3 are words and row 4 is
    // the 70000 double word.
    ASSERT_EQ(e.Items().size(), 8u) << "only the values that fit";

    // The colour follows a change of width.
    main_form_test::OnNextDialog([](QDialog& d) {
      auto& item = dynamic_cast<TFormURegItem&>(d);
      Retype(item.EditValue, "70000");
      EXPECT_EQ(Colour(item.EditValue), kRed) << "a word";
      ScreenShot("ureg-entry-70000-word");
      QTest::keyClick(item.EditValue, Qt::Key_D, Qt::ControlModifier);
      EXPECT_EQ(Colour(item.EditValue), kGreen) << "a double word";
      ScreenShot("ureg-entry-70000-double-word");
      QTest::keyClick(item.EditValue, Qt::Key_W, Qt::ControlModifier);
      EXPECT_EQ(Colour(item.EditValue), kRed) << "a word again";
      item.reject();
    });
    Click(e.BitBtnAdd);

    // The grid's in-place edit leaves an entry unchanged by a value that doesn't fit.
    ASSERT_EQ(e.Items()[0].Kind, kURegWord);
    ASSERT_EQ(e.Items()[4].Kind, kURegDWord);
    TypeIntoCell(e.StringGrid, 0, 2, "70000");
    // The old -32768 stays, held sign-extended as 0xFFFF8000.
    EXPECT_EQ(e.Items()[0].Value, uint32_t(-32768));
    EXPECT_EQ(CellText(e.StringGrid, 0, 2), "-32768");
    TypeIntoCell(e.StringGrid, 0, 2, "65535");
    EXPECT_EQ(e.Items()[0].Value, 65535u);
    TypeIntoCell(e.StringGrid, 4, 2, "4294967296");
    EXPECT_EQ(e.Items()[4].Value, 70000u);
    // 123456 is 0x1E240, stored below as 0xE240 and then 0x0001.
    TypeIntoCell(e.StringGrid, 4, 2, "123456");
    EXPECT_EQ(e.Items()[4].Value, 123456u);
    EXPECT_TRUE(shown.empty()) << "the grid asks nothing";
  });
  // 65535, FFFFH, 'AB', then the double words low word first.
  EXPECT_EQ(RecordWords(table->Data), (Words{0xFFFF, 0xFFFF, 0xFFFF, 0x4142, 0xE240, 0x0001, 0x0000, 0x8000,
                                             0xFFFF, 0xFFFF, 0x4344, 0x4142}));
}

}  // namespace
