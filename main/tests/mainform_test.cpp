#include <QApplication>

#include <gtest/gtest.h>

#include "frame/TQuillon.h"

namespace {

TEST(MainForm, CreatesOffscreen) {
  int argc = 1;
  char arg0[] = "test";
  char* argv[] = {arg0, nullptr};
  QApplication app(argc, argv);
  TQuillon form;
  form.show();
  EXPECT_EQ(form.objectName(), "Quillon");
  EXPECT_TRUE(form.isVisible());
}

}  // namespace
