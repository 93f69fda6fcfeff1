#!/usr/bin/env bash
# --validate passes on the shipped content and names file and JSON path for each broken entry.
set -euo pipefail
bin=$1
src=$2
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
"$bin" --validate --content "$src/content"

cp -r "$src/content" "$tmp/content"
python3 - "$tmp/content/scenes/Loading.json" <<'PY'
import json, sys
path = sys.argv[1]
scene = json.load(open(path))
scene["objects"].append({"name": "Broken Camera",
                         "components": [{"type": "Camera", "fields": {"fieldOfVeiw": 60}},
                                        {"type": "Camrea"}]})
json.dump(scene, open(path, "w"), indent=2)
PY
set +e
"$bin" --validate --content "$tmp/content" 2>"$tmp/err"
rc=$?
set -e
cat "$tmp/err"
[ "$rc" -eq 1 ]
n=$(python3 -c 'import json,sys; print(len(json.load(open(sys.argv[1]))["objects"]) - 1)' "$tmp/content/scenes/Loading.json")
grep -F "scenes/Loading.json: /objects/$n/components/0/fields/fieldOfVeiw" "$tmp/err"
grep -F "scenes/Loading.json: /objects/$n/components/1" "$tmp/err" | grep -F "Camrea"
# The broken scene does not load for play either.
set +e
"$bin" --headless --content "$tmp/content" --scene Loading --seconds 1 --prefs "$tmp/p.sqlite" 2>"$tmp/err2"
rc=$?
set -e
[ "$rc" -eq 1 ]
grep -F "fieldOfVeiw" "$tmp/err2"
