#pragma once
// A context object that lives for one test. Timers and connections a test helper
// makes on it (QTimer::singleShot(ms, TestScope(), ...), new QTimer(TestScope()))
// end with the test that made them, so a helper still waiting for a dialog can't
// act, or fail, in a later test.
#include <QObject>

namespace quillon_test {

// The current test's context object, made on first use and deleted when the test ends.
QObject* TestScope();

// Ends every test's scope with the test; the test main calls it once.
void EndScopesWithTheirTests();

}  // namespace quillon_test
