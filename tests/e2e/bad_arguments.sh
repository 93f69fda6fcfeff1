#!/usr/bin/env bash
# Bad arguments, unknown scenes and unwritable outputs end with status 1 and one line saying what is
# wrong, before anything runs; never a crash.
set -uo pipefail
bin=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail=0
p=(--prefs "$tmp/p.sqlite")
# what | expected part of the message | arguments...
expect() {
  local what=$1 message=$2; shift 2
  timeout 120 "$@" >"$tmp/out" 2>&1
  local rc=$?
  if [ "$rc" -ne 1 ] || ! grep -qF -- "$message" "$tmp/out"; then
    echo "FAIL ($what): exit $rc, wanted \"$message\", output: $(head -c 600 "$tmp/out")"
    fail=1
  elif [ "$(grep -v 'Run with --help' "$tmp/out" | grep -cv '^\[info\]')" -gt 1 ]; then
    echo "FAIL ($what): more than one line besides the start-up [info] lines: $(head -c 600 "$tmp/out")"
    fail=1
  fi
}
expect "fps 0" "--fps" "$bin" --headless --fps 0 "${p[@]}"
expect "unknown option" "no-such-option" "$bin" --headless --no-such-option
expect "seconds not a number" 'got "soon"' "$bin" --headless --seconds soon
expect "seconds negative" 'got "-5"' "$bin" --headless --seconds -5
expect "seconds nan" 'got "nan"' "$bin" --headless --seconds nan
expect "screenshot time inf" 'got "inf"' "$bin" --headless --screenshot "$tmp/s.png" --screenshot-at inf
expect "unknown scene" 'no scene "Station 9"; scenes: "Loading", "Station 1"' \
  "$bin" --headless --scene "Station 9" --seconds 1 "${p[@]}"
expect "mis-cased scene" '(did you mean "Station 1"?)' "$bin" --headless --scene "station 1" --seconds 1 "${p[@]}"
expect "scene as a path" 'no scene "../build"' "$bin" --headless --scene ../build --seconds 1 "${p[@]}"
expect "empty scene" "expected a scene name" "$bin" --headless --scene "" --seconds 1 "${p[@]}"
expect "missing content" "no content folder" "$bin" --headless --content "$tmp/nowhere" --seconds 1 "${p[@]}"
expect "report folder missing" "--report: no folder $tmp/no" \
  "$bin" --headless --seconds 100000 --report "$tmp/no/r.json" "${p[@]}"
expect "record into a folder" "--record: $tmp is a folder" "$bin" --headless --seconds 100000 --record "$tmp" "${p[@]}"
expect "screenshot folder missing" "--screenshot: no folder" \
  "$bin" --headless --seconds 100000 --screenshot "$tmp/no/s.png" "${p[@]}"
expect "replay missing" "--replay" "$bin" --headless --replay "$tmp/none.txt" "${p[@]}"
expect "record to a full disk" "writing the recording to /dev/full failed" \
  "$bin" --headless --seconds 1 --record /dev/full "${p[@]}"
expect "report to a full disk" "cannot write the report to /dev/full" \
  "$bin" --headless --seconds 1 --report /dev/full "${p[@]}"
expect "screenshot to a full disk" "/dev/full: cannot write the PNG file" \
  "$bin" --headless --seconds 1 --screenshot /dev/full "${p[@]}"
expect "window without a display" "no display: use --headless" \
  env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER "$bin" --seconds 100000 "${p[@]}"
"$bin" --help >"$tmp/help"
grep -q '"Station 1"' "$tmp/help" && grep -q ']=60' "$tmp/help" || { echo "FAIL: --help lacks scenes or defaults"; cat "$tmp/help"; fail=1; }
"$bin" --version | grep -Eq '[0-9]+\.[0-9]+\.[0-9]+' || { echo "FAIL: --version"; fail=1; }
exit $fail
