// Cell metrics from the fonts as a measuring canvas reports them, and when the
// display configuration recomputes them.
#include "editor/core/EditConfig.h"

#include <gtest/gtest.h>

#include <memory>

#include "editor/core/TTvSectionEdit.h"

namespace {

// Measures every character as perCharacter pixels wide per point of the
// selected font and each line as lineHeight; counts what it is asked.
class FakeCanvas final : public TTvMeasureCanvas {
 public:
  // The configuration takes ownership of the canvas, so the count is kept in an int of the test,
  // reached through a pointer. That int must outlive the configuration.
  FakeCanvas(int perCharacter, int lineHeight, int* selections)
      : perCharacter_(perCharacter), lineHeight_(lineHeight), selections_(selections) {}
  void SelectFont(const TLadderFont& font) override {
    size_ = font.Size;
    ++*selections_;
  }
  int TextWidth(const AnsiString& text) override { return int(text.size()) * perCharacter_ * size_; }
  // A lineHeight of 0 stays 0 for every size. Otherwise the size is added, so with 9 the ladder
  // font at 9 points measures 18 and the comment font at 8 points 17; the heights 36 and 34
  // expected below are twice that.
  int TextHeight(const AnsiString&) override { return lineHeight_ == 0 ? 0 : lineHeight_ + size_; }

 private:
  int perCharacter_, lineHeight_, size_ = 0;
  int* selections_;
};

TEST(EditConfig, SmallFontsGiveTheMinimumCells) {
  TTvEditConfig config;
  int selections = 0;
  // A canvas that measures 0 leaves the minimum text of 30 x 20. The cell adds 8 each way (38 x
  // 28), the margin is two thirds of the cell width rounded down (25), and the mark an eighth of
  // the text height (2).
  config.SetMeasureCanvas(std::make_unique<FakeCanvas>(0, 0, &selections));
  EXPECT_EQ(config.TextWidth, 30);
  EXPECT_EQ(config.TextHeight, 20);
  EXPECT_EQ(config.CellWidth, 38);
  EXPECT_EQ(config.CellHeight, 28);
  EXPECT_EQ(config.LeftMargin, 25);
  EXPECT_EQ(config.MarkSize, 2);

  TTvSection unit;
  TTvSectionEdit edit({}, *PLC, config);
  edit.SetSection(&unit);
  ASSERT_TRUE(edit.UpdateViewSize());
  EXPECT_EQ(edit.ContentWidth, 862);

  struct Case {
    bool device, regData;
    int height;
  };
  // Either switch adds one comment line of 20 to the 28, and both together still add one: 48, not
  // 68.
  for (const Case& c :
       {Case{true, false, 48}, Case{false, true, 48}, Case{true, true, 48}, Case{false, false, 28}}) {
    config.SetViewDeviceComment(c.device);
    config.SetViewRegData(c.regData);
    EXPECT_EQ(config.CellHeight, c.height) << c.device << c.regData;
  }
}

TEST(EditConfig, CellsFollowTheWiderFont) {
  TTvEditConfig config;
  int selections = 0;
  config.SetMeasureCanvas(std::make_unique<FakeCanvas>(1, 9, &selections));
  config.SetFontSize(9);
  // "XXXXX" at 9 points: 45; "XXXXXXXXX" at 8 points: 72.
  EXPECT_EQ(config.TextWidth, 45);
  EXPECT_EQ(config.CommentWidth, 72);
  // The wider text decides: 72 for the comment against 45 for the ladder text, plus 8.
  EXPECT_EQ(config.CellWidth, 80);
  EXPECT_EQ(config.LeftMargin, 53);
  EXPECT_EQ(config.TextHeight, 36);
  EXPECT_EQ(config.CommentHeight, 34);
  EXPECT_EQ(config.CellHeight, 44);
  EXPECT_EQ(config.MarkSize, 4);
  config.SetViewRegData(true);
  EXPECT_EQ(config.CellHeight, 36 + 34 + 8);

  config.SetFontSize(20);
  EXPECT_EQ(config.LadderFont.Size, 20);
  // The comment font follows one point below the ladder font, so its nine characters give 171
  // against 100.
  EXPECT_EQ(config.CommentFont.Size, 19);
  EXPECT_EQ(config.TextWidth, 100);
  EXPECT_EQ(config.CellWidth, 9 * 19 + 8);
}

TEST(EditConfig, OnlyAChangedSwitchRecomputesButAFontSizeAlwaysDoes) {
  TTvEditConfig config;
  int selections = 0;
  config.SetMeasureCanvas(std::make_unique<FakeCanvas>(1, 9, &selections));
  const int once = selections;  // one recomputation selects both fonts
  ASSERT_EQ(once, 2);

  config.SetViewDeviceComment(false);
  config.SetViewNetComment(false);
  config.SetViewSectionComment(false);
  config.SetViewRegData(false);
  config.SetRunEditMode(false);
  config.SetRunMode(false);
  EXPECT_EQ(selections, once);

  // Each changed switch costs one full recomputation, two font selections, so the count grows in
  // steps of once.
  config.SetViewNetComment(true);
  EXPECT_EQ(selections, 2 * once);
  EXPECT_EQ(config.ViewNetQ, 1);
  config.SetRunMode(true);
  EXPECT_EQ(config.SimuPause, 1);
  EXPECT_EQ(selections, 3 * once);

  config.SetFontSize(config.LadderFont.Size);
  EXPECT_EQ(selections, 4 * once);
}

TEST(EditConfig, InitClearsTheViewSwitches) {
  TTvEditConfig config;
  config.SetViewDeviceComment(true);
  config.SetViewSectionComment(true);
  config.Init();
  EXPECT_EQ(config.ViewDeviceQ, 0);
  EXPECT_EQ(config.ViewSectionQ, 0);
  EXPECT_EQ(config.CellHeight, 28);
  EXPECT_EQ(config.CommentFont.Size, config.LadderFont.Size - 1);
}

}  // namespace
