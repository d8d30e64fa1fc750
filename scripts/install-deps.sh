#!/usr/bin/env bash
# Installs the Debian packages the build needs, only when some are missing. Prints
# one line per step; apt's own output goes to build/install-deps.log and is shown
# only when it fails.
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(
  cmake ninja-build g++ pkg-config
  libbullet-dev libsdl2-dev libepoxy-dev libstb-dev
  fontconfig libfontconfig-dev fonts-dejavu-core
  nlohmann-json3-dev libcli11-dev libfmt-dev
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth libgl1-mesa-dri libegl-mesa0
  desktop-file-utils appstream
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -eq 0 ]; then
  run=()
elif command -v sudo >/dev/null 2>&1 && sudo -n true 2>/dev/null; then
  run=(sudo -n)
else
  echo "error: packages missing (${missing[*]}) and neither root nor passwordless sudo is available;" >&2
  echo "       install them with: sudo apt-get install ${missing[*]}" >&2
  exit 1
fi

mkdir -p build
log=build/install-deps.log
: >"$log"
step() {
  echo "==> $1"
  shift
  if ! "$@" >>"$log" 2>&1; then
    echo "error: '$*' failed; its output:" >&2
    tail -n 40 "$log" >&2
    echo "(the whole log: $log)" >&2
    exit 1
  fi
}
export DEBIAN_FRONTEND=noninteractive
step "updating the package lists" "${run[@]}" apt-get update -q
step "installing ${missing[*]}" "${run[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
