#!/usr/bin/env bash
# The real program in a real window: a plate is typed, the first PRINT opens
# the press room, PCX is chosen and Return prints at once; "myfile.pcx" must
# hold the plate the screen shows, pixel for pixel.
#   print_pcx_test.sh PROGRAM
set -euo pipefail
source "$(dirname "$0")/window_test_lib.sh"

program=$(realpath "$1")
e2e_start_display
e2e_start_program "$program"

BLUE=0,0,170 CYAN=0,170,170 DARK=85,85,85 YELLOW=255,255,85
e2e_wait_for "the title screen" all e2e_count_over "$YELLOW" 530 185 65 19 20
xdotool key --window "$E2E_WINDOW" space
e2e_wait_for_main_screen

# Down goes from field to field; in the last one it goes back to State. The
# plate is not drawn yet.
e2e_type_plate wy cowboy 1990 jul "Big Sky" Cheyenne

e2e_click_button 560 35 530 23 "PRINT"  # the first of the run opens the press room
e2e_wait_for "the press room" all e2e_pixels_are 5 5 "$CYAN" 80 250 "$DARK" 225 220 "$DARK"
e2e_click 110 310 80 310 "$DARK" "PCX"
e2e_click_button 530 310 500 300 "Return"  # the page is printed straight away

# The main screen is rebuilt once the page is printed, the plate first.
e2e_wait_for_main_screen
e2e_wait_for_file "$E2E_WORK/myfile.pcx"
e2e_expect_pixel 5 5 "$BLUE" "the main screen rebuilt"
e2e_expect_pixel 320 300 "$YELLOW" "Wyoming's yellow plate"

# The plate area (rows 139 to 441) of the picture and of the screen.
convert "$E2E_WORK/myfile.pcx" -crop 640x303+0+139 +repage "$E2E_WORK/picture.png"
convert "$E2E_WORK/shot.png" -crop 640x303+0+139 +repage "$E2E_WORK/screen.png"
size=$(identify -format "%wx%h" "$E2E_WORK/myfile.pcx")
[[ "$size" == 640x480 ]] || e2e_fail "myfile.pcx is $size, not 640x480"
differing=$(compare -metric AE "$E2E_WORK/picture.png" "$E2E_WORK/screen.png" null: 2>&1 || true)
[[ "$differing" == 0 ]] || e2e_fail "$differing pixels of the plate differ between myfile.pcx and the screen"

e2e_quit
[[ "$E2E_STATUS" == 0 ]] || e2e_fail "the program ended with status $E2E_STATUS: $(cat "$E2E_WORK/program.log")"
echo "print: myfile.pcx holds the plate the screen shows"
