#!/usr/bin/env python3
"""Aim and skill benchmark: seeded headless training matches of the autopilot against the bot.

Measures how far the first bounce of every shot lands from the aim point shown to the player
(the "aim" lines of the match log), how much of the court the aim points cover, the share of
rallies the autopilot wins at skill 0, 0.5 and 1 against the normal bot and at skill 1 against
each difficulty, and runs the tuning report on the skill-1 matches against the normal bot.

Usage: aim_skill_bench.py PICKLEBALL [MATCHES] [SEED]
       aim_skill_bench.py --logs LOG.jsonl [LOG.jsonl ...]   (figures of logs already written)
"""
import json
import math
import os
import statistics
import subprocess
import sys
import tempfile
from concurrent.futures import ThreadPoolExecutor

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import tuning_report  # noqa: E402

RALLY_ENDS = tuning_report.RALLY_ENDS
# Rounds of the benchmark: (autopilot skill, bot difficulty, the point share the autopilot must win).
ROUNDS = [
    (0.0, "normal", (0.0, 0.10)),
    (0.5, "normal", (0.25, 0.45)),
    (1.0, "normal", (0.40, 0.65)),
    (1.0, "easy", None),
    (1.0, "hard", None),
]


def percentile(values, share):
    ordered = sorted(values)
    return ordered[min(len(ordered) - 1, int(round(share * (len(ordered) - 1))))]


def read_lines(paths):
    lines = []
    for path in paths:
        with open(path, encoding="utf-8") as log:
            lines.extend(json.loads(text) for text in log if text.strip())
    return lines


def aim_figures(lines):
    """(distances from the aim point, distances from the predicted bounce, aim points, court) of every shot
    whose first bounce was seen."""
    from_aim, from_prediction, points, court = [], [], [], None
    pending = None
    for line in lines:
        event = line["event"]
        if event == "court" and court is None:
            court = line
        elif event == "aim":
            pending = line
            points.append(line["aimPoint"])
        elif event == "ground" and pending is not None and line["bounceCount"] == 1:
            x, z = line["position"][0], line["position"][2]
            aim, predicted = pending["aimPoint"], pending["predictedBounce"]
            from_aim.append(math.hypot(x - aim[0], z - aim[2]))
            from_prediction.append(math.hypot(x - predicted[0], z - predicted[2]))
            pending = None
        elif event in RALLY_ENDS:
            pending = None
    return from_aim, from_prediction, points


def coverage(points, lines):
    """Share of the court's width and of one half's depth that the aim points span, per team's half."""
    servers = next((l["lists"] for l in lines if l["event"] == "court"), {})
    a = servers.get("Team_A_Server_Position", [[0, 0, 9.6]])
    b = servers.get("Team_B_Server_Position", [[0, 0, 24.41]])
    net_z = (a[0][2] + b[0][2]) / 2
    # The court the scene ships: 6.096 wide, 6.705 from the net to each baseline.
    width, depth = 6.096, 6.705
    xs = [p[0] for p in points]
    far = [p[2] for p in points if p[2] > net_z]
    near = [p[2] for p in points if p[2] < net_z]
    span = lambda v: (max(v) - min(v)) if v else 0.0
    return span(xs) / width, min(span(far), span(near)) / depth


def rally_share(lines):
    """(rallies, share won by Team A)."""
    won, shots = [0, 0], 0
    for line in lines:
        if line["event"] == "shot":
            shots += 1
        elif line["event"] in RALLY_ENDS:
            if shots:
                winner = line["team"] if line["event"] == "onBallMissed" else 1 - line["team"]
                won[winner] += 1
            shots = 0
    total = sum(won)
    return total, (won[0] / total if total else 0.0)


def play(binary, skill, bot, matches, seed, work):
    log = os.path.join(work, f"skill{skill}-{bot}.jsonl")
    command = [binary, "--headless", "--mode", "training", "--autoplay", "--autoplay-skill", str(skill), "--bot", bot,
               "--matches", str(matches), "--seed", str(seed), "--event-log", log,
               "--data-dir", os.path.join(work, f"data-{skill}-{bot}")]
    finished = subprocess.run(command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    if finished.returncode != 0:
        raise SystemExit(f"the game exited with {finished.returncode}: {' '.join(command)}")
    return log


def report_aim(lines):
    from_aim, from_prediction, points = aim_figures(lines)
    if not from_aim:
        print("no shot with a first bounce in the logs", file=sys.stderr)
        return False
    median, p90 = statistics.median(from_aim), percentile(from_aim, 0.9)
    width, depth = coverage(points, lines)
    checks = [
        ("median distance, shown aim point to first bounce (m)", f"{median:.3f}", median <= 0.4),
        ("90th percentile of that distance (m)", f"{p90:.3f}", p90 <= 1.0),
        ("aim points across the court's width", f"{width:.0%}", width >= 0.8),
        ("aim points along a half's depth", f"{depth:.0%}", depth >= 0.8),
    ]
    print(f"{len(from_aim)} shots with a first bounce; predicted bounce (drag included) to first bounce: "
          f"median {statistics.median(from_prediction):.3f} m, 90th percentile {percentile(from_prediction, 0.9):.3f} m")
    return print_checks(checks)


def print_checks(checks):
    ok = True
    for name, value, passed in checks:
        ok &= passed
        print(f"{'ok  ' if passed else 'MISS'} {name}: {value}")
    return ok


def main(argv):
    if len(argv) >= 2 and argv[0] == "--logs":
        return 0 if report_aim(read_lines(argv[1:])) else 1
    if not argv:
        print(__doc__, file=sys.stderr)
        return 2
    binary = argv[0]
    matches = int(argv[1]) if len(argv) > 1 else 50
    seed = int(argv[2]) if len(argv) > 2 else 1
    with tempfile.TemporaryDirectory() as work:
        with ThreadPoolExecutor(max_workers=len(ROUNDS)) as pool:
            logs = list(pool.map(lambda r: play(binary, r[0], r[1], matches, seed, work), ROUNDS))
        all_lines = [read_lines([log]) for log in logs]
        print(f"== aim ({matches} matches a round, seed {seed}, every round's shots)")
        ok = report_aim([line for lines in all_lines for line in lines])
        print("== points won by the autopilot (share of rallies)")
        checks, by_bot = [], {}
        for (skill, bot, target), lines in zip(ROUNDS, all_lines):
            rallies, share = rally_share(lines)
            if skill == 1.0:
                by_bot[bot] = share
            if target:
                low, high = target
                checks.append((f"skill {skill} against the {bot} bot ({rallies} rallies; {low:.0%} to {high:.0%})",
                               f"{share:.1%}", low <= share <= high))
            else:
                print(f"     skill {skill} against the {bot} bot: {share:.1%} of {rallies} rallies")
        shares = sorted(by_bot.values())
        gaps = [b - a for a, b in zip(shares, shares[1:])]
        checks.append(("easy, normal and hard at least 10 points apart at skill 1",
                       ", ".join(f"{bot} {by_bot[bot]:.1%}" for bot in ("easy", "normal", "hard")),
                       len(gaps) == 2 and min(gaps) >= 0.10))
        ok &= print_checks(checks)
        print("== tuning report, skill 1 against the normal bot")
        ok &= tuning_report.main([logs[2]]) == 0
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
