#!/usr/bin/env bash
# Start-up benchmark of the real window under Xvfb, in a private D-Bus session with its own
# keyring: the median of five starts from process start to the first screen drawn (the boot
# screen replaced), with an empty vault and with a 16 MB `norv.entries.v1` (10,950 entries);
# then the memory of the host and its web view processes once idle (sums of RSS and PSS).
#   host/bench/startup.sh [runs]        (QUENBY_BIN picks the program; default build/default)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
program="${QUENBY_BIN:-$root/build/default/quenby}"
runs="${1:-5}"

if [ "${QUENBY_BENCH_INSIDE:-}" != 1 ]; then
  QUENBY_BENCH_INSIDE=1 exec xvfb-run -a -s "-screen 0 1440x1000x24" \
    "$root/scripts/with-private-keyring.sh" "$0" "$@"
fi

scratch="$(mktemp -d -t quenby-startup-XXXXXX)"
trap 'rm -rf "$scratch"' EXIT

# Fills a data folder through the serve mode, the way the interface would write it.
seed_entries() {
  local home="$1"
  XDG_DATA_HOME="$home" "$program" --serve >"$scratch/serve.out" 2>"$scratch/serve.err" &
  local pid=$!
  local line=""
  for _ in $(seq 1 200); do
    line="$(grep -a '^QUENBY_SERVE_URL=' "$scratch/serve.out" || true)"
    [ -n "$line" ] && break
    sleep 0.05
  done
  [ -n "$line" ] || { cat "$scratch/serve.err" >&2; echo "serve mode did not start" >&2; exit 1; }
  node - "${line#QUENBY_SERVE_URL=}" <<'JS'
const url = new URL(process.argv[2]);
const token = new URLSearchParams(url.hash.slice(1)).get('token');
const moods = ['calm', 'content', 'grateful', 'hopeful', 'tender', 'curious', 'tired', 'restless'];
const topics = ['work', 'relationships', 'health', 'creativity', 'money', 'rest', 'family', 'home'];
const words = 'the morning light was soft and I walked slowly along the river thinking about work and home and the small things that made the day feel quiet and full'.split(' ');
let seed = 7;
const random = () => ((seed = (seed * 1103515245 + 12345) % 2147483648) / 2147483648);
const sentence = (n) => Array.from({ length: n }, () => words[Math.floor(random() * words.length)]).join(' ');
const entries = [];
const day = 86_400_000;
const newest = Date.UTC(2026, 0, 1, 20, 0, 0);
for (let i = 0; i < 10_950; i += 1) {
  const at = new Date(newest - i * day).toISOString();
  const hex = (i + 1).toString(16).padStart(12, '0');
  entries.push({
    id: `e-00000000-0000-4000-8000-${hex}`,
    date: at,
    title: sentence(4),
    body: `<p>${sentence(118)}.</p><p>${sentence(100)}.</p>`,
    moodIds: [moods[i % moods.length]],
    topicIds: [topics[i % topics.length]],
    journalId: 'everyday',
    createdAt: at,
    updatedAt: at,
    private: false,
    locked: false,
    excludedFromAi: false,
  });
}
const value = JSON.stringify(entries);
const send = async (command, args) => {
  const response = await fetch(new URL(`/ipc/${command}`, url.origin), {
    method: 'POST',
    headers: { 'Content-Type': 'application/json', 'X-Quenby-Token': token },
    body: JSON.stringify(args),
  });
  if (!response.ok) throw new Error(`${command}: ${response.status} ${await response.text()}`);
};
await send('quenby_write_storage_value', { key: 'norv.entries.v1', value });
console.error(`seeded ${entries.length} entries, ${(value.length / 1048576).toFixed(1)} MiB`);
JS
  kill -TERM "$pid"
  wait "$pid"
}

# Sums VmRSS-like figures of a process and all its descendants, in MiB: "rss pss".
memory_of_tree() {
  local pids=("$1") queue=("$1")
  while ((${#queue[@]})); do
    local next=()
    for p in "${queue[@]}"; do
      for c in $(pgrep -P "$p" || true); do pids+=("$c"); next+=("$c"); done
    done
    queue=("${next[@]+"${next[@]}"}")
  done
  local rss=0 pss=0 parts=""
  for p in "${pids[@]}"; do
    [ -r "/proc/$p/smaps_rollup" ] || continue
    read -r r s < <(awk '/^Rss:/ {r=$2} /^Pss:/ {s=$2} END {print r+0, s+0}' "/proc/$p/smaps_rollup")
    rss=$((rss + r))
    pss=$((pss + s))
    parts+="$(cat "/proc/$p/comm") $((s / 1024)); "
  done
  echo "$((rss / 1024)) $((pss / 1024)) ${#pids[@]} ${parts%; }"
}

now_ms() { echo $(($(date +%s%N) / 1000000)); }

# CPU time (user + system) spent so far by a process and its descendants, in ms. On a busy
# machine this says more than the wall-clock time.
cpu_ms_of_tree() {
  local total=0 p ticks parts=""
  local hz
  hz="$(getconf CLK_TCK)"
  for p in "$1" $(pgrep -P "$1" || true); do
    [ -r "/proc/$p/stat" ] || continue
    ticks="$(awk '{print $14 + $15}' "/proc/$p/stat")"
    total=$((total + ticks))
    parts+="$(cat "/proc/$p/comm") $((ticks * 1000 / hz)); "
  done
  echo "$((total * 1000 / hz))"
  echo "${parts%; }" >"$scratch/cpu-parts"
}

# One start: prints the milliseconds from launch to the first-screen report.
start_once() {
  local home="$1" measure_memory="$2"
  local log="$scratch/window.err"
  : >"$log"
  local started
  started="$(now_ms)"
  XDG_DATA_HOME="$home" QUENBY_REPORT_FIRST_SCREEN=1 "$program" >/dev/null 2>"$log" &
  local pid=$!
  until grep -qa '^QUENBY_FIRST_SCREEN ' "$log"; do
    kill -0 "$pid" 2>/dev/null || { cat "$log" >&2; echo "the program ended early" >&2; exit 1; }
    sleep 0.005
  done
  local ended
  ended="$(now_ms)"
  cpu_ms_of_tree "$pid" >>"$scratch/cpu"
  if [ "$measure_memory" = 1 ]; then
    sleep 5
    memory_of_tree "$pid" >"$scratch/memory"
  fi
  kill -TERM "$pid"
  wait "$pid" || true
  echo $((ended - started))
}

median() { printf '%s\n' "$@" | sort -n | awk '{a[NR] = $1} END {print (NR % 2) ? a[(NR + 1) / 2] : (a[NR / 2] + a[NR / 2 + 1]) / 2}'; }

report() {
  local name="$1" home="$2"
  local warm times=()
  warm="$(start_once "$home" 0)"
  : >"$scratch/cpu"
  for i in $(seq 1 "$runs"); do
    times+=("$(start_once "$home" "$([ "$i" = "$runs" ] && echo 1 || echo 0)")")
  done
  # The last start also measured the memory, after its time was taken.
  read -r rss pss count parts <"$scratch/memory"
  mapfile -t cpu <"$scratch/cpu"
  printf '%-14s first start %5s ms | starts: %s ms | median %s ms | CPU at first screen: median %s ms\n' \
    "$name" "$warm" "${times[*]}" "$(median "${times[@]}")" "$(median "${cpu[@]}")"
  printf '%-14s CPU ms of the last start: %s\n' "" "$(cat "$scratch/cpu-parts")"
  printf '%-14s idle: RSS %s MiB, PSS %s MiB over %s processes (PSS MiB: %s)\n' "" "$rss" "$pss" "$count" "$parts"
}

mkdir -p "$scratch/empty" "$scratch/entries"
seed_entries "$scratch/entries"
echo "Quenby start-up to first screen under Xvfb ($runs starts each; $(nproc) cores, load $(cut -d' ' -f1-3 /proc/loadavg))"
report "empty vault" "$scratch/empty"
report "16 MB entries" "$scratch/entries"
