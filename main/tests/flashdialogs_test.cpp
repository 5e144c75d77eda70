// The range dialog of the Flash / MEMORY_PACK wizard, typed into as a user
// does: colours, the end shown, and OK refusing what isn't a valid range.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <string>
#include <vector>

#include "link/TFormFlashItem.h"
#include "platform/QtGbk.h"
#include "platform/StringTable.h"
#include "tvutil/MsgBoxHook.h"

namespace {

// The text colours the dialog is expected to use: green for a value it takes, red for one it
// refuses.
const QColor kGreen(0, 128, 0), kRed(255, 0, 0);

QColor TextColour(const QLineEdit* edit) { return edit->palette().color(QPalette::Text); }

class FlashItem : public testing::Test {
 protected:
  void SetUp() override {
    // The hook captures this, so TearDown must put the previous one back before the fixture is
    // destroyed.
    previous = SetMsgBoxAnswer([this](QMessageBox& box) {
      boxes.push_back(box.text());
      return QMessageBox::Ok;
    });
    item.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&item));
  }
  void TearDown() override { SetMsgBoxAnswer(previous); }
  void Type(const char* start, const char* length) {
    // Both fields are emptied before typing, so neither new value is judged against what the
    // previous case left in the other field.
    item.EditAddress->clear();
    item.EditLen->clear();
    QTest::keyClicks(item.EditAddress, start);
    QTest::keyClicks(item.EditLen, length);
  }

  TFormFlashItem item;
  std::vector<QString> boxes;
  TMsgBoxAnswer previous;
};

TEST_F(FlashItem, ColoursAndEndFollowTheTyping) {
  // The end is start + length - 1, so D10 with 2 ends at D11. R3839 takes a length of 1 but not 2,
  // because its range may not run on to R3840. A refused range shows an empty end.
  const struct {
    const char* start;
    const char* length;
    QColor startColour, lengthColour;
    const char* end;
  } cases[] = {
      {"r3839", "1", kGreen, kGreen, "R3839"},  // typed in lower case
      {"R3839", "2", kGreen, kRed, ""},        {"R4165", "1", kGreen, kGreen, "R4165"},
      {"R0", "0", kGreen, kRed, ""},           {"D10", "2", kGreen, kGreen, "D11"},
      {"F8", "1", kRed, kGreen, ""},  // F registers have no flash reference
  };
  for (const auto& c : cases) {
    Type(c.start, c.length);
    EXPECT_EQ(TextColour(item.EditAddress), c.startColour) << c.start;
    // With a bad start the colour of the length is left unchecked, so the last row's length colour
    // has no effect.
    if (c.startColour == kGreen) {
      EXPECT_EQ(TextColour(item.EditLen), c.lengthColour) << c.start << " " << c.length;
    }
    EXPECT_EQ(item.EditEndAdd->text(), c.end) << c.start << " " << c.length;
  }
  EXPECT_EQ(item.EditAddress->text(), "F8");
}

TEST_F(FlashItem, OkRefusesAnInvalidStartThenLength) {
  const struct {
    const char* start;
    const char* length;
    bool accepted;
  } cases[] = {
      {"R4166", "1", false},
      {"", "1", false},
      {"R3839", "2", false},
      {"R3839", "1", true},
  };
  for (const auto& c : cases) {
    // An accepted range hides the dialog, so it is shown again for each case.
    item.show();
    Type(c.start, c.length);
    // Emptied after the typing, so the count below covers just the press of OK.
    boxes.clear();
    QTest::mouseClick(item.BitBtnOK, Qt::LeftButton);
    EXPECT_EQ(item.isVisible(), !c.accepted) << c.start << " " << c.length;
    EXPECT_EQ(boxes.size(), c.accepted ? 0u : 1u);
    if (!c.accepted) {
      EXPECT_EQ(boxes[0], QString::fromUtf8("输入数值错误或超出范围,请重新输入!"));
      // R3839 is the one good start among the refused rows, and there the length is at fault. The
      // start is checked first, so a bad one gets the focus.
      const bool startBad = std::string(c.start) != "R3839";
      EXPECT_EQ(QApplication::focusWidget(), startBad ? item.EditAddress : item.EditLen) << c.start;
    }
  }
}

TEST_F(FlashItem, UpAndDownMoveBetweenTheFields) {
  item.EditAddress->setFocus();
  QTest::keyClick(item.EditAddress, Qt::Key_Down);
  EXPECT_EQ(QApplication::focusWidget(), item.EditLen);
  QTest::keyClick(item.EditLen, Qt::Key_Up);
  EXPECT_EQ(QApplication::focusWidget(), item.EditAddress);
}

}  // namespace
