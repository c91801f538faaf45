#!/usr/bin/env bash
# The home screen's daily panels in the real window on a virtual X server, driven with xdotool
# as a player would: the sign-in panel opens on the first day and its first card is claimed;
# a level is won and the level quest claimed; the achievements and the library are opened
# (a locked entry of the library tapped); the leaderboard asks for a name, which is typed into
# the name field right with the click (Chinese characters, committed as an IME commits them),
# a country is found by typing "zg" in the search (中国, kept as "China") and saved, and the
# leaderboard shows. Then the next day (the last claim moved back a day in the store): the sign-in panel opens again and
# its second card is claimed by watching a video. Buttons, fields and rows are found by element
# path and pressed with the real pointer; every wait watches the saved profile, the game's log,
# an element or a pixel of the window, with a generous limit; a screenshot of every panel goes
# to the artefact folder.
#   daily_panels.sh <floorbound binary> <floorbound-levels binary> <artefact folder>
# Exits 77 (skipped) when Xvfb, xdotool, xkbcomp or ImageMagick is missing.
set -u
bin=$1
levels=$2
out=$3
test_name=e2e_daily
source "$(dirname "$0")/xvfb_session.sh"
source "$(dirname "$0")/levels.sh"
for tool in import xkbcomp; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done
shot_as() { shot "e2e_daily_$1"; }
started=$SECONDS

GREEN='g > 150 and r < 170 and b < 120'
ORANGE='r > 220 and 110 < g < 190 and b < 90'
PARCHMENT='r > 230 and g > 200 and 140 < b < 240'
FLAG_RED='r > 180 and g < 80 and b < 80'  # China's flag, red around its stars
NAME='王小明'
SIGN_IN=UI/DailyReward/Window/Content
QUEST1_CLAIM=UI/DailyQuest/Window/Content/Quest1/Button/ClaimButtonActive
GOBLIN=UI/Library/Window/Content/Entry2  # locked until level 3
NAME_FIELD=UI/SetInfo/Window/Content/Username
COUNTRY=UI/SetInfo/Window/Content/Country
COUNTRY_LIST=$COUNTRY/List
SEARCH=UI/SetInfo/Window/Content/Search
SAVE=UI/SetInfo/Window/Content/Save
WORLD_TAB=UI/Leaderboard/Window/Content/TabWorld@0.15,0.5  # beside its label

# Waits until the element shows and the pixel at its centre satisfies the condition (located
# anew each time: the element may still be on its way).
wait_element_pixel() {  # path condition what
  local deadline=$((SECONDS + wait_limit))
  locate "$1"
  until is_pixel "$at_x" "$at_y" "$2"; do
    ((SECONDS < deadline)) || fail "$3: $(pixel "$at_x" "$at_y") at $1"
    sleep 0.1
    locate "$1"
  done
}

# A panel's window pops in from smaller: what is in it is pressed at its place once the
# window's close button has come to rest.
panel_up() {  # panel
  wait_until_still "UI/$1/Window/Close"
}

# Opens a panel by its side button.
open_panel() {  # side button, panel
  xtap "UI/$1"
  panel_up "$2"
}

# A tap on the dimmed backdrop below a panel's window closes it; home shows again once its
# start button takes a press.
close_panel() {  # panel
  xtap "UI/$1/$PANEL_DIM"
  locate UI/StartButton
}

start_xvfb
bind_keys "$NAME"
# Quick test ads: a video is ready soon and short to watch.
export FLOORBOUND_AD_DELAY_MS=200 FLOORBOUND_AD_INIT_DELAY_MS=100 FLOORBOUND_AD_COUNTDOWN_MS=1000
# Through the boot screen's login (its real-name form is off for this drive): the name goes to
# the platform as the player it logged in.
start_game

# The first day: the sign-in panel opens by itself; the first card is claimed at its amount.
wait_for_log -F "the sign-in panel opens"
panel_up DailyReward
wait_element_pixel "$SIGN_IN/Day1/ClaimButton" "$GREEN" "card 1 shows no green claim button"
shot_as signin
xtap "$SIGN_IN/Day1/ClaimButton"
wait_for "p['coin'], p['claimDailyRewardIndex'], p['claimDailyRewardCounts']" "(4000, 1, 1)" "$wait_limit" ||
  fail "claiming card 1 did not pay 3500: $(profile "p['coin'], p['claimDailyRewardIndex']")"
shot_as signin_claimed
close_panel DailyReward

# A level won; then home from the next level's home button.
xtap UI/StartButton
win_level 1
# A tap before the end panel is up only hurries it in.
wait_until_still "$CONTINUE"
tap "$DIM"  # a tap on the end panel: the next level
level_started
home_from=$log_seen
xtap UI/HomeButton
wait_for_log -F "Screen loaded: screens/home.json"
locate UI/StartButton
tail -n +"$((home_from + 1))" "$work/game.log" | grep -q -F "the sign-in panel opens" &&
  fail "the sign-in panel opened again on a claimed day"

# The quests: the level quest met (1/1) and claimed.
open_panel QuestButton DailyQuest
wait_element_pixel "$QUEST1_CLAIM" "$GREEN" "the level quest is not claimable"
shot_as quests
coins=$(profile "p['coin']")
xtap "$QUEST1_CLAIM"
wait_for "p['coin']" $((coins + 300)) "$wait_limit" ||
  fail "the level quest paid no 300 (coins $(profile "p['coin']"))"
wait_for "[(q['questId'], q['claimed']) for q in p['questProgress'][:2]]" "[(1, True), (2, False)]" "$wait_limit" ||
  fail "quest 1 is not marked claimed: $(profile "p['questProgress'][:3]")"
shot_as quests_claimed
close_panel DailyQuest

# The achievements and the library.
open_panel AchievementButton Achievement
wait_pixel 540 600 "$PARCHMENT" "$wait_limit" || fail "the achievements did not open: $(pixel 540 600)"
shot_as achievements
close_panel Achievement
open_panel LibraryButton Library
# Parchment in the middle of its window, between the entries and the detail.
wait_element_pixel UI/Library/Window "$PARCHMENT" "the library did not open"
xtap "$GOBLIN"  # the tap changes nothing
shot_as library
close_panel Library

# The leaderboard wants a name first. The name is typed with the click that focuses the
# field, without a pause: the field takes every key.
type_name() {
  local x y
  locate "$NAME_FIELD"
  read -r x y < <(to_window "$at_x" "$at_y")
  xdotool mousemove --window "$wid" "$x" "$y" click 1 type --delay 300 "$NAME"
}
xtap UI/LeaderboardButton
panel_up SetInfo
wait_element_pixel "$NAME_FIELD" 'r > 240 and g > 240 and b > 240' "the name popup did not open"
type_name
# The country: found by the initials of its pinyin in the search field ("zg", 中国), the
# first row of what the list then shows taken; the profile keeps its English name.
xtap "$SEARCH"
xdotool type --delay 300 zg
send "0 wait $COUNTRY_LIST $((wait_limit * 1000))"  # the list opens with what it finds
first_row="$COUNTRY_LIST@0.5,0.08"
locate "$first_row"
wait_pixel 215 "$at_y" "$FLAG_RED" "$wait_limit" ||
  fail "the search did not find China first: $(pixel 215 "$at_y")"
shot_as country_list
xtap "$first_row"
locate "$COUNTRY"
wait_pixel 225 "$at_y" "$FLAG_RED" "$wait_limit" || fail "the chosen country's flag is not shown"
shot_as name_filled
xtap "$SAVE"
wait_for "p.get('name') is not None" True "$wait_limit" || fail "no name was kept"
# Characters outside the usual keyboard map typed quickly by xdotool can go missing on their
# way through the X server (ASCII never does; hence the slow typing above): should one be
# lost, the name button opens the popup again and the name is typed anew.
for _ in 1 2 3; do
  [[ $(profile "p.get('name')") == "$NAME" ]] && break
  wait_element_pixel "$WORLD_TAB" "$ORANGE" "the leaderboard did not show"
  close_panel Leaderboard
  xtap UI/NameButton
  panel_up SetInfo
  wait_element_pixel "$NAME_FIELD" 'r > 240 and g > 240 and b > 240' "the name popup did not open again"
  xtap "$NAME_FIELD"
  xdotool key --delay 30 --repeat 8 BackSpace
  type_name
  xtap "$SAVE"
  wait_for "p.get('name')" "$NAME" "$wait_limit" && break
done
[[ $(profile "p.get('name')") == "$NAME" ]] || fail "the name was not kept: $(profile "p.get('name')")"
country=$(profile "p.get('country')")
[[ $country == China ]] || fail "the chosen country is \"$country\", not China"
wait_element_pixel "$WORLD_TAB" "$ORANGE" "the leaderboard did not show"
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
wait_for_log -F "the sign-in panel opens"
panel_up DailyReward
wait_element_pixel "$SIGN_IN/WatchCoinButton@0.5,0.7" "$ORANGE" "no video claim button"  # below its caption
shot_as signin_next_day
coins=$(profile "p['coin']")
# The button plays only a video that is ready.
wait_for_video
xtap "$SIGN_IN/WatchCoinButton"
wait_for_log -F "onRewardedVideoAdPlayStart"
wait_for "p['coin'], p['claimDailyRewardIndex'], p['claimDailyRewardCounts']" "($((coins + 8000)), 2, 2)" "$wait_limit" ||
  fail "the video claim did not pay 8000: $(profile "p['coin'], p['claimDailyRewardIndex']")"
shot_as signin_video_claimed
[[ $(profile "[q['claimed'] for q in p['questProgress'] if q['questId'] == 1]") == "[True]" ]] ||
  fail "the claimed quest did not survive the restart"
stop_game
echo "daily panels: $(profile "'coins', p['coin'], 'name', p['name'], 'country', p['country']") in $((SECONDS - started)) s"
