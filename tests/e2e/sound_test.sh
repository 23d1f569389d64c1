#!/usr/bin/env bash
# The real program in a real window, its sound recorded by SDL's disk audio
# driver: a press on the press room's door knob plays the whole sweep, 144
# tones of 12 ms (1.728 s), every one there and in order; a second sweep is cut
# by closing the window, and nothing of it sounds after the close.
#   sound_test.sh PROGRAM
set -euo pipefail
source "$(dirname "$0")/window_test_lib.sh"
analyse="$(dirname "$0")/door_knob_audio.py"

program=$(realpath "$1")
e2e_start_display
export SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$E2E_WORK/sound.raw"
e2e_start_program "$program"

CYAN=0,170,170 DARK=85,85,85 YELLOW=255,255,85
e2e_wait_for "the title screen" all e2e_count_over "$YELLOW" 530 185 65 19 20
xdotool key --window "$E2E_WINDOW" space
e2e_wait_for_main_screen
e2e_click_button 560 68 500 55 "PRINTER SETUP"
e2e_wait_for "the press room" all e2e_pixels_are 5 5 "$CYAN" 80 250 "$DARK" 225 220 "$DARK"

# Waiting looks at the recording's length, and at its newest part only, so
# that the test itself takes little CPU from the program while it plays.
recorded() { echo $(($(stat -c %s "$SDL_DISKAUDIOFILE" 2>/dev/null || echo 0) / 2)); }
# e2e_wait_for_recording DESCRIPTION SAMPLES: until that much is recorded.
e2e_wait_for_recording() {
    local deadline=$((SECONDS + E2E_TIMEOUT_S))
    until (($(recorded) >= $2)); do
        ((SECONDS < deadline)) || e2e_fail "$1: the recording stopped at $(recorded) samples"
        e2e_check_running "$1 was awaited"
        sleep 0.2
    done
}
# e2e_wait_for_sound DESCRIPTION FROM: until something sounds after sample FROM.
e2e_wait_for_sound() {
    local deadline=$((SECONDS + E2E_TIMEOUT_S))
    until python3 "$analyse" --sound "$SDL_DISKAUDIOFILE" "$2"; do
        ((SECONDS < deadline)) || e2e_fail "$1: not heard in $E2E_TIMEOUT_S s"
        e2e_check_running "$1 was awaited"
        sleep 0.2
    done
}

SWEEP_SAMPLES=82944  # 144 tones of 12 ms at 48 kHz
# The knob sounds while the button is held on it: held until the sweep is
# heard, then let go; the sweep plays out whole.
knob() { xdotool mousemove --window "$E2E_WINDOW" 561 185 mousedown 1; }
before=$(recorded)
knob
e2e_wait_for_sound "the sweep" "$before"
xdotool mouseup 1
e2e_wait_for_recording "the whole sweep" $((before + 2 * SWEEP_SAMPLES))
bursts=$(python3 "$analyse" "$SDL_DISKAUDIOFILE" "$before")
read -r _ _ ended tones length shortest longest in_order median <<<"$(sed -n 1p <<<"$bursts")"
echo "sweep: $tones tones, $length samples, tones $shortest to $longest samples, median $median"
[[ $(wc -l <<<"$bursts") == 1 && "$ended" == 1 ]] || e2e_fail "not one sweep and silence: $bursts"
[[ "$tones" == 144 && "$in_order" == 1 ]] || e2e_fail "the sweep held $tones of its 144 tones ($bursts)"
# Every tone whole and most exactly 12 ms, so the sweep lasts at least its
# 1.728 s. A tone comes out longer only where the machine held the program
# up for longer than the sound's lead allows (on a busy machine, now and
# then); the sound's own tests hold every tone to 576 samples exactly.
((median == 576)) || e2e_fail "the tones lasted $median samples, not 576"
((length >= SWEEP_SAMPLES)) || e2e_fail "the sweep lasted $length samples, less than $SWEEP_SAMPLES"
((shortest == 576)) || e2e_fail "a tone was cut to $shortest samples"

# The second sweep is cut by closing the window once 40 of its tones (0.48 s)
# were recorded: the speaker stops there, and the program ends.
before=$(recorded)
knob
e2e_wait_for_sound "the second sweep" "$before"
xdotool mouseup 1
e2e_wait_for_recording "40 tones of the second sweep" $(($(recorded) + 40 * 576))
kill -TERM "$E2E_PROGRAM_PID"  # SDL takes it as the window closed
e2e_wait_for_exit
bursts=$(python3 "$analyse" "$SDL_DISKAUDIOFILE" "$before")
read -r _ _ ended tones length shortest longest in_order _ <<<"$(sed -n 1p <<<"$bursts")"
echo "cut sweep: $tones tones, $length samples"
[[ $(wc -l <<<"$bursts") == 1 ]] || e2e_fail "sound after the close: $bursts"
[[ "$in_order" == 1 && "$tones" -lt 144 ]] || e2e_fail "the cut sweep was not cut, or went on as a chirp: $bursts"
echo "sound: the sweep whole and on time, silence from the close"
