#!/usr/bin/env bash
# Installs dependencies, builds the release game and starts it in a window. Extra arguments go to
# the game. Without a display it says so and plays a short headless round instead: the bot plays,
# a three-line summary names the report and a picture taken while a train's doors are open.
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
"$bin" --headless --autoplay --seconds 20 "${prefs[@]}" "$@" --record "$out/round.rec" --report "$out/report.json" 2>/dev/null
# The picture comes from a replay of the round (the same frames, on an in-memory copy of the store),
# taken in the middle of the first stop with a train's doors open.
at=$(python3 -c 'import json,sys
r = json.load(open(sys.argv[1]))
opened = [s["t"] for s in r["samples"] if any(t.get("doorsOpen") for t in s.get("trains", []))]
stop = opened[:1]
for t in opened[1:]:
    if t - stop[-1] > 1.5: break
    stop.append(t)
print(stop[len(stop) // 2] if stop else r["final"]["t"])' "$out/report.json")
"$bin" --headless --seconds 20 --replay "$out/round.rec" --screenshot "$out/shot.png" --screenshot-at "$at" \
  "${prefs[@]}" 2>/dev/null
python3 -c 'import json,sys
f = json.load(open(sys.argv[1]))["final"]
level = ", level %s of %s" % (f["levelProgress"], f["goal"]) if "goal" in f else ""
print("Played %.0f s headless, ending in \"%s\": %d flung, %d boarded, score %d%s." % (
    f["t"], f["scene"], f.get("flung", 0), f.get("boarded", 0), f.get("scoreTotal", 0), level))
print("Report: " + sys.argv[1])
print("Picture (a train in, doors open, at %.1f s): %s" % (float(sys.argv[3]), sys.argv[2]))' \
  "$out/report.json" "$out/shot.png" "$at"
