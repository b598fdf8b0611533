#!/usr/bin/env python3
"""Self-play benchmark: headless autopilot-against-bot matches through the real flow.

Prints simulated game seconds per CPU second (target at least 1,000) and the peak resident
memory of the game process (target under 150 MB).

Usage: selfplay_bench.py PICKLEBALL [MATCHES] [SEED]
"""
import json
import os
import resource
import subprocess
import sys
import tempfile


def main(binary, matches, seed):
    with tempfile.TemporaryDirectory() as work:
        log = os.path.join(work, "bench.jsonl")
        command = [binary, "--headless", "--mode", "training", "--autoplay", "--matches", str(matches), "--seed",
                   str(seed), "--event-log", log, "--data-dir", os.path.join(work, "data")]
        run = subprocess.run(command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        usage = resource.getrusage(resource.RUSAGE_CHILDREN)
        if run.returncode != 0:
            print(f"the game exited with {run.returncode}", file=sys.stderr)
            return 1
        game_seconds = sum(json.loads(line)["t"] for line in open(log, encoding="utf-8")
                           if '"event":"gameOver"' in line)
    cpu = usage.ru_utime + usage.ru_stime
    rate = game_seconds / cpu if cpu > 0 else float("inf")
    peak_mb = usage.ru_maxrss / 1024.0
    print(f"{matches} matches, {game_seconds:.0f} game seconds in {cpu:.2f} CPU seconds")
    print(f"game seconds per CPU second: {rate:.0f} (target >= 1000)")
    print(f"peak memory: {peak_mb:.1f} MB (target < 150 MB)")
    return 0


if __name__ == "__main__":
    if len(sys.argv) < 2:
        print(__doc__, file=sys.stderr)
        sys.exit(2)
    sys.exit(main(sys.argv[1], int(sys.argv[2]) if len(sys.argv) > 2 else 5,
                  int(sys.argv[3]) if len(sys.argv) > 3 else 1))
