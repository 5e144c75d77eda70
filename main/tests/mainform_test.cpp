#include <gtest/gtest.h>

#include "frame/TQuillon.h"

namespace {

TEST(MainForm, CreatesOffscreen) {
  TQuillon form;
  form.show();
  EXPECT_EQ(form.objectName(), "Quillon");
  EXPECT_TRUE(form.isVisible());
}

}  // namespace
