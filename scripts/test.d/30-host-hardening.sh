#!/usr/bin/env bash
# The host's tests again under AddressSanitizer and UndefinedBehaviorSanitizer, then each
# libFuzzer target for a bounded time (clang build, sanitizers on).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
cd "$root/host"

cmake --preset sanitize >/dev/null
cmake --build --preset sanitize -j2
ASAN_OPTIONS=detect_leaks=0 ctest --preset sanitize -j2 --label-exclude slow

seconds="${QUENBY_FUZZ_SECONDS:-30}"
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j2
corpus_root="$root/build/fuzz/corpus"
for fuzzer in "$root"/build/fuzz/fuzz/*_fuzz; do
  name="$(basename "$fuzzer")"
  mkdir -p "$corpus_root/$name"
  seeds=()
  [ -d "$root/host/fuzz/seeds/$name" ] && seeds=("$root/host/fuzz/seeds/$name")
  echo "--- $name for ${seconds}s"
  "$fuzzer" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
    "$corpus_root/$name" "${seeds[@]}" 2>&1 | tail -n 12
done
