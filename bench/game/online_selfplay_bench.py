#!/usr/bin/env python3
"""Online self-play: two autopilot clients play singles matches against each other through
a real pickleball-rooms, each behind its own udp-impairment-proxy, at several round trips.

Usage: online_selfplay_bench.py PICKLEBALL PICKLEBALL_ROOMS UDP_IMPAIRMENT_PROXY
           [--matches N] [--max-score S] [--round-trips 0,60,120,200] [--jitter-ms J] [--loss P] [--work DIR]

For each round trip, the match statistics of the offline tuning report (shots per rally,
share of 5+ shot rallies, unreturned serves, match length) from the master client's log,
and the share of shots that the master's physics gave to the remote player. The round
trips run side by side (one room service each); the matches run in real time.
"""
import argparse
import json
import os
import shutil
import socket
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import tuning_report  # noqa: E402


def free_udp_port():
    with socket.socket(socket.AF_INET, socket.SOCK_DGRAM) as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def start_round_trip(args, rtt, work):
    os.makedirs(work)
    port = free_udp_port()
    procs = [subprocess.Popen([args.rooms, "--port", str(port), "--stats-port", "0", "--stats-interval", "0",
                               "--allow-unverified-users"], stdout=open(os.path.join(work, "rooms.log"), "w"),
                              stderr=subprocess.STDOUT)]
    time.sleep(0.3)
    clients = []
    for index in range(2):
        delay = rtt / 2.0
        proxy = subprocess.Popen([args.proxy, "--listen", "127.0.0.1:0", "--upstream", f"127.0.0.1:{port}",
                                  "--delay-ms", str(delay), "--jitter-ms", str(args.jitter_ms if rtt else 0),
                                  "--loss", str(args.loss if rtt else 0), "--seed", str(index + 1)],
                                 stdout=subprocess.PIPE, stderr=open(os.path.join(work, f"proxy{index}.log"), "w"),
                                 text=True)
        procs.append(proxy)
        listen = proxy.stdout.readline().split()[1]
        env = dict(os.environ, PICKLEBALL_AUTOPLAY_RESULT_VIEW_SECONDS="0.5")
        client = subprocess.Popen([args.game, "--headless", "--mode", "singles", "--autoplay",
                                   "--matches", str(args.matches), "--max-score", str(args.max_score),
                                   "--seed", str(rtt * 10 + index + 1), "--data-dir", os.path.join(work, f"d{index}"),
                                   "--event-log", os.path.join(work, f"client{index}.jsonl"), "--rooms", listen],
                                  stdout=open(os.path.join(work, f"client{index}.log"), "w"),
                                  stderr=subprocess.STDOUT, env=env)
        clients.append(client)
        procs.append(client)
        time.sleep(0.2)
    return procs, clients


def master_log(work):
    for index in range(2):
        path = os.path.join(work, f"client{index}.jsonl")
        with open(path, encoding="utf-8") as f:
            for text in f:
                line = json.loads(text)
                if line["event"] == "court":
                    if line.get("isMaster"):
                        return path, line["team"]
                    break
    return None, None


def report(rtt, work):
    path, master_team = master_log(work)
    if not path:
        return f"| {rtt} | no master log |"
    matches = tuning_report.read_matches([path])
    finished = [m for m in matches if m["gameOver"]]
    rallies = [r for m in matches for r in tuning_report.rallies_of(m)]
    shots = [line for m in matches for line in m["lines"] if line["event"] == "shot"]
    remote = sum(1 for s in shots if s["team"] != master_team)
    durations = [m["gameOver"]["t"] for m in finished]
    mean = sum(rallies) / len(rallies) if rallies else 0.0
    long_share = sum(1 for r in rallies if r >= 5) / len(rallies) if rallies else 0.0
    aces = sum(1 for r in rallies if r == 1) / len(rallies) if rallies else 0.0
    length = sum(durations) / len(durations) / 60 if durations else 0.0
    return (f"| {rtt} | {len(finished)}/{len(matches)} | {len(rallies)} | {mean:.2f} | {long_share:.0%} | {aces:.0%} | "
            f"{length:.2f} | {remote / len(shots) if shots else 0:.0%} |")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("game")
    parser.add_argument("rooms")
    parser.add_argument("proxy")
    parser.add_argument("--matches", type=int, default=3)
    parser.add_argument("--max-score", type=int, default=5)
    parser.add_argument("--round-trips", default="0,60,120,200")
    parser.add_argument("--jitter-ms", type=float, default=10.0)
    parser.add_argument("--loss", type=float, default=0.01)
    parser.add_argument("--work", default="/tmp/online_selfplay_bench")
    parser.add_argument("--timeout", type=float, default=3600.0)
    args = parser.parse_args()
    shutil.rmtree(args.work, ignore_errors=True)
    round_trips = [int(x) for x in args.round_trips.split(",")]
    runs = {}
    try:
        for rtt in round_trips:
            runs[rtt] = start_round_trip(args, rtt, os.path.join(args.work, f"rtt{rtt}"))
        deadline = time.time() + args.timeout
        while time.time() < deadline and any(c.poll() is None for _, clients in runs.values() for c in clients):
            time.sleep(1.0)
    finally:
        for procs, _ in runs.values():
            for p in procs:
                if p.poll() is None:
                    p.terminate()
            for p in procs:
                p.wait()
    print(f"{args.matches} singles matches to {args.max_score} per round trip, jitter ±{args.jitter_ms:g} ms "
          f"and {args.loss:.0%} loss each way when the round trip is not 0")
    print("| round trip ms | finished | rallies | shots per rally | 5+ shot rallies | unreturned serves | "
          "match minutes | shots given to the remote player |")
    print("|---|---|---|---|---|---|---|---|")
    for rtt in round_trips:
        print(report(rtt, os.path.join(args.work, f"rtt{rtt}")))
    return 0


if __name__ == "__main__":
    sys.exit(main())
