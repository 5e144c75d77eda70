// The entry of the I/O configuration: which generation gets a dialog.
#include "tviocfg/IOConfig.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <array>

#include "testing/TestScope.h"

namespace {

TEST(IOConfigEntry, AGenerationWithoutDialogShowsNothingAndChangesNothing) {
  std::array<unsigned char, 256> block, block2;
  std::array<unsigned short, 128> regs;
  for (size_t i = 0; i < 256; ++i) block[i] = (unsigned char)(i * 7), block2[i] = (unsigned char)(255 - i);
  for (size_t i = 0; i < 128; ++i) regs[i] = (unsigned short)(i * 513);
  const auto b1 = block, b2 = block2;
  const auto r = regs;
  const IoModuleList modules{"Vks-6AD"};
  const IoModuleNames names{{"Vks-6AD", "AD6"}};
  for (unsigned char generation : {0, 1, 6, 7, 11, 21, 255}) {
    bool shown = false;
    // A dialog would be modal: close it from the event loop and remember it.
    QTimer::singleShot(0, quillon_test::TestScope(), [&shown] {
      if (QWidget* w = QApplication::activeModalWidget()) {
        shown = true;
        w->close();
      }
    });
    EXPECT_TRUE(IOConfig(generation, block.data(), block2.data(), regs.data(), &modules, &names, "Title"))
        << int(generation);
    QApplication::processEvents();
    EXPECT_FALSE(shown) << int(generation);
    EXPECT_TRUE(QApplication::topLevelWidgets().isEmpty()) << int(generation);
  }
  EXPECT_TRUE(IOConfig(7, block.data(), block2.data(), regs.data(), nullptr, nullptr, ""));
  EXPECT_TRUE(IOConfig(7, nullptr, nullptr, nullptr, nullptr, nullptr, ""));
  // A dialog without the buffers it edits is not shown.
  EXPECT_FALSE(IOConfig(4, block.data(), nullptr, regs.data(), nullptr, nullptr, ""));
  EXPECT_TRUE(QApplication::topLevelWidgets().isEmpty());
  EXPECT_EQ(block, b1);
  EXPECT_EQ(block2, b2);
  EXPECT_EQ(regs, r);
}

}  // namespace
