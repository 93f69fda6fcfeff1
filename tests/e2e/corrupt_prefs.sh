#!/usr/bin/env bash
# A prefs file full of garbage: the game starts, warns naming both paths, and keeps the garbage aside.
set -euo pipefail
bin=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
head -c 4096 /dev/urandom >"$tmp/p.sqlite"
cp "$tmp/p.sqlite" "$tmp/original"
"$bin" --headless --scene "Loading" --seconds 1 --prefs "$tmp/p.sqlite" 2>"$tmp/err"
cat "$tmp/err"
aside=$(ls "$tmp"/p.sqlite.corrupt-* | head -n 1)
[ -n "$aside" ]
cmp "$aside" "$tmp/original"
grep -qF "$tmp/p.sqlite" "$tmp/err"
grep -qF "$aside" "$tmp/err"
sqlite3 "$tmp/p.sqlite" "select count(*) from prefs" >/dev/null
