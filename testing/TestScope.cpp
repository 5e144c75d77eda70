/*
 * Holds one QObject in a function-local static, which a gtest listener resets so the next call
 * makes another.
 */
#include "testing/TestScope.h"

#include <gtest/gtest.h>

#include <memory>

namespace quillon_test {
namespace {

std::unique_ptr<QObject>& Scope() {
  static std::unique_ptr<QObject> scope;
  return scope;
}

class ScopeEnder final : public testing::EmptyTestEventListener {
  // Runs after the fixture's TearDown, which can therefore still use the scope.
  void OnTestEnd(const testing::TestInfo&) override { Scope().reset(); }
};

}  // namespace

QObject* TestScope() {
  if (!Scope()) Scope() = std::make_unique<QObject>();
  return Scope().get();
}

// The listener list takes ownership of the raw pointer.
void EndScopesWithTheirTests() { testing::UnitTest::GetInstance()->listeners().Append(new ScopeEnder); }

}  // namespace quillon_test
