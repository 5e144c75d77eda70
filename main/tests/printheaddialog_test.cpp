// The page header and footer dialog, opened from the real print dialog's
// format page and driven by clicks and keys while the dialog is shown.
#include <QCheckBox>
#include <QComboBox>
#include <QFontDialog>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>

#include "platform/QtGbk.h"
#include "print/TFormPrintEx.h"
#include "print/TFormPrintHead.h"
#include "print/core/PageFormulas.h"
#include "support/PrintForms.h"
#include "tvwin/BtnPanel.h"

namespace {

using print_forms_test::ClickBox;
using print_forms_test::PrintFormTest;

// Each test gets a new print dialog, already on the page with the header button, because a click
// only works on a visible control. The form is deleted before the base class tears down.
class PrintHeadDialog : public PrintFormTest {
 protected:
  void SetUp() override {
    PrintFormTest::SetUp();
    form = new TFormPrintEx(nullptr);
    form->show();
    form->PageControl->setCurrentWidget(form->TabSheetSetup);
  }
  void TearDown() override {
    delete form;
    PrintFormTest::TearDown();
  }
  // Clicks the header button; edit runs while the header dialog is shown,
  // then its OK (or Cancel) button is clicked.
  void EditHeader(const std::function<void(TFormPrintHead&)>& edit, bool ok = true) {
    OnDialog["FormPrintHead"] = [&](QDialog& d) {
      // The cast relies on the key: only the dialog named "FormPrintHead" reaches this handler.
      auto& head = static_cast<TFormPrintHead&>(d);
      edit(head);
      QTest::mouseClick(ok ? head.TvBtnPanel->OkButton() : head.TvBtnPanel->CancelButton(), Qt::LeftButton);
      // Read after the click on OK or Cancel, so it tells which of the two closed the dialog.
      return d.result();
    };
    QTest::mouseClick(form->ButtonPageHead, Qt::LeftButton);
  }
  // The report's live header, not the dialog's copy: it changes only when the dialog is accepted.
  TPaintHeader& Header() { return form->Report->Header; }

  TFormPrintEx* form = nullptr;
};

// The values 4, 2 and 1 survive a round trip. Others, such as 0 and 7, show as centred and are
// saved as 4, so merely opening the dialog and clicking OK normalises them.
TEST_F(PrintHeadDialog, StoredAlignmentShowsAndSavesBack) {
  struct Row {
    int stored;
    const char* shown;
    int saved;
  };
  for (const Row& r :
       {Row{4, "置中", 4}, Row{2, "靠右", 2}, Row{1, "靠左", 1}, Row{0, "置中", 4}, Row{7, "置中", 4}}) {
    Header().PageNumLoc = r.stored;
    QString shown;
    EditHeader([&](TFormPrintHead& head) { shown = head.cbxLoc->currentText(); });
    EXPECT_EQ(shown, QString::fromUtf8(r.shown)) << r.stored;
    EXPECT_EQ(Header().PageNumLoc, r.saved) << r.stored;
  }
}

// The chosen list text is stored as a printf format: both "#" and "$" become "%d", so the page
// number must be passed first and the total second. Type 2 goes with the formats that hold both
// numbers.
TEST_F(PrintHeadDialog, ChosenFormatStoresTypeAndText) {
  EditHeader([](TFormPrintHead& head) {
    ClickBox(head.cbxPageNum);
    head.cbxFormat->setFocus();
    // End picks the last of the list's entries, which is why index 3 is expected; Home picks the
    // first alignment, stored as 1.
    QTest::keyClick(head.cbxFormat, Qt::Key_End);  // "第#页/共有$页"
    QTest::keyClick(head.cbxLoc, Qt::Key_Home);    // "靠左"
  });
  EXPECT_EQ(Header().PageNumIndex, 3);
  EXPECT_EQ(Header().PageNumType, 2);
  EXPECT_EQ(FromGbk(Header().PageNumFmt), QString::fromUtf8("第%d页/共有%d页"));
  EXPECT_EQ(Header().PageNumLoc, 1);
  EXPECT_TRUE(Header().Option & kHeaderPageNumber);
  EXPECT_EQ(FromGbk(FormatPageNumber(Header().PageNumFmt, 2, 5)), QString::fromUtf8("第2页/共有5页"));

  // Unchecking the page number keeps the format and the alignment.
  EditHeader([](TFormPrintHead& head) { ClickBox(head.cbxPageNum); });
  EXPECT_FALSE(Header().Option & kHeaderPageNumber);
  EXPECT_EQ(Header().PageNumIndex, 3);
  EXPECT_EQ(Header().PageNumLoc, 1);
  QString format;
  EditHeader([&](TFormPrintHead& head) {
    ClickBox(head.cbxPageNum);
    format = head.cbxFormat->currentText();
  });
  EXPECT_EQ(format, QString::fromUtf8("第#页/共有$页"));
  EXPECT_EQ(Header().PageNumType, 2);
}

// An index of -1 would leave the list blank. The dialog selects entry 0 instead, and OK stores
// that with its type and format although the page number box was never clicked.
TEST_F(PrintHeadDialog, NoChosenItemBecomesTheFirstOnActivation) {
  Header().PageNumIndex = -1;
  // Starts at a value the combo box cannot return, so a result shows that the edit really ran.
  int index = -2;
  EditHeader([&](TFormPrintHead& head) { index = head.cbxFormat->currentIndex(); });
  EXPECT_EQ(index, 0);
  EXPECT_EQ(Header().PageNumIndex, 0);
  EXPECT_EQ(Header().PageNumType, 1);
  EXPECT_EQ(Header().PageNumFmt, "%d");
}

TEST_F(PrintHeadDialog, CaptionOptionsAndFontComeBackOnOk) {
  // Answers the font dialog that opens from within the header dialog, so it has to be registered
  // before EditHeader starts.
  OnDialog["FontDialog"] = [](QDialog& d) {
    QFont font("Noto Sans Mono CJK SC");
    font.setPointSize(14);
    static_cast<QFontDialog&>(d).setCurrentFont(font);
    return int(QDialog::Accepted);
  };
  EditHeader([](TFormPrintHead& head) {
    ClickBox(head.cbxCaptions);
    ClickBox(head.cbxFileName);
    ClickBox(head.cbxPrintDate);
    head.MemoCaption->setFocus();
    QTest::keyClicks(head.MemoCaption, "Line one");
    QTest::keyClick(head.MemoCaption, Qt::Key_Return);
    QTest::keyClicks(head.MemoCaption, "Line two");
    QTest::mouseClick(head.BtnFontSetup, Qt::LeftButton);
  });
  // An exact comparison, so the page number flag must be off as well.
  EXPECT_EQ(Header().Option, kHeaderCaption | kHeaderFileName | kHeaderPrintDate);
  // The memo separates lines with "\n", while the header stores "\r\n"; the second opening below
  // checks the way back.
  EXPECT_EQ(Header().Caption, "Line one\r\nLine two");
  EXPECT_EQ(form->Report->Fonts[5].Name, "Noto Sans Mono CJK SC");
  EXPECT_EQ(form->Report->Fonts[5].Size(), 14);
  // The stored caption comes back into the memo the next time.
  QString memo;
  EditHeader([&](TFormPrintHead& head) { memo = head.MemoCaption->toPlainText(); });
  EXPECT_EQ(memo, "Line one\nLine two");
}

// All fields start at values that differ from what the edit picks, such as format index 1 against
// 3, so a change leaking past Cancel would show. The font dialog itself is accepted; its font must
// still be dropped when the outer dialog is cancelled.
TEST_F(PrintHeadDialog, CancelLeavesTheHeaderAsItWas) {
  Header().Option = kHeaderPageNumber;
  Header().Caption = "Kept";
  Header().PageNumIndex = 1;
  Header().PageNumType = 2;
  Header().PageNumFmt = "%d/%d";
  Header().PageNumLoc = 2;
  // Copied by value, so it keeps the old font even if the report's entry changes.
  const TFont font5 = form->Report->Fonts[5];
  OnDialog["FontDialog"] = [](QDialog& d) {
    static_cast<QFontDialog&>(d).setCurrentFont(QFont("Noto Sans Mono CJK SC", 20));
    return int(QDialog::Accepted);
  };
  EditHeader(
      [](TFormPrintHead& head) {
        ClickBox(head.cbxPageNum);
        ClickBox(head.cbxCaptions);
        head.MemoCaption->setFocus();
        QTest::keyClicks(head.MemoCaption, "changed");
        head.cbxFormat->setCurrentIndex(3);
        head.cbxLoc->setCurrentIndex(0);
        QTest::mouseClick(head.BtnFontSetup, Qt::LeftButton);
      },
      false);
  EXPECT_EQ(Header().Option, kHeaderPageNumber);
  EXPECT_EQ(Header().Caption, "Kept");
  EXPECT_EQ(Header().PageNumIndex, 1);
  EXPECT_EQ(Header().PageNumFmt, "%d/%d");
  EXPECT_EQ(Header().PageNumLoc, 2);
  EXPECT_EQ(form->Report->Fonts[5].Name, font5.Name);
  EXPECT_EQ(form->Report->Fonts[5].Height, font5.Height);
  // The dialog is made once and kept with the print dialog.
  TFormPrintHead* first = FormPrintHead;
  EditHeader([](TFormPrintHead&) {});
  EXPECT_EQ(FormPrintHead, first);
  // As a child of the print dialog it is deleted along with form in TearDown.
  EXPECT_EQ(FormPrintHead->parent(), form);
}

}  // namespace
