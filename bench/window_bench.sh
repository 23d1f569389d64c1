#!/usr/bin/env bash
# The program in a real window on a virtual display, measured from outside:
#   - start: from exec to the window shown with the title screen's first
#     frame (median of several starts), and the memory it holds then;
#   - idle: the CPU the program uses over a stretch of time on the title
#     screen, the main screen with the caret blinking, the about box and the
#     press room;
#   - printing in the window: from the release of PRINT to the port file in
#     place, for a LaserJet 300 DPI portrait page, against the whole
#     `tagsmith print` process for the same page;
#   - memory: the peak resident size of the whole run, after it has printed
#     the largest page there is (Epson 24-pin "360 DPI", landscape).
# The renderer is whatever the program chooses; only the sound goes to SDL's
# dummy device, so that the audio callback runs as on a machine with a card.
#
#   bench/window_bench.sh [PROGRAM] [--starts N] [--idle SECONDS] [--prints N]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../tests/e2e/window_test_lib.sh"

program="$here/../build-release/tagsmith"
starts=7
idle_s=10
prints=7
while (($#)); do
    case $1 in
    --starts) starts=$2; shift 2 ;;
    --idle) idle_s=$2; shift 2 ;;
    --prints) prints=$2; shift 2 ;;
    -*) echo "window_bench: unknown option $1" >&2; exit 2 ;;
    *) program=$1; shift ;;
    esac
done
program=$(realpath "$program")
[[ -x "$program" ]] || { echo "window_bench: no program at $program (build the release preset first)" >&2; exit 2; }
E2E_TIMEOUT_S=${E2E_TIMEOUT_S:-120}

BLUE=0,0,170 CYAN=0,170,170 DARK=85,85,85 YELLOW=255,255,85 GREEN=0,170,0
CLOCK_TICKS=$(getconf CLK_TCK)

now_ns() { date +%s%N; }
median() { sort -n | awk '{v[NR]=$1} END {print (NR % 2) ? v[(NR+1)/2] : (v[NR/2]+v[NR/2+1])/2}'; }
cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
status_kb() { awk -v key="$2:" '$1 == key {print $2}' "/proc/$1/status"; }

# Starts the program in the work folder as a user would, with nothing chosen
# for it but the silent sound device, and waits for its window.
start_program() {
    (cd "$E2E_WORK" && SDL_AUDIODRIVER=dummy exec "$program") >"$E2E_WORK/program.log" 2>&1 &
    E2E_PROGRAM_PID=$!
    E2E_WINDOW=""
    local deadline=$((SECONDS + E2E_TIMEOUT_S))
    until E2E_WINDOW=$(xdotool search --onlyvisible --name '^Tagsmith$' 2>/dev/null | head -n 1) &&
        [[ -n "$E2E_WINDOW" ]]; do
        e2e_check_running "its window was awaited"
        ((SECONDS < deadline)) || e2e_fail "no Tagsmith window appeared in $E2E_TIMEOUT_S s"
    done
}

focus_window() {
    local geometry
    geometry=$(xdotool getwindowgeometry --shell "$E2E_WINDOW")
    E2E_WINDOW_LEFT=$(sed -n 's/^X=//p' <<<"$geometry")
    E2E_WINDOW_TOP=$(sed -n 's/^Y=//p' <<<"$geometry")
    until [[ "$(xdotool getwindowfocus -f 2>/dev/null)" == "$E2E_WINDOW" ]]; do
        e2e_check_running "the window was given the focus"
        xdotool windowfocus "$E2E_WINDOW" 2>/dev/null || true
        sleep 0.1
    done
}

wait_for_title() {
    e2e_wait_for "the title screen" all e2e_count_over "$YELLOW" 530 185 65 19 20
}

stop_program() {
    kill "$E2E_PROGRAM_PID" 2>/dev/null || true
    wait "$E2E_PROGRAM_PID" 2>/dev/null || true
    E2E_PROGRAM_PID=""
}

# CPU over idle_s seconds, as a percentage of one core.
idle_cpu() {
    sleep 1  # whatever the last step started has settled
    local before after
    before=$(cpu_ticks "$E2E_PROGRAM_PID")
    sleep "$idle_s"
    after=$(cpu_ticks "$E2E_PROGRAM_PID")
    awk -v t=$((after - before)) -v hz="$CLOCK_TICKS" -v s="$idle_s" 'BEGIN {printf "%.2f", 100 * t / hz / s}'
}

e2e_start_display
export POINTER_FIFO="$E2E_WORK/pointer"

# --- Start
start_ms=()
for ((run = 0; run < starts; ++run)); do
    rm -f "$E2E_WORK/printer.cfg"
    t0=$(now_ns)
    start_program
    t1=$(now_ns)
    start_ms+=($(((t1 - t0) / 1000000)))
    wait_for_title
    title_rss_kb=$(status_kb "$E2E_PROGRAM_PID" VmRSS)
    stop_program
done
start_median=$(printf '%s\n' "${start_ms[@]}" | median)

# --- Idle, one run through the screens
start_program
focus_window
wait_for_title
idle_title=$(idle_cpu)
xdotool key --window "$E2E_WINDOW" space
e2e_wait_for_main_screen
idle_main=$(idle_cpu)
e2e_click_button 70 35 40 22 "ABOUT"
e2e_wait_for "the about box" 640x300+0+140 true
idle_about=$(idle_cpu)
xdotool key --window "$E2E_WINDOW" Return
e2e_wait_for_main_screen
e2e_click_button 560 68 500 55 "PRINTER SETUP"
e2e_wait_for "the press room" all e2e_pixels_are 5 5 "$CYAN" 80 250 "$DARK" 225 220 "$DARK"
idle_press=$(idle_cpu)

# --- Printing in the window: HP LJ2 at 300 DPI, portrait, to LPT1.PRN
e2e_click 110 205 80 205 "$DARK" "HP LJ2"
e2e_click 255 250 225 250 "$DARK" "300 DPI"
e2e_click 130 112 73 120 170,0,0 "Landscape off"
e2e_click_button 530 310 500 300 "Return"
e2e_wait_for_main_screen
window_ms=()
# The release goes through an xdotool that is already running, so that the
# time is the program's, not that of starting a process.
mkfifo "$E2E_WORK/pointer"
xdotool - <"$E2E_WORK/pointer" &
exec 9>"$E2E_WORK/pointer"
for ((run = 0; run < prints; ++run)); do
    rm -f "$E2E_WORK/LPT1.PRN"
    until e2e_pointer_at 560 35; do
        xdotool mousemove --window "$E2E_WINDOW" 560 35
        sleep 0.05
    done
    xdotool mousedown 1
    sleep 0.05
    # Timed from the release to the file in place (renamed there whole, or
    # closed under its name), which inotify reports as it happens: no poll
    # period is added to the figure.
    elapsed=$(python3 - "$E2E_WORK" LPT1.PRN "$E2E_PROGRAM_PID" <<'PY'
import ctypes, os, select, struct, sys, time
folder, name, pid = sys.argv[1], sys.argv[2].encode(), int(sys.argv[3])
IN_CLOSE_WRITE, IN_MOVED_TO, IN_CLOEXEC = 0x8, 0x80, 0o2000000
libc = ctypes.CDLL(None, use_errno=True)
watch = libc.inotify_init1(IN_CLOEXEC)
if watch < 0 or libc.inotify_add_watch(watch, folder.encode(), IN_CLOSE_WRITE | IN_MOVED_TO) < 0:
    sys.exit("window_bench: inotify: " + os.strerror(ctypes.get_errno()))
pointer = os.open(os.environ["POINTER_FIFO"], os.O_WRONLY)
start = time.monotonic_ns()
os.write(pointer, b"mouseup 1\n")
def arrived():
    # One read holds whole events: a header of 16 bytes, then the name.
    data = os.read(watch, 65536)
    at = 0
    while at < len(data):
        _, _, _, size = struct.unpack_from("iIII", data, at)
        if data[at + 16:at + 16 + size].rstrip(b"\0") == name:
            return True
        at += 16 + size
    return False
while not (select.select([watch], [], [], 1.0)[0] and arrived()):
    os.kill(pid, 0)
print(f"{(time.monotonic_ns() - start) / 1e6:.1f}")
PY
)
    window_ms+=("$elapsed")
    e2e_wait_for_main_screen
done
exec 9>&-
window_median=$(printf '%s\n' "${window_ms[@]}" | median)
cli_ms=()
for ((run = 0; run < prints; ++run)); do
    cli_ms+=("$(cd "$E2E_WORK" && python3 - "$program" <<'PY'
import subprocess, sys, time
start = time.monotonic_ns()
subprocess.run([sys.argv[1], "print", "--printer", "lj2", "--mode", "3", "--portrait", "-o", "cli.prn"], check=True)
print(f"{(time.monotonic_ns() - start) / 1e6:.1f}")
PY
)")
done
cli_median=$(printf '%s\n' "${cli_ms[@]}" | median)
echo "window_bench: print runs, window: ${window_ms[*]} ms; command line: ${cli_ms[*]} ms" >&2
cmp -s "$E2E_WORK/cli.prn" "$E2E_WORK/LPT1.PRN" && same_page=yes || same_page=NO

# --- The largest page: Epson 24-pin at 360 DPI, landscape
e2e_click_button 560 68 500 55 "PRINTER SETUP"
e2e_wait_for "the press room" all e2e_pixels_are 5 5 "$CYAN"
e2e_click 110 295 80 295 "$DARK" "Epson 24 Pin"
e2e_click 255 235 225 235 "$DARK" "360 DPI"
e2e_click 130 112 73 103 "$GREEN" "Landscape on"
e2e_click_button 530 310 500 300 "Return"
e2e_wait_for_main_screen
rm -f "$E2E_WORK/LPT1.PRN"
e2e_click_button 560 35 530 23 "PRINT"
e2e_wait_for_file "$E2E_WORK/LPT1.PRN"
e2e_wait_for_main_screen
peak_kb=$(status_kb "$E2E_PROGRAM_PID" VmHWM)
e2e_quit

cat <<EOF
| Measure | Figure |
|---|---:|
| Start to the title's first frame, median of $starts | $start_median ms |
| Resident at the title screen | $((title_rss_kb / 1024)) MB |
| Idle CPU, title screen (${idle_s} s) | $idle_title % |
| Idle CPU, main screen, caret blinking | $idle_main % |
| Idle CPU, about box | $idle_about % |
| Idle CPU, press room | $idle_press % |
| LaserJet 300 DPI portrait in the window, PRINT released to file in place, median of $prints | $window_median ms |
| The same page by \`tagsmith print\`, whole process, median of $prints | $cli_median ms |
| Ratio window / command line | $(awk -v a="$window_median" -v b="$cli_median" 'BEGIN {printf "%.2f", a / b}') |
| Same bytes from both | $same_page |
| Peak resident size of the run, Epson 24-pin 360 DPI landscape printed | $((peak_kb / 1024)) MB |
EOF
