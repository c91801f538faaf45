# Playing levels in a drive: the level screen's elements by path, its start (and interstitial),
# the solver's moves and the outcome, each step waiting for what the game logs. Source it after
# drive.sh (or xvfb_session.sh), with `levels` set to the floorbound-levels binary.
#
#   level_started [SHOT]          waits for the level screen; an interstitial at its start is
#                                 waited out (SHOT names a screenshot taken while it shows), and
#                                 the cards of the pieces the level introduces are closed (their
#                                 number in `cards`; `on_card`, when a drive defines it, runs
#                                 while each shows)
#   play LEVEL T:S...             drops the hero on each floor, waiting for each move to end
#   solution LEVEL                the solver's moves as "t:s" words
#   wait_for_outcome "Level N won"   the outcome of the level being played
#   wait_for_video                waits until a rewarded video is ready to play
#   win_level LEVEL               all of the above for a level won with the solver's moves
#   close_sign_in LINE            waits for the home screen's sign-in panel, opened on a new
#                                 day since log line LINE, and closes it on its backdrop

LEVEL=World/LevelRoot/Level
HERO_HOME=$LEVEL/HeroTower/HeroSlot/HeroDrag
# The dimmed screen around the end panel, below the panel: a tap there goes on (or retries).
DIM=UI/EndPanel/Dim@0.5,0.94
CONTINUE=UI/EndPanel/Panel/ContinueButton
END_HOME=UI/EndPanel/Panel/HomeButton
TUTORIAL_CONTINUE=UI/Tutorial/GuideGO/Round2/Continue
CARD_BUTTON=UI/Introduction/Cover/Card/Button
floor_path() { echo "$LEVEL/VisitTower$1/Slot2_$2"; }

solution() { "$levels" solve --level "$1" | awk '/^  [0-9]+\./ {printf "%s:%s ", $3, $5}'; }

interstitials=0
level_started() {  # [screenshot]
  local before=$log_seen card
  wait_for_log -F "Screen loaded: screens/level.json"
  level_from=$log_seen
  hero=$HERO_HOME
  # The level screen asks for the interstitial while it sets up, before it reports the load.
  local shown
  shown=$(sed -n "1,${log_seen}p" "$work/game.log" | grep -c 'AdSdk: show interstitial [^:]*$')
  if ((shown > interstitials)); then
    interstitials=$shown
    locate AdOverlay/Close
    [[ -n ${1:-} ]] && declare -F shot >/dev/null && shot "$1"
    wait_for_log -F "Developer callback onInterstitialAdClose"
  fi
  # The level says, as it sets up, how many new pieces it shows on cards before the first drag.
  wait_for_log_since "$before" "Pieces to introduce: [0-9]+"
  cards=$(sed -n "${log_match}p" "$work/game.log" | sed -E 's/.*Pieces to introduce: ([0-9]+).*/\1/')
  for ((card = 0; card < cards; card++)); do
    declare -F on_card >/dev/null && on_card "$card"
    tap "$CARD_BUTTON"
    wait_for_log -F "Introduced "
  done
}

# Logged before the end of the move that decided it, hence looked for from the level's start.
wait_for_outcome() {  # "Level N won|lost"
  wait_for_log_since "$level_from" -F "$1"
}

# Level 1's tutorial holds the first move until its button is pressed; `on_tutorial`, when a
# drive defines it, runs while the button shows.
play() {  # level moves...
  local level=$1 t s
  shift
  for move in "$@"; do
    t=${move%:*}
    s=${move#*:}
    drag_to "$hero" "$(floor_path "$t" "$s")"
    if [[ $level == 1 ]]; then
      locate "$TUTORIAL_CONTINUE"
      declare -F on_tutorial >/dev/null && on_tutorial
      tap "$TUTORIAL_CONTINUE"
    fi
    wait_for_log -F "Move to floor $t:$s ended"
    hero=$(floor_path "$t" "$s")/HeroDrag
  done
}

# A video is ready once one has loaded since the last one started playing.
wait_for_video() {
  local last
  last=$(grep -n -F "Developer onRewardedVideoAdPlayStart" "$work/game.log" | tail -1 | cut -d: -f1)
  wait_for_log_since "${last:-0}" -F "Developer onRewardedVideoAdLoaded"
}

win_level() {  # level
  level_started
  play "$1" $(solution "$1")
  wait_for_outcome "Level $1 won"
  wait_for_profile curLevelIndex $(($1 + 1))
}

# The home screen opens the sign-in panel over itself on a day not yet claimed; a tap on its
# dimmed backdrop closes it. The backdrop reaches past the screen's edges: 0.9 of the way down
# it is below every panel's window and still on the screen. The home screen is there again once
# its start button takes a press.
PANEL_DIM=Dim@0.5,0.9
SIGN_IN_DIM=UI/DailyReward/$PANEL_DIM
close_sign_in() {  # log line the home screen's load came after
  wait_for_log_since "$1" -F "the sign-in panel opens"
  tap "$SIGN_IN_DIM"
  locate UI/StartButton
}
