// The add-module dialog TFormSetModul as the program makes it at start-up,
// over a fixture module database: what it lists for a main unit (plain and
// with an OEM configuration, and in list mode), how it draws the grey items,
// and what OK refuses or warns about, chosen with keys and clicked.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPushButton>

#include "hardware/TFormSetModul.h"
#include "hardware/core/ModuleListing.h"
#include "support/HardwareFixture.h"

namespace {

using hardware_test::HardwareTest;

// The tests share the one dialog FormSetModul, so whatever a test sets on it stays until it is set
// again; Open() therefore writes every filter anew, and TearDown() hides the dialog before the
// base class clears up.
class SetModulTest : public HardwareTest {
 protected:
  // The dialog set up as the add-module command sets it for a main unit of 0x400-0x4FF.
  TFormSetModul& Open(bool listMode = false, std::vector<AnsiString> names = {}) {
    TFormSetModul& d = *FormSetModul;
    // In list mode all five kinds are switched off, so what the list then shows can only come from
    // NameList.
    d.ShowBoards = d.ShowIO = d.ShowIOP = d.ShowPOW = d.ShowCOM = !listMode;
    d.ListMode = listMode;
    d.NameList = std::move(names);
    // The filters must be in place before show(), because the list is built on showing and not
    // when a filter changes.
    d.MinOS = 0x400;
    d.MaxOS = 0x4FF;
    d.SetPosition("3");
    d.show();
    d.activateWindow();
    // This is EXPECT and not ASSERT because the function returns a value, and a fatal GoogleTest
    // assertion only compiles in a function returning void.
    EXPECT_TRUE(QTest::qWaitForWindowActive(&d));
    return d;
  }
  void TearDown() override {
    FormSetModul->hide();
    HardwareTest::TearDown();
  }
};

TEST_F(SetModulTest, ListsTheModulesThatFitTheMainUnit) {
  TFormSetModul& d = Open();
  EXPECT_EQ(Items(d.ComboBoxName),
            (QStringList{"Vks-B2DA", "Vks-B4AD", "Vks-128X", "Vks-16X", "Vks-8XA", "Vks-PS", "Vks-485"}))
      << "not the module of 0x400-0x5FF nor the I/O module without a code; the power module needs none";
  // Nothing is chosen beforehand, and -1 as the grey index means that no item is grey without an
  // OEM configuration.
  EXPECT_EQ(d.ComboBoxName->currentIndex(), -1);
  EXPECT_EQ(d.GreyIndex(), -1);
  EXPECT_EQ(d.StaticText1->text(), "3");

  // The dialog is hidden first because show() on a visible widget does nothing, so the list would
  // not be built again. Only ShowBoards stays on, which leaves the two boards.
  d.hide();
  d.ShowIO = d.ShowPOW = d.ShowCOM = d.ShowIOP = false;
  d.show();
  EXPECT_EQ(Items(d.ComboBoxName), (QStringList{"Vks-B2DA", "Vks-B4AD"})) << "rebuilt on every showing";

  d.hide();
  // This is the same dialog object as d. The names come back in the order given, a main unit and a
  // name with a dot among them.
  TFormSetModul& list = Open(true, {"Vks-40MA", "Vks-PS", "Ext.24V"});
  EXPECT_EQ(Items(list.ComboBoxName), (QStringList{"Vks-40MA", "Vks-PS", "Ext.24V"}));
}

TEST_F(SetModulTest, AnOemConfigurationPutsItsModelsFirstAndTheMakersGreyBelow) {
  LoadWithOem("[OEMNo]\nTag=7\n[OEMModules]\nDispAllDel=0\nDispIODel=0\nI0000=Vks-16X\nJ0000=AC-16X\n");
  TFormSetModul& d = Open();
  EXPECT_EQ(Items(d.ComboBoxName),
            (QStringList{"AC-16X", kModuleSeparator, "Vks-B2DA", "Vks-B4AD", "Vks-PS", "Vks-485"}))
      << "the maker's I/O modules are gone";
  // Row 0 is the OEM's model and row 1 the separator, so the grey items begin at row 2.
  ASSERT_EQ(d.GreyIndex(), 2);
  d.ComboBoxName->setCurrentIndex(3);
  d.ComboBoxName->showPopup();
  ScreenShot("setmodul");
  d.ComboBoxName->hidePopup();

  // Each item drawn as the open list draws it: the darkest pixel is the text's colour.
  QAbstractItemDelegate* delegate = d.ComboBoxName->itemDelegate();
  QAbstractItemView* view = d.ComboBoxName->view();
  const QColor highlight = view->palette().highlight().color();
  struct Drawn {
    int row;
    bool selected;
    QRgb text;
    bool highlighted;
  };
  const Drawn cases[] = {
      {0, false, 0x000000, false},
      {0, true, 0x000000, true},  // the OEM's model
      {3, false, 0x808080, false},
      {3, true, 0x808080, false},  // grey, never highlighted
  };
  for (const Drawn& c : cases) {
    SCOPED_TRACE(testing::Message() << "row " << c.row << (c.selected ? " selected" : ""));
    QImage image(120, 20, QImage::Format_RGB32);
    // Red shows up whatever the delegate leaves unpainted. It would fail the corner check, and
    // also the text check of the grey rows: qGray of pure red is 87, darker than the 128 of
    // 0x808080.
    image.fill(Qt::red);
    QStyleOptionViewItem option;
    option.initFrom(view);
    option.rect = image.rect();
    // The state replaces the one initFrom() took from the view, so that focus or activity of the
    // real popup cannot change the drawing.
    option.state = QStyle::State_Enabled | (c.selected ? QStyle::State_Selected : QStyle::State_None);
    {
      QPainter painter(&image);
      delegate->paint(&painter, option, view->model()->index(c.row, 0));
    }
    // This pixel lies near the bottom right corner of the 120 by 20 image, clear of the short
    // text, so it holds the item's background.
    EXPECT_EQ(image.pixel(118, 18), c.highlighted ? highlight.rgb() : QColor(Qt::white).rgb());
    QRgb darkest = 0xFFFFFFFF;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x)
        if (qGray(image.pixel(x, y)) < qGray(darkest)) darkest = image.pixel(x, y);
    // The mask drops the alpha byte, which the table's colours leave at zero.
    EXPECT_EQ(darkest & 0xFFFFFF, c.text);
  }
}

// Each case sets up a project, chooses a module and clicks OK. A second board is refused with one
// box for each board already there, skipping the I/O module between them. Too many points only
// warn: 12 inputs of the main unit and twice 128 make 268, which is 12 over 256, the X(12) of the
// message. With two unknown names the sum is only 12 + 128 = 140, so no box appears.
TEST_F(SetModulTest, OkChecks) {
  const QString board = "模块增加: 主机上已存在一个I/O模板 : %1";
  struct Case {
    const char* name;
    const char* mainUnit;
    std::initializer_list<const char*> project;
    const char* chosen;  // null: nothing chosen
    QStringList boxes;
    bool closes;
  };
  const Case cases[] = {
      {"no selection", "Vks-20MA", {}, nullptr, {}, false},
      {"a second board",
       "Vks-20MA",
       {"Vks-B2DA", "Vks-16X", "Vks-B4AD"},
       "Vks-B2DA",
       {board.arg("Vks-B2DA"), board.arg("Vks-B4AD")},
       false},
      {"a first board", "Vks-20MA", {"Vks-16X"}, "Vks-B4AD", {}, true},
      {"a Vks unit over 256 X",
       "Vks-20MA",
       {"Vks-128X"},
       "Vks-128X",
       {"模块增加: 超过输入X(12)/输出Y(0)/X+Y(0)/输入IR(0)输出OR(0)/温度模块(0) [!]"},
       true},
      {"a name missing from the database counts nothing",
       "Vks-20MA",
       {"Vks-999X", "Vks-999X"},
       "Vks-128X",
       {},
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Shown.clear();
    SetProject(c.mainUnit, c.project);
    TFormSetModul& d = Open();
    if (c.chosen) Choose(d.ComboBoxName, c.chosen);
    QTest::mouseClick(d.BitBtnOK, Qt::LeftButton);
    EXPECT_EQ(Shown, c.boxes);
    // Boxes alone do not tell whether OK was refused, as the warning about points also shows one;
    // the dialog staying open does.
    EXPECT_EQ(d.isVisible(), !c.closes);
    if (c.closes) {
      EXPECT_EQ(d.result(), QDialog::Accepted);
      EXPECT_EQ(d.ChosenName(), c.chosen);
      continue;
    }
    EXPECT_EQ(d.focusWidget(), d.ComboBoxName) << "the list has the dialog's focus";
    // A refused dialog is still open and must be hidden, or the next Open() would not rebuild its
    // list. An accepted one has already closed itself.
    d.hide();
  }
}

TEST_F(SetModulTest, ThreeTemperatureModulesOnAJqUnitWarnAndClose) {
  // With the module chosen below the project comes to three temperature modules, and the message
  // gives 1 as the number over the limit.
  SetProject("Jq-20M", {"Jq-6TC", "Jq-6RTD"});
  TFormSetModul& d = *FormSetModul;
  d.ShowBoards = d.ShowIO = true;
  d.MinOS = 0x500;
  d.MaxOS = 0x5FF;
  d.show();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
  Choose(d.ComboBoxName, "Jq-6TC");
  // Return pressed in the list works like a click on OK.
  QTest::keyClick(d.ComboBoxName, Qt::Key_Return);
  EXPECT_EQ(Shown, QStringList{"模块增加: 超过输入X(0)/输出Y(0)/X+Y(0)/输入IR(0)输出OR(0)/温度模块(1) [!]"});
  EXPECT_FALSE(d.isVisible());
  EXPECT_EQ(d.result(), QDialog::Accepted);
}

TEST_F(SetModulTest, TheSeparatorIsNoChoice) {
  LoadWithOem("[OEMNo]\nTag=7\n[OEMModules]\nI0000=Vks-16X\nJ0000=AC-16X\n");
  SetProject("Vks-20MA", {});
  TFormSetModul& d = Open();
  d.ComboBoxName->setFocus();
  // From no selection the first Down reaches the OEM's model in row 0 and the second the separator
  // in row 1, so the keys do stop on it.
  QTest::keyClick(d.ComboBoxName, Qt::Key_Down);
  QTest::keyClick(d.ComboBoxName, Qt::Key_Down);
  ASSERT_EQ(d.ComboBoxName->currentText(), kModuleSeparator);
  QTest::mouseClick(d.BitBtnOK, Qt::LeftButton);
  EXPECT_TRUE(d.isVisible());
  // ChosenName() is empty on the separator, so its text can't be taken for a module's name.
  EXPECT_EQ(d.ChosenName(), "");
  QTest::keyClick(d.ComboBoxName, Qt::Key_Down);
  EXPECT_EQ(d.ComboBoxName->currentText(), "Vks-B2DA");
  QTest::mouseClick(d.BitBtnOK, Qt::LeftButton);
  EXPECT_EQ(d.result(), QDialog::Accepted) << "a grey item can be chosen";
  EXPECT_EQ(d.ChosenName(), "Vks-B2DA");
}

TEST_F(SetModulTest, CancelChangesNothing) {
  SetProject("Vks-20MA", {"Vks-B2DA"});
  TFormSetModul& d = Open();
  // With Vks-B2DA in the project this second board would raise a box on OK, so the empty list of
  // boxes below shows that Cancel skips the checks.
  Choose(d.ComboBoxName, "Vks-B4AD");
  QTest::mouseClick(d.BitBtnCancel, Qt::LeftButton);
  EXPECT_EQ(d.result(), QDialog::Rejected);
  EXPECT_TRUE(Shown.isEmpty()) << "no checks on Cancel";
  EXPECT_EQ(Quillon->IOModules->size(), 1u);
}

}  // namespace
