#!/usr/bin/env bash
# Builds Quillon (Release) and starts it: ./run.sh [project file]
set -euo pipefail
cd "$(dirname "$0")"
scripts/deps.sh
cmake -S . -B build/release -G Ninja -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 \
  -DCMAKE_BUILD_TYPE=Release -DQUILLON_BENCH=OFF >/dev/null
cmake --build build/release --target Quillon
exec build/release/bin/Quillon "$@"
