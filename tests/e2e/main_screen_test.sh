#!/usr/bin/env bash
# The real program in a real window: past the title screen, the six plate
# texts are typed into the main screen, SHOW PLATE is clicked and draws them,
# and QUIT ends the program without writing a settings file.
#   main_screen_test.sh PROGRAM
set -euo pipefail
source "$(dirname "$0")/window_test_lib.sh"

program=$(realpath "$1")
e2e_start_display
e2e_start_program "$program"

WHITE=255,255,255 DARK=85,85,85 YELLOW=255,255,85 RED=170,0,0 BLACK=0,0,0
e2e_wait_for "the title screen" all e2e_count_over "$YELLOW" 530 185 65 19 20
xdotool key --window "$E2E_WINDOW" space

# The main screen: the sunken panel (150, 10)-(489, 125) with the fields.
e2e_wait_for_main_screen
e2e_expect_pixel 489 125 "$WHITE" "the panel's bottom-right"
e2e_expect_pixel 536 88 "$WHITE" "QUIT at rest"

# Return and Down move between the fields (Tab is typed into a field); each
# field is given with the left end and the middle row of its text.
e2e_type_field "mo" Return 240 26             # State
e2e_type_field "show me" Return 240 54        # License
e2e_type_field "93" Down 420 26               # Year
e2e_type_field "sep" Return 420 54            # Month
e2e_type_field "Tagsmith" Down 265 82         # Top Frame
e2e_type_field "Show-Me State" Up 265 110     # Bottom Frame, back to Top Frame
state=$(e2e_count "$BLACK" 238 20 20 12)
(( state > 20 )) || e2e_fail "the State field does not show MO ($state black pixels)"

e2e_click_button 70 100 21 88 "SHOW PLATE"

# Missouri's plate with the typed texts: the frame bands, the licence across
# the middle (the last thing drawn), SEP and 93 on the top corners.
e2e_wait_for "the plate" 640x350+0+130 e2e_count_over "$YELLOW" 100 230 440 110 2000
e2e_expect_pixel 120 140 "$WHITE" "the top frame band"
e2e_expect_pixel 519 439 "$DARK" "the bottom frame band"
e2e_expect_pixel 300 215 "$RED" "Missouri's plate body"
sep=$(e2e_count "$YELLOW" 45 185 86 19)
year=$(e2e_count "$YELLOW" 530 185 65 19)
(( sep > 20 && year > 20 )) || e2e_fail "the sticker is missing ($sep yellow pixels for SEP, $year for 93)"
top=$(e2e_count "$DARK" 122 142 396 42)
(( top > 200 )) || e2e_fail "the top frame text is missing ($top dark grey pixels)"

e2e_quit
[[ "$E2E_STATUS" == 0 ]] || e2e_fail "the program ended with status $E2E_STATUS: $(cat "$E2E_WORK/program.log")"
[[ ! -e "$E2E_WORK/printer.cfg" ]] || e2e_fail "a settings file was written"
echo "main screen: a typed plate shown by SHOW PLATE, ended by QUIT"
