#!/usr/bin/env python3
"""Opens every home-scene screen and a training match at one window size and checks the
shown buttons from the game's --ui-dump: each lies wholly inside the window, no two overlap,
and no on-screen stick covers a button or leaves the window.

Run under an X display of at least that size (xvfb-run); the game gets the size through the
window settings. Exits 1 with one line per fault."""

import argparse
import concurrent.futures
import json
import os
import subprocess
import sys
import tempfile

# The screens of the home scene (GameOver and GamePlay belong to the match). The splash
# screen holds no button and moves on to the login screen after a while, whose buttons
# would be caught flying in on a slow machine: the login screen is checked on its own.
HOME_SCREENS = [
    "LoginScreen", "HomeScreen", "TournamentMatchUpScreen", "MatchFoundScreen",
    "GameModeScreen", "ShopScreen", "SettingsScreen", "AvatarScreen", "LeaderboardScreen",
    "CreditScreen", "CharacterSelection", "OutfitSelection",
]
# Past the entrance animations (at most about a second) of the screen opened on frame 1.
SCREEN_FRAMES = 150
# A few seconds into the first rally.
MATCH_FRAMES = 300
# Rounding of the rects to pixels.
SLACK = 0.5


def run_game(game, width, height, name, args, scratch):
    data = os.path.join(scratch, name, "data")
    dump = os.path.join(scratch, name, "ui.json")
    os.makedirs(data)
    env = dict(os.environ, PICKLEBALL_WINDOW_WIDTH=str(width), PICKLEBALL_WINDOW_HEIGHT=str(height))
    command = [game, "--data-dir", data, "--seed", "7", "--ui-dump", dump] + args
    result = subprocess.run(command, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True, timeout=120)
    if result.returncode != 0:
        return None, f"exited with {result.returncode}: {result.stderr.strip()[-400:]}"
    with open(dump) as f:
        return json.load(f), None


def inside(rect, width, height):
    return rect["x0"] >= -SLACK and rect["y0"] >= -SLACK and rect["x1"] <= width + SLACK and rect["y1"] <= height + SLACK


def overlap(a, b):
    return min(a["x1"], b["x1"]) - max(a["x0"], b["x0"]) > SLACK and min(a["y1"], b["y1"]) - max(a["y0"], b["y0"]) > SLACK


def describe(rect):
    return f'{rect["name"] or "(unnamed)"} [{rect["x0"]:.0f},{rect["y0"]:.0f} .. {rect["x1"]:.0f},{rect["y1"]:.0f}]'


def faults(dump, width, height):
    found = []
    if (dump["width"], dump["height"]) != (width, height):
        found.append(f'the window is {dump["width"]}x{dump["height"]}, not {width}x{height}')
    buttons, sticks = dump["buttons"], dump["sticks"]
    for button in buttons:
        if not button["name"]:
            found.append(f"a button without a name: {describe(button)}")
        if not inside(button, width, height):
            found.append(f"outside the window: {describe(button)}")
    for i, a in enumerate(buttons):
        for b in buttons[i + 1:]:
            if overlap(a, b):
                found.append(f"overlapping: {describe(a)} and {describe(b)}")
    for stick in sticks:
        if not inside(stick, width, height):
            found.append(f"stick outside the window: {describe(stick)}")
        for button in buttons:
            if overlap(stick, button):
                found.append(f"stick {describe(stick)} covers {describe(button)}")
    return found


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--game", required=True)
    parser.add_argument("--width", type=int, required=True)
    parser.add_argument("--height", type=int, required=True)
    parser.add_argument("--jobs", type=int, default=4)
    options = parser.parse_args()

    runs = [(screen, ["--screen", screen, "--frames", str(SCREEN_FRAMES)]) for screen in HOME_SCREENS]
    runs.append(("TrainingMatch", ["--mode", "training", "--autoplay", "--frames", str(MATCH_FRAMES)]))
    failed = False
    with tempfile.TemporaryDirectory() as scratch, concurrent.futures.ThreadPoolExecutor(options.jobs) as pool:
        jobs = {name: pool.submit(run_game, options.game, options.width, options.height, name, args, scratch)
                for name, args in runs}
        for name, job in jobs.items():
            dump, error = job.result()
            problems = [error] if error else faults(dump, options.width, options.height)
            # Every screen checked has buttons: none shown means it did not open.
            if dump is not None and not dump["buttons"]:
                problems = problems or ["no button shown"]
            for problem in problems:
                print(f"{options.width}x{options.height} {name}: {problem}")
            failed = failed or bool(problems)
            if not problems:
                print(f"{options.width}x{options.height} {name}: {len(dump['buttons'])} buttons, {len(dump['sticks'])} sticks fit")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
