# Shared by the window tests: a virtual X server, the game in its real window, and a player's
# hand (xdotool). Source it after setting `bin` (the game) and `out` (the artefact folder);
# it brings drive.sh's input pipe and waits along. Exits 77 (skipped) when a tool is missing.
#
#   start_xvfb                    a virtual display of its own
#   start_game ARGS...            the game in its window; waits for the window to show
#   shot NAME                     a screenshot of the display into the artefact folder
#   xtap PATH / xdrag FROM TO     real pointer input (xdotool) at elements found by path
#   click X Y / drag FX FY TX TY  real pointer input at mock-up coordinates
#   pixel X Y / is_pixel X Y COND / wait_pixel X Y COND SECS   the window's colour at a
#                                 mock-up point ("r g b"; COND a Python test over r, g, b)
#   bind_keys TEXT                spare keys bound to TEXT's characters, for typing it

for tool in Xvfb xdotool python3; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done

source "$(dirname "${BASH_SOURCE[0]}")/drive.sh"

xvfb=
stop_xvfb() { [[ -n $xvfb ]] && kill "$xvfb" 2>/dev/null; }
cleanup_hooks+=(stop_xvfb)

# A screenshot of the whole display into the artefact folder.
shot() {
  command -v import >/dev/null || return 0
  import -window root "$out/$1.png" 2>/dev/null && echo "screenshot: $out/$1.png"
}

on_failure() { [[ -n $xvfb ]] && shot "${test_name:-e2e}_failure"; }

# Xvfb picks a free display itself and tells which on fd 3, so parallel runs never collide.
start_xvfb() {
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
  xvfb=$!
  until_true "$wait_limit" test -s "$work/display" || fail "Xvfb did not start"
  export DISPLAY=:$(head -1 "$work/display")
  # The display number comes before the server takes clients on a loaded machine: wait until
  # one can talk to it.
  until_true "$wait_limit" xdotool getmouselocation >/dev/null 2>&1 ||
    fail "Xvfb on $DISPLAY takes no clients"
}

_window_up() { grep -q 'SDL window on' "$work/game.log" 2>/dev/null || ! game_alive; }

_find_window() {
  wid=$(xdotool search --onlyvisible --name '^Floorbound$' 2>/dev/null | head -1)
  [[ -n $wid ]] && geometry=$(xdotool getwindowgeometry --shell "$wid" 2>/dev/null)
}

# Starts the game with the given arguments and waits for its window; sets `wid`, WIDTH, HEIGHT.
start_game() {
  local attempt geometry=
  for attempt in 1 2; do
    start_driven "$@"
    # The game reports its window once its renderer is made, which may have made the window
    # anew: only then is the window found the one that stays.
    until_true "$wait_limit" _window_up
    if game_alive && grep -q 'SDL window on' "$work/game.log"; then
      until_true "$wait_limit" _find_window || fail "no Floorbound window"
      break
    fi
    game_alive && fail "the game opened no window within $wait_limit s"
    wait "$game" 2>/dev/null
    game=
    # A server busy with a loaded machine may refuse the first connection: one more try.
    if [[ $attempt == 1 ]] && grep -q 'x11 not available' "$work/game.log"; then
      until_true "$wait_limit" xdotool getmouselocation >/dev/null 2>&1 && continue
    fi
    fail "the game exited before its window showed"
  done
  eval "$geometry"
}

# Mock-up coordinates (1080x1920, y down) to window pixels, through the letterbox.
to_window() {
  awk -v x="$1" -v y="$2" -v w="$WIDTH" -v h="$HEIGHT" 'BEGIN {
    s = w / 1080; if (h / 1920 < s) s = h / 1920;
    vw = int(1080 * s + 0.5); vh = int(1920 * s + 0.5);
    printf "%d %d\n", int((w - vw) / 2) + x * s, int((h - vh) / 2) + y * s }'
}

# The pauses inside a gesture pace the hand like a player's; they wait for nothing.
click() {  # x y (mock-up)
  local x y
  read -r x y < <(to_window "$1" "$2")
  xdotool mousemove --window "$wid" "$x" "$y"
  sleep 0.05
  xdotool mousedown 1
  sleep 0.05
  xdotool mouseup 1
}

drag() {  # from-x from-y to-x to-y (mock-up)
  local fx fy tx ty steps=12
  read -r fx fy < <(to_window "$1" "$2")
  read -r tx ty < <(to_window "$3" "$4")
  xdotool mousemove --window "$wid" "$fx" "$fy"
  sleep 0.05
  xdotool mousedown 1
  for i in $(seq 1 $steps); do
    xdotool mousemove --window "$wid" $((fx + (tx - fx) * i / steps)) $((fy + (ty - fy) * i / steps))
    sleep 0.03
  done
  xdotool mouseup 1
}

xtap() {  # path
  locate "$1"
  click "$at_x" "$at_y"
}

xdrag() {  # from-path to-path
  locate "$1"
  local fx=$at_x fy=$at_y
  locate "$2"
  drag "$fx" "$fy" "$at_x" "$at_y"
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
