#!/bin/sh
# release.sh -- makes the release of this checkout's commit: dist/zorb-VERSION/ with the Debian package, the
# Windows zip, the page as a zip for any static host, the source archive, the release notes (the version's
# section of NEWS.md) and SHA256SUMS. VERSION is project()'s in CMakeLists.txt. The same commit makes the
# same bytes in any folder, at any time (tests/release/release_test.py builds it twice and compares).
#
#   tools/release.sh [--jobs N] [--work DIR | --from-build DIR] [--dist DIR]
#
#   --jobs N         parallel jobs of each build (default: the number of processors)
#   --work DIR       where the three builds are made, each afresh (default: build-release/)
#   --from-build DIR the builds to make it in instead: DIR, DIR/windows and DIR/web, as the test legs leave
#                    them (./test.sh's build), each made a Release build with warnings as errors, its other
#                    options kept; what they have built already is not built again
#   --dist DIR       where zorb-VERSION/ is put, in place of any earlier one (default: dist/)
#
# It installs what it needs and the machine lacks (`tools/install_deps.sh release`: mingw-w64 for the zip,
# Emscripten for the page, ...). A release is its commit: a checkout with changes not committed is refused.
set -eu
checkout=$(cd "$(dirname "$0")/.." && pwd)
jobs=$(nproc)
work=$checkout/build-release
from_build=""
dist=$checkout/dist
while [ $# -gt 1 ]; do
  case "$1" in
    --jobs) jobs="$2" ;;
    --work) work="$2" ;;
    --from-build) from_build="$2" ;;
    --dist) dist="$2" ;;
    *) break ;;
  esac
  shift 2
done
if [ $# -gt 0 ]; then
  echo "usage: tools/release.sh [--jobs N] [--work DIR | --from-build DIR] [--dist DIR]" >&2
  exit 2
fi
# The folders given are taken from where it was started.
absolute() { case "$1" in /*) echo "$1" ;; ?*) echo "$PWD/$1" ;; esac; }
work=$(absolute "$work")
from_build=$(absolute "$from_build")
dist=$(absolute "$dist")
cd "$checkout"

if [ -n "$(git status --porcelain)" ]; then
  echo "release.sh: the checkout has changes that are not committed (git status): a release is made of a commit" >&2
  exit 1
fi
tools/install_deps.sh release
# Every time inside the release is the commit's, read in UTC; the files the builds make get the same
# permissions whoever makes them.
SOURCE_DATE_EPOCH=$(git log -1 --format=%ct)
export SOURCE_DATE_EPOCH TZ=UTC LC_ALL=C
umask 022
source=$checkout
if [ -n "$from_build" ]; then
  linux=$from_build
  windows=$linux/windows
  web=$linux/web
else
  linux=$work/linux
  windows=$work/windows
  web=$work/web
  rm -rf "$linux" "$windows" "$web"
fi
mkdir -p "$linux" "$windows" "$web" "$dist"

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

echo "== configuring the Linux, Windows and web builds: $linux, $windows, $web"
step "$linux/release-configure.log" cmake -S "$source" -B "$linux" -DCMAKE_BUILD_TYPE=Release -DZORB_WERROR=ON
step "$windows/release-configure.log" cmake -S "$source" -B "$windows" -DCMAKE_BUILD_TYPE=Release -DZORB_WERROR=ON \
  -DCMAKE_TOOLCHAIN_FILE="$source/cmake/mingw-w64.cmake"
step "$web/release-configure.log" emcmake cmake -S "$source" -B "$web" -DCMAKE_BUILD_TYPE=Release -DZORB_WERROR=ON
version=$(cat "$linux/generated/version.txt")

echo "== building zorb $version: the Debian package, the Windows zip, the page"
# The three at once: each has steps that use one processor alone (the page's link above all). The package
# holds what the install rules put in place: the two programs and the compressed manual pages and changelog.
rm -rf "$linux/release-package"
step "$linux/release-build.log" sh -c "cmake --build '$linux' -j$jobs --target zorb zorb-level zorb-compressed-docs &&
  cpack -G DEB --config '$linux/CPackConfig.cmake' -B '$linux/release-package'" &
linux_build=$!
step "$windows/release-build.log" cmake --build "$windows" -j"$jobs" --target zorb-windows-zip &
windows_build=$!
step "$web/release-build.log" cmake --build "$web" -j"$jobs" --target zorb-page-zip &
web_build=$!
failed=0
for build in $linux_build $windows_build $web_build; do
  wait "$build" || failed=1
done
[ "$failed" -eq 0 ] || exit 1

out="$dist/zorb-$version"
rm -rf "$out"
mkdir -p "$out"
cp "$linux/release-package/zorb_${version}_"*.deb "$out/"
cp "$windows/zorb-windows.zip" "$out/zorb-$version-windows.zip"
cp "$web/zorb-page.zip" "$out/zorb-$version-page.zip"
# git archive gives every file the commit's time, in the tree's order, owned by root.
git -c tar.umask=0022 archive --format=tar --prefix="zorb-$version/" -o "$linux/release-source.tar" HEAD
gzip -9n <"$linux/release-source.tar" >"$out/zorb-$version.tar.gz"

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

(cd "$out" && sha256sum -- * >"$linux/SHA256SUMS") && mv "$linux/SHA256SUMS" "$out/SHA256SUMS"
echo "== $out"
for file in "$out"/*; do
  printf '%10d  %s\n' "$(wc -c <"$file")" "${file##*/}"
done
