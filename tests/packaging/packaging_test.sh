#!/usr/bin/env bash
# What the build makes for the desktop and the package, checked without
# installing anything: the desktop entry, the manual page against the
# program's own --help, the icons, and one version everywhere.
#   packaging_test.sh PROGRAM SOURCE_DIR BUILD_DIR VERSION
set -u
program=$1 source_dir=$2 build_dir=$3 version=$4
manual=$build_dir/packaging/tagsmith.1
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

desktop-file-validate "$source_dir/packaging/tagsmith.desktop" || fail "the desktop entry is not valid"
grep -qx "Exec=tagsmith --desktop" "$source_dir/packaging/tagsmith.desktop" ||
    fail "the desktop entry does not start the program in its desktop folder"

# Every option --help names is described in the manual page, which groff
# reads without a warning.
options=$("$program" --help | grep -o -- '--\?-[a-z]\+' | sort -u)
[[ -n "$options" ]] || fail "--help names no option"
for option in $options; do
    grep -qF -- "${option//-/\\-}" "$manual" || fail "the manual page does not describe $option"
done
warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$manual" 2>&1 >/dev/null)
[[ -z "$warnings" ]] || fail "the manual page has faults: $warnings"

# Each icon is a square of its size: the plate across the middle, opaque,
# clear at the corners.
for size in 16 22 24 32 48 64 128 256; do
    icon=$build_dir/icons/$size/tagsmith.png
    middle="p{$((size / 2)),$((size / 2))}"
    probe=$(identify -format "%wx%h %[fx:$middle.a] %[fx:p{0,0}.a]" "$icon" 2>&1)
    [[ "$probe" == "${size}x${size} 1 0" ]] ||
        fail "icon $size: \"$probe\", expected ${size}x${size}, opaque in the middle (1), clear at the corner (0)"
done

# One version: the project's, the program's, the manual page's and the
# README's.
[[ "$("$program" --version)" == "tagsmith $version" ]] || fail "--version says \"$("$program" --version)\""
grep -q "\"Tagsmith $version\"" "$manual" || fail "the manual page is not of version $version"
grep -q "^Version $version\.\$" "$source_dir/README.md" || fail "the README does not say \"Version $version.\""

[[ "$failures" -eq 0 ]] && echo "all passed"
exit "$failures"
