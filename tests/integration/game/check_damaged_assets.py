#!/usr/bin/env python3
"""Plays a headless self-play match on a damaged copy of the assets: the court file is gone and
one animation clip is corrupt. The match must still be played through, on the built-in court,
with the bad clip skipped, and both must be told in the log.

Usage: check_damaged_assets.py PICKLEBALL ASSETS WORK_DIR
"""
import os
import shutil
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import check_self_play  # noqa: E402


def main(binary, assets, work):
    shutil.rmtree(work, ignore_errors=True)
    damaged = os.path.join(work, "assets")
    shutil.copytree(assets, damaged)
    os.remove(os.path.join(damaged, "play", "court.json"))
    with open(os.path.join(damaged, "animation", "clips", "Serve.json"), "w", encoding="utf-8") as clip:
        clip.write('{"name": "Serve", "length": ')
    run = check_self_play.main(binary, 1, os.path.join(work, "match"), 3, {"PICKLEBALL_ASSETS": damaged})
    output = run.stdout + run.stderr
    for told in ("using the built-in court", "clip Serve is skipped"):
        if told not in output:
            check_self_play.fail(f"the log does not say '{told}'")
    print("ok: played on the built-in court without the serve clip")


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2], sys.argv[3])
