#!/usr/bin/env bash
# Installs what is missing, builds Tagsmith and runs every test.
# With CI set, the build treats warnings as errors and runs under
# AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")"
scripts/setup.sh
preset=default
[[ -n "${CI:-}" ]] && preset=ci
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset"
ctest --preset "$preset"
