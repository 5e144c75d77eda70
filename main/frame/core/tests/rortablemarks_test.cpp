#include "frame/core/RorTableMarks.h"

#include <gtest/gtest.h>

namespace {

TEST(RorTableMarks, OnlyTablesWhollyInTheReadOnlyRegistersMark) {
  struct Row {
    const char* ref;
    int count;
    bool readOnly;  // the reference is a read-only register
    std::vector<int> marked;
  };
  const Row rows[] = {
      {"R5000", 3, true, {0, 1, 2}},
      {"r5001", 1, true, {1}},
      {"R8070", 2, true, {3070, 3071}},
      {"R8070", 5, true, {}},
      {"R8071", 1, true, {3071}},
      {"R3830", 20, false, {}},
      {"R100", 10, false, {}},
      {"R4167", 2, false, {}},
      {"D5000", 4, false, {}},
      {"DR5000", 2, false, {}},
      {"R5010", 0, true, {}},
      {"R8072", 1, false, {}},
      {"", 1, false, {}},
  };
  for (const Row& r : rows) {
    EXPECT_EQ(IsRORRef(r.ref), r.readOnly) << r.ref;
    std::vector<bool> marks;
    MarkRORWords(marks, r.ref, r.count);
    ASSERT_EQ(marks.size(), 3072u);
    std::vector<int> got;
    for (int i = 0; i < 3072; ++i)
      if (marks[size_t(i)]) got.push_back(i);
    EXPECT_EQ(got, r.marked) << r.ref << " " << r.count;
  }
}

}  // namespace
