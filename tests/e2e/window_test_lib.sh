# Helpers for the end-to-end tests: a virtual X display, the program in a real
# window on it, screenshots, pixels and keys. Sourced by the test scripts.

E2E_WORK=""
E2E_XVFB_PID=""
E2E_PROGRAM_PID=""
E2E_WINDOW=""

e2e_fail() {
    echo "FAIL: $*" >&2
    if [[ -n "$E2E_WORK" && -f "$E2E_WORK/shot.png" ]]; then
        cp "$E2E_WORK/shot.png" "${E2E_ARTIFACTS:-.}/e2e-failure.png" 2>/dev/null || true
        echo "the last screenshot is in ${E2E_ARTIFACTS:-.}/e2e-failure.png" >&2
    fi
    exit 1
}

e2e_cleanup() {
    [[ -n "$E2E_PROGRAM_PID" ]] && kill "$E2E_PROGRAM_PID" 2>/dev/null || true
    [[ -n "$E2E_XVFB_PID" ]] && kill "$E2E_XVFB_PID" 2>/dev/null || true
    [[ -n "$E2E_WORK" ]] && rm -rf "$E2E_WORK"
}

# Starts Xvfb on a free display (800 x 600, so the window is shown at 1:1).
e2e_start_display() {
    E2E_WORK=$(mktemp -d)
    trap e2e_cleanup EXIT
    local display
    for display in $(seq 91 140); do
        [[ -e /tmp/.X$display-lock || -e /tmp/.X11-unix/X$display ]] && continue
        Xvfb ":$display" -screen 0 800x600x24 -nolisten tcp >"$E2E_WORK/xvfb.log" 2>&1 &
        E2E_XVFB_PID=$!
        export DISPLAY=":$display"
        for _ in $(seq 1 100); do
            xdotool getdisplaygeometry >/dev/null 2>&1 && return 0
            kill -0 "$E2E_XVFB_PID" 2>/dev/null || break
            sleep 0.1
        done
    done
    e2e_fail "no virtual display could be started"
}

# Starts the program in the work folder and waits for its window.
e2e_start_program() {
    # No sound card is needed: the speaker plays into a dummy audio device.
    (cd "$E2E_WORK" && SDL_AUDIODRIVER=dummy exec "$@") >"$E2E_WORK/program.log" 2>&1 &
    E2E_PROGRAM_PID=$!
    E2E_WINDOW=$(timeout 20 xdotool search --sync --onlyvisible --name '^Tagsmith$' 2>/dev/null | head -n 1) ||
        e2e_fail "no Tagsmith window appeared: $(cat "$E2E_WORK/program.log")"
}

e2e_screenshot() {
    import -window "$E2E_WINDOW" "$E2E_WORK/shot.png" 2>/dev/null || e2e_fail "no screenshot"
}

# Prints "r,g,b" of pixel (x, y) of the last screenshot.
e2e_pixel() {
    convert "$E2E_WORK/shot.png" -format "%[fx:int(255*p{$1,$2}.r+0.5)],%[fx:int(255*p{$1,$2}.g+0.5)],%[fx:int(255*p{$1,$2}.b+0.5)]" info:
}

# Counts the pixels of colour "r,g,b" in the rectangle x, y, width, height.
e2e_count() {
    convert "$E2E_WORK/shot.png" -crop "$4x$5+$2+$3" +repage -fill black +opaque "rgb($1)" -fill white \
        -opaque "rgb($1)" -format "%[fx:int(mean*w*h+0.5)]" info:
}

e2e_expect_pixel() {
    local actual
    actual=$(e2e_pixel "$1" "$2")
    [[ "$actual" == "$3" ]] || e2e_fail "pixel ($1, $2) is $actual, expected $3 ($4)"
}

# Waits until the pixel (x, y) has colour "r,g,b", taking screenshots.
e2e_wait_for_pixel() {
    for _ in $(seq 1 100); do
        e2e_screenshot
        [[ "$(e2e_pixel "$1" "$2")" == "$3" ]] && return 0
        sleep 0.1
    done
    e2e_fail "pixel ($1, $2) never became $3 ($4)"
}

# Waits for the program to end; its exit status goes to E2E_STATUS.
E2E_STATUS=""
e2e_wait_for_exit() {
    for _ in $(seq 1 100); do
        if ! kill -0 "$E2E_PROGRAM_PID" 2>/dev/null; then
            E2E_STATUS=0
            wait "$E2E_PROGRAM_PID" || E2E_STATUS=$?
            E2E_PROGRAM_PID=""
            return 0
        fi
        sleep 0.1
    done
    e2e_fail "the program did not end"
}

# Clicks (x, y) of the window once the pointer stays there: the main screen
# puts the pointer back at (450, 90) after every input step, and a click sent
# before the pointer arrived would land elsewhere.
e2e_click_once() {
    local geometry location left top
    geometry=$(xdotool getwindowgeometry --shell "$E2E_WINDOW")
    left=$(sed -n 's/^X=//p' <<<"$geometry")
    top=$(sed -n 's/^Y=//p' <<<"$geometry")
    for _ in $(seq 1 20); do
        xdotool mousemove --window "$E2E_WINDOW" "$1" "$2"
        sleep 0.3
        location=$(xdotool getmouselocation --shell)
        if [[ "$(sed -n 's/^X=//p' <<<"$location"),$(sed -n 's/^Y=//p' <<<"$location")" == "$((left + $1)),$((top + $2))" ]]; then
            xdotool click 1
            return 0
        fi
    done
    e2e_fail "the pointer never stayed at ($1, $2)"
}

# e2e_click_at X Y [PX PY COLOUR]: clicks (X, Y); with a pixel to wait for,
# clicks again (three times at most) while pixel (PX, PY) has not become
# COLOUR: a busy program may still have been redrawing, and moved the pointer
# away, when the first click came.
e2e_click_at() {
    e2e_click_once "$1" "$2"
    [[ $# -lt 5 ]] && return 0
    local attempt
    for attempt in 1 2 3; do
        for _ in $(seq 1 30); do
            e2e_screenshot
            [[ "$(e2e_pixel "$3" "$4")" == "$5" ]] && return 0
            sleep 0.1
        done
        [[ $attempt -lt 3 ]] && e2e_click_once "$1" "$2"
    done
    e2e_fail "clicking ($1, $2) never made pixel ($3, $4) $5"
}

# Clicks (x, y) until the program ends (three clicks at most); its exit status
# goes to E2E_STATUS.
e2e_click_to_end() {
    local attempt
    for attempt in 1 2 3; do
        e2e_click_once "$1" "$2"
        for _ in $(seq 1 30); do
            kill -0 "$E2E_PROGRAM_PID" 2>/dev/null || { e2e_wait_for_exit; return 0; }
            sleep 0.1
        done
    done
    e2e_fail "clicking ($1, $2) never ended the program"
}
