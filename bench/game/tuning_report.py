#!/usr/bin/env python3
"""Match statistics from pickleball event logs (--event-log), checked against the tuning targets.

Usage: tuning_report.py LOG.jsonl [LOG.jsonl ...]
Exits 1 when a target is missed, 2 when a log cannot be read.
"""
import json
import sys

RALLY_ENDS = {"onBallMissed", "onBallOutSide", "onKitchenAreaVolleyFoul"}
TEAM_NAMES = ("Team A", "Team B")


def read_matches(paths):
    matches = []
    for path in paths:
        current = None
        with open(path, encoding="utf-8") as log:
            for number, text in enumerate(log, 1):
                text = text.strip()
                if not text:
                    continue
                try:
                    line = json.loads(text)
                except json.JSONDecodeError as error:
                    raise SystemExit(f"{path}:{number}: not JSON ({error})")
                for key in ("t", "frame", "event"):
                    if key not in line:
                        raise SystemExit(f"{path}:{number}: no \"{key}\"")
                if line["event"] == "court":
                    current = {"lines": [], "gameOver": None}
                    matches.append(current)
                elif current is None:
                    raise SystemExit(f"{path}:{number}: a line before the first \"court\" line")
                current["lines"].append(line)
                if line["event"] == "gameOver":
                    current["gameOver"] = line
    return matches


def rallies_of(match):
    """Shots of every finished rally (the serve counts as a shot)."""
    rallies, shots = [], 0
    for line in match["lines"]:
        if line["event"] == "shot":
            shots += 1
        elif line["event"] in RALLY_ENDS:
            if shots:
                rallies.append(shots)
            shots = 0
    return rallies


def rally_outcomes(match):
    """(serving team, serve from the right-hand spot, shots, rally won by the server) for every finished rally.

    The right-hand spot is the one whose x lies on the same side of the centre line as the first
    entry of the serving team's server positions."""
    spots = match["lines"][0].get("lists", {})
    centre_x = None
    right_x = {}
    for team, name in enumerate(("Team_A_Server_Position", "Team_B_Server_Position")):
        positions = spots.get(name)
        if positions and len(positions) == 2:
            right_x[team] = positions[0][0]
            centre_x = (positions[0][0] + positions[1][0]) / 2
    outcomes, shots = [], []
    for line in match["lines"]:
        if line["event"] == "shot":
            shots.append(line)
        elif line["event"] in RALLY_ENDS:
            if shots:
                server = shots[0]["team"]
                # The missed ball is won by its last hitter; out and kitchen faults are lost by it.
                winner = line["team"] if line["event"] == "onBallMissed" else 1 - line["team"]
                right = None
                if centre_x is not None and server in right_x:
                    right = (shots[0]["from"][0] - centre_x) * (right_x[server] - centre_x) > 0
                outcomes.append((server, right, len(shots), winner == server))
            shots = []
    return outcomes


def serve_lines(matches):
    """Share of rallies won by the server and of unreturned serves, per team and serving spot."""
    lines = []
    outcomes = [o for m in matches for o in rally_outcomes(m)]
    for team in (0, 1):
        for right, spot in ((True, "right-hand"), (False, "left-hand")):
            rallies = [o for o in outcomes if o[0] == team and o[1] is right]
            if not rallies:
                continue
            won = sum(1 for o in rallies if o[3]) / len(rallies)
            unreturned = sum(1 for o in rallies if o[2] == 1) / len(rallies)
            lines.append(f"     {TEAM_NAMES[team]} serving from the {spot} spot: {len(rallies)} rallies, "
                         f"server won {won:.0%}, unreturned {unreturned:.0%}")
    return lines


def main(paths):
    try:
        matches = read_matches(paths)
    except OSError as error:
        print(error, file=sys.stderr)
        return 2
    if not matches:
        print("no matches in the logs", file=sys.stderr)
        return 2
    finished = [m for m in matches if m["gameOver"]]
    rallies = [r for m in matches for r in rallies_of(m)]
    durations = [m["gameOver"]["t"] for m in finished]
    wins_a = sum(1 for m in finished if m["gameOver"]["winner"] == 0)
    wins_b = len(finished) - wins_a
    mean_shots = sum(rallies) / len(rallies) if rallies else 0.0
    long_share = sum(1 for r in rallies if r >= 5) / len(rallies) if rallies else 0.0
    ace_share = sum(1 for r in rallies if r == 1) / len(rallies) if rallies else 1.0
    share_a = wins_a / len(finished) if finished else 0.0
    share_b = wins_b / len(finished) if finished else 0.0

    checks = [
        ("matches ending with a winner", f"{len(finished)}/{len(matches)}", len(finished) == len(matches)),
        ("mean shots per rally (serve included)", f"{mean_shots:.2f}", mean_shots >= 3.0),
        ("rallies of 5 shots or more", f"{long_share:.1%}", long_share >= 0.15),
        ("serves ending the rally unreturned", f"{ace_share:.1%}", ace_share <= 0.20),
        ("shortest match (game minutes)", f"{min(durations) / 60:.2f}" if durations else "-",
         bool(durations) and min(durations) >= 180),
        ("longest match (game minutes)", f"{max(durations) / 60:.2f}" if durations else "-",
         bool(durations) and max(durations) <= 600),
        ("Team A (autopilot) wins", f"{wins_a} ({share_a:.0%})", share_a >= 0.25),
        ("Team B (bot) wins", f"{wins_b} ({share_b:.0%})", share_b >= 0.25),
    ]
    print(f"{len(matches)} matches, {len(rallies)} rallies")
    if durations:
        print(f"mean match length: {sum(durations) / len(durations) / 60:.2f} game minutes")
    per_match = [len(rallies_of(m)) for m in finished]
    if per_match:
        print(f"rallies per match: {min(per_match)} to {max(per_match)}, mean {sum(per_match) / len(per_match):.1f}")
    ok = True
    for name, value, passed in checks:
        ok &= passed
        print(f"{'ok  ' if passed else 'MISS'} {name}: {value}")
    for line in serve_lines(matches):
        print(line)
    return 0 if ok else 1


if __name__ == "__main__":
    if len(sys.argv) < 2:
        print(__doc__, file=sys.stderr)
        sys.exit(2)
    sys.exit(main(sys.argv[1:]))
