#include "frame/core/RorTableMarks.h"

#include <gtest/gtest.h>

namespace {

// A table at an R register marks the read-only registers it covers, also
// when it begins below R5000 or runs past R8071; the registers outside
// R5000-R8071 have no mark.
TEST(RorTableMarks, TablesMarkTheReadOnlyRegistersTheyCover) {
  struct Row {
    const char* ref;
    int count;
    bool rRegister;  // the reference is an R register
    std::vector<int> marked;
  };
  const Row rows[] = {
      {"R5000", 3, true, {0, 1, 2}},
      {"r5001", 1, true, {1}},
      {"R8070", 2, true, {3070, 3071}},
      {"R8070", 4, true, {3070, 3071}},
      {"R8071", 1, true, {3071}},
      {"R3830", 20, true, {}},
      {"R100", 10, true, {}},
      {"R4167", 2, true, {}},
      {"D5000", 4, false, {}},
      {"DR5000", 2, false, {}},
      {"R5010", 0, true, {}},
      {"R8072", 1, false, {}},
      {"", 1, false, {}},
  };
  for (const Row& r : rows) {
    EXPECT_EQ(IsRRegisterRef(r.ref), r.rRegister) << r.ref;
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
