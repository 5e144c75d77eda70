// The network picture of the clipboard, painted from the display settings
// alone: its size by the widest network, grid dots to its bottom, boxes the
// painter leaves empty, and element cells as the window draws them.
#include "editor/LadderBitmap.h"

#include <QTest>
#include <cstdlib>

#include "editor/core/EditorCodes.h"
#include "editor/core/NetClipboard.h"
#include "support/LadderFixture.h"
#include "tvplcdb/FunDB.h"

namespace {

using namespace ladder_test;
using editor_test::ParallelNet;
using editor_test::SeriesNet;
using editor_test::WideNet;

class LadderBitmapTest : public LadderTest {
 protected:
  QImage Picture(std::initializer_list<int> nets, bool running = false) {
    for (int i : nets) Net(i).EditFlags[efSelected] = 1;
    const TNetPictureLayout layout = LayoutNetPicture(*MainUnit(), config);
    QImage image = PaintNetPicture(*MainUnit(), layout, config, *plc, running);
    // QUILLON_PICTURE names a file to look at the last picture in.
    if (const char* file = std::getenv("QUILLON_PICTURE")) image.save(file);
    return image;
  }
  QColor Dot() const {
    return QColor(config.LadderFont.Color & 0xFF, (config.LadderFont.Color >> 8) & 0xFF,
                  (config.LadderFont.Color >> 16) & 0xFF);
  }
  QColor Back() const {
    return QColor(config.BackColor & 0xFF, (config.BackColor >> 8) & 0xFF, (config.BackColor >> 16) & 0xFF);
  }
};

TEST_F(LadderBitmapTest, AWideNetworkMakesThePictureWideAndDotsReachItsBottom) {
  Build({SeriesNet(3), ParallelNet(14), WideNet(), ParallelNet(14), ParallelNet(6)});
  const QImage image = Picture({0, 1, 2, 3, 4});
  int rows = 0;
  for (int i = 0; i < 5; ++i) rows += Net(i).RowCount;
  ASSERT_EQ(image.width(), kMargin + 22 * kCell);
  ASSERT_EQ(image.height(), rows * kRow);
  ASSERT_GT(image.height(), image.width()) << "taller than wide";
  // The last row of dots, across the whole width, the empty right half too.
  const int last = image.height() - kRow;
  for (int column : {0, 5, 11, 16, 21}) EXPECT_EQ(At(image, kMargin + column * kCell, last), Dot()) << column;
  EXPECT_EQ(At(image, kMargin + 15 * kCell + kCell / 2, last + kRow / 2), Back())
      << "the right half beside 11-column networks holds only the grid";
}

TEST_F(LadderBitmapTest, ElementCellsAreDrawnAsTheWindowDrawsThem) {
  Build({SeriesNet(4), ParallelNet(3)});
  TFormLadderEdit& form = Open({kMargin + 11 * kCell + 40, 400});
  // An inactive window draws every cell in the normal state.
  const QImage window = Paint(form);
  const QImage picture = Picture({0, 1});
  const int height = (Net(0).RowCount + Net(1).RowCount) * kRow;
  int differing = 0;
  for (int y = 0; y < height; ++y)
    for (int x = kMargin; x < kMargin + 11 * kCell; ++x)
      if (window.pixel(x, y) != picture.pixel(x, y) && ++differing < 10)
        ADD_FAILURE() << x << "," << y << " " << std::hex << window.pixel(x, y) << " " << picture.pixel(x, y);
  EXPECT_EQ(differing, 0);
}

TEST_F(LadderBitmapTest, ATextDefinitionBoxLeavesItsCellsEmpty) {
  Build({TextDefinition("NOTE"), SeriesNet(2)});
  const quillcore::NodeCell& origin = Net(0).Rows[0].cells[0];
  ASSERT_TRUE(origin.flags & quillcore::cfBox);
  const TFunData* data = FunDB.GetFunDataByNodeCode(origin.flags & quillcore::cfSpecial, origin.kind);
  ASSERT_NE(data, nullptr);
  ASSERT_EQ(data->captionKind, 14);
  const QImage image = Picture({0});
  int drawn = 0;
  for (int y = 1; y < kRow - 1; ++y)
    for (int x = kMargin + 1; x < kMargin + kCell - 1; ++x)
      if (At(image, x, y) != Back() && ++drawn < 5)
        ADD_FAILURE() << x << "," << y << " " << std::hex << image.pixel(x, y);
  EXPECT_EQ(drawn, 0);
}

TEST_F(LadderBitmapTest, TheRailIsRedWhileTheControllerRuns) {
  Build({ParallelNet(3)});
  EXPECT_EQ(At(Picture({0}, true), kMargin - 1, 2 * kRow), kRed);
  EXPECT_NE(At(Picture({0}, false), kMargin - 1, 2 * kRow), kRed);
}

TEST_F(LadderBitmapTest, BoxesArePlainRectanglesOnTheBackground) {
  config.SetFontSize(9);
  Build({{0x4006, 0xFD81, 0x0064, 0x039A, 0x6FFC, 0xC104},                      // timer T5 with its coil
         {0x4009, 0xF5AC, 100, RegisterWord("R100")},                           // MOV K100 R100
         {0xF67F, 0x0015, RegisterWord("D0"), 100, 0xC105},                     // comparison contact D0 = 100
         {0xFC84, 1064, 0x9FE9, 0xFC87, 1064, 0x6428, 0x8000, 0xFC86, 1065}});  // STPI S0 ... TO S1
  const QImage image = Picture({0, 1, 2, 3});
  // The MOV box of the second network: its outline in the line colour, its
  // inside the background (the window's boxes are ivory).
  const int top = Net(0).RowCount * config.CellHeight;
  const int left = config.LeftMargin + 7 * config.CellWidth;
  const int P = left + config.CellWidth / 2, Q = top + 3 + config.TextHeight / 4;
  EXPECT_EQ(At(image, P, Q + 2), kBlack);
  EXPECT_EQ(At(image, P + 2, Q + 2), Back());
}

}  // namespace
