// The print dialogs' rules without widgets: header choices, guarded page
// formats, list entries, job options, the preview's geometry and the margin
// sketch on a recording canvas.
#include "print/core/PrintDialogRules.h"

#include <gtest/gtest.h>

#include "print/core/RecordingCanvas.h"

namespace {

// Paper size in dots comes first, resolution last: 4960 / 600 * 96 = 793 and 7016 / 600 * 96 =
// 1122 pixels at zoom 1, the figures expected below.
const DeviceMetrics kA4At600{4960, 7016, 0, 0, 4960, 7016, 600, 600};
// The same sheet at half the vertical resolution: 3508 / 300 equals 7016 / 600, so code that used
// one resolution for both axes would show here.
const DeviceMetrics kA4At600x300{4960, 3508, 0, 0, 4960, 3508, 600, 300};

TEST(HeaderChoices, FormatItemsAndAlignment) {
  struct Row {
    int index, type, formatId;
  };
  // Types alternate 1, 2 and the ids run on from 5720. The last two rows lie just outside 0 to 3
  // and fall back to choice 0.
  for (const Row& r : {Row{0, 1, 5720}, Row{1, 2, 5721}, Row{2, 1, 5722}, Row{3, 2, 5723}, Row{-1, 1, 5720},
                       Row{4, 1, 5720}}) {
    EXPECT_EQ(PageNumChoiceOf(r.index).Type, r.type) << r.index;
    EXPECT_EQ(PageNumChoiceOf(r.index).FormatId, r.formatId) << r.index;
  }
  struct Loc {
    int stored, item, savedBack;
  };
  // Only 1, 4 and 2 are stored values with an item of their own. Others show item 1, and saving
  // that writes 4, so 0, 3 and -7 do not survive a round trip.
  for (const Loc& l : {Loc{1, 0, 1}, Loc{4, 1, 4}, Loc{2, 2, 2}, Loc{0, 1, 4}, Loc{3, 1, 4}, Loc{-7, 1, 4}}) {
    EXPECT_EQ(PageNumLocItem(l.stored), l.item) << l.stored;
    EXPECT_EQ(PageNumLocOf(PageNumLocItem(l.stored)), l.savedBack) << l.stored;
  }
}

TEST(HeaderChoices, StoredFormatIsUsedOnlyWhenItFitsItsType) {
  struct Row {
    const char* format;
    int type;
    bool fits;
  };
  // A format fits when its plain %d count equals the type, which must be 1 or 2. %% is literal
  // text; a width, another conversion or a lone % rejects the whole format.
  const Row rows[] = {
      {"%d", 1, true},       {"%d/%d", 2, true},      {"Page %d of %d", 2, true},
      {"100%% %d", 1, true}, {"%d/%d", 1, false},     {"%d", 2, false},
      {"%s", 1, false},      {"%d %s", 2, false},     {"%d %n", 1, false},
      {"%5d", 1, false},     {"%", 1, false},         {"%d%", 1, false},
      {"", 1, false},        {"no number", 1, false}, {"%d", 3, false},
      {"%d%d%d", 2, false},
  };
  for (const Row& r : rows)
    EXPECT_EQ(PageNumFmtFits(r.format, r.type), r.fits) << r.format << " type " << r.type;
}

TEST(PrintListEntries, CategoriesAndImages) {
  struct Row {
    int16_t kind;
    uint16_t code;
    int category, image;
  };
  // The kind gives the category, except that code 0x4003 leaves 6093 for 6094. Images mostly
  // follow the code, but 0x2008 shares image 9 with 0x2004, and -1 stands for no image.
  const Row rows[] = {
      {0, 0, 6001, 0},       {0, 1, 6001, 1},       {0, 2, 6001, -1},      {1, 0x1000, 6003, 2},
      {1, 0x1001, 6003, 3},  {1, 0x1002, 6003, 4},  {2, 0x2000, 6090, 5},  {2, 0x2003, 6090, 8},
      {2, 0x2004, 6090, 9},  {2, 0x2005, 6090, 10}, {2, 0x2007, 6090, 12}, {2, 0x2008, 6090, 9},
      {3, 0x3000, 6091, 13}, {4, 0x4000, 6093, 14}, {4, 0x4001, 6093, 15}, {4, 0x4002, 6093, 16},
      {4, 0x4003, 6094, -1},
  };
  for (const Row& r : rows) {
    TPrintListItem item;
    item.Kind = r.kind;
    item.Code = r.code;
    EXPECT_EQ(CategoryIdOf(item), r.category) << std::hex << r.code;
    EXPECT_EQ(ImageIndexOf(r.code), r.image) << std::hex << r.code;
  }
}

TEST(JobOptions, ByCodeAndChoices) {
  PrintChoices all;
  all.UnitComments = all.NetComments = all.ElementComments = all.StepNumbers = true;
  all.Descriptions = all.RegisterData = all.TableValues = all.StatusComments = true;
  PrintChoices noLadder = all;
  noLadder.PrintLadder = false;
  PrintChoices twoColumns = all;
  twoColumns.MnemonicColumns = 2;
  PrintChoices threeNoMnemonic = all;
  threeNoMnemonic.MnemonicColumns = 3;
  threeNoMnemonic.PrintMnemonic = false;
  PrintChoices threeColumns = noLadder;
  threeColumns.MnemonicColumns = 3;
  struct Row {
    const char* name;
    uint16_t code, current;
    // A reference, so the choice objects above must outlive the rows.
    const PrintChoices& choices;
    uint16_t want;
  };
  // For codes 0 to 2 the result is built afresh and the current value dropped: 0x100F comes from
  // the ladder side, 0x2000 from the mnemonics, and 0x10 or 0x20 from 2 or 3 mnemonic columns.
  // Without the ladder, three columns thus give 0x2000 + 0x20 = 0x2020. Codes 0x1000 and 0x4001
  // return the current value untouched.
  const Row rows[] = {
      {"everything on", 0, 0x7777, all, 0x300F},
      {"ladder off drops its bits", 1, 0, noLadder, 0x2000},
      {"mnemonic columns 2", 2, 0, twoColumns, 0x301F},
      {"columns only with mnemonics", 0, 0, threeNoMnemonic, 0x100F},
      {"columns 3 without ladder", 0, 0, threeColumns, 0x2020},
      {"element comments", 0x1002, 0, all, 0x0003},
      {"tables", 0x2005, 0, all, 0x0001},
      {"status pages", 0x3000, 0, all, 0x0001},
      {"unit comments keep theirs", 0x1000, 0x0042, all, 0x0042},
      {"other keeps its own", 0x4001, 0x0005, all, 0x0005},
  };
  for (const Row& r : rows) EXPECT_EQ(JobOptionsOf(r.code, r.current, r.choices), r.want) << r.name;
  // Default choices leave element comments off, and the old 0xFF is replaced by 0 rather than
  // merged.
  EXPECT_EQ(JobOptionsOf(0x1002, 0xFF, PrintChoices{}), 0);
}

TEST(PreviewGeometry, FixedZoomsKeepPaperProportions) {
  // Item 3 is 75%: 793.6 * 0.75 = 595.2 and 1122.56 * 0.75 = 841.9, both cut to whole pixels, not
  // rounded.
  const PreviewLayout at75 = PreviewLayoutOf(PreviewZoomOf(3, kA4At600, 400, 300), kA4At600, 400, 300);
  EXPECT_EQ(at75.Page.right - at75.Page.left, 595);
  EXPECT_EQ(at75.Page.bottom - at75.Page.top, 841);
  // 595 plus a 20 px border on both sides. This exceeds the 400 px view, so the range, not the
  // view, decides where the page is centred.
  EXPECT_EQ(at75.RangeWidth, 635);
  EXPECT_EQ(at75.Page.left, 635 / 2 - 595 / 2);  // centred in the range, 20 px border
  const PreviewLayout mixed =
      PreviewLayoutOf(PreviewZoomOf(2, kA4At600x300, 400, 300), kA4At600x300, 400, 300);
  EXPECT_EQ(mixed.Page.right - mixed.Page.left, 793);
  EXPECT_EQ(mixed.Page.bottom - mixed.Page.top, 1122);
  const PreviewLayout square = PreviewLayoutOf(1, kA4At600, 400, 300);
  EXPECT_EQ(square.Page.right - square.Page.left, 793);
  EXPECT_EQ(square.Page.bottom - square.Page.top, 1122);
  // Item 8 is one past the last; an item out of range gives zoom 1 instead of an error.
  for (int item : {-1, 8, 99}) EXPECT_EQ(PreviewZoomOf(item, kA4At600, 400, 300), 1) << item;
}

TEST(PreviewGeometry, FittedZoomsAndCentring) {
  struct View {
    int w, h;
  };
  // The first and third views are limited by height, the second by width, so both branches of the
  // whole-page fit are taken.
  for (const View v : {View{800, 600}, View{600, 1200}, View{1000, 300}}) {
    const PreviewLayout whole =
        PreviewLayoutOf(PreviewZoomOf(kZoomWholePage, kA4At600, v.w, v.h), kA4At600, v.w, v.h);
    // Spare space counts both sides together, so the tighter direction should leave 40 px; 39 to
    // 42 allows for cutting to whole pixels.
    const int spareX = v.w - (whole.Page.right - whole.Page.left),
              spareY = v.h - (whole.Page.bottom - whole.Page.top);
    EXPECT_GE(spareX, 39) << v.w << "x" << v.h;
    EXPECT_GE(spareY, 39) << v.w << "x" << v.h;
    EXPECT_LE(std::min(spareX, spareY), 42) << v.w << "x" << v.h;  // 20 px each side in the tighter direction
    EXPECT_NEAR(whole.Page.left, v.w - whole.Page.right, 1);       // centred in the view
    EXPECT_NEAR(whole.Page.top, v.h - whole.Page.bottom, 1);
    const PreviewLayout width =
        PreviewLayoutOf(PreviewZoomOf(kZoomPageWidth, kA4At600, v.w, v.h), kA4At600, v.w, v.h);
    EXPECT_NEAR(width.Page.right - width.Page.left, v.w - 40, 2);
  }
  // A view larger than page + 40 centres the page in the view.
  const PreviewLayout small = PreviewLayoutOf(0.25L, kA4At600, 1000, 900);
  // The page is 198 x 280 here, so it starts at 500 - 99 = 401 and 450 - 140 = 310.
  EXPECT_EQ(small.Page.left, 500 - (small.Page.right - small.Page.left) / 2);
  EXPECT_EQ(small.Page.top, 450 - (small.Page.bottom - small.Page.top) / 2);
  EXPECT_EQ(ZoomText(0.75L), "75%");
  EXPECT_EQ(ZoomText(4), "400%");
}

TEST(PreviewGeometry, ZoomStepsStopAtTheEndsAndFittedChoices) {
  // Indexed by zoom item. Items run from the largest zoom to the smallest, so item 0 cannot zoom
  // in and item 5 cannot zoom out; 6 and 7 are the fitted choices, which do neither.
  const bool in[] = {false, true, true, true, true, true, false, false};
  const bool out[] = {true, true, true, true, true, false, false, false};
  for (int item = 0; item < kZoomItemCount; ++item) {
    EXPECT_EQ(CanZoomIn(item), in[item]) << item;
    EXPECT_EQ(CanZoomOut(item), out[item]) << item;
  }
  EXPECT_FALSE(CanZoomIn(-1));
  EXPECT_FALSE(CanZoomOut(-1));
}

TEST(MarginSketch, PaperAndDottedBodyLines) {
  RecordingCanvas canvas;
  // The body is given as left, top, width and height in printer dots: 189 + 4582 leaves 189 on the
  // right, and 472 + 6072 leaves 472 at the bottom.
  DrawMarginSketch(canvas, kA4At600, {189, 472, 4582, 6072}, 160, 160);
  // d = 7016 / 140 = 50: a 99 x 140 sheet centred at (30, 10).
  const std::vector<RecordedOp>& ops = canvas.Ops();
  // One outline, one shadow and four body lines; the assert keeps the indexing below in range.
  ASSERT_EQ(ops.size(), 6u);
  EXPECT_EQ(ops[0].kind, RecordedOp::Rectangle);
  EXPECT_EQ(ops[0].coords, (std::vector<int>{30, 10, 129, 150}));
  // The shadow runs one pixel outside the sheet, along its bottom and up its right side.
  EXPECT_EQ(ops[1].coords, (std::vector<int>{31, 150, 129, 150, 129, 11}));
  // Margins of 189 and 472 dots shrink to 3 and 9 pixels, and each line lies one pixel further in:
  // top 10 + 9 + 1 = 20, bottom 149 - 9 - 1 = 139, left 34, right 124.
  const std::vector<int> lines[] = {
      {30, 20, 128, 20}, {30, 139, 128, 139}, {34, 10, 34, 149}, {124, 10, 124, 149}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(ops[2 + i].kind, RecordedOp::Line);
    EXPECT_EQ(ops[2 + i].coords, lines[i]) << i;
    EXPECT_EQ(ops[2 + i].penStyle, TPenStyle::psDot) << i;
  }
  EXPECT_EQ(ops[0].penStyle, TPenStyle::psSolid);
  // Landscape paper: the longer side is the width.
  RecordingCanvas wide;
  DrawMarginSketch(wide, {7016, 4960, 0, 0, 7016, 4960, 600, 600}, {0, 0, 7016, 4960}, 200, 100);
  // d is again 50, now taken from the width: a 140 x 99 sheet starts at (200 - 140) / 2 = 30 and
  // (100 - 99) / 2 = 0.
  EXPECT_EQ(wide.Ops()[0].coords, (std::vector<int>{30, 0, 170, 99}));
  // A tiny page still draws (d at least 1).
  RecordingCanvas tiny;
  // 80 / 140 is 0 in whole numbers and would divide by zero later; with d held at 1 the sheet is
  // drawn at its own 50 x 80.
  DrawMarginSketch(tiny, {50, 80, 0, 0, 50, 80, 96, 96}, {5, 5, 40, 70}, 100, 100);
  EXPECT_EQ(tiny.Ops()[0].coords, (std::vector<int>{25, 10, 75, 90}));
}

}  // namespace
