#!/usr/bin/env bash
# Builds the release benchmarks and runs them. Extra arguments go to Google Benchmark.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)" --target metro-bench
exec build/release/bench/metro-bench "$@"
