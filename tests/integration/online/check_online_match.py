#!/usr/bin/env python3
"""Plays online matches with real processes and compares what every client logged.

A real pickleball-rooms on a free loopback port, N headless pickleball clients with the
autopilot (--mode singles|doubles --autoplay --max-score S --matches 1), each with its own
data folder, seed and event log; optionally each behind its own udp-impairment-proxy.

Scenarios:
  match  every client finishes the match; the same winner everywhere; localWon exactly on
         the winning side; identical onScoreUpdated sequences; the rules hold in every log;
         each fault was forwarded once, by the master. With --matches N every client plays N
         matches one after the other (the last client looks at each result longer, so the
         others are back in matchmaking while it is still in the finished match's room); all
         clients play each match together, in a room of its own.
  leave  CLIENT 1 leaves through the in-match leave confirmation after --leave-after
         seconds; the other clients' match ends with the other side winning.
  kill   CLIENT 1 is killed (SIGKILL) --leave-after seconds into its match; the same.
  refill doubles: clients 0, 1 and 2 wait in the room, client --refill-victim (0 is the
         master) is killed, two more clients join; the four in the room take four
         different seats, two a side, and play the match to the end.

--check-rallies (match scenario) also compares the referee's numbered rallies: every client
logs each rally's start before its first shot, rallies end in the same order with the same
outcome everywhere, every rallyStart and rallyEnd line carries its rally id, and the clients'
bounce points agree within 1 cm.
  reconnect
         CLIENT --dropped (1 by default; 0 is the master) reaches the service through a proxy
         whose link goes dead --blackhole-after seconds after its first datagram, for
         --blackhole-for seconds. Back within the
         grace (--grace, the setting online.reconnect_grace_seconds), the match goes on and
         finishes on every client with the same winner and score sequence; past the grace,
         the other side wins on every client.
"""
import argparse
import os
import shutil
import signal
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
import match_rules  # noqa: E402
import rally_logs  # noqa: E402
from services import Processes, client_environment, fail, read_log, wait_for  # noqa: E402

FAULT_EVENTS = {"onBallMissed": "RPC_BallMissedByTeam", "onBallOutSide": "RPC_BallOutsideByTeam",
                "onKitchenAreaVolleyFoul": "RPC_KitchAreaVolley_Foul"}


class Run(Processes):
    def __init__(self, args):
        shutil.rmtree(args.work, ignore_errors=True)
        os.makedirs(args.work)
        super().__init__(args.work)
        self.args = args

    def start_server(self):
        """The room service; with --backend-main also the backend, both sharing a ticket secret,
        so that every client must prove its id with a ticket."""
        self.backend_url = None
        secret = None
        if self.args.backend_main:
            secret = os.urandom(16).hex()
            self.backend_url = self.start_backend(self.args.node, self.args.backend_main, secret)
        return self.start_rooms(self.args.rooms_server, secret, self.args.peer_timeout_ms)

    def start_client(self, index, rooms_port, extra_config=None):
        data = os.path.join(self.work, f"client{index}")
        command = [self.args.game, "--headless", "--mode", self.args.mode, "--autoplay", "--matches", str(self.args.matches),
                   "--max-score", str(self.args.max_score), "--seed", str(index + 1), "--data-dir", data,
                   "--event-log", os.path.join(self.work, f"client{index}.jsonl"),
                   "--rooms", f"127.0.0.1:{rooms_port}"]
        if self.backend_url:
            command += ["--backend", self.backend_url]
        return self.start(command, f"client{index}.log", client_environment(extra_config))


def matches_in(lines):
    """The log split into its matches, each from its court line."""
    courts = [i for i, line in enumerate(lines) if line["event"] == "court"]
    return [lines[start:end] for start, end in zip(courts, courts[1:] + [len(lines)])]


def match_of(lines):
    matches = matches_in(lines)
    return matches[0] if len(matches) == 1 else None


def check_finished_match(index, match):
    over = [line for line in match if line["event"] == "gameOver"]
    if len(over) != 1:
        fail(f"client {index}: {len(over)} game-over lines")
    faults = match_rules.all_faults(match)
    if faults:
        fail(f"client {index}: the rules did not hold: " + "; ".join(faults[:5]))
    return over[0]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--game", required=True)
    parser.add_argument("--rooms-server", required=True)
    parser.add_argument("--work", required=True)
    parser.add_argument("--mode", choices=["singles", "doubles"], default="singles")
    parser.add_argument("--max-score", type=int, default=2)
    parser.add_argument("--scenario", choices=["match", "leave", "kill", "refill", "reconnect"], default="match")
    parser.add_argument("--blackhole-after", type=float, default=20.0)
    parser.add_argument("--blackhole-for", type=float, default=8.0)
    parser.add_argument("--grace", type=float, default=20.0)
    parser.add_argument("--dropped", type=int, default=1)
    parser.add_argument("--refill-victim", type=int, default=1)
    parser.add_argument("--leave-after", type=float, default=8.0)
    parser.add_argument("--peer-timeout-ms", type=int, default=2000)
    parser.add_argument("--backend-main", help="the backend's main.js: clients then need room tickets")
    parser.add_argument("--node", default="node")
    parser.add_argument("--proxy")
    parser.add_argument("--proxy-args", default="")
    parser.add_argument("--timeout", type=float, default=900.0)
    parser.add_argument("--matches", type=int, default=1, help="matches each client plays (scenario match)")
    parser.add_argument("--check-rallies", action="store_true",
                        help="also check the numbered rallies (rallyStart and rallyEnd lines) across the clients")
    args = parser.parse_args()
    if args.matches != 1 and args.scenario != "match":
        fail("--matches is for the match scenario")

    clients = 2 if args.mode == "singles" else 4
    if args.scenario == "refill":
        if args.mode != "doubles":
            fail("the refill scenario needs doubles")
        return refill(args)
    if args.scenario == "reconnect":
        return reconnect(args, clients)
    run = Run(args)
    try:
        server_port = run.start_server()
        processes = []
        for index in range(clients):
            port = server_port
            if args.proxy:
                port = run.start_proxy(args.proxy, server_port, index, args.proxy_args.split())
            extra = {}
            if args.scenario == "leave" and index == 1:
                extra["autoplay.leave_after_seconds"] = str(args.leave_after)
            if args.matches > 1 and index == clients - 1:
                extra["autoplay.result_view_seconds"] = "5"
            processes.append(run.start_client(index, port, extra))
            time.sleep(0.2)
        logs = [os.path.join(args.work, f"client{i}.jsonl") for i in range(clients)]

        if args.scenario == "kill":
            if not wait_for(lambda: match_of(read_log(logs[1])) is not None, 60):
                fail("client 1 never started its match")
            time.sleep(args.leave_after)
            processes[1].send_signal(signal.SIGKILL)
            killed_at = time.time()

        staying = [i for i in range(clients) if args.scenario == "match" or i != 1]
        if not wait_for(lambda: all(processes[i].poll() is not None for i in staying), args.timeout):
            fail(f"the clients did not finish within {args.timeout} s")
        for i in staying:
            if processes[i].returncode != 0:
                fail(f"client {i} exited with {processes[i].returncode}; see {args.work}/client{i}.log")
        if args.scenario == "kill":
            print(f"the other clients finished {time.time() - killed_at:.1f} s after the kill")
    finally:
        run.stop_all()

    if args.matches > 1:
        return check_series(args, clients, logs)
    matches = {i: match_of(read_log(logs[i])) for i in range(clients)}
    for i in staying:
        if matches[i] is None:
            fail(f"client {i} did not log exactly one match")
    courts = {i: matches[i][0] for i in staying}
    for i, court in courts.items():
        if court.get("network") != "online":
            fail(f"client {i}: the court line does not say the match is online")
    masters = [i for i in staying if courts[i]["isMaster"]]

    if args.scenario == "match":
        winner = check_same_outcome(staying, matches, courts)
        scores = {i: [(s["servingTeam"], s["serverNo"], s["teamAScore"], s["teamBScore"])
                      for s in matches[i] if s["event"] == "onScoreUpdated"] for i in staying}
        first = scores[staying[0]]
        for i in staying:
            if scores[i] != first:
                fail(f"client {i}'s score sequence differs from client {staying[0]}'s")
        if len(masters) != 1:
            fail(f"{len(masters)} clients say they are the master")
        master = matches[masters[0]]
        for event, call in FAULT_EVENTS.items():
            raised = sum(1 for line in master if line["event"] == event)
            sent = sum(1 for line in master if line["event"] == "rpc" and line["dir"] == "out" and line["name"] == call)
            if raised != sent:
                fail(f"the master raised {event} {raised} times and sent {call} {sent} times")
            for i in staying:
                if i == masters[0]:
                    continue
                others = sum(1 for line in matches[i]
                             if line["event"] == "rpc" and line["dir"] == "out" and line["name"] == call)
                if others:
                    fail(f"client {i}, not the master, sent {call}")
        if args.backend_main:
            rooms_log = open(os.path.join(args.work, "rooms.log"), errors="replace").read()
            if "verified by room tickets" not in rooms_log:
                fail("the room service did not verify its clients")
        rallies = ""
        if args.check_rallies:
            faults = rally_logs.rally_faults({i: matches[i] for i in staying})
            if faults:
                fail("the clients saw different rallies: " + "; ".join(faults[:5]))
            rallies = f", {len(rally_logs.rally_ends(master))} rallies alike on every client"
        print(f"ok: {clients} clients, winner team {winner}, {len(first)} score updates{rallies}")
        return

    leaver = match_of(read_log(logs[1]))
    if leaver is None:
        fail("client 1 logged no match before it left")
    leaver_team = leaver[0]["team"]
    for i in staying:
        over = [line for line in matches[i] if line["event"] == "gameOver"]
        if not over:
            fail(f"client {i}'s match did not end after client 1 left")
        left = [line for line in matches[i] if line["event"] == "playerLeft"]
        if not left:
            fail(f"client {i} did not log the player who left")
        if over[0]["winner"] == leaver_team:
            fail(f"client {i}: the side that lost a player won")
    print(f"ok: after client 1 left, the other side won on clients {staying}")


def check_series(args, clients, logs):
    """Every client played every match to its end; the k-th match of every client was in one
    room, and no two matches shared a room."""
    series = {i: matches_in(read_log(logs[i])) for i in range(clients)}
    rooms = []
    for k in range(args.matches):
        names = set()
        for i in range(clients):
            if len(series[i]) != args.matches:
                fail(f"client {i} logged {len(series[i])} matches, not {args.matches}")
            match = series[i][k]
            check_finished_match(i, match)
            if "room" not in match[0]:
                fail(f"client {i}: the court line of match {k + 1} names no room")
            names.add(match[0]["room"])
        if len(names) != 1:
            fail(f"match {k + 1} was not one room for all clients: {sorted(names)}")
        winners = {next(line["winner"] for line in series[i][k] if line["event"] == "gameOver") for i in range(clients)}
        if len(winners) != 1:
            fail(f"the clients disagree on the winner of match {k + 1}: {winners}")
        rooms.append(names.pop())
    if len(set(rooms)) != len(rooms):
        fail(f"a room held more than one match: {rooms}")
    print(f"ok: {clients} clients played {args.matches} matches, each in its own room: {rooms}")


def check_same_outcome(indices, matches, courts):
    """Every client finished once with the same winner, localWon on the winning side; returns the winner."""
    overs = {i: check_finished_match(i, matches[i]) for i in indices}
    winners = {over["winner"] for over in overs.values()}
    if len(winners) != 1:
        fail(f"the clients disagree on the winner: {overs}")
    winner = winners.pop()
    for i in indices:
        if overs[i]["localWon"] != (courts[i]["team"] == winner):
            fail(f"client {i} on team {courts[i]['team']} has localWon {overs[i]['localWon']}, winner {winner}")
    return winner


def statuses(match):
    return [line["text"] for line in match if line["event"] == "connectionStatus"]


def reconnect(args, clients):
    """One client's link goes dead for a while; the match waits for it within the grace."""
    run = Run(args)
    back_in_time = args.blackhole_for * 1000 + 2 * args.peer_timeout_ms < args.grace * 1000
    try:
        server_port = run.start_server()
        processes = []
        config = {"rooms.peer_timeout_ms": str(args.peer_timeout_ms), "online.reconnect_grace_seconds": str(args.grace)}
        for index in range(clients):
            port = server_port
            if index == args.dropped:
                port = run.start_proxy(args.proxy, server_port, index,
                                       ["--blackhole-after-ms", str(int(args.blackhole_after * 1000)),
                                        "--blackhole-for-ms", str(int(args.blackhole_for * 1000))])
            processes.append(run.start_client(index, port, config))
            time.sleep(0.2)
        if not wait_for(lambda: all(p.poll() is not None for p in processes), args.timeout):
            fail(f"the clients did not finish within {args.timeout} s")
        for i, p in enumerate(processes):
            if p.returncode != 0:
                fail(f"client {i} exited with {p.returncode}; see {args.work}/client{i}.log")
    finally:
        run.stop_all()

    everyone = list(range(clients))
    matches = {i: match_of(read_log(os.path.join(args.work, f"client{i}.jsonl"))) for i in everyone}
    for i in everyone:
        if matches[i] is None:
            fail(f"client {i} did not log exactly one match")
    courts = {i: matches[i][0] for i in everyone}
    gone = args.dropped
    dropped = matches[gone]
    if not any(line["event"] == "connectionLost" for line in dropped):
        fail(f"client {gone} never lost its connection: the blackhole came before or after its match")
    if "Connection lost: reconnecting..." not in statuses(dropped):
        fail(f"client {gone} did not show that it was reconnecting: {statuses(dropped)}")
    others = [i for i in everyone if i != gone]
    for i in others:
        if "Opponent reconnecting..." not in statuses(matches[i]):
            fail(f"client {i} did not show that a member was reconnecting: {statuses(matches[i])}")

    if back_in_time:
        if not any(line["event"] == "rejoined" for line in dropped):
            fail(f"client {gone} did not rejoin its match")
        winner = check_same_outcome(everyone, matches, courts)
        scores = {i: [(s["servingTeam"], s["serverNo"], s["teamAScore"], s["teamBScore"])
                      for s in matches[i] if s["event"] == "onScoreUpdated"] for i in everyone}
        for i in everyone:
            if scores[i] != scores[0]:
                fail(f"client {i}'s score sequence differs from client 0's:\n{scores[i]}\n{scores[0]}")
        print(f"ok: client {gone} came back after a {args.blackhole_for:.0f} s dead link; winner team {winner}, "
              f"{len(scores[0])} score updates on every client")
        return

    if not any(line["event"] == "reconnectGaveUp" for line in dropped):
        fail(f"client {gone} did not give up past the grace")
    for i in others:
        if not any(line["event"] == "memberPastGrace" for line in matches[i]):
            fail(f"client {i} did not stop waiting past the grace")
    winner = check_same_outcome(everyone, matches, courts)
    if winner == courts[gone]["team"]:
        fail("the side whose player did not come back won")
    print(f"ok: past the {args.grace:.0f} s grace the other side (team {winner}) won on every client")


def joined(run, index):
    path = os.path.join(run.work, f"client{index}.log")
    return os.path.exists(path) and "rooms: joined room" in open(path, errors="replace").read()


def refill(args):
    run = Run(args)
    victim = args.refill_victim
    try:
        port = run.start_server()
        processes = {}
        for index in range(3):
            processes[index] = run.start_client(index, port)
            if not wait_for(lambda: joined(run, index), 30):
                fail(f"client {index} did not join a room")
        processes[victim].send_signal(signal.SIGKILL)
        processes[victim].wait()
        # The service gives the killed client up after its peer time-out.
        time.sleep(args.peer_timeout_ms / 1000.0 + 1.0)
        for index in (3, 4):
            processes[index] = run.start_client(index, port)
            time.sleep(0.2)
        staying = [i for i in processes if i != victim]
        if not wait_for(lambda: all(processes[i].poll() is not None for i in staying), args.timeout):
            fail(f"the clients did not finish within {args.timeout} s")
        for i in staying:
            if processes[i].returncode != 0:
                fail(f"client {i} exited with {processes[i].returncode}; see {args.work}/client{i}.log")
    finally:
        run.stop_all()
    seats, teams = {}, {0: 0, 1: 0}
    for i in staying:
        match = match_of(read_log(os.path.join(args.work, f"client{i}.jsonl")))
        if match is None:
            fail(f"client {i} did not log exactly one match")
        check_finished_match(i, match)
        seats[i] = match[0]["seat"]
        teams[match[0]["team"]] += 1
    if sorted(seats.values()) != [1, 2, 3, 4]:
        fail(f"the seats are not four different ones: {seats}")
    if teams != {0: 2, 1: 2}:
        fail(f"the sides are not two against two: {teams}")
    print(f"ok: after client {victim} left the filling room, seats {seats} and two a side")


if __name__ == "__main__":
    main()
