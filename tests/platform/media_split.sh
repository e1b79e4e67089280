#!/bin/sh
# The app links none of the media libraries, and everything the media module
# takes from outside is in the app or in a library the module names: else
# the module would fail to load and every media feature would stay off.
#   media_split.sh <app> <module>
set -eu
app=$1
module=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

if readelf -d "$app" | grep -E 'NEEDED.*(libgst|libglib|libgobject|libgio|libQt6Multimedia)'; then
  echo "the app links media libraries itself" >&2
  exit 1
fi

# Names without their version, one a line.
names() { awk '{ print $NF }' | sed 's/@.*//' | sort -u; }
nm -D --undefined-only "$module" | awk '$1 == "U"' | names >"$work/wanted"
{
  nm -D --defined-only "$app"
  for lib in $(ldd "$module" | awk '$2 == "=>" && $3 ~ /^\// { print $3 }'); do
    nm -D --defined-only "$lib"
  done
} | names >"$work/offered"
comm -23 "$work/wanted" "$work/offered" >"$work/missing"
if [ -s "$work/missing" ]; then
  echo "the module needs symbols the app does not export:" >&2
  c++filt <"$work/missing" >&2
  exit 1
fi
echo "ok: $(wc -l <"$work/wanted") symbols found"
