#!/usr/bin/env bash
# Builds the release benchmarks and runs every one (extra arguments go to Google Benchmark).
#   scripts/bench.sh            every benchmark; the station at 100 / 500 / 1,000 passengers
#   scripts/bench.sh --peer     the Godot 3 peer's crowd workload side by side: Godot, our physics
#                               module and raw Bullet, interleaved, REPS runs each (default 3)
#   scripts/bench.sh --peer --instructions
#                               the same workload on our module and raw Bullet under callgrind, one
#                               run each per N: instruction counts, which do not drift with the
#                               machine's load, and the module's overhead over raw Bullet by them
# BENCH_REPS sets the repetitions of the station benchmark (default 3, medians and ranges printed);
# JOBS the build jobs (default: every core).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
scripts/setup-deps.sh
cmake --preset release >/dev/null

if [ "${1:-}" = "--peer" ] && [ "${2:-}" = "--instructions" ]; then
  cmake --build --preset release -j "${JOBS:-$(nproc)}" --target crowd_peer
  if ! command -v valgrind >/dev/null; then
    if [ "$(id -u)" -eq 0 ]; then apt-get install -y --no-install-recommends valgrind; else sudo apt-get install -y --no-install-recommends valgrind; fi
  fi
  # SEEDS="12345 777 4242" sums several crowds: one seed's flights may meet a per cent or two more
  # (or fewer) contacts on one side than the other, which counts as cost there.
  ns="${NS:-100 500 1000}" frames="${FRAMES:-1200}" warmup="${WARMUP:-60}" seeds="${SEEDS:-${SEED:-12345}}"
  out="$(mktemp -d)"
  trap 'rm -rf "$out"' EXIT
  for n in $ns; do
    for seed in $seeds; do
      for backend in engine raw raw-capsule-box; do
        valgrind --tool=callgrind --callgrind-out-file="$out/cg.$backend.$n.$seed" \
          build/release/bench/crowd_peer --"$backend" "$n" "$frames" "$warmup" "$seed" 2>/dev/null |
          grep '^RESULT ' | sed "s/^RESULT /$backend $seed /" >> "$out/results"
        # The backend's Step, inclusive: the steps alone, without setup or the workload's own code.
        callgrind_annotate --inclusive=yes --threshold=100 "$out/cg.$backend.$n.$seed" |
          awk -v who="$backend" -v n="$n" '!seen && /Backend::Step\(float\)/ { gsub(",", "", $1); print who, n, $1; seen = 1 }' \
            >> "$out/steps"
        echo "n $n seed $seed $backend done" >&2
      done
    done
  done
  python3 - "$out" <<'EOF'
import glob, json, os, sys
out = sys.argv[1]
backends = ('engine', 'raw', 'raw-capsule-box')
def total(path):
    for line in open(path):
        if line.startswith(('summary:', 'totals:')):
            return int(line.split()[1])
    raise SystemExit(f"bench.sh: no instruction total in {path}")
whole, steps, counts = {}, {}, {}
for path in glob.glob(os.path.join(out, 'cg.*')):
    _, who, n, _seed = os.path.basename(path).split('.')
    whole[(who, int(n))] = whole.get((who, int(n)), 0) + total(path)
for line in open(os.path.join(out, 'steps')):
    who, n, ir = line.split()
    steps[(who, int(n))] = steps.get((who, int(n)), 0) + int(ir)
for line in open(os.path.join(out, 'results')):
    who, seed, data = line.split(' ', 2)
    r = json.loads(data)
    counts.setdefault((who, r['n']), []).append(f"{r['enter']}/{r['exit']} {r['flings']}")
def over(a, b):
    return f"{(a / b - 1) * 100:+.2f} %" if a and b else "?"
print("instructions (callgrind, summed over the seeds), G: whole process (setup and every frame) /")
print("the backend's steps alone; over: engine / raw - 1, whole and steps, against raw Bullet and")
print("against raw Bullet with the module's capsule-box contacts (raw+cb), the module's own bookkeeping")
print(f"{'N':>5} | {'engine':<15} | {'raw':<15} | {'raw+cb':<15} | {'engine over raw':<19} | "
      f"{'engine over raw+cb':<19} | enter/exit flings per seed: engine; raw; raw+cb")
for n in sorted({n for _, n in whole}):
    w = {b: whole.get((b, n), 0) for b in backends}
    s = {b: steps.get((b, n), 0) for b in backends}
    cell = {b: f"{w[b] / 1e9:.3f} / {s[b] / 1e9:.3f}" for b in backends}
    vs = {b: f"{over(w['engine'], w[b])}, {over(s['engine'], s[b])}" for b in backends[1:]}
    print(f"{n:>5} | {cell['engine']:<15} | {cell['raw']:<15} | {cell['raw-capsule-box']:<15} | "
          f"{vs['raw']:<19} | {vs['raw-capsule-box']:<19} | "
          + "; ".join(", ".join(counts.get((b, n), ['?'])) for b in backends))
EOF
  exit 0
fi

if [ "${1:-}" = "--peer" ]; then
  shift
  cmake --build --preset release -j "${JOBS:-$(nproc)}" --target crowd_peer
  peer_dir="${PEER_DIR:-$root/../shared/peers/godot3}"
  [ -d "$peer_dir/project" ] || { echo "bench.sh: no Godot peer project in $peer_dir (set PEER_DIR)" >&2; exit 1; }
  if ! command -v godot3-server >/dev/null; then
    if [ "$(id -u)" -eq 0 ]; then apt-get install -y --no-install-recommends godot3-server; else sudo apt-get install -y --no-install-recommends godot3-server; fi
  fi
  export XDG_DATA_HOME="${TMPDIR:-/tmp}/godot3-peer-data" LANG=en
  reps="${REPS:-3}" ns="${NS:-100 500 1000}" frames="${FRAMES:-1200}" warmup="${WARMUP:-60}" seed="${SEED:-12345}"
  out="$(mktemp -d)"
  trap 'rm -rf "$out"' EXIT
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
cmake --build --preset release -j "${JOBS:-$(nproc)}" --target "${targets[@]}"
for t in "${targets[@]}"; do
  echo "== $t"
  if [ "$t" = bench_passengers ]; then
    build/release/bench/"$t" --benchmark_repetitions="${BENCH_REPS:-3}" --benchmark_report_aggregates_only=false "$@"
  else
    build/release/bench/"$t" "$@"
  fi
done
