#!/usr/bin/env bash
# Starts the game's window on the display it is given (a virtual one of its own: the tests run this
# under scripts/with-display), on a save folder the game refuses, waits for the message window that
# says why, answers it with KEY (Return: its first button, Escape: its last) and says what followed:
# the game's own window opening, and how the game ended (told to end as logging out does, if it
# plays on).
#   window_refusal.sh BINARY SAVE_DIR KEY
# Prints "box", "window" once the game's window is shown, and "status N".
set -u
binary=$1 save=$2 key=$3
title='Mergelings cannot start'

"$binary" --save-dir "$save" >"$save.out" 2>&1 &
game=$!
trap 'kill -9 "$game" 2>/dev/null' EXIT
said() {
  echo "the game said:"
  sed 's/^/  /' "$save.out"
}

# SDL's message window names itself in a way xdotool's search cannot read: the window tree can.
# Bounds for a game that is stuck, never a pace: a loaded machine may take minutes.
box=
for _ in $(seq 1200); do
  box=$(xwininfo -root -tree 2>/dev/null | awk -v t="\"$title\":" '$2 " " $3 " " $4 == t {print $1; exit}')
  [ -n "$box" ] && xwininfo -id "$box" 2>/dev/null | grep -q IsViewable && break
  box=
  kill -0 "$game" 2>/dev/null || break
  sleep 0.1
done
if [ -z "$box" ]; then
  echo "no message window"
  said
  wait "$game"
  echo "status $?"
  exit 0
fi
echo "box"
xdotool key --window "$box" "$key"

for _ in $(seq 1200); do
  kill -0 "$game" 2>/dev/null || break
  found=$(xdotool search --onlyvisible --name '^Mergelings$' 2>/dev/null | tail -n 1)
  if [ -n "$found" ]; then
    echo "window"
    kill -TERM "$game"
    break
  fi
  sleep 0.1
done
wait "$game"
echo "status $?"
said
