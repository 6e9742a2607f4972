#!/bin/sh
# release.sh -- makes the release of this checkout's commit: dist/zorb-VERSION/ with the Debian package, the
# Windows zip, the page as a zip for any static host, the source archive, the release notes (the version's
# section of NEWS.md) and SHA256SUMS. VERSION is project()'s in CMakeLists.txt. The same commit makes the
# same bytes in any folder, at any time (tests/release/release_test.py builds it twice and compares).
#
#   tools/release.sh [--jobs N] [--work DIR] [--dist DIR]
#
#   --jobs N   parallel jobs of each build (default: the number of processors)
#   --work DIR where the three builds are made, each afresh (default: build-release/)
#   --dist DIR where zorb-VERSION/ is put, in place of any earlier one (default: dist/)
#
# It needs what `tools/install-deps.sh test` installs (mingw-w64 for the zip, Emscripten for the page). A
# release is its commit: a checkout with changes not committed is refused.
set -eu
cd "$(dirname "$0")/.."
jobs=$(nproc)
work=build-release
dist=dist
while [ $# -gt 0 ]; do
  case "$1" in
    --jobs) jobs="$2"; shift 2 ;;
    --work) work="$2"; shift 2 ;;
    --dist) dist="$2"; shift 2 ;;
    *) echo "usage: tools/release.sh [--jobs N] [--work DIR] [--dist DIR]" >&2; exit 2 ;;
  esac
done

if [ -n "$(git status --porcelain)" ]; then
  echo "release.sh: the checkout has changes that are not committed (git status): a release is made of a commit" >&2
  exit 1
fi
# Every time inside the release is the commit's; zips and the Debian changelog are written in UTC, and the
# files the builds make get the same permissions whoever makes them.
SOURCE_DATE_EPOCH=$(git log -1 --format=%ct)
export SOURCE_DATE_EPOCH TZ=UTC LC_ALL=C
umask 022
source=$(pwd)
mkdir -p "$work" "$dist"
work=$(cd "$work" && pwd)
dist=$(cd "$dist" && pwd)

# Runs a build step with its output in a log, shown when it fails.
step() {
  log="$1"
  shift
  if ! "$@" >"$log" 2>&1; then
    tail -40 "$log" >&2
    echo "release.sh: failed: $* (the whole output: $log)" >&2
    return 1
  fi
}

rm -rf "$work/linux" "$work/windows" "$work/web"
mkdir -p "$work/linux" "$work/windows" "$work/web"
echo "== configuring the Linux, Windows and web builds in $work"
step "$work/linux/configure.log" cmake -S "$source" -B "$work/linux" -DCMAKE_BUILD_TYPE=Release -DZORB_WERROR=ON
step "$work/windows/configure.log" cmake -S "$source" -B "$work/windows" -DCMAKE_BUILD_TYPE=Release -DZORB_WERROR=ON \
  -DCMAKE_TOOLCHAIN_FILE="$source/cmake/mingw-w64.cmake"
step "$work/web/configure.log" emcmake cmake -S "$source" -B "$work/web" -DCMAKE_BUILD_TYPE=Release -DZORB_WERROR=ON
version=$(cat "$work/linux/generated/version.txt")

echo "== building zorb $version: the Debian package, the Windows zip, the page"
# The three at once: each has steps that use one processor alone (the page's link above all).
step "$work/linux/build.log" sh -c "cmake --build '$work/linux' -j$jobs && cpack -G DEB --config '$work/linux/CPackConfig.cmake' -B '$work/linux/package'" &
linux=$!
step "$work/windows/build.log" cmake --build "$work/windows" -j"$jobs" --target zorb-windows-zip &
windows=$!
step "$work/web/build.log" cmake --build "$work/web" -j"$jobs" --target zorb-page-zip &
web=$!
failed=0
for build in $linux $windows $web; do
  wait "$build" || failed=1
done
[ "$failed" -eq 0 ] || exit 1

out="$dist/zorb-$version"
rm -rf "$out"
mkdir -p "$out"
cp "$work/linux/package/zorb_${version}_"*.deb "$out/"
cp "$work/windows/zorb-windows.zip" "$out/zorb-$version-windows.zip"
cp "$work/web/zorb-page.zip" "$out/zorb-$version-page.zip"
# git archive gives every file the commit's time, in the tree's order, owned by root.
git -c tar.umask=0022 archive --format=tar --prefix="zorb-$version/" HEAD | gzip -9n >"$out/zorb-$version.tar.gz"

# The notes: the version's section of NEWS.md under a title of its own. (The build has checked that the
# newest release there is this version.)
awk -v version="$version" '
  /^## / { if (inside) exit; if (index($0, "## " version " (") == 1) { inside = 1; print "# zorb " substr($0, 4); next } }
  inside { if ($0 == "") blanks++; else { for (; blanks > 0; blanks--) print ""; print } }' NEWS.md \
  >"$out/zorb-$version-notes.md"
if [ "$(wc -l <"$out/zorb-$version-notes.md")" -lt 2 ]; then
  echo "release.sh: NEWS.md has no section \"## $version (YYYY-MM-DD)\" to take the notes from" >&2
  exit 1
fi
if awk '/^## Unreleased/ { inside = 1; next } /^## / { inside = 0 } inside && /^- / { found = 1 } END { exit !found }' NEWS.md; then
  echo "release.sh: note: NEWS.md has changes under \"## Unreleased\", which $version's notes do not hold" >&2
fi

(cd "$out" && sha256sum -- * >"$work/SHA256SUMS") && mv "$work/SHA256SUMS" "$out/SHA256SUMS"
echo "== $out"
(cd "$out" && ls -l -- * | awk '{ printf "%10d  %s\n", $5, $9 }')
