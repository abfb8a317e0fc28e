#!/usr/bin/env bash
# What the real window costs: Quenby's release build under Xvfb, in a private D-Bus session with
# its own keyring, over a generated thirty-year journal (10,950 entries). Interactions are driven
# with xdotool as a person would (search keys, Backspace, filter and month changes, list scroll,
# title and body keys, opening an entry, saving) and idle periods are measured on every screen
# (the new entry also with reflection nudges on, where Tamsel breathes).
# For each, the CPU time of every process from /proc: the web process, the host, the network
# process and the rest of the session (X server, D-Bus, keyring, accessibility bus), and the
# area the window repainted (thousands of pixels, from the X server's damage reports). The same
# key presses on a bare editable page in the same window code (bench/bare_window) give the floor.
#   host/bench/window-interactions.sh
# QUENBY_BIN picks the program (default build/default/quenby), BARE_BIN the floor (default
# bench/bare_window beside the program); SETTLE (2.5) seconds are measured after each action,
# IDLE (10) seconds for each idle period, KEYS (8) key presses for each kind of key. Screenshots of
# each screen land in SHOTS (build/window-bench). Figures are CPU milliseconds per action (the
# median where an action is repeated) and per cent of one core for idle periods. PART=writing
# leaves out the journal browser (search, calendar, filters, list) and measures only home, the
# new entry, chat, settings and the floor; PART=journal measures only home and the journal
# browser, up to opening an entry from the list. PART=photos measures only the 300-photo journal
# against its text-only twin (start-up, opening an entry with its photo, saving, idle screens),
# which PART=all measures too; PHOTO_RUNS (3) starts of each, taking turns.
set -euo pipefail
# Read whole before it runs, so an edit to this file cannot change a run under way.
{
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
program="$(realpath "${QUENBY_BIN:-$root/build/default/quenby}")"
bare="$(realpath -m "${BARE_BIN:-$(dirname "$program")/bench/bare_window}")"
settle="${SETTLE:-2.5}"
idle="${IDLE:-10}"
keys="${KEYS:-8}"
shots="${SHOTS:-$root/build/window-bench}"
part="${PART:-all}"

if [ "${QUENBY_BENCH_INSIDE:-}" != 1 ]; then
  for tool in xdotool xvfb-run import cc; do
    command -v "$tool" >/dev/null || { echo "window bench: $tool is missing (scripts/setup.sh)" >&2; exit 1; }
  done
  [ -x "$program" ] || { echo "window bench: no program at $program" >&2; exit 1; }
  [ "$part" = photos ] || [ -x "$bare" ] || { echo "window bench: no bare page at $bare (build the bare_window target)" >&2; exit 1; }
  # exec keeps this process id: everything the session starts descends from it.
  export QUENBY_BENCH_ROOT=$$ QUENBY_BENCH_INSIDE=1
  # The session's daemons chatter on standard error; the figures go to standard output.
  exec xvfb-run -a -s "-screen 0 1440x1000x24" "$root/scripts/with-private-keyring.sh" "$0" "$@" \
    2> >(grep -av -e '^dbus-daemon' -e '^SpiRegistry' -e '^npm notice' >&2)
fi

scratch="$(mktemp -d -t quenby-window-bench-XXXXXX)"
app_pid=""
cleanup() {
  damage_stop
  [ -n "$app_pid" ] && kill -TERM "$app_pid" 2>/dev/null && wait "$app_pid" 2>/dev/null
  rm -rf "$scratch"
}
trap cleanup EXIT
mkdir -p "$shots"
rm -f "$shots"/*.png

# --- Measuring -----------------------------------------------------------------------------------

# CPU nanoseconds of every live thread of the session's processes, one line each: "class tid ns
# comm" (comm of its process). The class is web, host, network or other; this script and the
# tools it runs are left out. Scheduler statistics count nanoseconds, not clock ticks; compared
# thread by thread, a thread that ends between two readings takes only its last moments along.
snapshot() {
  ps -e -o pid=,ppid=,comm= | awk -v root="$QUENBY_BENCH_ROOT" -v app="$app_pid" -v self="$$" '
    { parent[$1] = $2; name[$1] = $3 }
    END {
      for (p in parent) {
        q = p; inside = 0; in_app = 0
        while (q > 1) {
          if (q == app) in_app = 1
          if (q == root) { inside = 1; break }
          q = parent[q]
        }
        if (!inside || p == self || p == root) continue
        n = name[p]
        if (n ~ /^(bash|sh|sleep|xdotool|ps|awk|cat|import|convert|sort|xvfb-run|dbus-run-sessio|with-private-ke|window-interact|find|wc|damage_meter)$/) continue
        if (in_app && p == app) kind = "host"
        else if (in_app && n ~ /^WebKitWebProces/) kind = "web"
        else if (in_app && n ~ /^WebKitNetwork/) kind = "network"
        else kind = "other"
        print kind, p, n
      }
    }' | while read -r kind pid comm; do
    for task in /proc/"$pid"/task/*; do
      { read -r ns _ <"$task/schedstat"; } 2>/dev/null && echo "$kind ${task##*/} $ns $comm"
    done
  done
}

# CPU milliseconds per class between two snapshots and the repainted area given as the third
# argument: "web host network other kpx detail" (the other processes by name).
cpu_between() {
  awk -v kpx="${3:--}" '
    FNR == NR { before[$2] = $3; next }
    {
      d = ($3 - ($2 in before ? before[$2] : 0)) / 1e6
      sum[$1] += d
      if ($1 == "other") by[$4] += d
    }
    END {
      for (n in by) if (by[n] >= 1) detail = detail sprintf("%s %d; ", n, by[n])
      printf "%d %d %d %d %s %s\n", sum["web"], sum["host"], sum["network"], sum["other"], kpx, detail
    }
  ' "$1" "$2"
}

# The repainted area of the window: damage_meter (built from damage_meter.c into the scratch
# folder) runs beside each window and answers "measure SECONDS" with "kpx rectangles".
damage_start() {
  coproc DAMAGE { exec "$scratch/damage_meter" "$window"; }
}
damage_stop() {
  if [ -n "${DAMAGE_PID:-}" ]; then
    kill "$DAMAGE_PID" 2>/dev/null || true
    wait "$DAMAGE_PID" 2>/dev/null || true
  fi
}
damage_begin() { echo "measure $1" >&"${DAMAGE[1]}"; }
damage_end() {
  local kpx _
  read -r kpx _ <&"${DAMAGE[0]}"
  echo "$kpx"
}

# Runs an action (a shell command) and measures the next $settle seconds; appends the figures.
measure() {
  local out="$1" action="$2" kpx
  snapshot >"$scratch/a"
  damage_begin "$settle"
  eval "$action"
  kpx="$(damage_end)"
  snapshot >"$scratch/b"
  cpu_between "$scratch/a" "$scratch/b" "$kpx" >>"$out"
}

median_of() { sort -n | awk '{ a[NR] = $1 } END { if (NR) print (NR % 2) ? a[(NR + 1) / 2] : int((a[NR / 2] + a[NR / 2 + 1]) / 2); else print "-" }'; }

results="$scratch/results"
: >"$results"
# One result row: the name, then the median of each column of the measured file.
report() {
  local name="$1" file="$2" runs web host network other total kpx detail
  runs="$(wc -l <"$file")"
  web="$(cut -d' ' -f1 "$file" | median_of)"
  host="$(cut -d' ' -f2 "$file" | median_of)"
  network="$(cut -d' ' -f3 "$file" | median_of)"
  other="$(cut -d' ' -f4 "$file" | median_of)"
  total="$(awk '{ print $1 + $2 + $3 + $4 }' "$file" | median_of)"
  kpx="$(cut -d' ' -f5 "$file" | median_of)"
  detail="$(tail -n 1 "$file" | cut -d' ' -f6-)"
  printf '%-44s %3s %7s %7s %7s %7s %7s %7s   %s\n' "$name" "$runs" "$web" "$host" "$network" "$other" "$total" "$kpx" "$detail" | tee -a "$results"
  echo "$total $name" >>"$totals"
}
totals="$scratch/totals"
: >"$totals"
total_of() { awk -v name="$1" '{ n = $0; sub(/^[^ ]+ /, "", n) } n == name { print $1 }' "$totals"; }

# An idle period: after 2 s for what the last action left running, nothing happens for $idle
# seconds; figures in per cent of one core.
report_idle() {
  local name="$1"
  sleep 2
  snapshot >"$scratch/a"
  damage_begin "$idle"
  local line busiest kpx
  kpx="$(damage_end)"
  snapshot >"$scratch/b"
  line="$(cpu_between "$scratch/a" "$scratch/b" "$kpx" | awk -v name="$name" -v s="$idle" '{
    t = $1 + $2 + $3 + $4
    m = 0
    for (i = 1; i <= 4; i++) if ($i > m) m = $i
    printf "%.2f|%-44s %3s %6.2f%% %6.2f%% %6.2f%% %6.2f%% %6.2f%% %7s   ", m / s / 10, name, "idle", $1 / s / 10, $2 / s / 10, $3 / s / 10, $4 / s / 10, t / s / 10, $5
    for (i = 6; i <= NF; i++) printf "%s ", $i
  }')"
  busiest="${line%%|*}"
  echo "${line#*|}" | tee -a "$results"
  echo "$busiest $name" >>"$idles"
}
idles="$scratch/idles"
: >"$idles"

# --- Driving the window --------------------------------------------------------------------------

window=""
# The largest top-level window of that name (GTK keeps small helper windows of the same name).
find_window() {
  local name="$1" best=0 id size
  window=""
  for _ in $(seq 1 100); do
    for id in $(xdotool search --name "^$name\$" 2>/dev/null); do
      size="$(xdotool getwindowgeometry "$id" | awk '/Geometry/ { split($2, s, "x"); print s[1] * s[2] }')"
      if [ "${size:-0}" -gt "$best" ]; then best="$size"; window="$id"; fi
    done
    [ -n "$window" ] && break
    sleep 0.1
  done
  [ -n "$window" ] || { echo "window bench: no window named $name" >&2; exit 1; }
  # No window manager runs: the keyboard goes where the input focus is set.
  xdotool windowfocus --sync "$window"
  damage_start
}

# A click at window coordinates; the pointer then rests outside the page, so no hover effect
# stays on under it. (The pointer enters first: a press without a pointer inside is not a click.)
click() {
  xdotool mousemove --window "$window" "$1" "$2"
  sleep 0.15
  xdotool click 1
  xdotool mousemove 2 2
}
key() { xdotool key --delay 0 "$@"; }
shot() { sleep 0.4; import -window root "$shots/$1.png"; }

start_program() {
  local log="$1"
  shift
  QUENBY_REPORT_FIRST_SCREEN=1 "$@" >"$log.out" 2>"$log" &
  app_pid=$!
  for _ in $(seq 1 1200); do
    grep -qa '^QUENBY_FIRST_SCREEN ' "$log" && return 0
    kill -0 "$app_pid" 2>/dev/null || { cat "$log" >&2; echo "window bench: $1 ended early" >&2; exit 1; }
    sleep 0.1
  done
  cat "$log" >&2
  echo "window bench: no first screen within 120 s" >&2
  exit 1
}

stop_program() {
  damage_stop
  kill -TERM "$app_pid"
  wait "$app_pid" || true
  app_pid=""
}

# Each kind of key press, $keys times: the characters given, one per measurement.
press_each() {
  local file="$1"
  shift
  : >"$file"
  for k in "$@"; do measure "$file" "key $k"; done
}

header() {
  printf '\n%s\n' "$1" | tee -a "$results"
  printf '%-44s %3s %7s %7s %7s %7s %7s %7s   %s\n' "" "n" "web" "host" "network" "other" "total" "kpx" "(other processes, last run)" | tee -a "$results"
}

# Saving writes the whole entry list (about 16 MB) to the vault before the screen moves on.
wait_for_entries_written() {
  for _ in $(seq 1 300); do
    [ -n "$(find "$vault" -type f -newer "$scratch/saving" -size +4M)" ] && return 0
    sleep 0.1
  done
  echo "window bench: the saved entry list did not reach the vault within 30 s" >&2
}

# Window coordinates (1280 by 860 window, sidebar at the left) of what the benchmark presses.
sidebar_home=(30 40)
sidebar_journal=(30 88)
sidebar_chat=(30 136)
sidebar_new=(30 205)
sidebar_settings=(30 820)
sidebar_theme=(30 772)
search_field=(577 131)
filters_button=(865 131)
privacy_select=(596 364)
month_previous=(804 232)
month_today=(858 232)
view_list=(1207 48)
view_calendar=(1113 48)
journal_everyday=(122 151)
journal_work=(122 191)
journal_all=(117 92)
day_entry=(1107 328)
list_first_row=(640 350)
new_title=(522 184)
new_body=(390 240)
save_entry=(1196 34)

word_keys=(n e e d l e s s)
title_keys=(q u i e t space h a r b o u r)
body_keys=(t h e space t i d e space c a m e)

# --- The photo journal against its text-only twin -------------------------------------------------

# 300 entries with one 1600 by 1200 photo each against the same entries without pictures
# (photo-journal.ts), each start taking turns so both meet the same moments of a busy machine.
# Per start: the CPU of every process from launch until the window has rested for a second;
# opening the newest entry (a photo) from the list, with the milliseconds from its text on screen
# to its picture on screen as the page reports them; saving a new entry (wall clock until the
# vault's entry file was replaced, CPU until the window rested again); and idle periods on every
# screen of the photo journal. Every start begins from
# a copy of the journal as its first start left it (pictures moved out of the bodies).
photo_runs="${PHOTO_RUNS:-3}"
entries_file="$(printf '%s' norv.entries.v1 | base64 | tr '+/' '-_' | tr -d '=').json"

# Waits until the program's processes have used under 15 ms of CPU in a whole second.
wait_until_rested() {
  for _ in $(seq 1 90); do
    snapshot >"$scratch/r1"
    sleep 1
    snapshot >"$scratch/r2"
    [ "$(cpu_between "$scratch/r1" "$scratch/r2" | awk '{ print $1 + $2 + $3 }')" -lt 15 ] && return 0
  done
  echo "window bench: the window did not rest within 90 s" >&2
}

# An idle period on the photo journal's screens (its twin's are not measured): it begins once a
# text box's caret has stopped pulsing (10 s after the last action, as the platform's own caret
# stops blinking), so what it counts is the screen at rest.
photo_idle() {
  [ "$kind" = photos ] || return 0
  sleep 9
  report_idle "$1" >/dev/null
}

# One start of the journal in folder $2 ("photos" or "twin"); figures go to $scratch/photo-$1-*.
photo_round() {
  local kind="$1" home="$scratch/round-$1" started ended shown
  rm -rf "$home"
  cp -a "$scratch/seed-$kind" "$home"
  snapshot >"$scratch/launch"
  QUENBY_REPORT_PICTURES=1 XDG_DATA_HOME="$home" start_program "$scratch/photo-$kind.log" "$program"
  find_window Quenby
  wait_until_rested
  snapshot >"$scratch/b"
  cpu_between "$scratch/launch" "$scratch/b" >>"$scratch/photo-$kind-start"
  photo_idle "photos: idle, home"
  click "${sidebar_journal[@]}"
  sleep 2
  photo_idle "photos: idle, journal calendar"
  click "${view_list[@]}"
  sleep 2
  photo_idle "photos: idle, journal list"
  shown="$(grep -ac 'QUENBY_PICTURES_SHOWN' "$scratch/photo-$kind.log" || true)"
  measure "$scratch/photo-$kind-open" "click ${list_first_row[*]}"
  [ "$kind" = photos ] && shot "21-photo-entry"
  for _ in $(seq 1 50); do
    [ "$(grep -ac 'QUENBY_PICTURES_SHOWN' "$scratch/photo-$kind.log" || true)" -gt "$shown" ] && break
    sleep 0.1
  done
  grep -a 'QUENBY_PICTURES_SHOWN' "$scratch/photo-$kind.log" | tail -n +$((shown + 1)) |
    sed -n 's/.*QUENBY_PICTURES_SHOWN //p' >>"$scratch/photo-$kind-shown" || true
  sed -n 's/.*"textToPicturesMs":\([0-9]*\).*/\1/p' "$scratch/photo-$kind-shown" | tail -n 1 >>"$scratch/photo-$kind-gap" || true
  photo_idle "photos: idle, entry with its photo"
  click "${sidebar_new[@]}"
  sleep 1
  click "${new_body[@]}"
  sleep 1
  photo_idle "photos: idle, new entry, body focused"
  for k in "${body_keys[@]:0:$keys}"; do key "$k"; done
  click "${new_title[@]}"
  for k in "${title_keys[@]:0:$keys}"; do key "$k"; done
  sleep 2
  touch "$scratch/saving"
  started="$(date +%s%N)"
  snapshot >"$scratch/a"
  click "${save_entry[@]}"
  for _ in $(seq 1 600); do
    [ -n "$(find "$home/com.wrenfield.quenby/vault" -name "$entries_file" -newer "$scratch/saving")" ] && break
    sleep 0.05
  done
  ended="$(date +%s%N)"
  # The save's CPU counts its after-work too (the picture sweep a little later) until the
  # window rests again.
  wait_until_rested
  snapshot >"$scratch/b"
  echo $(((ended - started) / 1000000)) >>"$scratch/photo-$kind-save-wall"
  cpu_between "$scratch/a" "$scratch/b" >>"$scratch/photo-$kind-save"
  [ "$kind" = photos ] && shot "22-photo-saved"
  photo_idle "photos: idle, journal after saving"
  click "${sidebar_chat[@]}"
  sleep 1
  photo_idle "photos: idle, chat"
  click "${sidebar_settings[@]}"
  sleep 1
  photo_idle "photos: idle, settings"
  stop_program
}

photo_journal_part() {
  local kind run
  for kind in photos twin; do
    mkdir -p "$scratch/seed-$kind"
    JOURNAL="$kind" XDG_DATA_HOME="$scratch/seed-$kind" QUENBY_BIN="$program" node "$seeder" 2>&1
    # The first start moves the photo journal's pictures out of its bodies, as an upgrade does.
    XDG_DATA_HOME="$scratch/seed-$kind" start_program "$scratch/photo-first-$kind.log" "$program"
    find_window Quenby
    wait_until_rested
    stop_program
    rm -f "$scratch/photo-$kind"-*
  done
  echo "photo journal: $(find "$scratch/seed-photos/com.wrenfield.quenby/vault" -name '*.json' | wc -l) vault files," \
    "$(du -sm "$scratch/seed-photos/com.wrenfield.quenby/vault" | cut -f1) MB; twin $(du -sm "$scratch/seed-twin/com.wrenfield.quenby/vault" | cut -f1) MB"
  for run in $(seq 1 "$photo_runs"); do
    for kind in photos twin; do photo_round "$kind"; done
  done

  header "300-photo journal against its text-only twin ($photo_runs starts each, taking turns; CPU ms; idle: median per cent of one core)"
  for kind in photos twin; do
    report "$kind: start-up until rested 1 s" "$scratch/photo-$kind-start"
    report "$kind: newest entry opened (its photo)" "$scratch/photo-$kind-open"
    report "$kind: new entry saved (until rested)" "$scratch/photo-$kind-save"
  done
  for kind in photos twin; do
    printf '  %s: saving took %s ms until the entry file was replaced (%s)\n' "$kind" \
      "$(median_of <"$scratch/photo-$kind-save-wall")" "$(tr '\n' ' ' <"$scratch/photo-$kind-save-wall")"
  done
  printf '  photos: text to picture on screen %s ms (%s)\n' "$(median_of <"$scratch/photo-photos-gap")" \
    "$(tr '\n' ' ' <"$scratch/photo-photos-gap")"
  sed 's/^/    /' "$scratch/photo-photos-shown"
  echo
  echo "Idle, per cent of one core (median of the starts; web host network):"
  grep -v '^$' "$results" | grep -E '^(photos|twin): idle' | awk '
    { name = $1 " " $2; for (i = 3; i <= NF; i++) { if ($i == "idle") break; name = name " " $i }
      web[name] = web[name] " " $(i + 1); host[name] = host[name] " " $(i + 2); net[name] = net[name] " " $(i + 3)
      if (!(name in seen)) { seen[name] = 1; order[++n] = name } }
    function med(list,   a, k, t) { k = split(list, a, " "); for (i = 1; i <= k; i++) a[i] += 0
      for (i = 1; i <= k; i++) for (j = i + 1; j <= k; j++) if (a[j] < a[i]) { t = a[i]; a[i] = a[j]; a[j] = t }
      return k % 2 ? a[(k + 1) / 2] : (a[k / 2] + a[k / 2 + 1]) / 2 }
    END { for (m = 1; m <= n; m++) printf "  %-44s %6.2f%% %6.2f%% %6.2f%%\n", order[m], med(web[order[m]]), med(host[order[m]]), med(net[order[m]]) }'

  echo
  echo "Goals (photo journal against its twin):"
  ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (b > 0) printf "%.2f", a / b; else print "-" }'; }
  local photo_save twin_save photo_start twin_start
  photo_save="$(total_of "photos: new entry saved (until rested)")"
  twin_save="$(total_of "twin: new entry saved (until rested)")"
  photo_start="$(total_of "photos: start-up until rested 1 s")"
  twin_start="$(total_of "twin: start-up until rested 1 s")"
  printf '  save CPU %s ms, %s x the twin (%s ms); goal at most 1.2 x\n' "$photo_save" "$(ratio "$photo_save" "$twin_save")" "$twin_save"
  printf '  save wall %s ms, %s x the twin (%s ms); goal at most 1.2 x\n' "$(median_of <"$scratch/photo-photos-save-wall")" \
    "$(ratio "$(median_of <"$scratch/photo-photos-save-wall")" "$(median_of <"$scratch/photo-twin-save-wall")")" "$(median_of <"$scratch/photo-twin-save-wall")"
  printf '  start-up CPU %s ms, %s x the twin (%s ms); goal at most 1.2 x\n' "$photo_start" "$(ratio "$photo_start" "$twin_start")" "$twin_start"
  printf '  text to picture %s ms; goal at most 150 ms\n' "$(median_of <"$scratch/photo-photos-gap")"
  grep ' photos: idle' "$idles" | sort -rn | head -n 1 | awk '{ v = $1; $1 = ""
    printf "  busiest single process at rest: %.2f%% of a core (%s); goal at most 0.3%%\n", v, substr($0, 2) }'
}

# --- The journal ----------------------------------------------------------------------------------

echo "Quenby window benchmark: $(nproc) cores, load $(cut -d' ' -f1-3 /proc/loadavg); program $program"
# Bundled beside the interface's packages, which the seeding code imports.
seeder="$root/interface/node_modules/.cache/window-bench/window-seed.mjs"
(cd "$root/interface" && npx rolldown ../host/bench/window-seed.ts --platform node --format esm \
  --external playwright-core --file "$seeder" >/dev/null)
cc -O2 -o "$scratch/damage_meter" "$root/host/bench/damage_meter.c" -lX11 -lXdamage
if [ "$part" = photos ]; then
  photo_journal_part
  exit
fi
QUENBY_BIN="$program" node "$seeder" 2>&1
vault="$XDG_DATA_HOME/com.wrenfield.quenby/vault"

start_program "$scratch/quenby.log" "$program"
find_window Quenby
sleep 3

header "Quenby, 10,950 entries (CPU ms per action in the ${settle} s after it; idle: per cent of one core; kpx: thousands of pixels repainted)"
shot 01-home
report_idle "idle: home"

if [ "$part" != writing ]; then
measure "$scratch/m" "click ${sidebar_journal[*]}"; report "open the journal browser" "$scratch/m"; : >"$scratch/m"
shot 02-journal-calendar
report_idle "idle: journal calendar"
# The pointer coming to rest over a journal in the list and over the search field.
for place in journal_everyday search_field; do
  : >"$scratch/m"
  for _ in 1 2 3; do
    measure "$scratch/m" "xdotool mousemove --window $window \${${place}[*]}"
    xdotool mousemove 2 2
    sleep 1
  done
  report "hover: ${place/_/ }" "$scratch/m"
done
: >"$scratch/m"

click "${search_field[@]}"
sleep 1
report_idle "idle: search field focused"
measure "$scratch/m" "key ${word_keys[0]}"; report "search: first keystroke" "$scratch/m"; : >"$scratch/m"
press_each "$scratch/m" "${word_keys[@]:1:$((keys - 1))}"
report "search: later keystrokes" "$scratch/m"
shot 03-journal-search
press_each "$scratch/m" $(printf 'BackSpace %.0s' $(seq 1 "$keys"))
report "search: Backspace" "$scratch/m"

: >"$scratch/m"
for _ in 1 2 3; do measure "$scratch/m" "click ${month_previous[*]}"; done
report "calendar: previous month" "$scratch/m"
shot 04-journal-month
measure "$scratch/m2" "click ${month_today[*]}"; report "calendar: back to today" "$scratch/m2"; rm -f "$scratch/m2"

: >"$scratch/m"
measure "$scratch/m" "click ${journal_work[*]}"
measure "$scratch/m" "click ${journal_all[*]}"
report "filter: journal changed" "$scratch/m"
measure "$scratch/m2" "click ${filters_button[*]}"; report "filter: Filters opened" "$scratch/m2"; rm -f "$scratch/m2"
shot 05-journal-filters
: >"$scratch/m"
for _ in 1 2; do
  click "${privacy_select[@]}"
  sleep 1
  measure "$scratch/m" "key Down Return"
done
report "filter: privacy changed" "$scratch/m"
key Escape
sleep 1

: >"$scratch/m"
measure "$scratch/m" "click ${view_list[*]}"; report "list: shown" "$scratch/m"
report_idle "idle: journal list"
xdotool mousemove --window "$window" 640 500
sleep 1
: >"$scratch/m"
for _ in $(seq 1 "$keys"); do measure "$scratch/m" "xdotool click 5"; done
report "list: scroll one wheel step" "$scratch/m"
shot 06-journal-list
xdotool mousemove 2 2
: >"$scratch/m"
for _ in $(seq 1 12); do xdotool mousemove --window "$window" 640 500 click 4 mousemove 2 2; sleep 0.2; done
sleep 1

measure "$scratch/m" "click ${list_first_row[*]}"; report "entry: opened from the list" "$scratch/m"
shot 07-entry
report_idle "idle: entry, nothing focused"
fi
if [ "$part" = journal ]; then
  stop_program
  exit
fi

: >"$scratch/m"
measure "$scratch/m" "click ${sidebar_new[*]}"; report "new entry: opened" "$scratch/m"
shot 08-new-entry
click "${new_body[@]}"
sleep 1
report_idle "idle: new entry, body focused"
touch "$scratch/typing"
press_each "$scratch/m" "${body_keys[@]:0:$keys}"
report "new entry: body key" "$scratch/m"
click "${new_title[@]}"
sleep 1
report_idle "idle: new entry, title focused"
press_each "$scratch/m" "${title_keys[@]:0:$keys}"
report "new entry: title key" "$scratch/m"
shot 09-new-entry-typed
drafts_written="$(find "$vault" -type f -newer "$scratch/typing" | wc -l)"
: >"$scratch/m"
touch "$scratch/saving"
measure "$scratch/m" "click ${save_entry[*]}; wait_for_entries_written"
report "new entry: saved (until stored, then ${settle} s)" "$scratch/m"
shot 10-saved
report_idle "idle: journal after saving"

: >"$scratch/m"
measure "$scratch/m" "click ${sidebar_chat[*]}"; report "chat: opened" "$scratch/m"
shot 11-chat
report_idle "idle: chat"
measure "$scratch/m2" "click ${sidebar_settings[*]}"; report "settings: opened" "$scratch/m2"; rm -f "$scratch/m2"
shot 12-settings
report_idle "idle: settings"
# The main screens in the dark theme too, so two builds can be compared by eye in both looks.
click "${sidebar_theme[@]}"
for screen in home:sidebar_home journal:sidebar_journal new-entry:sidebar_new; do
  place="${screen#*:}[@]"
  click "${!place}"
  sleep 2
  shot "14-dark-${screen%%:*}"
done
click "${sidebar_theme[@]}"
click "${sidebar_home[@]}"
sleep 2
stop_program

# With reflection nudges on, Tamsel breathes on the new-entry screen (the body has the focus).
# The start's own after-work (the engines collecting the start-up read) settles first.
NUDGES=1 QUENBY_BIN="$program" node "$seeder" 2>&1
start_program "$scratch/quenby-nudges.log" "$program"
find_window Quenby
sleep 20
click "${sidebar_new[@]}"
sleep 1
shot 15-new-entry-nudges
report_idle "idle: new entry, nudges on"
stop_program

if [ "$part" = all ]; then photo_journal_part; fi

# --- The floor: a bare editable page in the same window code --------------------------------------

start_program "$scratch/bare.log" "$bare"
find_window "Bare page"
sleep 2
header "Bare editable page (the floor)"
click 400 55
sleep 1
report_idle "idle: bare page, title focused"
press_each "$scratch/m" "${title_keys[@]:0:$keys}"
report "bare page: title key" "$scratch/m"
click 400 200
sleep 1
report_idle "idle: bare page, body focused"
press_each "$scratch/m" "${body_keys[@]:0:$keys}"
report "bare page: body key" "$scratch/m"
shot 13-bare-page
stop_program

# --- Against the goals ----------------------------------------------------------------------------

echo
echo "Goals (CPU of all processes together):"
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (b > 0) printf "%.1f", a / b; else print "-" }'; }
for kind in title body; do
  app_ms="$(total_of "new entry: $kind key")"
  bare_ms="$(total_of "bare page: $kind key")"
  printf '  a key in the %-5s %5s ms, %s x the bare page (%s ms); goal at most 2 x\n' "$kind" "$app_ms" "$(ratio "$app_ms" "$bare_ms")" "$bare_ms"
done
for name in "search: first keystroke" "search: later keystrokes" "search: Backspace"; do
  printf '  %-38s %5s ms; goal at most 50 ms\n' "$name" "$(total_of "$name")"
done
for name in "filter: journal changed" "filter: privacy changed" "calendar: previous month"; do
  printf '  %-38s %5s ms; goal at most 100 ms\n' "$name" "$(total_of "$name")"
done
grep -v ' idle: bare' "$idles" | sort -rn | head -n 1 | awk '{ v = $1; $1 = ""; printf "  busiest single process while idle: %.2f%% of a core (%s); goal at most 1%%\n", v, substr($0, 2) }'
echo
echo "Screenshots: $shots"
[ "$drafts_written" -gt 0 ] || echo "note: no vault file changed while typing the new entry"
exit
}
