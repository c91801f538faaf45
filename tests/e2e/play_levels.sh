#!/usr/bin/env bash
# A player's first session in the real window on a virtual X server: boot, the home screen's
# start button (a real click, xdotool), level 1 with its tutorial, level 2 won and its "+500"
# test ad watched to the end, level 3 lost on purpose, retried and won. Elements are pressed by
# path through the game's input pipe, and every step waits for what the game shows, logs or
# saves, never for a guessed time; so it passes on a loaded machine. Checks the saved profile
# after each stage and keeps a screenshot of each.
#   play_levels.sh <floorbound binary> <floorbound-levels binary> <artefact folder>
# Exits 77 (skipped) when Xvfb or xdotool is missing.
set -u
bin=$1
levels=$2
out=$3
test_name=e2e_play
source "$(dirname "$0")/xvfb_session.sh"
shot_as() { shot "e2e_play_$1"; }

# Where the level screen puts the hero and the floors.
LEVEL=World/LevelRoot/Level
HERO_HOME=$LEVEL/HeroTower/HeroSlot/HeroDrag
# The dimmed screen around the end panel, below the panel.
DIM=UI/EndPanel/Dim@0.5,0.94
CONTINUE=UI/EndPanel/Panel/ContinueButton
floor_path() { echo "$LEVEL/VisitTower$1/Slot2_$2"; }

# The moves of a level's solution as "tower:slot" words.
solution() { "$levels" solve --level "$1" | awk '/^  [0-9]+\./ {printf "%s:%s ", $3, $5}'; }

# Waits for the level screen to come up; when an interstitial showed at its start, waits until
# it closed (with a screenshot while it shows, named by `1`).
level_started() {  # [screenshot name]
  wait_for_log -F "Screen loaded: screens/level.json"
  level_from=$log_seen
  hero=$HERO_HOME
  # The level screen asks for the interstitial while it sets up, before it reports the load.
  local shown
  shown=$(sed -n "1,${log_seen}p" "$work/game.log" | grep -c 'AdSdk: show interstitial [^:]*$')
  if ((shown > interstitials)); then
    interstitials=$shown
    locate AdOverlay/Close
    [[ -n ${1:-} ]] && shot_as "$1"
    wait_for_log -F "Developer callback onInterstitialAdClose"
  fi
}
interstitials=0

# The level's outcome, logged before the end of the move that decided it.
wait_for_outcome() {  # "Level N won|lost"
  wait_for_log_since "$level_from" -F "$1"
}

# Drops the hero on each tower:slot, waiting for every move to end.
play() {  # level moves...
  local level=$1 t s
  shift
  for move in "$@"; do
    t=${move%:*}
    s=${move#*:}
    drag_to "$hero" "$(floor_path "$t" "$s")"
    if [[ $level == 1 ]]; then
      # The tutorial's second stage holds the move until its button is pressed.
      locate UI/Tutorial/GuideGO/Round2/Continue
      shot_as "level1_tutorial"
      tap UI/Tutorial/GuideGO/Round2/Continue
    fi
    wait_for_log -F "Move to floor $t:$s ended"
    hero=$(floor_path "$t" "$s")/HeroDrag
  done
}

start_xvfb
# Quick test ads, so the video for "+500" is ready soon and short to watch.
export FLOORBOUND_AD_DELAY_MS=200 FLOORBOUND_AD_INIT_DELAY_MS=100 FLOORBOUND_AD_COUNTDOWN_MS=1500
start_game

# The boot screen's loader brings up the home screen.
wait_for_log -F "Screen loaded: screens/home.json"
[[ $(profile curLevelIndex) == 1 ]] || fail "no new profile at the home screen"
locate UI/StartButton
shot_as "home"
xtap UI/StartButton

# Level 1: the tutorial.
level_started
play 1 0:0
wait_for_outcome "Level 1 won"
wait_for_profile curLevelIndex 2
wait_until_still "$CONTINUE"
shot_as "level1_won"
tap "$DIM"  # the dimmed screen: next level

# Level 2: won, then the "+500" video watched to its end.
level_started
play 2 $(solution 2)
wait_for_outcome "Level 2 won"
wait_for_profile curLevelIndex 3
[[ $(profile coin) == 700 ]] || fail "coins after two wins: $(profile coin)"
wait_until_still "$CONTINUE"
shot_as "level2_won"
# Loaded long before, at start-up; the button only plays a video that is ready.
wait_for_log_since 0 -F "Developer onRewardedVideoAdLoaded"
tap "$CONTINUE"  # the green "+500" button
locate AdOverlay/Close
shot_as "level2_ad"
wait_for_profile coin 1100
wait_for_log -F "Developer onRewardedVideoAdPlayClosed"

# Level 3 is the first at whose start an interstitial shows; it closes after its countdown.
level_started "level3_interstitial"
((interstitials >= 1)) || echo "note: no interstitial was ready at level 3's start"

# Level 3: the wrong floor first loses; the retry wins.
read -r first second < <(solution 3)
play 3 "$second"
wait_for_outcome "Level 3 lost"
wait_until_still "$CONTINUE"
shot_as "level3_lost"
[[ $(profile curLevelIndex) == 3 ]] || fail "a lost level advanced the level number"
tap "$DIM"  # the dimmed screen: retry
level_started
play 3 "$first" "$second"
wait_for_outcome "Level 3 won"
wait_for_profile curLevelIndex 4
[[ $(profile coin) == 1200 ]] || fail "coins at the end: $(profile coin)"
wait_until_still "$CONTINUE"
shot_as "level3_won"

stop_game
echo "played levels 1 to 3: level number $(profile curLevelIndex), coins $(profile coin)"
