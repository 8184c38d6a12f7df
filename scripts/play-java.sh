#!/usr/bin/env bash
# Installs what is missing, builds the library and the Java host (Release, in build-play/) and
# plays the game in the Java host's desktop window (JOGL): libtessel.so drawing into the window's
# GLES2 context, as it draws into a phone's GL view. Arguments go to the window:
# [--size WIDTHxHEIGHT] [--offline]. The build's output is shown only when it fails.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh --java
if [ -z "${DISPLAY:-}" ]; then
  echo "No X display here: the Java window needs one (for example: xvfb-run scripts/play-java.sh)." >&2
  exit 2
fi
mkdir -p build-play
log=build-play/build-java.log
if ! { cmake --preset play -G Ninja && cmake --build --preset play -j "$(nproc)" --target tessel_jni tessel_host assets; } \
    >"$log" 2>&1; then
  cat "$log"
  echo "The build failed (its output is above and in $log)." >&2
  exit 1
fi
data="${XDG_DATA_HOME:-$HOME/.local/share}/tessel"
mkdir -p "$data"
exec java -Djava.library.path=build-play/jni:/usr/lib/jni \
  -cp build-play/java/tessel-host.jar:/usr/share/java/jogl2.jar:/usr/share/java/gluegen2-rt.jar \
  org.hostx.desktop.GameWindow build-play/assets "$data" "$@"
