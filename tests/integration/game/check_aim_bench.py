#!/usr/bin/env python3
"""Runs the aim benchmark's log reader on two tiny logs: shots that land on their aim point all
over the court pass, shots that land two metres off fail.

Usage: check_aim_bench.py BENCH_SCRIPT WORK_DIR
"""
import json
import os
import subprocess
import sys


def log(path, offset):
    lines = [{"t": 0, "frame": 0, "event": "court", "lists": {
        "Team_A_Server_Position": [[31.656, 0, 9.6], [28.656, 0, 9.6]],
        "Team_B_Server_Position": [[28.656, 0, 24.41], [31.656, 0, 24.41]]}}]
    # Corners of both halves, each aim followed by its first bounce.
    aims = [(27.3, 17.3), (33.0, 23.5), (27.3, 10.5), (33.0, 16.7)]
    for i, (x, z) in enumerate(aims):
        lines.append({"t": i, "frame": i, "event": "aim", "team": i // 2, "aimPoint": [x, 0.02, z],
                      "predictedBounce": [x, 0.0, z]})
        lines.append({"t": i, "frame": i, "event": "ground", "position": [x + offset, 0.06, z], "bounceCount": 1})
    with open(path, "w", encoding="utf-8") as out:
        out.writelines(json.dumps(line) + "\n" for line in lines)


def main(bench, work):
    os.makedirs(work, exist_ok=True)
    good, bad = os.path.join(work, "good.jsonl"), os.path.join(work, "bad.jsonl")
    log(good, 0.01)
    log(bad, 2.0)
    ran = subprocess.run([sys.executable, bench, "--logs", good], capture_output=True, text=True)
    if ran.returncode != 0 or "ok   median distance" not in ran.stdout:
        print(f"shots on their aim point were not passed:\n{ran.stdout}{ran.stderr}")
        return 1
    ran = subprocess.run([sys.executable, bench, "--logs", bad], capture_output=True, text=True)
    if ran.returncode != 1 or "MISS median distance" not in ran.stdout:
        print(f"shots two metres off were not failed:\n{ran.stdout}{ran.stderr}")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1], sys.argv[2]))
