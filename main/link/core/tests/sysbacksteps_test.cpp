// The system-backup window's areas by transfer step, its program hints and marks.
#include "link/core/SysBackSteps.h"

#include <gtest/gtest.h>

namespace {

using namespace sys_back_steps;

TEST(SysBackSteps, EachTransferStepBelongsToItsArea) {
  struct Row {
    uint8_t step;
    int index;
    int hint;
  };
  // clang-format off
  const Row rows[] = {
    {0, 0, 0},     {1, 1, 0},     {2, 0, 0},     {4, 0, 0},
    {5, 2, 4430},  {6, 2, 4431},  {7, 2, 4432},  {8, 2, 4433},  {9, 2, 4434},
    {10, kDone, 0}, {11, 0, 0},   {19, 0, 0},
    {20, 3, 0},    {21, 3, 0},    {22, 4, 0},    {23, 4, 0},    {24, 5, 0},    {25, 5, 0},
    {26, 6, 0},    {27, 6, 0},    {28, 7, 0},    {29, 7, 0},    {30, 8, 0},    {31, 8, 0},
    {32, 0, 0},    {255, 0, 0},
  };
  // clang-format on
  for (const Row& r : rows) {
    SCOPED_TRACE(int(r.step));
    EXPECT_EQ(StepIndex(r.step), r.index);
    EXPECT_EQ(LadderHintId(r.step), r.hint);
  }
}

TEST(SysBackSteps, MarksFollowTheStepOnlyForEnabledAreas) {
  EXPECT_EQ(MarkOf(5, 5, true), Mark::Current);
  EXPECT_EQ(MarkOf(5, 6, true), Mark::Done);
  EXPECT_EQ(MarkOf(5, kDone, true), Mark::Done);
  EXPECT_EQ(MarkOf(5, 4, true), Mark::None);
  // A ".xrd" restore enables only the general registers: the others never show.
  for (int area = 1; area <= kAreas; ++area) {
    if (area == 5) continue;
    for (int index = 0; index <= kDone; ++index) EXPECT_EQ(MarkOf(area, index, false), Mark::None);
  }
}

}  // namespace
