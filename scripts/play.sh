#!/usr/bin/env bash
# Installs dependencies, builds the release game and starts it in a window. Extra arguments go to
# the game. Without a display it says so and plays a short headless round instead.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)" --target metro-fling
bin=build/release/app/metro-fling
# The game starts at the loading screen (build index 0) unless --scene says otherwise.
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ] || [[ " $* " == *" --headless "* ]]; then
  exec "$bin" "$@"
fi
out="${TMPDIR:-/tmp}/metro-fling"
mkdir -p "$out"
echo "No display found, so no window. Play with a display, or run without one, e.g.:"
echo "  $bin --headless --autoplay --seconds 60 --report $out/report.json --screenshot $out/shot.png"
echo "Running a 20-second headless round from the loading screen, the bot playing, now..."
# The bot plays on a store of its own, so the player's progress stays as it is.
prefs=()
[[ " $* " == *" --prefs "* ]] || { rm -f "$out"/demo-prefs.sqlite*; prefs=(--prefs "$out/demo-prefs.sqlite"); }
"$bin" --headless --autoplay --seconds 20 "${prefs[@]}" --report "$out/report.json" --screenshot "$out/shot.png" "$@"
echo "Done: report in $out/report.json, last frame in $out/shot.png. Last sample:"
python3 -c 'import json,sys; print(json.dumps(json.load(open(sys.argv[1]))["final"], indent=2))' "$out/report.json"
