#!/usr/bin/env bash
# The bot plays from the loading screen through the pointer only: a fresh store goes through the
# tutorial to the first station; once the tutorial is passed, the loading screen leads to the menu
# and its start button to the stored station.
set -euo pipefail
bin=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

"$bin" --headless --autoplay --seconds 30 --prefs "$tmp/p.sqlite" --report "$tmp/fresh.json"
"$bin" --headless --autoplay --seconds 12 --prefs "$tmp/p.sqlite" --report "$tmp/passed.json"
python3 - "$tmp/fresh.json" "$tmp/passed.json" <<'PY'
import json, sys

def scenes(report):
    order = []
    for s in report["samples"] + [report["final"]]:
        if not order or order[-1] != s["scene"]:
            order.append(s["scene"])
    return order

def views_in(report, scene):
    seen = set()
    for s in report["samples"]:
        if s["scene"] == scene:
            seen.update(s["views"])
    return seen

fresh = json.load(open(sys.argv[1]))
order = scenes(fresh)
assert order == ["Loading", "Tutorial Scene", "Station 1"], order
assert "Main Panel" not in order, order
assert fresh["samples"][0]["views"] == [], fresh["samples"][0]
assert "HUD" in views_in(fresh, "Station 1"), views_in(fresh, "Station 1")
assert fresh["prefs"].get("TutorialPassed") == 1, fresh["prefs"]

passed = json.load(open(sys.argv[2]))
order = scenes(passed)
assert order == ["Loading", "Main Panel", "Station 1"], order
assert {"MainMenu", "HUD"} <= views_in(passed, "Main Panel"), views_in(passed, "Main Panel")
assert "HUD" in views_in(passed, "Station 1")
for s in passed["samples"]:
    assert s["timeScale"] == 1, s
print("scenes:", order)
PY
