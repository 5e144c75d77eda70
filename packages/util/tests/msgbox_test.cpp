/*
 * Checks message box functions that take Win32 flags and return Win32 results but are built on
 * QMessageBox. The fixture installs an answer callback that receives each box, copies its
 * properties into seen_ and returns press_ as the pressed button. A test sets press_ first if it
 * wants something other than Ok, calls a box function, then compares seen_ and the returned id.
 */
#include "tvutil/MsgBox.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetrics>
#include <QLayout>
#include <QPushButton>

#include "platform/QtGbk.h"
#include "tvutil/MsgBoxHook.h"

namespace {

constexpr int kCaption = 1005;   // "联机精灵"
constexpr int kText = 1020;      // "开启档案"
constexpr int kNoText = 1006;    // no string with this id
constexpr int kTwoLines = 1036;  // a text with a line break

// What the last box looked like.
struct Seen {
  // These are copies because the box is only at hand while the callback runs.
  QString text, caption;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  QMessageBox::StandardButtons buttons;
  QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
  Qt::WindowModality modality = Qt::NonModal;
};

class MsgBoxTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The callback holds this, so it must not stay installed after the fixture is gone; TearDown
    // puts the previous one back.
    old_ = SetMsgBoxAnswer([this](QMessageBox& box) { return Record(box); });
  }
  void TearDown() override { SetMsgBoxAnswer(old_); }

  QMessageBox::StandardButton Record(QMessageBox& box) {
    seen_.text = box.text();
    seen_.caption = box.windowTitle();
    seen_.icon = box.icon();
    seen_.buttons = box.standardButtons();
    // defaultButton() gives a widget pointer, which is turned into its enum value so that the
    // tables can name it.
    seen_.defaultButton = box.standardButton(box.defaultButton());
    seen_.modality = box.windowModality();
    return press_;
  }

  Seen seen_;
  QMessageBox::StandardButton press_ = QMessageBox::Ok;
  TMsgBoxAnswer old_;
};

using SB = QMessageBox;

}  // namespace

TEST_F(MsgBoxTest, AnIdWithoutTextShowsAnEmptyTextAndReturnsOk) {
  EXPECT_EQ(ErrorBox(kNoText, kCaption), IDOK);
  EXPECT_EQ(seen_.text, "");
  EXPECT_EQ(seen_.caption, QString::fromUtf8("联机精灵"));
  EXPECT_EQ(seen_.icon, QMessageBox::Critical);
  EXPECT_EQ(seen_.buttons, SB::Ok);
  EXPECT_EQ(seen_.modality, Qt::ApplicationModal);
}

TEST_F(MsgBoxTest, TextsComeFromTheStringTable) {
  MsgBox(kText, kCaption, 0);
  EXPECT_EQ(seen_.text, QString::fromUtf8("开启档案"));
  MsgBox(kTwoLines, kCaption, 0);
  // A line break has to reach Qt as a bare line feed, with no CR left in the text.
  EXPECT_TRUE(seen_.text.contains('\n'));
  EXPECT_FALSE(seen_.text.contains('\r'));
}

TEST_F(MsgBoxTest, FlagsSelectIconButtonsAndDefault) {
  struct Case {
    int flags;
    QMessageBox::Icon icon;
    QMessageBox::StandardButtons buttons;
    QMessageBox::StandardButton def;
  };
  // The flags combine Win32 bit groups: the low four bits choose the buttons, 0x70 the icon and
  // 0xF00 the default button. So 36 is 0x24, the question icon (0x20) with Yes and No (4), and 67
  // is 0x43, the information icon (0x40) with Yes, No and Cancel (3). A default beyond the last
  // button falls back to the first.
  const Case cases[] = {
      {16, SB::Critical, SB::Ok, SB::Ok},
      {36, SB::Question, SB::Yes | SB::No, SB::Yes},
      {52, SB::Warning, SB::Yes | SB::No, SB::Yes},
      {35, SB::Question, SB::Yes | SB::No | SB::Cancel, SB::Yes},
      {67, SB::Information, SB::Yes | SB::No | SB::Cancel, SB::Yes},
      {0x30, SB::Warning, SB::Ok, SB::Ok},
      {0x40, SB::Information, SB::Ok, SB::Ok},
      {MB_OKCANCEL, SB::NoIcon, SB::Ok | SB::Cancel, SB::Ok},
      {MB_ABORTRETRYIGNORE, SB::NoIcon, SB::Abort | SB::Retry | SB::Ignore, SB::Abort},
      {MB_RETRYCANCEL, SB::NoIcon, SB::Retry | SB::Cancel, SB::Retry},
      {MB_YESNO | MB_DEFBUTTON2, SB::NoIcon, SB::Yes | SB::No, SB::No},
      {MB_YESNOCANCEL | MB_DEFBUTTON3, SB::NoIcon, SB::Yes | SB::No | SB::Cancel, SB::Cancel},
      {MB_YESNO | MB_DEFBUTTON3, SB::NoIcon, SB::Yes | SB::No, SB::Yes},  // no third button
      {0x0F | 0x70, SB::NoIcon, SB::Ok, SB::Ok},                          // unknown type and icon
  };
  for (const Case& c : cases) {
    MsgBox(kText, kCaption, c.flags);
    EXPECT_EQ(seen_.icon, c.icon) << c.flags;
    EXPECT_EQ(seen_.buttons, c.buttons) << c.flags;
    EXPECT_EQ(seen_.defaultButton, c.def) << c.flags;
  }
  WarningBox(kText, kCaption);
  EXPECT_EQ(seen_.icon, SB::Warning);
  InformationBox(kText, kCaption);
  EXPECT_EQ(seen_.icon, SB::Information);
}

TEST_F(MsgBoxTest, ThePressedButtonIsReturnedAsItsWin32Result) {
  struct Case {
    int flags;
    QMessageBox::StandardButton press;
    int want;
  };
  // The result depends on the flags as well as the button: Retry gives IDRETRY in an
  // abort/retry/ignore box but IDTRYAGAIN in a cancel/try/continue box. A box closed without a
  // button gives IDCANCEL if it has Cancel and IDOK if Ok is its only button; with just Yes and No
  // neither fits, and the result is 0.
  const Case cases[] = {
      {36, SB::Yes, IDYES},
      {36, SB::No, IDNO},
      {35, SB::Cancel, IDCANCEL},
      {MB_OKCANCEL, SB::Ok, IDOK},
      {MB_ABORTRETRYIGNORE, SB::Abort, IDABORT},
      {MB_ABORTRETRYIGNORE, SB::Retry, IDRETRY},
      {MB_ABORTRETRYIGNORE, SB::Ignore, IDIGNORE},
      {MB_CANCELTRYCONTINUE, SB::Retry, IDTRYAGAIN},
      {MB_CANCELTRYCONTINUE, SB::Ignore, IDCONTINUE},
      // Closed without a button.
      {35, SB::NoButton, IDCANCEL},
      {0, SB::NoButton, IDOK},
      {36, SB::NoButton, 0},
  };
  for (const Case& c : cases) {
    // Must be set before the call, since Record reads it while MsgBox runs.
    press_ = c.press;
    EXPECT_EQ(MsgBox(kText, kCaption, c.flags), c.want) << c.flags << " " << c.press;
  }
}

TEST_F(MsgBoxTest, ACaptionTextTakesThePlaceOfTheCaptionId) {
  // The caption arrives as GBK bytes and must be converted for Qt, while the text is still looked
  // up by its id.
  EXPECT_EQ(MsgBoxCaption(kText, "\xC3\xDC\xC2\xEB", MB_OK | MB_ICONSTOP), IDOK);  // "密码" in GBK
  EXPECT_EQ(seen_.text, QString::fromUtf8("开启档案"));
  EXPECT_EQ(seen_.caption, QString::fromUtf8("密码"));
  EXPECT_EQ(seen_.icon, QMessageBox::Critical);
}

TEST_F(MsgBoxTest, ANarrowBoxKeepsTheWidthItsCaptionNeeds) {
  // A short text under a longer caption: the title bar grows only with the box.
  const QString caption = QString::fromUtf8("网络编译 - 阶梯图程序单元编译");
  int minimum = 0;
  // Replaces the fixture's callback, so seen_ isn't filled here. It refers to a local variable and
  // may only run during this test; TearDown removes it. The layout has to be measured inside,
  // while the box exists.
  SetMsgBoxAnswer([&minimum](QMessageBox& box) {
    minimum = box.layout()->totalMinimumSize().width();
    return QMessageBox::Ok;
  });
  MsgBoxCaption(kText, ToGbk(caption), MB_OK | MB_ICONSTOP);
  // The needed width is computed from the running application's font, so the check doesn't depend
  // on which fonts are installed.
  EXPECT_GE(minimum, QFontMetrics(QApplication::font()).horizontalAdvance(caption) + 100);
}
