#!/usr/bin/env bash
# Installs everything the build and the tests need on Debian 12.
# Idempotent and non-interactive; works as root or through sudo.
# Usage: scripts/setup.sh [--no-npm]
set -euo pipefail
cd "$(dirname "$0")/.."

want_npm=1
for arg in "$@"; do
  case "$arg" in
    --no-npm) want_npm=0 ;;
    *) echo "setup: unknown option $arg" >&2; exit 2 ;;
  esac
done

as_root() {
  if [ "$(id -u)" -eq 0 ]; then "$@";
  elif command -v sudo >/dev/null 2>&1; then sudo "$@";
  else echo "setup: need root or sudo to run: $*" >&2; exit 1; fi
}

packages=$(grep -h -v -E '^\s*(#|$)' scripts/packages/*.txt | sort -u)
missing=()
for p in $packages; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ "${#missing[@]}" -gt 0 ]; then
  echo "setup: installing ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  as_root apt-get update -q
  as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
  still=()
  for p in "${missing[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || still+=("$p")
  done
  if [ "${#still[@]}" -gt 0 ]; then
    echo "setup: FAILED to install: ${still[*]}" >&2
    exit 1
  fi
fi

# Node.js 20 or newer runs the backend; Debian's own nodejs is the fallback.
if ! command -v node >/dev/null 2>&1; then
  echo "setup: installing nodejs and npm"
  as_root apt-get update -q
  as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -q nodejs npm
fi
node_major=$(node -e 'console.log(process.versions.node.split(".")[0])')
if [ "$node_major" -lt 20 ]; then
  echo "setup: Node.js 20 or newer is required, found $(node --version)" >&2
  exit 1
fi

if [ "$want_npm" -eq 1 ]; then
  for lock in $(find server tests bench -name package-lock.json -not -path '*/node_modules/*' 2>/dev/null); do
    dir=$(dirname "$lock")
    stamp="$dir/node_modules/.setup-stamp"
    if [ ! -f "$stamp" ] || [ "$lock" -nt "$stamp" ]; then
      echo "setup: npm ci in $dir"
      (cd "$dir" && npm ci --no-audit --no-fund --loglevel=error)
      touch "$stamp"
    fi
  done
fi
echo "setup: ok"
