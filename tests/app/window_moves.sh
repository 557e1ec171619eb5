#!/usr/bin/env bash
# Plays the game's window on the display it is given (a virtual one of its own: the tests run this
# under scripts/with-display --screen WxH), under a desktop's window manager, and says where the
# window's drawing area stands and whether it is full screen: once it has settled after the start,
# and after each thing the player does to it through the desktop. Then it ends the game as logging
# out does (SIGTERM) and says how the game ended.
#   window_moves.sh BINARY SAVE_DIR [size W H | move X Y | key KEY]...
# Prints lines "window WHEN X Y W H windowed|fullscreen" and "status N".
set -u
binary=$1 save=$2
shift 2

openbox --sm-disable >/dev/null 2>&1 &
wm=$!
game=
trap '[ -n "$game" ] && kill -9 "$game" 2>/dev/null; kill "$wm" 2>/dev/null' EXIT
# Bounds for a desktop or a game that is stuck, never a pace: a loaded machine may take minutes.
for _ in $(seq 1200); do
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
  sleep 0.1
done

"$binary" --save-dir "$save" >"$save.out" 2>&1 &
game=$!
# The game's window, once it is shown. SDL may make its window again when it chooses how to
# draw, so the one found first can be gone a moment later: it is looked up again before each look.
find_window() {
  local found
  for _ in $(seq 1200); do
    found=$(xdotool search --onlyvisible --name '^Mergelings$' 2>/dev/null | tail -n 1)
    if [ -n "$found" ] && xwininfo -id "$found" 2>/dev/null | grep -q IsViewable; then
      win=$found
      return 0
    fi
    kill -0 "$game" 2>/dev/null || break
    sleep 0.5
  done
  echo "no window; the game said:"
  sed 's/^/  /' "$save.out"
  exit 1
}
find_window

state() {
  local X=0 Y=0 WIDTH=0 HEIGHT=0 SCREEN WINDOW full=windowed
  eval "$(xdotool getwindowgeometry --shell "$win" 2>/dev/null)"
  xprop -id "$win" _NET_WM_STATE 2>/dev/null | grep -q _NET_WM_STATE_FULLSCREEN && full=fullscreen
  echo "$X $Y $WIDTH $HEIGHT $full"
}

# The window stands where it is once it stayed there for a second (the desktop places, frames
# and sizes it a step at a time).
report() {
  local last="" now
  sleep 1
  for _ in $(seq 60); do
    find_window
    now=$(state)
    [ "$now" = "$last" ] && break
    last=$now
    sleep 1
  done
  echo "window $1 $now"
}

report start
while [ $# -gt 0 ]; do
  case $1 in
    size) xdotool windowsize "$win" "$2" "$3"; what="size $2 $3"; shift 3 ;;
    move) xdotool windowmove "$win" "$2" "$3"; what="move $2 $3"; shift 3 ;;
    key) xdotool windowactivate --sync "$win" key "$2"; what="key $2"; shift 2 ;;
    *) echo "unknown step $1"; exit 2 ;;
  esac
  report "after-${what// /-}"
done
kill -TERM "$game"
wait "$game"
echo "status $?"
game=
