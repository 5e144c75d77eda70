// Going to a network by number (Ctrl+G) on the real main form: a number that
// names a network without code lands on the nearest network with code before
// it, a number past the unit's end on its last network with code.
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include "editor/TFormGo.h"
#include "support/MainFormDriver.h"
#include "tvwin/BtnPanel.h"

namespace {

using main_form_test::MainFormDriver;
using main_form_test::OnNextDialog;

class GotoRoad : public MainFormDriver {
 protected:
  // Ctrl+G answered with the first unit and the network number typed.
  void GoTo(const char* number) {
    bool asked = false;
    OnNextDialog([&asked, number](QDialog& d) {
      asked = &d == FormGo;
      ASSERT_NE(FormGo, nullptr);
      EXPECT_EQ(FormGo->ListBoxUnit->currentRow(), 0) << "the first main unit is chosen";
      QTest::keyClicks(FormGo->EditNum, number);
      QTest::mouseClick(FormGo->TvBtnPanel->OkButton(), Qt::LeftButton);
    });
    Key(Qt::Key_G, Qt::ControlModifier);
    EXPECT_TRUE(asked) << "the go-to dialog asked for " << number;
  }
};

TEST_F(GotoRoad, ANetworkWithoutCodeLeadsBackToTheLastOneWithCode) {
  OpenRoadProject();
  // A rung in the first network and one three networks below it: the two
  // networks between stay without code.
  const int drawn = 3;
  for (const int net : {0, drawn}) {
    CursorToNet(net);
    CursorToColumn(0);
    TypeElement(Qt::Key_A, "X0");
    TypeElement(Qt::Key_O, "Y0");
    ASSERT_GT(Net(net).Length, 0) << "network " << net;
  }
  ASSERT_EQ(Net(1).Length, 0);
  ASSERT_EQ(Net(2).Length, 0);
  Key(Qt::Key_Home, Qt::ControlModifier);
  ASSERT_EQ(Edit().NetIndex, 0);

  const struct {
    const char* number;
    int net;
  } table[] = {
      {"2", 0},         // networks without code between two with code
      {"3", drawn},     // a network with code is gone to as named
      {"1", 0},         // the other one between
      {"9999", drawn},  // past the end: the last network with code
      {"-3", 0},        // below 0 counts as 0
  };
  for (const auto& c : table) {
    GoTo(c.number);
    EXPECT_EQ(Edit().NetIndex, c.net) << "network " << c.number;
    EXPECT_EQ(Edit().Row, 0) << "network " << c.number;
    EXPECT_EQ(Edit().Column, 0) << "network " << c.number;
  }
}

}  // namespace
