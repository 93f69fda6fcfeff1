#!/usr/bin/env bash
# A store file the player cannot write: the game plays with its values, says progress will not be
# saved, and leaves the file as it was. Root may write any file, so as root the game runs as nobody.
set -euo pipefail
bin=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
chmod 755 "$tmp"
"$bin" --headless --scene Loading --seconds 0.1 --prefs "$tmp/p.sqlite" 2>/dev/null
sqlite3 "$tmp/p.sqlite" "INSERT OR REPLACE INTO prefs VALUES ('TutorialPassed', 'int', 1), ('NumberOfTrains', 'int', 2)"
sqlite3 "$tmp/p.sqlite" "PRAGMA journal_mode=DELETE" >/dev/null
chmod 444 "$tmp/p.sqlite"
before=$(sqlite3 "$tmp/p.sqlite" .dump)
as=()
if [ "$(id -u)" -eq 0 ]; then
  as=(setpriv --reuid=65534 --regid=65534 --clear-groups)
  touch "$tmp/r.json" && chmod 666 "$tmp/r.json"
  "${as[@]}" test -x "$bin" || { echo "SKIP: nobody cannot run $bin"; exit 77; }
fi
"${as[@]}" "$bin" --headless --scene "Station 1" --seconds 2 --prefs "$tmp/p.sqlite" --report "$tmp/r.json" 2>"$tmp/err"
cat "$tmp/err"
grep -q "progress will not be saved" "$tmp/err"
python3 - "$tmp/r.json" <<'PY'
import json, sys
r = json.load(open(sys.argv[1]))
assert len(r["final"]["trains"]) == 2, r["final"]["trains"]      # the stored train count played
assert r["prefs"]["Satisfaction"] == 60, r["prefs"]              # this run's writes, in memory
PY
[ "$before" = "$(sqlite3 "$tmp/p.sqlite" .dump)" ]
