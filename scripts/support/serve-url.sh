# Sourced by the scripts that drive serve mode. `wait_for_serve_url OUT PID` waits for the
# address serve mode prints to the file OUT (standard output of the process PID) and prints it;
# it fails when the process ends first or no address comes within 10 s.
wait_for_serve_url() {
  local out="$1" pid="$2" url=""
  for _ in $(seq 1 200); do
    url="$(sed -n 's/^QUENBY_SERVE_URL=//p' "$out" 2>/dev/null | head -n 1 || true)"
    [ -n "$url" ] && { echo "$url"; return 0; }
    kill -0 "$pid" 2>/dev/null || return 1
    sleep 0.05
  done
  return 1
}
