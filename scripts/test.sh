#!/usr/bin/env bash
# Runs every test of the project from a fresh Debian 12 machine: installs what is missing,
# builds the ci preset and runs ctest, then builds the asan preset (AddressSanitizer and
# UndefinedBehaviorSanitizer) and runs the unit and integration tests again under it.
# Extra arguments go to both ctest runs (for example -R settings).
# Exits non-zero when a build fails or any test of either run fails.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh

failed=()
run_preset() {
  local preset=$1
  shift
  echo "test: building and running the $preset preset"
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j"$(nproc)"
  ctest --preset "$preset" "$@" || failed+=("$preset")
}

run_preset ci "$@"
run_preset asan "$@"

if [ "${#failed[@]}" -gt 0 ]; then
  echo "test: tests failed in the ${failed[*]} preset(s)" >&2
  exit 1
fi
