#!/usr/bin/env bash
# Long runs of the main form's sequence tester (main/tests/sequences) in the
# Qt build with AddressSanitizer and UndefinedBehaviorSanitizer:
#
#   scripts/sequences.sh SECONDS [JOBS]     fresh seeds for SECONDS, JOBS runs at once (default 2)
#   scripts/sequences.sh replay FILE        one script replayed in that build, its steps printed
#
# Each run is one seed (STEPS steps, default 60) in a test folder of its own.
# A run that breaks an invariant, crashes, hangs or draws a sanitizer report
# keeps its log in build/sequences/runs/<start>/<seed>/ with its verdict (what
# it broke and the minutes from the start); once the time is up, a broken
# invariant's script is shrunk there (failure-<seed>.min.seq, with how often it
# fails), ready to be kept under main/tests/sequences/findings/. The first seed is
# FIRST_SEED (default: from the clock). SEQUENCES_BUILD=<folder> runs in a
# build folder configured already (build/test for a quick run without the
# sanitizers). QUILLON_SEQ_BOX_MS=<ms> reads every box for at most that long
# before its answer (default 3000); QUILLON_SEQ_IGNORE=<invariant>,... passes
# over breaks of faults known and not mended yet (told in the log). Exits
# non-zero when any run failed.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
build=${SEQUENCES_BUILD:-build/sequences}
steps=${STEPS:-60}

if [ -z "${SEQUENCES_BUILD:-}" ]; then
  scripts/deps.sh clang-14 libclang-rt-14-dev
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 \
    -DQUILLON_PURE_ONLY=OFF -DQUILLON_SANITIZE=ON -DQUILLON_BENCH=OFF >/dev/null
fi
# The Qt code leaks by design at exit; everything else is reported.
export ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1
program=$root/$build/bin/QuillonSequences_tests
runner=(sh "$root/testing/in-test-folder.sh" "$root/$build")

if [ "${1:-}" = "replay" ]; then
  file=$(realpath "$2")
  cmake --build "$build" -j 3 --target QuillonSequences_tests
  QUILLON_SEQ_SCRIPT=$file QUILLON_SEQ_OUT=$(dirname "$file") \
    "${runner[@]}" --name sequences-replay "$program" --gtest_filter=SequenceRun.Replay
  exit
fi

seconds=${1:?usage: scripts/sequences.sh SECONDS [JOBS] | replay FILE}
jobs=${2:-2}
cmake --build "$build" -j "$jobs" --target QuillonSequences_tests
out=$root/$build/runs/$(date +%Y%m%d-%H%M%S)
mkdir -p "$out"
seed=${FIRST_SEED:-$(date +%s)}

# One seed's run; what it broke is told in its verdict (with the minutes
# from the start), and a broken invariant's script is shrunk once the time
# is up, so that shrinking takes none of the time for finding.
run_seed() {
  local seed=$1 dir=$out/$1
  mkdir -p "$dir"
  local status=0
  QUILLON_SEQ_SEED=$seed QUILLON_SEQ_STEPS=$steps QUILLON_SEQ_OUT=$dir \
    "${runner[@]}" --name "sequences-$seed" "$program" --gtest_filter=SequenceRun.Seed >"$dir/run.log" 2>&1 ||
    status=$?
  local minutes=$(( ($(date +%s) - started) / 60 ))
  if grep -qE 'ERROR: AddressSanitizer|runtime error:' "$dir/run.log"; then
    echo "sanitizer ${minutes}min" >"$dir/verdict"
  elif [ -f "$dir/failure-$seed.seq" ]; then
    echo "$(grep '^broke' "$dir/failure-$seed.seq" | cut -d' ' -f2 | tr -d ':') ${minutes}min" >"$dir/verdict"
  elif [ "$status" -ne 0 ]; then
    echo "crash-or-hang ${minutes}min" >"$dir/verdict"
  else
    rm -rf "$dir" "$root/$build/test-env/sequences-$seed"
  fi
}

shrink_seed() {
  local dir=$1 seed
  seed=$(basename "$dir")
  QUILLON_SEQ_SHRINK=$dir/failure-$seed.seq \
    "${runner[@]}" --name "sequences-shrink-$seed" "$program" --gtest_filter=SequenceShrink.Shrink \
    >"$dir/shrink.log" 2>&1 || true
}

started=$(date +%s)
end=$((started + seconds))
runs=0
while (($(date +%s) < end)); do
  while (($(jobs -rp | wc -l) >= jobs)); do wait -n || true; done
  run_seed "$seed" &
  seed=$((seed + 1))
  runs=$((runs + 1))
done
wait
for failure in "$out"/*/failure-*.seq; do
  [ -e "$failure" ] || continue
  case "$failure" in *.min.seq) continue ;; esac
  while (($(jobs -rp | wc -l) >= jobs)); do wait -n || true; done
  shrink_seed "$(dirname "$failure")" &
done
wait

# One line per failed run: its seed, what it broke, and the shrunk script.
failed=0
for verdict in "$out"/*/verdict; do
  [ -e "$verdict" ] || continue
  dir=$(dirname "$verdict")
  failed=$((failed + 1))
  printf '%-12s %-16s %s\n' "$(basename "$dir")" "$(cat "$verdict")" "$(ls "$dir"/*.min.seq 2>/dev/null || true)"
done
echo "$runs runs, $failed failed; logs in $out"
((failed == 0))
