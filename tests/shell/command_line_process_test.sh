#!/bin/bash
# The built program run as a user's script runs it: no display, a folder of
# its own. Checks exit statuses, standard output and error, and files left.
set -u
program=$1
version=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
unset DISPLAY WAYLAND_DISPLAY
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

out=$("$program" --version); status=$?
[ "$status" -eq 0 ] && [ "$out" = "tagsmith $version" ] || fail "--version: status $status, \"$out\""

out=$("$program" --help); status=$?
[ "$status" -eq 0 ] && [[ $out == *"tagsmith print --list"* ]] || fail "--help: status $status"

err=$("$program" print --printer laser 2>&1 >/dev/null); status=$?
[ "$status" -eq 2 ] && [ "$err" = 'tagsmith: unknown printer "laser" (lj2, dj500, dj500c, pj, ps, ep9, ep24 or pcx)' ] ||
    fail "unknown printer: status $status, \"$err\""

"$program" print --printer pcx --state KS --licence "ABC 123" -o - > plate.pcx; status=$?
[ "$status" -eq 0 ] || fail "pcx to standard output: status $status"
[ "$(head -c 1 plate.pcx | od -An -tx1 | tr -d ' ')" = "0a" ] || fail "standard output holds no PCX picture"

"$program" print --printer lj2 --mode 0 -o /no/such/folder/page.prn 2> err.txt; status=$?
[ "$status" -eq 1 ] || fail "unwritable output: status $status"
[ "$(wc -l < err.txt)" -eq 1 ] || fail "unwritable output: not one line: $(cat err.txt)"

"$program" print --printer ep9 --mode 0 > stdout.txt; status=$?
[ "$status" -eq 0 ] && [ -s LPT1.PRN ] && [ ! -s stdout.txt ] || fail "print to the port: status $status"

# PNG and PDF pictures come from a module of their own: the program starts
# without cairo, and loads the module only for such a picture.
ldd "$program" | grep -q cairo && fail "the program itself loads cairo"
[ -f "$(dirname "$program")/tagsmith-export.so" ] || fail "no export module beside the program"
"$program" print --state KS --format png -o - > plate.png; status=$?
[ "$status" -eq 0 ] && [ "$(head -c 4 plate.png | tail -c 3)" = "PNG" ] || fail "png to standard output: status $status"
"$program" print --printer ps --format pdf; status=$?
[ "$status" -eq 0 ] && [ "$(head -c 5 myfile.pdf)" = "%PDF-" ] || fail "pdf to myfile.pdf: status $status"

# The window is a module of its own: the program starts without SDL, and
# without a display says so in one line once the module has been loaded.
ldd "$program" | grep -q SDL && fail "the program itself loads SDL"
[ -f "$(dirname "$program")/tagsmith-window.so" ] || fail "no window module beside the program"
err=$("$program" 2>&1); status=$?
[ "$status" -eq 1 ] && [ "$err" = "tagsmith: cannot open a window: no display (neither DISPLAY nor WAYLAND_DISPLAY is set)" ] ||
    fail "no display: status $status, \"$err\""

# --desktop works in a folder of its own under the data home, made before
# the window is opened; without a home to put it in, it says so.
err=$(HOME="$work/home" XDG_DATA_HOME= "$program" --desktop 2>&1); status=$?
[ "$status" -eq 1 ] && [[ $err == "tagsmith: cannot open a window: "* ]] || fail "--desktop: status $status, \"$err\""
[ "$(stat -c %a "$work/home/.local/share/tagsmith" 2>&1)" = 700 ] || fail "--desktop made no private folder"
err=$(env -u HOME -u XDG_DATA_HOME "$program" --desktop 2>&1); status=$?
[ "$status" -eq 1 ] && [ "$err" = "tagsmith: no folder to work in: HOME is not set to an absolute path" ] ||
    fail "--desktop without a home: status $status, \"$err\""

leftover=$(ls | sort | tr '\n' ' ')
[ "$leftover" = "LPT1.PRN err.txt home myfile.pdf plate.pcx plate.png stdout.txt " ] || fail "files left: $leftover"

# A damaged font in the current directory is named once, and the plate is
# printed in the 8 x 8 font all the same.
mkdir damaged && cd damaged || exit 1
echo "not a font" > BOLD.CHR
err=$("$program" print --printer pcx --state KS --licence "ABC 123" -o plate.pcx 2>&1); status=$?
[ "$status" -eq 0 ] && [ -s plate.pcx ] && [ "$err" = 'tagsmith: data file "BOLD.CHR" is damaged and is not used' ] ||
    fail "damaged font: status $status, \"$err\""
cd .. || exit 1

# What a killed save left beside printer.cfg a while ago goes at the start of
# the window program; one made a moment ago may be another run's, and stays.
mkdir killed && cd killed || exit 1
echo "the record" > printer.cfg
echo "half" > printer.cfg.new-abcd1234
touch -d "2 minutes ago" printer.cfg.new-abcd1234
echo "in flight" > printer.cfg.new-efgh5678
"$program" 2>/dev/null
left=$(ls | sort | tr '\n' ' ')
[ "$left" = "printer.cfg printer.cfg.new-efgh5678 " ] && [ "$(cat printer.cfg)" = "the record" ] ||
    fail "an abandoned save at the start: left $left"
cd .. || exit 1

[ "$failures" -eq 0 ] && echo "all passed"
exit "$failures"
