#!/usr/bin/env bash
# The home screen's daily panels in the real window on a virtual X server, driven with xdotool
# as a player would: the sign-in panel opens on the first day and its first card is claimed;
# a level is won and the level quest claimed; the achievements and the library are opened
# (a locked entry of the library tapped); the leaderboard asks for a name, which is typed into
# the name field right with the click (Chinese characters, committed as an IME commits them),
# a country is picked from the end of the list (Kosovo, 225th of 230) and saved, and the leaderboard shows. Then the
# next day (the last claim moved back a day in the store): the sign-in panel opens again and
# its second card is claimed by watching a video. Every wait watches the saved profile, the
# game's log or a pixel of the window; a screenshot of every panel goes to the artefact folder.
#   daily_panels.sh <floorbound binary> <floorbound-levels binary> <artefact folder>
# Exits 77 (skipped) when Xvfb, xdotool, xkbcomp or ImageMagick is missing.
set -u
bin=$1
levels=$2
out=$3
test_name=e2e_daily
source "$(dirname "$0")/xvfb_session.sh"
for tool in import xkbcomp; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done
shot_as() { shot "e2e_daily_$1"; }
started=$SECONDS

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

# Plays level N with the solver's drops until the profile shows it won (a drag that finds no
# hero where it starts does nothing, so the drops are repeated until the win is stored).
play() {  # level
  local level=$1 tries hx hy fx fy
  for tries in 1 2 3 4 5; do
    read -r hx hy < <(hero_at "$level")
    for move in $(moves "$level"); do
      read -r fx fy < <(floor_at "$level" "${move%:*}" "${move#*:}")
      drag "$hx" "$hy" "$fx" "$fy"
      # The tutorial's second stage waits for its button before the move starts.
      [[ $level == 1 ]] && wait_pixel 400 895 "$GREEN" 5 && click 540 900
      wait_for "p['curLevelIndex']" $((level + 1)) 6 && return 0
      hx=$fx
      hy=$((fy - 80))
    done
  done
  fail "level $level was not won (level $(profile "p['curLevelIndex']"))"
}

# xdotool types a character outside the keyboard map by binding it to a spare key just before
# the key press, and the game can see the press before the binding. Bind the name's characters
# to spare keys beforehand, as a Chinese keyboard layout would have them.
bind_keys() {  # text
  local map=$work/keymap.xkb code=240 sym
  xkbcomp -xkb "$DISPLAY" "$map" 2>/dev/null || fail "cannot read the keyboard map"
  for sym in $(python3 -c 'import sys; print(" ".join("U%04X" % ord(c) for c in sys.argv[1]))' "$1"); do
    sed -i "s/key <I$code> {[^}]*};/key <I$code> { [ $sym ] };/" "$map"
    code=$((code + 1))
  done
  xkbcomp "$map" "$DISPLAY" 2>/dev/null || fail "cannot set the keyboard map"
}

GREEN='g > 150 and r < 170 and b < 120'
ORANGE='r > 220 and 110 < g < 190 and b < 90'
PARCHMENT='r > 230 and g > 200 and 140 < b < 225'
# The home screen's map button (blue), bright only while no panel covers it.
HOME_SHOWN='b > 170 and r < 120'
NAME='王小明'
# The panels' windows, their controls and the side buttons, on the 1080x1920 mock-up.
SIGNIN_BTN="105 540" QUEST_BTN="105 750" ACHIEVEMENT_BTN="105 960" LIBRARY_BTN="975 330"
LEADERBOARD_BTN="975 540" NAME_BTN="975 750"
BACKDROP="540 1880"          # below every panel's window: a tap there closes the panel
DAY1_CLAIM="350 680" WATCH="780 1590"  # beside their labels
QUEST1_CLAIM="840 430"
NAME_FIELD="540 770" COUNTRY_FIELD="540 1000" SAVE="540 1480"
LIST_TOP=1110 LIST_BOTTOM=1590 # the open country list's rows
WORLD_TAB="370 550"

start_xvfb
bind_keys "$NAME"
# Quick test ads: a video is ready soon and short to watch.
export FLOORBOUND_AD_DELAY_MS=200 FLOORBOUND_AD_INIT_DELAY_MS=100 FLOORBOUND_AD_COUNTDOWN_MS=1000
# Through the boot screen's login (its real-name form is off for this drive): the name goes to
# the platform as the player it logged in.
start_game

# The first day: the sign-in panel opens by itself; the first card is claimed at its amount.
wait_log "the sign-in panel opens" 1 20 || fail "the sign-in panel did not open on a new day"
wait_pixel $DAY1_CLAIM "$GREEN" 10 || fail "card 1 shows no claim button: $(pixel $DAY1_CLAIM)"
shot_as signin
click $DAY1_CLAIM
wait_for "p['coin'], p['claimDailyRewardIndex'], p['claimDailyRewardCounts']" "4000 1 1" 5 ||
  fail "claiming card 1 did not pay 3500: $(profile "p['coin'], p['claimDailyRewardIndex']")"
shot_as signin_claimed
click $BACKDROP
wait_pixel 190 1540 "$HOME_SHOWN" 5 || fail "the sign-in panel did not close"

# A level won; then home from the next level's home button.
click 540 1770
play 1
click 540 1800  # a tap on the end panel: the next level
home=
for _ in 1 2 3 4 5; do
  wait_pixel 615 1785 "$ORANGE or $GREEN or b > 150" 5 || true
  click 615 1785
  wait_pixel 190 1540 "$HOME_SHOWN" 3 && home=1 && break
done
[[ -n $home ]] || fail "the home screen did not come back"

# The quests: the level quest met (1/1) and claimed.
click $QUEST_BTN
wait_pixel $QUEST1_CLAIM "$GREEN" 5 || fail "the level quest is not claimable: $(pixel $QUEST1_CLAIM)"
shot_as quests
coins=$(profile "p['coin']")
click $QUEST1_CLAIM
wait_for "p['coin']" $((coins + 300)) 5 || fail "the level quest paid no 300 (coins $(profile "p['coin']"))"
wait_for "[(q['questId'], q['claimed']) for q in p['questProgress'][:2]]" "[(1, True), (2, False)]" 5 ||
  fail "quest 1 is not marked claimed: $(profile "p['questProgress'][:3]")"
shot_as quests_claimed
click $BACKDROP
wait_pixel 190 1540 "$HOME_SHOWN" 5 || fail "the quests did not close"

# The achievements and the library.
click $ACHIEVEMENT_BTN
wait_pixel 540 600 "$PARCHMENT" 5 || fail "the achievements did not open: $(pixel 540 600)"
shot_as achievements
click $BACKDROP
wait_pixel 190 1540 "$HOME_SHOWN" 5 || fail "the achievements did not close"
click $LIBRARY_BTN
wait_pixel 540 1150 "$PARCHMENT" 5 || fail "the library did not open: $(pixel 540 1150)"
click 430 640  # the goblin: locked until level 3, the tap changes nothing
shot_as library
click $BACKDROP
wait_pixel 190 1540 "$HOME_SHOWN" 5 || fail "the library did not close"

# The leaderboard wants a name first. The name is typed with the click that focuses the
# field, without a pause: the field takes every key.
type_name() {
  local x y
  read -r x y < <(to_window $NAME_FIELD)
  xdotool mousemove --window "$wid" "$x" "$y" click 1 type --delay 300 "$NAME"
}
click $LEADERBOARD_BTN
wait_pixel $NAME_FIELD 'r > 240 and g > 240 and b > 240' 5 || fail "the name popup did not open"
type_name
# The country: the list opened, dragged to its end, the first row there taken.
click $COUNTRY_FIELD
wait_pixel 540 $LIST_TOP 'r > 240 and g > 225 and b > 190' 5 || fail "the country list did not open"
read -r lx ly < <(to_window 540 $LIST_BOTTOM)
read -r _ ty < <(to_window 540 300)
for _ in $(seq 22); do
  xdotool mousemove --window "$wid" "$lx" "$ly" mousedown 1 \
    mousemove --window "$wid" "$lx" $(((ly + ty) / 2)) mousemove --window "$wid" "$lx" "$ty" \
    mouseup 1
done
# Kosovo's flag (blue at its left) on the first row of the list's end.
wait_pixel 215 $LIST_TOP 'b > 120 and r < 100' 5 || fail "the list did not reach its end: $(pixel 215 $LIST_TOP)"
shot_as country_list
click 540 $LIST_TOP
wait_pixel 225 996 'b > 120 and r < 100' 5 || fail "the chosen country's flag is not shown"
shot_as name_filled
click $SAVE
wait_for "p.get('name') is not None" True 15 || fail "no name was kept"
# Characters outside the usual keyboard map typed quickly by xdotool can go missing on their
# way through the X server (ASCII never does; hence the slow typing above): should one be
# lost, the name button opens the popup again and the name is typed anew.
for _ in 1 2 3; do
  [[ $(profile "p.get('name')") == "$NAME" ]] && break
  wait_pixel $WORLD_TAB "$ORANGE" 5 || fail "the leaderboard did not show: $(pixel $WORLD_TAB)"
  click $BACKDROP
  wait_pixel 190 1540 "$HOME_SHOWN" 5 || fail "the leaderboard did not close"
  click $NAME_BTN
  wait_pixel $NAME_FIELD 'r > 240 and g > 240 and b > 240' 5 || fail "the name popup did not open again"
  click $NAME_FIELD
  xdotool key --delay 30 --repeat 8 BackSpace
  type_name
  click $SAVE
  wait_for "p.get('name')" "$NAME" 15 && break
done
[[ $(profile "p.get('name')") == "$NAME" ]] || fail "the name was not kept: $(profile "p.get('name')")"
country=$(profile "p.get('country')")
[[ $country == Kosovo ]] || fail "the chosen country is \"$country\", not Kosovo"
wait_pixel $WORLD_TAB "$ORANGE" 5 || fail "the leaderboard did not show: $(pixel $WORLD_TAB)"
shot_as leaderboard
stop_game

# The next day: the last claim moved back a day. The panel opens again, card 2 is claimed by
# watching the video (twice its 4000), and the claimed quest is still claimed.
python3 - "$work/data/prefs.sqlite3" <<'PY' || fail "cannot move the last claim back a day"
import json, sqlite3, sys
db = sqlite3.connect(sys.argv[1])
p = json.loads(db.execute("select value from kv where key = 'player_data'").fetchone()[0])
p["lastClaimTimeStamp"] -= 86400
db.execute("update kv set value = ? where key = 'player_data'", (json.dumps(p, separators=(",", ":")),))
db.commit()
PY
start_game --screen 1
wait_log "the sign-in panel opens" 1 20 || fail "the sign-in panel did not open on the next day"
wait_pixel $WATCH "$ORANGE" 10 || fail "no video claim button: $(pixel $WATCH)"
shot_as signin_next_day
coins=$(profile "p['coin']")
for _ in 1 2 3; do
  click $WATCH
  wait_log "onRewardedVideoAdPlayStart" 1 5 && break
done
wait_for "p['coin'], p['claimDailyRewardIndex'], p['claimDailyRewardCounts']" "$((coins + 8000)) 2 2" 15 ||
  fail "the video claim did not pay 8000: $(profile "p['coin'], p['claimDailyRewardIndex']")"
shot_as signin_video_claimed
[[ $(profile "[q['claimed'] for q in p['questProgress'] if q['questId'] == 1]") == "[True]" ]] ||
  fail "the claimed quest did not survive the restart"
stop_game
echo "daily panels: $(profile "'coins', p['coin'], 'name', p['name'], 'country', p['country']") in $((SECONDS - started)) s"
