#!/usr/bin/env bash
# Runs every test of the project from a fresh Debian 12 machine:
# installs what is missing, builds the ci preset and runs ctest.
# Extra arguments go to ctest (for example -R settings).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake --preset ci >/dev/null
cmake --build --preset ci -j"$(nproc)"
ctest --preset ci "$@"
