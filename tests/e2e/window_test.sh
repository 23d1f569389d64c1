#!/usr/bin/env bash
# The window as a desktop expects it: titled "Tagsmith", with a small plate
# for its icon; F11 toggles full screen; F12 switches the picture between
# whole-factor scaling (letterboxed in the 800 x 600 full screen) and
# filling the window. Full screen is the window manager's to grant, so this
# test runs one (Openbox) on the virtual display.
#   window_test.sh PROGRAM
set -euo pipefail
source "$(dirname "$0")/window_test_lib.sh"

program=$(realpath "$1")
e2e_start_display
openbox --sm-disable >"$E2E_WORK/openbox.log" 2>&1 &
window_manager=$!
trap 'kill "$window_manager" 2>/dev/null; wait "$window_manager" 2>/dev/null; e2e_cleanup' EXIT
deadline=$((SECONDS + E2E_TIMEOUT_S))
until xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"; do
    kill -0 "$window_manager" 2>/dev/null || e2e_fail "the window manager ended: $(cat "$E2E_WORK/openbox.log")"
    ((SECONDS < deadline)) || e2e_fail "the window manager was not ready in $E2E_TIMEOUT_S s"
    sleep 0.1
done
e2e_start_program "$program"

BLUE=0,0,170 BLACK=0,0,0 YELLOW=255,255,85

# waits until the window measures WIDTHxHEIGHT.
wait_for_window_size() {
    local deadline=$((SECONDS + E2E_TIMEOUT_S)) size=""
    until size=$(xdotool getwindowgeometry "$E2E_WINDOW" | sed -n 's/^ *Geometry: //p') && [[ "$size" == "$1" ]]; do
        e2e_check_running "the window was awaited at $1"
        ((SECONDS < deadline)) || e2e_fail "the window measures $size, not $1, after $E2E_TIMEOUT_S s"
        sleep 0.1
    done
}

e2e_wait_for "the title screen" all e2e_count_over "$YELLOW" 530 185 65 19 20
name=$(xdotool getwindowname "$E2E_WINDOW")
[[ "$name" == Tagsmith ]] || e2e_fail "the window is called \"$name\""
# The first line of a long answer (sed reads it all: head would end the pipe
# early, and xprop's broken pipe would fail the script).
icon=$(xprop -id "$E2E_WINDOW" -notype _NET_WM_ICON | sed -n 1p)
[[ "$icon" == *"Icon (64 x 64):"* ]] || e2e_fail "the window has no 64 x 64 icon: $icon"

# Full screen: the picture at its whole factor, 1, in the middle.
xdotool key --window "$E2E_WINDOW" F11
wait_for_window_size 800x600
e2e_wait_for "the letterboxed title screen" 800x600+0+0 e2e_pixels_are 5 5 "$BLACK" 85 65 "$BLUE" 795 595 "$BLACK"

# Filling: the picture scaled by 1.25 takes the whole screen, corners too.
xdotool key --window "$E2E_WINDOW" F12
e2e_wait_for "the filling title screen" 800x600+0+0 e2e_pixels_are 5 5 "$BLUE" 795 5 "$BLUE"
e2e_count_over "$YELLOW" 662 231 82 24 25 || e2e_fail "the sticker's year is not where the filled picture puts it: $E2E_WHY"

# Back: whole factors, and F11 leaves full screen for the window as it was.
xdotool key --window "$E2E_WINDOW" F12
e2e_wait_for "the letterboxed title screen again" 800x600+0+0 e2e_pixels_are 5 5 "$BLACK" 85 65 "$BLUE"
xdotool key --window "$E2E_WINDOW" F11
wait_for_window_size 640x480
e2e_wait_for "the title screen in its window" all e2e_pixels_are 5 5 "$BLUE" 635 475 "$BLUE"
echo "window: titled Tagsmith with its icon; F11 toggles full screen, F12 fills the window"
