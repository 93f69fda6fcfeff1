#!/usr/bin/env bash
# scripts/soak.sh HOURS: the bot plays headless for HOURS of game time (from the loading screen, on a
# store of its own). Prints, per 10 minutes of game time, the memory (RSS), the passengers boarded
# and the CPU seconds spent; fails if memory grows more than 10 % after the first 10 minutes, if
# boarding stops for 10 minutes, or if a passenger is ever outside the station.
set -euo pipefail
cd "$(dirname "$0")/.."
hours=${1:?usage: scripts/soak.sh HOURS}
bin=${SOAK_BIN:-build/release/app/metro-fling}
if [ -z "${SOAK_BIN:-}" ]; then
  scripts/setup-deps.sh
  cmake --preset release >/dev/null
  cmake --build --preset release -j "$(nproc)" --target metro-fling >/dev/null
fi
out=${SOAK_DIR:-$(mktemp -d)}
mkdir -p "$out"
rm -f "$out"/soak-prefs.sqlite*
seconds=$(python3 -c "print(int(float('$hours') * 3600))")
echo "soak: $hours h of game time, report in $out/soak.json"
METRO_FLING_REPORT_COSTS=1 "$bin" --headless --autoplay --seconds "$seconds" --prefs "$out/soak-prefs.sqlite" \
  --report "$out/soak.json" 2>"$out/soak.log"
python3 - "$out/soak.json" <<'PY'
import json, sys
r = json.load(open(sys.argv[1]))
samples = r["samples"]
window = 600
print("%8s %10s %9s %8s %9s %8s" % ("minute", "rss MB", "boarded", "in 10'", "cpu s", "in 10'"))
rows, last = [], None
for s in samples:
    if s["t"] + 1e-6 < window * (len(rows) + 1):
        continue
    boarded = s.get("boarded", 0)
    row = (s["t"] / 60, s["rssKB"] / 1024, boarded, boarded - (last[2] if last else 0), s["cpuSeconds"],
           s["cpuSeconds"] - (last[4] if last else 0))
    rows.append(row)
    last = row
    print("%8.0f %10.1f %9d %8d %9.1f %8.1f" % row)
fails = []
if len(rows) >= 2:
    base = rows[0][1]
    peak = max(r[1] for r in rows[1:])
    print("memory after the first 10 minutes: %.1f MB, highest later: %.1f MB (%+.1f %%)" % (base, peak, 100 * (peak / base - 1)))
    if peak > base * 1.10:
        fails.append("memory grew more than 10 %")
stalled = [int(r[0]) for r in rows if r[3] <= 0]
if stalled:
    fails.append("nobody boarded in the 10 minutes before minute(s) %s" % stalled)
outside = 0
for s in samples:
    for x, y, z in s.get("positions", []):
        if y < -20 or (x * x + (z - 37) ** 2) > 250 ** 2:
            outside += 1
print("passenger positions outside the station in any sample: %d" % outside)
if outside:
    fails.append("passengers outside the station")
f = r["final"]
print("final: t %.0f s, boarded %d, flung %d, inGamePeople %s, states %s" % (
    f["t"], f.get("boarded", 0), f.get("flung", 0), f.get("inGamePeople"), f.get("states")))
if fails:
    print("soak FAILED: " + "; ".join(fails))
    sys.exit(1)
print("soak passed")
PY
