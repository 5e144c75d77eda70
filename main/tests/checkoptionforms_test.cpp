/*
 * Drives the two dialogs of the syntax check through their widgets, as a user would. The options
 * form copies its option bits and two limits into boxes and edits when shown, and OK writes the
 * widgets back into the same fields, while Cancel leaves the fields alone. The fields must
 * therefore be set before the form is shown, and results read after a button is pressed. The
 * counts form has no such fields: its numbers are written straight into its panels. A last test
 * shows both forms and looks for cut text.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "editor/dialogs/TFormCheck.h"
#include "editor/dialogs/TFormOption.h"
#include "support/TextFits.h"
#include "tvwin/BtnPanel.h"

namespace {

// Shows the options as the main window does and presses OK after edit.
struct Options {
  // The fields are filled before show(), which loads them into the widgets; set later, they would
  // not appear.
  Options(uint32_t options, int errors = 25, int warnings = 25) {
    form.CheckOptions = options;
    form.ErrorLimit = errors;
    form.WarningLimit = warnings;
    form.show();
  }
  void Ok() {
    form.TvBtnPanel->OkButton()->click();
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_FALSE(form.isVisible());
  }
  TFormOption form;
};

TEST(CheckOptionsForm, BoxesAndEditsShowTheValues) {
  // 0x20001 is bits 0 and 17, the bits of CheckBox1 and CheckBox18. 0x1000000 is bit 24 and
  // belongs to CheckBox31, so a box's number does not always give its bit. The loop goes over all
  // boxes to catch a stray tick too.
  Options o(0x20001 | 0x1000000, 7, 50);
  for (QCheckBox* box : o.form.CheckBoxes) {
    const QString name = box->objectName();
    EXPECT_EQ(box->isChecked(), name == "CheckBox1" || name == "CheckBox18" || name == "CheckBox31")
        << name.toStdString();
  }
  EXPECT_EQ(o.form.CheckBox("CheckBox18")->text(), QString::fromUtf8("开路接点"));
  EXPECT_TRUE(o.form.CheckBox("CheckBox31")->isVisible());
  // CheckBox32 exists but is hidden, whereas there is no CheckBox22 at all and its lookup gives
  // null.
  EXPECT_FALSE(o.form.CheckBox("CheckBox32")->isVisible());
  EXPECT_EQ(o.form.CheckBox("CheckBox22"), nullptr);
  EXPECT_EQ(o.form.EditE->text(), "7");
  EXPECT_EQ(o.form.EditW->text(), "50");
}

TEST(CheckOptionsForm, OnlyTheOpenContactBoxGivesItsBit) {
  Options o(0x10);
  for (const char* name : {"CheckBox5", "CheckBox18"}) {
    QCheckBox* box = o.form.CheckBox(name);
    // A QCheckBox reacts only on its tick and text, so a click in the middle of a wide box could
    // miss. The two clicks clear bit 4 (0x10) and set bit 17.
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));  // on the tick
  }
  o.Ok();
  EXPECT_EQ(o.form.CheckOptions, 0x20000u);
}

TEST(CheckOptionsForm, BitsOfNoBoxAreLostAndTheHiddenBoxKeepsItsOwn) {
  Options o(0xFFFFFFFF);
  o.Ok();
  // Bits 0 to 20, 24 and 25 survive; 21 to 23 and 26 to 31 have no box to carry them.
  EXPECT_EQ(o.form.CheckOptions, 0x031FFFFFu);
  // Bit 25 comes back through the hidden box, bit 21 is dropped.
  Options hidden(0x2000000 | 0x200000);
  hidden.Ok();
  EXPECT_EQ(hidden.form.CheckOptions, 0x2000000u);
}

TEST(CheckOptionsForm, LimitsThatAreNoNumberFromZeroToFiftyBecomeTwentyFive) {
  struct Case {
    const char *errors, *warnings;
    int wantErrors, wantWarnings;
  };
  // Both ends, 0 and 50, are accepted, and each limit is judged by itself. A bad value becomes 25
  // instead of the nearest bound: 51 does not turn into 50. The limits start at 10, so a 25 can't
  // be a leftover.
  for (const Case& c : {Case{"abc", "51", 25, 25}, Case{"0", "50", 0, 50}, Case{"-3", "12", 25, 12}}) {
    Options o(0, 10, 10);
    o.form.EditE->setText(c.errors);
    o.form.EditW->setText(c.warnings);
    o.Ok();
    EXPECT_EQ(o.form.ErrorLimit, c.wantErrors) << c.errors;
    EXPECT_EQ(o.form.WarningLimit, c.wantWarnings) << c.warnings;
  }
}

TEST(CheckOptionsForm, CancelKeepsTheValues) {
  Options o(0x5, 3, 4);
  o.form.CheckBox("CheckBox1")->setChecked(false);
  o.form.EditE->setText("40");
  o.form.TvBtnPanel->CancelButton()->click();
  EXPECT_EQ(o.form.result(), QDialog::Rejected);
  EXPECT_EQ(o.form.CheckOptions, 0x5u);
  EXPECT_EQ(o.form.ErrorLimit, 3);
  // Shown again, the form shows the values, not what was typed before.
  o.form.show();
  EXPECT_TRUE(o.form.CheckBox("CheckBox1")->isChecked());
  EXPECT_EQ(o.form.EditE->text(), "3");
}

TEST(CheckCountersForm, ShowsTheNumbersAsPassedWithOkOnly) {
  TFormCheck f;
  EXPECT_EQ(f.PanelError->text(), "0");
  EXPECT_EQ(f.PanelWarring->text(), "0");
  f.PanelError->setText(QString::number(0));
  f.PanelWarring->setText(QString::number(12));
  f.show();
  EXPECT_EQ(f.PanelError->text(), "0");
  EXPECT_EQ(f.PanelWarring->text(), "12");
  EXPECT_TRUE(f.TvBtnPanel->OkButton()->isVisible());
  // The counts only inform, so there is nothing to cancel.
  EXPECT_FALSE(f.TvBtnPanel->CancelButton()->isVisible());
  f.TvBtnPanel->OkButton()->click();
  EXPECT_EQ(f.result(), QDialog::Accepted);
}

TEST(CheckOptionForms, NoTextIsCut) {
  TFormOption options;
  options.show();
  EXPECT_EQ(ClippedTexts(options), std::vector<std::string>{});
  TFormCheck counters;
  // Three digits give the panel a wider number to fit than its initial 0.
  counters.PanelError->setText("100");
  counters.show();
  EXPECT_EQ(ClippedTexts(counters), std::vector<std::string>{});
}

}  // namespace
