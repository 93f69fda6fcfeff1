#!/usr/bin/env bash
# The first report sample shows the started scene; an unwritable report path stops the run before it plays.
set -euo pipefail
bin=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
"$bin" --headless --scene "Station 1" --seconds 3 --prefs "$tmp/p.sqlite" --report "$tmp/r.json" 2>/dev/null
python3 - "$tmp/r.json" <<'PY'
import json, sys
r = json.load(open(sys.argv[1]))
first = r["samples"][0]
assert first["frame"] == 1, first["frame"]
assert first["population"] >= 1 and first["inGamePeople"] >= 1, first
assert len(first["trains"]) >= 1, first["trains"]
assert [s["frame"] for s in r["samples"]] == [1, 60, 120, 180], [s["frame"] for s in r["samples"]]
PY
set +e
msg=$(timeout 120 "$bin" --headless --scene "Station 1" --seconds 100000 --prefs "$tmp/p.sqlite" \
    --report "$tmp/no/such/folder/r.json" 2>&1 >/dev/null)
status=$?
set -e
echo "$msg"
[ "$status" -eq 1 ]
grep -q "cannot write the report to $tmp/no/such/folder/r.json" <<<"$msg"
