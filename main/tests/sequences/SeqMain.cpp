// The tester's main: the tests of a run and of the shrinker are listed and
// run only when the environment names their seed, script or failure, as
// ctest and scripts/sequences.sh give it.
#include <gtest/gtest.h>

#include <QApplication>
#include <cstdlib>
#include <string>

#include "testing/TestScope.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  std::string filter = GTEST_FLAG_GET(filter);
  const bool run = std::getenv("QUILLON_SEQ_SEED") != nullptr || std::getenv("QUILLON_SEQ_SCRIPT") != nullptr;
  const bool shrink = std::getenv("QUILLON_SEQ_SHRINK") != nullptr;
  std::string leftOut;
  if (!run) leftOut += ":SequenceRun.*";
  if (!shrink) leftOut += ":SequenceShrink.*";
  if (!leftOut.empty())
    GTEST_FLAG_SET(
        filter, filter.find('-') == std::string::npos ? filter + "-" + leftOut.substr(1) : filter + leftOut);
  QApplication app(argc, argv);
  // A step may close the main window: the run ends then, not the program's loops.
  QApplication::setQuitOnLastWindowClosed(false);
  quillon_test::EndScopesWithTheirTests();
  return RUN_ALL_TESTS();
}
