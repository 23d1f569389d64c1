#!/usr/bin/env bash
# Rewrites the golden pictures of the screen tests from what the program draws
# now. Run it after a deliberate change to a screen, then review the diff of
# tests/golden/ before committing.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake --preset default >/dev/null
cmake --build --preset default
TAGSMITH_UPDATE_GOLDENS=1 ctest --preset default -R Golden
git status --short tests/golden
