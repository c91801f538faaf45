#!/usr/bin/env bash
# The home screen in the real window on a virtual X server, driven with xdotool as a player
# would: win levels 1 to 4 and take each "+500" test ad (2,500 coins in all), go home, build
# the first building of earth and watch the hammer and smoke, buy a coin skin and wear it,
# watch the shop's ad for an ad skin, toggle music and sound, then start a level in the new
# skin. The levels and the home screen's buttons are pressed by element path (levels.sh,
# drive.sh); the panels' rows and cards, made while the game runs, by mock-up point. Every wait
# watches the saved profile, the game's log or a pixel of the window, with a generous limit; a
# screenshot of each stage goes to the artefact folder.
#   home_drive.sh <floorbound binary> <floorbound-levels binary> <artefact folder>
# Exits 77 (skipped) when Xvfb or xdotool is missing.
set -u
bin=$1
levels=$2
out=$3
test_name=e2e_home
source "$(dirname "$0")/xvfb_session.sh"
source "$(dirname "$0")/levels.sh"
command -v import >/dev/null || { echo "SKIP: import (ImageMagick) is not installed"; exit 77; }
shot_as() { shot "e2e_home_$1"; }

start_xvfb
# Quick test ads: a video is ready soon and short to watch.
export FLOORBOUND_AD_DELAY_MS=200 FLOORBOUND_AD_INIT_DELAY_MS=100 FLOORBOUND_AD_COUNTDOWN_MS=1500
# Straight to the home screen: this drive does not depend on the boot screen's login.
start_game --screen 1

# Waits until the game's log has COUNT lines containing TEXT.
wait_log() {  # text count seconds
  local end=$((SECONDS + $3))
  while ((SECONDS < end)); do
    (($(grep -c -- "$1" "$work/game.log") >= $2)) && return 0
    kill -0 "$game" 2>/dev/null || fail "the game exited"
    sleep 0.1
  done
  return 1
}

green() { echo 'g > 150 and r < 170 and b < 120'; }

home_from=$log_seen
wait_for_log -F "Screen loaded: screens/home.json"
wait_for "p['curLevelIndex']" 1 "$wait_limit" || fail "no new profile at the home screen"
# A new day opens the sign-in panel over home (this drive claims nothing).
close_sign_in "$home_from"
shot_as new_home
tap UI/StartButton

# Each level won with the solver's moves, then its "+500" video watched to the end (the reward
# reloads the level screen with the next level; levels 3 and 5 open with an interstitial).
for level in 1 2 3 4; do
  win_level $level
  if ((level == 1)); then
    wait_until_still "$CONTINUE"
    shot_as level1_won
  fi
  wait_for_video
  tap "$CONTINUE"
  wait_for_profile coin $((500 + level * 500))
done
[[ $(profile curLevelIndex) == 5 ]] || fail "level after four wins: $(profile curLevelIndex)"

# Level 5 opens with an interstitial; then home, where the unclaimed day opens the sign-in
# panel again.
level_started
home_from=$log_seen
tap UI/HomeButton
wait_for_log -F "Screen loaded: screens/home.json"
close_sign_in "$home_from"
wait_pixel 190 1540 'b > 170 and r < 120' "$wait_limit" || fail "the home screen did not come back"
shot_as home_2500

# The build window: row 1 offers the build for exactly what we have spare.
tap UI/BuildButton
wait_pixel 785 548 "$(green)" "$wait_limit" || fail "the build window shows no build button on row 1"
shot_as build_window
click 859 548
wait_for "p['coin']" 1500 "$wait_limit" || fail "the build did not pay 1000 (coins $(profile "p['coin']"))"
[[ $(profile "p['world']['castles'][0]['buildings'][0]['index']") == 1 ]] || fail "building 1 not raised"
# The hammer rocks over the plot for 2 s, then the smoke puffs and the house shows.
n=0
deadline=$((SECONDS + wait_limit))
while :; do
  n=$((n + 1))
  import -window "$wid" "$work/build_$n.png" 2>/dev/null
  # The house's wall (cream, where the smoke puffing over it is whiter) stands where the plot was.
  is_pixel 290 1090 'r > 220 and g > 200 and 160 < b < 205 and r - b < 70' && break
  ((SECONDS < deadline)) || fail "the built house never showed on the map"
done
cp "$work/build_1.png" "$out/e2e_home_hammer.png"
for k in $((n - 2)) $((n - 1)) $n; do
  ((k > 1)) && cp "$work/build_$k.png" "$out/e2e_home_built_$k.png"
done
echo "screenshots: $out/e2e_home_hammer.png and the last frames of the build (${n} taken)"

# The skin shop: buy skin 2 for 1500, wear it, then watch the ad for skin 4.
tap UI/SkinButton
wait_pixel 785 572 "$(green)" "$wait_limit" || fail "skin 2 shows no buy button at 1500 coins"
shot_as skin_shop
click 880 572
wait_for "p['coin']" 0 "$wait_limit" || fail "skin 2 was not bought (coins $(profile "p['coin']"))"
[[ $(profile "p['ownedSkinId']") == "[1, 2]" ]] || fail "owned after buying: $(profile "p['ownedSkinId']")"
[[ $(profile "p['curSkinId']") == 1 ]] || fail "a bought skin is worn before it is chosen"
click 680 541  # its preview
wait_for "p['curSkinId']" 2 "$wait_limit" || fail "tapping the bought skin did not wear it"
shot_as skin_worn
wait_for_video
starts=$(grep -c "onRewardedVideoAdPlayStart" "$work/game.log")
click 880 854  # skin 4's ad button
wait_log "onRewardedVideoAdPlayStart" $((starts + 1)) "$wait_limit" || fail "the shop's ad did not start"
shot_as skin_ad
wait_for "4 in p['ownedSkinId']" True "$wait_limit" || fail "the shop's ad gave no skin"
[[ $(profile "p['curSkinId']") == 2 ]] || fail "the ad skin was worn without being chosen"
# The ad is gone and card 4 shows no button any more.
wait_pixel 975 854 'r > 230 and g > 220 and b > 180' "$wait_limit" || fail "skin 4 still offers its ad"
shot_as skin_after_ad
tap UI/SkinShop/Window/Close

# Settings: music and sound effects off, then on again.
ROWS=UI/Settings/Window/Content/Rows
tap UI/SettingsButton
wait_until_still UI/Settings/Window/Close  # past the pop-in
locate "$ROWS/Music@0.81,0.5"  # its switch
wait_pixel "$at_x" "$at_y" "$(green)" "$wait_limit" || fail "the settings panel shows no music toggle"
for row in "Music music" "SoundFx soundEffect"; do
  read -r name member <<<"$row"
  tap "$ROWS/$name"
  wait_for "p['preferences']['$member']" False "$wait_limit" || fail "$member was not turned off"
done
shot_as settings_off
for row in "Music music" "SoundFx soundEffect"; do
  read -r name member <<<"$row"
  tap "$ROWS/$name"
  wait_for "p['preferences']['$member']" True "$wait_limit" || fail "$member was not turned on again"
done
click 540 1880  # a tap on the backdrop closes the panel
wait_pixel 190 1540 'b > 170 and r < 120' "$wait_limit" || fail "the settings panel did not close"

# A level in the new skin (level 5 opens with its interstitial again).
tap UI/StartButton
level_started
locate "$HERO_HOME"
hx=$at_x
hy=$at_y
# Skin 2's red tunic on the hero (skin 1's is blue), below his face.
red='r > 150 and g < 100 and b < 100'
worn=
deadline=$((SECONDS + wait_limit))
while ((SECONDS < deadline)); do
  for dx in -16 0 16; do
    is_pixel $((hx + dx)) $((hy + 70)) "$red" && worn=1 && break 2
  done
  sleep 0.1
done
[[ -n $worn ]] || { shot_as level_hero; fail "the hero does not wear skin 2: $(pixel "$hx" $((hy + 70)))"; }
shot_as level_skin
stop_game
echo "home drive: $(profile "'coins', p['coin'], 'skin', p['curSkinId'], 'owned', p['ownedSkinId'], 'earth', [b['index'] for b in p['world']['castles'][0]['buildings']]")"
