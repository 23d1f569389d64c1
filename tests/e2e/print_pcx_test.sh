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

BLUE=0,0,170 CYAN=0,170,170 DARK=85,85,85 WHITE=255,255,255
e2e_wait_for_pixel 5 5 "$BLUE" "the title screen"
xdotool key --window "$E2E_WINDOW" space
e2e_wait_for_pixel 150 10 "$DARK" "the main screen"

for text in wy cowboy 1990 jul "Big Sky" "Cheyenne"; do
    xdotool type --window "$E2E_WINDOW" --delay 30 "$text"
    xdotool key --window "$E2E_WINDOW" --delay 30 Down
done
# Down in the last field goes back to State; the plate is not drawn yet.

e2e_click_at 560 35 5 5 "$CYAN"  # PRINT: the first of the run opens the press room
e2e_wait_for_pixel 5 5 "$CYAN" "the press room"
e2e_click_at 110 310 80 310 "$DARK"  # PCX
e2e_wait_for_pixel 80 310 "$DARK" "PCX chosen"
e2e_click_at 530 310 150 10 "$DARK"  # Return: the page is printed straight away

for _ in $(seq 1 100); do
    [[ -s "$E2E_WORK/myfile.pcx" ]] && break
    sleep 0.1
done
[[ -s "$E2E_WORK/myfile.pcx" ]] || e2e_fail "no myfile.pcx was written"
e2e_wait_for_pixel 150 10 "$DARK" "the main screen rebuilt"
e2e_wait_for_pixel 320 300 255,255,85 "Wyoming's yellow plate"
e2e_screenshot

# The plate area (rows 139 to 441) of the picture and of the screen.
convert "$E2E_WORK/myfile.pcx" -crop 640x303+0+139 +repage "$E2E_WORK/picture.png"
convert "$E2E_WORK/shot.png" -crop 640x303+0+139 +repage "$E2E_WORK/screen.png"
size=$(identify -format "%wx%h" "$E2E_WORK/myfile.pcx")
[[ "$size" == 640x480 ]] || e2e_fail "myfile.pcx is $size, not 640x480"
differing=$(compare -metric AE "$E2E_WORK/picture.png" "$E2E_WORK/screen.png" null: 2>&1 || true)
[[ "$differing" == 0 ]] || e2e_fail "$differing pixels of the plate differ between myfile.pcx and the screen"

e2e_click_to_end 560 100  # QUIT
[[ "$E2E_STATUS" == 0 ]] || e2e_fail "the program ended with status $E2E_STATUS: $(cat "$E2E_WORK/program.log")"
echo "print: myfile.pcx holds the plate the screen shows"
