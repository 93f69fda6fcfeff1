#!/usr/bin/env bash
# Installs dependencies, builds the release game and starts it. Extra arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)" --target metro-fling
if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ] && [[ " $* " != *" --headless "* ]]; then
  echo "No display found. To run without a window try:"
  echo "  build/release/app/metro-fling --headless --autoplay --seconds 60 --report /tmp/report.json"
  exit 1
fi
exec build/release/app/metro-fling "$@"
