"""One client's event log as matches and rallies, and the checks that the clients of one
online match saw the same rallies.

Online the referee (the master) numbers the rallies: shot, ground, rallyStart, rallyEnd,
hitClaim and shotRefused lines carry the rally's id ("rally") and the shared match clock
("clock", ms). Older logs have no rally ids; their rallies are read from the rule events
instead (see legacy_rallies), and they have no clock.
"""
import math
from dataclasses import dataclass, field

BOUNCE_TOLERANCE_M = 0.01

# The rule events that ended a rally in logs without rallyEnd lines, and the reason each stands for.
LEGACY_ENDS = {"onBallMissed": "missed", "onBallOutSide": "out", "onKitchenAreaVolleyFoul": "kitchen"}
RALLY_LINES = {"shot": "shots", "ground": "grounds", "hitClaim": "claims", "shotRefused": "refusals"}


@dataclass
class RallyEnd:
    reason: str       # "missed" (won by the last hitter), "out" or "kitchen" (lost by it)
    last_hitter: int
    outcome: str = None
    clock: float = None

    def winner(self):
        return self.last_hitter if self.reason == "missed" else 1 - self.last_hitter


@dataclass
class Rally:
    id: int = None            # None in logs without rally ids
    start: dict = None        # the rallyStart line
    end: RallyEnd = None      # None while the rally was still being played
    shots: list = field(default_factory=list)
    grounds: list = field(default_factory=list)
    claims: list = field(default_factory=list)
    refusals: list = field(default_factory=list)


def matches_of(lines):
    """The lines of each match, each list from its "court" line on."""
    matches = []
    for line in lines:
        if line["event"] == "court":
            matches.append([])
        if matches:
            matches[-1].append(line)
    return matches


def has_rally_ids(match):
    return any(line["event"] == "rallyStart" for line in match)


def rallies_of(match):
    return numbered_rallies(match) if has_rally_ids(match) else legacy_rallies(match)


def numbered_rallies(match):
    """Rallies by their id, in the order their first line appears."""
    rallies = {}
    for line in match:
        event = line["event"]
        if event not in RALLY_LINES and event not in ("rallyStart", "rallyEnd"):
            continue
        if not isinstance(line.get("rally"), int):
            continue
        rally = rallies.setdefault(line["rally"], Rally(id=line["rally"]))
        if event == "rallyStart":
            rally.start = rally.start or line
        elif event == "rallyEnd":
            rally.end = rally.end or RallyEnd(line["reason"], line["lastHitter"], line.get("outcome"), line.get("clock"))
        else:
            getattr(rally, RALLY_LINES[event]).append(line)
    return list(rallies.values())


def legacy_rallies(match):
    """Rallies of a log without rally ids: each begins where the two-bounce rule starts (the
    ball is in the server's hand) and ends at the first rule event that ends it. A volley in
    the kitchen is logged as a shot after its foul; it still belongs to its rally."""
    rallies = []
    current = None
    for line in match:
        event = line["event"]
        if event == "onTwoBounceRuleStart":
            current = Rally()
            rallies.append(current)
        elif current is None:
            continue
        elif event in LEGACY_ENDS and current.end is None:
            current.end = RallyEnd(LEGACY_ENDS[event], line["team"])
        elif event in RALLY_LINES:
            getattr(current, RALLY_LINES[event]).append(line)
    return [r for r in rallies if r.shots or r.end]


def court_of(match):
    return match[0] if match and match[0]["event"] == "court" else {}


# Checks across the clients of one match: each takes {client: lines of its match} and
# returns a list of faults (empty when the check holds).

def rally_ids_present(matches):
    faults = []
    for client, match in matches.items():
        starts = [line for line in match if line["event"] == "rallyStart"]
        if not starts:
            faults.append(f"client {client}: no rallyStart lines")
        seen = set()
        for line in match:
            if line["event"] not in ("rallyStart", "rallyEnd"):
                continue
            rally = line.get("rally")
            if not isinstance(rally, int):
                faults.append(f"client {client}, frame {line['frame']}: {line['event']} without a rally id")
                continue
            key = (line["event"], rally)
            if key in seen:
                faults.append(f"client {client}, frame {line['frame']}: a second {line['event']} of rally {rally}")
            seen.add(key)
        ids = [line["rally"] for line in starts if isinstance(line.get("rally"), int)]
        if ids != sorted(set(ids)):
            faults.append(f"client {client}: rallies start in the order {ids}")
    return faults


def starts_before_first_shot(matches):
    faults = []
    for client, match in matches.items():
        started = set()
        for line in match:
            if line["event"] == "rallyStart":
                started.add(line.get("rally"))
            elif line["event"] == "shot" and line.get("rally") not in started:
                faults.append(f"client {client}, frame {line['frame']}: a shot of rally {line.get('rally')} "
                              "before that rally's start")
                started.add(line.get("rally"))
    return faults


def rally_ends(match):
    return [(line.get("rally"), line.get("reason"), line.get("lastHitter"), line.get("outcome"))
            for line in match if line["event"] == "rallyEnd"]


def same_rally_ends(matches):
    clients = list(matches)
    first = rally_ends(matches[clients[0]])
    faults = []
    for client in clients[1:]:
        ends = rally_ends(matches[client])
        if ends == first:
            continue
        at = next((i for i, (a, b) in enumerate(zip(first, ends)) if a != b), min(len(first), len(ends)))
        theirs = ends[at] if at < len(ends) else "nothing"
        ours = first[at] if at < len(first) else "nothing"
        faults.append(f"client {client}'s rally end {at + 1} is {theirs}, client {clients[0]}'s is {ours} "
                      "(rally, reason, last hitter, outcome)")
    return faults


def bounce_points(match):
    """{(rally id, bounce index within the rally): bounce point} of a log with rally ids."""
    points = {}
    for rally in numbered_rallies(match):
        for index, line in enumerate(rally.grounds):
            points[(rally.id, index)] = line["position"]
    return points


def bounce_differences(matches):
    """(distance in m, rally, bounce index, client, other client) for every bounce two clients both logged."""
    points = {client: bounce_points(match) for client, match in matches.items()}
    clients = list(points)
    differences = []
    for i, a in enumerate(clients):
        for b in clients[i + 1:]:
            for key in points[a].keys() & points[b].keys():
                differences.append((math.dist(points[a][key], points[b][key]), key[0], key[1], a, b))
    return differences


def same_bounce_points(matches, tolerance=BOUNCE_TOLERANCE_M):
    return [f"rally {rally} bounce {index + 1}: clients {a} and {b} are {distance * 100:.1f} cm apart"
            for distance, rally, index, a, b in sorted(bounce_differences(matches), key=lambda d: d[1:3])
            if distance > tolerance]


def rally_faults(matches):
    """Every check above; {client: lines of its match} for all clients of one match."""
    return (rally_ids_present(matches) + starts_before_first_shot(matches) + same_rally_ends(matches)
            + same_bounce_points(matches))
