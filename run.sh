#!/usr/bin/env bash
# Installs what is missing, builds Tagsmith (the program alone, not the tests)
# and starts it in run/, a folder of its own that git ignores, where it keeps
# printer.cfg, myfile.pcx and the port files.
set -euo pipefail
cd "$(dirname "$0")"
scripts/setup.sh
cmake --preset default >/dev/null
cmake --build --preset default --target tagsmith
mkdir -p run
cd run
exec ../build/tagsmith "$@"
