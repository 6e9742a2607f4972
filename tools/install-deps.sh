#!/bin/sh
# install-deps.sh -- installs, on Debian 12, what building, playing and testing zorb need and the
# machine does not have yet. Run as root (or with sudo); it does nothing when all is there.
set -eu

packages="build-essential cmake pkg-config git
  libsdl2-dev libsdl2-mixer-dev libsdl2-ttf-dev libfontconfig-dev libstb-dev fonts-ipafont-gothic
  googletest libgtest-dev libbenchmark-dev clang libclang-rt-14-dev
  xvfb xauth x11-utils xdotool wmctrl openbox imagemagick sox lame python3
  g++-mingw-w64-x86-64-posix wine wine64
  emscripten nodejs chromium"
# npm comes with some builds of nodejs (NodeSource's) and conflicts with Debian's npm there.
command -v npm >/dev/null 2>&1 || packages="$packages npm"

missing=""
for p in $packages; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
[ -z "$missing" ] && exit 0

SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO="sudo"
echo "install-deps: installing$missing" >&2
$SUDO apt-get update -qq
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends $missing >/dev/null
