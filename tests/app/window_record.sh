#!/usr/bin/env bash
# Plays a short session of the window game on the display it is given, as a new player would, while
# the game records it (--record): play, buy twice, merge the two, close the new monster's panel,
# send the new one to battle, call it back, open the shop and close it (and the advert that may
# come with it). Then it ends the game as
# logging out does (SIGTERM). The places on screen come from the test:
#   window_record.sh BINARY FOLDER PLAY BUY SHOP FIRST SECOND BATTLE   (each "X Y", canvas pixels)
# Writes FOLDER/session.scn (the recording) and FOLDER/save; prints "status N" at the end.
#
# It never waits for a length of time: after each thing it does, it waits until the recording shows
# that the game took it, and then for a number of the game's frames (the recording counts them), so
# that what it does next lands in the same state of the game on any machine.
set -u
binary=$1 dir=$2
shift 2
read -r play_x play_y buy_x buy_y shop_x shop_y first_x first_y second_x second_y battle_x battle_y <<<"$*"
rec=$dir/session.scn

"$binary" --record "$rec" --fresh --save-dir "$dir/save" >"$dir/game.out" 2>&1 &
game=$!
trap 'kill -9 "$game" 2>/dev/null' EXIT

alive() {
  kill -0 "$game" 2>/dev/null || { echo "the game ended early"; exit 1; }
}
# Polls `$@` until it holds; a bound for a game that is stuck, never a pace.
until_true() {
  for _ in $(seq 6000); do
    "$@" && return 0
    alive
    sleep 0.05
  done
  echo "stuck waiting for: $*"
  exit 1
}
# The frames the recording has accounted for (idle ones are written at least once a second).
frames() { awk '$1 == "frames" { n += $2 } $1 == "moves" { n += (NF - 1) / 2 } END { print n + 0 }' "$rec" 2>/dev/null || echo 0; }
taken() { grep -c "^input $1" "$rec" 2>/dev/null; }
at_least_frames() { [ "$(frames)" -ge "$1" ]; }
more_taken() { [ "$(taken "$1")" -gt "$2" ]; }
settle() { until_true at_least_frames $(($(frames) + $1)); }

until_true test -s "$rec"
win=
find_window() {
  win=$(xdotool search --onlyvisible --name '^Mergelings$' 2>/dev/null | tail -n 1)
  [ -n "$win" ]
}
until_true find_window
settle 60

point() { xdotool mousemove --window "$win" "$1" "$2"; }
press() {
  local before
  before=$(taken down)
  xdotool mousedown 1
  until_true more_taken down "$before"
}
release() {
  local before
  before=$(taken up)
  xdotool mouseup 1
  until_true more_taken up "$before"
}
tap() {
  point "$1" "$2"
  press
  release
}
# Down on one spot, along to another a frame or more a step, up there.
drag() {
  local x0=$1 y0=$2 x1=$3 y1=$4 i
  point "$x0" "$y0"
  press
  for i in 1 2 3 4; do
    point $((x0 + (x1 - x0) * i / 4)) $((y0 + (y1 - y0) * i / 4))
    settle 1
  done
  release
}
key() {
  local before
  before=$(taken key)
  xdotool key "$1"
  until_true more_taken key "$before"
}

tap "$play_x" "$play_y"
settle 120
tap "$buy_x" "$buy_y"
settle 80
tap "$buy_x" "$buy_y"
settle 80
drag "$first_x" "$first_y" "$second_x" "$second_y"
settle 120
key Escape # the new monster's panel
settle 60
drag "$second_x" "$second_y" "$battle_x" "$battle_y"
settle 200
tap "$second_x" "$second_y" # called back
settle 300
tap "$shop_x" "$shop_y"
settle 60
# Opening the shop may bring an interstitial over it, which the back key closes first; with none,
# the second press finds the home screen, where the back key does nothing.
key Escape
settle 60
key Escape
settle 60

kill -TERM "$game"
wait "$game"
echo "status $?"
trap - EXIT
