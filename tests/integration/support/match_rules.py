"""Checks of the match rules on one match of an event log (a list of parsed lines,
from its "court" line to the line before the next match's "court").

Each check returns a list of faults (empty when the rules held):
- serve positions: before every serve the server stands on its team's server spot for
  the score's parity and its server number, and the receiver on the diagonal spot;
- side-out scoring: only the serving team scores, one point at a time, and the serve
  changes hands without a point;
- the two-bounce rule ends on the second ground bounce after it started.
"""

SPOT_TOLERANCE = 0.05


def near(a, b):
    return all(abs(x - y) <= SPOT_TOLERANCE for x, y in zip(a, b))


def serve_positions(match):
    faults = []
    court = match[0]["lists"]
    score = {0: 0, 1: 0}
    serving = 0
    pending = False
    for line in match:
        event = line["event"]
        if event == "onScoreUpdated":
            score = {0: line["teamAScore"], 1: line["teamBScore"]}
            serving = line["servingTeam"]
        elif event == "setPlayerPositionOnStartRally":
            pending = True
        elif event == "players" and pending:
            pending = False
            servers = [p for p in line["players"] if p["isServing"]]
            receivers = [p for p in line["players"] if p["isRecieving"]]
            if len(servers) != 1 or len(receivers) != 1:
                faults.append(f"frame {line['frame']}: {len(servers)} servers and {len(receivers)} receivers")
                continue
            server, receiver = servers[0], receivers[0]
            if server["team"] != serving:
                faults.append(f"frame {line['frame']}: team {server['team']} serves, team {serving} should")
                continue
            parity = score[serving] % 2
            side = parity if server["serverNo"] == 1 else 1 - parity
            s_name = "Team_A_Server_Position" if serving == 0 else "Team_B_Server_Position"
            r_team = "Team_B" if serving == 0 else "Team_A"
            r_name = f"{r_team}_Serve_{'Right' if side == 0 else 'Left'}_Recieve_Position"
            if not near(server["position"], court[s_name][side]):
                faults.append(f"frame {line['frame']}: the server stands at {server['position']}, not {s_name}[{side}]")
            if not near(receiver["position"], court[r_name][side]):
                faults.append(f"frame {line['frame']}: the receiver stands at {receiver['position']}, not {r_name}[{side}]")
    return faults


def side_out_scoring(match):
    faults = []
    previous = None
    for line in match:
        if line["event"] != "onScoreUpdated":
            continue
        if previous is not None:
            gained = {0: line["teamAScore"] - previous["teamAScore"], 1: line["teamBScore"] - previous["teamBScore"]}
            if gained[0] < 0 or gained[1] < 0 or gained[0] + gained[1] > 1:
                faults.append(f"frame {line['frame']}: the score went from {previous} to {line}")
            elif gained[0] + gained[1] == 1:
                scorer = 0 if gained[0] else 1
                if scorer != previous["servingTeam"] or line["servingTeam"] != scorer:
                    faults.append(f"frame {line['frame']}: team {scorer} scored while team {previous['servingTeam']} served")
        previous = line
    return faults


def two_bounce_rule(match):
    faults = []
    bounces = None
    for line in match:
        event = line["event"]
        if event == "onTwoBounceRuleStart":
            bounces = 0
        elif event == "onCheckTwoBounceRule" and bounces is not None:
            bounces += 1
        elif event == "onTwoBounceRuleEnd":
            if bounces != 2:
                faults.append(f"frame {line['frame']}: the two-bounce rule ended after {bounces} bounces")
            bounces = None
    return faults


def all_faults(match):
    return serve_positions(match) + side_out_scoring(match) + two_bounce_rule(match)
