#!/usr/bin/env python3
"""Plays a whole eight-player tournament with real processes and checks it from every side.

The backend (with its tournament server), pickleball-rooms checking the backend's room
tickets, and eight headless pickleball clients with the autopilot (--mode tournament
--autoplay), some signed in through the provider stand-ins and the rest guests. Each
client keeps its own data folder, seed, log and event log.

The clients all run at --speed times real time (the game's headless.speed), so that a
tournament of three rounds of online matches fits the test's time; the services and
their time-outs keep to real time.

Scenarios:
  full  every match is played: four quarter-finals, two semi-finals and one final, each
        between the two clients the backend's bracket paired (both logged the match in
        the room named after the pairing, with the same scores and one winner); exactly
        one client wins the final and it is the backend's winner; every loser stops at the
        stage it lost; each signed-in client's tournaments_won and coins on the backend
        are what its game over sent.
  kill  the first client through to the semi-finals is killed (SIGKILL) while it waits
        for its semi-final: its opponent gets the walkover without playing, and the
        tournament still ends with one winner.
"""
import argparse
import os
import re
import shutil
import signal
import sqlite3
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
import match_rules  # noqa: E402
from services import Processes, client_environment, fail, read_log, wait_for  # noqa: E402

CLIENTS = 8
STAGES = ["QF", "SF", "FF"]
MATCHES_PER_STAGE = {"QF": 4, "SF": 2, "FF": 1}
# Client index: how it signs in (the others are guests).
SIGN_INS = {1: ["--login", "facebook", "--identity", "7001:Ann"],
            4: ["--login", "apple", "--identity", "7004:Dee"],
            6: ["--login", "facebook", "--identity", "7006:Flo"]}


def client_text(work, index):
    path = os.path.join(work, f"client{index}.log")
    return open(path, errors="replace").read() if os.path.exists(path) else ""


def user_id_of(work, index):
    found = re.search(r"connecting to the room service at \S+ as (\d+)", client_text(work, index))
    return int(found.group(1)) if found else None


def tournament_matches(lines):
    """The matches a client started: (room, stage, the lines up to the next start)."""
    starts = [i for i, line in enumerate(lines) if line["event"] == "tournamentMatch"]
    return [(lines[s]["room"], lines[s]["stage"], lines[s:(starts[n + 1] if n + 1 < len(starts) else len(lines))])
            for n, s in enumerate(starts)]


def played(match_lines):
    """The match from its court line, or None when it never started."""
    courts = [i for i, line in enumerate(match_lines) if line["event"] == "court"]
    return match_lines[courts[0]:] if len(courts) == 1 else None


class Timeline:
    """When each client's log first showed each match start, court and game over (seconds
    since the clients started), to tell where a slow tournament spends its time."""

    MARKS = ("tournamentMatch", "court", "gameOver")

    def __init__(self, work):
        self.work = work
        self.started = time.time()
        self.seen = {}

    def look(self):
        for i in range(CLIENTS):
            lines = read_log(os.path.join(self.work, f"client{i}.jsonl"))
            counts = {}
            for line in lines:
                if line["event"] in self.MARKS:
                    counts[line["event"]] = counts.get(line["event"], 0) + 1
                    self.seen.setdefault((i, line["event"], counts[line["event"]]), time.time() - self.started)

    def report(self):
        for i in range(CLIENTS):
            marks = sorted((at, f"{event[:5]}{n}") for (c, event, n), at in self.seen.items() if c == i)
            print(f"client {i}: " + " ".join(f"{name}@{at:.0f}" for at, name in marks))


def read_backend(work):
    db = sqlite3.connect(f"file:{os.path.join(work, 'backend', 'backend.db')}?mode=ro", uri=True)
    db.row_factory = sqlite3.Row
    tournaments = [dict(row) for row in db.execute("SELECT id, status FROM tournaments")]
    entries = [dict(row) for row in db.execute(
        "SELECT id, tournament_id, user_id, stage, bracket_id, status FROM tournament_entries ORDER BY id")]
    players = {row["id"]: dict(row) for row in db.execute("SELECT id, coins, tournaments_won FROM players")}
    db.close()
    return tournaments, entries, players


def pairing_room(entries, entry):
    pair = [e for e in entries if e["stage"] == entry["stage"] and e["bracket_id"] == entry["bracket_id"]]
    if len(pair) != 2:
        return None
    return f"room_name_{pair[0]['user_id']}_{pair[1]['user_id']}"


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--game", required=True)
    parser.add_argument("--rooms-server", required=True)
    parser.add_argument("--backend-main", required=True)
    parser.add_argument("--node", default="node")
    parser.add_argument("--work", required=True)
    parser.add_argument("--scenario", choices=["full", "kill"], default="full")
    parser.add_argument("--max-score", type=int, default=1)
    parser.add_argument("--walkover-seconds", type=float, default=5.0)
    parser.add_argument("--speed", type=float, default=2.0, help="every client's pace, a multiple of real time")
    parser.add_argument("--timeout", type=float, default=900.0)
    args = parser.parse_args()

    shutil.rmtree(args.work, ignore_errors=True)
    os.makedirs(args.work)
    run = Processes(args.work)
    secret = os.urandom(16).hex()
    victim = None
    try:
        backend = run.start_backend(args.node, args.backend_main, secret,
                                    {"TOURNAMENT_WALKOVER_SECONDS": str(args.walkover_seconds)})
        rooms_port = run.start_rooms(args.rooms_server, secret)
        clients = []
        for index in range(CLIENTS):
            command = [args.game, "--headless", "--mode", "tournament", "--autoplay", "--max-score", str(args.max_score),
                       "--seed", str(index + 1), "--data-dir", os.path.join(args.work, f"client{index}"),
                       "--event-log", os.path.join(args.work, f"client{index}.jsonl"),
                       "--rooms", f"127.0.0.1:{rooms_port}", "--backend", backend] + SIGN_INS.get(index, [])
            clients.append(run.start(command, f"client{index}.log", client_environment({"headless.speed": str(args.speed)})))
            time.sleep(0.2)
        started = time.time()
        timeline = Timeline(args.work)
        staying = list(range(CLIENTS))

        if args.scenario == "kill":
            def through_to_semis():
                for i in range(CLIENTS):
                    text = client_text(args.work, i)
                    if "before loading sf match" in text:
                        return i
                return None
            if not wait_for(lambda: timeline.look() or through_to_semis() is not None, args.timeout):
                fail("no client reached the semi-finals")
            victim = through_to_semis()
            clients[victim].send_signal(signal.SIGKILL)
            clients[victim].wait()
            staying.remove(victim)
            print(f"client {victim} killed while it waited for its semi-final")

        finished = wait_for(lambda: timeline.look() or all(clients[i].poll() is not None for i in staying), args.timeout)
        timeline.report()
        if not finished:
            fail(f"the clients did not finish within {args.timeout} s; see {args.work}")
        for i in staying:
            if clients[i].returncode != 0:
                fail(f"client {i} exited with {clients[i].returncode}; see {args.work}/client{i}.log")
        print(f"the tournament took {time.time() - started:.0f} s")
    finally:
        run.stop_all()

    ids = {i: user_id_of(args.work, i) for i in range(CLIENTS)}
    if None in ids.values() or len(set(ids.values())) != CLIENTS:
        fail(f"the clients' user ids are not eight different ones: {ids}")
    client_of = {user: i for i, user in ids.items()}
    tournaments, entries, players = read_backend(args.work)
    if len(tournaments) != 1 or tournaments[0]["status"] != "ended":
        fail(f"the backend holds {tournaments}, not one ended tournament")
    for stage, matches in MATCHES_PER_STAGE.items():
        in_stage = [e for e in entries if e["stage"] == stage]
        brackets = sorted(e["bracket_id"] for e in in_stage)
        if brackets != sorted(list(range(1, matches + 1)) * 2):
            fail(f"the {stage} entries are not {matches} pairings: {in_stage}")
        for bracket in range(1, matches + 1):
            statuses = sorted(e["status"] for e in in_stage if e["bracket_id"] == bracket)
            if statuses != ["lost", "won"]:
                fail(f"{stage} pairing {bracket} does not have one winner and one loser: {statuses}")
    champions = [e["user_id"] for e in entries if e["stage"] == "FF" and e["status"] == "won"]
    if len(champions) != 1:
        fail(f"the final has {len(champions)} winners")

    logs = {i: read_log(os.path.join(args.work, f"client{i}.jsonl")) for i in range(CLIENTS)}
    rooms = {}
    walkovers = []
    for i in range(CLIENTS):
        mine = [e for e in entries if e["user_id"] == ids[i]]
        started_matches = tournament_matches(logs[i])
        by_stage = {}
        for room, stage, lines in started_matches:
            by_stage.setdefault(stage, []).append((room, lines))
        for entry in mine:
            stage = entry["stage"]
            expected_room = pairing_room(entries, entry)
            opponent = [e for e in entries if e["stage"] == stage and e["bracket_id"] == entry["bracket_id"]
                        and e["user_id"] != ids[i]][0]
            games = [(room, played(lines)) for room, lines in by_stage.get(stage, []) if played(lines)]
            if i == victim and stage != "QF":
                continue  # given up when it was killed
            if client_of[opponent["user_id"]] == victim and stage != "QF":
                if games:
                    fail(f"client {i} played its {stage} match against the killed client {victim}")
                if entry["status"] != "won":
                    fail(f"client {i} did not get the walkover against the killed client")
                if "walkover" not in client_text(args.work, i):
                    fail(f"client {i} did not take its walkover")
                walkovers.append(i)
                continue
            if len(games) != 1:
                fail(f"client {i} played {len(games)} {stage} matches")
            room, match = games[0]
            if room != expected_room:
                fail(f"client {i} played its {stage} match in {room}, not in its pairing's {expected_room}")
            over = [line for line in match if line["event"] == "gameOver"]
            if len(over) != 1:
                fail(f"client {i}: {len(over)} game-over lines in its {stage} match")
            if over[0]["localWon"] != (entry["status"] == "won"):
                fail(f"client {i}'s {stage} game over says localWon {over[0]['localWon']}; the backend says {entry['status']}")
            faults = match_rules.all_faults(match)
            if faults:
                fail(f"client {i}'s {stage} match broke the rules: " + "; ".join(faults[:5]))
            rooms.setdefault((stage, room), []).append((i, match))
        stages_played = [stage for stage in by_stage if any(played(lines) for _, lines in by_stage[stage])]
        if not set(stages_played) <= {e["stage"] for e in mine}:
            fail(f"client {i} played a match at a stage it never reached: {stages_played}")
        sent = [line["stage"] for line in logs[i] if line["event"] == "gameWon"]
        if ids[i] in players and i != victim:
            profile = players[ids[i]]
            last_over = [line for line in logs[i] if line["event"] == "gameOver"][-1]
            if profile["tournaments_won"] != len(sent):
                fail(f"client {i}: the backend counts {profile['tournaments_won']} tournament wins, the game sent {len(sent)}")
            if profile["coins"] != last_over["coins"]:
                fail(f"client {i}: the backend holds {profile['coins']} coins, the last game over showed {last_over['coins']}")

    for (stage, room), sides in rooms.items():
        if len(sides) != 2:
            fail(f"the {stage} room {room} was played by {[i for i, _ in sides]}, not by two clients")
        (a, match_a), (b, match_b) = sides
        scores = [[(s["servingTeam"], s["teamAScore"], s["teamBScore"]) for s in m if s["event"] == "onScoreUpdated"]
                  for m in (match_a, match_b)]
        if scores[0] != scores[1]:
            fail(f"clients {a} and {b} logged different scores in {room}")
    expected_rooms = {stage: count for stage, count in MATCHES_PER_STAGE.items()}
    if victim is not None:
        expected_rooms["SF"] -= 1
    for stage, count in expected_rooms.items():
        played_rooms = [room for (s, room) in rooms if s == stage]
        if len(played_rooms) != count:
            fail(f"{len(played_rooms)} {stage} matches were played, not {count}")
    champion = client_of[champions[0]]
    finals = [i for (stage, _), sides in rooms.items() if stage == "FF" for i, m in sides
              if [line for line in m if line["event"] == "gameOver"][0]["localWon"]]
    if finals != [champion]:
        fail(f"the clients that won the final are {finals}; the backend's winner is client {champion}")
    print(f"ok: {len(rooms)} matches played, client {champion} won the tournament"
          + (f", client {walkovers} went through by walkover" if victim is not None else ""))


if __name__ == "__main__":
    main()
