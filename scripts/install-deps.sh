#!/usr/bin/env bash
# Installs the Debian packages Tessel needs, skipping what is already there:
#   scripts/install-deps.sh            what building and playing the game needs (scripts/play.sh)
#   scripts/install-deps.sh --java     that and what the Java host's window needs (scripts/play-java.sh)
#   scripts/install-deps.sh --web      that and what the browser version needs (scripts/web.sh)
#   scripts/install-deps.sh --test     that, the Java host's, the browser version's, and what the
#                                      tests need (scripts/test.sh)
#   scripts/install-deps.sh --package  that and what building the Debian package needs
set -euo pipefail
# Building and playing: the compilers, the libraries, the asset generator and its fonts, and the
# link opener.
packages=(
  cmake g++ pkg-config ninja-build
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev libx11-dev
  libpugixml-dev libcurl4-openssl-dev
  libgles-dev
  python3 python3-pil lame
  fonts-dseg fonts-nanum fonts-dejavu-core
  xdg-utils
)
# The tests only: test and benchmark libraries, Mesa's software GLES2 through EGL, the Java host's
# JDK, the X test server, Chromium with a DevTools client (the web tests), the formatter, clang's
# fuzzer and sanitizer runtimes, the desktop entry and metainfo validators.
test_packages=(
  git
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  libegl-dev libegl-mesa0 libgl1-mesa-dri
  default-jdk-headless
  xvfb xdotool
  chromium python3-websocket
  clang-format
  clang libclang-rt-14-dev
  desktop-file-utils appstream
)
# The Java host: its JDK, a JRE with AWT (the rating dialog), JOGL and Mesa's EGL and GLES2.
java_packages=(
  default-jdk-headless default-jre libjogl2-java libjogl2-jni
  libegl-mesa0 libgl1-mesa-dri
)
# The browser version: Debian's emscripten, the stb headers and fontTools.
web_packages=(emscripten libstb-dev python3-fonttools)
# The Debian package only (scripts/package-deb.sh).
package_packages=(
  debhelper dpkg-dev fakeroot lintian default-jdk-headless libjogl2-java desktop-file-utils appstream
)
case "${1:-}" in
  "") ;;
  --java) packages+=("${java_packages[@]}") ;;
  --web) packages+=("${web_packages[@]}") ;;
  --test) packages+=("${test_packages[@]}" "${java_packages[@]}" "${web_packages[@]}") ;;
  --package) packages+=("${package_packages[@]}") ;;
  *) echo "usage: $0 [--java|--web|--test|--package]" >&2; exit 2 ;;
esac
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi
echo "Installing: ${missing[*]}"
sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
