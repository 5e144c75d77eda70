#include "frame/core/RorTableMarks.h"

#include <gtest/gtest.h>

namespace {

TEST(RorTableMarks, OnlyReadOnlyRegistersATableCovers) {
  struct Row {
    const char* ref;
    int count;
    std::vector<int> marked;
  };
  const Row rows[] = {
      {"R5000", 3, {0, 1, 2}}, {"R3830", 20, {}}, {"R8070", 5, {3070, 3071}},
      {"R100", 10, {}},        {"D5000", 4, {}},  {"R5010", 0, {}},
  };
  for (const Row& r : rows) {
    std::vector<bool> marks;
    MarkRORWords(marks, r.ref, r.count);
    ASSERT_EQ(marks.size(), 3072u);
    std::vector<int> got;
    for (int i = 0; i < 3072; ++i)
      if (marks[size_t(i)]) got.push_back(i);
    EXPECT_EQ(got, r.marked) << r.ref;
  }
}

}  // namespace
