"""The reading of online match logs: the rally checks across clients and the bench's statistics,
on a master's and a remote's log of the same three rallies (fixtures/) and on a log of a build
that writes no rally lines."""
import copy
import os
import sys
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "support"))
import rally_logs  # noqa: E402
import rally_statistics  # noqa: E402
from services import read_log  # noqa: E402


def fixture_match(name):
    return rally_logs.matches_of(read_log(os.path.join(HERE, "fixtures", name)))[0]


def line_index(match, event, rally, nth=0):
    found = [i for i, line in enumerate(match) if line["event"] == event and line.get("rally") == rally]
    return found[nth]


def start_after_first_shot(remote):
    start = remote.pop(line_index(remote, "rallyStart", 2))
    remote.insert(line_index(remote, "shot", 2) + 1, start)


def no_start(remote):
    del remote[line_index(remote, "rallyStart", 1)]


def other_outcome(remote):
    remote[line_index(remote, "rallyEnd", 2)]["outcome"] = "sideOut"


def ends_swapped(remote):
    first, second = line_index(remote, "rallyEnd", 1), line_index(remote, "rallyEnd", 2)
    remote[first], remote[second] = remote[second], remote[first]


def bounce_two_cm_off(remote):
    remote[line_index(remote, "ground", 2, nth=1)]["position"][2] += 0.02


def end_without_id(remote):
    del remote[line_index(remote, "rallyEnd", 3)]["rally"]


def rally_started_twice(remote):
    remote.insert(line_index(remote, "rallyEnd", 1), copy.deepcopy(remote[line_index(remote, "rallyStart", 1)]))


class RallyChecksTest(unittest.TestCase):
    def setUp(self):
        self.matches = {0: fixture_match("rallies_master.jsonl"), 1: fixture_match("rallies_remote.jsonl")}

    def test_the_same_rallies_on_both_clients_pass(self):
        # The remote's rally starts lag the master's and one bounce is 4 mm off: both are allowed.
        self.assertEqual(rally_logs.rally_faults(self.matches), [])

    def test_each_fault_in_the_remote_log_is_reported(self):
        cases = [
            (start_after_first_shot, "a shot of rally 2 before that rally's start"),
            (no_start, "a shot of rally 1 before that rally's start"),
            (other_outcome, "rally end 2 is (2, 'missed', 1, 'sideOut')"),
            (ends_swapped, "rally end 1 is (2, "),
            (bounce_two_cm_off, "rally 2 bounce 2: clients 0 and 1 are 2.0 cm apart"),
            (end_without_id, "rallyEnd without a rally id"),
            (rally_started_twice, "a second rallyStart of rally 1"),
        ]
        for corrupt, expected in cases:
            with self.subTest(corrupt.__name__):
                matches = copy.deepcopy(self.matches)
                corrupt(matches[1])
                faults = rally_logs.rally_faults(matches)
                self.assertTrue(any(expected in fault and fault.startswith(("client 1", "rally"))
                                    for fault in faults), faults)

    def test_a_log_without_rally_lines_fails_the_checks(self):
        legacy = {0: rally_logs.matches_of(LEGACY_LOG)[0]}
        self.assertIn("client 0: no rallyStart lines", rally_logs.rally_faults(legacy))


class StatisticsTest(unittest.TestCase):
    def cells(self, matches):
        tally = rally_statistics.Tally()
        tally.add_match(matches, finished=True)
        return dict(zip(rally_statistics.COLUMNS, tally.cells()))

    def test_statistics_of_the_fixture_match(self):
        cells = self.cells({0: fixture_match("rallies_master.jsonl"), 1: fixture_match("rallies_remote.jsonl")})
        self.assertEqual(cells, {
            "finished / played": "1/1", "rallies": "3", "shots per rally": "2.00",
            # Rally 2's serve went unreturned.
            "unreturned serves": "33%",
            # The master's side returned 2 of 3 balls, the remote's side 1 of 2.
            "return rate master's side / remote side": "67% / 50%",
            "rallies won by master's side": "33%",
            "remote hits refused": "50% of 2",
            "largest bounce difference (cm)": "0.4",
            "remote rally-start lag mean / max (ms)": "60 / 80",
            # Rally 3 began on the remote 30 ms after the master served.
            "remote starts after the master's serve": "1 of 3",
        })

    def test_a_log_without_rally_lines_gives_what_it_can(self):
        cells = self.cells({0: rally_logs.matches_of(LEGACY_LOG)[0]})
        self.assertEqual(cells["rallies"], "2")
        # The volley in the kitchen was team B's return and its foul; team A had nothing to return.
        self.assertEqual(cells["return rate master's side / remote side"], "n/a / 50%")
        self.assertEqual(cells["rallies won by master's side"], "100%")
        for column in rally_statistics.COLUMNS[6:]:
            self.assertEqual(cells[column], "n/a", column)


def line(frame, event, **members):
    return dict(t=frame / 60.0, frame=frame, event=event, **members)


# Today's online log of the master: the rule events end the rallies, and a volley in the
# kitchen is logged as a shot after its foul.
LEGACY_LOG = [
    line(1, "court", network="online", isMaster=True, team=0, seat=1),
    line(10, "onTwoBounceRuleStart"),
    line(90, "shot", team=0), line(150, "shot", team=1),
    line(200, "onBallOutSide", team=1),
    line(500, "onTwoBounceRuleStart"),
    line(590, "shot", team=0),
    line(640, "onKitchenAreaVolleyFoul", team=1), line(640, "shot", team=1),
    line(900, "onTwoBounceRuleStart"),
    line(900, "gameOver", winner=0),
]

if __name__ == "__main__":
    unittest.main()
