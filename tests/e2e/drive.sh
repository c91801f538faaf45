# Shared by the end-to-end drives: a scratch folder, the game's input fed through a named pipe
# by element path, and waits on what the game does (its log, its saved profile) with a
# generous limit, never on a clock. Source it after setting `bin` (the game binary).
#
#   start_driven ARGS...          the game in the background with ARGS, reading the pipe
#   send LINE...                  script lines for the game, each run as it arrives
#   tap PATH                      waits until the element shows, then taps its centre
#   drag_to FROM TO               waits until both show, then drags FROM onto TO
#   locate PATH                   the element's centre in mock-up coordinates (y down) in
#                                 at_x, at_y, for a real pointer (xdotool)
#   wait_for_log [-F] RE [SECS]   waits for a new log line matching RE (a fixed string with -F)
#   wait_for_log_since LINE [-F] RE [SECS]   the same, looking from an earlier line number
#   saw_log [-F] RE               true when a line after the last one waited for matches RE
#   wait_until_still PATH         waits until the element stops moving (a panel opened)
#   stored KEY / profile MEMBER   a stored value / a member of the saved profile (or a Python
#                                 expression over it as p)
#   wait_for_profile MEMBER VALUE [SECS]
#   wait_for MEMBER VALUE SECS   the same, false (not failing) after SECS
#   stop_game                     closes the game as a window manager would; it must exit 0
#
# `wait_for_log` reads the log in order: each call looks only after the line the previous one
# matched, so a drive that waits for "Screen loaded: screens/level.json" twice sees two loads.

work=$(mktemp -d)
game=
log_seen=0
# Seconds any one wait may take. Far longer than a step takes on a loaded 2-core machine; a
# drive that hits it has found a fault, not a slow machine.
wait_limit=${E2E_WAIT_SECONDS:-90}
cleanup_hooks=()
cleanup() {
  [[ -n $game ]] && kill "$game" 2>/dev/null
  for hook in "${cleanup_hooks[@]}"; do "$hook"; done
  # A child that does not stop on the signal must not hold the test up until its timeout.
  until_true "$wait_limit" _no_children || kill -KILL $(jobs -pr) 2>/dev/null
  wait 2>/dev/null
  rm -rf "$work"
}
_no_children() { [[ -z $(jobs -pr) ]]; }
trap cleanup EXIT

fail() {
  echo "FAIL: $*"
  declare -F on_failure >/dev/null && on_failure
  for log in "$work"/*.log; do
    [[ -f $log ]] && { echo "--- $log"; grep -v '^ALSA lib' "$log" | tail -60; }
  done
  exit 1
}

# The game's input: a named pipe it follows, held open here for writing (opened read-write so
# that opening never blocks, whether or not the game has it open yet).
mkfifo "$work/input"
exec {input_fd}<>"$work/input"

send() {
  printf '%s\n' "$@" >&"$input_fd"
}

tap() {  # path
  send "0 wait $1 $((wait_limit * 1000))" "0 tap $1"
}

drag_to() {  # from-path to-path
  send "0 wait $1 $((wait_limit * 1000))" "0 wait $2 $((wait_limit * 1000))" "0 drag $1 $2"
}

game_alive() { [[ -n $game ]] && kill -0 "$game" 2>/dev/null; }

# Starts the game in the background with its log in $work/game.log; sets `game`.
start_driven() {
  log_seen=0
  # Emptied here rather than by the game's redirection, which happens in the new process some
  # time later: until then, a wait would read the log of the game before.
  : >"$work/game.log"
  "$bin" --data-dir "$work/data" --script "$work/input" "$@" >>"$work/game.log" 2>&1 {input_fd}>&- &
  game=$!
}

# Waits for a line after line `from` matching the pattern; sets `log_match` to its number.
_wait_log() {  # from grep-mode pattern [seconds]
  local from=$1 mode=$2 pattern=$3 limit=${4:-$wait_limit} n
  local deadline=$((SECONDS + limit))
  while :; do
    if [[ -f $work/game.log ]]; then
      n=$(tail -n +"$((from + 1))" "$work/game.log" | grep -n -m1 "$mode" -- "$pattern" | cut -d: -f1)
      if [[ -n $n ]]; then
        log_match=$((from + n))
        return 0
      fi
    fi
    game_alive || fail "the game exited while waiting for \"$pattern\" in its log"
    ((SECONDS < deadline)) || fail "no \"$pattern\" in the game's log within $limit s"
    sleep 0.1
  done
}

wait_for_log() {  # [-F] pattern [seconds]
  local mode=-E
  [[ $1 == -F ]] && { mode=-F; shift; }
  _wait_log "$log_seen" "$mode" "$@"
  log_seen=$log_match
}

# The same from an earlier line (a mark kept from `log_seen`), for lines whose order against
# the ones waited for since does not matter; leaves the reading position where it is.
wait_for_log_since() {  # line [-F] pattern [seconds]
  local from=$1 mode=-E
  shift
  [[ $1 == -F ]] && { mode=-F; shift; }
  _wait_log "$from" "$mode" "$@"
}

saw_log() {  # [-F] pattern
  local mode=-E
  [[ $1 == -F ]] && { mode=-F; shift; }
  tail -n +"$((log_seen + 1))" "$work/game.log" 2>/dev/null | grep -q "$mode" -- "$1"
}

locate() {  # path; sets at_x, at_y (not in a subshell: it moves the log position)
  send "0 wait $1 $((wait_limit * 1000))" "0 locate $1"
  wait_for_log -F "Element $1 at "
  read -r at_x at_y < <(sed -n "${log_seen}p" "$work/game.log" |
                        sed -E 's/.* at (-?[0-9]+) (-?[0-9]+)$/\1 \2/')
}

# Waits until the element comes to rest (three locates in a row, frames apart, at the same
# place; two could meet at the turn of an overshooting pop-in): an opening panel has finished
# its animation.
wait_until_still() {  # path
  local last= same=0 deadline=$((SECONDS + wait_limit))
  while :; do
    locate "$1"
    if [[ "$at_x $at_y" == "$last" ]]; then
      ((++same >= 2)) && return 0
    else
      same=0
    fi
    last="$at_x $at_y"
    ((SECONDS < deadline)) || fail "$1 did not come to rest within $wait_limit s"
  done
}

stored() {  # key; read by a second process while the game runs
  (cd / && "$bin" --data-dir "$work/data" --print-store "$1" 2>/dev/null)
}

# A member of the saved profile ("coin"), or a Python expression over it as `p`
# ("p['world']['castles'][0]['buildings'][0]['index']", "4 in p['ownedSkinId']").
profile() {  # member-or-expression
  stored player_data | python3 -c '
import json, sys
p = json.load(sys.stdin)
what = sys.argv[1]
print(p[what] if what.isidentifier() else eval(what))' "$1" 2>/dev/null
}

wait_for_profile() {  # member value [seconds]
  local limit=${3:-$wait_limit}
  local deadline=$((SECONDS + limit))
  until [[ $(profile "$1") == "$2" ]]; do
    game_alive || fail "the game exited while waiting for $1 = $2 (it is $(profile "$1"))"
    ((SECONDS < deadline)) || fail "$1 did not become $2 within $limit s (it is $(profile "$1"))"
    sleep 0.2
  done
}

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

# Polls a command every 0.1 s until it succeeds; false after `seconds`.
until_true() {  # seconds command...
  local deadline=$((SECONDS + $1))
  shift
  until "$@"; do
    ((SECONDS < deadline)) || return 1
    sleep 0.1
  done
}

# SDL turns SIGTERM into its quit event, the same path as closing the window.
stop_game() {
  kill -TERM "$game"
  until_true "$wait_limit" eval '! kill -0 "$game" 2>/dev/null' ||
    fail "the game did not exit within $wait_limit s of SIGTERM"
  wait "$game"
  local status=$?
  game=
  [[ $status == 0 ]] || fail "the game exited with $status"
}
