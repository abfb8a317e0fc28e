#!/usr/bin/env bash
# Start-up benchmark of the real window under Xvfb, in a private D-Bus session with its own
# keyring, with an empty vault and with a 30-year journal (10,950 entries, about 22 MB of entry
# JSON), and with a photo journal (300 entries, one 1600 by 1200 JPEG each, about 75 MB, stored
# inline as older versions kept them, so the warm-up start moves them out) beside its text-only
# twin, beside a bare WebKitGTK window as the floor. Per start (medians of N, after one warm-up):
#   first screen  launch to the boot screen replaced (the window's own report)
#   ready         launch to the moment the app and all its processes went idle for a second
#   CPU           user + system time of the whole process tree and of the host alone, at the
#                 first screen and at ready: on a busy machine it says more than the wall clock
#   memory        PSS and RSS of the tree once ready, per process, and for the last start also
#                 SETTLE (20) seconds later, once the engines' garbage collectors have run
#   host/bench/startup.sh [runs]        (QUENBY_BIN picks the program; default build/default;
#                                       SEED_ACCENTS=1 puts words beyond ASCII in one entry of 40;
#                                       SCENARIOS="photos twin" measures only those)
# With QUENBY_BASELINE_BIN set, that program is measured too, each start taking turns with the
# current one, and both are reported.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
. "$root/scripts/support/serve-url.sh"
program="${QUENBY_BIN:-$root/build/default/quenby}"
runs="${1:-5}"
# SCENARIOS picks what is measured besides the bare window: "empty journal" by default, "photos twin"
# for the photo journal and its twin.
scenarios="${SCENARIOS:-empty journal}"
here="$root/host/bench"

if [ "${QUENBY_BENCH_INSIDE:-}" != 1 ]; then
  QUENBY_BENCH_INSIDE=1 exec xvfb-run -a -s "-screen 0 1440x1000x24" \
    "$root/scripts/with-private-keyring.sh" "$0" "$@"
fi

scratch="$(mktemp -d -t quenby-startup-XXXXXX)"
trap 'rm -rf "$scratch"' EXIT

# The floor: a bare window with a web view, built here from its one source file.
# shellcheck disable=SC2046  # pkg-config's flags are meant to split into words
gcc -O2 -o "$scratch/bare-webview" "$here/bare_webview.c" \
  $(pkg-config --cflags --libs webkit2gtk-4.1 gtk+-3.0)
(cd "$root/interface" && npx rolldown "$here/startup-seed.ts" --platform node --format esm \
  --file "$scratch/seed.mjs" >/dev/null)

# Fills a data folder through the serve mode, the way the interface would write it.
seed_journal() {
  local home="$1"
  XDG_DATA_HOME="$home" "$program" --serve >"$scratch/serve.out" 2>"$scratch/serve.err" &
  local pid=$!
  local url
  url="$(wait_for_serve_url "$scratch/serve.out" "$pid")" ||
    { cat "$scratch/serve.err" >&2; echo "serve mode did not start" >&2; exit 1; }
  SEED_JOURNAL="${2:-}" node "$scratch/seed.mjs" "$url"
  kill -TERM "$pid"
  wait "$pid"
}

# A fixed loop of integer additions: how fast this machine runs right now.
reference_ms() {
  node -e 'const runs = []; for (let r = 0; r < 5; r += 1) { const t = performance.now(); let s = 0;
    for (let i = 0; i < 1e7; i += 1) s += i; runs.push(performance.now() - t + (s < 0 ? 1 : 0)); }
    console.log(runs.sort((a, b) => a - b)[2].toFixed(1));'
}

# Services the session bus started (accessibility bus, portals): activated processes carry a
# starter address, and this session's address in their environment.
session_services() {
  local dir environment
  for dir in /proc/[0-9]*; do
    environment="$(tr '\0' '\n' 2>/dev/null <"$dir/environ")" || continue
    grep -q '^DBUS_STARTER_ADDRESS=' <<<"$environment" || continue
    grep -q -x -F "DBUS_SESSION_BUS_ADDRESS=$DBUS_SESSION_BUS_ADDRESS" <<<"$environment" || continue
    printf '%s %s\n' "$(cat "$dir/comm" 2>/dev/null)" \
      "$(awk -v hz="$(getconf CLK_TCK)" '{print ($14 + $15) * 1000 / hz}' "$dir/stat" 2>/dev/null)"
  done
}

# Starts each scenario and program of "$@" ("scenario|name=path") once to warm up, then `runs`
# times, taking turns, so that a baseline and the current build, or the photo journal and its
# twin, meet the same moments of a busy machine.
measure_all() {
  local item scenario pair name path run
  for item in "$@"; do
    scenario="${item%%|*}" pair="${item#*|}"
    name="${pair%%=*}" path="${pair#*=}"
    : >"$scratch/results-$scenario-$name"
    start_one "$scenario" "$name" "$path" >/dev/null
  done
  for run in $(seq 1 "$runs"); do
    for item in "$@"; do
      scenario="${item%%|*}" pair="${item#*|}"
      name="${pair%%=*}" path="${pair#*=}"
      # The last start also stays open until the engines' collectors have run (SETTLE seconds).
      QUENBY_SETTLE_MS=$([ "$run" = "$runs" ] && echo $((${SETTLE:-20} * 1000)) || echo 0) \
        start_one "$scenario" "$name" "$path" >>"$scratch/results-$scenario-$name"
    done
  done
}

start_one() {
  local scenario="$1" name="$2" path="$3"
  local home="$scratch/$name/$scenario"
  if [ "$name" = bare ]; then
    XDG_DATA_HOME="$home" node "$here/startup-measure.mjs" "$path" "$home/webview"
  else
    XDG_DATA_HOME="$home" node "$here/startup-measure.mjs" "$path"
  fi
}

summarise() {
  node - "$scratch" "$@" <<'JS'
const fs = require('fs');
const [scratch, ...lines] = process.argv.slice(2);
const median = (values) => {
  const sorted = values.filter((v) => typeof v === 'number').sort((a, b) => a - b);
  if (sorted.length === 0) return NaN;
  const middle = Math.floor(sorted.length / 2);
  return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
};
const ms = (v) => (Number.isNaN(v) ? '  n/a' : `${Math.round(v)}`.padStart(5));
const load = (file) =>
  fs.readFileSync(`${scratch}/${file}`, 'utf8').trim().split('\n').filter(Boolean).map((line) => JSON.parse(line));
const bare = load('results-bare-bare');
const bareHost = median(bare.map((run) => run.hostCpuAtReady));
for (const line of lines) {
  const [label, file] = line.split('|');
  const runs = load(file);
  const pick = (key) => runs.map((run) => run[key]);
  const list = (key) => pick(key).map((v) => (typeof v === 'number' ? Math.round(v) : 'none')).join(' ');
  const pad = ''.padEnd(28);
  console.log(`${label.padEnd(28)} first screen ${ms(median(pick('firstScreen')))} ms (${list('firstScreen')})` +
    ` | ready ${ms(median(pick('ready')))} ms (${list('ready')})`);
  const host = median(pick('hostCpuAtReady'));
  console.log(`${pad} CPU, all processes: ${ms(median(pick('cpuAtFirstScreen')))} ms at first screen, ${ms(median(pick('cpuAtReady')))} ms at ready` +
    ` | host: ${ms(median(pick('hostCpuAtFirstScreen')))} ms, ${ms(host)} ms` +
    (file.endsWith('-bare') ? '' : ` (${Math.round(host - bareHost)} ms beyond the bare window's)`));
  const names = [...new Set(runs.flatMap((run) => run.processes.map((p) => p.name)))];
  console.log(`${pad} CPU at ready by process (median): ` +
    names.map((name) => `${name} ${ms(median(runs.map((run) => run.processes.filter((p) => p.name === name).reduce((sum, p) => sum + p.cpu, 0)))).trim()} ms`).join('; '));
  console.log(`${pad} ready: PSS ${Math.round(median(pick('pss')))} MB, RSS ${Math.round(median(pick('rss')))} MB, host PSS ${Math.round(median(pick('hostPss')))} MB`);
  const last = runs[runs.length - 1];
  console.log(`${pad} last start, PSS/RSS and CPU by process: ` +
    last.processes.map((p) => `${p.name} ${Math.round(p.pss)}/${Math.round(p.rss)} MB ${Math.round(p.cpu)} ms`).join('; '));
  if (last.settled) {
    console.log(`${pad} last start, ${Math.round(last.settled.after / 1000)} s after ready: PSS ${Math.round(last.settled.pss)} MB (` +
      last.settled.processes.map((p) => `${p.name} ${Math.round(p.pss)}`).join(', ') + ')');
  }
  const pages = runs.map((run) => run.report && run.report.page).filter(Boolean);
  if (pages.length) {
    const from = (key) => ms(median(pages.map((page) => page[key]))).trim();
    const navigation = median(runs.filter((run) => run.report.page).map((run) => run.firstScreen - run.report.page.screen));
    console.log(`${pad} page, ms after its navigation started (${Math.round(navigation)} ms after launch): HTML ${from('htmlLoaded')},` +
      ` scripts ran ${from('scriptsRan')}, first screen ${from('screen')}`);
  }
}
JS
}

programs=("current=$program")
[ -n "${QUENBY_BASELINE_BIN:-}" ] && programs+=("baseline=$QUENBY_BASELINE_BIN")
mkdir -p "$scratch/bare/bare"
for pair in "${programs[@]}"; do
  mkdir -p "$scratch/${pair%%=*}/"{empty,journal,photos,twin}
done
session_services >"$scratch/services-before"
for pair in "${programs[@]}"; do
  for kind in $scenarios; do
    case "$kind" in
      journal) program="${pair#*=}" seed_journal "$scratch/${pair%%=*}/journal" ;;
      photos | twin) program="${pair#*=}" seed_journal "$scratch/${pair%%=*}/$kind" "$kind" ;;
    esac
  done
done
echo "Quenby start-up under Xvfb ($runs starts each after a warm-up; $(nproc) cores," \
  "load $(cut -d' ' -f1-3 /proc/loadavg), reference loop $(reference_ms) ms)"
measure_all "bare|bare=$scratch/bare-webview"
turns=()
for scenario in $scenarios; do
  for pair in "${programs[@]}"; do turns+=("$scenario|$pair"); done
done
measure_all "${turns[@]}"
declare -A titles=([empty]="empty vault" [journal]="30-year journal" [photos]="300-photo journal"
  [twin]="its text-only twin")
lines=("bare WebKitGTK window|results-bare-bare")
for scenario in $scenarios; do
  for pair in "${programs[@]}"; do
    name="${pair%%=*}"
    lines+=("${titles[$scenario]}, $name|results-$scenario-$name")
  done
done
summarise "${lines[@]}"
echo "session bus services started by the windows (name, CPU ms): $(session_services |
  awk 'FILENAME != "-" {before[$1] = 1; next} !($1 in before) {printf "%s %d; ", $1, $2}' \
    "$scratch/services-before" -)"
echo "reference loop after the runs: $(reference_ms) ms"
