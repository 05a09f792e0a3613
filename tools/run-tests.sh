#!/usr/bin/env bash
# Checks the includes against the layer order, installs what is missing, builds every test with
# AddressSanitizer and UndefinedBehaviorSanitizer, runs the fuzz targets over their corpora within one
# shared time budget, then runs all tests.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/check-layers.sh
bash tools/install-deps.sh
jobs=$(nproc)
export QT_QPA_PLATFORM=offscreen
cmake -S . -B build/ci -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_COMPILER=clang++ \
      -DCFG_SANITIZE=ON -DCFG_TESTS=ON -DCFG_FUZZ=ON -DCFG_BENCH=OFF
cmake --build build/ci -j "$jobs"
# Fuzzing: every target replays its whole corpus, then explores on a scratch copy (the repository stays
# clean). The targets share one fixed budget of FUZZ_TOTAL_SECONDS of wall time, run side by side on the
# processors (at most four at once: each may take up to 4 GB), so adding a target does not lengthen the run.
# A replay that takes longer than its share still runs to its end.
fuzz_total=${FUZZ_TOTAL_SECONDS:-180}
fuzz_targets=()
for dir in fuzz/*/; do
  name=$(basename "$dir")
  [ -x "build/ci/bin/fuzz_$name" ] && fuzz_targets+=("$name")
done
fuzz_workers=$(( jobs < 4 ? jobs : 4 ))
if [ ${#fuzz_targets[@]} -gt 0 ]; then
  fuzz_share=$(( fuzz_total * fuzz_workers / ${#fuzz_targets[@]} ))
  [ "$fuzz_share" -ge 1 ] || fuzz_share=1
  echo "fuzzing ${#fuzz_targets[@]} targets, ${fuzz_total}s in all, ${fuzz_share}s each, $fuzz_workers at once"
fi
fuzz_one() {
  local name=$1 scratch rc=0
  scratch=$(mktemp -d)
  cp -r "fuzz/$name/corpus/." "$scratch/" 2>/dev/null || true
  ASAN_OPTIONS=detect_leaks=0 "build/ci/bin/fuzz_$name" -max_total_time="$fuzz_share" -max_len=65536 -timeout=10 \
      -rss_limit_mb=4096 -print_final_stats=0 "$scratch" > "build/ci/fuzz_$name.log" 2>&1 || rc=$?
  rm -rf "$scratch"
  return $rc
}
fuzz_failed=()
declare -A fuzz_pid_name=()
for name in "${fuzz_targets[@]}"; do
  while [ ${#fuzz_pid_name[@]} -ge "$fuzz_workers" ]; do
    pid=""
    if wait -n -p pid "${!fuzz_pid_name[@]}"; then :; else fuzz_failed+=("${fuzz_pid_name[$pid]}"); fi
    unset "fuzz_pid_name[$pid]"
  done
  fuzz_one "$name" &
  fuzz_pid_name[$!]=$name
done
for pid in "${!fuzz_pid_name[@]}"; do
  wait "$pid" || fuzz_failed+=("${fuzz_pid_name[$pid]}")
done
for name in "${fuzz_failed[@]}"; do
  echo "fuzz $name failed:"
  tail -50 "build/ci/fuzz_$name.log"
done
[ ${#fuzz_failed[@]} -eq 0 ] || exit 1
echo "fuzzing finished"

(cd build/ci && ctest --output-on-failure -j "$jobs")
