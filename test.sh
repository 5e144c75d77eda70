#!/usr/bin/env bash
# Builds everything and runs every test, then builds the Qt-free libraries again
# with AddressSanitizer and UndefinedBehaviorSanitizer and runs their tests.
# Exits non-zero when anything fails.
set -euo pipefail
cd "$(dirname "$0")"
scripts/deps.sh
jobs=$(nproc)
# clang compiles the test programs about three times faster than g++.
compilers=(-DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14)

# The engine, the simulator, the legacy reader and the platform stand-ins stay Qt-free;
# platform's QtGbk.h is the one header-only adapter for Qt code and is left out.
qt_free=()
for dir in codeengine simulator legacyreader platform; do
  if [ -d "$dir" ]; then qt_free+=("$dir"); fi
done
qt_includes=$(grep -rnE '^\s*#\s*include\s*[<"]Q' "${qt_free[@]}" | grep -v '^platform/include/platform/QtGbk.h:' || true)
if [ -n "$qt_includes" ]; then
  echo "Qt headers where no Qt may be included:"
  echo "$qt_includes"
  exit 1
fi

# Inside main/ dependence runs one way: no area includes the main window's
# headers, and the shared widgets include neither an area nor the main window.
scripts/check-layers.sh

# Every C++ file follows .clang-format.
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  git ls-files '*.cpp' '*.h' | xargs clang-format --dry-run -Werror
else
  find . -path ./build -prune -o \( -name '*.cpp' -o -name '*.h' \) -print | xargs clang-format --dry-run -Werror
fi

# Both passes run whatever the other's result, so that a failing GUI test
# doesn't hide what the sanitizers find; the script fails when either failed.
failed=()
# Most tests spend their time waiting out a controller's time-out, not on a core,
# so three run per core.
if ! { cmake -S . -B build/test -G Ninja "${compilers[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null &&
  cmake --build build/test -j "$jobs" &&
  (cd build/test && ctest --output-on-failure -j $((jobs * 3))); }; then
  failed+=("the build and tests")
fi

# The test programs run already while they are built, to list their tests.
export ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1
# A sanitized program takes about a second to start, so here each test suite runs
# in one process.
if ! { cmake -S . -B build/asan -G Ninja "${compilers[@]}" -DCMAKE_BUILD_TYPE=Debug \
  -DQUILLON_PURE_ONLY=ON -DQUILLON_SANITIZE=ON -DQUILLON_SUITE_TESTS=ON >/dev/null &&
  cmake --build build/asan -j "$jobs" &&
  (cd build/asan && ctest --output-on-failure -j $((jobs * 2))); }; then
  failed+=("the sanitizer build and tests")
fi

if ((${#failed[@]})); then
  printf 'FAILED: %s\n' "${failed[@]}"
  exit 1
fi
echo "All tests passed."
