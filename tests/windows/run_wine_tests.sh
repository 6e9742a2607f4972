#!/bin/sh
# run_wine_tests.sh -- the Windows leg: cross-builds zorb for Windows with mingw-w64, runs the unit
# tests under Wine, then plays zorb.exe (unpacked from zorb-windows.zip) under Wine on Xvfb.
#
#   tests/windows/run_wine_tests.sh [BUILD_DIR]    (default: build/windows)
#
# The Wine prefix lives in BUILD_DIR/wineprefix and is kept between runs: making it takes a while.
set -eu
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
build_dir=$(mkdir -p "${1:-$source_dir/build/windows}" && cd "${1:-$source_dir/build/windows}" && pwd)

echo "== cross-building with mingw-w64 in $build_dir"
cmake -S "$source_dir" -B "$build_dir" -DCMAKE_TOOLCHAIN_FILE="$source_dir/cmake/mingw-w64.cmake" \
  -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build_dir" -j2 --target zorb_tests zorb-windows-zip >"$build_dir/build.log" 2>&1 || { tail -40 "$build_dir/build.log"; exit 1; }
if x86_64-w64-mingw32-objdump -p "$build_dir/zorb.exe" | grep -i "DLL Name" |
  grep -v -i -E "(kernel32|user32|gdi32|winmm|msacm32|msvcrt)\.dll"; then
  echo "zorb.exe needs a DLL that Windows does not ship (above)" >&2
  exit 1
fi

export WINEPREFIX="$build_dir/wineprefix" WINEARCH=win64 WINEDEBUG=-all
# No Mono or Gecko installer, and no ALSA: a machine without a sound card plays silently.
export WINEDLLOVERRIDES="mscoree,mshtml=;winealsa.drv,winepulse.drv=d"
unset WAYLAND_DISPLAY
trap 'wineserver -k 2>/dev/null || true' EXIT
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  echo "== making the Wine prefix"
  DISPLAY= timeout 300 wineboot -i >/dev/null 2>&1 || true
fi

echo "== unit tests under Wine"
(cd "$source_dir/tests" && DISPLAY= timeout 600 wine "$build_dir/tests/zorb_tests.exe" --gtest_brief=1)

echo "== zorb.exe under Wine on Xvfb"
game_dir="$build_dir/unpacked"
rm -rf "$game_dir" && mkdir -p "$game_dir"
(cd "$game_dir" && cmake -E tar xf "$build_dir/zorb-windows.zip")
timeout 300 python3 "$source_dir/tests/windows/wine_game_test.py" "$game_dir"
