#!/usr/bin/env bash
# Starts N headless clients that the autopilot plays, against the local services that
# scripts/run.sh started, so that one person can try online play:
#   scripts/bots.sh singles 1     one opponent for an online singles match
#   scripts/bots.sh doubles 3     a partner and two opponents
#   scripts/bots.sh tournament 7  seven entrants: with you, the tournament's eight
#   scripts/bots.sh singles 1 --max-score 3   flags after N go to every bot (a shorter game)
# Online bots keep playing match after match (the same mode again) until Ctrl-C stops
# them; tournament bots play until they lose or win the final, then exit.
# The room service's port: PICKLEBALL_ROOMS_PORT (5056); the backend's: PICKLEBALL_BACKEND_PORT (8080).
# Each bot's log is in $XDG_DATA_HOME/velbrook/bots/ (~/.local/share/velbrook/bots/).
set -euo pipefail
cd "$(dirname "$0")/.."

usage() { echo "usage: scripts/bots.sh singles|doubles|tournament N [game flags...]" >&2; exit 2; }
[ $# -ge 2 ] || usage
mode="$1"
count="$2"
shift 2
case "$mode" in singles|doubles|tournament) ;; *) usage ;; esac
[[ "$count" =~ ^[1-9][0-9]?$ ]] || usage

game=build/ci/app/pickleball/pickleball
if [ ! -x "$game" ]; then
  echo "bots: $game is not built; run scripts/run.sh (or scripts/test.sh) first" >&2
  exit 1
fi

rooms_port="${PICKLEBALL_ROOMS_PORT:-5056}"
backend_port="${PICKLEBALL_BACKEND_PORT:-8080}"
bot_dir="${XDG_DATA_HOME:-$HOME/.local/share}/velbrook/bots"
mkdir -p "$bot_dir"

pids=()
stop() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
}
trap stop EXIT
trap 'exit 130' INT TERM

for n in $(seq 1 "$count"); do
  # A data folder and a seed of its own give each bot its own guest.
  "$game" --headless --mode "$mode" --autoplay --seed "$((RANDOM * 1000 + n))" \
    --data-dir "$bot_dir/bot$n" --rooms "127.0.0.1:$rooms_port" --backend "http://127.0.0.1:$backend_port" "$@" \
    >"$bot_dir/bot$n.log" 2>&1 &
  pids+=("$!")
  echo "bots: bot $n ($mode) started, log $bot_dir/bot$n.log"
done
echo "bots: $count $mode bot(s) playing against 127.0.0.1:$rooms_port; Ctrl-C stops them"
[ "$mode" = tournament ] && echo "bots: join them from the game's mode screen (TOURNAMENT)"
wait
