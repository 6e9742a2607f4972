#!/bin/sh
# install_deps.sh -- installs, on Debian 12, what zorb needs and the machine does not have yet. Run as
# root (or with sudo); it does nothing when all is there.
#
#   tools/install_deps.sh play    building and playing: compiler, CMake, Xlib (with RandR and Xinerama for
#                                 the monitors), ALSA, libmpg123, SDL2 (for the controllers)
#   tools/install_deps.sh bench   that and Google Benchmark, for tools/bench.sh
#   tools/install_deps.sh test    that and what the tests, the tools, the cross build and the package need
#   tools/install_deps.sh release what tools/release.sh needs: the play set, the cross build, Emscripten,
#                                 what packs the package and the zips
set -eu

# Building and playing.
play="build-essential cmake pkg-config git libx11-dev libxext-dev libxrandr-dev libxinerama-dev libasound2-dev
  libmpg123-dev libsdl2-dev libstb-dev"
# The benchmarks (tools/bench.sh).
bench="libbenchmark-dev"

# The tests: unit tests and benchmarks, the sanitized build and the fuzzers (clang), the real window on
# Xvfb, the media generator (lame) and pictures (ImageMagick, sox), the Windows leg (mingw-w64, Wine).
test_build="googletest libgtest-dev $bench clang libclang-rt-14-dev python3"
# The glyph atlas's tool, which renders the game's characters from IPAGothic (the game needs none of it).
test_atlas="libsdl2-ttf-dev libfontconfig-dev fonts-ipafont-gothic"
test_window="xvfb xauth x11-utils xdotool wmctrl openbox imagemagick sox lame"
# Desktops the window must be at home on: keyboard layouts (setxkbmap), two monitors (Xephyr's screens
# joined by Xinerama, xrandr's monitors), a Wayland compositor with Xwayland (weston), a window manager
# without EWMH (twm).
test_desktops="x11-xkb-utils x11-xserver-utils xserver-xephyr weston xwayland twm"
# (icoutils: the version resource and the icon read back from zorb.exe.)
test_windows="g++-mingw-w64-x86-64-posix wine wine64 icoutils"
# The installed game and its Debian package: dpkg-shlibdeps and file for CPack, lintian, appstreamcli; and
# the desktop's view of a recording: the shared MIME database, xdg-mime with what it asks (mimetype), and
# the desktop entries' cache of file types.
test_package="dpkg-dev file lintian appstream shared-mime-info xdg-utils libfile-mimeinfo-perl desktop-file-utils"
# The browser build and its tests: Emscripten, Chromium, Node.js and npm. npm comes with some builds
# of nodejs (NodeSource's), where Debian's npm conflicts with it.
test_web="emscripten chromium nodejs"
command -v npm >/dev/null 2>&1 || test_web="$test_web npm"
# A release: the three builds (Emscripten links with node), the package (dpkg-shlibdeps, file), the zips
# (Python).
release="g++-mingw-w64-x86-64-posix emscripten nodejs dpkg-dev file python3"

case "${1:-}" in
  play) packages="$play" ;;
  bench) packages="$play $bench" ;;
  test) packages="$play $test_build $test_atlas $test_window $test_desktops $test_windows $test_package $test_web" ;;
  release) packages="$play $release" ;;
  *)
    echo "usage: tools/install_deps.sh play|bench|test|release" >&2
    exit 2
    ;;
esac

missing=""
for p in $packages; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
[ -z "$missing" ] && exit 0

SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO="sudo"
echo "install_deps: installing$missing" >&2
$SUDO apt-get update -qq
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends $missing >/dev/null
