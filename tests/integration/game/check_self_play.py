#!/usr/bin/env python3
"""Plays headless self-play matches through the real flow and checks the event log.

Usage: check_self_play.py PICKLEBALL MATCHES WORK_DIR [MAX_SCORE]

With MAX_SCORE the game is started with --max-score and every match must be played to it.
"""
import json
import os
import shutil
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
import match_rules  # noqa: E402

RALLY_ENDS = {"onBallMissed", "onBallOutSide", "onKitchenAreaVolleyFoul"}
LIST_NAMES = [
    "Team_A_Server_Position", "Team_B_Server_Position",
    "Team_A_Serve_Right_Recieve_Position", "Team_A_Serve_Left_Recieve_Position",
    "Team_B_Serve_Right_Recieve_Position", "Team_B_Serve_Left_Recieve_Position",
    "Team_A_Serve_OutsidePositions", "Team_B_Serve_OutsidePositions",
    "Team_A_Serve_NonServing_Positions", "Team_B_Serve_NonServing_Positions",
]


def fail(message):
    print("FAIL:", message)
    sys.exit(1)


def main(binary, matches, work, max_score=None, environment=None):
    """Returns the finished run (its output) for further checks."""
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    log_path = os.path.join(work, "m.jsonl")
    command = [binary, "--headless", "--mode", "training", "--autoplay", "--matches", str(matches), "--seed", "1",
               "--event-log", log_path, "--data-dir", os.path.join(work, "data")]
    if max_score is not None:
        command += ["--max-score", str(max_score)]
    run = subprocess.run(command, capture_output=True, text=True, timeout=240,
                         env=dict(os.environ, **(environment or {})))
    if run.returncode != 0:
        fail(f"exit code {run.returncode}\n{run.stderr[-2000:]}")
    # Every match after the first is started from the home screen as a player would.
    presses = [line.split("autopilot presses ", 1)[1].strip()
               for line in (run.stdout + run.stderr).splitlines() if "autopilot presses " in line]
    wanted = ["HomeButton"] + ["NewGameButton", "TrainingRoomButton", "HomeButton"] * (matches - 1)
    if presses != wanted:
        fail(f"the autopilot pressed {presses}, not {wanted}")

    lines = [json.loads(text) for text in open(log_path, encoding="utf-8") if text.strip()]
    if not lines or lines[0]["event"] != "court":
        fail("the log does not start with the court")
    for line in lines:
        if not isinstance(line.get("t"), (int, float)) or not isinstance(line.get("frame"), int) \
                or not isinstance(line.get("event"), str):
            fail(f"a line without t, frame or event: {line}")

    courts = [i for i, line in enumerate(lines) if line["event"] == "court"]
    overs = [line for line in lines if line["event"] == "gameOver"]
    if len(courts) != matches or len(overs) != matches:
        fail(f"{len(courts)} matches started and {len(overs)} finished, {matches} wanted")
    for index in courts:
        court = lines[index]
        if sorted(court["lists"]) != sorted(LIST_NAMES):
            fail("the court line lacks position or marker lists")
        if any(len(court["lists"][name]) != 2 for name in LIST_NAMES):
            fail("a court list without two entries")
        if max_score is not None and court["maxMatchScore"] != max_score:
            fail(f"a match played to {court['maxMatchScore']}, not {max_score}")

    played = 0
    for start, end in zip(courts, courts[1:] + [len(lines)]):
        match = lines[start:end]
        over = [line for line in match if line["event"] == "gameOver"]
        if len(over) != 1:
            fail("a match without exactly one game over")
        over = over[0]
        scores = [line for line in match if line["event"] == "onScoreUpdated"]
        final = scores[-1]
        if (final["teamAScore"], final["teamBScore"]) != (over["teamAScore"], over["teamBScore"]):
            fail("the final score announced differs from the booked one")
        winner_score = over["teamAScore"] if over["winner"] == 0 else over["teamBScore"]
        loser_score = over["teamBScore"] if over["winner"] == 0 else over["teamAScore"]
        if winner_score <= loser_score:
            fail(f"the winner does not lead: {over}")
        if over["localWon"] != (over["winner"] == 0):
            fail("the local player is not on Team A")
        played += 1
        if over["gamesWon"] + over["gamesLost"] != played:
            fail("games won and lost do not add up to the matches played")
        if over["coins"] != 1000 + 100 * played or over["experience"] != 100 + 50 * played:
            fail(f"rewards not booked once per match: {over}")
        shots = [line for line in match if line["event"] == "shot"]
        if not shots or any(len(s["velocity"]) != 3 or s["team"] not in (0, 1) for s in shots):
            fail("shots missing or malformed")
        if not any(line["event"] == "banner" and line["text"].startswith("Point: ") for line in match):
            fail("no point banner logged")
        if not any(line["event"] == "players" for line in match):
            fail("no player snapshots")
        ends = [line for line in match if line["event"] in RALLY_ENDS]
        if len(ends) < winner_score:
            fail("fewer rally endings than points")
        faults = match_rules.all_faults(match)
        if faults:
            fail("the rules did not hold: " + "; ".join(faults[:5]))
    print(f"ok: {matches} matches, {len(lines)} lines")
    return run


if __name__ == "__main__":
    main(sys.argv[1], int(sys.argv[2]), sys.argv[3], int(sys.argv[4]) if len(sys.argv) > 4 else None)
