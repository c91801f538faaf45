#!/usr/bin/env bash
# Replays drag_demo.txt (a drag by element path) headless and then offscreen, and checks
# through the saved profile that the demo piece was dropped; keeps the offscreen screenshot
# next to the test. A script naming an element the screen lacks stops the game with an error
# naming its line.
#   script_drag.sh <floorbound binary> <script> <artefact folder>
set -u
bin=$1
script=$2
out=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() {
  echo "FAIL: $*"
  [[ -f $work/game.log ]] && cat "$work/game.log"
  exit 1
}

for mode in headless offscreen; do
  data=$work/$mode
  if "$bin" --data-dir "$data" --print-store demo_drop >/dev/null 2>&1; then
    fail "$mode: demo_drop is stored before anything was dragged"
  fi
  if [[ $mode == headless ]]; then
    "$bin" --headless --data-dir "$data" --screen demo --script "$script" --frames 60 \
      >"$work/game.log" 2>&1 || fail "$mode run failed"
  else
    shot=$out/e2e_offscreen_drag.png
    rm -f "$shot"
    # No display at all: the offscreen renderer must not need one.
    env -u DISPLAY "$bin" --data-dir "$data" --screen demo --script "$script" --frames 60 \
      --screenshot "$shot" >"$work/game.log" 2>&1 || fail "$mode run failed"
    [[ $(head -c 8 "$shot" | od -An -tx1 | tr -d ' \n') == 89504e470d0a1a0a ]] ||
      fail "$shot is not a PNG"
    size=$(head -c 24 "$shot" | tail -c 8 | od -An -tu1 | awk '{print $3*256+$4 "x" $7*256+$8}')
    [[ $size == 1080x1920 ]] || fail "screenshot is $size, not 1080x1920"
    echo "screenshot: $shot"
  fi
  value=$("$bin" --data-dir "$data" --print-store demo_drop) || fail "$mode: demo_drop not stored"
  [[ $value == 1 ]] || fail "$mode: demo_drop = '$value'"
  echo "$mode: demo_drop = 1"
done

printf '# a drive of a screen that moved on\n50 tap Canvas/Piece\n100 tap Canvas/Gone\n' >"$work/gone.txt"
"$bin" --headless --data-dir "$work/gone" --screen demo --script "$work/gone.txt" --frames 60 \
  >"$work/game.log" 2>&1 && fail "a tap on a missing element passed"
grep -qF "$work/gone.txt:3: no element at Canvas/Gone" "$work/game.log" ||
  fail "the error does not name the script's line"
echo "a missing element stops the script: $(grep -F 'no element' "$work/game.log")"
