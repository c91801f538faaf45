#!/usr/bin/env bash
# A player's first session in the real window on a virtual X server: boot, the home screen's
# start button (a real click, xdotool), level 1 with its tutorial, level 2 won and its "+500"
# test ad watched to the end, level 3 lost on purpose, retried and won, and home from its end
# panel. Elements are pressed by path through the game's input pipe, and every step waits for
# what the game shows, logs or saves, never for a guessed time; so it passes on a loaded
# machine. Checks the saved profile after each stage and keeps a screenshot of each.
#   play_levels.sh <floorbound binary> <floorbound-levels binary> <artefact folder>
# Exits 77 (skipped) when Xvfb or xdotool is missing.
set -u
bin=$1
levels=$2
out=$3
test_name=e2e_play
source "$(dirname "$0")/xvfb_session.sh"
source "$(dirname "$0")/levels.sh"
shot_as() { shot "e2e_play_$1"; }
on_tutorial() { shot_as "level1_tutorial"; }

start_xvfb
# Quick test ads, so the video for "+500" is ready soon and short to watch.
export FLOORBOUND_AD_DELAY_MS=200 FLOORBOUND_AD_INIT_DELAY_MS=100 FLOORBOUND_AD_COUNTDOWN_MS=1500
start_game

# The boot screen's loader brings up the home screen, where a new player's first day opens
# the sign-in panel.
home_from=$log_seen
wait_for_log -F "Screen loaded: screens/home.json"
[[ $(profile curLevelIndex) == 1 ]] || fail "no new profile at the home screen"
close_sign_in "$home_from"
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
# The button only plays a video that is ready (this one loaded at start-up).
wait_for_video
tap "$CONTINUE"  # the green "+500" button
locate AdOverlay/Close
shot_as "level2_ad"
wait_for_profile coin 1100
wait_for_log -F "Developer onRewardedVideoAdPlayClosed"

# Level 3 is the first at whose start an interstitial shows; it closes after its countdown.
# Then the sword is new: its card holds the first drag until it is closed.
on_card() { wait_until_still "$CARD_BUTTON"; shot_as "level3_card"; }
level_started "e2e_play_level3_interstitial"
unset -f on_card
((interstitials >= 1)) || echo "note: no interstitial was ready at level 3's start"
((cards == 1)) || fail "level 3 showed $cards cards, not the sword's"

# Level 3: the wrong floor first loses; the retry wins.
read -r first second < <(solution 3)
play 3 "$second"
wait_for_outcome "Level 3 lost"
wait_until_still "$CONTINUE"
shot_as "level3_lost"
[[ $(profile curLevelIndex) == 3 ]] || fail "a lost level advanced the level number"
tap "$DIM"  # the dimmed screen: retry
level_started
((cards == 0)) || fail "the sword's card came again on the retry"
play 3 "$first" "$second"
wait_for_outcome "Level 3 won"
wait_for_profile curLevelIndex 4
[[ $(profile coin) == 1200 ]] || fail "coins at the end: $(profile coin)"
wait_until_still "$CONTINUE"
shot_as "level3_won"

# Home from the end panel's own button (a real click); the day still unclaimed, the sign-in
# panel opens again.
home_from=$log_seen
xtap "$END_HOME"
wait_for_log -F "Screen loaded: screens/home.json"
close_sign_in "$home_from"
shot_as "home_again"
[[ $(profile curLevelIndex) == 4 ]] || fail "going home changed the level number"

stop_game
echo "played levels 1 to 3: level number $(profile curLevelIndex), coins $(profile coin)"
