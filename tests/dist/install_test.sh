#!/usr/bin/env bash
# Installs the build into a fresh prefix and plays a level from the installed copy,
# started from an unrelated working directory: the game must find its data beside
# its binary, not in the source tree it was built from.
set -euo pipefail
build=$1
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT

cmake --install "$build" --prefix "$prefix" >/dev/null
desktop-file-validate "$prefix/share/applications/io.github.stuntway.Stuntway.desktop"
appstreamcli validate --no-net --pedantic "$prefix/share/metainfo/io.github.stuntway.Stuntway.metainfo.xml" >/dev/null
test -f "$prefix/share/icons/hicolor/scalable/apps/stuntway.svg"

cd /
out=$(printf 'autopilot on\nseconds 2\nstate\n' |
  "$prefix/bin/stuntway" --headless --prefs "$prefix/prefs.json" --level 1 --script - 2>&1)
echo "$out"
grep -q '"scene":"Game"' <<<"$out"
grep -q '"car":{' <<<"$out"
if grep -qi 'error' <<<"$out"; then
  echo "the installed game reported an error" >&2
  exit 1
fi
