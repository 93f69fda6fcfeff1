#!/usr/bin/env bash
# Installs dependencies, builds with AddressSanitizer + UBSan and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup-deps.sh
jobs=$(nproc)
cmake --preset asan
cmake --build --preset asan -j "$jobs"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
# Mesa's software renderer draws on the calling thread: no worker threads for LeakSanitizer's
# stop-the-world tracer to trip over at exit (the pictures are the same bytes either way).
export LP_NUM_THREADS=${LP_NUM_THREADS:-0}
ctest --test-dir build/asan --output-on-failure -j "$jobs"
# A short libFuzzer run per target (about 20 s in all), so a regression of bad-input handling shows;
# inputs that once crashed (fuzz/regressions/) run first every time.
for target in fuzz_content fuzz_store fuzz_record fuzz_replay; do
  FUZZ_JOBS=$jobs scripts/fuzz.sh "$target" 5
done
# The browser build and its end-to-end test (skipped where emscripten or Chromium cannot be had).
scripts/web-test.sh
