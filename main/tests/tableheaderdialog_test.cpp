// The table header dialog on the real program image and table list, typed
// into and clicked as a user does; and the table editors' shared edit checks.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest/QTest>

#include "support/CommandFixture.h"
#include "tables/TFormTableEdit.h"
#include "tables/TableEditChecks.h"
#include "tvwin/BtnPanel.h"
#include "tvwin/SysColors.h"

namespace {

using namespace command_test;

// Types into and clicks the header dialog of a table, and checks what it offers, how it marks the
// reference while it is typed, what OK refuses and what it writes back. A test makes a table with
// NewTable or lists one with Existing, then hands it to Open; the dialog works on that table by
// pointer and changes it once OK passes its checks. Image, table list and link decide what is
// offered, and answers must be filled before ClickOk. The last test runs the shared edit checks on
// a bare line edit, where green text means valid and red means not.
const QColor kGreen = ColorToQColor(0x8000);
// The low byte is red, so 255 is full red.
const QColor kRed = ColorToQColor(255);

QColor TextColour(const QLineEdit* edit) { return edit->palette().color(QPalette::Text); }

class HeaderDialog : public CommandTest {
 protected:
  void SetUp() override {
    CommandTest::SetUp();
    NewProject(0x500);
    // Both copies of the ROR size are set; 200 words from R5000 reach R5199, which the reference
    // tests rely on.
    Image().SetRORSize(200);
    form->Tables.RORSize = 200;
    // Its name is the one that the duplicate name case runs into.
    other = form->Tables.NewTable(tfNoDialog, ttUReg, "Other", "D0");
  }
  void TearDown() override {
    // The dialog points to its table, so it goes before fresh and before the form's list.
    dialog.reset();
    fresh.reset();
    CommandTest::TearDown();
  }
  // A new table offering the kinds of mask, as the add commands make it.
  TTableInf& NewTable(uint32_t mask) {
    fresh = std::make_unique<TTableInf>(&form->Tables);
    // Type holds a set of bits here and not one kind; the dialog offers its list of kinds from
    // them.
    fresh->Type = mask;
    return *fresh;
  }
  // A listed table opened for its header, with words of content.
  TTableInf& Existing(const char* ref, uint16_t words, uint16_t fixed = 0) {
    TTableInf* t = form->Tables.NewTable(tfNoDialog, ttUReg, "Old", ref);
    t->SetFixedSize(fixed);
    // Kept equal to the number of words stored in Data, since the dialog shows it as the content
    // length.
    t->DataLen = words;
    StoreRecordWords(t->Data, std::vector<uint16_t>(words, 1));
    t->SetHeaderMode(1);
    return *t;
  }
  TFormTableEdit& Open(TTableInf& table) {
    dialog = std::make_unique<TFormTableEdit>();
    // The table has to be set before show, which decides on fields and focus by it.
    dialog->SetTable(&table);
    dialog->show();
    // Qt gives keyboard focus to fields of the active window, and the tests check where the focus
    // goes.
    QApplication::setActiveWindow(dialog.get());
    return *dialog;
  }
  // Real key presses run the field's handling of user input, which setText would partly skip.
  static void Type(QLineEdit* edit, const char* text) {
    edit->clear();
    QTest::keyClicks(edit, QString::fromUtf8(text));
  }
  void ClickOk() { QTest::mouseClick(dialog->TvBtnPanel->OkButton(), Qt::LeftButton); }
  QStringList Kinds() const {
    QStringList k;
    for (int i = 0; i < dialog->ComboBoxType->count(); ++i) k << dialog->ComboBoxType->itemText(i);
    return k;
  }

  TTableInf* other = nullptr;
  // Not in the form's list, so it is owned here.
  std::unique_ptr<TTableInf> fresh;
  std::unique_ptr<TFormTableEdit> dialog;
};

TEST_F(HeaderDialog, OfferedKindsAndWhereTheFocusGoes) {
  // Three bits are set but two kinds are offered, so not every bit stands for a kind.
  TFormTableEdit& d = Open(NewTable(0x20000006));
  EXPECT_EQ(Kinds(), (QStringList{QString::fromUtf8("一般联机表格"), QString::fromUtf8("高速联机表格")}));
  EXPECT_TRUE(d.ComboBoxType->isEnabled());
  EXPECT_EQ(d.focusWidget(), d.ComboBoxType);
  EXPECT_FALSE(d.EditLen->isVisible()) << "a new table has no content yet";
  EXPECT_TRUE(d.RadioButtonD->isChecked());
  EXPECT_FALSE(d.EditFix->isVisible());

  TFormTableEdit& text = Open(NewTable(ttASCII));
  EXPECT_EQ(Kinds(), QStringList{QString::fromUtf8("文字表格")});
  // With a single kind there is nothing to choose: the box is disabled and greyed, and the focus
  // starts at the name.
  EXPECT_FALSE(text.ComboBoxType->isEnabled());
  EXPECT_EQ(text.ComboBoxType->palette().color(QPalette::Base), ColorToQColor(clBtnFace));
  EXPECT_EQ(text.focusWidget(), text.EditName);

  // Multi-axis commands need OS 0x400.
  Image().OSVersion = 0x3F0;
  // The same mask is opened at 0x3F0 and at 0x400; the second kind appears with the latter.
  Open(NewTable(0x20000110));
  EXPECT_EQ(Kinds(), QStringList{QString::fromUtf8("伺服命令表格")});
  Image().OSVersion = 0x400;
  Open(NewTable(0x20000110));
  EXPECT_EQ(Kinds(), (QStringList{QString::fromUtf8("伺服命令表格"), QString::fromUtf8("多轴命令表格")}));
}

TEST_F(HeaderDialog, ServoParametersAlwaysTake24Words) {
  TFormTableEdit& d = Open(NewTable(ttMotionP | ttUReg));
  ASSERT_EQ(d.ComboBoxType->currentText(), QString::fromUtf8("伺服参数表格")) << "the first kind is chosen";
  EXPECT_TRUE(d.RadioButtonD->isChecked());
  EXPECT_TRUE(d.EditFix->isVisible());
  // The length is shown although the dynamic button is checked, and it can't be edited.
  EXPECT_EQ(d.EditFix->text(), "24");
  EXPECT_FALSE(d.EditFix->isEnabled());
  EXPECT_TRUE(d.LabelUnit->isVisible());

  // Another kind with a fixed length: the table's own, to be typed over.
  d.ComboBoxType->setCurrentIndex(d.ComboBoxType->findText(QString::fromUtf8("缓存器表格")));
  EXPECT_FALSE(d.EditFix->isVisible()) << "dynamic";
  // A radio button reacts on its indicator and label but not on the empty space beyond, so the
  // click goes 5 pixels from the left edge and not to the centre.
  QTest::mouseClick(d.RadioButtonS, Qt::LeftButton, {}, QPoint(5, d.RadioButtonS->height() / 2));
  EXPECT_TRUE(d.EditFix->isEnabled());
  // The table's own fixed size, not the 24 left over from the servo kind.
  EXPECT_EQ(d.EditFix->text(), "0");
  EXPECT_EQ(d.focusWidget(), d.EditFix);
}

TEST_F(HeaderDialog, TheReferenceShowsItsValidityAndWhetherTheRorCanLoadIt) {
  TFormTableEdit& d = Open(Existing("R5100", 5));
  EXPECT_EQ(TextColour(d.EditRef), kGreen);
  EXPECT_FALSE(d.CheckBoxLoadROR->isEnabled()) << "not when the dialog opens";
  EXPECT_TRUE(d.EditLen->isVisible());
  EXPECT_EQ(d.EditLen->text(), "5");

  // Typed in lower case, turned to upper case by the field.
  Type(d.EditRef, "r100");
  EXPECT_EQ(d.EditRef->text(), "R100");
  EXPECT_EQ(TextColour(d.EditRef), kGreen);
  Type(d.EditRef, "M100");
  EXPECT_EQ(TextColour(d.EditRef), kRed);
  // The same reference as at the opening, but now typed: the box is enabled by an edit. Five words
  // from R5100 end at R5104, inside the area.
  Type(d.EditRef, "R5100");
  EXPECT_TRUE(d.CheckBoxLoadROR->isEnabled());
  Type(d.EditRef, "R5300");
  EXPECT_FALSE(d.CheckBoxLoadROR->isEnabled()) << "beyond the 200 words";
  link.connected = true;
  // Retyped because the box is looked at again on an edit, not when the link changes.
  Type(d.EditRef, "R5100");
  EXPECT_FALSE(d.CheckBoxLoadROR->isEnabled()) << "not while connected";
}

TEST_F(HeaderDialog, LoadingFromThePLCIsOfferedWhileConnected) {
  TTableInf& t = Existing("R100", 3);
  t.Flags |= tfFromPLC;
  // Offline the flag in the table isn't shown: the box is both disabled and unticked.
  EXPECT_FALSE(Open(t).CheckBoxLoadPLC->isEnabled());
  EXPECT_FALSE(dialog->CheckBoxLoadPLC->isChecked());
  // The link is up before the second Open, which then shows the flag.
  link.connected = true;
  EXPECT_TRUE(Open(t).CheckBoxLoadPLC->isEnabled());
  EXPECT_TRUE(dialog->CheckBoxLoadPLC->isChecked());
}

// One reason for OK to stop. fill spoils a single field of a header that would otherwise pass; a
// case with answers expects a question that is declined, one without them a warning.
struct OkCase {
  const char* name;
  bool existing;
  std::function<void(TFormTableEdit&)> fill;
  std::deque<QMessageBox::StandardButton> answers;
  const char* message;  // the box shown last
  const char* focus;    // the field with the focus afterwards, null to skip
};

// Clicks on the indicator at the left, for the same reason as with the radio buttons.
void Check(QCheckBox* box) { QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(5, box->height() / 2)); }

// clang-format off
const OkCase kOkSteps[] = {
  {"no kind",              false, [](auto& d) { d.ComboBoxType->setCurrentIndex(-1); },        {}, "请选取表格类别!", "ComboBoxType"},
  {"no name",              false, [](auto& d) { d.EditName->clear(); },                       {}, "请输入表格名称!", "EditName"},
  {"name taken",           false, [](auto& d) { d.EditName->setText("oTHER"); },             {}, "表格名称重复,请重新输入表格名称!", "EditName"},
  {"no reference",         false, [](auto& d) { d.EditRef->clear(); },                        {}, "请输入表格起始地址!", "EditRef"},
  {"a relay",              false, [](auto& d) { d.EditRef->setText("M100"); },                {}, "表格起始地址格式错误,请重新输入表格起始地址!", "EditRef"},
  {"fixed, empty",         false, [](auto& d) { d.RadioButtonS->click(); d.EditFix->clear(); }, {}, "请输入表格固定配置长度!", "EditFix"},
  {"fixed, not a number",  false, [](auto& d) { d.RadioButtonS->click(); d.EditFix->setText("x"); }, {}, "表格固定配置长度格式错误,请重新输入表格固定配置长度!", "EditFix"},
  {"fixed, too long",      false, [](auto& d) { d.EditRef->setText("R3800");
                                                // R3800 to R3839 are 40 words, so 41 is the first
                                                // length that doesn't fit.
                                                d.RadioButtonS->click(); d.EditFix->setText("41"); }, {}, "表格配置长度超出范围,请重新输入表格固定配置长度!", "EditFix"},
  {"content past R3839",   true,  [](auto& d) { d.EditRef->setText("R3800"); },               {}, "表格编辑长度超出范围,请重新输入表格起始地址!", "EditRef"},
  {"fixed below content",  true,  [](auto& d) { d.RadioButtonS->click(); d.EditFix->setText("50"); },
                                                                                 {QMessageBox::Cancel}, "目前设定表格长度,没有足够空间存放已编辑的资料!\n请确定是否继续?", "EditFix"},
  {"servo at R3830",       false, [](auto& d) { d.ComboBoxType->setCurrentIndex(0); d.EditRef->setText("R3830"); },
                                                                                                 {}, "目前设定表格位置,没有足够空间提供配置,请重新输入表格起始地址!", "EditRef"},
  {"from the PLC",         true,  [](auto& d) { Check(d.CheckBoxLoadPLC); },               {QMessageBox::Cancel}, "确定是否要从PLC加载表格资料内容?", nullptr},
  {"from the ROR",         false, [](auto& d) { d.EditRef->setText("R5010"); Check(d.CheckBoxLoadROR); },
                                                                                 {QMessageBox::Cancel}, "确定是否要从ROR加载表格资料内容?", nullptr},
};
// clang-format on

TEST_F(HeaderDialog, EachOkCheckShowsItsMessageKeepsTheDialogAndTheTable) {
  for (const OkCase& c : kOkSteps) {
    SCOPED_TRACE(c.name);
    link.connected = c.existing;  // the PLC box needs a link
    // Removes the table of the round before, so that its name doesn't clash with the next one.
    form->Tables.DeleteTable(form->Tables.FindTable("Old"));
    // An existing table holds 100 words: from R3800 they would reach R3899, and a fixed length of
    // 50 is too short for them.
    TTableInf& t = c.existing ? Existing("R100", 100) : NewTable(ttUReg | ttMotionP);
    if (!c.existing) t.Name = "";
    TFormTableEdit& d = Open(t);
    if (!c.existing) {
      // The servo case goes back to index 0, where 24 words from R3830 would reach R3853, past
      // R3839.
      d.ComboBoxType->setCurrentIndex(1);  // register table; servo parameters come first
      QTest::keyClicks(d.EditName, "T1");
      d.EditRef->setText("R100");
    }
    c.fill(d);
    // Noted after fill and before OK, to show below that a refused OK leaves the table as it was.
    const uint16_t flags = t.Flags;
    const AnsiString name = t.Name, ref = t.Ref;
    boxes.clear();
    answers = c.answers;
    ClickOk();
    // Fatal, since back() on an empty list of boxes is undefined.
    ASSERT_FALSE(boxes.empty());
    EXPECT_EQ(boxes.back().text, QString::fromUtf8(c.message));
    EXPECT_EQ(boxes.back().caption, QString::fromUtf8("表格编辑"));
    EXPECT_EQ(boxes.back().icon, c.answers.empty() ? QMessageBox::Warning : QMessageBox::Question);
    EXPECT_TRUE(d.isVisible());
    EXPECT_NE(d.result(), QDialog::Accepted);
    if (c.focus) {
      EXPECT_EQ(d.focusWidget()->objectName(), c.focus);
    }
    EXPECT_EQ(t.Flags, flags);
    EXPECT_EQ(t.Name, name);
    EXPECT_EQ(t.Ref, ref);
    EXPECT_EQ(t.HeaderChanged, 0);
  }
}

TEST_F(HeaderDialog, OkWritesTheHeaderAndCloses) {
  link.connected = true;
  TTableInf& t = Existing("R100", 4);
  t.MonitorRef = "D9";
  // Set so that the check below can show it dropped when loading from the PLC is chosen.
  t.Flags |= tfSourceValid;
  TFormTableEdit& d = Open(t);
  EXPECT_EQ(d.focusWidget(), d.EditName);
  // Typed without clearing first, and the keys still replace the old name. The table's own name
  // isn't counted as a duplicate.
  QTest::keyClicks(d.EditName, "old");  // its own name in other case
  Type(d.EditRef, "r200");
  QTest::mouseClick(d.RadioButtonS, Qt::LeftButton, {}, QPoint(5, d.RadioButtonS->height() / 2));
  // Ten words hold the four of content, so no question about the length comes up.
  Type(d.EditFix, "10");
  Check(d.CheckBoxLoadPLC);
  d.MemoDesc->setPlainText(QString::fromUtf8("泵"));
  answers = {QMessageBox::Ok};
  ClickOk();
  EXPECT_EQ(BoxTexts(), std::vector<QString>{QString::fromUtf8("确定是否要从PLC加载表格资料内容?")});
  EXPECT_FALSE(d.isVisible());
  EXPECT_EQ(d.result(), QDialog::Accepted);
  EXPECT_EQ(t.Name, "old");
  EXPECT_EQ(t.Ref, "R200");
  EXPECT_EQ(t.MonitorRef, "") << "the reference changed";
  EXPECT_EQ(t.FixedSize, 10);
  EXPECT_EQ(t.MaxSize, 10);
  EXPECT_EQ(t.Flags & (tfFromPLC | tfSourceValid | tfFromROR), tfFromPLC);
  // The description is stored in GBK and converted back for the comparison.
  EXPECT_EQ(FromGbk(t.Comment), QString::fromUtf8("泵"));
  EXPECT_EQ(t.HeaderChanged, 1);

  // The same reference keeps the result registers; fixed 0 is dynamic.
  t.MonitorRef = "D9";
  Open(t);
  Type(dialog->EditFix, "0");
  // tfFromPLC is still set and the link is up, so the box opens ticked and loading is asked about
  // again.
  answers = {QMessageBox::Ok, QMessageBox::Ok};
  ClickOk();
  EXPECT_EQ(dialog->result(), QDialog::Accepted);
  EXPECT_EQ(t.MonitorRef, "D9");
  EXPECT_EQ(t.FixedSize, 0);
  // A dynamic table may grow to R3839: 3839 - 200 + 1 = 3640 words from R200.
  EXPECT_EQ(t.MaxSize, 3640);
}

TEST_F(HeaderDialog, CancelLeavesTheTable) {
  TTableInf& t = Existing("R100", 4);
  TFormTableEdit& d = Open(t);
  Type(d.EditName, "Else");
  QTest::mouseClick(d.TvBtnPanel->CancelButton(), Qt::LeftButton);
  EXPECT_FALSE(d.isVisible());
  EXPECT_EQ(t.Name, "Old");
  // Zero tells the caller that the header wasn't changed; an accepted OK makes it 1.
  EXPECT_EQ(t.HeaderChanged, 0);
}

TEST(TableEditChecks, ColourTheEditByTheCheck) {
  QLineEdit edit;
  struct Case {
    const char* text;
    std::function<bool(QLineEdit*)> check;
    bool valid;
  };
  // Both range checks include the sign: -1 passes from -5 to 5 but fails as unsigned. 4000000000
  // is beyond a signed 32-bit number and passes the unsigned check, whose upper limit here is the
  // largest 32-bit value.
  const Case kCases[] = {
      {"100", [](QLineEdit* e) { return CheckConstEdit(e, 0, 255); }, true},
      {"256", [](QLineEdit* e) { return CheckConstEdit(e, 0, 255); }, false},
      {"-1", [](QLineEdit* e) { return CheckConstEdit(e, -5, 5); }, true},
      {"-1", [](QLineEdit* e) { return CheckConstEditUnsigned(e, 0, 100); }, false},
      {"4000000000", [](QLineEdit* e) { return CheckConstEditUnsigned(e, 1, 4294967295u); }, true},
      {"X0", [](QLineEdit* e) { return CheckLinkRefEdit(e, 0, false); }, true},
      {"X0", [](QLineEdit* e) { return CheckLinkRefEdit(e, 0, true); }, false},
      {"X0", [](QLineEdit* e) { return CheckLinkRefEdit(e, 2, false); }, false},
      {"D10", [](QLineEdit* e) { return CheckLinkRefEdit(e, 2, true); }, true},
  };
  for (const Case& c : kCases) {
    // One edit serves all the cases, so each check also has to replace the colour left by the one
    // before.
    edit.setText(c.text);
    EXPECT_EQ(c.check(&edit), c.valid) << c.text;
    EXPECT_EQ(TextColour(&edit), c.valid ? kGreen : kRed) << c.text;
    // Asked after the check, as it takes nothing but the edit and has to give the same verdict.
    EXPECT_EQ(TableEditValid(&edit), c.valid) << c.text;
  }
}

}  // namespace
