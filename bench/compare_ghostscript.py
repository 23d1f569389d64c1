#!/usr/bin/env python3
"""The whole of `tagsmith print` against Ghostscript printing the same page.

For each printer mode, page_raster (built beside the program) writes the page
raster that `tagsmith print` prints as a PostScript image at the mode's
resolution. Ghostscript renders that file once as a picture, which must equal
the raster pixel for pixel (so both sides print the same page); then the two
whole processes are timed in turn, ours and Ghostscript's alternately:

    tagsmith print <every option> -o FILE
    gs -q -dBATCH -dNOPAUSE -dSAFER -sDEVICE=<device> -r<x>x<y> -sOutputFile=FILE page.ps

and a Markdown table gives the median wall-clock time of each, their ratio,
and the bytes each wrote.

Usage: bench/compare_ghostscript.py [--runs N] [--all-modes] [--build DIR] [--work DIR]

Without --build it configures and builds the release preset (build-release).
Installs Ghostscript with apt-get when gs is missing and it runs as root.
"""
import argparse
import os
import platform
import shutil
import statistics
import subprocess
import sys
import tempfile
import time
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent

# The Ghostscript device that prints what each of our printers prints. Debian's
# Ghostscript has no device that writes a raster as PostScript, so the
# PostScript printer is matched with ps2write, which writes the image again
# as (compressed) PostScript.
GS_DEVICES = {
    "lj2": "laserjet",
    "dj500": "djet500",
    "dj500c": "cdeskjet",
    "pj": "pj",
    "ps": "ps2write",
    "ep9": "eps9high",
    "ep24": "lq850",
    "pcx": "pcx16",
}

# One plate for every page, every text given, so that printer.cfg plays no part.
PLATE = [
    "--state", "KS",
    "--licence", "ABC 123",
    "--year", "1994",
    "--month", "JUN",
    "--top", "SUNFLOWER STATE",
    "--bottom", "TAGSMITH",
]


def say(message):
    print(message, file=sys.stderr, flush=True)


def fail(message):
    say(f"compare_ghostscript: {message}")
    sys.exit(1)


def ensure_ghostscript():
    if shutil.which("gs"):
        return
    if os.geteuid() != 0:
        fail("Ghostscript (gs) is missing; install it with: sudo apt-get install ghostscript")
    say("installing ghostscript")
    environment = dict(os.environ, DEBIAN_FRONTEND="noninteractive")
    subprocess.run(["apt-get", "update", "-qq"], check=True, env=environment)
    subprocess.run(["apt-get", "install", "-y", "-qq", "--no-install-recommends", "ghostscript"],
                   check=True, env=environment, stdout=subprocess.DEVNULL)
    if not shutil.which("gs"):
        fail("gs is still missing after installing ghostscript")


def build_folder(given, jobs):
    """The folder holding tagsmith and page_raster: the one given, as it is, or
    the release preset's, configured and built now."""
    if given:
        folder = Path(given).resolve()
    else:
        folder = ROOT / "build-release"
        say("building the release preset")
        subprocess.run(["cmake", "--preset", "release"], cwd=ROOT, check=True, stdout=subprocess.DEVNULL)
        subprocess.run(["cmake", "--build", "--preset", "release", "--target", "tagsmith", "page_raster",
                        "--parallel", str(jobs)], cwd=ROOT, check=True, stdout=subprocess.DEVNULL)
    for program in ("tagsmith", "page_raster"):
        if not (folder / program).is_file():
            fail(f"{folder / program} is missing; build it with: cmake --build {folder} --target {program}")
    cache = folder / "CMakeCache.txt"
    if cache.is_file() and "CMAKE_BUILD_TYPE:STRING=Release" not in cache.read_text(errors="replace"):
        say(f"warning: {folder} is not a Release build; the figures are not comparable")
    return folder


def printer_modes(tagsmith):
    """(printer, [(mode, label), ...]) in the order `tagsmith print --list` gives."""
    listing = subprocess.run([str(tagsmith), "print", "--list"], check=True, capture_output=True, text=True).stdout
    printers = []
    for line in listing.splitlines():
        if not line.strip():
            continue
        if not line.startswith(" "):
            printers.append((line.split()[0], []))
        else:
            words = line.split(None, 2)  # "--mode", "N", label
            printers[-1][1].append((int(words[1]), words[2].strip()))
    return printers


def cases(printers, all_modes):
    """(printer, mode or None, mode label, orientation or None) for each page."""
    for printer, modes in printers:
        if printer not in GS_DEVICES:
            fail(f"no Ghostscript device is named for printer {printer}")
        if not modes:
            yield printer, None, "640 x 480, 16 colours", None
            continue
        # A printer's last mode is its largest page.
        for mode, label in (modes if all_modes else modes[-1:]):
            for orientation in ("portrait", "landscape"):
                yield printer, mode, label, orientation


def print_options(printer, mode, orientation):
    options = ["print", *PLATE, "--printer", printer]
    if mode is not None:
        options += ["--mode", str(mode)]
    options.append(f"--{orientation or 'portrait'}")
    return options


def read_pnm(path):
    """(header fields, pixel bytes) of a binary PGM or PPM with 8-bit samples."""
    data = Path(path).read_bytes()
    fields, at = [], 0
    while len(fields) < 4:
        while data[at:at + 1].isspace():
            at += 1
        if data[at:at + 1] == b"#":
            at = data.index(b"\n", at)
            continue
        end = at
        while not data[end:end + 1].isspace():
            end += 1
        fields.append(data[at:end].decode())
        at = end
    return fields, data[at + 1:]


def first_difference(ours, theirs, width, channels):
    for at, (a, b) in enumerate(zip(ours, theirs)):
        if a != b:
            pixel = at // channels
            return f"first differing pixel ({pixel % width}, {pixel // width})"
    return "different lengths"


def gs_command(device, sheet, output, page):
    return ["gs", "-q", "-dBATCH", "-dNOPAUSE", "-dSAFER", f"-sDEVICE={device}",
            f"-r{sheet['xdpi']}x{sheet['ydpi']}", f"-sOutputFile={output}", str(page)]


def check_page(work, sheet):
    """Ghostscript's picture of page.ps must be the raster page_raster wrote."""
    fields, ours = read_pnm(work / "page.pnm")
    device = "ppmraw" if fields[0] == "P6" else "pgmraw"
    subprocess.run(gs_command(device, sheet, work / "check.pnm", work / "page.ps"), check=True,
                   stdout=subprocess.DEVNULL)
    their_fields, theirs = read_pnm(work / "check.pnm")
    if their_fields != fields:
        return f"Ghostscript made a {their_fields[1]} x {their_fields[2]} page of it, not {fields[1]} x {fields[2]}"
    if ours != theirs:
        return first_difference(ours, theirs, int(fields[1]), 3 if fields[0] == "P6" else 1)
    return None


def timed_ms(command, cwd):
    start = time.perf_counter()
    finished = subprocess.run(command, cwd=cwd, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
    elapsed = (time.perf_counter() - start) * 1000
    if finished.returncode != 0:
        fail(f"{' '.join(map(str, command))} ended with status {finished.returncode}: {finished.stderr.strip()}")
    return elapsed


def measure(build, work, printer, mode, orientation, runs):
    options = print_options(printer, mode, orientation)
    made = subprocess.run([str(build / "page_raster"), "page.ps", "--pnm", "page.pnm", *options], cwd=work,
                          capture_output=True, text=True)
    if made.returncode != 0:
        fail(f"page_raster {' '.join(options)}: {made.stderr.strip()}")
    sheet = dict(field.split("=") for field in made.stdout.split())
    problem = check_page(work, sheet)
    if problem:
        fail(f"{printer} mode {mode} {orientation}: Ghostscript does not see our page in page.ps: {problem}")

    ours_file, gs_file = work / "ours.out", work / "gs.out"
    ours = [str(build / "tagsmith"), *options, "-o", str(ours_file)]
    theirs = gs_command(GS_DEVICES[printer], sheet, gs_file, work / "page.ps")
    # One run each first, so that neither pays for a cold file cache.
    timed_ms(ours, work)
    timed_ms(theirs, work)
    ours_ms, gs_ms = [], []
    for _ in range(runs):
        ours_ms.append(timed_ms(ours, work))
        gs_ms.append(timed_ms(theirs, work))
    return {
        "sheet": sheet,
        "ours_ms": statistics.median(ours_ms),
        "gs_ms": statistics.median(gs_ms),
        "ours_bytes": ours_file.stat().st_size,
        "gs_bytes": gs_file.stat().st_size,
    }


def machine():
    name = platform.system()
    try:
        for line in Path("/etc/os-release").read_text().splitlines():
            if line.startswith("PRETTY_NAME="):
                name = line.split("=", 1)[1].strip('"')
    except OSError:
        pass
    return f"{name}, {os.cpu_count()} cores"


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--runs", type=int, default=7, help="timed runs of each program per page (7)")
    parser.add_argument("--all-modes", action="store_true",
                        help="every mode of every printer, not only each printer's largest")
    parser.add_argument("--build", help="a build folder holding tagsmith and page_raster, used as it is")
    parser.add_argument("--jobs", type=int, default=2, help="parallel jobs when building (2)")
    parser.add_argument("--work", help="the scratch folder (a fresh temporary one, removed afterwards)")
    args = parser.parse_args()
    if args.runs < 1:
        parser.error("--runs must be at least 1")

    ensure_ghostscript()
    build = build_folder(args.build, args.jobs)
    gs_version = subprocess.run(["gs", "--version"], capture_output=True, text=True, check=True).stdout.strip()

    scratch = Path(args.work).resolve() if args.work else Path(tempfile.mkdtemp(prefix="tagsmith-gs-"))
    scratch.mkdir(parents=True, exist_ok=True)
    rows = []
    try:
        for printer, mode, label, orientation in cases(printer_modes(build / "tagsmith"), args.all_modes):
            say(f"{printer} {label} {orientation or ''}".rstrip())
            # Each page in a folder of its own, with no printer.cfg or ports.cfg.
            work = scratch / f"{printer}-{mode if mode is not None else 0}-{orientation or 'portrait'}"
            work.mkdir(exist_ok=True)
            rows.append((printer, label, orientation, measure(build, work, printer, mode, orientation, args.runs)))
    finally:
        if not args.work:
            shutil.rmtree(scratch, ignore_errors=True)

    print(f"Tagsmith {build.name} against Ghostscript {gs_version}; median of {args.runs} runs each, "
          f"alternating; {machine()}.\n")
    print("| Printer | Mode | Orientation | Sheet | gs device | Ours ms | gs ms | gs / ours "
          "| Our bytes | gs bytes | Ours / gs |")
    print("|---|---|---|---|---|---:|---:|---:|---:|---:|---:|")
    for printer, label, orientation, result in rows:
        sheet = result["sheet"]
        dpi = sheet["xdpi"] if sheet["xdpi"] == sheet["ydpi"] else f"{sheet['xdpi']} x {sheet['ydpi']}"
        print(f"| {printer} | {label} | {orientation or '-'} | {sheet['width']} x {sheet['height']} @ {dpi} dpi "
              f"| {GS_DEVICES[printer]} | {result['ours_ms']:.1f} | {result['gs_ms']:.1f} "
              f"| {result['gs_ms'] / result['ours_ms']:.2f} | {result['ours_bytes']:,} | {result['gs_bytes']:,} "
              f"| {result['ours_bytes'] / result['gs_bytes']:.2f} |")


if __name__ == "__main__":
    main()
