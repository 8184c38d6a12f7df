#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: the whole suite, then every suite that
# runs headless again under AddressSanitizer, LeakSanitizer and UndefinedBehaviorSanitizer
# (all but the Java host's, whose JVM handles its own signals, and the asset checks, which are
# Python only), then each fuzz target for a few seconds (clang's libFuzzer). The browser version
# is built too (scripts/web.sh build, about a minute and a half on two cores), so that the default
# suite's web label plays it in headless Chromium.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh --test
scripts/check-format.sh
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
scripts/build.sh default
scripts/web.sh build
ctest --preset default -j "$(nproc)"
scripts/build.sh asan
ctest --preset asan -j "$(nproc)"
scripts/build.sh fuzz
ctest --preset fuzz -j "$(nproc)"
