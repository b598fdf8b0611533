"""Fairness and lag statistics of online matches, summed over many matches.

Each match is {client: lines of its match}. Rallies, shots, returns and wins are read from
the master's log (the referee); the lag columns compare every other client with it. What a
log cannot tell (no rally ids, no clock) is left out and shown as "n/a".
"""
from dataclasses import dataclass, field

import rally_logs

MASTER, REMOTE = "master", "remote"


def returns_of(rally):
    """(team, returned) for every ball a side had to return in an ended rally."""
    teams = [shot["team"] for shot in rally.shots]
    owed = [(hitter_after, True) for hitter, hitter_after in zip(teams, teams[1:]) if hitter_after != hitter]
    end = rally.end
    if end.reason == "missed":
        owed.append((1 - end.last_hitter, False))
    elif end.reason == "kitchen":
        fouler = end.last_hitter
        if teams and teams[-1] == fouler:
            # The volley that sent the ball back was the foul.
            if owed and owed[-1] == (fouler, True):
                owed[-1] = (fouler, False)
        else:
            owed.append((fouler, False))
    return owed


@dataclass
class Tally:
    played: int = 0
    finished: int = 0
    rallies: int = 0
    shots: int = 0
    unreturned_serves: int = 0
    owed: dict = field(default_factory=lambda: {MASTER: 0, REMOTE: 0})
    returned: dict = field(default_factory=lambda: {MASTER: 0, REMOTE: 0})
    won_by_master_side: int = 0
    numbered: bool = False     # some match had rally ids and clocks
    claims: int = 0
    refusals: int = 0
    largest_bounce_difference: float = None
    lags: list = field(default_factory=list)
    starts_after_serve: int = 0

    def add_match(self, matches, finished):
        """One match played, finished when every client saw its end."""
        self.played += 1
        self.finished += bool(finished)
        masters = [c for c, match in matches.items() if rally_logs.court_of(match).get("isMaster")]
        if len(masters) != 1:
            return
        master = masters[0]
        master_team = rally_logs.court_of(matches[master])["team"]
        remotes = {c: match for c, match in matches.items() if c != master}
        master_rallies = rally_logs.rallies_of(matches[master])
        for rally in master_rallies:
            if rally.end is None or not rally.shots:
                continue
            self.rallies += 1
            self.shots += len(rally.shots)
            self.unreturned_serves += len(rally.shots) == 1
            self.won_by_master_side += rally.end.winner() == master_team
            for team, returned in returns_of(rally):
                side = MASTER if team == master_team else REMOTE
                self.owed[side] += 1
                self.returned[side] += returned
        if not rally_logs.has_rally_ids(matches[master]):
            return
        self.numbered = True
        self.refusals += sum(len(r.refusals) for r in master_rallies)
        self.claims += sum(1 for match in remotes.values() for line in match if line["event"] == "hitClaim")
        differences = rally_logs.bounce_differences(matches)
        if differences:
            largest = max(d[0] for d in differences)
            self.largest_bounce_difference = max(largest, self.largest_bounce_difference or 0.0)
        starts = {r.id: r for r in master_rallies if r.start}
        for match in remotes.values():
            for rally in rally_logs.numbered_rallies(match):
                ours = starts.get(rally.id)
                if not rally.start or not ours or "clock" not in rally.start or "clock" not in ours.start:
                    continue
                self.lags.append(rally.start["clock"] - ours.start["clock"])
                serve = next((s for s in ours.shots if "clock" in s), None)
                self.starts_after_serve += bool(serve) and rally.start["clock"] > serve["clock"]

    def cells(self):
        """The table cells, in the order of COLUMNS."""
        lag = (f"{sum(self.lags) / len(self.lags):.0f} / {max(self.lags):.0f}" if self.lags else "n/a")
        bounce = (f"{self.largest_bounce_difference * 100:.1f}" if self.largest_bounce_difference is not None
                  else "n/a")
        return [f"{self.finished}/{self.played}", str(self.rallies),
                f"{self.shots / self.rallies:.2f}" if self.rallies else "n/a",
                share(self.unreturned_serves, self.rallies),
                f"{share(self.returned[MASTER], self.owed[MASTER])} / {share(self.returned[REMOTE], self.owed[REMOTE])}",
                share(self.won_by_master_side, self.rallies),
                f"{share(self.refusals, self.claims)} of {self.claims}" if self.claims else "n/a",
                bounce, lag,
                f"{self.starts_after_serve} of {len(self.lags)}" if self.lags else "n/a"]


COLUMNS = ["finished / played", "rallies", "shots per rally", "unreturned serves",
           "return rate master's side / remote side", "rallies won by master's side",
           "remote hits refused", "largest bounce difference (cm)", "remote rally-start lag mean / max (ms)",
           "remote starts after the master's serve"]


def share(part, whole):
    return f"{part / whole:.0%}" if whole else "n/a"


def markdown_table(rows):
    """rows: (setting name, Tally)."""
    lines = ["| setting | " + " | ".join(COLUMNS) + " |", "|---" * (len(COLUMNS) + 1) + "|"]
    lines += [f"| {name} | " + " | ".join(tally.cells()) + " |" for name, tally in rows]
    return "\n".join(lines)
