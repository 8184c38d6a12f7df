#!/usr/bin/env bash
# Builds the libFuzzer targets (clang, AddressSanitizer and UndefinedBehaviorSanitizer) and runs
# each for SECONDS (default 60), or only the targets named: scripts/fuzz.sh 600 PlistFuzz.
# New inputs collect in build-fuzz/tests/fuzz/corpus/<Target>/; crashes are written to
# build-fuzz/fuzz-crashes/ and end the run with status 1. FUZZ_JOBS=N runs N processes per target. Copy a reproducer into
# tests/fuzz/corpus/<Target>/ once its fault is mended, so that every test run replays it.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"
shift || true
scripts/install-deps.sh --test
cmake --preset fuzz -G Ninja >/dev/null
cmake --build --preset fuzz -j "$(nproc)"
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for f in tests/fuzz/*Fuzz.cpp; do targets+=("$(basename "$f" .cpp)"); done
fi
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
export LSAN_OPTIONS="suppressions=$PWD/tests/fuzz/lsan-suppressions.txt"
crashes=build-fuzz/fuzz-crashes
mkdir -p "$crashes"
parallel=()
if [ -n "${FUZZ_JOBS:-}" ]; then parallel=(-jobs="$FUZZ_JOBS" -workers="$FUZZ_JOBS"); fi
status=0
for t in "${targets[@]}"; do
  work="build-fuzz/tests/fuzz/corpus/$t"
  mkdir -p "$work"
  echo "== $t for $seconds s"
  if ! "build-fuzz/tests/fuzz/$t" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
      "${parallel[@]}" -artifact_prefix="$crashes/$t-" -print_final_stats=1 "$work" "tests/fuzz/corpus/$t"; then
    echo "== $t found a fault: see $crashes/"
    status=1
  fi
done
exit $status
