#!/usr/bin/env bash
# The real program in a real window, in a folder on a disk of its own that is
# full, and then read-only: leaving the press room, printing and QUIT each
# fail, say so, and the program goes on and ends cleanly with the settings
# file as it was, whole, and nothing left beside it.
#   full_disk_test.sh PROGRAM
# The small disk is a tmpfs, which only root may mount: elsewhere the test is
# skipped (status 77), except under CI, where it must run.
set -euo pipefail
source "$(dirname "$0")/window_test_lib.sh"

program=$(realpath "$1")
e2e_start_display
disk="$E2E_WORK/disk"
mkdir "$disk"
if [[ "$(id -u)" != 0 ]]; then
    why="a small disk cannot be mounted: not root"
elif ! mount -t tmpfs -o size=256k,mode=0755 tmpfs "$disk" 2>"$E2E_WORK/mount.log"; then
    why="a small disk cannot be mounted: $(cat "$E2E_WORK/mount.log")"
fi
if [[ -n "${why:-}" ]]; then
    [[ -z "${CI:-}" ]] || e2e_fail "$why"
    echo "SKIP: $why"
    exit 77
fi
full_disk_cleanup() {
    if [[ -n "$E2E_PROGRAM_PID" ]]; then
        kill "$E2E_PROGRAM_PID" 2>/dev/null || true
        wait "$E2E_PROGRAM_PID" 2>/dev/null || true
        E2E_PROGRAM_PID=""
    fi
    umount "$disk" 2>/dev/null || true
    e2e_cleanup
}
trap full_disk_cleanup EXIT

# The settings saved before: the defaults, but LPT2: and no setup done yet, so
# that the first PRINT opens the press room.
words=(1 1 1 1 25  0 0 0 1 0 0 0 0  0 0 0 0 0 0 0 0
       0 0 1 0 0  0 0 1 0 0  0 0 1 0 0  0 1 0 0 0  0 1 0 0 0  0 1 0 0 0  0 1 0 0 0  0 1 0 0 0
       1 0 0 0 0 2 3 4 5 0 0 0 0)
for word in "${words[@]}"; do printf "\\x$(printf %02x "$word")\\x00"; done >"$disk/printer.cfg"
[[ "$(stat -c %s "$disk/printer.cfg")" == 148 ]] || e2e_fail "the old settings file is not 148 bytes"
cp "$disk/printer.cfg" "$E2E_WORK/old.cfg"
# Every block taken.
dd if=/dev/zero of="$disk/filler" bs=4096 2>/dev/null || true

BLUE=0,0,170 CYAN=0,170,170 DARK=85,85,85 GREY=170,170,170 YELLOW=255,255,85
MESSAGE="tagsmith: the settings could not be saved in printer.cfg"

# Starts the program in the small disk's folder and brings up the main screen.
start_in_disk() {
    e2e_start_program env -C "$disk" "$program"
    e2e_wait_for "the title screen" all e2e_count_over "$YELLOW" 530 185 65 19 20
    xdotool key --window "$E2E_WINDOW" space
    e2e_wait_for_main_screen
}

# The program ended well, said why each save failed and kept the old settings.
check_run() {
    local reason=$1 saves=$2
    [[ "$E2E_STATUS" == 0 ]] || e2e_fail "the program ended with status $E2E_STATUS: $(cat "$E2E_WORK/program.log")"
    local told
    told=$(grep -c "^$MESSAGE: $reason\$" "$E2E_WORK/program.log" || true)
    [[ "$told" == "$saves" ]] ||
        e2e_fail "$saves failed saves ($reason), $told told: $(cat "$E2E_WORK/program.log")"
    cmp -s "$disk/printer.cfg" "$E2E_WORK/old.cfg" || e2e_fail "the settings saved before were changed"
    local left
    left=$(cd "$disk" && ls -A | sort | tr '\n' ' ')
    [[ "$left" == "filler printer.cfg " ]] || e2e_fail "files left on the disk: $left"
}

# A full disk: the press room's choice cannot be saved, nor the picture.
start_in_disk
e2e_click_button 560 35 530 23 "PRINT"
e2e_wait_for "the press room" all e2e_pixels_are 5 5 "$CYAN" 80 250 "$DARK" 225 220 "$DARK"
e2e_click 110 310 80 310 "$DARK" "PCX"
e2e_click_button 530 310 500 300 "Return"
# The page fails, and the window that says so waits for a key.
e2e_wait_for "the window telling that the page was not printed" all e2e_pixels_are 180 290 "$GREY" 460 290 "$GREY"
xdotool key --window "$E2E_WINDOW" space
e2e_wait_for_main_screen
e2e_expect_pixel 5 5 "$BLUE" "the main screen rebuilt"
e2e_quit
check_run "No space left on device" 2

# A folder that cannot be written at all.
mount -o remount,ro "$disk" || e2e_fail "the small disk could not be made read-only"
start_in_disk
e2e_click_button 560 68 500 55 "PRINTER SETUP"
e2e_wait_for "the press room" all e2e_pixels_are 5 5 "$CYAN" 80 250 "$DARK" 225 220 "$DARK"
e2e_click_button 530 310 500 300 "Return"
e2e_wait_for_main_screen
e2e_quit
check_run "Read-only file system" 2
echo "full and read-only disk: every failed save told, the settings kept, the program ended cleanly"
