#!/usr/bin/env bash
# Kills the game at random instants of its result saves, many times: scripts/kill.sh [TRIALS]
# [SEED] (default 500 per case, seed 1). The test command runs the same test with 6 trials per case.
set -euo pipefail
cd "$(dirname "$0")/.."
trials="${1:-500}"
seed="${2:-1}"
scripts/install-deps.sh
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
scripts/build.sh default
TESSEL_KILL_TRIALS="$trials" TESSEL_KILL_SEED="$seed" build/tests/test_kill
