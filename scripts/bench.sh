#!/usr/bin/env bash
# Builds the release benchmarks and runs each. Extra arguments go to Google Benchmark.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup-deps.sh
cmake --preset release >/dev/null
targets=(bench_core bench_physics bench_navigation bench_tween bench_framework)
for t in "${targets[@]}"; do
  cmake --build --preset release -j "$(nproc)" --target "$t"
done
for t in "${targets[@]}"; do
  echo "== $t"
  build/release/bench/"$t" "$@"
done
