#!/usr/bin/env bash
# Builds the release benchmarks and runs every one (extra arguments go to Google Benchmark).
#   scripts/bench.sh            every benchmark; the station at 100 / 500 / 1,000 passengers
#   scripts/bench.sh --peer     the Godot 3 peer's crowd workload side by side: Godot, our physics
#                               module and raw Bullet, interleaved, REPS runs each (default 3)
# BENCH_REPS sets the repetitions of the station benchmark (default 3, medians and ranges printed).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
scripts/setup-deps.sh
cmake --preset release >/dev/null

if [ "${1:-}" = "--peer" ]; then
  shift
  cmake --build --preset release -j "$(nproc)" --target crowd_peer
  peer_dir="${PEER_DIR:-$root/../shared/peers/godot3}"
  [ -d "$peer_dir/project" ] || { echo "bench.sh: no Godot peer project in $peer_dir (set PEER_DIR)" >&2; exit 1; }
  if ! command -v godot3-server >/dev/null; then
    if [ "$(id -u)" -eq 0 ]; then apt-get install -y --no-install-recommends godot3-server; else sudo apt-get install -y --no-install-recommends godot3-server; fi
  fi
  export XDG_DATA_HOME="${TMPDIR:-/tmp}/godot3-peer-data" LANG=en
  reps="${REPS:-3}" ns="${NS:-100 500 1000}" frames="${FRAMES:-1200}" warmup="${WARMUP:-60}" seed="${SEED:-12345}"
  out="$(mktemp -d)"
  for rep in $(seq 1 "$reps"); do
    for n in $ns; do
      # Interleaved: each size runs on all three before the next, so load changes hit them alike.
      env CROWD_N="$n" CROWD_FRAMES="$frames" CROWD_WARMUP="$warmup" CROWD_SEED="$seed" CROWD_LOCK_TILT=1 \
        CROWD_TARGETS=local godot3-server --path "$peer_dir/project" --fixed-fps 60 2>/dev/null |
        grep '^RESULT ' | sed 's/^RESULT /godot /' >> "$out/results"
      build/release/bench/crowd_peer --engine "$n" "$frames" "$warmup" "$seed" | grep '^RESULT ' |
        sed 's/^RESULT /engine /' >> "$out/results"
      build/release/bench/crowd_peer --raw "$n" "$frames" "$warmup" "$seed" | grep '^RESULT ' |
        sed 's/^RESULT /raw /' >> "$out/results"
      build/release/bench/crowd_peer --raw-capsule-box "$n" "$frames" "$warmup" "$seed" | grep '^RESULT ' |
        sed 's/^RESULT /rawcb /' >> "$out/results"
      echo "rep $rep n $n done" >&2
    done
  done
  python3 - "$out/results" <<'EOF'
import json, statistics, sys
runs = {}
for line in open(sys.argv[1]):
    who, data = line.split(' ', 1)
    r = json.loads(data)
    runs.setdefault((who, r['n']), []).append(r)
def mmm(v):
    return f"{min(v):.3f} / {statistics.median(v):.3f} / {max(v):.3f}"
print("wall ms per physics frame, min / median / max; counts of the last run")
print("raw Bullet: the same world set up by hand; raw+cb: that with the module's capsule-box contacts,")
print("so 'engine over raw+cb' is the module's own bookkeeping (sync, triggers, events).")
print(f"{'N':>5} | {'Godot 3':<23} | {'engine':<23} | {'raw Bullet':<23} | {'raw+cb':<23} | Godot/engine | engine over raw, raw+cb | enter/exit G, E, R | flings G, E, R")
for n in sorted({k[1] for k in runs}):
    g, e, r, c = (runs.get((w, n), []) for w in ('godot', 'engine', 'raw', 'rawcb'))
    if not (g and e and r and c):
        continue
    gw, ew, rw, cw = ([x['wall_ms_per_frame'] for x in s] for s in (g, e, r, c))
    ratios = [a / b for a, b in zip(gw, ew)]
    over = statistics.median(ew) / statistics.median(rw) - 1
    overcb = statistics.median(ew) / statistics.median(cw) - 1
    ee = lambda s: f"{s[-1]['enter']}/{s[-1]['exit']}"
    print(f"{n:>5} | {mmm(gw):<23} | {mmm(ew):<23} | {mmm(rw):<23} | {mmm(cw):<23} | "
          f"{statistics.median(gw) / statistics.median(ew):.2f}x ({min(ratios):.2f}-{max(ratios):.2f}) | "
          f"{over * 100:+.1f} %, {overcb * 100:+.1f} % | {ee(g)}, {ee(e)}, {ee(r)} | "
          f"{g[-1]['flings']}, {e[-1]['flings']}, {r[-1]['flings']}")
EOF
  exit 0
fi

targets=(bench_core bench_physics bench_navigation bench_tween bench_framework bench_ui bench_passengers)
cmake --build --preset release -j "$(nproc)" --target "${targets[@]}"
for t in "${targets[@]}"; do
  echo "== $t"
  if [ "$t" = bench_passengers ]; then
    build/release/bench/"$t" --benchmark_repetitions="${BENCH_REPS:-3}" --benchmark_report_aggregates_only=false "$@"
  else
    build/release/bench/"$t" "$@"
  fi
done
