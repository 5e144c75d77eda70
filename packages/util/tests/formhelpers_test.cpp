/*
 * Tests the packing of shift states into bits, the placing of pop-up windows and the hex dump
 * rows. AlignForm puts a window against a rectangle given relative to an origin, turns to the
 * other side where there is no room and keeps the window on the screen. The dump functions append
 * rows of fixed width to a string list. The tests need a running QApplication, and the last
 * placement check needs a platform that draws window frames.
 */
#include "tvutil/FormHelpers.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QScreen>
#include <QWidget>

#include "platform/StringList.h"

namespace {}  // namespace

TEST(ShiftKey, MapsEveryMemberToItsBit) {
  struct Case {
    TShiftState state;
    unsigned short want;
  };
  // Shift, Alt, Ctrl and left button are bits 0 to 3, so Ctrl with the left button is 4 + 8 =
  // 0x0C.
  const Case cases[] = {
      {{}, 0},
      {{ssCtrl, ssLeft}, 0x0C},
      {{ssShift}, 0x01},
      {{ssAlt}, 0x02},
      {{ssRight}, 0x10},
      {{ssMiddle}, 0x20},
      {{ssDouble}, 0x40},
      {{ssShift, ssAlt, ssCtrl, ssLeft, ssRight, ssMiddle, ssDouble}, 0x7F},
  };
  for (const Case& c : cases) EXPECT_EQ(ShiftKey(c.state), c.want);
  EXPECT_EQ(ShiftKey(ShiftStateOf(Qt::ControlModifier, Qt::LeftButton, false)), 0x0C);
  // Shift 1, Alt 2, right 0x10, middle 0x20 and double 0x40 add up to 0x73.
  EXPECT_EQ(
      ShiftKey(ShiftStateOf(Qt::ShiftModifier | Qt::AltModifier, Qt::RightButton | Qt::MiddleButton, true)),
      0x73);
}

TEST(AlignForm, KeepsThePopUpOnTheScreen) {
  const QSize screen = QGuiApplication::primaryScreen()->geometry().size();
  const int W = screen.width(), H = screen.height();
  struct Case {
    const char* name;
    QPoint origin;
    QRect rect;
    TAlign where;
    QPoint start;
    QPoint want;  // the form is 120 x 100
  };
  // Above, the form keeps one pixel free: 300 - 100 - 1 = 199. Below, it touches the rectangle: 20
  // + 20 = 40. At the right edge x is pulled back to W - 120. Even alLeft, which does no placing
  // here, has its y of -8 raised to 0.
  const Case cases[] = {
      {"TopAbove", {10, 300}, {5, 0, 40, 20}, alTop, {1, 1}, {15, 300 - 100 - 1}},
      {"TopNoRoomGoesBelow", {0, 20}, {50, 0, 40, 20}, alTop, {1, 1}, {50, 40}},
      {"BottomBelow", {0, 0}, {50, 100, 40, 25}, alBottom, {1, 1}, {50, 125}},
      {"BottomNoRoomGoesAbove", {0, 0}, {50, H - 50, 40, 20}, alBottom, {1, 1}, {50, H - 50 - 101}},
      {"BottomAtTheRightEdge", {0, 0}, {W - 30, 100, 40, 20}, alBottom, {1, 1}, {W - 120, 120}},
      {"BottomNearTheTop", {0, 0}, {10, 10, 10, 10}, alBottom, {1, 1}, {10, 20}},
      {"NoneLeavesTheForm", {0, 0}, {10, 10, 10, 10}, alNone, {7, 8}, {7, 8}},
      {"NoneButAboveTheScreen", {0, 0}, {10, 10, 10, 10}, alLeft, {7, -8}, {7, 0}},
  };
  for (const Case& c : cases) {
    QWidget form(nullptr, Qt::Popup);
    form.resize(120, 100);
    form.move(c.start);
    AlignForm(c.origin, c.rect, c.where, &form);
    EXPECT_EQ(form.pos(), c.want) << c.name;
    EXPECT_EQ(form.size(), QSize(120, 100)) << c.name;
  }

  // A rectangle too tall for either side: above fails, below passes the
  // bottom, so the form goes above it and is then pulled to Top 0.
  QWidget tall(nullptr, Qt::Popup);
  tall.resize(120, H);
  AlignForm({0, 0}, QRect(0, 10, 20, 20), alBottom, &tall);
  EXPECT_EQ(tall.pos(), QPoint(0, 0));

  QWidget client(nullptr, Qt::Popup);
  AlignForm({100, 50}, QRect(10, 20, 200, 80), alClient, &client);
  // alClient takes over the rectangle's size as well as its place: 100 + 10 = 110 and 50 + 20 =
  // 70.
  EXPECT_EQ(client.geometry(), QRect(110, 70, 200, 80));

  // A shown window with a frame: the whole window, frame included, covers
  // the rectangle, as a form's position and size include its frame.
  QWidget framed;
  framed.resize(50, 50);
  framed.show();
  // The frame is known only after the window system's events are handled; before that the two
  // sizes compared below could be equal.
  QApplication::processEvents();
  ASSERT_NE(framed.frameGeometry().size(), framed.size()) << "the platform draws no frame";
  AlignForm({100, 50}, QRect(10, 20, 200, 80), alClient, &framed);
  EXPECT_EQ(framed.frameGeometry(), QRect(110, 70, 200, 80));
}

TEST(MemDump, ByteRows) {
  unsigned char data[20];
  for (int i = 0; i < 20; ++i) data[i] = static_cast<unsigned char>(0x3C + i);
  // 00, 7F and D6 fall outside printable ASCII and must appear as dots.
  data[1] = 0x00;
  data[2] = 0x7F;
  data[3] = 0xD6;
  TStringList lines;
  lines.Add("before");
  ASSERT_TRUE(MemDump(&lines, data, 20));
  // The earlier line stays, as rows are appended: 1 + 2 = 3.
  ASSERT_EQ(lines.Count(), 3);
  EXPECT_EQ(lines[1], ":00000000  3C 00 7F D6 40 41 42 43 44 45 46 47 48 49 4A 4B  <...@ABCDEFGHIJK");
  EXPECT_EQ(lines[2], ":00000010  4C 4D 4E 4F                                      LMNO            ");
  // 11 characters of offset, 47 of hex, 2 blanks and 16 of text.
  EXPECT_EQ(lines[1].size(), 76u);
  EXPECT_EQ(lines[2].size(), 76u);

  // A count of 0 succeeds without adding a row, while a null list or null data fails.
  EXPECT_TRUE(MemDump(&lines, data, 0));
  EXPECT_EQ(lines.Count(), 3);
  EXPECT_FALSE(MemDump(nullptr, data, 4));
  EXPECT_FALSE(MemDump(&lines, nullptr, 4));
}

TEST(MemDump, WordRows) {
  unsigned short words[9] = {0x4142, 0x0043, 0xFFFF, 1, 2, 3, 4, 5, 0x5A31};
  TStringList lines;
  ASSERT_TRUE(WordMemDump(&lines, words, 9));
  ASSERT_EQ(lines.Count(), 2);
  // Each word prints its high byte first in the text part, so 0x4142 reads "AB". The offset counts
  // words, not bytes, so the next row starts at 8.
  EXPECT_EQ(lines[0], ":00000000  4142 0043 FFFF 0001 0002 0003 0004 0005    AB.C............");
  EXPECT_EQ(lines[1], ":00000008  5A31                                       Z1              ");
  EXPECT_EQ(lines[0].size(), 70u);
  EXPECT_EQ(lines[1].size(), 70u);
  EXPECT_FALSE(WordMemDump(nullptr, words, 1));
}
