#!/usr/bin/env bash
# Every scene still plays with its progress store component taken out: each reader of the store
# (level start, buttons, the audio settings at exit) copes with finding none.
set -euo pipefail
bin=$1
src=$2
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
cp -r "$src/content" "$tmp/content"
python3 - "$tmp/content/scenes" <<'PY'
import glob, json, sys
def strip(v):
    if isinstance(v, dict):
        if isinstance(v.get("components"), list):
            v["components"] = [c for c in v["components"] if c.get("type") != "SaveManager"]
        for x in v.values():
            strip(x)
    elif isinstance(v, list):
        for x in v:
            strip(x)
for f in glob.glob(sys.argv[1] + "/*.json"):
    d = json.load(open(f))
    strip(d)
    json.dump(d, open(f, "w"))
PY
! grep -rq '"SaveManager"' "$tmp/content/scenes"
for scene in "Loading" "Main Panel" "Tutorial Scene" "Station 1" "Station 2"; do
  "$bin" --headless --autoplay --scene "$scene" --seconds 8 --content "$tmp/content" --prefs "$tmp/p.sqlite" \
    --report "$tmp/r.json" 2>"$tmp/err" || { echo "FAIL: $scene"; cat "$tmp/err"; exit 1; }
  python3 -c 'import json,sys; r=json.load(open(sys.argv[1])); assert r["final"]["t"] >= 7.9, r["final"]' "$tmp/r.json"
  echo "$scene: played $(python3 -c 'import json,sys; print(json.load(open(sys.argv[1]))["final"]["scene"])' "$tmp/r.json")"
done
