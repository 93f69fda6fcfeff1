#!/usr/bin/env bash
# A headless run writes a report with samples, and the store has the prefs table.
set -euo pipefail
bin=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
"$bin" --headless --scene "Loading" --seconds 2 --prefs "$tmp/p.sqlite" --report "$tmp/r.json"
python3 - "$tmp/r.json" <<'PY'
import json, sys
r = json.load(open(sys.argv[1]))
assert set(r) == {"samples", "final", "prefs"}, r.keys()
assert len(r["samples"]) >= 2, r["samples"]
for key in ("scene", "t", "frame", "timeScale"):
    assert key in r["final"], key
assert r["final"]["scene"] == "Loading", r["final"]
assert abs(r["final"]["t"] - 2.0) < 0.05, r["final"]["t"]
assert r["final"]["frame"] == 120, r["final"]["frame"]
PY
schema=$(sqlite3 "$tmp/p.sqlite" .schema)
echo "$schema"
grep -q "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL CHECK (type IN ('int','float','string')), value NOT NULL) WITHOUT ROWID" <<<"$schema"
