#!/usr/bin/env bash
# Builds and starts the game from a fresh Debian 12 machine.
# Arguments go to the game (see README.md for the flags).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake --preset ci >/dev/null
cmake --build --preset ci -j"$(nproc)" --target pickleball
exec build/ci/app/pickleball/pickleball "$@"
