#!/usr/bin/env bash
# Plays every shipped brick wall with the autopilot on many seeds (default 200, from seed 1) and
# checks it as the wall designer does: well formed, every breakable brick reachable, cleared on
# every seed within 900 s, no ball flying 20 s without touching the paddle or a breakable brick,
# the last bricks not left standing, median and 90th percentile clear times within 4 and 7
# minutes. Prints the clear times and lives lost by stage and by block, and how long the play
# took. Usage: scripts/validate-walls.sh [SEEDS [FIRST_SEED]]
set -euo pipefail
cd "$(dirname "$0")/.."
seeds="${1:-200}"
first="${2:-1}"
cmake --preset default -G Ninja >/dev/null
cmake --build --preset default --target brick-wallcheck >/dev/null
/usr/bin/python3 tools/make_brick_walls.py --validate --seeds "$seeds" --first-seed "$first"
