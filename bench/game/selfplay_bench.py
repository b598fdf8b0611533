#!/usr/bin/env python3
"""Self-play benchmark: headless autopilot-against-bot matches through the real flow.

Prints simulated game seconds per CPU second (target at least 1,000) and the peak resident
memory of the game process (target under 150 MB).

The first figure is the whole run: start-up, the home screens between matches and the matches.
The second leaves out what a run spends once, whatever its length (start-up and sign-in): it is
the difference between this run and a one-match run of the same seed, so it is what one more
match costs.

Each run is repeated (the runs are deterministic, so they do the same work): other load on the
machine only ever adds CPU time, so the fastest repeat is the figure and the median shows the
spread.

Usage: selfplay_bench.py PICKLEBALL [MATCHES] [SEED] [REPEATS]
"""
import json
import os
import statistics
import resource
import subprocess
import sys
import tempfile


def run(binary, matches, seed, work):
    """Plays the matches; answers (match game seconds, CPU seconds, peak MB) or None."""
    log = os.path.join(work, f"bench{matches}.jsonl")
    command = [binary, "--headless", "--mode", "training", "--autoplay", "--matches", str(matches), "--seed",
               str(seed), "--event-log", log, "--data-dir", os.path.join(work, f"data{matches}")]
    before = resource.getrusage(resource.RUSAGE_CHILDREN)
    finished = subprocess.run(command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    after = resource.getrusage(resource.RUSAGE_CHILDREN)
    if finished.returncode != 0:
        print(f"the game exited with {finished.returncode}", file=sys.stderr)
        return None
    game_seconds = sum(json.loads(line)["t"] for line in open(log, encoding="utf-8")
                       if '"event":"gameOver"' in line)
    cpu = (after.ru_utime + after.ru_stime) - (before.ru_utime + before.ru_stime)
    return game_seconds, cpu, after.ru_maxrss / 1024.0


def repeated(binary, matches, seed, work, repeats):
    """Runs the same matches `repeats` times; answers (game seconds, [CPU seconds], peak MB) or None."""
    results = [run(binary, matches, seed, work) for _ in range(repeats)]
    if any(r is None for r in results):
        return None
    return results[0][0], sorted(r[1] for r in results), max(r[2] for r in results)


def main(binary, matches, seed, repeats):
    with tempfile.TemporaryDirectory() as work:
        whole = repeated(binary, matches, seed, work, repeats)
        if whole is None:
            return 1
        single = repeated(binary, 1, seed, work, repeats) if matches > 1 else None
    game_seconds, cpus, peak_mb = whole
    best, median = cpus[0], statistics.median(cpus)
    print(f"{matches} matches, {game_seconds:.0f} game seconds in {best:.2f} CPU seconds "
          f"(fastest of {repeats} runs; median {median:.2f})")
    print(f"game seconds per CPU second: {game_seconds / best:.0f} (target >= 1000); "
          f"median run {game_seconds / median:.0f}")
    if single is not None:
        extra_game, extra_cpu = game_seconds - single[0], best - single[1][0]
        if extra_cpu > 0:
            print(f"without start-up ({matches - 1} matches beyond the first, {single[1][0]:.2f} CPU seconds "
                  f"for a one-match run): {extra_game / extra_cpu:.0f} game seconds per CPU second")
    print(f"peak memory: {peak_mb:.1f} MB (target < 150 MB)")
    return 0


if __name__ == "__main__":
    if len(sys.argv) < 2:
        print(__doc__, file=sys.stderr)
        sys.exit(2)
    sys.exit(main(sys.argv[1], int(sys.argv[2]) if len(sys.argv) > 2 else 5,
                  int(sys.argv[3]) if len(sys.argv) > 3 else 1,
                  int(sys.argv[4]) if len(sys.argv) > 4 else 3))
