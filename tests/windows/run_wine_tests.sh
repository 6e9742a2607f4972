#!/bin/sh
# run_wine_tests.sh -- the Windows leg: cross-builds zorb for Windows with mingw-w64, runs the unit
# tests under Wine, then plays zorb.exe (unpacked from zorb-windows.zip) under Wine on Xvfb.
#
#   tests/windows/run_wine_tests.sh [BUILD_DIR [ZORB_REPLAY]]    (default: build/windows, build/zorb-replay)
#
# ZORB_REPLAY, the native build's, draws the frames that zorb.exe must show the same.
#
# The Wine prefix lives in BUILD_DIR/wineprefix and is kept between runs: making it takes a while.
set -eu
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
build_dir=$(mkdir -p "${1:-$source_dir/build/windows}" && cd "${1:-$source_dir/build/windows}" && pwd)
zorb_replay=$(realpath "${2:-$source_dir/build/zorb-replay}")

echo "== cross-building with mingw-w64 in $build_dir"
cmake -S "$source_dir" -B "$build_dir" -DCMAKE_TOOLCHAIN_FILE="$source_dir/cmake/mingw-w64.cmake" \
  -DCMAKE_BUILD_TYPE=Release -DZORB_TESTS=ON -DZORB_WERROR=ON >/dev/null
cmake --build "$build_dir" -j2 --target zorb_tests zorb_win32_tests zorb-windows-zip >"$build_dir/build.log" 2>&1 || { tail -40 "$build_dir/build.log"; exit 1; }
if x86_64-w64-mingw32-objdump -p "$build_dir/zorb.exe" | grep -i "DLL Name" |
  grep -v -i -E "(kernel32|user32|gdi32|imm32|winmm|msacm32|msvcrt)\.dll"; then
  echo "zorb.exe needs a DLL that Windows does not ship (above)" >&2
  exit 1
fi

export WINEPREFIX="$build_dir/wineprefix" WINEARCH=win64 WINEDEBUG=-all
# No Mono or Gecko installer, and no ALSA: a machine without a sound card plays silently.
export WINEDLLOVERRIDES="mscoree,mshtml=;winealsa.drv,winepulse.drv=d"
unset WAYLAND_DISPLAY
xvfb_pid=""
trap 'wineserver -k 2>/dev/null || true; [ -z "$xvfb_pid" ] || kill "$xvfb_pid" 2>/dev/null || true' EXIT
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  echo "== making the Wine prefix"
  DISPLAY= timeout 300 wineboot -i >/dev/null 2>&1 || true
fi
# The texts' font: Wine has no MS Gothic, so the glyph atlas built into zorb draws them. A replacement left
# by an interrupted run below would give it one.
replacements='HKCU\Software\Wine\Fonts\Replacements'
DISPLAY= wine reg delete "$replacements" /v "MS Gothic" /f >/dev/null 2>&1 || true
# Wine's desktop belongs to its server, which belongs to one X display: a server per display.
wineserver -k 2>/dev/null || true
wineserver -w

echo "== unit tests under Wine on Xvfb"
rm -f "$build_dir/display"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$build_dir/display" >/dev/null 2>&1 &
xvfb_pid=$!
tries=0
until [ -s "$build_dir/display" ]; do
  tries=$((tries + 1))
  [ "$tries" -le 100 ] || { echo "Xvfb did not start" >&2; exit 1; }
  sleep 0.1
done
export DISPLAY=":$(cat "$build_dir/display")"
cd "$source_dir/tests"
timeout 600 wine "$build_dir/tests/zorb_tests.exe" --gtest_brief=1
# The Win32 backend itself, in a real window; then its texts once more where Wine calls IPAGothic
# "MS Gothic": GDI draws them.
ZORB_EXPECT_MS_GOTHIC=0 timeout 300 wine "$build_dir/tests/windows/zorb_win32_tests.exe" --gtest_brief=1
wine reg add "$replacements" /v "MS Gothic" /d IPAGothic /f >/dev/null
ZORB_EXPECT_MS_GOTHIC=1 timeout 300 wine "$build_dir/tests/windows/zorb_win32_tests.exe" --gtest_brief=1 --gtest_filter='Win32Glyphs.*'
wine reg delete "$replacements" /v "MS Gothic" /f >/dev/null
# A stuck audio driver: Wine's ALSA output goes into a FIFO that this script holds open and never reads,
# so that the driver blocks in a write once the FIFO is full.
fifo="$build_dir/stuck-audio.fifo"
rm -f "$fifo" && mkfifo "$fifo"
printf 'pcm.!default { type file slave { pcm { type null } } file "%s" format raw }\n' "$fifo" >"$build_dir/stuck-audio.conf"
exec 3<>"$fifo"
ALSA_CONFIG_PATH="$build_dir/stuck-audio.conf" WINEDLLOVERRIDES="mscoree,mshtml=;winepulse.drv=d" ZORB_STUCK_AUDIO=1 \
  timeout 120 wine "$build_dir/tests/windows/zorb_win32_tests.exe" --gtest_brief=1 --gtest_filter='Win32Sound.*'
exec 3<&-
wineserver -k 2>/dev/null || true
wineserver -w
kill "$xvfb_pid" && xvfb_pid=""

echo "== zorb.exe under Wine on Xvfb"
game_dir="$build_dir/unpacked"
rm -rf "$game_dir" && mkdir -p "$game_dir"
(cd "$game_dir" && cmake -E tar xf "$build_dir/zorb-windows.zip")
# Everything inside one folder, zorb/, so that unpacking into Downloads makes no mess there.
[ "$(ls -A "$game_dir")" = zorb ] || { echo "zorb-windows.zip holds more than a zorb/ folder: $(ls -A "$game_dir")" >&2; exit 1; }
game_dir="$game_dir/zorb"
# The licences of all that zorb.exe holds: its own, stb_image's, and the glyph atlas's (IPAGothic's).
for licence in LICENSE.txt licenses/stb_image.txt licenses/FONT-LICENSE.txt; do
  [ -s "$game_dir/$licence" ] || { echo "zorb-windows.zip has no $licence" >&2; exit 1; }
done
# The player's README, as any Windows editor shows it: every line ends in CR LF.
python3 -c 'import sys; t = open(sys.argv[1], "rb").read(); sys.exit(not t or t.count(b"\n") != t.count(b"\r\n"))' \
  "$game_dir/README.txt" || { echo "zorb-windows.zip's README.txt is missing or has lines not ending in CR LF" >&2; exit 1; }
timeout 420 python3 "$source_dir/tests/windows/wine_game_test.py" "$game_dir" "$zorb_replay"
