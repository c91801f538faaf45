#!/usr/bin/env bash
# Plays the demo screen in the real SDL window on a virtual X server: drags the gold piece
# onto the chest with xdotool, closes the game as a window manager would, and checks through
# the saved profile that the drop happened. Keeps a screenshot of the display.
#   window_drag.sh <floorbound binary> <artefact folder>
# Exits 77 (skipped) when Xvfb or xdotool is missing.
set -u
bin=$1
out=$2
for tool in Xvfb xdotool; do
  if ! command -v "$tool" >/dev/null; then
    echo "SKIP: $tool is not installed"
    exit 77
  fi
done

work=$(mktemp -d)
xvfb=
game=
cleanup() {
  [[ -n $game ]] && kill "$game" 2>/dev/null
  [[ -n $xvfb ]] && kill "$xvfb" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*"
  for log in "$work"/*.log; do
    [[ -f $log ]] && { echo "--- $log"; grep -v '^ALSA lib' "$log"; }
  done
  exit 1
}

# Xvfb picks a free display itself and tells which on fd 3, so parallel runs never collide.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb=$!
for _ in $(seq 100); do
  [[ -s $work/display ]] && break
  sleep 0.1
done
[[ -s $work/display ]] || fail "Xvfb did not start"
export DISPLAY=:$(head -1 "$work/display")

"$bin" --data-dir "$work/data" --screen demo >"$work/game.log" 2>&1 &
game=$!
wid=
for _ in $(seq 300); do
  wid=$(xdotool search --onlyvisible --name '^Floorbound$' 2>/dev/null | head -1)
  [[ -n $wid ]] && break
  kill -0 "$game" 2>/dev/null || fail "the game exited before its window showed"
  sleep 0.1
done
[[ -n $wid ]] || fail "no Floorbound window"
# Pointer hits are tested against the last frame drawn: give the game a few frames first.
sleep 1.5

eval "$(xdotool getwindowgeometry --shell "$wid")"
# Mock-up coordinates (1080x1920, y down) to window pixels, through the letterbox.
to_window() {
  awk -v x="$1" -v y="$2" -v w="$WIDTH" -v h="$HEIGHT" 'BEGIN {
    s = w / 1080; if (h / 1920 < s) s = h / 1920;
    vw = int(1080 * s + 0.5); vh = int(1920 * s + 0.5);
    printf "%d %d\n", int((w - vw) / 2) + x * s, int((h - vh) / 2) + y * s }'
}
read -r fx fy < <(to_window 290 1260)
read -r tx ty < <(to_window 790 1260)
echo "window ${WIDTH}x${HEIGHT}: dragging from $fx,$fy to $tx,$ty"

xdotool mousemove --window "$wid" "$fx" "$fy"
sleep 0.3
xdotool mousedown 1
sleep 0.2
steps=12
for i in $(seq 1 $steps); do
  xdotool mousemove --window "$wid" $((fx + (tx - fx) * i / steps)) $((fy + (ty - fy) * i / steps))
  sleep 0.05
done
sleep 0.3
xdotool mouseup 1
sleep 0.8

if command -v import >/dev/null; then
  import -window root "$out/e2e_window_drag.png" && echo "screenshot: $out/e2e_window_drag.png"
else
  echo "ImageMagick's import is missing: no screenshot"
fi

# SDL turns SIGTERM into its quit event, the same path as closing the window.
kill -TERM "$game"
wait "$game"
status=$?
game=
[[ $status == 0 ]] || fail "the game exited with $status"
grep -q 'SDL window on x11' "$work/game.log" || fail "the game did not open an X11 window"

value=$("$bin" --data-dir "$work/data" --print-store demo_drop) || fail "demo_drop not stored"
[[ $value == 1 ]] || fail "demo_drop = '$value'"
echo "demo_drop = 1"
