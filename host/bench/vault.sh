#!/usr/bin/env bash
# Vault write/read benchmark, with the cipher's own speed on this machine for comparison.
#   host/bench/vault.sh [build dir]      (default: build/default)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
build="${1:-$root/build/default}"
cmake --build "$build" --target vault_bench >/dev/null

echo "== openssl speed -evp aes-256-gcm (16 KiB blocks)"
cipher_kbs=$(openssl speed -evp aes-256-gcm -bytes 16384 -seconds 2 2>/dev/null |
  awk '/^AES-256-GCM|^aes-256-gcm/ {v=$NF; sub(/k$/, "", v); print v}')
cipher_mbs=$(awk -v k="$cipher_kbs" 'BEGIN {printf "%.0f", k / 1000}')
echo "cipher: ${cipher_mbs} MB/s"

echo "== vault (load average: $(cut -d' ' -f1-3 /proc/loadavg))"
out=$(QUENBY_BENCH_DIR="$build" "$build/bench/vault_bench" --benchmark_format=json)
echo "$out" | python3 -c '
import json, sys
cipher = float(sys.argv[1])
data = json.load(sys.stdin)
for b in data["benchmarks"]:
    if b.get("aggregate_name") != "median":
        continue
    size = int(b["run_name"].split("/")[1])
    scale = 1 if b["time_unit"] == "ms" else 1e-6
    ms = b["real_time"] * scale
    cpu = b["cpu_time"] * scale
    mbs = size / 1e6 / (ms / 1e3)
    name = b["run_name"].split("/repeats")[0]
    print(f"{name:<26} median {ms:8.2f} ms (cpu {cpu:8.2f} ms)  {mbs:6.0f} MB/s  = {mbs / cipher:5.2f} of the cipher")
' "$cipher_mbs"
