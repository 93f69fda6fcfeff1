#!/usr/bin/env bash
# Profiles the station benchmark with perf and prints where the frame goes: the top symbols by self
# time and the share of each library.
#   scripts/profile.sh [PASSENGERS] [FLINGS_PER_SECOND] [TOP]     defaults: 1000 2 10
set -euo pipefail
cd "$(dirname "$0")/.."
passengers="${1:-1000}" flings="${2:-2}" top="${3:-10}"
case "$passengers $flings $top" in
  *[!0-9\ ]*) echo "profile.sh: PASSENGERS, FLINGS_PER_SECOND and TOP are whole numbers" >&2; exit 2 ;;
esac
if ! command -v perf >/dev/null; then
  if [ "$(id -u)" -eq 0 ]; then apt-get install -y --no-install-recommends linux-perf; else sudo apt-get install -y --no-install-recommends linux-perf; fi
fi
scripts/setup-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release -j "${JOBS:-$(nproc)}" --target bench_passengers
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT
perf record -q -o "$out/perf.data" build/release/bench/bench_passengers \
  --benchmark_filter="passengers:$passengers/flingsPerSecond:$flings/" >"$out/bench.txt" 2>&1 ||
  { cat "$out/bench.txt" >&2; exit 1; }
grep BM_ "$out/bench.txt" || { echo "profile.sh: no benchmark with $passengers passengers and $flings flings a second" >&2; exit 1; }
perf report -i "$out/perf.data" --no-children --sort dso,sym --stdio -g none 2>/dev/null |
  python3 -c '
import collections, re, sys
top = int(sys.argv[1])
rows = []
for line in sys.stdin:
    m = re.match(r"\s*([\d.]+)%\s+(\S+)\s+\[.\]\s+(.*)", line)
    if m:
        rows.append((float(m[1]), m[2], m[3].strip()))
def library(dso):
    if dso.startswith("bench_"):
        return "engine and game"
    return re.sub(r"\.so.*$", "", dso)
print(f"top {top} by self time")
for share, dso, sym in rows[:top]:
    print(f"{share:6.2f} %  {library(dso):<20} {sym[:110]}")
groups = collections.Counter()
for share, dso, _ in rows:
    groups[library(dso)] += share
print("by library")
for name, share in groups.most_common():
    if share >= 0.5:
        print(f"{share:6.2f} %  {name}")
' "$top"
