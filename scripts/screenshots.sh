#!/usr/bin/env bash
# Takes the README's pictures of the program in a real window on a virtual
# display, used as a person would use it: the title screen, the main screen
# with a plate, the press room and the printing window.
#   scripts/screenshots.sh [PROGRAM] [FOLDER]
# PROGRAM defaults to build/tagsmith, FOLDER to docs/screenshots.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
program=$(realpath "${1:-$root/build/tagsmith}")
folder=$(realpath -m "${2:-$root/docs/screenshots}")
mkdir -p "$folder"
source "$root/tests/e2e/window_test_lib.sh"

e2e_start_display
# LPT1: goes to a command that never reads, so that the printing window stays
# up with the page half sent until Esc.
echo "LPT1: command sleep 600" >"$E2E_WORK/ports.cfg"
e2e_start_program "$program"
keep() { cp "$E2E_WORK/shot.png" "$folder/$1.png"; echo "$folder/$1.png"; }

BLUE=0,0,170 CYAN=0,170,170 DARK=85,85,85 YELLOW=255,255,85
e2e_wait_for "the title screen" all e2e_count_over "$YELLOW" 530 185 65 19 20
keep title

xdotool key --window "$E2E_WINDOW" space
e2e_wait_for_main_screen
e2e_type_plate ks "tag 1994" 1994 jun "Sunflower State" "Wheat County"
e2e_click_button 70 100 21 88 "SHOW PLATE"
e2e_wait_for "the plate" 640x350+0+130 e2e_count_over "$YELLOW" 100 230 440 110 2000
# The pointer rests in the top strip, away from the plate.
keep main

e2e_click_button 560 68 500 55 "PRINTER SETUP"
e2e_wait_for "the press room" all e2e_pixels_are 5 5 "$CYAN" 80 250 "$DARK" 225 220 "$DARK"
keep pressroom
e2e_click_button 530 310 500 300 "Return"
e2e_wait_for_main_screen

e2e_click_button 560 35 530 23 "PRINT"
# The printing window: its red title bar over the main screen's grey panel,
# and the press pictured in its middle.
e2e_wait_for "the printing window" 300x180+170+100 e2e_pixels_are 200 110 170,0,0 320 240 170,170,170
keep printing
xdotool key --window "$E2E_WINDOW" Escape
e2e_wait_for_main_screen
e2e_quit
