/*
 * Runs the linked GoogleTest tests with a QApplication alive around them all.
 */
#include <gtest/gtest.h>

#include <QApplication>

#include "testing/TestScope.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  QApplication app(argc, argv);
  quillon_test::EndScopesWithTheirTests();
  return RUN_ALL_TESTS();
}
