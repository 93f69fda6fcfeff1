#!/usr/bin/env bash
# The whole game through the pointer from a fresh store: the tutorial, the first station to its goal,
# the level-complete screen and Next, then the second station; the store holds the progression.
# Then a kill in the middle of a level: the relaunch resumes the stored station at its stored
# progress, its unlock bar at its stored value.
set -euo pipefail
bin=$1
tmp=$(mktemp -d)
trap 'kill -9 $pid 2>/dev/null || true; rm -rf "$tmp"' EXIT
pid=

"$bin" --headless --autoplay --seed 1 --seconds 95 --prefs "$tmp/game.sqlite" --report "$tmp/game.json" >/dev/null
python3 - "$tmp/game.json" <<'PY'
import json, sys
r = json.load(open(sys.argv[1]))
samples = r["samples"] + [r["final"]]
order = []
for s in samples:
    if not order or order[-1] != s["scene"]:
        order.append(s["scene"])
assert order == ["Loading", "Tutorial Scene", "Station 1", "Station 2"], order
first = [s for s in samples if s["scene"] == "Station 1"]
assert first[0]["levelProgress"] == 0 and first[0]["won"] is False, first[0]
assert first[0]["unlocking"]["object"] == "Train1", first[0]
assert any("LevelCompleteScreen" in s["views"] for s in first), "no level-complete screen"
won_at = next(s["t"] for s in first if s["won"])
assert first[-1]["levelProgress"] >= first[-1]["goal"], first[-1]
final = r["final"]
assert final["scene"] == "Station 2" and final["won"] is False, final
p = r["prefs"]
trains_unlocked = sum(1 for k in ("Train1", "Train2") if p.get(k, 0) >= 12)
expect = {"TutorialPassed": 1, "PlayingStation ": 2, "TotalPlayedLevel ": 2, "Train1": 22,
          "NumberOfTrains": 1 + trains_unlocked, "LevelProgress": final["levelProgress"]}
for key, value in expect.items():
    assert p.get(key) == value, (key, p.get(key), value, p)
print("tutorial -> Station 1 (won at %.0f s) -> Station 2; stored: %s" % (won_at, p))
PY

# Kill in the middle of the first station, once it has stored some progress.
prefs="$tmp/kill.sqlite"
"$bin" --headless --autoplay --seed 2 --seconds 10000 --prefs "$prefs" >/dev/null 2>&1 &
pid=$!
stored() { sqlite3 "$prefs" "SELECT value FROM prefs WHERE key='$1'" 2>/dev/null || true; }
for _ in $(seq 600); do
    progress=$(stored LevelProgress)
    if [[ -n "$progress" && "$progress" -ge 8 ]]; then break; fi
    sleep 0.1
done
kill -9 $pid
wait $pid 2>/dev/null || true
pid=
progress=$(stored LevelProgress)
train=$(stored Train1)
[[ -n "$progress" && "$progress" -ge 8 ]] || { echo "no progress stored before the kill: '$progress'"; exit 1; }
"$bin" --headless --autoplay --seed 3 --seconds 8 --prefs "$prefs" --report "$tmp/resume.json" >/dev/null
python3 - "$tmp/resume.json" "$progress" "$train" <<'PY'
import json, sys
r = json.load(open(sys.argv[1]))
progress, train = int(sys.argv[2]), float(sys.argv[3] or 0)
order = []
for s in r["samples"] + [r["final"]]:
    if not order or order[-1] != s["scene"]:
        order.append(s["scene"])
assert order == ["Loading", "Main Panel", "Station 1"], order
start = next(s for s in r["samples"] + [r["final"]] if s["scene"] == "Station 1")
assert start["levelProgress"] == progress, (start, progress)
unlocking = start["unlocking"]
if train < 12:
    assert unlocking["object"] == "Train1" and abs(unlocking["progress"] - train) < 1e-3, (unlocking, train)
print("killed at progress %d (Train1 %g); resumed at %s" % (progress, train, start["levelProgress"]))
PY
