# Helpers for the end-to-end tests: a virtual X display, the program in a real
# window on it, screenshots, pixels, keys and clicks. Sourced by the test
# scripts.
#
# Every wait here waits for the condition it needs (a picture finished and
# still, the pointer where it was sent, a file, the process gone) and gives up
# only after E2E_TIMEOUT_S seconds, so that the tests pass on a busy machine.
# The short sleeps inside the loops only space the looks apart.

E2E_TIMEOUT_S=${E2E_TIMEOUT_S:-60}
E2E_WORK=""
E2E_XVFB_PID=""
E2E_PROGRAM_PID=""
E2E_WINDOW=""
E2E_WINDOW_LEFT=""
E2E_WINDOW_TOP=""
# Why the last check of a picture failed, for the failure message.
E2E_WHY=""

# Under the sanitizers: the allocation the system's D-Bus library keeps to the
# end is not the program's; the leak checker skips it and nothing else.
E2E_SUPPRESSIONS="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/lsan_suppressions.txt"
export LSAN_OPTIONS="suppressions=$E2E_SUPPRESSIONS${LSAN_OPTIONS:+:$LSAN_OPTIONS}"

e2e_fail() {
    echo "FAIL: $*" >&2
    if [[ -n "$E2E_WORK" && -f "$E2E_WORK/shot.png" ]]; then
        cp "$E2E_WORK/shot.png" "${E2E_ARTIFACTS:-.}/e2e-failure.png" 2>/dev/null || true
        echo "the last screenshot is in ${E2E_ARTIFACTS:-.}/e2e-failure.png" >&2
    fi
    exit 1
}

# Ends the program and the display, and waits until both are gone, so that
# the display is free again when the script ends.
e2e_cleanup() {
    local pid
    for pid in "$E2E_PROGRAM_PID" "$E2E_XVFB_PID"; do
        [[ -n "$pid" ]] || continue
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
    [[ -n "$E2E_WORK" ]] && rm -rf "$E2E_WORK"
    return 0
}

# Fails with the program's output when the program has ended unasked.
e2e_check_running() {
    kill -0 "$E2E_PROGRAM_PID" 2>/dev/null ||
        e2e_fail "the program ended while $1: $(cat "$E2E_WORK/program.log")"
}

# Starts Xvfb on a free display (800 x 600, so the window is shown at 1:1).
# The server's lock file decides who has a display: it is taken before the
# server listens and given up only once it has stopped listening, so a server
# still shutting down keeps its display, and of two started at once on the
# same display one ends. The display is ours when its lock names our server.
# Without -noreset the server would start over whenever its last client left,
# and a client connecting at that moment is turned away.
e2e_start_display() {
    E2E_WORK=$(mktemp -d)
    trap e2e_cleanup EXIT
    local display deadline=$((SECONDS + E2E_TIMEOUT_S))
    for display in $(seq 91 190); do
        [[ -e /tmp/.X$display-lock ]] && continue
        Xvfb ":$display" -screen 0 800x600x24 -nolisten tcp -noreset >"$E2E_WORK/xvfb.log" 2>&1 &
        E2E_XVFB_PID=$!
        export DISPLAY=":$display"
        until [[ "$(tr -d ' \n' 2>/dev/null </tmp/.X$display-lock)" == "$E2E_XVFB_PID" ]] &&
            xdotool getdisplaygeometry >/dev/null 2>&1; do
            # Ended: the display was someone else's after all; try the next.
            kill -0 "$E2E_XVFB_PID" 2>/dev/null || continue 2
            ((SECONDS < deadline)) || e2e_fail "no virtual display was ready in $E2E_TIMEOUT_S s"
            sleep 0.1
        done
        return 0
    done
    e2e_fail "no virtual display could be started: $(cat "$E2E_WORK/xvfb.log")"
}

# Starts the program in the work folder, waits for its window and gives it
# the keyboard focus, as a window manager would.
e2e_start_program() {
    # No sound card is needed: the speaker plays into a dummy audio device,
    # unless the test chose another in SDL_AUDIODRIVER.
    # The picture reaches the window through SDL's software renderer: OpenGL
    # on a virtual display is Mesa's software driver, which is unloaded at
    # exit and leaves allocations the leak checker can then tie to no library.
    (cd "$E2E_WORK" && SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy} SDL_RENDER_DRIVER=software SDL_FRAMEBUFFER_ACCELERATION=0 exec "$@") \
        >"$E2E_WORK/program.log" 2>&1 &
    E2E_PROGRAM_PID=$!
    local deadline=$((SECONDS + E2E_TIMEOUT_S))
    E2E_WINDOW=""
    while [[ -z "$E2E_WINDOW" ]]; do
        e2e_check_running "its window was awaited"
        ((SECONDS < deadline)) || e2e_fail "no Tagsmith window appeared in $E2E_TIMEOUT_S s"
        E2E_WINDOW=$(xdotool search --onlyvisible --name '^Tagsmith$' 2>/dev/null | head -n 1) || true
        [[ -n "$E2E_WINDOW" ]] || sleep 0.2
    done
    local geometry
    geometry=$(xdotool getwindowgeometry --shell "$E2E_WINDOW") || e2e_fail "the window has no geometry"
    E2E_WINDOW_LEFT=$(sed -n 's/^X=//p' <<<"$geometry")
    E2E_WINDOW_TOP=$(sed -n 's/^Y=//p' <<<"$geometry")
    until [[ "$(xdotool getwindowfocus -f 2>/dev/null)" == "$E2E_WINDOW" ]]; do
        e2e_check_running "the window was given the focus"
        ((SECONDS < deadline)) || e2e_fail "the window never took the keyboard focus"
        xdotool windowfocus "$E2E_WINDOW" 2>/dev/null || true
        sleep 0.1
    done
}

# Takes a screenshot of the window into shot.png; a busy X server may refuse
# one now and then, so it is tried again until the time limit.
e2e_screenshot() {
    local deadline=$((SECONDS + E2E_TIMEOUT_S))
    until import -window "$E2E_WINDOW" "$E2E_WORK/next.png" 2>"$E2E_WORK/import.log"; do
        e2e_check_running "a screenshot was taken"
        ((SECONDS < deadline)) || e2e_fail "no screenshot in $E2E_TIMEOUT_S s: $(cat "$E2E_WORK/import.log")"
        sleep 0.2
    done
    mv "$E2E_WORK/next.png" "$E2E_WORK/shot.png"
}

# Prints "r,g,b" of pixel (x, y) of the last screenshot.
e2e_pixel() {
    local at="p{$1,$2}"
    convert "$E2E_WORK/shot.png" \
        -format "%[fx:int(255*$at.r+0.5)],%[fx:int(255*$at.g+0.5)],%[fx:int(255*$at.b+0.5)]" info:
}

# Counts the pixels of colour "r,g,b" in the rectangle x, y, width, height.
# They are marked first in a colour no screen shows, so that black and white
# count like any other colour.
e2e_count() {
    convert "$E2E_WORK/shot.png" -crop "$4x$5+$2+$3" +repage -fill "rgb(1,2,3)" -opaque "rgb($1)" \
        -fill black +opaque "rgb(1,2,3)" -fill white -opaque "rgb(1,2,3)" -format "%[fx:int(mean*w*h+0.5)]" info:
}

e2e_expect_pixel() {
    local actual
    actual=$(e2e_pixel "$1" "$2")
    [[ "$actual" == "$3" ]] || e2e_fail "pixel ($1, $2) is $actual, expected $3 ($4)"
}

# Checks for the waits below, on the last screenshot; a failed one says why in
# E2E_WHY.
#   e2e_pixels_are X Y COLOUR [X Y COLOUR ...]: every pixel has its colour.
e2e_pixels_are() {
    local actual
    while (($# >= 3)); do
        actual=$(e2e_pixel "$1" "$2")
        [[ "$actual" == "$3" ]] || { E2E_WHY="pixel ($1, $2) is $actual, not $3"; return 1; }
        shift 3
    done
}

#   e2e_count_over COLOUR X Y WIDTH HEIGHT MINIMUM: more than MINIMUM pixels
#   of the rectangle have the colour.
e2e_count_over() {
    local count
    count=$(e2e_count "$1" "$2" "$3" "$4" "$5")
    ((count > $6)) || { E2E_WHY="$count pixels of $1 in ${4}x$5+$2+$3, not over $6"; return 1; }
}

# A fingerprint of the area WIDTHxHEIGHT+X+Y of the last screenshot.
e2e_area_sum() {
    convert "$E2E_WORK/shot.png" -crop "$1" +repage rgb:- | md5sum
}

# e2e_wait_for DESCRIPTION AREA CHECK [ARGS...]: takes screenshots until CHECK
# passes on two in a row whose AREA (WIDTHxHEIGHT+X+Y, "all" for the whole
# window) is the same, so that the picture is whole and the program has
# stopped drawing there; wait for the last thing drawn. The screen's blinking
# caret must lie outside AREA. The last screenshot is the one that passed.
e2e_wait_for() {
    local description=$1 area=$2
    shift 2
    [[ "$area" == all ]] && area=640x480+0+0
    local deadline=$((SECONDS + E2E_TIMEOUT_S)) previous="" current
    E2E_WHY=""
    while :; do
        e2e_screenshot
        if "$@"; then
            current=$(e2e_area_sum "$area")
            [[ "$current" == "$previous" ]] && return 0
            previous=$current
            E2E_WHY="the picture was still changing"
        else
            previous=""
        fi
        ((SECONDS < deadline)) || e2e_fail "$description: not shown in $E2E_TIMEOUT_S s ($E2E_WHY)"
        e2e_check_running "$description was awaited"
        sleep 0.3
    done
}

# Waits for the program to end; its exit status goes to E2E_STATUS.
E2E_STATUS=""
e2e_wait_for_exit() {
    local deadline=$((SECONDS + E2E_TIMEOUT_S))
    while kill -0 "$E2E_PROGRAM_PID" 2>/dev/null; do
        ((SECONDS < deadline)) || e2e_fail "the program did not end in $E2E_TIMEOUT_S s"
        sleep 0.1
    done
    E2E_STATUS=0
    wait "$E2E_PROGRAM_PID" || E2E_STATUS=$?
    E2E_PROGRAM_PID=""
}

# True when the pointer is at (x, y) of the window.
e2e_pointer_at() {
    local location
    location=$(xdotool getmouselocation --shell)
    [[ "$(sed -n 's/^X=//p' <<<"$location"),$(sed -n 's/^Y=//p' <<<"$location")" == \
        "$((E2E_WINDOW_LEFT + $1)),$((E2E_WINDOW_TOP + $2))" ]]
}

# e2e_click X Y PX PY COLOUR DESCRIPTION: presses the left button at (X, Y) of
# the window and holds it until the program shows that it saw the press there
# (pixel (PX, PY) becomes COLOUR: a push button drawn pressed, a choice
# marked), then lets it go. Held like that, no press can pass unseen however
# busy the program is, and every click acts at most once.
#
# The main screen puts the pointer back at its resting place when it is
# entered and after every input step, and on a busy machine that can happen
# after the pointer was brought to (X, Y) for a click. The press is made again
# only when the pointer is seen to have left (X, Y) while it was held: then
# the press came too early or too late to choose anything (a push button acts
# on a release over it; the press room, where choices act on the press, never
# moves the pointer).
e2e_click() {
    local x=$1 y=$2 description=$6
    local deadline=$((SECONDS + E2E_TIMEOUT_S))
    while :; do
        until e2e_pointer_at "$x" "$y"; do
            ((SECONDS < deadline)) || e2e_fail "$description: the pointer never stayed at ($x, $y)"
            e2e_check_running "the pointer was brought to ($x, $y)"
            xdotool mousemove --window "$E2E_WINDOW" "$x" "$y"
            sleep 0.1
        done
        xdotool mousedown 1
        while :; do
            e2e_screenshot
            if e2e_pixels_are "$3" "$4" "$5"; then
                if e2e_pointer_at "$x" "$y"; then
                    xdotool mouseup 1
                    return 0
                fi
                break
            fi
            e2e_pointer_at "$x" "$y" || break
            if ((SECONDS >= deadline)); then
                xdotool mouseup 1
                e2e_fail "$description: pressing ($x, $y) showed nothing in $E2E_TIMEOUT_S s ($E2E_WHY)"
            fi
            e2e_check_running "a press at ($x, $y) was held"
            sleep 0.1
        done
        xdotool mouseup 1
        echo "$description: the pointer was moved off ($x, $y) while the button was held; pressing again" >&2
    done
}

# e2e_click_button X Y LEFT TOP DESCRIPTION: clicks (X, Y) on the push button
# whose top-left corner is (LEFT, TOP); held, it is drawn pressed, with a
# black corner.
e2e_click_button() {
    e2e_click "$1" "$2" "$3" "$4" 0,0,0 "$5"
}

# The main screen, whole: the sunken panel's corner and the last field drawn,
# Bot. Frame, whose bottom-right corner is white. The caret blinks in the
# State field, above the compared area.
e2e_wait_for_main_screen() {
    e2e_wait_for "the main screen" 640x440+0+40 e2e_pixels_are 150 10 85,85,85 431 119 255,255,255
}

# e2e_type_field TEXT KEY LEFT CENTRE: types TEXT into the main screen's field
# being edited, whose text starts at LEFT and is centred on row CENTRE, then
# KEY, which moves on to another field; waits until the field shows its last
# letter and the caret has left it. The PC's key buffer holds fifteen keys,
# so a busy program could lose more typed at once: one field at a time.
e2e_type_field() {
    local text=$1 key=$2 left=$3 centre=$4
    xdotool type --window "$E2E_WINDOW" --delay 30 "$text"
    xdotool key --window "$E2E_WINDOW" "$key"
    local last=$((left + (${#text} - 1) * 8))
    e2e_wait_for "\"$text\" typed" "$((${#text} * 8 + 2))x12+$((left - 1))+$((centre - 6))" \
        e2e_count_over 0,0,0 "$last" "$((centre - 4))" 7 8 0
}

# e2e_type_plate STATE LICENSE YEAR MONTH TOP BOTTOM: types the six fields in
# turn from State, Down taking each to the next (from the last back to State).
e2e_type_plate() {
    e2e_type_field "$1" Down 240 26    # State
    e2e_type_field "$2" Down 240 54    # License
    e2e_type_field "$3" Down 420 26    # Year
    e2e_type_field "$4" Down 420 54    # Month
    e2e_type_field "$5" Down 265 82    # Top Frame
    e2e_type_field "$6" Down 265 110   # Bottom Frame
}

# Clicks QUIT on the main screen and waits for the program to end; its exit
# status goes to E2E_STATUS.
e2e_quit() {
    e2e_click_button 560 100 535 87 "QUIT"
    e2e_wait_for_exit
}

# Waits until the file exists, is not empty and its size stays the same.
e2e_wait_for_file() {
    local deadline=$((SECONDS + E2E_TIMEOUT_S)) size previous=""
    while :; do
        size=$(stat -c %s "$1" 2>/dev/null || true)
        [[ -n "$size" && "$size" != 0 && "$size" == "$previous" ]] && return 0
        previous=$size
        ((SECONDS < deadline)) || e2e_fail "$(basename "$1") was not written whole in $E2E_TIMEOUT_S s"
        e2e_check_running "$(basename "$1") was awaited"
        sleep 0.3
    done
}
