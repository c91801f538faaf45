#!/usr/bin/env bash
# The home screen in the real window on a virtual X server, driven with xdotool as a player
# would: win levels 1 to 4 and take each "+500" test ad (2,500 coins in all), go home, build
# the first building of earth and watch the hammer and smoke, buy a coin skin and wear it,
# watch the shop's ad for an ad skin, toggle music and sound, then start a level in the new
# skin. Every wait watches the saved profile, the game's log or a pixel of the window; a
# screenshot of each stage goes to the artefact folder.
#   home_drive.sh <floorbound binary> <floorbound-levels binary> <artefact folder>
# Exits 77 (skipped) when Xvfb or xdotool is missing.
set -u
bin=$1
levels=$2
out=$3
test_name=e2e_home
source "$(dirname "$0")/xvfb_session.sh"
command -v import >/dev/null || { echo "SKIP: import (ImageMagick) is not installed"; exit 77; }
shot_as() { shot "e2e_home_$1"; }

start_xvfb
# Quick test ads: a video is ready soon and short to watch.
export FLOORBOUND_AD_DELAY_MS=200 FLOORBOUND_AD_INIT_DELAY_MS=100 FLOORBOUND_AD_COUNTDOWN_MS=1500
# Straight to the home screen: this drive does not depend on the boot screen's login.
start_game --screen 1

store() { "$bin" --data-dir "$work/data" --print-store player_data 2>/dev/null; }
# A value of the stored profile, by a Python expression over it (`p`).
profile() { store | python3 -c "import json,sys; p=json.load(sys.stdin); print($1)" 2>/dev/null; }

# Waits until `profile EXPR` prints VALUE; false after SECONDS.
wait_for() {  # expr value seconds
  local end=$((SECONDS + $3))
  while ((SECONDS < end)); do
    [[ $(profile "$1") == "$2" ]] && return 0
    kill -0 "$game" 2>/dev/null || fail "the game exited"
    sleep 0.1
  done
  return 1
}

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

# The colour of a mock-up point in the window, as "r g b".
pixel() {  # x y
  local x y
  read -r x y < <(to_window "$1" "$2")
  # "0,0: (r,g,b)  #rrggbb  name" on the second line
  import -window "$wid" -crop "1x1+$x+$y" -depth 8 txt:- 2>/dev/null |
    awk 'NR == 2 { sub(/^[^(]*\(/, ""); sub(/\).*/, ""); gsub(/,/, " "); print }'
}

# Whether the pixel at (x, y) satisfies a Python condition over r, g, b.
is_pixel() {  # x y condition
  local rgb
  rgb=$(pixel "$1" "$2")
  [[ -n $rgb ]] && python3 -c "r, g, b = map(int, '$rgb'.split()); exit(0 if ($3) else 1)"
}

# Waits until the pixel at (x, y) satisfies the condition; false after SECONDS.
wait_pixel() {  # x y condition seconds
  local end=$((SECONDS + $4))
  while ((SECONDS < end)); do
    is_pixel "$1" "$2" "$3" && return 0
    kill -0 "$game" 2>/dev/null || fail "the game exited"
    sleep 0.1
  done
  return 1
}

# Where the hero and the floors of a level are, from the content tool.
hero_at() { "$levels" points --level "$1" 2>/dev/null | awk '$1 == "hero" {print $2, $3}'; }
floor_at() {
  "$levels" points --level "$1" 2>/dev/null | awk -v t="$2" -v s="$3" '$1 == "floor" && $2 == t && $3 == s {print $4, $5}'
}
moves() { "$levels" solve --level "$1" | awk '/^  [0-9]+\./ {print $3 ":" $5}'; }

# Plays level N with the solver's drops until the profile shows it won. A drag that finds no
# hero where it starts (he is still walking, or already further on) does nothing, and a drag
# over the end panel is no tap, so the drops are simply repeated until the win is stored.
play() {  # level
  local level=$1 tries hx hy fx fy
  for tries in 1 2 3 4 5; do
    read -r hx hy < <(hero_at "$level")
    for move in $(moves "$level"); do
      read -r fx fy < <(floor_at "$level" "${move%:*}" "${move#*:}")
      drag "$hx" "$hy" "$fx" "$fy"
      # The tutorial's second stage waits for its button before the move starts.
      [[ $level == 1 ]] && wait_pixel 400 895 "$(green)" 5 && click 540 900
      wait_for "p['curLevelIndex']" $((level + 1)) 6 && return 0
      # He stands on the floor of his last move.
      hx=$fx
      hy=$((fy - 80))
    done
  done
  fail "level $level was not won (level $(profile "p['curLevelIndex']"))"
}

# Takes the "+500" video of the end panel and waits for its coins.
take_bonus() {  # coins after
  local tries
  for tries in 1 2 3; do
    click 540 1110
    wait_for "p['coin']" "$1" 10 && return 0
  done
  fail "the watched ad paid no bonus (coins $(profile "p['coin']"))"
}

green() { echo 'g > 150 and r < 170 and b < 120'; }

wait_for "p['curLevelIndex']" 1 20 || fail "no new profile at the home screen"
# A new day opens the sign-in panel over home (this drive claims nothing): a tap on its
# backdrop closes it.
wait_log "the sign-in panel opens" 1 20 || fail "the sign-in panel did not open"
click 540 1880
wait_pixel 340 1770 "$(green)" 20 || fail "no start button"
shot_as new_home
click 540 1770

interstitials=0
for level in 1 2 3 4; do
  if ((level == 3)); then  # the first level that opens with an interstitial
    interstitials=$((interstitials + 1))
    wait_log "onInterstitialAdClose" $interstitials 20 || fail "the interstitial of level 3 did not close"
  fi
  play $level
  ((level == 1)) && shot_as level1_won
  take_bonus $((500 + level * 500))
done
[[ $(profile "p['curLevelIndex']") == 5 ]] || fail "level after four wins: $(profile "p['curLevelIndex']")"

# Level 5 opens with an interstitial; then home.
interstitials=$((interstitials + 1))
wait_log "onInterstitialAdClose" $interstitials 25 || fail "the interstitial of level 5 did not close"
click 615 1785  # the home button
wait_log "the sign-in panel opens" 2 20 || fail "the home screen did not come back"
click 540 1880
wait_pixel 190 1540 'b > 170 and r < 120' 20 || fail "the home screen did not come back"
shot_as home_2500

# The build window: row 1 offers the build for exactly what we have spare.
click 930 1540
wait_pixel 785 548 "$(green)" 10 || fail "the build window shows no build button on row 1"
shot_as build_window
click 859 548
wait_for "p['coin']" 1500 5 || fail "the build did not pay 1000 (coins $(profile "p['coin']"))"
[[ $(profile "p['world']['castles'][0]['buildings'][0]['index']") == 1 ]] || fail "building 1 not raised"
# The hammer rocks over the plot for 2 s, then the smoke puffs and the house shows.
n=0
while ((n < 60)); do
  n=$((n + 1))
  import -window "$wid" "$work/build_$n.png" 2>/dev/null
  # The house's wall stands where the empty plot was.
  is_pixel 250 1000 'r > 220 and g > 200 and b > 160 and r - b < 70' && break
done
((n < 60)) || fail "the built house never showed on the map"
cp "$work/build_1.png" "$out/e2e_home_hammer.png"
for k in $((n - 2)) $((n - 1)) $n; do
  ((k > 1)) && cp "$work/build_$k.png" "$out/e2e_home_built_$k.png"
done
echo "screenshots: $out/e2e_home_hammer.png and the last frames of the build (${n} taken)"

# The skin shop: buy skin 2 for 1500, wear it, then watch the ad for skin 4.
click 105 330
wait_pixel 785 572 "$(green)" 10 || fail "skin 2 shows no buy button at 1500 coins"
shot_as skin_shop
click 880 572
wait_for "p['coin']" 0 5 || fail "skin 2 was not bought (coins $(profile "p['coin']"))"
[[ $(profile "p['ownedSkinId']") == "[1, 2]" ]] || fail "owned after buying: $(profile "p['ownedSkinId']")"
[[ $(profile "p['curSkinId']") == 1 ]] || fail "a bought skin is worn before it is chosen"
click 680 541  # its preview
wait_for "p['curSkinId']" 2 5 || fail "tapping the bought skin did not wear it"
shot_as skin_worn
rewards=$(grep -c "onReward------" "$work/game.log")
click 880 854  # skin 4's ad button
wait_log "onRewardedVideoAdPlayStart" $((rewards + 1)) 10 || fail "the shop's ad did not start"
shot_as skin_ad
wait_for "4 in p['ownedSkinId']" True 15 || fail "the shop's ad gave no skin"
[[ $(profile "p['curSkinId']") == 2 ]] || fail "the ad skin was worn without being chosen"
# The ad is gone and card 4 shows no button any more.
wait_pixel 975 854 'r > 230 and g > 220 and b > 180' 10 || fail "skin 4 still offers its ad"
shot_as skin_after_ad
click 1004 280  # close the shop

# Settings: music and sound effects off, then on again.
click 985 95
wait_pixel 720 991 "$(green)" 10 || fail "the settings panel shows no music toggle"
for row in "995 music" "1170 soundEffect"; do
  read -r y member <<<"$row"
  click 540 "$y"
  wait_for "p['preferences']['$member']" False 5 || fail "$member was not turned off"
done
shot_as settings_off
for row in "995 music" "1170 soundEffect"; do
  read -r y member <<<"$row"
  click 540 "$y"
  wait_for "p['preferences']['$member']" True 5 || fail "$member was not turned on again"
done
click 540 1880  # a tap on the backdrop closes the panel
wait_pixel 190 1540 'b > 170 and r < 120' 10 || fail "the settings panel did not close"

# A level in the new skin (level 5 opens with its interstitial again).
click 540 1770
interstitials=$((interstitials + 1))
wait_log "onInterstitialAdClose" $interstitials 25 || fail "the level did not start"
read -r hx hy < <(hero_at 5)
# Skin 2's red tunic on the hero (skin 1's is blue), below his face.
red='r > 150 and g < 100 and b < 100'
worn=
for _ in $(seq 50); do
  for dx in -16 0 16; do
    is_pixel $((hx + dx)) $((hy + 70)) "$red" && worn=1 && break 2
  done
  sleep 0.1
done
[[ -n $worn ]] || { shot_as level_hero; fail "the hero does not wear skin 2: $(pixel "$hx" $((hy + 70)))"; }
shot_as level_skin
stop_game
echo "home drive: $(profile "'coins', p['coin'], 'skin', p['curSkinId'], 'owned', p['ownedSkinId'], 'earth', [b['index'] for b in p['world']['castles'][0]['buildings']]")"
