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

"$bin" --headless --autoplay --seed 1 --seconds 160 --prefs "$tmp/game.sqlite" --report "$tmp/game.json" >/dev/null
python3 - "$tmp/game.json" <<'PY'
import json, sys
r = json.load(open(sys.argv[1]))
samples = r["samples"] + [r["final"]]
visits = []  # [scene, samples] per scene load
for s in samples:
    if not visits or visits[-1][0] != s["scene"] or (s.get("levelProgress") == 0 and visits[-1][1][-1].get("won")):
        visits.append([s["scene"], []])
    visits[-1][1].append(s)
order = [v[0] for v in visits]
assert order[:4] == ["Loading", "Tutorial Scene", "Station 1", "Station 2"], order
first = visits[2][1]
assert first[0]["levelProgress"] == 0 and first[0]["won"] is False, first[0]
assert first[0]["unlocking"]["object"] == "Train1", first[0]
assert any("LevelCompleteScreen" in s["views"] for s in first), "no level-complete screen"
assert first[-1]["levelProgress"] >= first[-1]["goal"], first[-1]
# The store against where the run stopped: every won level advanced it once.
final = r["final"]
levels_won = sum(1 for scene, ss in visits if scene.startswith("Station") and ss[-1]["won"])
p = r["prefs"]
station = int(final["scene"][-1])
expect = {"TutorialPassed": 1, "Train1": 22, "TotalPlayedLevel ": 1 + levels_won,
          "PlayingStation ": 3 - station if final["won"] else station,
          "LevelProgress": 0 if final["won"] else final["levelProgress"],
          "NumberOfTrains": 1 + sum(1 for k in ("Train1", "Train2") if p.get(k, 0) >= 12)}
for key, value in expect.items():
    assert p.get(key) == value, (key, p.get(key), value, p)
won_at = next(s["t"] for s in first if s["won"])
print("%s; Station 1 won at %.0f s; stored: %s" % (" -> ".join(order), won_at, p))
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
