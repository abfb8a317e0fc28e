#!/usr/bin/env bash
# Typing into the entry title in the real window under Xvfb, with the toolkit's ordinary input
# method, in a private D-Bus session with its own keyring and data folder: a dead key and a letter
# make one accented letter in the title, and so does a compose sequence, kept in the draft; after Tab the keys go to the body and
# none lands in the title. The draft is read back from the vault through serve mode.
# Then an entry with unsaved changes: the sidebar's way out asks Stay / Discard / Save and each
# answer does what it says, and the close button asks through the web view's leave confirmation
# (Stay on Page keeps the window, Leave Page closes it); the vault holds only what was saved.
#   --measure-idle   also reports the CPU time the window spends in 5 s of idling with the title
#                    active, just after typing and after a longer pause (figures to compare, not
#                    checks).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
. "$root/scripts/support/serve-url.sh"
program="${QUENBY_BIN:-$root/build/default/quenby}"
shots="$root/build/window-input-test"
mkdir -p "$shots"

if [ "${1:-}" != "--inside" ]; then
  exec xvfb-run -a -s "-screen 0 1440x1000x24" \
    "$root/scripts/with-private-keyring.sh" "$0" --inside "$@"
fi
shift
measure_idle=0
[ "${1:-}" = "--measure-idle" ] && measure_idle=1

fail() {
  echo "window input test: $*" >&2
  [ -n "${pid:-}" ] && kill "$pid" 2>/dev/null
  [ -n "${serve_pid:-}" ] && kill "$serve_pid" 2>/dev/null
  exit 1
}

# A keyboard with dead keys and a compose key, as many international users have: the keys exist,
# so xdotool presses them rather than remapping a spare key code for each.
setxkbmap -layout us -variant intl -option compose:ralt || fail "could not set the keyboard layout"

# --- Serve mode: one command to the vault, on the same data folder and keyring ----------------
serve_pid=""
serve_url=""
start_serve() {
  "$program" --serve --port 0 >"$shots/serve.out" 2>"$shots/serve.log" &
  serve_pid=$!
  serve_url="$(wait_for_serve_url "$shots/serve.out" "$serve_pid")" ||
    { cat "$shots/serve.log" >&2; fail "serve mode printed no address"; }
}
stop_serve() {
  kill -TERM "$serve_pid"
  wait "$serve_pid" || true
  serve_pid=""
}
# vault_command NAME JSON: sends one command the way the page does and prints the answer.
vault_command() {
  # shellcheck disable=SC2016 # JavaScript, not shell, expands these.
  node -e '
    const [url, name, body] = process.argv.slice(1);
    const token = decodeURIComponent(url.split("#token=")[1]);
    fetch(new URL(`/ipc/${name}`, url), {
      method: "POST",
      headers: { "Content-Type": "application/json", "X-Quenby-Token": token },
      body,
    }).then(async (answer) => {
      const text = await answer.text();
      if (!answer.ok) throw new Error(`${name} answered ${answer.status}: ${text}`);
      console.log(text);
    }).catch((error) => { console.error(error.message); process.exit(1); });
  ' "$serve_url" "$1" "$2"
}

start_serve
vault_command quenby_write_storage_value '{"key":"norv.aiPrefs","value":"{\"setupCompleted\":true}"}' >/dev/null
stop_serve

# --- The window ----------------------------------------------------------------------------------
# start_window REPORT [VARIABLE=VALUE...]: starts the window with those variables and waits for
# its REPORT line (QUENBY_FIRST_SCREEN, or QUENBY_ROUTE_SCREEN after a route was asked for).
start_window() {
  local report="$1"
  shift
  env QUENBY_REPORT_FIRST_SCREEN=1 "$@" "$program" >"$shots/window.out" 2>"$shots/window.log" &
  pid=$!
  for _ in $(seq 1 600); do
    grep -aq "^$report " "$shots/window.log" && break
    kill -0 "$pid" 2>/dev/null || { cat "$shots/window.log" >&2; fail "the program ended before its screen showed"; }
    sleep 0.1
  done
}
start_window QUENBY_FIRST_SCREEN
grep -a '^QUENBY_FIRST_SCREEN ' "$shots/window.log" | grep -q '"path":"/"' ||
  fail "the first screen is not home: $(grep -a '^QUENBY_FIRST_SCREEN ' "$shots/window.log")"

window="$(xdotool search --onlyvisible --name '^Quenby$' | head -n 1)"
[ -n "$window" ] || fail "no window named Quenby"
# No window manager runs here: give the window the keyboard as a desktop would.
xdotool windowfocus --sync "$window"
click_at() {
  xdotool mousemove --window "$window" "$1" "$2" click 1
  sleep 0.4
}
type_keys() {
  xdotool key --delay 60 "$@"
  sleep 0.3
}

# The sidebar's New entry tile (window-relative). The new-entry screen puts the focus at the end
# of the body; the title comes just before it in the tab order.
click_at 32 205
sleep 1
import -window root "$shots/new-entry.png"
type_keys shift+Tab
type_keys dead_acute a
type_keys dead_tilde n
type_keys Multi_key quotedbl u
import -window root "$shots/title.png"

if [ "$measure_idle" = 1 ]; then
  # CPU time of the program and its web process over 5 s of idling with the title active: right
  # after typing, and again once the box has been idle for 12 s.
  ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }
  web="$(pgrep -P "$pid" -f WebKitWebProcess | head -n 1)"
  hz="$(getconf CLK_TCK)"
  measure() {
    local host_before web_before
    host_before="$(ticks "$pid")"
    web_before="$(ticks "$web")"
    sleep 5
    echo "idle 5 s with the title active, $1: host $(( ($(ticks "$pid") - host_before) * 1000 / hz )) ms," \
      "web process $(( ($(ticks "$web") - web_before) * 1000 / hz )) ms of CPU"
  }
  measure "just after typing"
  sleep 7
  measure "after 12 s without a key"
fi

type_keys Tab
type_keys b o d y
import -window root "$shots/after-tab.png"
sleep 1
kill -TERM "$pid"
wait "$pid" || fail "the program ended with status $?"
pid=""

# --- What the vault kept -------------------------------------------------------------------------
start_serve
drafts="$(vault_command quenby_read_storage_values '{"keys":["norv.entryDrafts.v1"]}')"
stop_serve
echo "draft: $drafts"
# shellcheck disable=SC2016 # JavaScript, not shell, expands these.
node -e '
  const answer = JSON.parse(process.argv[1]);
  const drafts = JSON.parse(answer["norv.entryDrafts.v1"] ?? "[]");
  const fail = (message) => { console.error("window input test: " + message); process.exit(1); };
  if (drafts.length === 0) fail("no draft was stored: see the screenshots in build/window-input-test");
  const draft = drafts[0];
  if (draft.title !== "áñü") fail(`the title is ${JSON.stringify(draft.title)}, not "áñü"`);
  if (!/body/.test(draft.body ?? "")) fail(`the body ${JSON.stringify(draft.body)} did not take the keys after Tab`);
' "$drafts"

# --- An entry with unsaved changes asks before it is left ---------------------------------------
start_serve
first_entry="$(vault_command quenby_read_storage_values '{"keys":["norv.entries.v1"]}')"
stop_serve
# shellcheck disable=SC2016 # JavaScript, not shell, expands these.
{ read -r entry_id; read -r entry_title; } < <(node -e '
  const entry = JSON.parse(JSON.parse(process.argv[1])["norv.entries.v1"] ?? "[]")[0];
  if (entry) console.log(`${entry.id}\n${entry.title}`);
' "$first_entry")
[ -n "${entry_id:-}" ] || fail "the vault holds no entry to open"

# shellcheck disable=SC2046  # pkg-config's flags are meant to split into words
gcc -O1 -o "$shots/close-request" "$root/scripts/support/close-request.c" $(pkg-config --cflags --libs x11)
# Opens the window on the entry and waits until its screen is drawn.
open_entry() {
  start_window QUENBY_ROUTE_SCREEN QUENBY_REPORT_ROUTE="/entry/$entry_id"
  grep -a '^QUENBY_ROUTE_SCREEN ' "$shots/window.log" | grep -qF "\"path\":\"/entry/$entry_id\"" ||
    fail "the entry did not open: $(grep -a '^QUENBY_ROUTE_SCREEN ' "$shots/window.log" | head -c 300)"
  window="$(xdotool search --onlyvisible --class com.wrenfield.quenby | head -n 1)"
  [ -n "$window" ] || fail "no visible Quenby window"
  xdotool windowfocus --sync "$window"
  sleep 0.5
}
# Adds WORDS at the end of the entry's title (window-relative spots of the 1440×1000 screen's
# window: the title, the header's "Journal" and "Save").
edit_title() {
  click_at 489 228
  type_keys End
  xdotool type --delay 40 "$1"
  sleep 0.4
}
leave_by_journal() {
  click_at 139 34
  sleep 0.6
}
# The close button's request; "closes" waits for the program to end, "stays" checks that it has not.
close_request() {
  "$shots/close-request" "$window" || fail "the close request could not be sent"
  sleep 2
}
expect_closed() {
  for _ in $(seq 1 100); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  kill -0 "$pid" 2>/dev/null && fail "$1"
  wait "$pid" || fail "the program ended with status $?"
  pid=""
}
stored_title() {
  start_serve
  local answer
  answer="$(vault_command quenby_read_storage_values '{"keys":["norv.entries.v1"]}')"
  stop_serve
  node -e '
    const entries = JSON.parse(JSON.parse(process.argv[1])["norv.entries.v1"] ?? "[]");
    console.log(entries.find((entry) => entry.id === process.argv[2])?.title ?? "");
  ' "$answer" "$entry_id"
}

# Stay keeps the edit on screen (Save then stores it); Save & leave stores the next one and
# leaves, so the close button then closes at once. The dialog's focus starts on Stay, then
# Discard & leave, then Save & leave.
open_entry
edit_title " kept"
leave_by_journal
import -window root "$shots/leave-dialog.png"
type_keys Escape
click_at 1207 34
sleep 1
edit_title " saved"
leave_by_journal
type_keys Tab Tab Return
sleep 1
import -window root "$shots/saved-and-left.png"
close_request
expect_closed "the window stayed open after Save & leave: see build/window-input-test/saved-and-left.png"
title_now="$(stored_title)"
[ "$title_now" = "$entry_title kept saved" ] ||
  fail "after Stay, Save and Save & leave the title is \"$title_now\", not \"$entry_title kept saved\""

# Discard & leave stores nothing and leaves.
open_entry
edit_title " gone"
leave_by_journal
type_keys Tab Return
sleep 1
close_request
expect_closed "the window stayed open after Discard & leave"

# The close button with unsaved changes asks: Stay on Page (Escape) keeps the window, Leave Page
# (the dialog's default) closes it without saving.
open_entry
edit_title " asked"
close_request
import -window root "$shots/close-asks.png"
kill -0 "$pid" 2>/dev/null || fail "the window closed with unsaved changes without asking"
type_keys Escape
sleep 1
kill -0 "$pid" 2>/dev/null || fail "Stay on Page closed the window"
close_request
type_keys Return
expect_closed "Leave Page did not close the window: see build/window-input-test/close-asks.png"
title_now="$(stored_title)"
[ "$title_now" = "$entry_title kept saved" ] ||
  fail "discarded edits reached the vault: the title is \"$title_now\""
echo "window input test passed"
