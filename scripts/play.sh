#!/usr/bin/env bash
# Installs what is missing, builds the game alone (Release, in build-play/) and starts it.
# Arguments go to the game (see --help). The build's output is shown only when it fails.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
mkdir -p build-play
log=build-play/build.log
if ! { cmake --preset play -G Ninja && cmake --build --preset play -j "$(nproc)"; } >"$log" 2>&1; then
  cat "$log"
  echo "The build failed (its output is above and in $log)." >&2
  exit 1
fi
exec build-play/desktop/tessel "$@"
