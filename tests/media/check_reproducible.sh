#!/bin/sh
# check_reproducible.sh GENERATOR SOURCE_DIR -- regenerates the media into a temporary folder and compares
# them byte for byte with the committed ones. The MP3 depends on the encoder: it is compared only when the
# installed lame is the version that made the committed file (Debian 12's 3.100).
set -eu
generator=$1
source=$2
made_with_lame="3.100"

out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
"$generator" "$out"

status=0
cd "$out"
for file in $(find media res -type f | sort); do
  if [ "$file" = media/bakuhatu.mp3 ] && ! lame --version 2>/dev/null | head -n 1 | grep -q "version $made_with_lame "; then
    echo "skipping $file: lame is not $made_with_lame"
    continue
  fi
  if [ ! -f "$source/$file" ]; then
    echo "not committed: $file"
    status=1
  elif ! cmp -s "$file" "$source/$file"; then
    echo "differs from what the generator makes: $file"
    status=1
  fi
done
if [ $status -ne 0 ]; then
  echo "refresh the media with: cmake --build build --target regenerate-media, look at them, commit"
fi
exit $status
