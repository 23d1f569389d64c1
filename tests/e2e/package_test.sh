#!/usr/bin/env bash
# The Debian package as a user meets it: built from the package preset,
# installed with apt-get, used from folders of its own (a page printed, the
# window opened from the desktop entry's command), and removed again.
#   package_test.sh          (as root; the package must not be installed yet)
# Leaves the machine as it found it, also when a check fails.
set -euo pipefail
cd "$(dirname "$0")/../.."
source tests/e2e/window_test_lib.sh

[[ $(id -u) -eq 0 ]] || e2e_fail "installing the package needs root"
# Installed whole, and known to dpkg in any state short of removed.
installed() { [[ "$(dpkg-query -W -f='${db:Status-Abbrev}' tagsmith 2>/dev/null)" == ii* ]]; }
present() {
    local status
    status=$(dpkg-query -W -f='${db:Status-Abbrev}' tagsmith 2>/dev/null) || return 1
    [[ "${status:1:1}" != n ]]
}
present && e2e_fail "tagsmith is installed already; this test would remove it"

export E2E_ARTIFACTS=build-package
cmake --preset package >/dev/null
cmake --build --preset package -- -j2
cpack --preset package >/dev/null
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:[A-Z]*=//p' build-package/CMakeCache.txt)
package=build-package/tagsmith_${version}_$(dpkg --print-architecture).deb
[[ -f "$package" ]] || e2e_fail "cpack made no $package"

e2e_start_display
remove_package() {
    e2e_cleanup
    if present; then
        DEBIAN_FRONTEND=noninteractive apt-get remove -y -qq tagsmith >/dev/null
    fi
}
trap remove_package EXIT
DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "./$package" >/dev/null
installed || e2e_fail "apt-get did not install $package"

# One version everywhere: the program's, the package's and the project's.
[[ "$(dpkg-query -W -f='${Version}' tagsmith)" == "$version" ]] || e2e_fail "the package's version is not $version"
[[ "$(tagsmith --version)" == "tagsmith $version" ]] || e2e_fail "tagsmith --version says \"$(tagsmith --version)\""
[[ "$(dpkg-query -W -f='${Depends}' tagsmith)" == *libsdl2-2.0-0* ]] || e2e_fail "the package does not depend on SDL"

desktop-file-validate /usr/share/applications/tagsmith.desktop || e2e_fail "the desktop entry is not valid"
[[ "$(man -w tagsmith)" == /usr/share/man/man1/tagsmith.1.gz ]] || e2e_fail "man finds no manual page"
for size in 16 22 24 32 48 64 128 256; do
    icon=/usr/share/icons/hicolor/${size}x${size}/apps/tagsmith.png
    [[ "$(identify -format %wx%h "$icon" 2>/dev/null)" == "${size}x${size}" ]] || e2e_fail "no ${size}x${size} icon"
done
grep -q "Permission is hereby granted" /usr/share/doc/tagsmith/copyright || e2e_fail "the copyright file holds no licence"
[[ -f /usr/share/doc/tagsmith/ACKNOWLEDGEMENTS.md ]] || e2e_fail "the font acknowledgements are missing"

# A page from a scratch folder: the bold font comes from the installed data.
mkdir "$E2E_WORK/print"
(cd "$E2E_WORK/print" && tagsmith print --state KS --licence "ABC 123" --printer pcx 2>"$E2E_WORK/print.err") ||
    e2e_fail "tagsmith print failed: $(cat "$E2E_WORK/print.err")"
[[ ! -s "$E2E_WORK/print.err" ]] || e2e_fail "tagsmith print complained: $(cat "$E2E_WORK/print.err")"
[[ "$(head -c 1 "$E2E_WORK/print/myfile.pcx" | od -An -tx1 | tr -d ' ')" == 0a ]] || e2e_fail "no PCX picture"
# The PDF comes from the installed export module, and cairo with the package.
(cd "$E2E_WORK/print" && tagsmith print --state KS --printer lj2 --mode 0 --format pdf 2>"$E2E_WORK/print.err") ||
    e2e_fail "tagsmith print --format pdf failed: $(cat "$E2E_WORK/print.err")"
[[ "$(head -c 5 "$E2E_WORK/print/myfile.pdf")" == %PDF- ]] || e2e_fail "no PDF page"
[[ "$(dpkg-query -W -f='${Depends}' tagsmith)" == *libcairo2* ]] || e2e_fail "the package does not depend on cairo"

# The window as the desktop entry starts it, from another folder: its files
# go to the desktop folder, made on the way.
home="$E2E_WORK/home"
mkdir "$home"
e2e_start_program env HOME="$home" XDG_DATA_HOME= tagsmith --desktop
YELLOW=255,255,85
e2e_wait_for "the title screen" all e2e_count_over "$YELLOW" 530 185 65 19 20
xdotool key --window "$E2E_WINDOW" space
e2e_wait_for_main_screen
e2e_click_button 560 68 500 55 "PRINTER SETUP"
e2e_wait_for "the press room" all e2e_pixels_are 5 5 0,170,170 80 250 85,85,85
xdotool key --window "$E2E_WINDOW" Return
e2e_wait_for_main_screen
e2e_quit
[[ "$E2E_STATUS" == 0 ]] || e2e_fail "the window ended with status $E2E_STATUS: $(cat "$E2E_WORK/program.log")"
[[ -s "$home/.local/share/tagsmith/printer.cfg" ]] || e2e_fail "the settings were not saved in the desktop folder"
[[ ! -e "$E2E_WORK/printer.cfg" && ! -e "$home/printer.cfg" ]] || e2e_fail "the settings landed outside the desktop folder"
if grep -q "not found" "$E2E_WORK/program.log"; then
    e2e_fail "the window missed a file: $(cat "$E2E_WORK/program.log")"
fi

# The whole journey of a user, with the installed program.
bash tests/e2e/journey_test.sh /usr/bin/tagsmith || e2e_fail "the journey failed with the installed program"

trap - EXIT
remove_package
present && e2e_fail "apt-get did not remove the package"
[[ ! -e /usr/bin/tagsmith ]] || e2e_fail "/usr/bin/tagsmith is left after removal"
echo "package: installed, printed, opened the window from the desktop folder, the whole journey, removed"
