#!/usr/bin/env bash
# scripts/with-display: runs started at once each get a display of their own, a display takes
# new clients after its last one left, the command's status is the run's, the display ends with
# the command even when it is killed, and a display that cannot start says so.
set -u
with_display=$(cd "$(dirname "$0")/../.." && pwd)/scripts/with-display
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# Twelve at once, each holding its display a moment: all start, none shares a number.
for i in $(seq 12); do
  "$with_display" --screen 320x200 sh -c 'sleep 1; xdpyinfo >/dev/null && echo "$DISPLAY"' \
    >"$scratch/run$i" 2>&1 &
done
wait
ok=$(cat "$scratch"/run* | grep -c '^:[0-9]*$')
distinct=$(cat "$scratch"/run* | grep '^:[0-9]*$' | sort -u | wc -l)
[ "$ok" -eq 12 ] || fail "$ok of 12 displays started at once were usable: $(cat "$scratch"/run*)"
[ "$distinct" -eq "$ok" ] || fail "displays started at once shared a number: $(cat "$scratch"/run*)"

# Client after client, each the only one: a display that reset when its last client left would
# refuse some of them.
refused=$("$with_display" sh -c 'n=0; for i in $(seq 400); do xdpyinfo >/dev/null 2>&1 || n=$((n + 1)); done; echo $n')
[ "$refused" = 0 ] || fail "$refused of 400 clients one after another found no display"

# The command's own exit status, and its size of screen.
"$with_display" sh -c 'exit 7'
status=$?
[ "$status" -eq 7 ] || fail "exit status $status instead of the command's 7"
size=$("$with_display" --screen 640x480 sh -c "xdpyinfo | awk '/dimensions:/ {print \$2}'")
[ "$size" = 640x480 ] || fail "screen $size instead of 640x480"

# Killed outright, the command leaves no display behind; ended, neither.
gone() {  # the process is gone or only waits to be reaped
  local state
  state=$(awk '{print $3}' "/proc/$1/stat" 2>/dev/null) || return 0
  [ "$state" = Z ]
}
for how in KILL done; do
  if [ "$how" = KILL ]; then "$with_display" sleep 60 & else "$with_display" sleep 2 & fi
  run=$!
  server=
  for _ in $(seq 200); do
    server=$(pgrep -P "$run" -x Xvfb) && break
    sleep 0.05
  done
  [ -n "$server" ] || { fail "no display server under the run ($how)"; continue; }
  [ "$how" = KILL ] && kill -KILL "$run"
  wait "$run" 2>/dev/null
  for _ in $(seq 100); do
    gone "$server" && break
    sleep 0.05
  done
  gone "$server" || { fail "the display outlived its command ($how)"; kill "$server"; }
done

# A display that cannot start: status 125 and the server's reason.
message=$("$with_display" --screen not-a-size true 2>&1)
status=$?
[ "$status" -eq 125 ] || fail "status $status for a display that cannot start"
grep -q 'did not start' <<<"$message" || fail "no word of the display that did not start: $message"

[ "$failures" -eq 0 ] && echo "with-display: all checks passed"
exit $((failures > 0))
