#!/usr/bin/env bash
# What a storage command costs with the real keyring: a 2 KB write and read through
# `quenby --serve` (median of five runs each), the host's CPU time per command, one vault key
# lookup, and the bare D-Bus round trip to the keyring daemon measured in the same run.
# Also the disk's own part of a write (a 2 KB file replaced with fsync), the floor of a durable
# write on this machine. Runs in a private D-Bus session with a new gnome-keyring; the data folder is on the build
# folder's disk.
#   host/bench/keyring.sh [build dir]      (default: build/default, a release build)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
build="${1:-$root/build/default}"
cmake --build "$build" --target keyring_bench quenby >/dev/null

echo "== keyring (load average: $(cut -d' ' -f1-3 /proc/loadavg))"
out=$(QUENBY_BIN="$build/quenby" QUENBY_BENCH_DIR="$build" \
  "$root/scripts/with-private-keyring.sh" "$build/bench/keyring_bench" --benchmark_format=json)
echo "$out" | python3 -c '
import json, sys
data = json.load(sys.stdin)
rows = {}
for b in data["benchmarks"]:
    if b.get("aggregate_name") != "median":
        continue
    if b.get("error_occurred"):
        sys.exit("benchmark failed: " + b.get("error_message", "?"))
    scale = 1 if b["time_unit"] == "ms" else 1e-6
    rows[b["run_name"].split("/")[0]] = (b["real_time"] * scale, b["cpu_time"] * scale,
                                          b.get("host_cpu_ms"))
def show(label, name):
    ms, own, host = rows[name]
    cpu = f"host CPU {host:6.3f} ms per command" if host is not None else f"CPU {own:6.3f} ms"
    print(f"{label:<34} median {ms:7.3f} ms  {cpu}")
show("bare D-Bus round trip (ping)", "BM_BareDbusRoundTrip")
show("vault key lookup (in process)", "BM_VaultKeyLookup")
show("2 KB durable file replace", "BM_DurableReplace2K")
show("2 KB write through serve mode", "BM_ServeWrite2K")
show("2 KB read through serve mode", "BM_ServeRead2K")
'
