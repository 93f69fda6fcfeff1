#!/usr/bin/env bash
# Bad arguments and unknown scenes end with status 1 and a message, never a crash.
set -uo pipefail
bin=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail=0
expect_one() {
  local what=$1; shift
  "$@" >"$tmp/out" 2>&1
  local rc=$?
  if [ "$rc" -ne 1 ] || [ ! -s "$tmp/out" ]; then
    echo "FAIL ($what): exit $rc, output: $(cat "$tmp/out")"
    fail=1
  fi
}
expect_one "fps 0" "$bin" --headless --fps 0 --prefs "$tmp/p.sqlite"
expect_one "unknown option" "$bin" --headless --no-such-option
expect_one "seconds not a number" "$bin" --headless --seconds soon
expect_one "unknown scene" "$bin" --headless --scene "Station 9" --seconds 1 --prefs "$tmp/p.sqlite"
expect_one "missing content" "$bin" --headless --content "$tmp/nowhere" --seconds 1 --prefs "$tmp/p.sqlite"
grep -q "Station 9" <("$bin" --headless --scene "Station 9" --seconds 1 --prefs "$tmp/p.sqlite" 2>&1) || { echo "FAIL: unknown scene not named"; fail=1; }
"$bin" --version | grep -Eq '[0-9]+\.[0-9]+\.[0-9]+' || { echo "FAIL: --version"; fail=1; }
exit $fail
