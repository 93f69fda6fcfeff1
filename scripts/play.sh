#!/usr/bin/env bash
# Installs dependencies, builds the release game and runs it. Extra arguments go to the game.
# This build has no window yet: the game runs headless and the script prints what happened.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)" --target metro-fling
report="${TMPDIR:-/tmp}/metro-fling-report.json"
args=(--headless --report "$report")
[[ " $* " == *" --seconds "* ]] || args+=(--seconds 20)
build/release/app/metro-fling "${args[@]}" "$@"
echo "Run finished; the last sample of $report:"
python3 -c 'import json,sys; print(json.dumps(json.load(open(sys.argv[1]))["final"], indent=2))' "$report"
