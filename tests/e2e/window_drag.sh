#!/usr/bin/env bash
# Plays the demo screen in the real SDL window on a virtual X server: drags the gold piece
# onto the chest with xdotool, at the places the game reports for them, hides the window and
# shows it again (the game stops drawing meanwhile and goes on after), closes the game as a
# window manager would, and checks through the saved profile that the drop happened. Keeps a
# screenshot of the display.
#   window_drag.sh <floorbound binary> <artefact folder>
# Exits 77 (skipped) when Xvfb or xdotool is missing.
set -u
bin=$1
out=$2
test_name=e2e_window_drag
source "$(dirname "$0")/xvfb_session.sh"

start_xvfb
start_game --screen demo
wait_for_log -F "Screen loaded: screens/demo.json"
echo "window ${WIDTH}x${HEIGHT}: dragging the gold onto the chest"
xdrag Canvas/Piece Canvas/DropTarget
wait_for_log -F "Demo piece dropped on DropTarget"
shot "$test_name"
# Unmapped, as a minimised window is: nothing is drawn and the game ticks slowly until it shows.
xdotool windowunmap "$wid"
wait_for_log -F "The window is hidden: nothing is drawn"
xdotool windowmap "$wid"
wait_for_log -F "The window shows again"
stop_game
grep -q 'SDL window on x11' "$work/game.log" || fail "the game did not open an X11 window"

value=$(stored demo_drop) || fail "demo_drop not stored"
[[ $value == 1 ]] || fail "demo_drop = '$value'"
echo "demo_drop = 1"
