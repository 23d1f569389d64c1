#!/usr/bin/env bash
# A user's whole journey with the real program in a real window: the title
# screen, a plate designed and shown, the about box, a State that names no
# state, the press room, a page printed to the PCX picture and one to a port
# file, QUIT; then a second run that prints with the saved settings, without
# the press room.
#   journey_test.sh PROGRAM
set -euo pipefail
source "$(dirname "$0")/window_test_lib.sh"

program=$1
[[ "$program" == */* ]] && program=$(realpath "$program")
e2e_start_display

BLUE=0,0,170 CYAN=0,170,170 DARK=85,85,85 YELLOW=255,255,85 RED=170,0,0 GREY=170,170,170

# Past the title screen to the main screen.
start_run() {
    e2e_start_program "$program"
    e2e_wait_for "the title screen" all e2e_count_over "$YELLOW" 530 185 65 19 20
    xdotool key --window "$E2E_WINDOW" space
    e2e_wait_for_main_screen
}

# Kansas's red plate with the licence in yellow across its middle.
kansas_shown() { e2e_count_over "$YELLOW" 100 230 440 110 2000 && e2e_pixels_are 30 300 "$RED"; }

# PRINT, and the page in FILE once it is written anew: a page is renamed
# into place whole, so the file is a new one.
file_id() { stat -c %i "$1" 2>/dev/null || echo none; }
print_to() {
    local file=$1 before
    before=$(file_id "$file")
    e2e_click_button 560 35 530 23 "PRINT"
    e2e_wait_for "$(basename "$file") written anew" all eval '[[ "$(file_id "'"$file"'")" != "'"$before"'" ]]'
    e2e_wait_for_file "$file"
}

# Empties the State field, which has the focus after a plate was drawn, and
# types TEXT into it.
retype_state() {
    xdotool key --window "$E2E_WINDOW" End BackSpace BackSpace
    e2e_type_field "$1" Return 240 26
}

start_run
e2e_type_plate ks "tag 1994" 1994 jun "Sunflower State" "Wheat County"
e2e_click_button 70 100 21 88 "SHOW PLATE"
e2e_wait_for "Kansas's plate" 640x350+0+130 kansas_shown

# ABOUT: its window over the plate, closed by a key, the plate back as it was.
plate=$(e2e_area_sum 640x340+0+140)
e2e_click_button 70 31 40 22 "ABOUT"
e2e_wait_for "the about box" all eval '[[ "$(e2e_area_sum 640x340+0+140)" != "$plate" ]]'
xdotool key --window "$E2E_WINDOW" space
e2e_wait_for "the plate back after the about box" all eval '[[ "$(e2e_area_sum 640x340+0+140)" == "$plate" ]]'

# A State that names no state: its window instead of a plate, closed by a
# click; the last plate stays.
retype_state zz
e2e_click_button 70 100 21 88 "SHOW PLATE"
e2e_wait_for "the invalid-state window" all eval '[[ "$(e2e_area_sum 640x340+0+140)" != "$plate" ]]'
xdotool mousemove --window "$E2E_WINDOW" 450 90 click 1
e2e_wait_for "the plate back after the invalid state" all eval '[[ "$(e2e_area_sum 640x340+0+140)" == "$plate" ]]'
retype_state ks

# The first PRINT of the run opens the press room: PCX, then the page.
e2e_click_button 560 35 530 23 "PRINT"
e2e_wait_for "the press room" all e2e_pixels_are 5 5 "$CYAN" 80 250 "$DARK"
e2e_click 110 310 80 310 "$DARK" "PCX"
e2e_click_button 530 310 500 300 "Return"
e2e_wait_for_file "$E2E_WORK/myfile.pcx"
e2e_wait_for "the main screen after the picture" 640x350+0+130 kansas_shown
size=$(identify -format "%wx%h" "$E2E_WORK/myfile.pcx")
[[ "$size" == 640x480 ]] || e2e_fail "myfile.pcx is $size, not 640x480"

# PRINTER SETUP: the LaserJet II on LPT1:, printed to its port file.
e2e_click_button 560 68 500 55 "PRINTER SETUP"
e2e_wait_for "the press room again" all e2e_pixels_are 5 5 "$CYAN" 80 310 "$DARK"
e2e_click 110 205 80 205 "$DARK" "HP LJ2"
e2e_click_button 530 310 500 300 "Return"
e2e_wait_for "the main screen after the press room" 640x350+0+130 kansas_shown
print_to "$E2E_WORK/LPT1.PRN"
[[ "$(head -c 2 "$E2E_WORK/LPT1.PRN" | od -An -c | tr -d ' ')" == '033E' ]] ||
    e2e_fail "LPT1.PRN does not start with the PCL reset"
e2e_wait_for "the main screen after printing" 640x350+0+130 kansas_shown
e2e_quit
[[ "$E2E_STATUS" == 0 ]] || e2e_fail "the first run ended with status $E2E_STATUS: $(cat "$E2E_WORK/program.log")"
[[ "$(stat -c %s "$E2E_WORK/printer.cfg")" == 148 ]] || e2e_fail "printer.cfg is not a whole record"

# The second run prints with the saved settings straight away: no press room.
start_run
e2e_type_field "ks" Down 240 26
e2e_type_field "again" Down 240 54
print_to "$E2E_WORK/LPT1.PRN"
e2e_wait_for_main_screen
e2e_expect_pixel 5 5 "$BLUE" "the main screen, never the press room"
[[ "$(head -c 2 "$E2E_WORK/LPT1.PRN" | od -An -c | tr -d ' ')" == '033E' ]] ||
    e2e_fail "the second LPT1.PRN does not start with the PCL reset"
e2e_quit
[[ "$E2E_STATUS" == 0 ]] || e2e_fail "the second run ended with status $E2E_STATUS: $(cat "$E2E_WORK/program.log")"
echo "journey: designed, about, invalid state, press room, PCX and LPT1 printed, saved and printed again"
