#!/usr/bin/env bash
# A new player's first start in the real window on a virtual X server, driven with xdotool:
# the embedded platform asks for a real name, the player types a name and an identity card
# number and submits, the bar fills and the home screen comes; a second start goes straight
# to the bar. In between the player sets a name in the name popup, which goes to the platform,
# and the leaderboard shows the player ranked. Waits on the game's log and on what the window
# shows, and keeps a screenshot of the form, the bar, the home screen, the popup and the
# leaderboard.
#   boot_login.sh <floorbound binary> <artefact folder>
# Exits 77 (skipped) when Xvfb, xdotool or ImageMagick's import is missing.
set -u
bin=$1
out=$2
test_name=e2e_boot
source "$(dirname "$0")/xvfb_session.sh"
for tool in import xkbcomp; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done

# The README's test player.
NAME="测试玩家"
ID_CARD=110105199003071239

# Waits until the game's log has a line matching `pattern` (grep -E), for up to `seconds`.
wait_log() {  # pattern seconds
  for _ in $(seq $(($2 * 10))); do
    grep -qE "$1" "$work/game.log" && return 0
    kill -0 "$game" 2>/dev/null || fail "the game exited"
    sleep 0.1
  done
  return 1
}

# Waits until the window's pixel at a mock-up point does (or, with "!", does not) look like
# `r g b` within 24 per channel.
wait_rgb() {  # x y "r g b" seconds [!]
  local want=($3) got
  for _ in $(seq $(($4 * 5))); do
    got=($(pixel "$1" "$2"))
    if [[ ${#got[@]} == 3 ]]; then
      local near=1
      for i in 0 1 2; do
        local d=$((got[i] - want[i]))
        ((d < -24 || d > 24)) && near=0
      done
      [[ ${5:-} == "!" ]] && near=$((1 - near))
      ((near)) && return 0
    fi
    kill -0 "$game" 2>/dev/null || fail "the game exited"
    sleep 0.2
  done
  echo "pixel at $1,$2: ${got[*]:-none}"
  return 1
}

# A click into a text input, then the text as a person types it. The short pauses are the
# hand's: a key pressed in the very frame of the click can go missing. Whatever went wrong,
# the platform's answer tells, and the drive types again.
type_into() {  # x y text (mock-up point of a text input)
  click "$1" "$2"
  sleep 0.3
  xdotool type --delay 80 "$3"
  sleep 0.3
}

clear_input() {  # x y
  click "$1" "$2"
  sleep 0.3
  xdotool key --delay 30 --repeat 24 BackSpace
}

received() { grep -c 'Received:' "$work/game.log"; }

WHITE="255 255 255"
GREEN="126 217 87"
NAME_FIELD_LEFT="300 790"   # the white name input of the form, left of its text
BAR_START="180 1620"        # the progress bar's first tenth
# The sign-in panel's backdrop: it reaches past the screen's edges, so 0.9 of the way down is
# below the panel's window and still on the screen.
SIGN_IN_DIM=UI/DailyReward/Dim@0.5,0.9
POPUP_FIELD=UI/SetInfo/Window/Content/Username
SAVE=UI/SetInfo/Window/Content/Save
WORLD_TAB=UI/Leaderboard/Window/Content/TabWorld

start_xvfb
bind_keys "$NAME"
[[ -e $work/data ]] && fail "the data folder is not empty"
start_game

# The first start: the platform wants a real name.
wait_log 'Received: \{"errno":1,.*"need_real_name":1' "$wait_limit" || fail "no login asking for a real name"
[[ -n $(stored uid) ]] || fail "the player id was not stored before the form"
wait_rgb $NAME_FIELD_LEFT "$WHITE" "$wait_limit" || fail "the verification form did not show"
shot "${test_name}_form"

for attempt in 1 2 3; do
  type_into 540 790 "$NAME"
  type_into 540 940 "$ID_CARD"
  wait_rgb 200 940 "$WHITE" "$wait_limit" || fail "the form is gone"
  shot "${test_name}_form_filled"
  answers=$(received)
  click 540 1290  # 提交认证
  until_true "$wait_limit" eval '(($(received) > answers))' || fail "no answer to the verification"
  tail -1 < <(grep 'Received:' "$work/game.log") | grep -q '"can_entry_game":1' && break
  grep 'Received:' "$work/game.log" | tail -1
  [[ $attempt == 3 ]] && fail "the verification was not accepted"
  echo "typing again"
  clear_input 540 790
  clear_input 540 940
done
wait_rgb $BAR_START "$GREEN" "$wait_limit" || fail "the bar does not fill"
shot "${test_name}_bar"
wait_log 'Loaded: the home screen' "$wait_limit" || fail "the bar never finished"
wait_rgb $NAME_FIELD_LEFT "$WHITE" "$wait_limit" ! || fail "the boot screen stayed"
shot "${test_name}_home"

# A name for the leaderboard: the popup sends it to the platform, which then ranks the player.
DISPLAY_NAME="Mo & Li"
# The first day opens the sign-in panel over the home screen: a tap beside it closes it.
wait_log 'the sign-in panel opens' "$wait_limit" || fail "the sign-in panel did not open on the first day"
xtap "$SIGN_IN_DIM"
xtap UI/NameButton
# Its window pops in: the field is clicked once it has come to rest.
wait_until_still UI/SetInfo/Window/Close
locate "$POPUP_FIELD"
type_into "$at_x" "$at_y" "$DISPLAY_NAME"
shot "${test_name}_name_typed"
xtap "$SAVE"
wait_log 'SetInfo: the platform keeps the name' "$wait_limit" ||
  fail "the platform did not take the name: $(grep 'SetInfo' "$work/game.log" | tail -1)"
[[ $(stored player_data | python3 -c 'import json,sys; print(json.load(sys.stdin).get("name"))') == "$DISPLAY_NAME" ]] ||
  fail "the profile did not keep the name"
# The leaderboard opens by itself and shows the player first of one.
wait_log 'Leaderboard: world page 1 of 1 players: 1 rows, own rank 1' "$wait_limit" ||
  fail "the leaderboard did not show the player: $(grep 'Leaderboard:' "$work/game.log" | tail -1)"
wait_until_still "$WORLD_TAB"
shot "${test_name}_leaderboard"
first_uid=$(stored uid)
grep -qF "$ID_CARD" "$work/game.log" && fail "the identity card number is in the log"
grep -qF "$NAME" "$work/game.log" && fail "the real name is in the log"
stop_game

# The second start: the platform knows the player; no form, straight to the bar and home.
start_game
wait_log 'Received: \{"errno":1,.*"need_real_name":0' "$wait_limit" || fail "the second login asked again"
wait_log 'Loaded: the home screen' "$wait_limit" || fail "the second start did not reach home"
wait_rgb $NAME_FIELD_LEFT "$WHITE" "$wait_limit" ! || fail "the boot screen stayed"
shot "${test_name}_second_home"
stop_game
[[ $(stored uid) == "$first_uid" ]] || fail "the player id changed: $first_uid, then $(stored uid)"
echo "logged in as $first_uid, verified, and in again without the form"
