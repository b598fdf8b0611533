#!/usr/bin/env python3
"""A player signed in with Facebook plays a headless training match; the backend's record
then holds the coins and experience the game booked."""
import json
import os
import re
import subprocess
import sys
import tempfile
import urllib.request


def post(url, body, headers=None):
    request = urllib.request.Request(url, data=json.dumps(body).encode(), method="POST",
                                     headers={"Content-Type": "application/json", **(headers or {})})
    with urllib.request.urlopen(request, timeout=10) as answer:
        return json.load(answer)


def main(game, source_dir):
    with tempfile.TemporaryDirectory() as work:
        backend = subprocess.Popen(["node", os.path.join(source_dir, "server/backend/src/main.js"), "--port", "0",
                                    "--data-dir", os.path.join(work, "backend"), "--quiet"],
                                   stdout=subprocess.PIPE, text=True)
        try:
            match = None
            for line in backend.stdout:
                match = re.search(r"listening on (\S+)", line)
                if match:
                    break
            if not match:
                sys.exit("the backend did not start")
            url = match.group(1)
            log = os.path.join(work, "m.jsonl")
            run = subprocess.run([game, "--headless", "--login", "facebook", "--identity", "1234:Ann", "--backend", url,
                                  "--mode", "training", "--autoplay", "--matches", "1", "--seed", "2",
                                  "--event-log", log, "--data-dir", os.path.join(work, "game")],
                                 capture_output=True, text=True, timeout=240)
            if run.returncode != 0:
                sys.exit(f"the game exited {run.returncode}:\n{run.stderr[-2000:]}")
            over = [json.loads(l) for l in open(log) if '"gameOver"' in l]
            if len(over) != 1:
                sys.exit(f"expected one finished match, found {len(over)}")
            token = post(url + "/providers/facebook/login", {"id": "1234", "name": "Ann"})["access_token"]
            login = post(url + "/api/user/login",
                         {"fb_id": "1234", "email": "1234@players.velbrook.invalid", "name": "Ann", "avatar": 1,
                          "coins": 1000, "experience_points": 100, "link_account": False},
                         {"X-Facebook-Access-Token": token})
            user = login["data"]["user"]
            expected = (over[0]["coins"], over[0]["experience"])
            if (user["coins"], user["experience_points"]) != expected or user["name"] != "Ann":
                sys.exit(f"backend holds coins/experience {user['coins']}/{user['experience_points']} for "
                         f"{user['name']}, the game booked {expected}")
            print(f"backend record matches the match: coins {expected[0]}, experience {expected[1]}")
        finally:
            backend.terminate()
            backend.wait(timeout=20)


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2])
