# Shared by the window tests: a virtual X server, the game in its real window, and a player's
# hand (xdotool). Source it after setting `bin` (the game) and `out` (the artefact folder).
# Exits 77 (skipped) when a tool is missing.

for tool in Xvfb xdotool python3; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done

work=$(mktemp -d)
xvfb=
game=
cleanup() {
  [[ -n $game ]] && kill "$game" 2>/dev/null
  [[ -n $xvfb ]] && kill "$xvfb" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

# A screenshot of the whole display into the artefact folder.
shot() {
  command -v import >/dev/null || return 0
  import -window root "$out/$1.png" 2>/dev/null && echo "screenshot: $out/$1.png"
}

fail() {
  echo "FAIL: $*"
  [[ -n $xvfb ]] && shot "${test_name:-e2e}_failure"
  for log in "$work"/*.log; do
    [[ -f $log ]] && { echo "--- $log"; grep -v '^ALSA lib' "$log" | tail -40; }
  done
  exit 1
}

# Xvfb picks a free display itself and tells which on fd 3, so parallel runs never collide.
start_xvfb() {
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
  xvfb=$!
  for _ in $(seq 100); do
    [[ -s $work/display ]] && break
    sleep 0.1
  done
  [[ -s $work/display ]] || fail "Xvfb did not start"
  export DISPLAY=:$(head -1 "$work/display")
  # The display number comes before the server takes clients on a loaded machine: wait until
  # one can talk to it.
  for _ in $(seq 100); do
    xdotool getmouselocation >/dev/null 2>&1 && return 0
    sleep 0.1
  done
  fail "Xvfb on $DISPLAY takes no clients"
}

# Starts the game with the given arguments and waits for its window; sets `wid`, WIDTH, HEIGHT.
start_game() {
  local attempt
  for attempt in 1 2; do
    "$bin" --data-dir "$work/data" "$@" >"$work/game.log" 2>&1 &
    game=$!
    wid=
    for _ in $(seq 300); do
      wid=$(xdotool search --onlyvisible --name '^Floorbound$' 2>/dev/null | head -1)
      [[ -n $wid ]] && break
      kill -0 "$game" 2>/dev/null || break
      sleep 0.1
    done
    [[ -n $wid ]] && break
    wait "$game" 2>/dev/null
    game=
    # A server busy with a loaded machine may refuse the first connection: one more try.
    [[ $attempt == 1 ]] && grep -q 'x11 not available' "$work/game.log" && sleep 1 && continue
    fail "the game exited before its window showed"
  done
  [[ -n $wid ]] || fail "no Floorbound window"
  eval "$(xdotool getwindowgeometry --shell "$wid")"
}

# SDL turns SIGTERM into its quit event, the same path as closing the window.
stop_game() {
  kill -TERM "$game"
  wait "$game"
  local status=$?
  game=
  [[ $status == 0 ]] || fail "the game exited with $status"
}

# Mock-up coordinates (1080x1920, y down) to window pixels, through the letterbox.
to_window() {
  awk -v x="$1" -v y="$2" -v w="$WIDTH" -v h="$HEIGHT" 'BEGIN {
    s = w / 1080; if (h / 1920 < s) s = h / 1920;
    vw = int(1080 * s + 0.5); vh = int(1920 * s + 0.5);
    printf "%d %d\n", int((w - vw) / 2) + x * s, int((h - vh) / 2) + y * s }'
}

click() {  # x y (mock-up)
  local x y
  read -r x y < <(to_window "$1" "$2")
  xdotool mousemove --window "$wid" "$x" "$y"
  sleep 0.15
  xdotool mousedown 1
  sleep 0.1
  xdotool mouseup 1
}

drag() {  # from-x from-y to-x to-y (mock-up)
  local fx fy tx ty steps=12
  read -r fx fy < <(to_window "$1" "$2")
  read -r tx ty < <(to_window "$3" "$4")
  xdotool mousemove --window "$wid" "$fx" "$fy"
  sleep 0.2
  xdotool mousedown 1
  sleep 0.15
  for i in $(seq 1 $steps); do
    xdotool mousemove --window "$wid" $((fx + (tx - fx) * i / steps)) $((fy + (ty - fy) * i / steps))
    sleep 0.04
  done
  sleep 0.2
  xdotool mouseup 1
}
