#!/usr/bin/env bash
# Configures and builds one build folder, printing one line; the compiler's output
# goes to FOLDER.log and is shown only when the build fails.
# Usage: scripts/build.sh FOLDER [cmake configure options...] [-- build options...]
set -uo pipefail
cd "$(dirname "$0")/.."
folder=$1
shift
configure=()
while [ $# -gt 0 ] && [ "$1" != "--" ]; do configure+=("$1"); shift; done
[ "${1:-}" = "--" ] && shift
log=$folder.log
mkdir -p "$(dirname "$log")"
echo "==> building $folder (log: $log)"
if ! { cmake -S . -B "$folder" -G Ninja "${configure[@]}" && cmake --build "$folder" -j "$(nproc)" "$@"; } >"$log" 2>&1; then
  echo "error: the build of $folder failed:" >&2
  grep -E -A5 'error|Error' "$log" | head -n 60 >&2
  echo "(the whole log: $log)" >&2
  exit 1
fi
