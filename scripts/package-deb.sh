#!/usr/bin/env bash
# Builds the Debian package from a clean copy of the tree (the files git knows, committed or not;
# no build folders) with dpkg-buildpackage, the game alone (DEB_BUILD_OPTIONS=nocheck: the tests
# are the test command's), writes dist/tessel_<version>_<arch>.deb and checks it with lintian,
# failing on any error. Install it with: apt install ./dist/tessel_*.deb
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh --package
version="$(dpkg-parsechangelog -S Version)"
if ! grep -q "^project(tessel VERSION ${version} " CMakeLists.txt; then
  echo "debian/changelog's version ${version} is not the one of CMakeLists.txt's project()" >&2
  exit 1
fi
arch="$(dpkg-architecture -q DEB_HOST_ARCH)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
src="$work/tessel-$version"
mkdir -p "$src"
git ls-files -z --cached --others --exclude-standard | while IFS= read -r -d '' f; do
  [ -e "$f" ] && printf '%s\0' "$f"
done | tar --null -T - -cf - | tar -xf - -C "$src"
echo "Building tessel $version for $arch in $work (the log: dist/build.log)"
mkdir -p dist
start=$(date +%s)
if ! (cd "$src" && DEB_BUILD_OPTIONS="nocheck parallel=$(nproc)" dpkg-buildpackage -us -uc -b) \
    >dist/build.log 2>&1; then
  tail -40 dist/build.log
  echo "dpkg-buildpackage failed (dist/build.log)" >&2
  exit 1
fi
deb="dist/tessel_${version}_${arch}.deb"
mv "$work/tessel_${version}_${arch}.deb" "$deb"
echo "Built $deb in $(( $(date +%s) - start )) s"
lintian --fail-on error --info "$deb"
echo "lintian: no error"
