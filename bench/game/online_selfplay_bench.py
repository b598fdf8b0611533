#!/usr/bin/env python3
"""Online self-play: are online matches fair, and how far behind the referee are the remote
clients? Autopilot clients play online matches against each other through a real
pickleball-rooms, each client behind its own udp-impairment-proxy, at several network settings.

Usage: online_selfplay_bench.py PICKLEBALL PICKLEBALL_ROOMS UDP_IMPAIRMENT_PROXY
           [--settings 0,60,120,200,120/3%] [--matches 24]
           [--doubles-settings 0,120] [--doubles-matches 6] [--max-score 5] [--jitter-ms 5]
           [--parallel N] [--lane-length 4] [--match-timeout S] [--work DIR]
A setting is a round trip in ms, optionally with a loss: "120/3%" is a 120 ms round trip with
3 % of the datagrams lost each way. Quick subset: --settings 0,120 --matches 2 (doubles then
play --matches matches too, at most 6, unless --doubles-matches says otherwise; 0 skips them).

Every match is a batch of its own: a fresh room service, one proxy per client (half the round
trip each way, the jitter each way when the round trip is not 0), and fresh clients that play
one match and exit. The client started first creates the room and is the master (the referee);
the others start once it has joined, and which client starts first rotates match by match. A
client is a data folder with a seed series; the matches of a setting are split into lanes of
--lane-length consecutive matches, each lane keeping its clients' data folders. Lanes of all
settings run side by side, --parallel at a time (by default three per core: online clients keep
to real time, and one needs about 0.5 % of a core and 30 MB), so the whole run takes about as
long as its longest lane.

Prints one Markdown table; the columns are those of tests/integration/support/rally_statistics.py.
"""
import argparse
import os
import shutil
import sys
import threading
import time
from concurrent.futures import ThreadPoolExecutor
from dataclasses import dataclass

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tests", "integration",
                                "support"))
import rally_logs  # noqa: E402
import rally_statistics  # noqa: E402
from services import Processes, client_environment, read_log, wait_for  # noqa: E402

CLIENTS = {"singles": 2, "doubles": 4}
DOUBLES_MATCHES = 6


@dataclass(frozen=True)
class Setting:
    mode: str
    round_trip_ms: int
    loss: float
    matches: int

    @property
    def name(self):
        loss = f", {self.loss:.0%} loss" if self.loss else ""
        return f"{self.mode} {self.round_trip_ms} ms{loss}"

    def proxy_args(self, jitter_ms):
        return ["--delay-ms", str(self.round_trip_ms / 2.0), "--jitter-ms", str(jitter_ms if self.round_trip_ms else 0),
                "--loss", str(self.loss)]


def parse_settings(text, mode, matches):
    settings = []
    for token in filter(None, text.split(",")):
        round_trip, _, loss = token.partition("/")
        settings.append(Setting(mode, int(round_trip), float(loss.rstrip("%") or 0) / 100.0, matches))
    return settings


@dataclass
class Lane:
    setting: Setting
    number: int
    first_match: int
    matches: int
    work: str


class Bench:
    def __init__(self, args, settings):
        self.args = args
        self.settings = settings
        self.tallies = {s: rally_statistics.Tally() for s in settings}
        self.lock = threading.Lock()

    def lanes(self):
        """Every setting's lanes, the first lane of each setting first, so that settings run side by side."""
        per_setting = []
        for s in self.settings:
            folder = os.path.join(self.args.work, s.name.replace(" ", "_").replace(",", "").replace("%", "pc"))
            starts = range(0, s.matches, self.args.lane_length)
            per_setting.append([Lane(s, n, first, min(self.args.lane_length, s.matches - first),
                                     os.path.join(folder, f"lane{n}")) for n, first in enumerate(starts)])
        depth = max((len(lanes) for lanes in per_setting), default=0)
        return [lanes[i] for i in range(depth) for lanes in per_setting if i < len(lanes)]

    def run_lane(self, lane):
        for match in range(lane.first_match, lane.first_match + lane.matches):
            try:
                logs, finished = self.play_match(lane, match)
            except SystemExit as failure:  # a helper gave up on this batch
                print(f"{lane.setting.name}, match {match + 1}: {failure}", file=sys.stderr)
                logs, finished = {}, False
            with self.lock:
                self.tallies[lane.setting].add_match(logs, finished)
            print(f"{lane.setting.name}, match {match + 1}: {'finished' if finished else 'NOT finished'}",
                  file=sys.stderr, flush=True)

    def play_match(self, lane, match):
        """One batch; returns ({client: lines of its match}, every client saw the match end)."""
        setting, args = lane.setting, self.args
        batch = Processes(os.path.join(lane.work, f"match{match + 1:02d}"))
        os.makedirs(batch.work)
        count = CLIENTS[setting.mode]
        # Client c's turn to start first comes every count-th match.
        order = [(match + i) % count for i in range(count)]
        processes = {}
        try:
            rooms = batch.start_rooms(args.rooms)
            for position, client in enumerate(order):
                port = batch.start_proxy(args.proxy, rooms, client, setting.proxy_args(args.jitter_ms),
                                         seed=1000 * match + client + 1)
                seed = 1 + 100000 * self.settings.index(setting) + 1000 * client + match
                command = [args.game, "--headless", "--mode", setting.mode, "--autoplay", "--matches", "1",
                           "--max-score", str(args.max_score), "--seed", str(seed),
                           "--data-dir", os.path.join(lane.work, f"client{client}"),
                           "--event-log", os.path.join(batch.work, f"client{client}.jsonl"),
                           "--rooms", f"127.0.0.1:{port}"]
                processes[client] = batch.start(command, f"client{client}.log", client_environment())
                if position == 0:
                    wait_for(lambda: joined(os.path.join(batch.work, f"client{client}.log")), 30)
                else:
                    time.sleep(0.2)
            wait_for(lambda: all(p.poll() is not None for p in processes.values()), args.match_timeout)
        finally:
            batch.stop_all()
        logs = {}
        for client in processes:
            matches = rally_logs.matches_of(read_log(os.path.join(batch.work, f"client{client}.jsonl")))
            logs[client] = matches[-1] if matches else []
        finished = len(logs) == count and all(
            processes[c].returncode == 0 and any(line["event"] == "gameOver" for line in logs[c]) for c in logs)
        return logs, finished


def joined(client_log):
    return os.path.exists(client_log) and "rooms: joined room" in open(client_log, errors="replace").read()


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("game")
    parser.add_argument("rooms")
    parser.add_argument("proxy")
    parser.add_argument("--settings", default="0,60,120,200,120/3%", help="singles settings")
    parser.add_argument("--matches", type=int, default=24, help="singles matches per setting")
    parser.add_argument("--doubles-settings", default="0,120")
    parser.add_argument("--doubles-matches", type=int, help=f"doubles matches per setting (default: "
                        f"{DOUBLES_MATCHES}, or --matches when that is fewer)")
    parser.add_argument("--max-score", type=int, default=5)
    parser.add_argument("--jitter-ms", type=float, default=5.0, help="each way, when the round trip is not 0")
    parser.add_argument("--parallel", type=int, default=3 * (os.cpu_count() or 4), help="lanes played at once")
    parser.add_argument("--lane-length", type=int, default=4, help="consecutive matches of one lane")
    parser.add_argument("--match-timeout", type=float, default=2400.0)
    parser.add_argument("--work", default="/tmp/online_selfplay_bench")
    args = parser.parse_args()
    doubles_matches = args.doubles_matches
    if doubles_matches is None:
        doubles_matches = min(DOUBLES_MATCHES, args.matches)
    settings = parse_settings(args.settings, "singles", args.matches)
    if doubles_matches > 0:
        settings += parse_settings(args.doubles_settings, "doubles", doubles_matches)

    shutil.rmtree(args.work, ignore_errors=True)
    bench = Bench(args, settings)
    started = time.time()
    with ThreadPoolExecutor(max_workers=args.parallel) as pool:
        for future in [pool.submit(bench.run_lane, lane) for lane in bench.lanes()]:
            future.result()

    sizes = f"{args.matches} singles matches per setting"
    if doubles_matches > 0:
        sizes += f", {doubles_matches} doubles"
    print(f"### Online self-play: {sizes}, to {args.max_score} points\n")
    print(f"Each client behind its own proxy: half the round trip each way, jitter ±{args.jitter_ms:g} ms each way "
          f"when the round trip is not 0, the loss each way. The master referees; which client starts first (and "
          f"so is the master) rotates match by match. {(time.time() - started) / 60:.0f} minutes of real time.\n")
    print(rally_statistics.markdown_table([(s.name, bench.tallies[s]) for s in settings]))
    return 0


if __name__ == "__main__":
    sys.exit(main())
