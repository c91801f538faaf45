#!/usr/bin/env bash
# A player's first session in the real window on a virtual X server, driven with xdotool:
# boot, the home screen's start button, level 1 with its tutorial, level 2 won and its "+500"
# test ad watched to the end, level 3 lost on purpose, retried and won, and home from its end
# panel. Checks the saved profile after each stage and keeps a screenshot of each.
#   play_levels.sh <floorbound binary> <floorbound-levels binary> <artefact folder>
# Exits 77 (skipped) when Xvfb or xdotool is missing.
set -u
bin=$1
levels=$2
out=$3
test_name=e2e_play
source "$(dirname "$0")/xvfb_session.sh"
shot_as() { shot "e2e_play_$1"; }

start_xvfb
# Quick test ads, so the video for "+500" is ready soon and short to watch.
export FLOORBOUND_AD_DELAY_MS=200 FLOORBOUND_AD_INIT_DELAY_MS=100 FLOORBOUND_AD_COUNTDOWN_MS=1500
start_game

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

# The end panel comes up a moment after the level ends (the fall or the cheer is seen first);
# the game logs each time it does.
wait_panel() {  # how many end panels so far
  for _ in $(seq 100); do
    (($(grep -c 'The end panel is up' "$work/game.log") >= $1)) && return 0
    kill -0 "$game" 2>/dev/null || fail "the game exited"
    sleep 0.1
  done
  return 1
}

# The colour of a window pixel at a mock-up point, as "r g b".
pixel() {  # x y
  local x y
  read -r x y < <(to_window "$1" "$2")
  import -window "$wid" -crop "1x1+$x+$y" -depth 8 txt:- 2>/dev/null |
    sed -n 's/.*(\([0-9.]*\),\([0-9.]*\),\([0-9.]*\).*/\1 \2 \3/p' | head -1 |
    awk '{printf "%d %d %d\n", $1, $2, $3}'
}

green() {  # x y: a clearly green pixel
  local r g b
  read -r r g b < <(pixel "$1" "$2")
  [[ -n $g ]] && ((g > 150 && g > r + 50 && g > b + 50))
}

# The home screen is up when its wide green start button is: green at both ends of it, where
# the level screen has its orange skip button on the left.
wait_home() {
  for _ in $(seq 100); do
    green 300 1770 && green 780 1770 && return 0
    kill -0 "$game" 2>/dev/null || fail "the game exited"
    sleep 0.1
  done
  return 1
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
      shot_as "level1_tutorial"
      click 540 900  # the tutorial's second stage: its button starts the move
    fi
    sleep 5.5  # the longest floor of these levels takes about 3.5 s
  done
  unset last_x last_y
}

# The boot screen logs in to the embedded platform (real names off for this drive) and its bar
# brings up the home screen.
for _ in $(seq 300); do
  grep -q 'Loaded: the home screen' "$work/game.log" && break
  kill -0 "$game" 2>/dev/null || fail "the game exited"
  sleep 0.1
done
grep -q 'Loaded: the home screen' "$work/game.log" || fail "the boot screen did not bring up home"
[[ $(profile curLevelIndex) == 1 ]] || fail "no new profile at the home screen"
# A new player's first day: the sign-in panel opens over home; a tap on its backdrop closes it.
for _ in $(seq 100); do
  grep -q 'the sign-in panel opens' "$work/game.log" && break
  sleep 0.1
done
grep -q 'the sign-in panel opens' "$work/game.log" || fail "the sign-in panel did not open"
click 540 1880
shot_as "home"
click 540 1770  # the start button
sleep 1.5

# Level 1: the tutorial.
play 1 0:0
wait_for curLevelIndex 2 5 || fail "level 1 was not won"
wait_panel 1 || fail "no end panel after level 1"
shot_as "level1_won"
click 540 1800  # tap the dimmed screen: next level
sleep 2

# Level 2: won, then the "+500" video watched to its end.
play 2 $("$levels" solve --level 2 | awk '/^  [0-9]+\./ {print $3 ":" $5}')
wait_for curLevelIndex 3 5 || fail "level 2 was not won"
[[ $(profile coin) == 700 ]] || fail "coins after two wins: $(profile coin)"
wait_panel 2 || fail "no end panel after level 2"
shot_as "level2_won"
click 540 1110  # the green "+500" button
sleep 0.8
shot_as "level2_ad"
wait_for coin 1100 8 || fail "the watched ad paid no bonus (coins $(profile coin))"
sleep 2
# Level 3 is the first at whose start an interstitial shows; it closes after its countdown.
sleep 3
shot_as "level3_interstitial"
sleep 1.5

# Level 3: the wrong floor first loses; the retry wins.
read -r first second < <("$levels" solve --level 3 | awk '/^  [0-9]+\./ {printf "%s:%s ", $3, $5}')
play 3 "$second"
wait_panel 3 || fail "no end panel after the lost level 3"
shot_as "level3_lost"
[[ $(profile curLevelIndex) == 3 ]] || fail "a lost level advanced the level number"
click 540 1800  # tap the dimmed screen: retry
sleep 2
sleep 4.5  # a retry of level 3 offers the interstitial again
play 3 "$first" "$second"
wait_for curLevelIndex 4 5 || fail "level 3 was not won on the retry"
[[ $(profile coin) == 1200 ]] || fail "coins at the end: $(profile coin)"
wait_panel 4 || fail "no end panel after level 3"
shot_as "level3_won"
if command -v import >/dev/null; then
  click 210 1300  # the end panel's own home button, at its bottom-left corner
  # The day's sign-in is still unclaimed, so home opens its panel again; close it.
  for _ in $(seq 100); do
    (($(grep -c 'the sign-in panel opens' "$work/game.log") >= 2)) && break
    sleep 0.1
  done
  (($(grep -c 'the sign-in panel opens' "$work/game.log") >= 2)) || fail "home did not come up again"
  click 540 1880
  wait_home || fail "the end panel's home button did not bring up the home screen"
  shot_as "home_again"
  [[ $(profile curLevelIndex) == 4 ]] || fail "going home changed the level number"
fi

stop_game
echo "played levels 1 to 3: level number $(cd / && "$bin" --data-dir "$work/data" --print-store player_data | python3 -c 'import json,sys; d=json.load(sys.stdin); print(d["curLevelIndex"], "coins", d["coin"])')"
