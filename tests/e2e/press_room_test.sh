#!/usr/bin/env bash
# The real program in a real window: PRINTER SETUP opens the press room, PCX
# and Shade Frames are clicked there, Return leaves it and saves those choices
# in the settings file, and QUIT saves them again.
#   press_room_test.sh PROGRAM
set -euo pipefail
source "$(dirname "$0")/window_test_lib.sh"

program=$(realpath "$1")
e2e_start_display
e2e_start_program "$program"

BLUE=0,0,170 CYAN=0,170,170 GREY=170,170,170 WHITE=255,255,255 DARK=85,85,85 GREEN=0,170,0 YELLOW=255,255,85
e2e_wait_for "the title screen" all e2e_count_over "$YELLOW" 530 185 65 19 20
xdotool key --window "$E2E_WINDOW" space
e2e_wait_for_main_screen

e2e_click_button 560 68 500 55 "PRINTER SETUP"
# The chosen mode is the last thing the press room draws.
e2e_wait_for "the press room, HP PJ at \"90 DPI 16 Color\" as the defaults have it" all \
    e2e_pixels_are 5 5 "$CYAN" 80 250 "$DARK" 225 220 "$DARK"

e2e_click 110 310 80 310 "$DARK" "PCX"  # on its label: the cursor would hide the dot
e2e_wait_for "PCX chosen, HP PJ and its modes gone" all \
    e2e_pixels_are 80 310 "$DARK" 80 250 "$GREY" 225 220 "$GREY"

e2e_click 260 112 203 103 "$GREEN" "Shade Frames"  # off to on, on its label
e2e_wait_for "Shade Frames on: its knob up and green" all e2e_pixels_are 203 103 "$GREEN"

e2e_click_button 530 310 500 300 "Return"
e2e_wait_for_main_screen
e2e_expect_pixel 5 5 "$BLUE" "the main screen rebuilt"
e2e_expect_pixel 530 23 "$WHITE" "PRINT at rest"

# The choices as printer.cfg holds them.
check_settings() {
    local when=$1 settings="$E2E_WORK/printer.cfg"
    [[ -f "$settings" ]] || e2e_fail "$when: no settings file was written"
    local size
    size=$(stat -c %s "$settings")
    [[ "$size" == 148 ]] || e2e_fail "$when: the settings file holds $size bytes, not 148"
    # The 16-bit little-endian word at a byte offset.
    word() { od -An -tu2 --endian=little -j "$1" -N 2 "$settings" | tr -d ' '; }
    local printers
    printers=$(od -An -tu2 --endian=little -j 10 -N 16 "$settings" | tr -s ' ' | sed 's/^ //')
    [[ "$printers" == "0 0 0 0 0 0 0 1" ]] || e2e_fail "$when: printer flags $printers, expected only PCX (7)"
    [[ "$(word 126)" == 1 ]] || e2e_fail "$when: Shade Frames is $(word 126), expected 1"
    [[ "$(word 0)" == 1 ]] || e2e_fail "$when: Landscape is $(word 0), expected it left on"
    [[ "$(word 124)" == 1 ]] || e2e_fail "$when: setupDone is $(word 124), expected 1"
    [[ "$(word 128)" == 0 ]] || e2e_fail "$when: colorPrinting is $(word 128), expected 0 for PCX"
}
# Saved as the press room was left: a crash from here on keeps the choices.
check_settings "after leaving the press room"

e2e_quit
[[ "$E2E_STATUS" == 0 ]] || e2e_fail "the program ended with status $E2E_STATUS: $(cat "$E2E_WORK/program.log")"
check_settings "after QUIT"
echo "press room: PCX and Shade Frames chosen, left by Return, saved at QUIT"
