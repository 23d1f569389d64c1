#!/usr/bin/env bash
# The real program in a real window: it starts, shows the title screen with
# Missouri's sample plate, goes on to the main screen on a key press and ends
# on its QUIT button, writing no settings file.
#   title_screen_test.sh PROGRAM
set -euo pipefail
source "$(dirname "$0")/window_test_lib.sh"

program=$(realpath "$1")
e2e_start_display
e2e_start_program "$program"

BLUE=0,0,170 GREY=170,170,170 WHITE=255,255,255 DARK=85,85,85 YELLOW=255,255,85 RED=170,0,0
# The sticker's year, top right, is the last thing the title screen draws.
e2e_wait_for "the title screen" all e2e_count_over "$YELLOW" 530 185 65 19 20
size=$(identify -format "%wx%h" "$E2E_WORK/shot.png")
[[ "$size" == 640x480 ]] || e2e_fail "the window shows $size, expected 640x480"
e2e_expect_pixel 5 5 "$BLUE" "the blue screen"

# The raised title panel (150, 70)-(480, 100) and its caption.
e2e_expect_pixel 150 70 "$WHITE" "top-left of the raised bevel"
e2e_expect_pixel 480 100 "$DARK" "bottom-right of the raised bevel"
e2e_expect_pixel 155 95 "$GREY" "the panel's face"
e2e_expect_pixel 320 110 "$BLUE" "below the panel"
yellow=$(e2e_count "$YELLOW" 152 72 327 27)
(( yellow > 150 )) || e2e_fail "the caption is missing ($yellow yellow pixels)"
left=$(e2e_count "$YELLOW" 152 72 163 27)
right=$(e2e_count "$YELLOW" 315 72 164 27)
(( left > yellow / 3 && right > yellow / 3 )) || e2e_fail "the caption is not centred ($left left, $right right)"

# Missouri's red plate with the sample sticker: "SEP" top left, "93" top right.
e2e_expect_pixel 300 380 "$RED" "Missouri's plate body"
sep=$(e2e_count "$YELLOW" 45 185 86 19)
(( sep > 20 )) || e2e_fail "the sticker's month is missing ($sep yellow pixels for SEP)"

# A key leads on to the main screen; its QUIT button ends the program.
xdotool key --window "$E2E_WINDOW" space
e2e_wait_for_main_screen
e2e_quit
[[ "$E2E_STATUS" == 0 ]] || e2e_fail "the program ended with status $E2E_STATUS: $(cat "$E2E_WORK/program.log")"
[[ ! -e "$E2E_WORK/printer.cfg" ]] || e2e_fail "a settings file was written"
echo "title screen: shown with its sample plate, left by a key, ended by QUIT"
