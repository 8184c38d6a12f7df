#!/usr/bin/env bash
# Plays every shipped brick wall with the autopilot on many seeds (default 100) and checks it as
# the wall designer does: well formed, every breakable brick reachable, cleared on the first
# three seeds and on almost all others, median clear time near the difficulty curve's target.
# Prints the clear times by stage and how long the play took. Usage: scripts/validate-walls.sh [SEEDS]
set -euo pipefail
cd "$(dirname "$0")/.."
seeds="${1:-100}"
cmake --preset default -G Ninja >/dev/null
cmake --build --preset default --target brick-wallcheck >/dev/null
/usr/bin/python3 tools/make_brick_walls.py --validate --seeds "$seeds"
