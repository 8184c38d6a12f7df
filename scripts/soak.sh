#!/usr/bin/env bash
# Seeded bots play every game for a long stretch under AddressSanitizer, LeakSanitizer and
# UndefinedBehaviorSanitizer: scripts/soak.sh [GAME_SECONDS_PER_GAME] [SEED] (default 3600, 1).
# The test command runs the same test for 120 game seconds per game.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-3600}"
seed="${2:-1}"
scripts/install-deps.sh --test
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
scripts/build.sh asan
TESSEL_SOAK_SECONDS="$seconds" TESSEL_SOAK_SEED="$seed" \
  ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
  build-asan/tests/test_soak
