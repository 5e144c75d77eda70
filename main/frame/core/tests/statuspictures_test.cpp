#include "frame/core/StatusPictures.h"

#include <gtest/gtest.h>

#include "frame/core/ModuleLines.h"
#include "model/ChangedAreas.h"

namespace {

struct Shown {
  int image, hint;
};
constexpr Shown kHidden = {-1, 0};

void Expect(const TStatusPicture& p, Shown want, const char* what) {
  EXPECT_EQ(p.Image, want.image) << what;
  EXPECT_EQ(p.Hint, want.hint) << what;
}

TEST(StatusPictures, RowsByLinkProjectAndSimulator) {
  struct Case {
    const char* name;
    TStatusState state;
    Shown link, health, run;
  };
  // clang-format off
  const Case kCases[] = {
    {"no project",          {0},                                         kHidden,      kHidden,      kHidden},
    {"offline",             {1},                                         {0, 2100},    kHidden,      kHidden},
    {"offline modified",    {1, true},                                   {0, 2100},    {4, 2112},    kHidden},
    {"RS232",               {2},                                         {1, 2101},    {5, 2110},    {8, 2121}},
    {"MODEM, one tick",     {3, false, 1},                               {2, 2102},    {5, 2110},    {8, 2121}},
    {"UDP, two ticks",      {4, false, 2},                               {3, 2103},    {6, 2111},    {8, 2121}},
    {"TCP, PLC in RUN",     {5, false, 0, false, false, false, true},    {3, 2104},    {5, 2110},    {7, 2120}},
    {"TCP, a request",      {5, false, 0, false, false, false, false, true}, {3, 2104}, {5, 2110},   {9, 2122}},
    {"TCP server",          {6, true, 3, false, false, false, true, true}, {3, 2104},  kHidden,      kHidden},
    {"simulator running",   {2, false, 0, true, true},                   {1, 2101},    {5, 2110},    {10, 2122}},
    {"simulator held",      {2, false, 0, true, true, true},             {1, 2101},    {5, 2110},    {11, 2122}},
    {"simulator stopped",   {1, false, 0, true, false, false, true},     {0, 2100},    kHidden,      {12, 2121}},
  };
  // clang-format on
  for (const Case& c : kCases) {
    const TStatusPictures p = SelectStatusPictures(c.state);
    Expect(p.Link, c.link, c.name);
    Expect(p.Health, c.health, c.name);
    Expect(p.Run, c.run, c.name);
  }
  EXPECT_TRUE(SelectStatusPictures({4}).Link.WithLinkText);
  EXPECT_FALSE(SelectStatusPictures({1}).Link.WithLinkText);
  EXPECT_TRUE(SelectStatusPictures({2, false, 0, true, true}).Run.Blinks);
}

TEST(StatusPictures, RunningSimulatorBlinksByItsScanCount) {
  uint32_t mark = 100;
  struct Step {
    uint32_t scans;
    bool shows;
    uint32_t mark;
  };
  // The last three: a new simulation counts from 0 again and the blink starts over.
  const Step kSteps[] = {{100, true, 100}, {105, true, 100}, {106, false, 100}, {110, false, 100},
                         {111, true, 111}, {116, true, 111}, {117, false, 111}, {0, true, 0},
                         {3, true, 0},     {6, false, 0}};
  for (const Step& s : kSteps) {
    EXPECT_EQ(BlinkShows(s.scans, mark), s.shows) << s.scans;
    EXPECT_EQ(mark, s.mark) << s.scans;
  }
}

TEST(ChangedAreas, EachAreaRaisesItsFlags) {
  struct Case {
    TModifyKind area;
    bool raised;
    TChangedAreas want;
  };
  const Case kCases[] = {
      {'0', true, {true, true, true, true, true}},
      {'1', true, {false, true, false, false, false}},
      {'2', true, {false, true, true, false, false}},
      {'3', true, {false, true, false, true, false}},
      {'4', true, {false, true, false, false, true}},
      {kNoArea, false, {}},
      {'9', false, {}},
  };
  for (const Case& c : kCases) {
    TChangedAreas a;
    EXPECT_EQ(RaiseChangedAreas(a, c.area), c.raised) << c.area;
    EXPECT_EQ(a.All, c.want.All) << c.area;
    EXPECT_EQ(a.Config, c.want.Config) << c.area;
    EXPECT_EQ(a.Program, c.want.Program) << c.area;
    EXPECT_EQ(a.ReadOnlyRegs, c.want.ReadOnlyRegs) << c.area;
    EXPECT_EQ(a.Comments, c.want.Comments) << c.area;
  }
}

TEST(ModuleLines, CaptionAndRangeSegments) {
  struct Case {
    const char* line;
    const char* caption;
    std::vector<std::pair<TModuleRangeKind, const char*>> ranges;
  };
  const Case kCases[] = {
      {"1.X8Y8 : DI:X12~X19,DO:Y8~Y15", "1.X8Y8 :", {{mrDI, "DI:X12~X19"}, {mrDO, "DO:Y8~Y15"}}},
      {"0.Vks-20MA : DI:X0~X11,DO:Y0~Y7", "0.Vks-20MA :", {{mrDI, "DI:X0~X11"}, {mrDO, "DO:Y0~Y7"}}},
      {"2.Vks-4AD : IR:R3840~R3843,", "2.Vks-4AD :", {{mrIR, "IR:R3840~R3843"}}},
      {"3.M : DI:X1,DO:Y1,IR:R1,OR:R2",
       "3.M :",
       {{mrDI, "DI:X1"}, {mrDO, "DO:Y1"}, {mrIR, "IR:R1"}, {mrOR, "OR:R2"}}},
      {"?.Unknown : ", "?.Unknown :", {}},
      {"no colon, DI X0", "", {{mrDI, "DI X0"}}},  // the whole line is the rest
  };
  for (const Case& c : kCases) {
    const TModuleLine l = ParseModuleLine(c.line);
    EXPECT_EQ(l.Caption, c.caption) << c.line;
    ASSERT_EQ(l.Ranges.size(), c.ranges.size()) << c.line;
    for (size_t i = 0; i < l.Ranges.size(); ++i) {
      EXPECT_EQ(l.Ranges[i].Kind, c.ranges[i].first) << c.line;
      EXPECT_EQ(l.Ranges[i].Text, c.ranges[i].second) << c.line;
    }
  }
}

TEST(ModuleLines, ModuleNameOfACaption) {
  EXPECT_EQ(ModuleNameOf("1.Vks-8EX :"), "Vks-8EX");
  EXPECT_EQ(ModuleNameOf("Vks-B2A1D :"), "Vks-B2A1D");
  EXPECT_EQ(ModuleNameOf("0.Vks-20MA (v5.50) :", '('), "Vks-20MA");
  EXPECT_EQ(ModuleNameOf("3.Vks-4AD (not support)"), "Vks-4AD (not support)");
}

}  // namespace
