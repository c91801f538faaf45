#!/usr/bin/env bash
# A player's first session in the real window on a virtual X server, driven with xdotool:
# boot, the home screen's start button, level 1 with its tutorial, level 2 won and its "+500"
# test ad watched to the end, level 3 lost on purpose, retried and won. Checks the saved
# profile after each stage and keeps a screenshot of each.
#   play_levels.sh <floorbound binary> <floorbound-levels binary> <artefact folder>
# Exits 77 (skipped) when Xvfb or xdotool is missing.
set -u
bin=$1
levels=$2
out=$3
for tool in Xvfb xdotool python3; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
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
  shot "failure"
  for log in "$work"/*.log; do
    [[ -f $log ]] && { echo "--- $log"; grep -v '^ALSA lib' "$log" | tail -40; }
  done
  exit 1
}

shot() {
  command -v import >/dev/null || return 0
  import -window root "$out/e2e_play_$1.png" 2>/dev/null && echo "screenshot: $out/e2e_play_$1.png"
}

Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb=$!
for _ in $(seq 100); do
  [[ -s $work/display ]] && break
  sleep 0.1
done
[[ -s $work/display ]] || fail "Xvfb did not start"
export DISPLAY=:$(head -1 "$work/display")

# Quick test ads, so the video for "+500" is ready soon and short to watch.
export FLOORBOUND_AD_DELAY_MS=200 FLOORBOUND_AD_INIT_DELAY_MS=100 FLOORBOUND_AD_COUNTDOWN_MS=1500
"$bin" --data-dir "$work/data" >"$work/game.log" 2>&1 &
game=$!
wid=
for _ in $(seq 300); do
  wid=$(xdotool search --onlyvisible --name '^Floorbound$' 2>/dev/null | head -1)
  [[ -n $wid ]] && break
  kill -0 "$game" 2>/dev/null || fail "the game exited before its window showed"
  sleep 0.1
done
[[ -n $wid ]] || fail "no Floorbound window"
eval "$(xdotool getwindowgeometry --shell "$wid")"

# Mock-up coordinates (1080x1920, y down) to window pixels, through the letterbox.
to_window() {
  awk -v x="$1" -v y="$2" -v w="$WIDTH" -v h="$HEIGHT" 'BEGIN {
    s = w / 1080; if (h / 1920 < s) s = h / 1920;
    vw = int(1080 * s + 0.5); vh = int(1920 * s + 0.5);
    printf "%d %d\n", int((w - vw) / 2) + x * s, int((h - vh) / 2) + y * s }'
}

click() {
  local x y
  read -r x y < <(to_window "$1" "$2")
  xdotool mousemove --window "$wid" "$x" "$y"
  sleep 0.15
  xdotool mousedown 1
  sleep 0.1
  xdotool mouseup 1
}

drag() {
  local fx fy tx ty steps=12
  read -r fx fy < <(to_window "$1" "$2")
  read -r tx ty < <(to_window "$3" "$4")
  xdotool mousemove --window "$wid" "$fx" "$fy"
  sleep 0.2
  xdotool mousedown 1
  sleep 0.15
  for i in $(seq 1 $steps); do
    xdotool mousemove --window "$wid" $((fx + (tx - fx) * i / steps)) $((fy + (ty - fy) * i / steps))
    sleep 0.04
  done
  sleep 0.2
  xdotool mouseup 1
}

# A member of the stored profile, read by a second process while the game runs.
profile() {
  "$bin" --data-dir "$work/data" --print-store player_data 2>/dev/null |
    python3 -c "import json,sys; print(json.load(sys.stdin)['$1'])" 2>/dev/null
}

wait_for() {  # member value seconds
  for _ in $(seq $(($3 * 10))); do
    [[ $(profile "$1") == "$2" ]] && return 0
    kill -0 "$game" 2>/dev/null || fail "the game exited"
    sleep 0.1
  done
  return 1
}

# The hero's and a floor's place in a level, from the level screen itself.
point() {  # level what...
  "$levels" points --level "$1" 2>/dev/null | awk -v want="$2" '$1 " " $2 " " $3 == want || ($1 == want) {print $(NF-1), $NF; exit}'
}

# Drops the hero on each tower:slot of `moves`, waiting for every move to end.
play() {  # level moves...
  local level=$1 t s
  shift
  for move in "$@"; do
    t=${move%:*}
    s=${move#*:}
    read -r hx hy < <("$levels" points --level "$level" 2>/dev/null | awk '$1 == "hero" {print $2, $3}')
    read -r fx fy < <("$levels" points --level "$level" 2>/dev/null |
                      awk -v t="$t" -v s="$s" '$1 == "floor" && $2 == t && $3 == s {print $4, $5}')
    [[ -n $fx ]] || fail "level $level has no floor $move"
    # The hero stands on the floor of his last move: follow him there.
    [[ -n ${last_x:-} ]] && { hx=$last_x; hy=$last_y; }
    drag "$hx" "$hy" "$fx" "$fy"
    last_x=$fx
    last_y=$((fy - 80))
    if [[ $level == 1 ]]; then
      sleep 0.8
      shot "level1_tutorial"
      click 540 900  # the tutorial's second stage: its button starts the move
    fi
    sleep 4.5
  done
  unset last_x last_y
}

sleep 2.5  # the boot screen's loader brings up the home screen
[[ $(profile curLevelIndex) == 1 ]] || fail "no new profile at the home screen"
shot "home"
click 540 1540  # the start button
sleep 1.5

# Level 1: the tutorial.
play 1 0:0
wait_for curLevelIndex 2 5 || fail "level 1 was not won"
shot "level1_won"
click 540 1800  # tap the dimmed screen: next level
sleep 2

# Level 2: won, then the "+500" video watched to its end.
play 2 $("$levels" solve --level 2 | awk '/^  [0-9]+\./ {print $3 ":" $5}')
wait_for curLevelIndex 3 5 || fail "level 2 was not won"
[[ $(profile coin) == 700 ]] || fail "coins after two wins: $(profile coin)"
shot "level2_won"
sleep 1
click 540 1110  # the green "+500" button
sleep 0.8
shot "level2_ad"
wait_for coin 1100 8 || fail "the watched ad paid no bonus (coins $(profile coin))"
sleep 2
# Level 3 is the first at whose start an interstitial shows; it closes after its countdown.
sleep 3
shot "level3_interstitial"
sleep 1.5

# Level 3: the wrong floor first loses; the retry wins.
read -r first second < <("$levels" solve --level 3 | awk '/^  [0-9]+\./ {printf "%s:%s ", $3, $5}')
play 3 "$second"
sleep 1
shot "level3_lost"
[[ $(profile curLevelIndex) == 3 ]] || fail "a lost level advanced the level number"
click 540 1800  # tap the dimmed screen: retry
sleep 2
sleep 4.5  # a retry of level 3 offers the interstitial again
play 3 "$first" "$second"
wait_for curLevelIndex 4 5 || fail "level 3 was not won on the retry"
[[ $(profile coin) == 1200 ]] || fail "coins at the end: $(profile coin)"
shot "level3_won"

kill -TERM "$game"
wait "$game"
status=$?
game=
[[ $status == 0 ]] || fail "the game exited with $status"
echo "played levels 1 to 3: level number $(cd / && "$bin" --data-dir "$work/data" --print-store player_data | python3 -c 'import json,sys; d=json.load(sys.stdin); print(d["curLevelIndex"], "coins", d["coin"])')"
