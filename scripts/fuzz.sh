#!/usr/bin/env bash
# Builds the libFuzzer harnesses of fuzz/ with clang, AddressSanitizer and
# UndefinedBehaviorSanitizer, and runs each for the given number of seconds.
#
#   scripts/fuzz.sh [seconds] [target...]     (default: 60 seconds, every target)
#
# At most FUZZ_PARALLEL harnesses (default 3) run at once, each as one fuzzing
# process at a time (libFuzzer's fork mode, so that a finding doesn't end the
# run). Corpora grow in fuzz/corpus/<target>/ (git-ignored), starting from the
# saved inputs of fuzz/regressions/<target>/. Inputs with a sanitizer report
# land in fuzz/artifacts/<target>/; broken contracts are recorded in
# fuzz/artifacts/<target>/broken/ (up to 20 inputs per kind, counts in
# summary.txt). Logs in fuzz/logs/. Exits non-zero when any harness found
# something.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
seconds=${1:-60}
shift $(($# > 0 ? 1 : 0))
parallel=${FUZZ_PARALLEL:-3}

scripts/deps.sh clang-14 libclang-rt-14-dev

if (($#)); then
  targets=("$@")
else
  targets=()
  for f in fuzz/*_fuzz.cpp; do
    t=$(basename "$f" _fuzz.cpp)
    targets+=("$t")
  done
fi

# The libraries are instrumented for coverage; only the harnesses link the fuzzer.
# Debug keeps the libraries' assertions, -O1 keeps the speed. The Qt build, so
# that the harnesses of Qt code exist too; only the harnesses' own libraries
# are built.
build=build/fuzz
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
  -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 \
  -DCMAKE_C_FLAGS=-fsanitize=fuzzer-no-link -DCMAKE_CXX_FLAGS=-fsanitize=fuzzer-no-link \
  -DCMAKE_C_FLAGS_DEBUG="-O1 -g" -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g" \
  -DQUILLON_PURE_ONLY=OFF -DQUILLON_SANITIZE=ON -DQUILLON_BENCH=OFF -DQUILLON_FUZZ=ON >/dev/null
cmake --build "$build" -j "$parallel" --target "${targets[@]/#/fuzz_}"

# Longest input per target: a network, 17 patched rows, a header and code,
# whole project records, texts.
max_len() {
  case $1 in
    roundtrip) echo 1024 ;;
    listing | search) echo 2048 ;;
    encode | imageheader | simulator | usemap | crossref | model | projectfile) echo 16384 ;;
    zrd) echo 8192 ;;
    regbackup) echo 24576 ;;
    *) echo 4096 ;;
  esac
}

run_one() {
  local t=$1
  local corpus=$root/fuzz/corpus/$t artifacts=$root/fuzz/artifacts/$t
  mkdir -p "$corpus" "$artifacts/broken" "$root/fuzz/logs"
  rm -f "$artifacts/broken/summary.txt"
  local args=("$corpus")
  [ -d "$root/fuzz/regressions/$t" ] && args+=("$root/fuzz/regressions/$t")
  [ -f "$root/fuzz/dict/$t.dict" ] && args+=("-dict=$root/fuzz/dict/$t.dict")
  QUILLON_FUZZ_RECORD=$artifacts/broken ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
    "$root/$build/bin/fuzz_$t" "${args[@]}" -max_total_time="$seconds" -max_len="$(max_len "$t")" \
    -timeout=60 -rss_limit_mb=2048 -fork=1 -ignore_crashes=1 -ignore_timeouts=1 -ignore_ooms=1 \
    -print_final_stats=1 -artifact_prefix="$artifacts/" \
    >"$root/fuzz/logs/$t.log" 2>&1 || true
}

start=$(date +%s)
for t in "${targets[@]}"; do
  while (($(jobs -rp | wc -l) >= parallel)); do wait -n || true; done
  echo "fuzzing $t for $seconds s"
  run_one "$t" &
done
wait

# One line per harness: executions, corpus size, sanitizer reports and broken
# contracts found in this run.
status=0
printf '%-14s %12s %8s %10s %10s\n' target executions corpus reports contracts
for t in "${targets[@]}"; do
  log=fuzz/logs/$t.log
  # The fork mode's last progress line counts every process's executions.
  runs=$(sed -n 's/^#\([0-9]*\): cov:.*/\1/p' "$log" | tail -1)
  corpus=$(find "fuzz/corpus/$t" -type f | wc -l)
  reports=$(find "fuzz/artifacts/$t" -maxdepth 1 -type f -newermt "@$start" | wc -l)
  contracts=0
  [ -f "fuzz/artifacts/$t/broken/summary.txt" ] &&
    contracts=$(awk -F'\t' '{n += $1} END {print n + 0}' "fuzz/artifacts/$t/broken/summary.txt")
  printf '%-14s %12s %8s %10s %10s\n' "$t" "${runs:-?}" "$corpus" "$reports" "$contracts"
  if ((reports > 0 || contracts > 0)) || [ -z "$runs" ]; then status=1; fi
done
exit $status
