// The model choice TFormSelModelIO offscreen over module databases written
// beside the program (plain, coded and three-digit catalogues, an OEM
// configuration), typed into with QTest; the project dialog's model button
// opening it; and the module-list question TFormIOSel.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <memory>

#include "frame/TFormProject.h"
#include "hardware/FontColour.h"
#include "hardware/TFormIOSel.h"
#include "hardware/TFormSelModelIO.h"
#include "platform/IniFile.h"
#include "support/FrameFixture.h"
#include "tvwin/BtnPanel.h"
#include "widgets/ModalHook.h"

namespace {

// Main units of three series; Vks-20MC lies in a type of its own.
constexpr char kPlain[] =
    "[ModuleType]\nI0000=PLC_Vks\nI0001=PLC_Vks2\nI0002=PLC_Vke\nI0003=IO\n"
    "[PLC_Vks]\nType=PLC\nI0000=Vks-24MC\nI0001=Vks-24MA\nI0002=Vks-20MCT\n"
    "[PLC_Vks2]\nType=PLC\nI0000=Vks-20MC\n[PLC_Vke]\nType=PLC\nI0000=Vke-14MA\n"
    "[IO]\nType=I/O\nI0000=Vks-16EX\n"
    "[Vks-24MA]\nDescription=Vks MA\nMinOSVer=64\nMaxOSVer=79\nAuxType=A\n"
    "[Vks-24MC]\nDescription=Vks MC\nMinOSVer=64\nMaxOSVer=79\nAuxType=C\n";

// Names ending in a three-digit code. As the tests read them, the first digit is the type and the
// other two select the points: 803 is type 8 with 20 points, 010 is type 0 with 44. The code 999
// has a pair that stands for no points.
constexpr char kCoded[] =
    "[ModuleType]\nI0000=PLC_Vks\nI0001=PLC_Jq\n"
    "[PLC_Vks]\nType=PLC\nI0000=Vks-QX731-803\nI0001=Vks-QX731-010\nI0002=Vks-QX731-903\nI0003=Vks-QX731-"
    "999\n"
    "[PLC_Jq]\nType=PLC\nI0000=Jq-QX731-908\nI0001=Jqz-QX731-904\n";

// The entries in the order the box shows them, so the comparisons check the sorting as well.
QStringList Items(const QComboBox* box) {
  QStringList items;
  for (int i = 0; i < box->count(); ++i) items << box->itemText(i);
  return items;
}

// Each test writes a Modules.ini beside the program, loads it into the global Modules and works
// the dialog FormSelModelIO with real key presses and clicks. The dialog is a global too, because
// the project dialog opens that one; Open replaces it and TearDown deletes it.
class ModelChoiceTest : public FrameTest {
 protected:
  void TearDown() override {
    delete FormSelModelIO;
    FrameTest::TearDown();
  }

  // The database written beside the program and loaded, with the OEM file's text when given.
  void Load(const char* modules, const char* oem = nullptr) {
    QFile f(ProgramDir() + "/Modules.ini");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(modules);
    // Closed before loading, so that the text is on disk and not still in QFile's buffer.
    f.close();
    std::optional<TIniFile> oemIni;
    if (oem) oemIni.emplace(oem);
    // Without an OEM text the loader gets a null pointer, the case of a program with no OEM
    // configuration.
    ASSERT_TRUE(Modules.Load(ProgramDir().toStdString(), oemIni ? &*oemIni : nullptr));
  }
  // A fresh dialog over the loaded database, shown and active.
  TFormSelModelIO& Open(const char* selected = nullptr) {
    // The dialog before is deleted, so a reference returned by an earlier Open is dead after this
    // call.
    delete FormSelModelIO;
    FormSelModelIO = new TFormSelModelIO();
    // The name is set before the dialog is shown, so it opens already filled in.
    if (selected) FormSelModelIO->SelectCatalogueItem(selected);
    Show(*FormSelModelIO);
    return *FormSelModelIO;
  }
  static void Show(QWidget& w) {
    w.show();
    w.activateWindow();
    // Keyboard focus needs an active window; without the wait the keys typed and the checks of
    // focusWidget would depend on timing.
    EXPECT_TRUE(QTest::qWaitForWindowActive(&w));
  }
  // Picks a series by typing its first letters into the list, as the keyboard does.
  static void ChooseSeries(TFormSelModelIO& d, const QString& series) {
    d.ComboBoxSeriesStr->setFocus();
    QTest::keyClicks(d.ComboBoxSeriesStr, series);
    // A failed ASSERT leaves just this helper. The test goes on, but it's marked as failed.
    ASSERT_EQ(d.ComboBoxSeriesStr->currentText(), series);
  }
  // Replaces a box's text by typing.
  static void Type(QComboBox* box, const QString& text) {
    // The old text is deleted first, so the box passes through an empty text and then changes key
    // by key, as it does for a user.
    box->setFocus();
    box->lineEdit()->selectAll();
    QTest::keyClick(box, Qt::Key_Delete);
    QTest::keyClicks(box, text);
  }
};

TEST_F(ModelChoiceTest, PlainCatalogue) {
  Load(kPlain);
  struct Case {
    const char* series;
    const char* points;
    const char* model;
    QStringList types;    // what the model-type list offers
    const char* chosen;   // the catalogue name OK selects; null: the dialog stays open
    const char* focused;  // with the dialog open, the box OK focuses
  };
  // The second case fails on the points, since 14 exists under Vke- but not under Vks-. In the
  // third, the exact type MC must find the unit in PLC_Vks2 and not stop at Vks-20MCT, which
  // begins the same. The fourth shows that the type is compared with its case: "mc" isn't MC.
  const Case cases[] = {
      {"Vks-", "24", "MA", {"MA", "MC"}, "Vks-24MA", nullptr},
      {"Vks-", "14", "MA", {}, nullptr, "ComboBoxPointsStr"},
      {"Vks-", "20", "MC", {"MC"}, "Vks-20MC", nullptr},  // never Vks-20MCT
      {"Vks-", "24", "mc", {"MA", "MC"}, nullptr, "ComboBoxModelStr"},
      {"Vke-", "14", "MA", {"MA"}, "Vke-14MA", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.series) + c.points + c.model);
    TFormSelModelIO& d = Open();
    // Three PLC types give two series, each listed once; Vke- comes first although its type is the
    // last of them in the file.
    EXPECT_EQ(Items(d.ComboBoxSeriesStr), (QStringList{"Vke-", "Vks-"}));
    ChooseSeries(d, c.series);
    Type(d.ComboBoxPointsStr, c.points);
    // Checked before a type is typed, so the list depends on series and points alone. For 14
    // points under Vks- it's empty.
    EXPECT_EQ(Items(d.ComboBoxModelStr), c.types);
    Type(d.ComboBoxModelStr, c.model);
    QTest::mouseClick(d.BitBtnOK, Qt::LeftButton);
    if (c.chosen) {
      EXPECT_EQ(d.result(), QDialog::Accepted);
      EXPECT_EQ(d.ComboBox0->currentText(), c.chosen);
      continue;
    }
    EXPECT_TRUE(d.isVisible());
    // A refused OK leaves no catalogue name selected, and the box at fault gets both the focus and
    // the red text.
    EXPECT_EQ(d.ComboBox0->currentIndex(), -1);
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    EXPECT_EQ(QApplication::focusWidget()->objectName(), c.focused);
    EXPECT_EQ(FontColour(d.findChild<QComboBox*>(c.focused)), kInvalidRed);
  }
}

TEST_F(ModelChoiceTest, OpensOnTheSelectedName) {
  Load(kPlain);
  TFormSelModelIO& d = Open("Vks-24MA");
  // The name is split into series, points and type: Vks-24MA becomes "Vks-", "24" and "MA".
  EXPECT_EQ(d.ComboBoxSeriesStr->currentText(), "Vks-");
  EXPECT_EQ(d.ComboBoxPointsStr->currentText(), "24");
  EXPECT_EQ(d.ComboBoxModelStr->currentText(), "MA");
  // The points offered belong to the series shown, so the 14 of Vke- is missing.
  EXPECT_EQ(Items(d.ComboBoxPointsStr), (QStringList{"20", "24"}));
  EXPECT_EQ(FontColour(d.ComboBoxModelStr), clBlack);
  EXPECT_EQ(QApplication::focusWidget(), d.ComboBoxSeriesStr);

  // The plain form reads the rest of the name as its type: MCT is none of the two-letter types.
  TFormSelModelIO& t = Open("Vks-20MCT");
  EXPECT_EQ(t.ComboBoxModelStr->currentText(), "MCT");
  // The unit is in the catalogue, yet its type is marked invalid; the points 20 stay black because
  // that part is known.
  EXPECT_EQ(FontColour(t.ComboBoxModelStr), kInvalidRed);
  EXPECT_EQ(FontColour(t.ComboBoxPointsStr), clBlack);

  TFormSelModelIO& none = Open();
  EXPECT_EQ(none.ComboBoxSeriesStr->currentIndex(), -1) << "no name: nothing filled";
  EXPECT_EQ(none.ComboBoxPointsStr->currentText(), "");
}

TEST_F(ModelChoiceTest, CodedCatalogue) {
  Load(kCoded, "[OEMNo]\nTag=00512\n");
  TFormSelModelIO& d = Open("Vks-QX731-803");
  EXPECT_EQ(d.Kind, CatalogueKind::Coded);
  // Code 803 is taken apart here: 8 is the type and 03 gives 20 points.
  EXPECT_EQ(d.ComboBoxPointsStr->currentText(), "20");
  EXPECT_EQ(d.ComboBoxModelStr->currentText(), "8");
  EXPECT_EQ(Items(d.ComboBoxPointsStr), (QStringList{"44", "20"})) << "999 has no points";
  // Type 0 is listed although its one unit has 44 points and 20 is set: here the types aren't
  // narrowed by the points, unlike in the plain form.
  EXPECT_EQ(Items(d.ComboBoxModelStr), (QStringList{"0", "8", "9"}));
  // 44 points select the pair 10, and type 0 in front of it makes 010.
  Type(d.ComboBoxPointsStr, "44");
  Type(d.ComboBoxModelStr, "0");
  QTest::mouseClick(d.BitBtnOK, Qt::LeftButton);
  EXPECT_EQ(d.result(), QDialog::Accepted);
  EXPECT_EQ(d.ComboBox0->currentText(), "Vks-QX731-010");

  // Each Jq series reads the code rows of its own family.
  for (const auto& [series, points, name] :
       {std::tuple{"Jq-", "40", "Jq-QX731-908"}, std::tuple{"Jqz-", "24", "Jqz-QX731-904"}}) {
    SCOPED_TRACE(series);
    TFormSelModelIO& j = Open();
    // Jq- and Jqz- differ in the third character, so the whole series name has to be typed to tell
    // them apart.
    ChooseSeries(j, series);
    // Code 908 gives 40 points under Jq-, and 904 gives 24 under Jqz-. Each series has a single
    // unit and so a single entry.
    EXPECT_EQ(Items(j.ComboBoxPointsStr), QStringList{points});
    Type(j.ComboBoxPointsStr, points);
    Type(j.ComboBoxModelStr, "9");
    QTest::mouseClick(j.BitBtnOK, Qt::LeftButton);
    EXPECT_EQ(j.ComboBox0->currentText(), name);
  }
}

TEST_F(ModelChoiceTest, ThreeDigitCatalogue) {
  Load("[ModuleType]\nI0000=P\n[P]\nType=PLC\nI0000=Vks-128MCR\nI0001=Vks-064MA\n", "[OEMNo]\nTag=006\n");
  TFormSelModelIO& d = Open("Vks-128MCR");
  // The points take three digits and the rest is the type: 128 and MCR. A leading zero stays part
  // of the points, so 064 has to be typed in full below.
  EXPECT_EQ(d.ComboBoxPointsStr->currentText(), "128");
  EXPECT_EQ(d.ComboBoxModelStr->currentText(), "MCR");
  EXPECT_EQ(Items(d.ComboBoxModelStr), QStringList{"MCR"});
  Type(d.ComboBoxPointsStr, "064");
  // In this form the type list follows the points again: 064 leaves just MA.
  EXPECT_EQ(Items(d.ComboBoxModelStr), QStringList{"MA"});
  Type(d.ComboBoxModelStr, "MA");
  QTest::mouseClick(d.BitBtnOK, Qt::LeftButton);
  EXPECT_EQ(d.ComboBox0->currentText(), "Vks-064MA");
}

TEST_F(ModelChoiceTest, AnOemConfigurationHidesTheMakersUnitsItDoesNotKeep) {
  Load(kPlain, "[OEMNo]\nTag=7\n[OEMModules]\nDispAllDel=0\nDispPLCDel=0\nI0000=Vks-24MC\nJ0000=AC-24MC\n");
  TFormSelModelIO& d = Open();
  // Of all the main units in kPlain one entry is left, shown under its J name, and the series list
  // is made from that name as well.
  EXPECT_EQ(Items(d.ComboBox0), QStringList{"AC-24MC"});
  EXPECT_EQ(Items(d.ComboBoxSeriesStr), QStringList{"AC-"});
}

TEST_F(ModelChoiceTest, TheSizeIsKeptBetweenRuns) {
  Load(kPlain);
  TFormSelModelIO& d = Open();
  d.resize(420, 260);
  delete FormSelModelIO;
  // The second dialog is never shown, so its size must have been stored by the time the first was
  // destroyed and must be read back in the constructor.
  FormSelModelIO = new TFormSelModelIO();
  EXPECT_EQ(FormSelModelIO->size(), QSize(420, 260));
}

TEST_F(ModelChoiceTest, TheProjectDialogsButtonOpensTheChoiceOnItsModel) {
  Load(kPlain);
  // Created by hand, since the project dialog opens the global instance and doesn't get one from
  // Open here.
  FormSelModelIO = new TFormSelModelIO();
  TFormProject project(nullptr);
  ASSERT_TRUE(project.SelectModel("Vks-24MA"));
  Show(project);
  ASSERT_TRUE(project.EditModelType->isEnabled());

  // Cancel comes first: it must leave Vks-24MA in place, so the OK pass starts from the same model
  // and both open on the same text.
  for (const bool ok : {false, true}) {
    SCOPED_TRACE(ok ? "OK" : "Cancel");
    QStringList shown;
    // Runs in place of the dialog's modal loop and returns the result the click produced. The cast
    // to a reference throws if some other dialog is opened.
    const TModalAnswer previous = SetModalAnswer([&](QDialog& dialog) {
      auto& d = dynamic_cast<TFormSelModelIO&>(dialog);
      shown << d.ComboBoxSeriesStr->currentText() + d.ComboBoxPointsStr->currentText() +
                   d.ComboBoxModelStr->currentText();
      // Series and points stay as they were filled in, so MC alone turns Vks-24MA into Vks-24MC.
      Type(d.ComboBoxModelStr, "MC");
      QTest::mouseClick(ok ? d.BitBtnOK : d.BitBtnCancel, Qt::LeftButton);
      return d.result();
    });
    QTest::mouseClick(project.EditModelType, Qt::LeftButton);
    // The answer captures locals of this pass by reference, so it's taken out before they go.
    SetModalAnswer(previous);
    EXPECT_EQ(shown, QStringList{"Vks-24MA"});
    const QString want = ok ? "Vks-24MC" : "Vks-24MA";
    EXPECT_EQ(project.TypeName->text(), want);
    ASSERT_NE(project.SelectedModel, nullptr);
    EXPECT_EQ(QString::fromStdString(project.SelectedModel->Name), want);
    EXPECT_EQ(project.MemoDesc->toPlainText(), ok ? "Vks MC" : "Vks MA");
    EXPECT_EQ(project.CheckBoxCalendar->isChecked(), ok) << "an MC unit of the 0x400 family has the calendar";
  }
}

TEST_F(ModelChoiceTest, TheModuleListQuestionKeepsTheLastChoice) {
  TFormIOSel form;
  EXPECT_TRUE(form.RadioButtonFromPLCIO->isChecked());
  EXPECT_FALSE(form.RadioButtonProjIO->isChecked());
  Show(form);
  // On the button's circle: the button is wider than its text.
  QTest::mouseClick(form.RadioButtonProjIO, Qt::LeftButton, {},
                    QPoint(6, form.RadioButtonProjIO->height() / 2));
  QTest::mouseClick(form.TvBtnPanel1->OkButton(), Qt::LeftButton);
  EXPECT_EQ(form.result(), QDialog::Accepted);
  // The same form object is shown a second time, and its choice must have survived the OK.
  Show(form);
  EXPECT_TRUE(form.RadioButtonProjIO->isChecked());
  QTest::mouseClick(form.TvBtnPanel1->CancelButton(), Qt::LeftButton);
  EXPECT_EQ(form.result(), QDialog::Rejected);
  // Cancel changes the result, not the choice made before.
  EXPECT_TRUE(form.RadioButtonProjIO->isChecked());
}

}  // namespace
