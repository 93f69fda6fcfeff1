#!/usr/bin/env bash
# A headless run writes a PNG of the frame at the asked time, on a machine without a display.
set -euo pipefail
bin=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
"$bin" --headless --scene "Station 1" --seconds 2 --screenshot "$tmp/s.png" --screenshot-at 1 --prefs "$tmp/p.sqlite"
python3 - "$tmp/s.png" <<'PY'
import struct, sys
data = open(sys.argv[1], "rb").read()
assert data[:8] == b"\x89PNG\r\n\x1a\n", "not a PNG"
width, height = struct.unpack(">II", data[16:24])
assert (width, height) == (540, 960), (width, height)
PY
# Without --screenshot-at the picture is of the last frame; a bad path fails with status 1.
"$bin" --headless --scene "Loading" --seconds 1 --screenshot "$tmp/end.png" --prefs "$tmp/p.sqlite"
[ -s "$tmp/end.png" ]
set +e
"$bin" --headless --scene "Loading" --seconds 1 --screenshot "$tmp/no/such/dir/x.png" --prefs "$tmp/p.sqlite" 2>"$tmp/err"
rc=$?
set -e
[ "$rc" -eq 1 ] && grep -q "screenshot" "$tmp/err"
set +e
"$bin" --headless --screenshot-at 1 --prefs "$tmp/p.sqlite" 2>/dev/null
rc=$?
set -e
[ "$rc" -eq 1 ]
