#!/usr/bin/env bash
# scripts/fuzz.sh TARGET SECONDS: builds the libFuzzer targets with clang (ASan + UBSan) in
# build/fuzz, seeds a corpus from the shipped content, and fuzzes TARGET for SECONDS. Inputs that
# once crashed live in fuzz/regressions/TARGET and are run first, every time.
# Targets: fuzz_content fuzz_store fuzz_record fuzz_replay.
set -euo pipefail
cd "$(dirname "$0")/.."
target=${1:?usage: scripts/fuzz.sh TARGET SECONDS}
seconds=${2:?usage: scripts/fuzz.sh TARGET SECONDS}
case "$target" in fuzz_content|fuzz_store|fuzz_record|fuzz_replay) ;; *)
  echo "scripts/fuzz.sh: unknown target $target (fuzz_content, fuzz_store, fuzz_record, fuzz_replay)" >&2; exit 1;; esac
build=build/fuzz
flags="-fsanitize=address,undefined,fuzzer-no-link -fno-sanitize-recover=undefined -fno-omit-frame-pointer"
if [ ! -f "$build/build.ninja" ]; then
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 \
    -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g1" -DCMAKE_C_FLAGS_DEBUG="-O1 -g1" -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_C_FLAGS="$flags" \
    -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" \
    -DMETRO_BUILD_FUZZ=ON -DMETRO_BUILD_TESTS=OFF -DMETRO_BUILD_BENCH=OFF >/dev/null
fi
if ! cmake --build "$build" --target "$target" -j "${FUZZ_JOBS:-$(nproc)}" >"$build/build-$target.log" 2>&1; then
  tail -30 "$build/build-$target.log"
  echo "scripts/fuzz.sh: building $target failed (log: $build/build-$target.log)" >&2
  exit 1
fi

corpus=$build/corpus/$target
mkdir -p "fuzz/regressions/$target"
mkdir -p "$corpus"
seed() { cp "$1" "$corpus/seed-$2"; }
case "$target" in
  fuzz_content)
    # First byte: 0 scene, 1 template, 2 asset.
    for f in content/scenes/Loading.json content/templates/*.json content/templates/ui/*.json; do
      [ "$(stat -c %s "$f")" -lt 40000 ] || continue
      case "$f" in */scenes/*) b='\x00';; */templates/*) b='\x01';; esac
      { printf "$b"; cat "$f"; } >"$corpus/seed-$(basename "$f")"
    done
    for f in $(find content/assets -name '*.json' | sort | head -40); do
      { printf '\x02'; cat "$f"; } >"$corpus/seed-asset-$(basename "$f")"
    done ;;
  fuzz_store)
    rm -f "$corpus"/seed-*
    sqlite3 "$corpus/seed-store" "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL CHECK \
      (type IN ('int','float','string')), value NOT NULL) WITHOUT ROWID; INSERT INTO prefs VALUES ('Xp','int',3), \
      ('Satisfaction','float',35.5), ('AudioSettings','string','{\"EnableMusic\":false}'), ('PlayingStation ','int',2);"
    printf '' >"$corpus/seed-empty" ;;
  fuzz_record)
    printf '%s' '{"EnableMusic":true,"EnableSfx":false,"MasterVolume":0.25}' >"$corpus/seed-audio"
    printf '%s' '{"EnableMusic":1,"Count":2147483647,"Name":"x","MasterVolume":1e38}' >"$corpus/seed-types" ;;
  fuzz_replay)
    printf '%s\n' '# recording' 'store {"key":"Xp","type":"int","value":"3"}' \
      'store {"key":"Satisfaction","type":"float","value":"35.5"}' '1 down 270 300' '2 move 271 290' '3 up 271 290' \
      >"$corpus/seed-replay" ;;
esac

log=$build/$target.log
set +e
ASAN_OPTIONS=detect_leaks=1:abort_on_error=0 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  "$build/fuzz/$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2560 -print_final_stats=1 \
  -artifact_prefix="$build/$target-" "$corpus" "fuzz/regressions/$target" >"$log" 2>&1
status=$?
set -e
runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' || echo 0)
speed=$(grep -o 'stat::average_exec_per_sec: *[0-9]*' "$log" | grep -o '[0-9]*$' || echo 0)
if [ "$status" -ne 0 ]; then
  grep -E 'ERROR|runtime error|SUMMARY|Test unit written|deadly signal|timeout' "$log" | head -20
  echo "$target: FINDING after $runs runs (log: $log); keep the reproducer in fuzz/regressions/$target once fixed"
  exit 1
fi
echo "$target: $runs runs in ${seconds} s, $speed exec/s, no finding"
