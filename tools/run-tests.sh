#!/usr/bin/env bash
# Checks the includes against the layer order, installs what is missing, builds every test with
# AddressSanitizer and UndefinedBehaviorSanitizer, runs each fuzz target briefly over its corpus, then runs
# all tests.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/check-layers.sh
bash tools/install-deps.sh
jobs=$(nproc)
export QT_QPA_PLATFORM=offscreen
cmake -S . -B build/ci -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_COMPILER=clang++ \
      -DCFG_SANITIZE=ON -DCFG_TESTS=ON -DCFG_FUZZ=ON -DCFG_BENCH=OFF
cmake --build build/ci -j "$jobs"
# Fuzzing: replay the corpus, then explore for a bounded time on a scratch copy (the repository stays clean).
fuzz_seconds=${FUZZ_SECONDS:-30}
for dir in fuzz/*/; do
  name=$(basename "$dir")
  exe="build/ci/bin/fuzz_$name"
  [ -x "$exe" ] || continue
  scratch=$(mktemp -d)
  cp -r "$dir/corpus/." "$scratch/" 2>/dev/null || true
  echo "fuzz $name: ${fuzz_seconds}s"
  ASAN_OPTIONS=detect_leaks=0 "$exe" -max_total_time="$fuzz_seconds" -max_len=65536 -timeout=10 -rss_limit_mb=4096 \
      -print_final_stats=0 "$scratch" > "build/ci/fuzz_$name.log" 2>&1 || { tail -50 "build/ci/fuzz_$name.log"; exit 1; }
  rm -rf "$scratch"
done
echo "fuzzing finished"

(cd build/ci && ctest --output-on-failure -j "$jobs")
