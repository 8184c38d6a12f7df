#!/usr/bin/env bash
# The browser version's tests alone (ctest label web): builds the page (scripts/web.sh build) and
# the desktop host (the reference frames), then plays the page in headless Chromium. Extra
# arguments go to ctest (for example -R web_page or --output-on-failure).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh --test
scripts/web.sh build
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
cmake --preset default -G Ninja >/dev/null
cmake --build --preset default --target tessel test_web -j "$(nproc)"
ctest --preset default -L web "$@"
