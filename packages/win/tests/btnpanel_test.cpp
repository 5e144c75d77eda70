/*
 * Checks how the panel places its three buttons, what size it asks for, and what a click does to
 * the dialog around it. The layout tests set a size, switch buttons on or off and compare geometry
 * with pixel values worked out from the panel's centre. The click tests put the panel in a real
 * dialog and look at handler calls, visibility and result code.
 */
#include "tvwin/BtnPanel.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QPushButton>
#include <QSizeGrip>

namespace {

std::vector<int> Lefts(const TTvBtnPanel& p) {
  return {p.OkButton()->x(), p.CancelButton()->x(), p.HelpButton()->x()};
}
std::vector<int> Widths(const TTvBtnPanel& p) {
  return {p.OkButton()->width(), p.CancelButton()->width(), p.HelpButton()->width()};
}
using V = std::vector<int>;

}  // namespace

TEST(BtnPanel, Defaults) {
  TTvBtnPanel p;
  EXPECT_EQ(p.size(), QSize(185, 41));
  EXPECT_TRUE(p.SizeGrip());
  EXPECT_EQ(p.BtnWidth(), 75);
  EXPECT_TRUE(p.OkBtn() && p.CancelBtn() && p.HelpBtn());
  EXPECT_EQ(p.OkCaption(), "OK");
  EXPECT_EQ(p.CancelCaption(), "Cancel");
  EXPECT_EQ(p.HelpCaption(), "&Help");
  EXPECT_EQ(p.OkButton()->height(), 25);
  // These four bytes are two characters: the button shows them as Unicode text, while the caption
  // getter gives the same bytes back.
  p.SetOkCaption("\xc8\xb7\xb6\xa8");  // GBK
  EXPECT_EQ(p.OkButton()->text(), QString::fromUtf8("确定"));
  EXPECT_EQ(p.OkCaption(), "\xc8\xb7\xb6\xa8");
}

TEST(BtnPanel, ButtonsAreCentredInARow) {
  struct Case {
    const char* name;
    bool ok, cancel, help;
    V lefts, widths;
  };
  // At width 300 the centre is 150. Three buttons put Cancel at 150 - 37 = 113, with the others 79
  // pixels to either side; two leave a gap of 4 around the centre, at 73 and 152. A left of -1
  // means the position is not checked, and a hidden button must have width 0.
  const Case cases[] = {
      {"Three", true, true, true, {34, 113, 192}, {75, 75, 75}},
      {"HelpHidden", true, true, false, {73, 152, -1}, {75, 75, 0}},
      {"OkHidden", false, true, true, {-1, 73, 152}, {0, 75, 75}},
      {"OnlyCancel", false, true, false, {-1, 113, -1}, {0, 75, 0}},
      {"NoneShown", false, false, false, {-1, -1, -1}, {0, 0, 0}},
  };
  for (const Case& c : cases) {
    TTvBtnPanel p;
    p.resize(300, 41);
    p.show();
    p.SetOkBtn(c.ok);
    p.SetCancelBtn(c.cancel);
    p.SetHelpBtn(c.help);
    EXPECT_EQ(Widths(p), c.widths) << c.name;
    V lefts = Lefts(p);
    for (size_t i = 0; i < 3; ++i) {
      if (c.lefts[i] >= 0) {
        EXPECT_EQ(lefts[i], c.lefts[i]) << c.name << " button " << i;
      }
    }
    for (QPushButton* b : {p.OkButton(), p.CancelButton(), p.HelpButton()}) {
      if (!b->isHidden()) {
        // Half of 41 is 20, less half of the button height 25, which is 12, gives 8.
        EXPECT_EQ(b->y(), 8) << c.name;
      }
    }
  }
}

TEST(BtnPanel, HintHoldsEveryShownButton) {
  struct Case {
    const char* name;
    bool ok, cancel, help;
    int btnWidth;
    QSize hint;
  };
  // The hints equal twice the longer reach from the centre plus 16, and at least 185. Three at 110
  // reach 55 + 5 + 110 = 170 to the right, so 340 + 16 = 356. One at 201 reaches 101, so 218. Two
  // at 75 would need only 170 and stay at 185.
  const Case cases[] = {
      {"Three", true, true, true, 75, {250, 41}},
      {"ThreeWide", true, true, true, 110, {356, 41}},
      {"TwoKeepTheDesignedSize", true, true, false, 75, {185, 41}},
      {"TwoWide", true, false, true, 120, {260, 41}},
      {"OneOdd", false, true, false, 201, {218, 41}},
  };
  for (const Case& c : cases) {
    TTvBtnPanel p;
    p.SetOkBtn(c.ok);
    p.SetCancelBtn(c.cancel);
    p.SetHelpBtn(c.help);
    p.SetBtnWidth(c.btnWidth);
    EXPECT_EQ(p.sizeHint(), c.hint) << c.name;
    EXPECT_EQ(p.minimumSizeHint(), c.hint) << c.name;
    // A layout that gives the panel just its hint cuts no button.
    p.resize(p.sizeHint());
    p.show();
    for (QPushButton* b : {p.OkButton(), p.CancelButton(), p.HelpButton()}) {
      if (!b->isHidden()) {
        EXPECT_TRUE(p.rect().contains(b->geometry())) << c.name << " " << b->text().toStdString();
      }
    }
  }
}

TEST(BtnPanel, RearrangesOnlyOnChange) {
  TTvBtnPanel p;
  p.resize(300, 41);
  p.show();
  // Moved by hand as a probe: a new layout would put the button back at 34, so staying at (0, 0)
  // shows that setting unchanged values did nothing.
  p.OkButton()->move(0, 0);
  p.SetBtnWidth(75);
  p.SetOkBtn(true);
  EXPECT_EQ(p.OkButton()->pos(), QPoint(0, 0));

  p.SetBtnWidth(80);
  // Works out to 26, 110 and 195; with an even width the right gap is 5 and the left one 4.
  EXPECT_EQ(Lefts(p), (V{150 - 80 - 40 - 4, 110, 150 + 40 + 5}));
  EXPECT_EQ(Widths(p), (V{80, 80, 80}));

  p.resize(400, 61);
  EXPECT_EQ(p.OkButton()->geometry(), QRect(200 - 124, 30 - 12, 80, 25));
}

TEST(BtnPanel, SizeGripSitsInTheCorner) {
  TTvBtnPanel p;
  p.resize(300, 41);
  p.show();
  QSizeGrip* grip = p.findChild<QSizeGrip*>();
  // Stops the test on null, since the pointer is used from here on.
  ASSERT_NE(grip, nullptr);
  EXPECT_FALSE(grip->isHidden());
  QRect r = p.GripRect();
  // QRect::right() is left + width - 1, so the last column of a 300 wide panel is 299.
  EXPECT_EQ(r.right(), 299);
  EXPECT_EQ(r.bottom(), 40);
  EXPECT_GT(r.width(), 0);
  EXPECT_EQ(grip->geometry(), r);
  p.SetSizeGrip(false);
  EXPECT_TRUE(grip->isHidden());
  p.SetSizeGrip(true);
  EXPECT_FALSE(grip->isHidden());
}

TEST(BtnPanel, ButtonsActByTheirKindInADialog) {
  struct Case {
    const char* name;
    int button;  // 0 OK, 1 Cancel, 2 Help
    bool veto;   // the handler keeps the dialog open
    bool visibleAfter;
    int result;
  };
  // The preset result -1 differs from Accepted (1) and Rejected (0), so the Help case can show
  // that the result was left alone. In the veto case the handler's 0 has to keep the dialog open.
  const Case cases[] = {
      {"OkAccepts", 0, false, false, QDialog::Accepted},
      {"OkHandlerKeepsItOpen", 0, true, true, 0},
      {"CancelRejects", 1, false, false, QDialog::Rejected},
      {"HelpOnlyCallsItsHandler", 2, false, true, -1},
  };
  for (const Case& c : cases) {
    QDialog dialog;
    auto* panel = new TTvBtnPanel(&dialog);
    std::vector<QObject*> calls;
    auto handler = [&](QObject* sender) {
      calls.push_back(sender);
      if (c.veto) dialog.setResult(0);
    };
    panel->OnOkClick = handler;
    panel->OnCancelClick = handler;
    panel->OnHelpClick = handler;
    dialog.show();
    dialog.setResult(-1);
    QPushButton* b = c.button == 0   ? panel->OkButton()
                     : c.button == 1 ? panel->CancelButton()
                                     : panel->HelpButton();
    b->click();
    // Compares the whole list, so a second call or another sender would fail too.
    EXPECT_EQ(calls, std::vector<QObject*>{b}) << c.name;
    EXPECT_EQ(dialog.isVisible(), c.visibleAfter) << c.name;
    EXPECT_EQ(dialog.result(), c.result) << c.name;
  }
}

// The page is a plain widget, so an OK click finds no dialog to end and must leave the page
// visible.
TEST(BtnPanel, WorksWithoutHandlersOrDialog) {
  QWidget page;
  auto* panel = new TTvBtnPanel(&page);
  page.show();
  panel->OkButton()->click();
  panel->HelpButton()->click();
  EXPECT_TRUE(page.isVisible());
}
