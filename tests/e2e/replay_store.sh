#!/usr/bin/env bash
# A replay plays on the store its recording started from, whatever the player's store holds now, and
# never writes the player's store.
set -euo pipefail
bin=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
run=(--headless --scene "Station 1" --seconds 20 --seed 7)
# A used store: fuller station, a second train, the first level won.
"$bin" --headless --scene Loading --seconds 0.1 --prefs "$tmp/used.sqlite" 2>/dev/null
sqlite3 "$tmp/used.sqlite" "INSERT OR REPLACE INTO prefs VALUES ('Satisfaction', 'float', 35.5), \
  ('NumberOfTrains', 'int', 2), ('TotalPlayedLevel ', 'int', 2), ('TutorialPassed', 'int', 1);"
"$bin" "${run[@]}" --autoplay --prefs "$tmp/used.sqlite" --record "$tmp/rec.txt" --report "$tmp/recorded.json" 2>/dev/null
grep -q '^store {"key":"NumberOfTrains","type":"int","value":"2"}' "$tmp/rec.txt"
# The player's store has moved on since; another player has none at all.
sqlite3 "$tmp/used.sqlite" .dump >"$tmp/before.sql"
"$bin" "${run[@]}" --replay "$tmp/rec.txt" --prefs "$tmp/used.sqlite" --report "$tmp/again.json" 2>/dev/null
"$bin" "${run[@]}" --replay "$tmp/rec.txt" --prefs "$tmp/fresh.sqlite" --report "$tmp/elsewhere.json" 2>/dev/null
sqlite3 "$tmp/used.sqlite" .dump >"$tmp/after.sql"
cmp "$tmp/before.sql" "$tmp/after.sql"
[ ! -e "$tmp/fresh.sqlite" ]
python3 - "$tmp/recorded.json" "$tmp/again.json" "$tmp/elsewhere.json" <<'PY'
import json, sys
rec, again, other = (json.load(open(p)) for p in sys.argv[1:])
assert rec["final"]["boarded"] > 0, rec["final"]
for r in (again, other):
    assert r["samples"] == rec["samples"], "a replay differs from its recording"
    assert r["final"]["boarded"] == rec["final"]["boarded"]
print("boarded", rec["final"]["boarded"], "in all three runs")
PY
