#!/usr/bin/env bash
# Installs every Debian package the build, the game and the tests need. Safe to run again.
# With the argument "web" it also installs what the browser build and its test need.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build pkg-config git
  libbullet-dev librecast-dev
  libsdl2-dev libsdl2-mixer-dev libsdl2-ttf-dev
  libsqlite3-dev sqlite3 nlohmann-json3-dev libglm-dev libstb-dev libcli11-dev
  libegl-dev libgl-dev libegl-mesa0 libgl1-mesa-dri
  libgtest-dev libgmock-dev libbenchmark-dev
  fonts-dejavu-core python3 python3-pil
  clang-14 libclang-rt-14-dev
)
if [ "${1:-}" = web ]; then
  # emscripten builds the libraries from Debian's sources (SQLite's needs tclsh); chromium runs it.
  PACKAGES+=(emscripten tcl chromium xz-utils)
fi

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

cmd=(apt-get install -y --no-install-recommends "${missing[@]}")
if [ "$(id -u)" -eq 0 ]; then
  SUDO=()
elif command -v sudo >/dev/null 2>&1; then
  SUDO=(sudo)
else
  echo "setup-deps: missing packages and no sudo. Run as root:" >&2
  echo "  apt-get update && ${cmd[*]}" >&2
  exit 1
fi

echo "setup-deps: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
if ! "${SUDO[@]}" apt-get update -qq || ! "${SUDO[@]}" "${cmd[@]}"; then
  echo "setup-deps: install failed. Run by hand:" >&2
  echo "  ${SUDO[*]} apt-get update && ${SUDO[*]} ${cmd[*]}" >&2
  exit 1
fi
