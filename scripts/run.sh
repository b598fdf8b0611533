#!/usr/bin/env bash
# Builds and starts the game from a fresh Debian 12 machine, with the local
# services it talks to (the backend and the room service), which stop with it.
# Arguments go to the game (see README.md for the flags).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake --preset ci >/dev/null
cmake --build --preset ci -j"$(nproc)"

service_dir="${XDG_DATA_HOME:-$HOME/.local/share}/velbrook/services"
mkdir -p "$service_dir"
backend_port="${PICKLEBALL_BACKEND_PORT:-8080}"
rooms_port="${PICKLEBALL_ROOMS_PORT:-5056}"
pids=()
cleanup() { for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done; }
trap cleanup EXIT

port_in_use() { (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null; }

# A fresh secret each start for the room tickets the backend signs and the
# room service checks. It reaches the two only through their environment,
# and is never printed or written to a file.
rooms_ticket_secret="$(od -An -N32 -tx1 /dev/urandom | tr -d ' \n')"

if port_in_use "$backend_port"; then
  echo "run: something already listens on port $backend_port; using it as the backend"
  echo "run: that backend does not share this start's room ticket secret; its tickets will be refused"
else
  PICKLEBALL_ROOMS_TICKET_SECRET="$rooms_ticket_secret" \
    node server/backend/src/main.js --port "$backend_port" --data-dir "$service_dir/backend" --quiet \
    >"$service_dir/backend.log" 2>&1 &
  pids+=("$!")
fi

rooms=build/ci/app/rooms/pickleball-rooms
if [ -x "$rooms" ]; then
  PICKLEBALL_ROOMS_TICKET_SECRET="$rooms_ticket_secret" "$rooms" --port "$rooms_port" --stats-port 0 \
    >"$service_dir/rooms.log" 2>&1 &
  pids+=("$!")
fi

unset rooms_ticket_secret
# The game asks the backend for a room ticket as it starts: give the backend a moment to listen.
for _ in $(seq 1 50); do port_in_use "$backend_port" && break; sleep 0.2; done
# The game finds both services where they were started; flags after run.sh's own win.
build/ci/app/pickleball/pickleball --backend "http://127.0.0.1:$backend_port" --rooms "127.0.0.1:$rooms_port" "$@"
