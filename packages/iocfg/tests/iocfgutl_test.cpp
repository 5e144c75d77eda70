// The widget fillers of the point definitions on real widgets, and the
// warning of the resource checks through the message-box hook.
#include "tviocfg/Iocfgutl.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QListWidget>
#include <QSignalSpy>
#include <QTreeWidget>
#include <array>

#include "platform/StringTable.h"
#include "support/TestBlocks.h"
#include "tvutil/MsgBoxHook.h"

namespace {

QStringList Items(const QComboBox& box) {
  QStringList out;
  for (int i = 0; i < box.count(); ++i) out << box.itemText(i);
  return out;
}

// Records the boxes shown while it lives.
class Boxes {
 public:
  Boxes() {
    // The handler captures this, so the object must stay where it was built for as long as the
    // handler is installed. The handler it replaces is kept and put back by the destructor, so one
    // test's recorder does not reach into the next.
    old_ = SetMsgBoxAnswer([this](QMessageBox& box) {
      shown << box.windowTitle() + "|" + box.text();
      icons << box.icon();
      return QMessageBox::Ok;
    });
  }
  ~Boxes() { SetMsgBoxAnswer(old_); }
  QStringList shown;
  QList<QMessageBox::Icon> icons;

 private:
  TMsgBoxAnswer old_;
};

TEST(CounterBox, FilledForItsRoleWithoutChangeSignals) {
  Block b = FreeBlock();
  *GetXDefPoint(b.data(), 5) = 0x2A;  // HSC5 B phase
  QComboBox box;
  // The role reaches SetHSC through the Tag property and not as an argument, so it has to be set
  // before the call. The second role lists the odd inputs here; the first role gives a different
  // list further down.
  box.setProperty("Tag", crSecond);
  // Filling the box must not look like a choice by the user, so the spy has to stay at zero
  // through every refill of this test.
  QSignalSpy changes(&box, &QComboBox::currentIndexChanged);
  EXPECT_TRUE(SetHSC(19, b.data(), 16, false, 5, ckAB, &box));
  EXPECT_EQ(Items(box), (QStringList{"", "X1", "X3", "X5", "X7", "X9", "X11", "X13", "X15"}));
  EXPECT_EQ(box.currentText(), "X5");
  EXPECT_FALSE(box.isEnabled());
  EXPECT_EQ(box.palette().color(QPalette::Base), QApplication::palette(&box).color(QPalette::Button));
  EXPECT_EQ(changes.count(), 0);

  box.setProperty("Tag", crFirst);
  EXPECT_TRUE(SetHSC(20, b.data(), 16, true, 2, ckUD, &box));
  EXPECT_EQ(Items(box), (QStringList{"", "X8", "X4", "X5"}));
  // No input byte holds 0x15 yet, the code of HSC2's first input (2 * 8 + 5), so the blank item at
  // index 0 is current. That differs from -1 below, where an input has the code but is not in the
  // list.
  EXPECT_EQ(box.currentIndex(), 0);
  EXPECT_TRUE(box.isEnabled());
  EXPECT_EQ(box.palette().color(QPalette::Base), QApplication::palette(&box).color(QPalette::Base));

  // An input the list doesn't offer leaves nothing selected.
  *GetXDefPoint(b.data(), 6) = 0x15;  // HSC2 UP on X6
  EXPECT_TRUE(SetHSC(20, b.data(), 16, true, 2, ckUD, &box));
  EXPECT_EQ(box.currentIndex(), -1);
  *GetXDefPoint(b.data(), 6) = 0xFF;
  *GetXDefPoint(b.data(), 4) = 0x15;
  // The code has moved from X6 to X4, which the list does offer, so the selection lands on it
  // again, still without a signal.
  EXPECT_TRUE(SetHSCTDefault(b.data(), 16, 2, ckUD, &box));
  EXPECT_EQ(box.currentText(), "X4");
  EXPECT_EQ(changes.count(), 0);
}

TEST(UsageList, RowsOfInputsAndOutputsRefilledByTheInterruptFunctions) {
  Block b = FreeBlock();
  QTreeWidget view;
  view.setColumnCount(2);
  EXPECT_TRUE(SetXIntDef(b.data(), 16, 3, 2, &view));
  // There is one row per input, so the row index is the input number; column 0 holds the name and
  // column 1 the use.
  ASSERT_EQ(view.topLevelItemCount(), 16);
  EXPECT_EQ(view.topLevelItem(3)->text(0), "X3");
  EXPECT_EQ(view.topLevelItem(3)->text(1), QString::fromUtf8("INT3,正,负缘"));

  *GetXDefPoint(b.data(), 4) = 0x14;
  const Block before = b;
  // X4 already carries 0x14, a code of counter 2 (2 * 8 + 4). Turning it into an interrupt is
  // refused, and the block must stay as it was.
  EXPECT_FALSE(SetXIntDef(b.data(), 16, 4, 0, &view));
  EXPECT_EQ(b, before);

  EXPECT_TRUE(SetXYIntDef(b.data(), 16, 8, 5, 1, &view));
  // The XY variant lists 16 inputs, one separator row and 8 outputs, so output n sits in row 17 +
  // n.
  ASSERT_EQ(view.topLevelItemCount(), 16 + 1 + 8);
  EXPECT_EQ(view.topLevelItem(16)->text(0), "----------------------");
  EXPECT_EQ(view.topLevelItem(17)->text(0), "Y0");
  EXPECT_EQ(view.topLevelItem(17)->text(1), QString::fromUtf8("未定义"));

  // The view is rebuilt from scratch: the X variant leaves 16 rows although the XY variant had
  // just filled 25.
  EXPECT_TRUE(ClearIntDef(b.data(), 16, 3, &view, 0xFF));
  EXPECT_EQ(view.topLevelItemCount(), 16);
  EXPECT_EQ(view.topLevelItem(3)->text(1), QString::fromUtf8("未定义"));
  EXPECT_TRUE(ClearXYIntDef(b.data(), 16, 8, 5, &view, 0));
  EXPECT_EQ(view.topLevelItem(5)->text(1), QString::fromUtf8("未定义"));
  EXPECT_EQ(view.topLevelItemCount(), 25);
  EXPECT_FALSE(ClearIntDef(b.data(), 16, 16, &view, 0));

  // The counter number selects what is freed, not an input number: 0x14 on X4 belongs to counter
  // 2, so that byte becomes the 0xFF passed last.
  EXPECT_TRUE(ClearHSCTDef(b.data(), 16, 2, &view, 0xFF));
  EXPECT_EQ(*GetXDefPoint(b.data(), 4), 0xFF);
  EXPECT_EQ(view.topLevelItem(4)->text(1), QString::fromUtf8("未定义"));
}

TEST(InterruptBoxes, CheckAndEdgeFollowTheByte) {
  Block b = FreeBlock();
  *GetXDefPoint(b.data(), 2) = 0x81;
  QCheckBox check;
  QComboBox edge;
  edge.addItems({"0", "1", "2"});
  // Byte 0x81 has bit 7 set, which checks the box, and the rest, 1, is the edge item. A free input
  // clears the check, goes back to item 0 and disables the edge box.
  EXPECT_TRUE(GetXIntDef(b.data(), 16, 2, &check, &edge));
  EXPECT_TRUE(check.isChecked());
  EXPECT_EQ(edge.currentIndex(), 1);
  EXPECT_TRUE(edge.isEnabled());
  EXPECT_TRUE(GetXIntDef(b.data(), 16, 3, &check, &edge));
  EXPECT_FALSE(check.isChecked());
  EXPECT_EQ(edge.currentIndex(), 0);
  EXPECT_FALSE(edge.isEnabled());
  // The edge box is optional: with null the check box is still updated.
  EXPECT_TRUE(GetXIntDef(b.data(), 16, 2, &check, nullptr));
  EXPECT_TRUE(check.isChecked());
  EXPECT_FALSE(GetXIntDef(b.data(), 16, 16, &check, &edge));
}

TEST(ResourceCheck, WarnsOnlyForAnInputInUse) {
  Block b = FreeBlock();
  *GetXDefPoint(b.data(), 7) = 0x80;
  Boxes boxes;
  // The Ex variant also needs the following input. An input that does not exist and a name that is
  // no input both fail without a message, so a false result alone does not mean that the user was
  // told.
  EXPECT_FALSE(CheckResourceEx(b.data(), 16, "X15"));  // X16 does not exist
  EXPECT_FALSE(CheckResource(b.data(), 16, "Y1"));
  EXPECT_TRUE(CheckResource(b.data(), 16, "X6"));
  EXPECT_TRUE(boxes.shown.isEmpty());

  EXPECT_FALSE(CheckResourceEx(b.data(), 16, "X6"));  // its B input X7 is taken
  EXPECT_FALSE(CheckResource(b.data(), 16, "X7"));
  const QString want =
      QString::fromStdString(std::string("输入设定") + "|" + std::string("输入资源已定义,无法重复定义!"));
  EXPECT_EQ(boxes.shown, (QStringList{want, want}));
  EXPECT_EQ(boxes.icons.value(0), QMessageBox::Warning);
  EXPECT_EQ(want, QString::fromUtf8("输入设定|输入资源已定义,无法重复定义!"));
}

TEST(RetentiveList, ChecksFollowLatchCoilBits) {
  Block b{};
  // Output n is bit n % 8 of byte 176 + n / 8: 0x81 marks Y0 and Y7, and 0x40 in byte 207 marks 31
  // * 8 + 6 = Y254.
  b[176] = 0x81;
  b[207] = 0x40;
  QListWidget list;
  EXPECT_TRUE(CodeToLatchCoil(b.data(), &list, 256));
  ASSERT_EQ(list.count(), 256);
  EXPECT_EQ(list.item(254)->text(), "Y254");
  EXPECT_EQ(list.item(0)->checkState(), Qt::Checked);
  EXPECT_EQ(list.item(1)->checkState(), Qt::Unchecked);
  EXPECT_EQ(list.item(7)->checkState(), Qt::Checked);
  EXPECT_EQ(list.item(254)->checkState(), Qt::Checked);

  // Every item written back: all 32 bytes rebuilt.
  for (int i = 0; i < 256; ++i) list.item(i)->setCheckState(i % 3 == 0 ? Qt::Checked : Qt::Unchecked);
  Block before = b;
  EXPECT_TRUE(LatchCoilToCode(b.data(), &list, 256));
  for (int i = 0; i < 256; ++i) EXPECT_EQ(LatchCoilBit(b.data(), i), i % 3 == 0) << i;
  // Bytes 175 and 208 border the 32 latch bytes; 208 already holds the definition of X0, so a
  // write one byte too far would change an input.
  EXPECT_EQ(b[175], before[175]);
  EXPECT_EQ(b[208], before[208]);

  // A shorter list: outputs without an item keep their bits.
  CodeToLatchCoil(b.data(), &list, 16);
  ASSERT_EQ(list.count(), 16);
  for (int i = 0; i < 16; ++i) list.item(i)->setCheckState(Qt::Checked);
  before = b;
  EXPECT_TRUE(LatchCoilToCode(b.data(), &list, 256));
  EXPECT_EQ(b[176], 0xFF);
  EXPECT_EQ(b[177], 0xFF);
  for (int i = 2; i < 32; ++i) EXPECT_EQ(b[176 + i], before[176 + i]) << i;
  // The count is capped at the 256 outputs that the 32 bytes can hold.
  EXPECT_TRUE(CodeToLatchCoil(b.data(), &list, 1000));
  EXPECT_EQ(list.count(), 256);
}

TEST(CaptureBox, CheckedForAClearBit) {
  Block b{};
  // Byte 241 is filter byte 3, counted from 238. Bit 1 is set and bit 0 clear, and the check is
  // the inverse of the bit. Index 5 is past the last filter byte and fails.
  b[241] = 0x02;
  QCheckBox box;
  EXPECT_TRUE(GetXFiltDef(b.data(), 3, 0, &box));
  EXPECT_TRUE(box.isChecked());
  EXPECT_TRUE(GetXFiltDef(b.data(), 3, 1, &box));
  EXPECT_FALSE(box.isChecked());
  EXPECT_FALSE(GetXFiltDef(b.data(), 5, 0, &box));
}

}  // namespace
