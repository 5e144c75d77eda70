// The print dialog on the real form offscreen: settings from an empty store
// and back, the selection lists and the chosen list by clicks, the job list
// the options give, the empty-list refusal, the format page, and a print to
// a PDF through the OK button.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFontDialog>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QToolButton>
#include <QTreeWidget>

#include "editor/core/tests/support/EditorPrograms.h"
#include "model/TTvPLC.h"
#include "platform/Gbk.h"
#include "platform/QtGbk.h"
#include "print/GlobalPrinter.h"
#include "print/TFormPrintEx.h"
#include "print/TFormPrintHead.h"
#include "support/PrintForms.h"
#include "support/ReferenceUnit.h"
#include "tvwin/BtnPanel.h"

namespace {

using print_forms_test::ClickBox;
using print_forms_test::PrintFormTest;

// The print list of a small project in the order the print command adds it.
void AddProjectItems(TTvReportEx& r, const AnsiString& mainUnit) {
  // Tests address entries by position, so the order and number of calls matter: 2, 17, 2, 1 and 7
  // items for kinds 0 to 4, 29 in all. Anything inserted here shifts the row numbers used below.
  r.AddItem(0, 0, 0, 0, mainUnit);
  r.AddItem(0, 1, 0, 0, "SUB1");
  r.AddItem(1, 0x1000, 0, 0, Utf8ToGbk("程序单元批注"));
  r.AddItem(1, 0x1001, 0, 0, mainUnit);
  r.AddItem(1, 0x1001, 0, 0, "SUB1");
  const int types[] = {32, 33, 35, 36, 37, 64, 65, 66, 67, 68, 69, 70, 71, 72};
  // These string numbers run parallel to types, entry by entry, and have gaps, so they cannot be
  // computed from the first one. Both arrays must keep the same length, because the loop bound
  // comes from types alone.
  const int captions[] = {6050, 6051, 6052, 6053, 6054, 6055, 6059, 6062, 6063, 6064, 6065, 6066, 6067, 6068};
  for (size_t i = 0; i < std::size(types); ++i)
    r.AddItem(1, 0x1002, int16_t(types[i]), 0, LoadStr(captions[i]));
  r.AddItem(2, 0x2000, 0, 0, "TEXT1");
  r.AddItem(2, 0x2006, 0, 0, "REG1");
  r.AddItem(3, 0x3000, 0, 0, "PAGE1");
  for (int i = 0; i < 3; ++i) r.AddItem(4, uint16_t(0x4000 + i), 0, 0, LoadStr(6006 + i));
  // The four cross-reference entries share the number 0x4003 and differ in their parameter, 0 to
  // 3, which selects the variant.
  for (int i = 0; i < 4; ++i) r.AddItem(4, 0x4003, int16_t(i), 0, LoadStr(6030 + i));
}

// Tests drive the visible form with mouse and keyboard, then look at the lists, at the settings in
// form->Report, or at the printed file. Selection lists hold what can be printed,
// ListViewPrintItem what was chosen, and the preview or OK button turns the chosen entries into
// jobs. Modal dialogs are answered by hooks in OnDialog, keyed by dialog name, and message boxes
// by SetMsgBoxAnswer.
class PrintDialog : public PrintFormTest {
 protected:
  void SetUp() override {
    PrintFormTest::SetUp();
    Create();
  }
  // The form goes before the base class cleans up, because closing it still writes settings to the
  // store that the base provides.
  void TearDown() override {
    delete form;
    PrintFormTest::TearDown();
  }
  void Create() {
    // The form has no parent, so the test class owns it and must delete it. It is shown at once
    // because the simulated clicks are meant for visible widgets.
    form = new TFormPrintEx(nullptr);
    form->show();
  }
  // The old form must be gone before the new one is made: the first writes the settings, the
  // second reads them.
  void Recreate() {
    delete form;
    Create();
  }
  void Fill() {
    // Old items are cleared first, or a second Fill in the same test would double the list and
    // shift the positions.
    form->Report->ClearItems();
    AddProjectItems(*form->Report, "MAIN");
    form->FillItemLists();
  }
  // Pages 0 to 4 carry the selection lists of the kinds with the same numbers, and page 5 is the
  // format page. A test has to bring a page to the front before it clicks on widgets there.
  void ShowTab(int index) {
    QTabBar* bar = form->PageControl->tabBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(index).center());
  }
  // The event goes to the viewport, since visualItemRect gives its rectangle in viewport
  // coordinates. The row must exist in the list as it is now, after earlier moves.
  void ClickRow(QTreeWidget* list, int row, Qt::KeyboardModifiers keys = {}) {
    QTest::mouseClick(list->viewport(), Qt::LeftButton, keys,
                      list->visualItemRect(list->topLevelItem(row)).center());
  }
  // The button is found by the action's object name plus "Button", so renaming either one breaks
  // this lookup. Clicking the button instead of triggering the action means that a disabled action
  // does nothing, as for a user.
  void Press(QAction* action) {
    auto* button = form->findChild<QToolButton*>(action->objectName() + "Button");
    ASSERT_NE(button, nullptr) << action->objectName().toStdString();
    QTest::mouseClick(button, Qt::LeftButton);
  }
  // Captions of a list's entries, top to bottom.
  static QStringList Captions(QTreeWidget* list) {
    // Column 1 holds the caption; column 0 holds the category.
    QStringList out;
    for (int i = 0; i < list->topLevelItemCount(); ++i) out << list->topLevelItem(i)->text(1);
    return out;
  }
  // Chooses rows of a kind's selection list (ctrl-clicks in the given order) and adds them.
  void Choose(int kind, std::initializer_list<int> rows) {
    ShowTab(kind);
    QTreeWidget* list = form->SelectionLists[kind];
    // A ctrl-click toggles a row, so a selection left from before would be switched off by it.
    // Rows count within the list as it stands, which is shorter once entries have been chosen.
    list->clearSelection();
    for (int row : rows) ClickRow(list, row, Qt::ControlModifier);
    Press(form->AddActions[kind]);
  }

  // Tests that delete the form early set this to null until Create runs again, which keeps
  // TearDown from deleting it twice.
  TFormPrintEx* form = nullptr;
};

// Both print boxes start ticked and all the detail boxes start clear. Other tests rely on this,
// because ClickBox toggles: one click on CheckBoxPrtLad turns the ladder pages off.
TEST_F(PrintDialog, EmptyStoreGivesTheDefaults) {
  for (QCheckBox* box : {form->CBLadUnitQ, form->CBLadNetQ, form->CBLadDeviceQ, form->CBLadStepNum,
                         form->CBDescriptionQ, form->CBDataQ, form->CBTableValue})
    EXPECT_FALSE(box->isChecked()) << box->objectName().toStdString();
  EXPECT_TRUE(form->CheckBoxPrtLad->isChecked());
  EXPECT_TRUE(form->CheckBoxPrtNmne->isChecked());
  EXPECT_TRUE(form->RadioButtonCol1->isChecked());
  EXPECT_TRUE(form->RBStatusRef->isChecked());
  EXPECT_FALSE(form->RBStatusComment->isChecked());
  const TTvPrinter& p = *form->Report->Printer;
  EXPECT_EQ(p.MarginTop, 20);
  EXPECT_EQ(p.MarginBottom, 20);
  EXPECT_EQ(p.MarginLeft, 8);
  EXPECT_EQ(p.MarginRight, 8);
  for (const TFont& font : form->Report->Fonts) {
    EXPECT_EQ(font.Name, "Lucida Console");
    EXPECT_EQ(font.Size(), 8);
  }
  EXPECT_EQ(form->FontTexts[0]->text(), "[Lucida Console - 8]");
  const TPaintHeader& h = form->Report->Header;
  EXPECT_EQ(h.Caption, "");
  EXPECT_FALSE(h.Option & kHeaderPageNumber);
  EXPECT_FALSE(h.Option & kHeaderCaption);
  // Page numbers are off by default, yet their format and position already have usable values for
  // the moment they are switched on.
  EXPECT_EQ(h.PageNumFmt, "%d");
  EXPECT_EQ(h.PageNumLoc, 4);
}

TEST_F(PrintDialog, SettingsAreWrittenOnCloseAndReadOnTheNextCreation) {
  ClickBox(form->CBLadUnitQ);
  ClickBox(form->CBLadStepNum);
  ShowTab(2);
  ClickBox(form->CBTableValue);
  ShowTab(3);
  ClickBox(form->RBStatusComment);
  // The hook takes the place of the user: it sets the font on the dialog and returns the result
  // the caller sees. It has to be in place before the button is clicked.
  OnDialog["FontDialog"] = [](QDialog& d) {
    static_cast<QFontDialog&>(d).setCurrentFont(QFont("Noto Sans Mono CJK SC", 11));
    return int(QDialog::Accepted);
  };
  QTest::mouseClick(form->FontButtons[3], Qt::LeftButton);
  EXPECT_EQ(form->FontTexts[3]->text(), "[Noto Sans Mono CJK SC - 11]");
  ShowTab(5);
  // Selecting the old text first makes the typed digits replace it; otherwise they would be added
  // to the 20 already there.
  form->EditLimitT->selectAll();
  QTest::keyClicks(form->EditLimitT, "31");
  form->EditLimitL->selectAll();
  QTest::keyClicks(form->EditLimitL, "12");
  OnDialog["FormPrintHead"] = [](QDialog& d) {
    auto& head = static_cast<TFormPrintHead&>(d);
    ClickBox(head.cbxPageNum);
    head.cbxFormat->setCurrentIndex(1);
    head.cbxLoc->setCurrentIndex(2);
    head.MemoCaption->setFocus();
    QTest::keyClicks(head.MemoCaption, "Plant A");
    QTest::mouseClick(head.TvBtnPanel->OkButton(), Qt::LeftButton);
    return d.result();
  };
  QTest::mouseClick(form->ButtonPageHead, Qt::LeftButton);
  // The margin reaches the printer object while typing, before the form is closed, so the values
  // read after Recreate test the store and not a late transfer.
  EXPECT_EQ(form->Report->Printer->MarginTop, 31);

  Recreate();
  EXPECT_TRUE(form->CBLadUnitQ->isChecked());
  EXPECT_TRUE(form->CBLadStepNum->isChecked());
  EXPECT_FALSE(form->CBLadNetQ->isChecked());
  EXPECT_TRUE(form->CBTableValue->isChecked());
  EXPECT_TRUE(form->RBStatusComment->isChecked());
  EXPECT_TRUE(form->RadioButtonCol1->isChecked());  // not kept
  const TTvPrinter& p = *form->Report->Printer;
  EXPECT_EQ(p.MarginTop, 31);
  EXPECT_EQ(p.MarginLeft, 12);
  EXPECT_EQ(p.MarginBottom, 20);
  // Font 3 alone was changed, and font 2 is checked to show that each font is stored under its own
  // entry.
  EXPECT_EQ(form->Report->Fonts[3].Name, "Noto Sans Mono CJK SC");
  EXPECT_EQ(form->Report->Fonts[3].Size(), 11);
  EXPECT_EQ(form->Report->Fonts[2].Name, "Lucida Console");
  EXPECT_EQ(form->FontTexts[3]->text(), "[Noto Sans Mono CJK SC - 11]");
  const TPaintHeader& h = form->Report->Header;
  // The caption text is kept although its own option bit is off, because only the page-number box
  // was ticked in the head dialog.
  EXPECT_EQ(h.Option, kHeaderPageNumber);
  EXPECT_EQ(h.Caption, "Plant A");
  // Format index 1 means two numbers, so the type is 2 and the text has two %d.
  EXPECT_EQ(h.PageNumIndex, 1);
  EXPECT_EQ(h.PageNumType, 2);
  EXPECT_EQ(h.PageNumFmt, "%d/%d");
  EXPECT_EQ(h.PageNumLoc, 2);
}

TEST_F(PrintDialog, StoredPageFormatIsGuarded) {
  struct Row {
    const char* stored;
    int type;
    const char* used;
    int usedType;
  };
  // The type says how many numbers the format takes. A stored text is used if its %d count equals
  // the type and no other conversion occurs; %% is allowed as a plain percent sign. Otherwise the
  // default for the type steps in, so "%d %s" with type 2 becomes "%d/%d". The out-of-range type 7
  // becomes 1.
  const Row rows[] = {
      {"%s", 1, "%d", 1},     {"%d %s", 2, "%d/%d", 2},
      {"%n%d", 1, "%d", 1},   {"Seite %d von %d", 2, "Seite %d von %d", 2},
      {"%d/%d", 1, "%d", 1},  {"%d", 7, "%d", 1},
      {"%d%%", 1, "%d%%", 1},
  };
  for (const Row& r : rows) {
    // The open form writes its own settings when it goes, so it is deleted before the row's values
    // are stored; the other way round they would be overwritten.
    delete form;
    form = nullptr;
    Reg.SaveString("\\Printer", "HeaderPageNumFmt", r.stored);
    Reg.SaveInteger("\\Printer", "HeaderPageNumType", r.type);
    Reg.SaveInteger("\\Printer", "HeaderOption", kHeaderPageNumber);
    Create();
    EXPECT_EQ(form->Report->Header.PageNumFmt, r.used) << r.stored;
    EXPECT_EQ(form->Report->Header.PageNumType, r.usedType) << r.stored;
  }
}

TEST_F(PrintDialog, StoredMarginsOutsideThePageGiveTheDefaults) {
  delete form;
  form = nullptr;
  // Each margin is judged by itself. The negative, the oversized and the non-numeric value fall
  // back to 20, 20 and 8, while the valid 15 on the left stays. The pixel sizes below must remain
  // positive, as a margin wider than the page would make them negative.
  Reg.SaveInteger("\\Printer", "TopMargin", -5);
  Reg.SaveInteger("\\Printer", "BottomMargin", 100000);
  Reg.SaveInteger("\\Printer", "LeftMargin", 15);
  Reg.SaveString("\\Printer", "RightMargin", "junk");
  Create();
  const TTvPrinter& p = *form->Report->Printer;
  EXPECT_EQ(p.MarginTop, 20);
  EXPECT_EQ(p.MarginBottom, 20);
  EXPECT_EQ(p.MarginLeft, 15);
  EXPECT_EQ(p.MarginRight, 8);
  EXPECT_GT(p.WidthPx, 0);
  EXPECT_GT(p.HeightPx, 0);
}

TEST_F(PrintDialog, ListsShowThePrintListByKindWithCategoriesAndImages) {
  Fill();
  // The 17 comment entries are one for the units, two for the networks of MAIN and SUB1, and 14
  // for the element types.
  const int counts[] = {2, 17, 2, 1, 7};
  for (int kind = 0; kind < 5; ++kind)
    EXPECT_EQ(form->SelectionLists[kind]->topLevelItemCount(), counts[kind]);
  struct Row {
    int kind, row;
    const char* category;
    int image;
  };
  // The image number is read from a data role on column 0. Entries of one kind can differ in both
  // values: within kind 4, the cross references have their own category and -1 for no image.
  const Row rows[] = {{0, 0, "阶梯图", 0},   {0, 1, "阶梯图", 1},    {1, 0, "批注", 2},
                      {1, 1, "批注", 3},     {1, 3, "批注", 4},      {2, 1, "表格", 11},
                      {3, 0, "监视页", 13},  {4, 0, "项目资料", 14}, {4, 2, "项目资料", 16},
                      {4, 3, "交叉分析", -1}};
  for (const Row& r : rows) {
    const QTreeWidgetItem* entry = form->SelectionLists[r.kind]->topLevelItem(r.row);
    EXPECT_EQ(entry->text(0), QString::fromUtf8(r.category)) << r.kind << "/" << r.row;
    EXPECT_EQ(entry->data(0, TFormPrintEx::kImageRole).toInt(), r.image) << r.kind << "/" << r.row;
  }
  EXPECT_EQ(form->SelectionLists[4]->topLevelItem(0)->text(1), QString::fromUtf8("I/O组态"));
  // An item of a kind without a list is left out.
  form->Report->AddItem(5, 0x5000, 0, 0, "odd");
  form->FillItemLists();
  int total = 0;
  for (QTreeWidget* list : form->SelectionLists) total += list->topLevelItemCount();
  // The total stays at 2 + 17 + 2 + 1 + 7 = 29, so the added item of kind 5 appears in no list and
  // does not disturb the others.
  EXPECT_EQ(total, 29);
}

TEST_F(PrintDialog, AddAppendsInShownOrderAndRemoveRestoresPosition) {
  Fill();
  QTreeWidget* other = form->SelectionLists[4];
  const QStringList all = Captions(other);
  EXPECT_FALSE(form->AddActions[4]->isEnabled());
  // The rows are clicked as 5, 1, 3 but arrive as 1, 3, 5: adding follows the order on screen, not
  // the order of selection.
  Choose(4, {5, 1, 3});  // selected out of order
  EXPECT_EQ(Captions(form->ListViewPrintItem), (QStringList{all[1], all[3], all[5]}));
  EXPECT_EQ(Captions(other), (QStringList{all[0], all[2], all[4], all[6]}));
  // A double click adds too, at the end.
  ShowTab(0);
  QTreeWidget* lad = form->SelectionLists[0];
  ClickRow(lad, 1);
  QTest::mouseDClick(lad->viewport(), Qt::LeftButton, {}, lad->visualItemRect(lad->topLevelItem(1)).center());
  EXPECT_EQ(Captions(form->ListViewPrintItem).last(), "SUB1");
  EXPECT_EQ(lad->topLevelItemCount(), 1);

  // Removing in any order puts entries back at their print-list positions.
  QTreeWidget* chosen = form->ListViewPrintItem;
  // The chosen list is now all[1], all[3], all[5], SUB1. Removing row 2 takes out all[5]; rows 0
  // and 2 of the remaining three are all[1] and SUB1, which leaves all[3]. The entries return to
  // two different lists, each at its place in the print list.
  ClickRow(chosen, 2);
  Press(form->ActionItemRemove);
  ClickRow(chosen, 0);
  ClickRow(chosen, 2, Qt::ControlModifier);
  Press(form->ActionItemRemove);
  EXPECT_EQ(Captions(chosen), (QStringList{all[3]}));
  EXPECT_EQ(Captions(other), (QStringList{all[0], all[1], all[2], all[4], all[5], all[6]}));
  EXPECT_EQ(Captions(lad), (QStringList{"MAIN", "SUB1"}));
  // Removing leaves nothing selected, and the action is disabled with it. Select-all is disabled
  // further down for a similar reason: the chosen list is then empty.
  EXPECT_FALSE(form->ActionItemRemove->isEnabled());
  Press(form->ActionItemSelectAll);
  Press(form->ActionItemRemove);
  EXPECT_EQ(Captions(other), all);
  EXPECT_FALSE(form->ActionItemSelectAll->isEnabled());
}

TEST_F(PrintDialog, MoveUpAndDownFollowTheSelection) {
  Fill();
  Choose(4, {0, 1, 2});
  QTreeWidget* chosen = form->ListViewPrintItem;
  const QStringList start = Captions(chosen);
  struct Row {
    std::initializer_list<int> rows;
    bool up, down;
  };
  // Moving works on a single row. The top row cannot go up, the bottom row cannot go down, and
  // with two rows selected both actions are off even where there is room.
  for (const Row& r : {Row{{0}, false, true}, Row{{2}, true, false}, Row{{1}, true, true},
                       Row{{0, 1}, false, false}, Row{{1, 2}, false, false}}) {
    chosen->clearSelection();
    for (int row : r.rows) ClickRow(chosen, row, Qt::ControlModifier);
    EXPECT_EQ(form->ActionMoveUp->isEnabled(), r.up) << *r.rows.begin() << " of " << r.rows.size();
    EXPECT_EQ(form->ActionMoveDown->isEnabled(), r.down) << *r.rows.begin() << " of " << r.rows.size();
  }
  chosen->clearSelection();
  ClickRow(chosen, 0);
  // The selection travels with the entry, so the second press moves the same one again: A B C
  // becomes B A C, then B C A. At the bottom the action switches itself off, and one move up gives
  // B A C.
  Press(form->ActionMoveDown);
  Press(form->ActionMoveDown);
  EXPECT_EQ(Captions(chosen), (QStringList{start[1], start[2], start[0]}));
  EXPECT_TRUE(chosen->topLevelItem(2)->isSelected());
  EXPECT_FALSE(form->ActionMoveDown->isEnabled());
  Press(form->ActionMoveUp);
  EXPECT_EQ(Captions(chosen), (QStringList{start[1], start[0], start[2]}));
  // Clicking the tool button must not leave the focus there; the list has it back, so the keyboard
  // goes on working on the chosen entries.
  EXPECT_EQ(form->focusWidget(), chosen);
}

TEST_F(PrintDialog, JobsTakeTheOptionsOfTheirKind) {
  Fill();
  // Spacing is set to zero so that the 140 found in the jobs must have been put there when the
  // jobs were made.
  for (auto& item : form->Report->Items) item->LineSpacing = 0;
  Choose(0, {0});
  Choose(1, {4});  // element comments: input contacts
  Choose(2, {0});
  Choose(3, {0});
  Choose(4, {1});
  ShowTab(0);
  for (QWidget* box : {(QWidget*)form->CBLadUnitQ, (QWidget*)form->CBLadNetQ, (QWidget*)form->CBLadStepNum,
                       (QWidget*)form->CheckBoxPrtLad, (QWidget*)form->RadioButtonCol2})
    ClickBox(box);
  ShowTab(1);
  ClickBox(form->CBDataQ);
  ShowTab(3);
  ClickBox(form->RBStatusComment);
  // Index 23 follows from the fill order: 2 + 17 + 2 + 1 = 22 items come before kind 4, and this
  // is its second entry, the one picked by Choose(4, {1}).
  form->Report->Items[23]->Options = 0x0077;  // the memory allocation keeps its own
  QTest::mouseClick(form->BitBtnPreview, Qt::LeftButton);
  ASSERT_EQ(form->Report->Jobs.size(), 5u);
  // Jobs stand in the order of choosing, one per kind. The ladder boxes for unit, network and step
  // are ticked, but the ladder pages are off, so 0x2010 carries none of their bits. The table job
  // stays at zero because CBTableValue was not touched.
  const uint16_t want[] = {0x2010, 0x0002, 0x0000, 0x0001, 0x0077};
  for (size_t i = 0; i < 5; ++i) {
    EXPECT_EQ(form->Report->Jobs[i]->Options, want[i]) << i;
    EXPECT_EQ(form->Report->Jobs[i]->LineSpacing, 140) << i;
  }
  EXPECT_EQ(Dialogs, QStringList{"FormPreview"});
  // Ladder pages back on: the comment and step bits count again.
  ShowTab(0);
  ClickBox(form->CheckBoxPrtLad);
  ClickBox(form->RadioButtonCol3);
  ClickBox(form->CheckBoxPrtNmne);
  QTest::mouseClick(form->BitBtnPreview, Qt::LeftButton);
  // The same three boxes now show up as the low bits 0x000B, though none was clicked again. Job 0
  // has changed, so a preview builds its jobs from the current boxes and does not reuse the
  // earlier ones.
  EXPECT_EQ(form->Report->Jobs[0]->Options, 0x100B);
}

TEST_F(PrintDialog, EmptyChosenListIsRefusedAndTheDialogStays) {
  QStringList captions;
  // The replacement answer records the text and title of each box. OK and preview must both refuse
  // with the same message, which is why each list is expected to hold it twice.
  SetMsgBoxAnswer([&](QMessageBox& box) {
    Boxes << box.text();
    captions << box.windowTitle();
    return QMessageBox::Ok;
  });
  Fill();
  QTest::mouseClick(form->TvBtnPanel->OkButton(), Qt::LeftButton);
  EXPECT_TRUE(form->isVisible());
  QTest::mouseClick(form->BitBtnPreview, Qt::LeftButton);
  EXPECT_EQ(Boxes, QStringList(2, QString::fromUtf8("请先选择要打印的项目!")));
  EXPECT_EQ(captions, QStringList(2, QString::fromUtf8("打印/预览")));
  EXPECT_TRUE(Dialogs.isEmpty());  // neither the printer dialog nor the preview
  EXPECT_TRUE(form->isVisible());
}

// A print that cannot start says why, once, and the dialog still closes.
TEST_F(PrintDialog, APrintThatCannotStartTellsTheUserAndCloses) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  struct Case {
    const char* name;
    QString output;     // the PDF the printer writes
    int captionPoints;  // the header caption's size; 1000 leaves no room for a first page
    QString box;
  };
  // The first case fails when the output file is opened, because its folder does not exist. In the
  // second the caption cannot fit: 1000 points are about 353 mm, more than the 297 mm height of an
  // A4 sheet.
  const Case cases[] = {
      {"unwritable output", dir.filePath("no-such-folder/out.pdf"), 8,
       QString::fromUtf8("无法开始打印,请检查打印机设定!")},
      {"caption taller than the page", dir.filePath("tall.pdf"), 1000,
       QString::fromUtf8("标题超出可打印范围,打印不正确!")},
  };
  QStringList captions;
  SetMsgBoxAnswer([&](QMessageBox& box) {
    Boxes << box.text();
    captions << box.windowTitle();
    return QMessageBox::Ok;
  });
  // The printer set-up is accepted in both cases, so the failure comes from starting the print and
  // not from a cancelled dialog.
  OnDialog["PrinterSetupDialog"] = [](QDialog&) { return int(QDialog::Accepted); };
  TTvReportEx& report = *form->Report;
  mem->Init(64, 0x400);
  report.Image = mem.get();
  report.FileName = "fixture.qxm";
  report.Header.Option = 1;  // the caption block
  report.Header.Caption = "Plant";
  QPrinter& printer = GlobalPrinter();
  printer.setOutputFormat(QPrinter::PdfFormat);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Boxes.clear();
    captions.clear();
    // Font 5 is the one used for the header caption. It is set in each round, so the first case
    // runs with an ordinary 8 points.
    report.Fonts[5].SetSize(c.captionPoints);
    printer.setOutputFileName(c.output);
    // The round before has closed the form, and the clicks that follow need it visible again.
    form->show();
    Fill();
    Choose(4, {0});
    QTest::mouseClick(form->TvBtnPanel->OkButton(), Qt::LeftButton);
    EXPECT_EQ(Boxes, QStringList{c.box});
    EXPECT_EQ(captions, QStringList{QString::fromUtf8("打印/预览")});
    EXPECT_FALSE(form->isVisible());
    // The dialog counts as accepted even though nothing was printed; the message box is the only
    // sign of the failure. The missing file shows that no half-written PDF stays behind.
    EXPECT_EQ(form->result(), QDialog::Accepted);
    EXPECT_FALSE(QFile::exists(c.output)) << "nothing went to the printer";
  }
}

TEST_F(PrintDialog, FormatPageShowsRangesAndMovesTheMargins) {
  ShowTab(5);
  const TTvPrinter& p = *form->Report->Printer;
  EXPECT_EQ(form->LabelPagesize->text(), FromGbk(p.GetPaperSizeText()));
  int min = 0, max = 0;
  // Side 1 is the top margin here. The spin box limits and its tool tip must come from the printer
  // object's own range, so that the field accepts what the printer accepts.
  p.GetMarginRange(1, min, max);
  EXPECT_EQ(form->EditLimitT->minimum(), min);
  EXPECT_EQ(form->EditLimitT->maximum(), max);
  EXPECT_EQ(form->EditLimitT->toolTip(), FromGbk(p.GetMarginRangeText(1)));
  EXPECT_EQ(form->EditLimitT->value(), 20);
  const int topPx = p.TopPx;
  form->EditLimitT->setFocus();
  // One step up goes from 20 to 21 and must change the pixel position as well, since the page
  // layout works with TopPx.
  QTest::keyClick(form->EditLimitT, Qt::Key_Up);
  EXPECT_EQ(p.MarginTop, 21);
  EXPECT_GT(p.TopPx, topPx);
  form->EditLimitR->selectAll();
  QTest::keyClicks(form->EditLimitR, "99999");  // kept inside the range by the spin box
  EXPECT_LE(p.MarginRight, form->EditLimitR->maximum());
  EXPECT_EQ(p.MarginRight, form->EditLimitR->value());
  // The sketch paints on the page without complaint.
  EXPECT_FALSE(form->PaintBox->grab().isNull());
}

TEST_F(PrintDialog, OkPrintsTheChosenItemsToPdf) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  TTvPLC plc;
  ASSERT_TRUE(editor_test::BuildProgram(plc, 0x471, ladder_test::ReferenceUnit()));
  const AnsiString unit = plc.MainSections.Objects(0)->Name;
  TTvReportEx& report = *form->Report;
  report.Plc = &plc;
  mem->Init(64, 0x400);
  report.Image = mem.get();
  report.FileName = "fixture.qxm";
  report.ClearItems();
  AddProjectItems(report, unit);
  form->FillItemLists();
  Choose(0, {0});
  Choose(4, {0});
  ShowTab(0);
  // Mnemonics are ticked by default, so this click turns them off and leaves the ladder pages as
  // the unit's output.
  ClickBox(form->CheckBoxPrtNmne);
  ShowTab(5);
  OnDialog["FormPrintHead"] = [](QDialog& d) {
    auto& head = static_cast<TFormPrintHead&>(d);
    ClickBox(head.cbxPageNum);
    head.cbxFormat->setCurrentIndex(1);  // "#/$"
    QTest::mouseClick(head.TvBtnPanel->OkButton(), Qt::LeftButton);
    return d.result();
  };
  QTest::mouseClick(form->ButtonPageHead, Qt::LeftButton);
  QPrinter& printer = GlobalPrinter();
  // The printer object is global and keeps its settings between tests, so each printing test sets
  // the format, file, resolution and paper it depends on.
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(dir.filePath("chosen.pdf"));
  printer.setResolution(300);
  printer.setPageSize(QPageSize(QPageSize::A4));

  // Cancelled printer set-up: nothing printed, the dialog closes.
  OnDialog["PrinterSetupDialog"] = [](QDialog&) { return int(QDialog::Rejected); };
  QTest::mouseClick(form->TvBtnPanel->OkButton(), Qt::LeftButton);
  EXPECT_FALSE(form->isVisible());
  EXPECT_FALSE(QFile::exists(dir.filePath("chosen.pdf")));

  // The entries are not chosen again: a cancelled set-up keeps the chosen list, and the second OK
  // prints it.
  form->show();
  OnDialog["PrinterSetupDialog"] = [](QDialog&) { return int(QDialog::Accepted); };
  QTest::mouseClick(form->TvBtnPanel->OkButton(), Qt::LeftButton);
  EXPECT_FALSE(form->isVisible());
  EXPECT_EQ(form->result(), QDialog::Accepted);
  // The report takes its resolution from the printer when the print starts, here the 300 set
  // above.
  EXPECT_EQ(report.Printer->DpiX, 300);
  const QString text = print_forms_test::PdfWords(dir.filePath("chosen.pdf"));
  EXPECT_TRUE(text.contains(FromGbk(unit))) << text.left(300).toStdString();
  EXPECT_TRUE(text.contains("N0000"));
  EXPECT_TRUE(text.contains(QString::fromUtf8("打印项目: I/O组态")));
  // Two jobs were chosen, so at least two pages are expected. The blank before the number in the
  // search text stops " 1/12" from being found inside "11/12".
  ASSERT_GE(report.TotalPages, 2);
  for (int page = 1; page <= report.TotalPages; ++page)
    EXPECT_TRUE(text.contains(QString(" %1/%2").arg(page).arg(report.TotalPages))) << page;
  EXPECT_LT(text.indexOf(FromGbk(unit)), text.indexOf(QString::fromUtf8("I/O组态")));
}

TEST_F(PrintDialog, OkPrintsTheCommentAndOtherListingsToPdf) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  TTvPLC plc;
  ASSERT_TRUE(editor_test::BuildProgram(plc, 0x471, ladder_test::ReferenceUnit()));
  plc.MainSections.Objects(0)->Comment = "the main unit";
  ASSERT_TRUE(plc.SetDoc("X0", "start button", ""));
  TTvReportEx& report = *form->Report;
  report.Plc = &plc;
  // The report reads the program's own memory here, not the blank image of the test before,
  // because the listings must show this program's content.
  report.Image = plc.ProjectMem.get();
  report.FileName = "fixture.qxm";
  report.ClearItems();
  AddProjectItems(report, plc.MainSections.Objects(0)->Name);
  form->FillItemLists();
  Choose(1, {0, 3});     // unit comments, input contacts
  // Three listings of kind 4 are chosen in one go; row 4 is the second cross reference, 0x4003
  // with parameter 1.
  Choose(4, {1, 2, 4});  // memory allocation, read-only registers, cross reference by number
  QPrinter& printer = GlobalPrinter();
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(dir.filePath("listings.pdf"));
  printer.setResolution(300);
  printer.setPageSize(QPageSize(QPageSize::A4));
  OnDialog["PrinterSetupDialog"] = [](QDialog&) { return int(QDialog::Accepted); };
  QTest::mouseClick(form->TvBtnPanel->OkButton(), Qt::LeftButton);
  ASSERT_EQ(form->result(), QDialog::Accepted);
  const QString text = print_forms_test::PdfWords(dir.filePath("listings.pdf"));
  for (const char* title : {"程序单元批注", "内存配置", "只读缓存器", "接点变量[号码]"})
    EXPECT_TRUE(text.contains(QString::fromUtf8("打印项目: ") + QString::fromUtf8(title))) << title;
  EXPECT_TRUE(text.contains("the main unit"));
  // Listing lines pad the name with several blanks, so this match relies on PdfWords returning the
  // words with one blank between them.
  EXPECT_TRUE(text.contains("X0 start button")) << text.left(600).toStdString();
  EXPECT_TRUE(text.contains("M1912 - M2001"));
}

}  // namespace
