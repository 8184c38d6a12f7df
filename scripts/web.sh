#!/usr/bin/env bash
# The browser version: installs what it needs (Debian's emscripten, the stb headers, fontTools),
# fetches pugixml's source (Debian's source package), builds build-web/site/ (index.html, the
# wasm, its script and its data) and serves it on http://127.0.0.1:8080.
#   scripts/web.sh          build, then serve until interrupted
#   scripts/web.sh build    build only
set -euo pipefail
cd "$(dirname "$0")/.."
root="$PWD"
out="$root/build-web"
mode="${1:-serve}"

scripts/install-deps.sh --web

# pugixml: Debian ships it built for the system only, so its source package is built here.
# apt keeps this list of source packages apart from the system's (its own state folder).
deps="$out/_deps"
pugixml_dir="$deps/pugixml"
if [ ! -f "$pugixml_dir/src/pugixml.cpp" ]; then
  mkdir -p "$deps/apt/lists/partial" "$deps/download"
  echo "deb-src http://deb.debian.org/debian bookworm main" > "$deps/apt/sources.list"
  apt_options=(-o "Dir::Etc::SourceList=$deps/apt/sources.list" -o "Dir::Etc::SourceParts=/nonexistent"
               -o "Dir::State::Lists=$deps/apt/lists" -o "Dir::Cache=$deps/apt/cache")
  apt-get "${apt_options[@]}" update -qq
  (cd "$deps/download" && apt-get "${apt_options[@]}" source --download-only pugixml >/dev/null)
  tarball=$(ls "$deps"/download/pugixml_*.orig.tar.gz | head -n 1)
  rm -rf "$pugixml_dir" && mkdir -p "$pugixml_dir"
  tar -xzf "$tarball" -C "$pugixml_dir" --strip-components=1
fi

# Debian's emscripten runs its JavaScript tools with the machine's node, which finds Debian's
# acorn only through NODE_PATH.
export NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}"
emcmake cmake -S "$root" -B "$out" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DPUGIXML_SOURCE_DIR="$pugixml_dir" >/dev/null
cmake --build "$out" --target tessel_web -j "$(nproc)"
python3 "$root/web/site_size.py" "$out/site"

if [ "$mode" = build ]; then exit 0; fi
echo "Serving http://127.0.0.1:8080/ (Ctrl-C ends)"
exec python3 "$root/web/serve.py" --root "$out/site" --port 8080
