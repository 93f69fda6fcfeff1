#!/usr/bin/env bash
# METRO_FLING_PREFS chooses the store when --prefs is not given; --prefs wins over it.
set -euo pipefail
bin=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
METRO_FLING_PREFS="$tmp/env.sqlite" "$bin" --headless --scene "Loading" --seconds 1
[ -f "$tmp/env.sqlite" ]
METRO_FLING_PREFS="$tmp/env2.sqlite" "$bin" --headless --scene "Loading" --seconds 1 --prefs "$tmp/cli.sqlite"
[ -f "$tmp/cli.sqlite" ] && [ ! -e "$tmp/env2.sqlite" ]
XDG_DATA_HOME="$tmp/xdg" METRO_FLING_PREFS= "$bin" --headless --scene "Loading" --seconds 1
[ -f "$tmp/xdg/metro-fling/prefs.sqlite" ]
