#!/usr/bin/env bash
# Through the pointer only: open settings from the menu, mute the music, quit with the button.
# The quit is orderly (the run ends at once, exit 0) and saves the setting; a restart with it plays muted.
set -euo pipefail
bin=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
# 540 x 960 window: settings button bottom left, music switch, quit button (canvas scale 0.5).
cat > "$tmp/mute.rec" <<'REC'
30 down 67 77
31 up 67 77
60 down 155 575
61 up 155 575
90 down 270 290
91 up 270 290
REC
"$bin" --headless --scene "Main Panel" --seconds 20 --prefs "$tmp/p.sqlite" --replay "$tmp/mute.rec" --report "$tmp/quit.json"
# A replay plays on an in-memory store: the setting shows in the report's prefs, and the player's
# store is put in that state by hand for the restart.
stored=$(python3 -c 'import json,sys; print(json.load(open(sys.argv[1]))["prefs"]["AudioSettings"])' "$tmp/quit.json")
echo "stored: $stored"
grep -q '"EnableMusic":false' <<<"$stored"
grep -q '"EnableSfx":true' <<<"$stored"
[ ! -e "$tmp/p.sqlite" ]
"$bin" --headless --scene Loading --seconds 0.1 --prefs "$tmp/p.sqlite" 2>/dev/null
sqlite3 "$tmp/p.sqlite" "INSERT OR REPLACE INTO prefs VALUES ('AudioSettings', 'string', '$stored')"
"$bin" --headless --scene "Main Panel" --seconds 3 --prefs "$tmp/p.sqlite" --report "$tmp/again.json"
python3 - "$tmp/quit.json" "$tmp/again.json" <<'PY'
import json, sys
quit = json.load(open(sys.argv[1]))
assert quit["final"]["t"] < 2, quit["final"]["t"]          # ended by the quit button, not the clock
assert quit["samples"][0]["music"] == "playing", quit["samples"][0]
assert quit["final"]["music"] == "muted", quit["final"]
assert "SettingsMenu" in quit["final"]["views"], quit["final"]
again = json.load(open(sys.argv[2]))
assert all(s["music"] == "muted" for s in again["samples"]), [s["music"] for s in again["samples"]]
assert '"EnableMusic":false' in again["prefs"]["AudioSettings"], again["prefs"]
PY
